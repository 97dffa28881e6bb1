import assert from 'node:assert/strict';
import { test } from 'node:test';
import { OutputGather, forEachRun } from '../src/output-gather.js';

const text = (s) => new TextEncoder().encode(s);

test('writes come back in order, consecutive ones to a descriptor as one run', () => {
  const gather = new OutputGather(4);
  assert.equal(gather.take(), null);
  for (const [fd, s] of [[1, '\r\n'], [1, 'Choose'], [1, ''], [2, '\r\nError'], [1, '\r\n'], [1, 'x'.repeat(100)]]) gather.write(fd, text(s));
  const flush = gather.take();
  const seen = [];
  forEachRun(flush, (fd, bytes) => seen.push([fd, new TextDecoder().decode(bytes)]));
  assert.deepEqual(seen, [[1, '\r\nChoose'], [2, '\r\nError'], [1, `\r\n${'x'.repeat(100)}`]]);
  assert.equal(flush.length, 117);
  assert.equal(gather.take(), null);
});

test('the bytes are copied at the write: the caller may reuse its buffer', () => {
  const gather = new OutputGather();
  const scratch = text('abc');
  gather.write(1, scratch);
  scratch.fill(0);
  forEachRun(gather.take(), (_fd, bytes) => assert.equal(new TextDecoder().decode(bytes), 'abc'));
});
