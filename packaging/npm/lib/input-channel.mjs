// Standard input read on the main thread for the module in the worker. A
// module's read blocks its thread; a read on the main thread's side leaves the
// worker waiting on an atomic word instead, which the main thread's SIGINT
// handler can wake, so that a break reaches a program waiting at a prompt.
//
// No thread may stay blocked in a read that waits for a person or another
// program: Node joins its threads when the process ends, and would wait for
// that read. A pipe, a socket or a terminal is therefore read as Node reads
// streams, without blocking a thread; the main thread keeps at most one chunk
// (one typed line, on a terminal) ahead of the program and hands a read at
// most one chunk, as a terminal hands over one line. A regular file or another
// device is read by one read of the length asked, which never waits long.
//
// The control words: the interrupt flag, the state of the one outstanding
// read, and its result (bytes read, or minus a WASI error number).
import { fstatSync, read } from 'node:fs';
import { isatty } from 'node:tty';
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

function answer(channel, result) {
  Atomics.store(channel.control, resultWord, result);
  Atomics.store(channel.control, stateWord, idle);
  Atomics.notify(channel.control, stateWord);
}

// A regular file or a device: each read of the worker's is one read of descriptor 0.
function descriptorReader(channel) {
  return (length) => {
    read(0, Buffer.from(channel.data, 0, length), 0, length, null,
      (error, count) => answer(channel, error ? -wasiErrno(error.code) : count));
  };
}

// A pipe, a socket or a terminal, through process.stdin.
function streamReader(channel) {
  const chunks = [];
  let ended = false;
  let failure = 0;
  let wanted = 0;
  const serve = () => {
    if (wanted === 0) return;
    if (chunks.length > 0) {
      const part = chunks[0].subarray(0, wanted);
      Buffer.from(channel.data).set(part);
      chunks[0] = chunks[0].subarray(part.length);
      if (chunks[0].length === 0) chunks.shift();
      wanted = 0;
      answer(channel, part.length);
    } else if (failure !== 0 || ended) {
      wanted = 0;
      answer(channel, -failure);
    } else {
      process.stdin.resume();
    }
  };
  process.stdin.on('data', (chunk) => {
    chunks.push(chunk);
    process.stdin.pause();
    serve();
  });
  process.stdin.on('end', () => {
    ended = true;
    serve();
  });
  process.stdin.on('error', (error) => {
    failure = wasiErrno(error.code);
    serve();
  });
  process.stdin.pause();
  return (length) => {
    wanted = length;
    serve();
  };
}

// Main thread: the function that serves each read request of the worker's.
export function standardInputReader(channel) {
  let stat = null;
  try {
    stat = fstatSync(0);
  } catch {
    return descriptorReader(channel);
  }
  return stat.isFIFO() || stat.isSocket() || isatty(0) ? streamReader(channel) : descriptorReader(channel);
}

// Worker: whether the user pressed Ctrl-C.
export const interruptedOn = (channel) => () => Atomics.load(channel.control, interruptWord) !== 0;
// Worker: a break consumed by a program that had no handler yet.
export const clearInterrupt = (channel) => Atomics.store(channel.control, interruptWord, 0);

// Worker: asks the main thread, through `post`, for up to `length` bytes and
// waits for them or for an interrupt. Returns the bytes, a WASI error number,
// or null when the user pressed Ctrl-C meanwhile.
export function readThroughMainThread(channel, post, length) {
  // A read interrupted by a break the program did not take is still under way.
  if (Atomics.load(channel.control, stateWord) !== requested) {
    Atomics.store(channel.control, stateWord, requested);
    post(Math.min(length, largestRead));
  }
  for (;;) {
    if (Atomics.load(channel.control, interruptWord) !== 0) return null;
    if (Atomics.load(channel.control, stateWord) !== requested) break;
    Atomics.wait(channel.control, stateWord, requested);
  }
  const result = Atomics.load(channel.control, resultWord);
  if (result < 0) return { errno: -result };
  return { bytes: Buffer.from(channel.data, 0, result) };
}
