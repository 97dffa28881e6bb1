// The program on the page's own thread, where the page is not cross-origin
// isolated and so has no shared memory: JSPI suspends the program inside
// fd_read until a line (or a Ctrl-C) arrives. Output shows when the program
// waits or ends, since the page cannot draw while the program runs; a Ctrl-C
// is therefore seen at the next read.

import { OutputGather } from './output-gather.js';
import { ProcessExit, WasiHost, consoleBreakRequested } from './wasi-host.js';

export function hasJspi() {
  return typeof WebAssembly.Suspending === 'function' && typeof WebAssembly.promising === 'function';
}

// The page's side of the terminal: handed-over lines queue here.
class LineQueue {
  constructor() {
    this.lines = [];
    this.breaks = 0;
    this.record = null;
    this.recordOffset = 0;
    this.wake = null;
  }

  putRecord(bytes) {
    this.lines.push(bytes);
    this.ring();
    return true;
  }

  requestBreak() {
    this.breaks += 1;
    this.ring();
  }

  ring() {
    const wake = this.wake;
    this.wake = null;
    wake?.();
  }

  ready() {
    return this.breaks > 0 || this.record !== null || this.lines.length > 0;
  }

  whenReady() {
    return new Promise((resolve) => { this.wake = resolve; });
  }

  takeBreak() {
    if (this.breaks === 0) return false;
    this.breaks = 0;
    return true;
  }

  read(max) {
    if (this.takeBreak()) return consoleBreakRequested;
    if (this.record === null) {
      this.record = this.lines.shift();
      this.recordOffset = 0;
    }
    const piece = this.record.subarray(this.recordOffset, this.recordOffset + max);
    this.recordOffset += piece.length;
    if (this.recordOffset >= this.record.length) this.record = null;
    return piece;
  }
}

// Runs the program once; onOutput receives each flush, the promise resolves
// with { code, programMilliseconds }; onWaiting() when the program waits for a
// line. The returned input takes the page's lines.
export function startJspiHost({ module, args, env, files, onOutput, onWaiting = () => {} }) {
  const input = new LineQueue();
  const gather = new OutputGather();
  const flush = () => {
    const taken = gather.take();
    if (taken !== null) onOutput(taken);
  };
  // Writes never interrupt the program here: a Ctrl-C waits for the next read.
  const terminal = { read: (max) => input.read(max), takeBreak: () => false };
  const host = new WasiHost({ args, env, files, terminal, output: gather });
  const wasiImports = host.importsFor(module);
  const read = wasiImports.fd_read;
  let waitedMilliseconds = 0;
  wasiImports.fd_read = new WebAssembly.Suspending(async (fd, ...rest) => {
    if (fd === 0 && !input.ready()) {
      flush();
      onWaiting();
      const start = performance.now();
      await input.whenReady();
      waitedMilliseconds += performance.now() - start;
    }
    return read(fd, ...rest);
  });
  const instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: wasiImports });
  host.bind(instance);
  const start = performance.now();
  const finished = WebAssembly.promising(instance.exports._start)()
    .then(() => 0, (error) => {
      if (error instanceof ProcessExit) return error.code;
      throw error;
    })
    .then((code) => {
      flush();
      return { code, programMilliseconds: performance.now() - start - waitedMilliseconds };
    }, (error) => {
      flush();
      throw error;
    });
  return { input, finished };
}
