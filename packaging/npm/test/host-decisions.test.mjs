// The Node host's decisions (lib/host-decisions.mjs), each on a small fixture:
//   node --test packaging/npm/test/
import assert from 'node:assert/strict';
import test from 'node:test';
import {
  BreakSchedule, namesMessageFile, parseLauncherArguments, requestBytes, requestLength, wasiErrno, withOwnMessageFile,
} from '../lib/host-decisions.mjs';

// A memory whose iovec list at 0 names "abc" and "de", followed by a third
// well-formed iovec that is not part of a two-element request.
function memoryWithIovecs() {
  const memory = new ArrayBuffer(128);
  const view = new DataView(memory);
  [[64, 'abc'], [80, 'de'], [96, 'XXXX']].forEach(([address, text], i) => {
    view.setUint32(8 * i, address, true);
    view.setUint32(8 * i + 4, text.length, true);
    Buffer.from(memory).write(text, address, 'latin1');
  });
  return memory;
}

test('a request is the bytes of exactly its iovecs, in order', () => {
  const memory = memoryWithIovecs();
  assert.equal(requestBytes(memory, 0, 2).toString('latin1'), 'abcde');
  assert.equal(requestBytes(memory, 8, 1).toString('latin1'), 'de');
  assert.equal(requestBytes(memory, 0, 0).length, 0);
  assert.equal(requestLength(memory, 0, 2), 5);
  assert.equal(requestLength(memory, 0, 0), 0);
});

const bytes = (text) => Buffer.from(text, 'latin1');

test('the byte-count break counts only what reached standard output', () => {
  const schedule = new BreakSchedule({ afterOutputBytes: 10 });
  schedule.wrote(2, bytes('x'.repeat(100)), 100);
  schedule.wrote(1, bytes('12345678'), 5);
  assert.equal(schedule.dueInWrite(1, 5), false, '5 written and 5 more is not past 10');
  assert.equal(schedule.dueInWrite(1, 6), true, 'past 10');
  assert.equal(schedule.dueInWrite(2, 1000), false, 'a write to standard error is never due by the count');
  assert.equal(schedule.dueInRead(0), false);
});

test('nothing is due during a break, and its writes do not count', () => {
  const schedule = new BreakSchedule({ afterOutputBytes: 10, interrupted: () => true });
  schedule.delivering = true;
  assert.equal(schedule.dueInWrite(1, 1000), false);
  assert.equal(schedule.dueInRead(0), false);
  schedule.wrote(1, bytes('\r\n'.repeat(10)), 20);
  const counting = new BreakSchedule({ afterOutputBytes: 10 });
  counting.delivering = true;
  counting.wrote(1, bytes('x'.repeat(8)), 8);
  counting.delivering = false;
  assert.equal(counting.dueInWrite(1, 10), false, 'the break\'s own output did not count');
});

test('the prompt break is due in a read of standard input once standard output ends with the text', () => {
  const schedule = new BreakSchedule({ whenOutputEndsWith: bytes('? : ') });
  schedule.wrote(1, bytes('menu ?'), 6);
  assert.equal(schedule.dueInRead(0), false);
  schedule.wrote(1, bytes(' : xyz'), 3);
  assert.equal(schedule.dueInRead(0), true, 'the text may span two writes');
  assert.equal(schedule.dueInRead(3), false, 'a read of another file is not the prompt');
  assert.equal(schedule.dueInWrite(1, 1), false);
  schedule.wrote(2, bytes('z'), 1);
  assert.equal(schedule.dueInRead(0), true, 'standard error is not standard output');
  schedule.wrote(1, bytes('z'), 1);
  assert.equal(schedule.dueInRead(0), false);
});

test('Ctrl-C makes a break due in any read or write', () => {
  let pressed = false;
  const schedule = new BreakSchedule({ interrupted: () => pressed });
  assert.equal(schedule.watchesOutput, false, 'Ctrl-C alone needs no write\'s bytes');
  assert.equal(new BreakSchedule({ afterOutputBytes: 0 }).watchesOutput, true);
  assert.equal(new BreakSchedule({ whenOutputEndsWith: bytes('') }).watchesOutput, true);
  assert.equal(schedule.dueInRead(0) || schedule.dueInWrite(1, 1), false);
  pressed = true;
  assert.equal(schedule.dueInRead(0), true);
  assert.equal(schedule.dueInRead(5), true);
  assert.equal(schedule.dueInWrite(1, 1), true);
  assert.equal(schedule.dueInWrite(2, 1), true);
});

test('a failed read of standard input keeps its kind where WASI has one, else an input/output error', () => {
  assert.deepEqual(['EAGAIN', 'EBADF', 'EINTR', 'EISDIR', 'EIO', 'ENOTCONN'].map(wasiErrno), [6, 8, 27, 31, 29, 29]);
});

test('the message file variable is named as the program compares it', () => {
  for (const [name, named] of [['\\vexlon.err', true], ['\\VEXLON.Err', true], ['\\vexlon.err   ', true],
    [' \\vexlon.err', false], ['vexlon.err', false], ['\\vexlon.er', false], ['\\vexlon.errs', false],
    ['\\vexlon.err\t', false]]) {
    assert.equal(namesMessageFile({ PATH: '/bin', [name]: '/x' }), named, JSON.stringify(name));
  }
  assert.equal(namesMessageFile({}), false);
});

test('the package\'s own message file is given only when the user named none and /vexlon.err is missing', () => {
  const own = '/opt/zentob/vexlon.err';
  assert.deepEqual(withOwnMessageFile({ PATH: '/bin' }, own, false), { PATH: '/bin', '\\vexlon.err': own });
  assert.deepEqual(withOwnMessageFile({ PATH: '/bin' }, own, true), { PATH: '/bin' });
  assert.deepEqual(withOwnMessageFile({ '\\VEXLON.ERR ': '/mine' }, own, false), { '\\VEXLON.ERR ': '/mine' });
});

test('the launcher\'s command line: break options, then the module and the program\'s arguments', () => {
  const none = { whenOutputEndsWith: null, afterOutputBytes: null };
  assert.deepEqual(parseLauncherArguments(['m.wasm', '/R60', '--break-x']),
    { breaks: none, modulePath: 'm.wasm', programArguments: ['/R60', '--break-x'] });
  assert.deepEqual(parseLauncherArguments(['--break-after-output-bytes=300', 'm.wasm']),
    { breaks: { ...none, afterOutputBytes: 300 }, modulePath: 'm.wasm', programArguments: [] });
  assert.deepEqual(parseLauncherArguments(['--break-when-output-ends-with=? = x', 'm.wasm']).breaks,
    { ...none, whenOutputEndsWith: bytes('? = x') });
  for (const wrong of [[], ['--break-after-output-bytes=3'], ['--break-after-output-bytes=3x', 'm.wasm'],
    ['--break-after-output-bytes=', 'm.wasm'], ['--break-soon', 'm.wasm']]) {
    assert.equal(parseLauncherArguments(wrong), null, JSON.stringify(wrong));
  }
});
