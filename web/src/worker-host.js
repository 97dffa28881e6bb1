// The program in a Web Worker: it blocks in Atomics.wait on the shared buffer
// that the page feeds, so a read waits as on a terminal and a Ctrl-C reaches it
// inside any read or write, in the middle of a table too. Output is gathered
// and posted as one transferred buffer per flush: when the program is about to
// wait, when enough has gathered, when the oldest byte has waited long enough,
// and at the end. The terminal acknowledges what it has drawn; the program
// waits while too much is not drawn yet, as a program writing to a slow
// terminal waits in its write.

import { loadProgram } from './program-files.js';
import { ChannelReader } from './shared-channel.js';
import { OutputGather } from './output-gather.js';
import { ProcessExit, WasiHost, consoleBreakRequested } from './wasi-host.js';

const flushBytes = 1 << 15;
const flushMilliseconds = 16;
const writesBetweenClockLooks = 64;

function run({ module, shared, args, env, files, window }) {
  const gather = new OutputGather();
  let sent = 0;
  let oldestUnsent = 0;
  let writesSinceClockLook = 0;
  let waitedMilliseconds = 0;
  const flush = () => {
    const taken = gather.take();
    if (taken === null) return;
    sent += taken.length;
    postMessage({ type: 'output', flush: taken }, [taken.buffer]);
  };
  const channel = new ChannelReader(shared, {
    beforeWait: flush,
    onWaited: (milliseconds) => { waitedMilliseconds += milliseconds; },
  });
  const terminal = {
    read: (max) => {
      if (!channel.lineAvailable()) {
        flush();
        postMessage({ type: 'waiting' });
      }
      return channel.readLine(max) ?? consoleBreakRequested;
    },
    takeBreak: () => channel.takeBreak(),
  };
  let waitForTerminal = false;
  const output = {
    write: (fd, bytes) => {
      if (gather.size === 0) oldestUnsent = performance.now();
      gather.write(fd, bytes);
      if (gather.size >= flushBytes) {
        flush();
        waitForTerminal = window > 0;
      } else if (++writesSinceClockLook >= writesBetweenClockLooks) {
        writesSinceClockLook = 0;
        if (performance.now() - oldestUnsent >= flushMilliseconds) flush();
      }
    },
  };
  const host = new WasiHost({ args, env, files, terminal, output });
  // A write waits for the terminal after the whole request went out, where a
  // Ctrl-C interrupts it as it interrupts the write itself.
  const wasiImports = host.importsFor(module);
  const write = wasiImports.fd_write;
  wasiImports.fd_write = (...a) => {
    const result = write(...a);
    if (waitForTerminal) {
      waitForTerminal = false;
      if (channel.waitForDrawn(sent, window)) host.consoleBreak();
    }
    return result;
  };
  const instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: wasiImports });
  host.bind(instance);
  const start = performance.now();
  let code = 0;
  try {
    instance.exports._start();
  } catch (error) {
    if (!(error instanceof ProcessExit)) {
      flush();
      postMessage({ type: 'failed', message: String(error?.stack ?? error) });
      return;
    }
    code = error.code;
  }
  const programMilliseconds = performance.now() - start - waitedMilliseconds;
  flush();
  postMessage({ type: 'exit', code, programMilliseconds });
}

// Fetched and compiled once, when the worker starts; every run instantiates it anew.
const program = loadProgram();
self.onmessage = async ({ data }) => {
  if (data.type !== 'run') return;
  try {
    run({ ...data, ...(await program) });
  } catch (error) {
    postMessage({ type: 'failed', message: String(error?.stack ?? error) });
  }
};
