// The page's host (asyncify-host.js) running the page's suspendable module
// (build/web/zentob.wasm, or ZENTOB_WEB_WASM; make web builds it) in Node, as
// the page runs it, against the native build (build/release/zentob, or
// ZENTOB_NATIVE) given the same input through a pipe.
import assert from 'node:assert/strict';
import { spawnSync, execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { isSuspendable, outputWindow, sliceMilliseconds, startAsyncifyHost } from '../src/asyncify-host.js';
import { forEachRun } from '../src/output-gather.js';

const root = fileURLToPath(new URL('../../', import.meta.url));
const module = new WebAssembly.Module(readFileSync(process.env.ZENTOB_WEB_WASM ?? `${root}build/web/zentob.wasm`));
const nativePath = process.env.ZENTOB_NATIVE ?? `${root}build/release/zentob`;
const messagesPath = `${root}share/vexlon.err`;
const messages = new Uint8Array(readFileSync(messagesPath));
const breakMessage = '\r\nExecution terminated because of CTRL-BREAK\r\n';
const sweepInput = execFileSync(`${root}scripts/every-choice-session.sh`, { encoding: 'latin1' });
const encoder = new TextEncoder();
const linesOf = (input) => input.split('\r\n').slice(0, -1).map((l) => encoder.encode(`${l}\n`));

function runNative(input) {
  const result = spawnSync(nativePath, [], { input, env: { PATH: process.env.PATH, '\\vexlon.err': messagesPath }, maxBuffer: 1 << 26 });
  return { stdout: result.stdout.toString('latin1'), stderr: result.stderr.toString('latin1'), code: result.status };
}

// One run; the terminal draws each flush on the next turn unless drawLater
// holds the callbacks. onFlush(run, text) sees each flush of standard output.
function startRun({ lines = [], onFlush = () => {}, onWaiting = () => {}, holdDrawing = false } = {}) {
  const streams = { 1: [], 2: [] };
  const held = [];
  const run = { handedOver: 0, flushes: [], held };
  const session = startAsyncifyHost({
    module, args: ['zentob'], env: [], files: new Map([['vexlon.err', messages]]),
    onOutput: (flush, drawn) => {
      let text = '';
      forEachRun(flush, (fd, bytes) => {
        const piece = Buffer.from(bytes).toString('latin1');
        streams[fd].push(piece);
        if (fd === 1) text += piece;
      });
      run.handedOver += flush.length;
      run.flushes.push(text);
      if (holdDrawing) held.push(drawn);
      else setTimeout(drawn, 0);
      onFlush(run, text);
    },
    onWaiting: () => onWaiting(run),
  });
  for (const line of lines) session.input.putRecord(line);
  run.input = session.input;
  run.result = session.finished.then(({ code, programMilliseconds }) => ({
    stdout: streams[1].join(''), stderr: streams[2].join(''), code, programMilliseconds,
  }));
  return run;
}

const sha256 = (text) => createHash('sha256').update(Buffer.from(text, 'latin1')).digest('hex');

test('the page\'s module is the suspendable build; the plain WASI build is not', () => {
  assert.equal(isSuspendable(module), true);
  assert.equal(isSuspendable(new WebAssembly.Module(readFileSync(`${root}build/wasm/zentob.wasm`))), false);
});

test('the sweep, typed ahead, gives the native bytes, exit code and standard error', async () => {
  const { stdout, stderr, code } = await startRun({ lines: linesOf(sweepInput) }).result;
  const native = runNative(sweepInput);
  assert.equal(sha256(stdout), sha256(native.stdout));
  assert.equal(stderr, native.stderr);
  assert.equal(code, native.code);
});

test('lines given as the program waits, one at each wait, give the native session', async () => {
  const input = '1\r\n3\r\n3\r\n-4\r\n0\r\n';
  const pending = linesOf(input);
  let waits = 0;
  const run = startRun({ onWaiting: ({ input: queue }) => { waits += 1; queue.putRecord(pending.shift()); } });
  assert.deepEqual(await run.result.then(({ stdout, stderr, code }) => ({ stdout, stderr, code })), runNative(input));
  assert.equal(waits, 5);
});

test('Ctrl-C at the prompt: the break message, the owed line end, exit code 254', async () => {
  const run = startRun({ lines: linesOf('1\r\n3\r\n'), onWaiting: ({ input }) => input.requestBreak() });
  const { stdout, stderr, code } = await run.result;
  assert.equal(code, 254);
  assert.equal(stderr, breakMessage);
  assert.equal(stdout, runNative('1\r\n3\r\n').stdout);
});

test('Ctrl-C in the middle of a table ends the program at once, after a whole line', async () => {
  let atBreak = null;
  const run = startRun({
    lines: linesOf(sweepInput),
    onFlush: (r) => {
      if (atBreak === null && r.handedOver > 300000) {
        atBreak = r.flushes.join('');
        r.input.requestBreak();
      }
    },
  });
  const { stdout, stderr, code } = await run.result;
  assert.equal(code, 254);
  assert.equal(stderr, breakMessage);
  // Nothing more of the table after the key: only the owed line end.
  assert.equal(stdout, `${atBreak}\r\n`);
  const native = runNative(sweepInput).stdout;
  assert.ok(native.startsWith(atBreak), 'the output before the break is the native output\'s beginning');
  assert.ok(atBreak.endsWith('\r\n'), 'the break came at the start of a line');
  assert.match(atBreak.split('\r\n').at(-2), /^\s+\d+\s+\d+\s+\S+\s+\S+$/, 'inside a table');
});

test('the program waits while the terminal has not drawn its output, and goes on when it has', async () => {
  const run = startRun({ lines: linesOf(sweepInput), holdDrawing: true });
  // Held long enough for many slices of the program, were it not waiting.
  for (let turn = 0; turn < 50; ++turn) await new Promise((resolve) => setTimeout(resolve, 1));
  const whileHeld = run.handedOver;
  assert.ok(whileHeld > outputWindow && whileHeld < 8 * outputWindow, `handed over while nothing was drawn: ${whileHeld}`);
  const drawAll = () => {
    for (const drawn of run.held.splice(0)) drawn();
    if (run.handedOver < 4035727) setTimeout(drawAll, 0);
  };
  drawAll();
  const { code, stdout } = await run.result;
  assert.equal(code, 0);
  assert.equal(sha256(stdout), sha256(runNative(sweepInput).stdout));
});

test('the program\'s time leaves out its waits for a line', async () => {
  const started = performance.now();
  const run = startRun({
    onWaiting: ({ input }) => setTimeout(() => input.putRecord(encoder.encode('0\n')), 300),
  });
  const { code, programMilliseconds } = await run.result;
  const wall = performance.now() - started;
  assert.equal(code, 0);
  assert.ok(programMilliseconds > 0, `program time ${programMilliseconds}`);
  assert.ok(programMilliseconds < wall - 250, `program time ${programMilliseconds} of ${wall} ms`);
});

test('the program gives the page its turn every few milliseconds, however much output the terminal takes', async () => {
  let turns = 0;
  let running = true;
  const tick = () => {
    turns += 1;
    if (running) setTimeout(tick, 0);
  };
  setTimeout(tick, 0);
  const session = startAsyncifyHost({
    module, args: ['zentob'], env: [], files: new Map(), onOutput: (flush, drawn) => drawn(), undrawnLimit: Infinity,
  });
  for (const line of linesOf(sweepInput)) session.input.putRecord(line);
  const { code, programMilliseconds } = await session.finished;
  running = false;
  assert.equal(code, 0);
  // A turn at least every few slices of the program's time.
  assert.ok(turns >= Math.floor(programMilliseconds / (4 * sliceMilliseconds)) && turns >= 3,
    `${turns} turns in ${programMilliseconds.toFixed(0)} ms of the program`);
});
