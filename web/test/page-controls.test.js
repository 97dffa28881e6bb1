import assert from 'node:assert/strict';
import { test } from 'node:test';
import { isCopyKey } from '../src/page-controls.js';

const key = (key, extra = {}) => ({ type: 'keydown', key, ctrlKey: true, altKey: false, metaKey: false, ...extra });

test('Ctrl-C and Ctrl-Shift-C are the copy key; other keys, releases and Alt or Meta with them are not', () => {
  for (const [event, expected] of [
    [key('c'), true], [key('C', { shiftKey: true }), true],
    [key('c', { type: 'keyup' }), false], [key('c', { ctrlKey: false }), false],
    [key('c', { altKey: true }), false], [key('c', { metaKey: true }), false], [key('d'), false], [key('v'), false],
  ]) assert.equal(isCopyKey(event), expected, JSON.stringify(event));
});
