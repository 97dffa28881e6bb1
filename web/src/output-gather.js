// The program's write requests, gathered into one buffer per flush: the page
// receives each flush as one transferred buffer and a list of runs (which
// descriptor, how many bytes), not one message per write request.

export class OutputGather {
  constructor(initialCapacity = 1 << 16) {
    this.initialCapacity = initialCapacity;
    this.reset();
  }

  reset() {
    this.buffer = new Uint8Array(this.initialCapacity);
    this.length = 0;
    this.runs = [];
  }

  get size() {
    return this.length;
  }

  write(fd, bytes) {
    if (bytes.length === 0) return;
    if (this.length + bytes.length > this.buffer.length) {
      const grown = new Uint8Array(Math.max(2 * this.buffer.length, this.length + bytes.length));
      grown.set(this.buffer.subarray(0, this.length));
      this.buffer = grown;
    }
    this.buffer.set(bytes, this.length);
    this.length += bytes.length;
    const last = this.runs[this.runs.length - 1];
    if (last !== undefined && last[0] === fd) last[1] += bytes.length;
    else this.runs.push([fd, bytes.length]);
  }

  // What was gathered since the last take, or null when nothing was: the
  // buffer is handed over (to be transferred), and a new one started.
  take() {
    if (this.length === 0) return null;
    const flush = { buffer: this.buffer.buffer, length: this.length, runs: this.runs };
    this.reset();
    return flush;
  }
}

// Calls visit(fd, bytes) for each run of a flush, in the order written.
export function forEachRun(flush, visit) {
  let offset = 0;
  for (const [fd, length] of flush.runs) {
    visit(fd, new Uint8Array(flush.buffer, offset, length));
    offset += length;
  }
}
