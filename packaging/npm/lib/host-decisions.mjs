// What the Node host of zentob.wasm decides, apart from the threads and the
// system calls that carry it out, so that each decision is tested directly
// (packaging/npm/test/host-decisions.test.mjs): the bytes of a write request,
// when a console break is due, the error number of a failed read, whether the
// environment names the message file, and the launcher's command line.

export const standardInput = 0;
export const standardOutput = 1;

// The bytes a WASI read or write request names: its iovec list is
// `iovecCount` (address, length) pairs of little-endian u32 at `iovecs`.
export function requestBytes(memory, iovecs, iovecCount) {
  const view = new DataView(memory);
  const parts = [];
  for (let i = 0; i < iovecCount; ++i) {
    const address = view.getUint32(iovecs + 8 * i, true);
    const length = view.getUint32(iovecs + 8 * i + 4, true);
    parts.push(Buffer.from(memory, address, length));
  }
  return Buffer.concat(parts);
}

// The total length of a request's buffers, which a read may fill.
export function requestLength(memory, iovecs, iovecCount) {
  const view = new DataView(memory);
  let length = 0;
  for (let i = 0; i < iovecCount; ++i) length += view.getUint32(iovecs + 8 * i + 4, true);
  return length;
}

// When the console break is delivered: the program can only be interrupted
// while it waits in a read or a write it asked the host for, so each of them
// asks first. A break is due when `interrupted()` says the user pressed Ctrl-C,
// or at the moment a test asks for:
//   whenOutputEndsWith  (bytes) in a read of standard input while standard
//                       output ends with them
//   afterOutputBytes    (number) in the write to standard output that would
//                       take it past that many bytes, before it writes any
// Only what reaches standard output outside a break counts: the break's own
// message and owed line end do not, nor can a break interrupt itself.
export class BreakSchedule {
  constructor({ interrupted = () => false, whenOutputEndsWith = null, afterOutputBytes = null } = {}) {
    this.interrupted = interrupted;
    this.whenOutputEndsWith = whenOutputEndsWith;
    this.afterOutputBytes = afterOutputBytes;
    this.outputCount = 0;
    this.outputTail = Buffer.alloc(0);
    this.delivering = false;
  }

  // Whether a write's bytes matter to the schedule: only to a test's break.
  get watchesOutput() {
    return this.whenOutputEndsWith !== null || this.afterOutputBytes !== null;
  }

  dueInRead(descriptor) {
    if (this.delivering) return false;
    if (this.interrupted()) return true;
    const text = this.whenOutputEndsWith;
    return text !== null && descriptor === standardInput && this.outputTail.length >= text.length &&
      this.outputTail.subarray(this.outputTail.length - text.length).equals(text);
  }

  dueInWrite(descriptor, length) {
    if (this.delivering) return false;
    if (this.interrupted()) return true;
    return this.afterOutputBytes !== null && descriptor === standardOutput &&
      this.outputCount + length > this.afterOutputBytes;
  }

  // After a write of `descriptor` that wrote the first `count` of `bytes`.
  wrote(descriptor, bytes, count) {
    if (this.delivering || descriptor !== standardOutput) return;
    this.outputCount += count;
    const keep = this.whenOutputEndsWith === null ? 0 : this.whenOutputEndsWith.length;
    const tail = Buffer.concat([this.outputTail, bytes.subarray(0, count)]);
    this.outputTail = tail.subarray(Math.max(0, tail.length - keep));
  }
}

// WASI's error numbers for what a read of standard input can meet; any other
// failure is an input/output error, as the program reports every one alike.
const wasiErrnos = { EAGAIN: 6, EWOULDBLOCK: 6, EBADF: 8, EINTR: 27, EINVAL: 28, EIO: 29, EISDIR: 31 };
export const wasiErrnoSuccess = 0;
export function wasiErrno(code) {
  return wasiErrnos[code] ?? wasiErrnos.EIO;
}

// The program takes its message file from the variable whose name is the
// default path "\vexlon.err", compared without regard to the case of A to Z,
// blanks at the end of the name ignored: whether `environment` holds one.
export const messageFileVariable = '\\vexlon.err';
const asciiLowerCase = (text) => text.replace(/[A-Z]/g, (letter) => letter.toLowerCase());
export function namesMessageFile(environment) {
  return Object.keys(environment).some((name) => asciiLowerCase(name.replace(/ +$/, '')) === messageFileVariable);
}

// An installed copy's own message file is named for the program only when the
// user named none and the default /vexlon.err does not exist: what the program
// would find by itself always wins.
export function withOwnMessageFile(environment, ownFile, defaultFileExists) {
  if (namesMessageFile(environment) || defaultFileExists) return environment;
  return { ...environment, [messageFileVariable]: ownFile };
}

export const usageText = 'usage: wasi-launcher.mjs [--break-when-output-ends-with=TEXT | ' +
  '--break-after-output-bytes=N] MODULE.wasm [ARGUMENT]...\n';
export const usageExitCode = 2;

// The launcher's command line: break options, the module, the program's
// arguments. Null when it is not one.
export function parseLauncherArguments(argumentList) {
  const rest = [...argumentList];
  const breaks = { whenOutputEndsWith: null, afterOutputBytes: null };
  while (rest.length > 0 && rest[0].startsWith('--break-')) {
    const option = rest.shift();
    const value = option.slice(option.indexOf('=') + 1);
    if (option.startsWith('--break-when-output-ends-with=')) breaks.whenOutputEndsWith = Buffer.from(value, 'latin1');
    else if (option.startsWith('--break-after-output-bytes=') && /^[0-9]+$/.test(value)) {
      breaks.afterOutputBytes = Number(value);
    } else return null;
  }
  const [modulePath, ...programArguments] = rest;
  if (modulePath === undefined) return null;
  return { breaks, modulePath, programArguments };
}
