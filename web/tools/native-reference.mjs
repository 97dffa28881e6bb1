// What the native build does, as the page's checks compare it: its bytes for
// an input, and the text a terminal shows for lines typed at its prompts
// (native-terminal.py runs it on a pseudo-terminal).
import { execFileSync, spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('../../', import.meta.url));
export const native = `${root}build/release/zentob`;
export const messages = `${root}share/vexlon.err`;
export const breakMessage = '\r\nExecution terminated because of CTRL-BREAK\r\n';
export const prompt = 'Choose by number (0 for exit):';
export const rowPattern = /^\s*-?\d+\s+-?\d+\s+\S+\s+\S+$/;

export const sweepInput = execFileSync(`${root}scripts/every-choice-session.sh`, { encoding: 'latin1' });
export function runNative(input, env = { '\\vexlon.err': messages }, args = []) {
  const r = spawnSync(native, args, { input, env: { PATH: process.env.PATH, ...env }, maxBuffer: 1 << 26 });
  return { stdout: r.stdout.toString('latin1'), stderr: r.stderr.toString('latin1'), code: r.status };
}
export const nativeSweep = runNative(sweepInput).stdout;
export const sha256 = (text) => createHash('sha256').update(Buffer.from(text, 'latin1')).digest('hex');

// A terminal's lines from the bytes it received: CR, LF and Backspace move
// the cursor, anything else is written at it.
export function screenLines(bytes) {
  const lines = [[]];
  let row = 0;
  let column = 0;
  for (const character of bytes) {
    if (character === '\r') column = 0;
    else if (character === '\n') {
      row += 1;
      if (lines[row] === undefined) lines[row] = [];
    } else if (character === '\b') column = Math.max(0, column - 1);
    else {
      while (lines[row].length < column) lines[row].push(' ');
      lines[row][column++] = character;
    }
  }
  return lines.map((l) => l.join('').trimEnd());
}
const nativeOnTerminal = (...typed) => screenLines(
  execFileSync(`${root}web/tools/native-terminal.py`, [native, ...typed], { encoding: 'latin1' }));

// The native screen of "1", "3" up to the next choice prompt, the prompt as shown before "0" was typed.
export const nativeTable = (() => {
  const lines = nativeOnTerminal('1', '3', '0');
  const second = lines.findIndex((l, i) => i > 8 && l.startsWith(prompt));
  return [...lines.slice(0, second), prompt];
})();
export const nativeFirstScreen = [...nativeTable.slice(0, nativeTable.findIndex((l) => l.startsWith(prompt))), prompt];
export const nativeTableRows = nativeTable.filter((l) => rowPattern.test(l)).length;
// The rows of the sweep's last table.
export const lastTableRows = (() => {
  const tables = nativeSweep.split('Numerator Denominator');
  return tables[tables.length - 1].split('\r\n').filter((l) => rowPattern.test(l)).length;
})();
