import assert from 'node:assert/strict';
import { test } from 'node:test';
import { syncViewportOncePerFrame } from '../src/viewport-sync.js';

function terminalWithViewport() {
  const synced = [];
  const viewport = { lines: 0, _sync(line) { synced.push(line ?? `at ${this.lines}`); } };
  return { terminal: { _core: { _viewport: viewport } }, viewport, synced };
}

test('lines scrolled within a frame bring the scroll bar up to date once, at the frame, from the buffer as it is then', () => {
  const { terminal, viewport, synced } = terminalWithViewport();
  const frames = [];
  assert.equal(syncViewportOncePerFrame(terminal, (f) => frames.push(f)), true);
  for (let i = 1; i <= 1000; ++i) {
    viewport.lines = i;
    viewport._sync();
  }
  assert.deepEqual(synced, []);
  assert.equal(frames.length, 1);
  frames.shift()();
  assert.deepEqual(synced, ['at 1000']);
  viewport._sync();
  assert.equal(frames.length, 1, 'the next line scrolled asks for the next frame');
});

test('a scroll to a named line goes through at once', () => {
  const { terminal, viewport, synced } = terminalWithViewport();
  syncViewportOncePerFrame(terminal, () => assert.fail('no frame asked for'));
  viewport._sync(42);
  assert.deepEqual(synced, [42]);
});

test('a terminal without that viewport is left alone', () => {
  assert.equal(syncViewportOncePerFrame({}), false);
  assert.equal(syncViewportOncePerFrame({ _core: { _viewport: {} } }), false);
});
