import assert from 'node:assert/strict';
import { test } from 'node:test';
import { pacedFrames } from '../src/frame-pacing.js';

test('a drawing asked for soon after the last waits for the rest of the interval, then for a frame; none is dropped', () => {
  let clock = 0;
  const frames = [];
  const timers = [];
  const schedule = pacedFrames(100, { now: () => clock, frame: (f) => frames.push(f), later: (f, ms) => timers.push([f, ms]) });
  const drawn = [];
  schedule(() => drawn.push('first'));
  assert.equal(timers.length, 0, 'the first goes to the next frame');
  clock = 16;
  frames.shift()();
  clock = 40;
  schedule(() => drawn.push('second'));
  assert.equal(frames.length, 0);
  assert.deepEqual(timers.map(([, ms]) => ms), [76], 'waits out the 100 ms from the last drawing');
  clock = 116;
  timers.shift()[0]();
  assert.equal(frames.length, 1, 'then asks for a frame');
  frames.shift()();
  clock = 300;
  schedule(() => drawn.push('third'));
  assert.equal(timers.length, 0, 'long after the last, at the next frame');
  frames.shift()();
  assert.deepEqual(drawn, ['first', 'second', 'third']);
});
