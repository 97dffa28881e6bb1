// What standard input is to the WASI build, as a host describes it: a
// character device without the seek and tell rights is a terminal, whose every
// read hands over one typed line ended by LF alone (a browser page's host);
// any other character device is a stream (what Node makes of /dev/null). Node
// never shows the first outside a real terminal, so a host of our own serves
// standard input here, and the module's output is compared with the native
// build's given the same bytes as the native program would see them.
//
//   ZENTOB_NATIVE=build/platform-host/zentob ZENTOB_WASM=build/wasm/zentob.wasm \
//     node --no-warnings --test web/test/wasi-standard-input.test.js
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { closeSync, openSync, readFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import test from 'node:test';
import { fileURLToPath } from 'node:url';
import { WASI } from 'node:wasi';

// The builds that make wasm-test names, else those of make and make wasm.
const native = process.env.ZENTOB_NATIVE ?? fileURLToPath(new URL('../../build/release/zentob', import.meta.url));
const wasm = process.env.ZENTOB_WASM ?? fileURLToPath(new URL('../../build/wasm/zentob.wasm', import.meta.url));
const messageVariable = { '\\vexlon.err': '/nonexistent/zentob-tests/vexlon.err' };

const filetypeCharacterDevice = 2;
const rightFdRead = 1n << 1n;
const rightFdSeek = 1n << 2n;
const rightFdTell = 1n << 5n;
const errnoSuccess = 0;
const errnoSpipe = 70;

// Runs the module with standard input served by `reads` (one host read each,
// then the end of input), described to the module as a character device with
// `rights`; standard output and error go to files, whose bytes are returned.
function runWithStandardInput(reads, rights) {
  const directory = mkdtempSync(join(tmpdir(), 'zentob-wasi-input-'));
  const outPath = join(directory, 'out');
  const errPath = join(directory, 'err');
  const out = openSync(outPath, 'w');
  const err = openSync(errPath, 'w');
  const wasi = new WASI({ version: 'preview1', args: [wasm], env: messageVariable, stdout: out, stderr: err,
    preopens: {}, returnOnExit: true });
  const system = wasi.wasiImport; // not getImportObject(), which Node 18 lacks
  let instance = null;
  let next = 0;
  const memory = () => instance.exports.memory.buffer;
  const host = {
    ...system,
    fd_fdstat_get(descriptor, address) {
      if (descriptor !== 0) return system.fd_fdstat_get(descriptor, address);
      const view = new DataView(memory());
      view.setUint8(address, filetypeCharacterDevice);
      view.setUint16(address + 2, 0, true);
      view.setBigUint64(address + 8, rights, true);
      view.setBigUint64(address + 16, 0n, true);
      return errnoSuccess;
    },
    fd_filestat_get(descriptor, address) {
      if (descriptor !== 0) return system.fd_filestat_get(descriptor, address);
      new Uint8Array(memory(), address, 64).fill(0);
      new DataView(memory()).setUint8(address + 16, filetypeCharacterDevice);
      return errnoSuccess;
    },
    fd_seek(descriptor, ...rest) {
      return descriptor === 0 ? errnoSpipe : system.fd_seek(descriptor, ...rest);
    },
    fd_read(descriptor, iovecs, iovecCount, readCount) {
      if (descriptor !== 0) return system.fd_read(descriptor, iovecs, iovecCount, readCount);
      const view = new DataView(memory());
      const bytes = next < reads.length ? Buffer.from(reads[next++], 'latin1') : Buffer.alloc(0);
      let copied = 0;
      for (let i = 0; i < iovecCount && copied < bytes.length; ++i) {
        const address = view.getUint32(iovecs + 8 * i, true);
        const length = view.getUint32(iovecs + 8 * i + 4, true);
        const part = bytes.subarray(copied, copied + length);
        new Uint8Array(memory(), address, part.length).set(part);
        copied += part.length;
      }
      // A read hands over what one line holds; a longer request than the
      // module asked for does not arise in these cases.
      assert.equal(copied, bytes.length, 'a host read fits the module\'s request');
      view.setUint32(readCount, copied, true);
      return errnoSuccess;
    },
  };
  const module = new WebAssembly.Module(readFileSync(wasm));
  instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: host });
  const code = wasi.start(instance);
  closeSync(out);
  closeSync(err);
  const result = { out: readFileSync(outPath, 'latin1'), err: readFileSync(errPath, 'latin1'), code };
  rmSync(directory, { recursive: true });
  return result;
}

function nativeRun(input) {
  const result = spawnSync(native, [], { env: messageVariable, input, maxBuffer: 64 << 20 });
  return { out: result.stdout.toString('latin1'), err: result.stderr.toString('latin1'), code: result.status };
}

const typedLines = ['3\n', '2\n', '0\n'];
const terminalRights = rightFdRead;
const deviceRights = rightFdRead | rightFdSeek | rightFdTell;

test('a character device without seek and tell rights is a terminal: each LF ends a record', () => {
  const expected = nativeRun(typedLines.join('').replaceAll('\n', '\r\n'));
  assert.equal(expected.code, 0, 'the native reference ends normally');
  assert.deepEqual(runWithStandardInput(typedLines, terminalRights), expected);
});

test('a character device that can seek is a stream: its lines need CR LF, as through a pipe', () => {
  const expected = nativeRun(typedLines.join(''));
  assert.notDeepEqual(expected, nativeRun(typedLines.join('').replaceAll('\n', '\r\n')),
    'the two kinds of standard input give different outcomes for these bytes');
  assert.deepEqual(runWithStandardInput(typedLines, deviceRights), expected);
  const crlfLines = typedLines.map((line) => line.replace('\n', '\r\n'));
  assert.deepEqual(runWithStandardInput(crlfLines, deviceRights), nativeRun(crlfLines.join('')));
});
