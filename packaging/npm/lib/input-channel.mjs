// Standard input read on the main thread for the module in the worker. A
// module's read blocks its thread; a read on the main thread's side leaves the
// worker waiting on an atomic word instead, which the main thread's SIGINT
// handler can wake, so that a break reaches a program waiting at a prompt.
//
// The control words: the interrupt flag, the state of the one outstanding
// read, and its result (bytes read, or minus a WASI error number).
import { read } from 'node:fs';
import { wasiErrno } from './host-decisions.mjs';

const interruptWord = 0;
const stateWord = 1;
const resultWord = 2;
const idle = 0;
const requested = 1;
// Larger than any read the program asks for (its records end at 65527 bytes),
// so that no read of a regular file comes back shorter than natively.
const largestRead = 1 << 20;

export function createInputChannel() {
  return { control: new Int32Array(new SharedArrayBuffer(12)), data: new SharedArrayBuffer(largestRead) };
}

// Main thread: the SIGINT handler's half.
export function signalInterrupt(channel) {
  Atomics.store(channel.control, interruptWord, 1);
  Atomics.notify(channel.control, stateWord);
}

// Main thread: one read request of the worker's, served from descriptor 0.
export function serveRead(channel, length) {
  const buffer = Buffer.from(channel.data, 0, Math.min(length, largestRead));
  read(0, buffer, 0, buffer.length, null, (error, count) => {
    Atomics.store(channel.control, resultWord, error ? -wasiErrno(error.code) : count);
    Atomics.store(channel.control, stateWord, idle);
    Atomics.notify(channel.control, stateWord);
  });
}

// Worker: whether the user pressed Ctrl-C.
export const interruptedOn = (channel) => () => Atomics.load(channel.control, interruptWord) !== 0;
// Worker: a break consumed by a program that had no handler yet.
export const clearInterrupt = (channel) => Atomics.store(channel.control, interruptWord, 0);

// Worker: asks the main thread, through `post`, for up to `length` bytes and
// waits for them or for an interrupt. Returns the bytes, a WASI error number,
// or null when the user pressed Ctrl-C meanwhile.
export function readThroughMainThread(channel, post, length) {
  Atomics.store(channel.control, stateWord, requested);
  post(Math.min(length, largestRead));
  for (;;) {
    if (Atomics.load(channel.control, interruptWord) !== 0) return null;
    if (Atomics.load(channel.control, stateWord) !== requested) break;
    Atomics.wait(channel.control, stateWord, requested);
  }
  const result = Atomics.load(channel.control, resultWord);
  if (result < 0) return { errno: -result };
  return { bytes: Buffer.from(channel.data, 0, result) };
}
