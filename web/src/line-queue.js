// The program's side of the page's terminal: the lines the page hands over
// queue here, with the Ctrl-Cs not yet delivered, for a host that runs the
// program on the page's own thread. A read takes at most what it asks for of
// the current line, and the next line once that one is used up.

import { consoleBreakRequested } from './wasi-host.js';

export class LineQueue {
  constructor() {
    this.lines = [];
    this.breaks = 0;
    this.record = null;
    this.recordOffset = 0;
    this.waiters = [];
  }

  // Always taken: the queue has no bound (the page bounds a line's length).
  putRecord(bytes) {
    this.lines.push(bytes);
    this.ring();
    return true;
  }

  requestBreak() {
    this.breaks += 1;
    this.ring();
  }

  // Something changed: each waiter whose condition now holds, or that a
  // Ctrl-C is for, goes on.
  ring() {
    const waiting = this.waiters;
    this.waiters = [];
    for (const waiter of waiting) {
      if (this.breaks > 0 || waiter.condition()) waiter.resolve();
      else this.waiters.push(waiter);
    }
  }

  // Whether a read would return without waiting.
  ready() {
    return this.breaks > 0 || this.record !== null || this.lines.length > 0;
  }

  // Resolves once condition() holds (by default, a read would not wait) or a
  // Ctrl-C arrives, as seen when ring() is called.
  whenReady(condition = () => this.ready()) {
    return new Promise((resolve) => {
      this.waiters.push({ condition, resolve });
      this.ring();
    });
  }

  takeBreak() {
    if (this.breaks === 0) return false;
    this.breaks = 0;
    return true;
  }

  // At most `max` bytes of the current line, an empty result at the end of
  // input, or consoleBreakRequested for a Ctrl-C. Called only when ready().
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
