import assert from 'node:assert/strict';
import { test } from 'node:test';
import { chooseHost, needsMessage } from '../src/host-choice.js';

test('the asyncify host wherever WebAssembly is, else the plain words', () => {
  assert.deepEqual(chooseHost({ hasWebAssembly: true }), { host: 'asyncify' });
  assert.deepEqual(chooseHost({ hasWebAssembly: false }), { host: 'none', message: needsMessage });
  assert.match(needsMessage, /needs WebAssembly/);
});
