#!/usr/bin/env -S node --no-warnings
// Runs a WASI module (build/wasm/zentob.wasm) under Node's WASI as if it were a
// native program: its standard input, output and error are the process's, its
// arguments follow the module's path, its environment is the process's, and the
// host's root directory is preopened as "/", so that /vexlon.err and any
// absolute path in the \vexlon.err variable name the same files as natively.
// A relative path is taken from "/" (the module has no working directory of
// its own). The exit code is the module's.
//
//   scripts/wasi-launcher.mjs [BREAK OPTION] MODULE.wasm [ARGUMENT]...
//   (node --no-warnings scripts/wasi-launcher.mjs ..., which the first line runs)
//
// A SIGINT ends Node itself: Node runs a module's system calls on the thread
// that would have to deliver it. The console break is therefore delivered the
// way a browser page's host does it, by calling the module's export
// zentob_console_break from inside a read or a write the module has asked for,
// at the moment one of these options names:
//   --break-when-output-ends-with=TEXT  in the first read of standard input at
//                                       a time standard output ends with TEXT
//   --break-after-output-bytes=N        in the write to standard output that
//                                       would take it past N bytes, before any
//                                       of its bytes are written
import { readFileSync } from 'node:fs';
import { WASI } from 'node:wasi';

const standardInput = 0;
const standardOutput = 1;

function usage() {
  process.stderr.write('usage: wasi-launcher.mjs [--break-when-output-ends-with=TEXT | ' +
    '--break-after-output-bytes=N] MODULE.wasm [ARGUMENT]...\n');
  process.exit(2);
}

const launcherArguments = process.argv.slice(2);
let breakText = null;
let breakBytes = null;
while (launcherArguments.length > 0 && launcherArguments[0].startsWith('--break-')) {
  const option = launcherArguments.shift();
  const value = option.slice(option.indexOf('=') + 1);
  if (option.startsWith('--break-when-output-ends-with=')) breakText = Buffer.from(value, 'latin1');
  else if (option.startsWith('--break-after-output-bytes=') && /^[0-9]+$/.test(value)) breakBytes = Number(value);
  else usage();
}
const [modulePath, ...programArguments] = launcherArguments;
if (modulePath === undefined) usage();

const wasi = new WASI({
  version: 'preview1',
  args: [modulePath, ...programArguments],
  env: process.env,
  preopens: { '/': '/' },
  returnOnExit: true,
});
const system = wasi.getImportObject().wasi_snapshot_preview1;
const imports = { wasi_snapshot_preview1: { ...system } };

let instance = null;
if (breakText !== null || breakBytes !== null) {
  let outputCount = 0;
  let outputTail = Buffer.alloc(0);
  let breaking = false;
  const deliverBreak = () => {
    breaking = true;
    instance.exports.zentob_console_break();
    breaking = false;
  };
  // The bytes of a request: the WASI iovec list is (address, length) pairs of u32.
  const requestBytes = (iovecs, iovecCount) => {
    const view = new DataView(instance.exports.memory.buffer);
    const parts = [];
    for (let i = 0; i < iovecCount; ++i) {
      const address = view.getUint32(iovecs + 8 * i, true);
      const length = view.getUint32(iovecs + 8 * i + 4, true);
      parts.push(Buffer.from(instance.exports.memory.buffer, address, length));
    }
    return Buffer.concat(parts);
  };
  imports.wasi_snapshot_preview1.fd_read = (descriptor, ...rest) => {
    if (!breaking && breakText !== null && descriptor === standardInput &&
        outputTail.length >= breakText.length &&
        outputTail.subarray(outputTail.length - breakText.length).equals(breakText)) {
      deliverBreak();
    }
    return system.fd_read(descriptor, ...rest);
  };
  imports.wasi_snapshot_preview1.fd_write = (descriptor, iovecs, iovecCount, written) => {
    if (!breaking && descriptor === standardOutput) {
      const bytes = requestBytes(iovecs, iovecCount);
      if (breakBytes !== null && outputCount + bytes.length > breakBytes) deliverBreak();
      const result = system.fd_write(descriptor, iovecs, iovecCount, written);
      if (result === 0) {
        const count = new DataView(instance.exports.memory.buffer).getUint32(written, true);
        outputCount += count;
        const keep = breakText === null ? 0 : breakText.length;
        outputTail = Buffer.concat([outputTail, bytes.subarray(0, count)]);
        outputTail = outputTail.subarray(Math.max(0, outputTail.length - keep));
      }
      return result;
    }
    return system.fd_write(descriptor, iovecs, iovecCount, written);
  };
}

const module = await WebAssembly.compile(readFileSync(modulePath));
instance = await WebAssembly.instantiate(module, imports);
process.exitCode = wasi.start(instance);
