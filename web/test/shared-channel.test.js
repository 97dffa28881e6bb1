import assert from 'node:assert/strict';
import { once } from 'node:events';
import { after, test } from 'node:test';
import { Worker } from 'node:worker_threads';
import { ChannelReader, ChannelWriter, createChannelBuffer } from '../src/shared-channel.js';

// A reader on its own thread, as the page's worker is: one read for each of
// the sizes, each result posted.
function startReader(shared, sizes) {
  const source = `
    const { parentPort, workerData } = require('node:worker_threads');
    import(workerData.module).then(({ ChannelReader }) => {
      const reader = new ChannelReader(workerData.shared, { beforeWait: () => parentPort.postMessage({ waiting: true }) });
      for (const size of workerData.sizes) {
        const got = reader.readLine(size);
        parentPort.postMessage({ got: got === null ? null : Buffer.from(got).toString('latin1') });
      }
    });`;
  const module = new URL('../src/shared-channel.js', import.meta.url).href;
  const worker = new Worker(source, { eval: true, workerData: { shared, sizes, module } });
  // A reader left waiting by a failed test must not keep the run from ending.
  after(() => worker.terminate());
  return worker;
}

function collect(worker, count) {
  const results = [];
  let waits = 0;
  return new Promise((resolve, reject) => {
    worker.on('error', reject);
    worker.on('message', (message) => {
      if (message.waiting) waits += 1;
      else results.push(message.got);
      if (results.length === count) resolve({ results, waits });
    });
  });
}

const bytes = (s) => new TextEncoder().encode(s);

test('a blocked reader wakes for each line, serves long lines over several reads, and for the end of input', { timeout: 20000 }, async () => {
  const shared = createChannelBuffer(64);
  const writer = new ChannelWriter(shared);
  const worker = startReader(shared, [100, 4, 100, 100]);
  const done = collect(worker, 4);
  await once(worker, 'message');  // the reader waits: nothing was handed over
  assert.ok(writer.putRecord(bytes('1\n')));
  assert.ok(writer.putRecord(bytes('123456\n')));
  assert.ok(writer.putRecord(new Uint8Array(0)));
  const { results, waits } = await done;
  assert.deepEqual(results, ['1\n', '1234', '56\n', '']);
  assert.ok(waits >= 1);
  await worker.terminate();
});

test('a Ctrl-C wakes a reader that waits for a line', { timeout: 20000 }, async () => {
  const shared = createChannelBuffer(64);
  const writer = new ChannelWriter(shared);
  const worker = startReader(shared, [10]);
  const done = collect(worker, 1);
  await once(worker, 'message');
  writer.requestBreak();
  assert.deepEqual((await done).results, [null]);
  await worker.terminate();
});

test('the ring refuses a record it has no room for and takes it once the reader made room, across its end', () => {
  const shared = createChannelBuffer(32);
  const writer = new ChannelWriter(shared);
  const reader = new ChannelReader(shared, { beforeWait: () => assert.fail('no wait expected') });
  for (let round = 0; round < 20; ++round) {
    const line = bytes(`${'x'.repeat(round % 9)}${round}\n`);
    assert.ok(writer.putRecord(line), `round ${round}`);
    assert.equal(writer.putRecord(bytes('y'.repeat(28 - line.length))), false);
    assert.deepEqual(reader.readLine(100), line);
  }
  assert.ok(writer.putRecord(bytes('z'.repeat(28))));
  assert.equal(reader.readLine(100).length, 28);
});

test('a writer waits until enough output is drawn, and a Ctrl-C ends the wait', () => {
  const shared = createChannelBuffer(32);
  const writer = new ChannelWriter(shared);
  let waits = 0;
  const reader = new ChannelReader(shared, { beforeWait: () => { waits += 1; writer.acknowledgeDrawn(900); } });
  assert.equal(reader.waitForDrawn(1000, 100), false);
  assert.equal(waits, 1);
  const breaking = new ChannelReader(shared, { beforeWait: () => writer.requestBreak() });
  breaking.breaksTaken = reader.breaksTaken;
  assert.equal(breaking.waitForDrawn(5000, 100), true);
});
