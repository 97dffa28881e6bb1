// The program on the page's own thread, in every browser: the page's copy of
// the module is transformed by binaryen's asyncify (web/tools/assemble.mjs),
// so that an import can save the program's call stack, return to the event
// loop, and later resume the program where it was. It needs neither shared
// memory nor JSPI.
//
// The program is suspended inside a read until a line or a Ctrl-C arrives,
// and inside a write every few milliseconds, and while the terminal has more
// of its output to draw than a slow terminal would hold, so that the page
// draws, takes keys and delivers a Ctrl-C while a long table is written. A
// write is suspended only at the start of a line (the output so far ends with
// a line feed) and before its bytes go out: a Ctrl-C that arrives meanwhile
// interrupts that write, which writes nothing, as a console break interrupts
// a write that waits for a terminal, and the "^C" the terminal echoes starts
// its own line.

import { OutputGather } from './output-gather.js';
import { LineQueue } from './line-queue.js';
import { ProcessExit, WasiHost } from './wasi-host.js';

// The program runs at most this long before the page gets its turn.
export const sliceMilliseconds = 8;
// Output handed to the terminal and not drawn yet, above which the program waits.
export const outputWindow = 1 << 16;
const writesBetweenClockLooks = 32;
const lineFeed = 0x0a;

// asyncify's states (asyncify_get_state), and the two words at the start of
// the program's suspension area (zentob_suspension_area, an address): where the
// saved stack goes next, reset before each suspension, and where the area ends.
const state = Object.freeze({ normal: 0, unwinding: 1, rewinding: 2 });
const areaHeaderBytes = 8;

// A turn of the event loop that is not held back as timers are.
function nextTask() {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}

// Whether a module carries asyncify's exports and the area the program keeps for it.
export function isSuspendable(module) {
  const names = new Set(WebAssembly.Module.exports(module).map(({ name }) => name));
  return ['asyncify_start_unwind', 'asyncify_stop_unwind', 'asyncify_start_rewind', 'asyncify_stop_rewind',
    'asyncify_get_state', 'zentob_suspension_area'].every((n) => names.has(n));
}

// Runs the program once. onOutput(flush, drawn) receives each flush of output
// and calls drawn() once the terminal has drawn it; onWaiting() runs when the
// program waits for a line. Returns { input, finished }: input takes the
// page's lines (putRecord(bytes)) and Ctrl-C (requestBreak()); finished
// resolves with { code, programMilliseconds }, the time the program itself
// ran, its waits for lines and for the terminal left out. undrawnLimit: the
// undrawn output at which the program waits (outputWindow unless a test
// says otherwise).
export function startAsyncifyHost({ module, args, env, files, onOutput, onWaiting = () => {}, undrawnLimit = outputWindow }) {
  if (!isSuspendable(module)) throw new Error('this zentob.wasm is not the page\'s suspendable build (web/tools/assemble.mjs makes it)');
  const input = new LineQueue();
  const gather = new OutputGather();
  let handedOver = 0;
  let drawn = 0;
  let endsLine = true;
  // Output is handed to the page between the program's slices, so that the
  // page's drawing is not counted as the program's time.
  const handOut = [];
  const flush = () => {
    const taken = gather.take();
    if (taken !== null) handOut.push(taken);
  };
  const handOver = () => {
    flush();
    for (const taken of handOut.splice(0)) {
      handedOver += taken.length;
      onOutput(taken, () => {
        drawn += taken.length;
        if (undrawn() <= undrawnLimit) input.ring();
      });
    }
  };
  const output = {
    write(fd, bytes) {
      gather.write(fd, bytes);
      if (bytes.length > 0) endsLine = bytes[bytes.length - 1] === lineFeed;
    },
  };
  // A Ctrl-C is delivered where the program is suspended, as it resumes.
  const terminal = { read: (max) => input.read(max), takeBreak: () => false };
  const host = new WasiHost({ args, env, files, terminal, output });
  const wasiImports = host.importsFor(module);
  const read = wasiImports.fd_read;
  const write = wasiImports.fd_write;

  let exports = null;
  let area = 0;
  let waitFor = null;
  let waitingForLine = false;
  // Imports called while the program's break handler runs inside an import
  // (its message) are not suspended: the handler never returns.
  let breaking = false;
  const suspend = (promise) => {
    host.view().setUint32(area, area + areaHeaderBytes, true);
    exports.asyncify_start_unwind(area);
    waitFor = promise;
  };
  const resuming = () => {
    if (exports.asyncify_get_state() !== state.rewinding) return false;
    exports.asyncify_stop_rewind();
    return true;
  };
  const consoleBreak = host.consoleBreak.bind(host);
  host.consoleBreak = () => {
    breaking = true;
    try {
      consoleBreak();
    } finally {
      breaking = false;
    }
  };

  wasiImports.fd_read = (fd, ...rest) => {
    if (!resuming() && fd === 0 && !input.ready() && !breaking) {
      flush();
      waitingForLine = true;
      suspend(input.whenReady());
      return 0;
    }
    return read(fd, ...rest);
  };

  let sliceStart = 0;
  let writesSinceClockLook = 0;
  // Written and not drawn yet, what is still gathered included.
  const undrawn = () => handedOver + gather.size - drawn;
  wasiImports.fd_write = (...a) => {
    if (resuming()) {
      if (input.takeBreak()) host.consoleBreak();
    } else if (endsLine && !breaking) {
      if (undrawn() > undrawnLimit) {
        flush();
        // A turn of the event loop at least, where the terminal drew at once.
        suspend(Promise.all([input.whenReady(() => undrawn() <= undrawnLimit), nextTask()]));
        return 0;
      }
      if (++writesSinceClockLook >= writesBetweenClockLooks) {
        writesSinceClockLook = 0;
        if (performance.now() - sliceStart >= sliceMilliseconds) {
          flush();
          suspend(nextTask());
          return 0;
        }
      }
    }
    return write(...a);
  };

  const instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: wasiImports });
  exports = instance.exports;
  area = exports.zentob_suspension_area.value;
  host.bind(instance);

  let programMilliseconds = 0;
  const run = async () => {
    try {
      for (;;) {
        sliceStart = performance.now();
        try {
          exports._start();
        } finally {
          programMilliseconds += performance.now() - sliceStart;
        }
        if (exports.asyncify_get_state() !== state.unwinding) return 0;
        exports.asyncify_stop_unwind();
        handOver();
        if (waitingForLine) onWaiting();
        waitingForLine = false;
        await waitFor;
        waitFor = null;
        exports.asyncify_start_rewind(area);
      }
    } catch (error) {
      if (error instanceof ProcessExit) return error.code;
      throw error;
    } finally {
      handOver();
    }
  };
  // Started once the caller holds the input, which its callbacks may use.
  const finished = Promise.resolve().then(run).then((code) => ({ code, programMilliseconds }));
  return { input, finished };
}
