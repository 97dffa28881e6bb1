// The shared buffer between the page and the worker that runs the program.
// The page puts each handed-over line into a ring of length-prefixed records
// (a record of length 0 is the end of input), rings the doorbell for every
// event (a line, a Ctrl-C, output drawn) and notifies; the worker, blocked in
// Atomics.wait on the doorbell, wakes and looks. The worker never asks the page
// for anything: it reads the ring and the counters itself.

const slot = Object.freeze({ doorbell: 0, breakRequests: 1, written: 2, read: 3, drawn: 4 });
const controlBytes = 32;
const headerBytes = 4;

export const defaultRingCapacity = 1 << 16;

export function createChannelBuffer(ringCapacity = defaultRingCapacity) {
  return new SharedArrayBuffer(controlBytes + ringCapacity);
}

class Channel {
  constructor(shared) {
    this.control = new Int32Array(shared, 0, controlBytes / 4);
    this.ring = new Uint8Array(shared, controlBytes);
  }

  ring_(at) {
    return at % this.ring.length;
  }

  ringDoorbell() {
    Atomics.add(this.control, slot.doorbell, 1);
    Atomics.notify(this.control, slot.doorbell);
  }
}

// The page's end.
export class ChannelWriter extends Channel {
  // False when the ring has no room for the record now; the caller keeps it
  // and offers it again later.
  putRecord(bytes) {
    const written = Atomics.load(this.control, slot.written);
    const read = Atomics.load(this.control, slot.read);
    const needed = headerBytes + bytes.length;
    if (needed > this.ring.length - (written - read)) return false;
    const header = [bytes.length & 0xff, (bytes.length >>> 8) & 0xff, (bytes.length >>> 16) & 0xff, bytes.length >>> 24];
    header.forEach((byte, i) => { this.ring[this.ring_(written + i)] = byte; });
    for (let i = 0; i < bytes.length; ++i) this.ring[this.ring_(written + headerBytes + i)] = bytes[i];
    Atomics.store(this.control, slot.written, written + needed);
    this.ringDoorbell();
    return true;
  }

  requestBreak() {
    Atomics.add(this.control, slot.breakRequests, 1);
    this.ringDoorbell();
  }

  // The terminal has drawn this many bytes of output in all.
  acknowledgeDrawn(total) {
    Atomics.store(this.control, slot.drawn, total);
    this.ringDoorbell();
  }
}

// The worker's end. Blocking calls wait on the doorbell; beforeWait runs
// before each wait (the worker flushes its output there, so that what the
// program wrote is on the screen while it waits).
export class ChannelReader extends Channel {
  constructor(shared, { beforeWait = () => {}, onWaited = () => {} } = {}) {
    super(shared);
    this.beforeWait = beforeWait;
    this.onWaited = onWaited;
    this.breaksTaken = 0;
    this.record = null;
    this.recordOffset = 0;
  }

  takeBreak() {
    const requests = Atomics.load(this.control, slot.breakRequests);
    if (requests === this.breaksTaken) return false;
    this.breaksTaken = requests;
    return true;
  }

  // Waits until ready() holds or a Ctrl-C arrives; true for the Ctrl-C.
  waitFor(ready) {
    for (;;) {
      const bell = Atomics.load(this.control, slot.doorbell);
      if (this.takeBreak()) return true;
      if (ready()) return false;
      this.beforeWait();
      const start = performance.now();
      Atomics.wait(this.control, slot.doorbell, bell);
      this.onWaited(performance.now() - start);
    }
  }

  // Whether a read would return without waiting for the page.
  lineAvailable() {
    return this.record !== null || this.hasRecord();
  }

  hasRecord() {
    return Atomics.load(this.control, slot.written) !== Atomics.load(this.control, slot.read);
  }

  takeRecord() {
    const read = Atomics.load(this.control, slot.read);
    let length = 0;
    for (let i = 0; i < headerBytes; ++i) length |= this.ring[this.ring_(read + i)] << (8 * i);
    const record = new Uint8Array(length);
    for (let i = 0; i < length; ++i) record[i] = this.ring[this.ring_(read + headerBytes + i)];
    Atomics.store(this.control, slot.read, read + headerBytes + length);
    return record;
  }

  // One read of a terminal: at most `max` bytes of the current line, the
  // next line as the page handed it over (ended by LF, or without it for a
  // Ctrl-D inside a line), an empty result for the end of input, or null for a
  // Ctrl-C. A line longer than the read is served over several reads.
  readLine(max) {
    if (this.record === null) {
      if (this.waitFor(() => this.hasRecord())) return null;
      this.record = this.takeRecord();
      this.recordOffset = 0;
    }
    const piece = this.record.subarray(this.recordOffset, this.recordOffset + max);
    this.recordOffset += piece.length;
    if (this.recordOffset >= this.record.length) this.record = null;
    return piece;
  }

  // Waits while more than `window` bytes of output are not drawn yet; true
  // for a Ctrl-C.
  waitForDrawn(sent, window) {
    return this.waitFor(() => sent - Atomics.load(this.control, slot.drawn) <= window);
  }
}
