// The WASI preview1 imports zentob uses, for the page's host on its own
// thread (asyncify-host.js) and for the tests that run the module directly.
// Standard input is a terminal (a character device that cannot seek), standard
// output and error go to one gatherer, and the only files are the read-only
// ones handed in, under a root directory preopened as "/".

export const errno = Object.freeze({
  success: 0, badf: 8, intr: 27, inval: 28, isdir: 31, noent: 44,
  nosys: 52, notdir: 54, rofs: 68, spipe: 69,
});

const filetype = Object.freeze({ characterDevice: 2, directory: 3, regularFile: 4 });
const rights = Object.freeze({
  fdDatasync: 1n << 0n, fdSync: 1n << 4n, fdAllocate: 1n << 8n, fdFilestatSetSize: 1n << 22n,
  fdRead: 1n << 1n, fdSeek: 1n << 2n, fdTell: 1n << 5n, fdWrite: 1n << 6n,
  pathOpen: 1n << 13n, fdReaddir: 1n << 14n, pathFilestatGet: 1n << 18n,
  fdFilestatGet: 1n << 21n, pollFdReadwrite: 1n << 27n,
});
const terminalReadRights = rights.fdRead | rights.pollFdReadwrite | rights.fdFilestatGet;
const terminalWriteRights = rights.fdWrite | rights.pollFdReadwrite | rights.fdFilestatGet;
const fileRights = rights.fdRead | rights.fdSeek | rights.fdTell | rights.fdFilestatGet;
const directoryRights = rights.pathOpen | rights.fdReaddir | rights.pathFilestatGet | rights.fdFilestatGet;
const openFlags = Object.freeze({ create: 1, directory: 2, exclusive: 4, truncate: 8 });
// What an open for writing asks for: the files are read-only.
const writingRights = rights.fdWrite | rights.fdDatasync | rights.fdSync | rights.fdAllocate | rights.fdFilestatSetSize;

// What the terminal's read returns when the user pressed Ctrl-C instead of
// ending a line.
export const consoleBreakRequested = Symbol('console break');

// proc_exit unwinds the program through this exception.
export class ProcessExit extends Error {
  constructor(code) {
    super(`exit ${code}`);
    this.code = code;
  }
}

// "a/./b" and "/a" name the same file below the root; ".." cannot leave it.
export function normalisePath(path) {
  const parts = [];
  for (const part of path.split('/')) {
    if (part === '' || part === '.') continue;
    if (part === '..') parts.pop();
    else parts.push(part);
  }
  return parts.join('/');
}

const encoder = new TextEncoder();
const rootDescriptor = 3;

export class WasiHost {
  // args: the program's name and arguments; env: [name, value] pairs; files:
  // Map of path below the root to bytes; terminal: { read(max) -> Uint8Array
  // (empty at the end of input) or consoleBreakRequested, takeBreak(): true
  // once for each Ctrl-C not yet delivered };
  // output: { write(fd, bytes) } where bytes is only valid during the call.
  constructor({ args, env, files, terminal, output }) {
    this.args = args.map((a) => encoder.encode(`${a}\0`));
    this.env = env.map(([name, value]) => encoder.encode(`${name}=${value}\0`));
    this.files = new Map([...files].map(([path, bytes]) => [normalisePath(path), bytes]));
    this.terminal = terminal;
    this.output = output;
    this.descriptors = new Map([
      [0, { kind: 'terminal-in' }], [1, { kind: 'terminal-out' }], [2, { kind: 'terminal-out' }],
      [rootDescriptor, { kind: 'directory', path: '' }],
    ]);
    this.nextDescriptor = rootDescriptor + 1;
    this.instance = null;
  }

  bind(instance) {
    this.instance = instance;
  }

  view() {
    return new DataView(this.instance.exports.memory.buffer);
  }

  bytes(pointer, length) {
    return new Uint8Array(this.instance.exports.memory.buffer, pointer, length);
  }

  // The program's break handler, run while it is inside a read or a write as a
  // signal would run it; it ends the process through proc_exit. A handler
  // that returns (none installed) leaves the interrupted call to be retried.
  consoleBreak() {
    const breakExport = this.instance.exports.zentob_console_break;
    if (typeof breakExport === 'function') breakExport();
  }

  imports() {
    const host = this;
    const implemented = {
      args_sizes_get: (countPointer, sizePointer) => host.sizes(host.args, countPointer, sizePointer),
      args_get: (listPointer, bufferPointer) => host.strings(host.args, listPointer, bufferPointer),
      environ_sizes_get: (countPointer, sizePointer) => host.sizes(host.env, countPointer, sizePointer),
      environ_get: (listPointer, bufferPointer) => host.strings(host.env, listPointer, bufferPointer),
      clock_res_get: (_id, resolutionPointer) => {
        host.view().setBigUint64(resolutionPointer, 1000n, true);
        return errno.success;
      },
      clock_time_get: (id, _precision, timePointer) => {
        const milliseconds = id === 0 ? Date.now() : performance.now();
        host.view().setBigUint64(timePointer, BigInt(Math.round(milliseconds * 1e6)), true);
        return errno.success;
      },
      random_get: (pointer, length) => {
        for (let offset = 0; offset < length; offset += 65536) {
          crypto.getRandomValues(host.bytes(pointer + offset, Math.min(65536, length - offset)));
        }
        return errno.success;
      },
      fd_fdstat_get: (fd, statPointer) => host.fdstat(fd, statPointer),
      fd_fdstat_set_flags: (fd) => (host.descriptors.has(fd) ? errno.success : errno.badf),
      fd_filestat_get: (fd, statPointer) => host.filestat(fd, statPointer),
      fd_prestat_get: (fd, prestatPointer) => {
        if (fd !== rootDescriptor) return errno.badf;
        const view = host.view();
        view.setUint8(prestatPointer, 0);
        view.setUint32(prestatPointer + 4, 1, true);
        return errno.success;
      },
      fd_prestat_dir_name: (fd, pathPointer, length) => {
        if (fd !== rootDescriptor) return errno.badf;
        if (length < 1) return errno.inval;
        host.bytes(pathPointer, 1)[0] = 0x2f;
        return errno.success;
      },
      fd_read: (fd, iovs, iovsLength, readPointer) => host.read(fd, iovs, iovsLength, readPointer),
      fd_write: (fd, iovs, iovsLength, writtenPointer) => host.write(fd, iovs, iovsLength, writtenPointer),
      fd_seek: (fd, offset, whence, positionPointer) => host.seek(fd, offset, whence, positionPointer),
      fd_tell: (fd, positionPointer) => host.seek(fd, 0n, 1, positionPointer),
      fd_close: (fd) => {
        if (!host.descriptors.has(fd)) return errno.badf;
        if (fd > rootDescriptor) host.descriptors.delete(fd);
        return errno.success;
      },
      path_open: (...a) => host.open(...a),
      path_filestat_get: (fd, _flags, pathPointer, pathLength, statPointer) => {
        const found = host.lookUp(fd, pathPointer, pathLength);
        if (typeof found === 'number') return found;
        return host.writeFilestat(statPointer, found);
      },
      proc_exit: (code) => {
        throw new ProcessExit(code);
      },
      sched_yield: () => errno.success,
    };
    return implemented;
  }

  // Every import the module asks for: the implemented ones, and "not
  // supported" for the rest, so that a later build that links one more call
  // still starts and fails only where it makes that call.
  importsFor(module) {
    const implemented = this.imports();
    const complete = {};
    for (const { module: name, name: field, kind } of WebAssembly.Module.imports(module)) {
      if (name !== 'wasi_snapshot_preview1' || kind !== 'function') continue;
      complete[field] = implemented[field] ?? (() => errno.nosys);
    }
    return complete;
  }

  sizes(list, countPointer, sizePointer) {
    const view = this.view();
    view.setUint32(countPointer, list.length, true);
    view.setUint32(sizePointer, list.reduce((sum, entry) => sum + entry.length, 0), true);
    return errno.success;
  }

  strings(list, listPointer, bufferPointer) {
    const view = this.view();
    let at = bufferPointer;
    list.forEach((entry, index) => {
      view.setUint32(listPointer + 4 * index, at, true);
      this.bytes(at, entry.length).set(entry);
      at += entry.length;
    });
    return errno.success;
  }

  fdstat(fd, statPointer) {
    const entry = this.descriptors.get(fd);
    if (entry === undefined) return errno.badf;
    const [type, base, inheriting] = {
      'terminal-in': [filetype.characterDevice, terminalReadRights, 0n],
      'terminal-out': [filetype.characterDevice, terminalWriteRights, 0n],
      directory: [filetype.directory, directoryRights, fileRights | directoryRights],
      file: [filetype.regularFile, fileRights, 0n],
    }[entry.kind];
    const view = this.view();
    view.setUint8(statPointer, type);
    view.setUint16(statPointer + 2, 0, true);
    view.setBigUint64(statPointer + 8, base, true);
    view.setBigUint64(statPointer + 16, inheriting, true);
    return errno.success;
  }

  filestat(fd, statPointer) {
    const entry = this.descriptors.get(fd);
    if (entry === undefined) return errno.badf;
    return this.writeFilestat(statPointer, entry);
  }

  writeFilestat(statPointer, entry) {
    const view = this.view();
    for (let offset = 0; offset < 64; offset += 8) view.setBigUint64(statPointer + offset, 0n, true);
    const type = { directory: filetype.directory, file: filetype.regularFile }[entry.kind] ?? filetype.characterDevice;
    view.setUint8(statPointer + 16, type);
    view.setBigUint64(statPointer + 24, 1n, true);
    view.setBigUint64(statPointer + 32, BigInt(entry.kind === 'file' ? entry.data.length : 0), true);
    return errno.success;
  }

  // The file or directory a path names below a directory descriptor, or an error number.
  lookUp(fd, pathPointer, pathLength) {
    const directory = this.descriptors.get(fd);
    if (directory === undefined) return errno.badf;
    if (directory.kind !== 'directory') return errno.notdir;
    const name = new TextDecoder().decode(this.bytes(pathPointer, pathLength).slice());
    const path = normalisePath(`${directory.path}/${name}`);
    if (path === '') return { kind: 'directory', path };
    const data = this.files.get(path);
    if (data !== undefined) return { kind: 'file', data, position: 0 };
    const prefix = `${path}/`;
    for (const known of this.files.keys()) if (known.startsWith(prefix)) return { kind: 'directory', path };
    return errno.noent;
  }

  open(fd, _lookupFlags, pathPointer, pathLength, oflags, rightsBase, _inheriting, _fdflags, openedPointer) {
    if ((oflags & (openFlags.create | openFlags.truncate)) !== 0 || (BigInt(rightsBase) & writingRights) !== 0n) {
      const existing = this.lookUp(fd, pathPointer, pathLength);
      return existing === errno.badf || existing === errno.notdir ? existing : errno.rofs;
    }
    const found = this.lookUp(fd, pathPointer, pathLength);
    if (typeof found === 'number') return found;
    if ((oflags & openFlags.directory) !== 0 && found.kind !== 'directory') return errno.notdir;
    const opened = this.nextDescriptor++;
    this.descriptors.set(opened, found);
    this.view().setUint32(openedPointer, opened, true);
    return errno.success;
  }

  // The scatter list of a read or write: [pointer, length] pairs.
  vectors(iovs, iovsLength) {
    const view = this.view();
    const list = [];
    for (let i = 0; i < iovsLength; ++i) {
      list.push([view.getUint32(iovs + 8 * i, true), view.getUint32(iovs + 8 * i + 4, true)]);
    }
    return list;
  }

  read(fd, iovs, iovsLength, readPointer) {
    const entry = this.descriptors.get(fd);
    if (entry === undefined) return errno.badf;
    const vectors = this.vectors(iovs, iovsLength);
    const wanted = vectors.reduce((sum, [, length]) => sum + length, 0);
    let source;
    if (entry.kind === 'terminal-in') {
      source = this.terminal.read(wanted);
      if (source === consoleBreakRequested) {
        this.consoleBreak();
        return errno.intr;
      }
    } else if (entry.kind === 'file') {
      source = entry.data.subarray(entry.position, Math.min(entry.data.length, entry.position + wanted));
      entry.position += source.length;
    } else {
      return entry.kind === 'directory' ? errno.isdir : errno.badf;
    }
    let offset = 0;
    for (const [pointer, length] of vectors) {
      const piece = source.subarray(offset, offset + length);
      this.bytes(pointer, piece.length).set(piece);
      offset += piece.length;
      if (offset >= source.length) break;
    }
    this.view().setUint32(readPointer, source.length, true);
    return errno.success;
  }

  write(fd, iovs, iovsLength, writtenPointer) {
    const entry = this.descriptors.get(fd);
    if (entry === undefined) return errno.badf;
    if (entry.kind !== 'terminal-out') return errno.badf;
    let written = 0;
    for (const [pointer, length] of this.vectors(iovs, iovsLength)) {
      this.output.write(fd, this.bytes(pointer, length));
      written += length;
    }
    this.view().setUint32(writtenPointer, written, true);
    // A break that arrived while the program writes interrupts it here, after
    // the bytes went out, as a signal does after a write that completed.
    if (this.terminal.takeBreak()) this.consoleBreak();
    return errno.success;
  }

  seek(fd, offset, whence, positionPointer) {
    const entry = this.descriptors.get(fd);
    if (entry === undefined) return errno.badf;
    if (entry.kind !== 'file') return entry.kind === 'directory' ? errno.badf : errno.spipe;
    const base = [0, entry.position, entry.data.length][whence];
    if (base === undefined) return errno.inval;
    const position = BigInt(base) + BigInt(offset);
    if (position < 0n) return errno.inval;
    entry.position = Number(position);
    this.view().setBigUint64(positionPointer, position, true);
    return errno.success;
  }
}
