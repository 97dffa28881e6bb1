import assert from 'node:assert/strict';
import { test } from 'node:test';
import { chooseHost, needsMessage } from '../src/host-choice.js';

test('the worker when isolated, JSPI otherwise, else the plain words', () => {
  const cases = [
    [{ crossOriginIsolated: true, hasSharedArrayBuffer: true, hasJspi: true }, 'worker'],
    [{ crossOriginIsolated: true, hasSharedArrayBuffer: true, hasJspi: false }, 'worker'],
    [{ crossOriginIsolated: false, hasSharedArrayBuffer: true, hasJspi: true }, 'jspi'],
    [{ crossOriginIsolated: true, hasSharedArrayBuffer: false, hasJspi: true }, 'jspi'],
    [{ crossOriginIsolated: false, hasSharedArrayBuffer: false, hasJspi: false }, 'none'],
  ];
  for (const [offered, host] of cases) assert.equal(chooseHost(offered).host, host, JSON.stringify(offered));
  assert.equal(chooseHost(cases[4][0]).message, needsMessage);
  assert.match(needsMessage, /Cross-Origin-Opener-Policy: same-origin/);
  assert.match(needsMessage, /Cross-Origin-Embedder-Policy: require-corp/);
  assert.match(needsMessage, /JSPI/);
});
