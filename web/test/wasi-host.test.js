// The page's WASI host running the real module (build/wasm/zentob.wasm, or
// ZENTOB_WASM) in Node, against the native build (build/release/zentob, or
// ZENTOB_NATIVE) given the same input through a pipe.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { OutputGather, forEachRun } from '../src/output-gather.js';
import { ProcessExit, WasiHost, consoleBreakRequested, normalisePath } from '../src/wasi-host.js';

const root = fileURLToPath(new URL('../../', import.meta.url));
const modulePath = process.env.ZENTOB_WASM ?? `${root}build/wasm/zentob.wasm`;
const nativePath = process.env.ZENTOB_NATIVE ?? `${root}build/release/zentob`;
const messagesPath = `${root}share/vexlon.err`;
const module = new WebAssembly.Module(readFileSync(modulePath));
const messages = new Uint8Array(readFileSync(messagesPath));
const breakMessage = '\r\nExecution terminated because of CTRL-BREAK\r\n';

// Runs the module on typed lines (each "...\r\n" of the input becomes the
// terminal line "...\n"); breakAt(kind, count) may ask for a Ctrl-C at the
// count-th read or write.
function runModule(input, { env = [], args = [], breakAt = () => false } = {}) {
  const lines = input.split('\r\n').slice(0, -1).map((l) => new TextEncoder().encode(`${l}\n`));
  let reads = 0;
  let writes = 0;
  const gather = new OutputGather();
  const output = { write: (fd, bytes) => { writes += 1; gather.write(fd, bytes); } };
  const terminal = {
    read: (max) => {
      if (breakAt('read', ++reads)) return consoleBreakRequested;
      const line = lines.shift() ?? new Uint8Array(0);
      assert.ok(line.length <= max);
      return line;
    },
    takeBreak: () => breakAt('write', writes),
  };
  const host = new WasiHost({ args: ['zentob', ...args], env, files: new Map([['vexlon.err', messages]]), terminal, output });
  const instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: host.importsFor(module) });
  host.bind(instance);
  let code = 0;
  try {
    instance.exports._start();
  } catch (error) {
    if (!(error instanceof ProcessExit)) throw error;
    code = error.code;
  }
  const streams = { 1: [], 2: [] };
  const flush = gather.take();
  if (flush !== null) forEachRun(flush, (fd, bytes) => streams[fd].push(Buffer.from(bytes)));
  return { stdout: Buffer.concat(streams[1]).toString('latin1'), stderr: Buffer.concat(streams[2]).toString('latin1'), code };
}

// The module finds its message file at /vexlon.err; the native build is shown
// the same file through the variable unless a test names another.
function runNative(input, { env = { '\\vexlon.err': messagesPath }, args = [] } = {}) {
  const result = spawnSync(nativePath, args, { input, env: { PATH: process.env.PATH, ...env }, maxBuffer: 1 << 26 });
  return { stdout: result.stdout.toString('latin1'), stderr: result.stderr.toString('latin1'), code: result.status };
}

function sweepInput() {
  return spawnSync(`${root}scripts/every-choice-session.sh`, { encoding: 'latin1' }).stdout;
}

test('the sweep typed line by line gives the native standard output, error and exit code', () => {
  const input = sweepInput();
  assert.deepEqual(runModule(input), runNative(input));
});

test('the message file at /vexlon.err, or where the variable names it, or none', () => {
  const input = '3\r\n-4\r\n0\r\n';
  const found = runModule(input);
  assert.deepEqual(found, runNative(input));
  assert.match(found.stderr, /Error number 1025\r\n {6}\S/);
  const named = runModule(input, { env: [['\\VEXLON.ERR', '/vexlon.err']] });
  assert.deepEqual(named, found);
  const missing = runModule(input, { env: [['\\vexlon.err', '/elsewhere.err']] });
  assert.deepEqual(missing, runNative(input, { env: { '\\vexlon.err': '/nonexistent/elsewhere.err' } }));
  assert.notEqual(missing.stderr, found.stderr);
});

test('the command tail reaches the program', () => {
  const input = '3\r\n2\r\n0\r\n';
  assert.deepEqual(runModule(input, { args: ['/R60'] }), runNative(input, { args: ['/R60'] }));
  assert.deepEqual(runModule(input, { args: ['/R0'] }), runNative(input, { args: ['/R0'] }));
});

test('a Ctrl-C at a prompt and inside a table write ends with the break message and 254', () => {
  const native = runNative(sweepInput()).stdout;
  const atPrompt = runModule('1\r\n', { breakAt: (kind, count) => kind === 'read' && count === 2 });
  assert.equal(atPrompt.code, 254);
  assert.equal(atPrompt.stderr, breakMessage);
  assert.ok(native.startsWith(atPrompt.stdout.slice(0, -2)) && atPrompt.stdout.endsWith('\r\n'));
  assert.match(atPrompt.stdout, /What integer\? \r\n$/);
  const inTable = runModule(sweepInput(), { breakAt: (kind, count) => kind === 'write' && count === 5001 });
  assert.equal(inTable.code, 254);
  assert.equal(inTable.stderr, breakMessage);
  assert.equal(inTable.stdout, `${native.slice(0, inTable.stdout.length - 2)}\r\n`);
  assert.ok(inTable.stdout.length > 100000 && inTable.stdout.length < native.length / 2);
});

test('paths stay below the root', () => {
  for (const [path, normal] of [['/vexlon.err', 'vexlon.err'], ['./a//b/', 'a/b'], ['../../x', 'x'], ['a/../b', 'b'], ['/', '']]) {
    assert.equal(normalisePath(path), normal, path);
  }
});

test('the message file is read and repositioned as a file; the terminal cannot seek; nothing can be written', () => {
  const memory = new WebAssembly.Memory({ initial: 1 });
  const host = new WasiHost({ args: ['zentob'], env: [], files: new Map([['/vexlon.err', messages]]), terminal: {}, output: {} });
  host.bind({ exports: { memory } });
  const wasi = host.imports();
  const view = new DataView(memory.buffer);
  const bytesAt = (at, length) => new Uint8Array(memory.buffer, at, length).slice();
  new Uint8Array(memory.buffer, 0, 10).set(new TextEncoder().encode('vexlon.err'));
  assert.equal(wasi.path_open(3, 0, 0, 10, 0, 2n, 0n, 0, 100), 0);
  const fd = view.getUint32(100, true);
  const read = (length) => {
    view.setUint32(200, 300, true);
    view.setUint32(204, length, true);
    assert.equal(wasi.fd_read(fd, 200, 1, 208), 0);
    return bytesAt(300, view.getUint32(208, true));
  };
  assert.deepEqual(read(10), messages.subarray(0, 10));
  assert.equal(wasi.fd_seek(fd, -5n, 1, 400), 0);
  assert.equal(view.getBigUint64(400, true), 5n);
  assert.deepEqual(read(5), messages.subarray(5, 10));
  assert.equal(wasi.fd_seek(fd, -80n, 2, 400), 0);
  assert.deepEqual(read(100), messages.subarray(messages.length - 80));
  assert.equal(wasi.fd_seek(fd, -1n, 0, 400), 28);
  assert.equal(wasi.fd_seek(0, 0n, 1, 400), 69);
  assert.equal(wasi.path_open(3, 0, 0, 10, 0, 1n << 6n, 0n, 0, 100), 68);
  assert.equal(wasi.path_open(3, 0, 0, 10, 1, 2n, 0n, 0, 100), 68);
  assert.equal(wasi.fd_close(fd), 0);
  assert.equal(wasi.fd_read(fd, 200, 1, 208), 8);
});
