// The worker thread that runs zentob.wasm under Node's WASI (started by
// launch.mjs): standard output and error are written by the module straight to
// descriptors 1 and 2, standard input comes through the main thread
// (input-channel.mjs), and the console break is delivered by calling the
// module's export zentob_console_break from inside the read or write it is
// waiting in, which ends the module through proc_exit.
import { readFileSync } from 'node:fs';
import { WASI } from 'node:wasi';
import { parentPort, workerData } from 'node:worker_threads';
import { BreakSchedule, requestBytes, requestLength, standardInput, wasiErrnoSuccess } from './host-decisions.mjs';
import { clearInterrupt, interruptedOn, readThroughMainThread } from './input-channel.mjs';

const { modulePath, programArguments, environment, breaks, channel } = workerData;
const wasi = new WASI({
  version: 'preview1',
  args: [modulePath, ...programArguments],
  env: environment,
  // The host's root as "/": /vexlon.err and any absolute path in the
  // variable name the same files as natively; a relative one is taken from "/".
  preopens: { '/': '/' },
  returnOnExit: true,
});
// wasiImport, not getImportObject(), which Node 18 lacks.
const system = wasi.wasiImport;
const schedule = new BreakSchedule({
  interrupted: interruptedOn(channel),
  whenOutputEndsWith: breaks.whenOutputEndsWith === null ? null : Buffer.from(breaks.whenOutputEndsWith),
  afterOutputBytes: breaks.afterOutputBytes,
});

let instance = null;
const memory = () => instance.exports.memory.buffer;

// Does not return once the program has installed its handler.
function deliverBreak() {
  schedule.delivering = true;
  instance.exports.zentob_console_break();
  schedule.delivering = false;
  clearInterrupt(channel);
}

function readStandardInput(iovecs, iovecCount, readCount) {
  for (;;) {
    const answer = readThroughMainThread(channel, (length) => parentPort.postMessage({ read: length }),
      requestLength(memory(), iovecs, iovecCount));
    if (answer === null) {
      deliverBreak();
      continue;
    }
    if (answer.errno !== undefined) return answer.errno;
    const view = new DataView(memory());
    let copied = 0;
    for (let i = 0; i < iovecCount && copied < answer.bytes.length; ++i) {
      const address = view.getUint32(iovecs + 8 * i, true);
      const length = view.getUint32(iovecs + 8 * i + 4, true);
      const part = answer.bytes.subarray(copied, copied + length);
      new Uint8Array(memory(), address, part.length).set(part);
      copied += part.length;
    }
    view.setUint32(readCount, copied, true);
    return wasiErrnoSuccess;
  }
}

const imports = {
  wasi_snapshot_preview1: {
    ...system,
    fd_read(descriptor, iovecs, iovecCount, readCount) {
      if (schedule.dueInRead(descriptor)) deliverBreak();
      if (descriptor === standardInput) return readStandardInput(iovecs, iovecCount, readCount);
      return system.fd_read(descriptor, iovecs, iovecCount, readCount);
    },
    // A table is tens of thousands of writes: their bytes are gathered only
    // when a test's break watches them.
    fd_write(descriptor, iovecs, iovecCount, written) {
      if (!schedule.watchesOutput) {
        if (schedule.dueInWrite(descriptor, 0)) deliverBreak();
        return system.fd_write(descriptor, iovecs, iovecCount, written);
      }
      const bytes = requestBytes(memory(), iovecs, iovecCount);
      if (schedule.dueInWrite(descriptor, bytes.length)) deliverBreak();
      const result = system.fd_write(descriptor, iovecs, iovecCount, written);
      if (result === wasiErrnoSuccess) schedule.wrote(descriptor, bytes, new DataView(memory()).getUint32(written, true));
      return result;
    },
  },
};

const module = await WebAssembly.compile(readFileSync(modulePath));
instance = await WebAssembly.instantiate(module, imports);
process.exit(wasi.start(instance));
