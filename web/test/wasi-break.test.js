// The console break of the WASI build, delivered through its export
// zentob_console_break from inside a read or a write (scripts/wasi-launcher.mjs),
// against the native build interrupted by SIGINT at the same moment: the same
// standard output, standard error and exit code.
//
//   ZENTOB_NATIVE=build/platform-host/zentob ZENTOB_WASM=build/wasm/zentob.wasm \
//     node --no-warnings --test web/test/wasi-break.test.js
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import test from 'node:test';

// The builds that make wasm-test names, else those of make and make wasm.
const native = process.env.ZENTOB_NATIVE ?? fileURLToPath(new URL('../../build/release/zentob', import.meta.url));
const wasm = process.env.ZENTOB_WASM ?? fileURLToPath(new URL('../../build/wasm/zentob.wasm', import.meta.url));
const launcher = fileURLToPath(new URL('../../scripts/wasi-launcher.mjs', import.meta.url));

// No message file: a break's report needs none, and a machine's own is never read.
const environment = { PATH: '/usr/bin:/bin', '\\vexlon.err': '/nonexistent/zentob-tests/vexlon.err' };
const choicePrompt = 'Choose by number (0 for exit): ';
const operandPrompt = 'What integer? ';
const breakMessage = '\r\nExecution terminated because of CTRL-BREAK\r\n';
const longestTable = '1\r\n-9\r\n0\r\n';

// The program (`command`, by default the native one) with `input` written and
// standard input held open, sent SIGINT once its standard output satisfies `due`.
function interrupted(input, due, command = [native]) {
  return new Promise((resolve, reject) => {
    const child = spawn(command[0], command.slice(1), { env: environment, stdio: ['pipe', 'pipe', 'pipe'] });
    const out = [];
    const err = [];
    let outLength = 0;
    let sent = false;
    const timer = setTimeout(() => child.kill('SIGKILL'), 60000);
    child.stdout.on('data', (chunk) => {
      out.push(chunk);
      outLength += chunk.length;
      if (!sent && due(Buffer.concat(out), outLength)) {
        sent = true;
        child.kill('SIGINT');
      }
    });
    child.stderr.on('data', (chunk) => err.push(chunk));
    child.on('error', reject);
    child.on('close', (code, signal) => {
      clearTimeout(timer);
      child.stdin.destroy();
      resolve({ out: Buffer.concat(out).toString('latin1'), err: Buffer.concat(err).toString('latin1'), code, signal });
    });
    child.stdin.on('error', () => {});
    child.stdin.write(input);
  });
}

const launched = [launcher, wasm];

function wasmRun(launcherOptions, input) {
  const result = spawnSync(launcher, [...launcherOptions, wasm], {
    env: environment, input, maxBuffer: 64 << 20, timeout: 60000,
  });
  assert.equal(result.error, undefined);
  return { out: result.stdout.toString('latin1'), err: result.stderr.toString('latin1'), code: result.status,
    signal: result.signal };
}

const endsWith = (text) => (out) => out.toString('latin1').endsWith(text);

for (const [name, input, prompt] of [['the choice prompt', '', choicePrompt],
  ['the operand prompt', '7\r\n', operandPrompt]]) {
  test(`a break while waiting at ${name} ends as the native program's SIGINT does`, async () => {
    const expected = await interrupted(input, endsWith(prompt));
    assert.equal(expected.err, breakMessage, 'the native reference shows the break');
    assert.equal(expected.code, 254);
    const got = wasmRun([`--break-when-output-ends-with=${prompt}`], input);
    assert.deepEqual(got, expected);
  });
}

test('a break in a write in the middle of the longest table ends as natively', async () => {
  const full = spawnSync(native, [], { env: environment, input: longestTable, maxBuffer: 64 << 20 });
  full.out = full.stdout.toString('latin1');
  assert.equal(full.status, 0);
  assert.ok(full.out.length > 1000000);
  const expected = await interrupted(longestTable, (out, length) => length >= 300000);
  const got = wasmRun(['--break-after-output-bytes=300000'], longestTable);
  for (const run of [expected, got]) {
    assert.equal(run.err, breakMessage);
    assert.equal(run.code, 254);
    // The write that was interrupted wrote nothing; the owed line end follows.
    assert.ok(run.out.endsWith('\r\n'));
    const beforeBreak = run.out.slice(0, -2);
    assert.ok(beforeBreak.length < full.out.length);
    assert.equal(full.out.slice(0, beforeBreak.length), beforeBreak);
  }
  // Every byte the module had written before the write that would pass 300000.
  assert.ok(got.out.length - 2 <= 300000 && got.out.length - 2 > 300000 - 200);
});

// Ctrl-C itself: the launcher's main thread takes the SIGINT and the module,
// in its worker, breaks in the read or write it waits in.
for (const [name, input, prompt] of [['the choice prompt', '', choicePrompt],
  ['the operand prompt', '7\r\n', operandPrompt]]) {
  test(`SIGINT to the launcher waiting at ${name} ends as the native program's does`, async () => {
    const expected = await interrupted(input, endsWith(prompt));
    assert.equal(expected.code, 254);
    assert.deepEqual(await interrupted(input, endsWith(prompt), launched), expected);
  });
}

test('SIGINT to the launcher in the middle of the longest table ends with the break, the line end paid once', async () => {
  const full = spawnSync(native, [], { env: environment, input: longestTable, maxBuffer: 64 << 20 });
  const fullOut = full.stdout.toString('latin1');
  const got = await interrupted(longestTable, (out, length) => length >= 300000, launched);
  assert.equal(got.err, breakMessage);
  assert.equal(got.code, 254);
  assert.equal(got.signal, null);
  assert.ok(got.out.endsWith('\r\n'));
  const beforeBreak = got.out.slice(0, -2);
  assert.ok(beforeBreak.length >= 300000 && beforeBreak.length < fullOut.length, `${beforeBreak.length} bytes before the break`);
  assert.equal(fullOut.slice(0, beforeBreak.length), beforeBreak);
});
