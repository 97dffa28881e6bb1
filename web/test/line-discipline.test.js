import assert from 'node:assert/strict';
import { test } from 'node:test';
import { LineDiscipline, longestLine } from '../src/line-discipline.js';

const decoder = new TextDecoder();
// The events of feeding the pieces in turn, lines as text.
function run(...pieces) {
  const discipline = new LineDiscipline();
  return pieces.flatMap((piece) => discipline.feed(piece)).map((event) => (
    event.line !== undefined ? { line: decoder.decode(event.line) } : event));
}
const echoes = (events) => events.filter((e) => e.echo !== undefined).map((e) => e.echo).join('');
const lines = (events) => events.filter((e) => e.line !== undefined).map((e) => e.line);

test('cooked mode: what is echoed and handed over', () => {
  const cases = [
    { name: 'Enter hands over the line with LF', input: ['12\r'], lines: ['12\n'], echo: '12\r\n' },
    { name: 'Backspace erases the last character', input: ['13\x7f2\r'], lines: ['12\n'], echo: '13\b \b2\r\n' },
    { name: 'Backspace on an empty line does nothing', input: ['\x7f\b1\r'], lines: ['1\n'], echo: '1\r\n' },
    { name: 'Ctrl-U erases the line', input: ['99\x153\r'], lines: ['3\n'], echo: '99\b \b\b \b3\r\n' },
    { name: 'Ctrl-D on an empty line is the end of input', input: ['\x04'], lines: [''], echo: '' },
    { name: 'Ctrl-D inside a line hands it over without a line end', input: ['4\x04'], lines: ['4'], echo: '4' },
    { name: 'pasted lines with CR each', input: ['1\r3\r0\r'], lines: ['1\n', '3\n', '0\n'], echo: '1\r\n3\r\n0\r\n' },
    { name: 'CR LF is one line end, also split across pieces', input: ['1\r', '\n2\r\n'], lines: ['1\n', '2\n'], echo: '1\r\n2\r\n' },
    { name: 'LF alone ends a line', input: ['5\n\n'], lines: ['5\n', '\n'], echo: '5\r\n\r\n' },
    { name: 'arrow keys and other controls are not typed', input: ['\x1b[A1\x1bOB\x07\r'], lines: ['1\n'], echo: '1\r\n' },
    { name: 'a multi-byte character is erased whole', input: ['π\x7f7\r'], lines: ['7\n'], echo: 'π\b \b7\r\n' },
  ];
  for (const c of cases) {
    const events = run(...c.input);
    assert.deepEqual(lines(events), c.lines, c.name);
    assert.equal(echoes(events), c.echo, c.name);
  }
});

test('Ctrl-C echoes ^C, discards the line and asks for the break', () => {
  const events = run('12\x03', '3\r');
  assert.deepEqual(events.slice(0, 3), [{ echo: '12^C' }, { break: true }, { echo: '3\r\n' }]);
  assert.deepEqual(lines(events), ['3\n']);
});

test('a line holds at most the longest line, its line end still taken, and room erased is room again', () => {
  const events = run('7'.repeat(longestLine + 10), '\r');
  assert.deepEqual(lines(events), [`${'7'.repeat(longestLine)}\n`]);
  const full = `${'7'.repeat(longestLine - 2)}π`;
  const edited = run(`${full}9`, '\x7f88\r');
  assert.deepEqual(lines(edited), [`${'7'.repeat(longestLine - 2)}88\n`]);
});
