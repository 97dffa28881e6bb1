// The installed npm package's zentob as a person meets it, beyond the bytes
// that the sessions and end-to-end tests compare (scripts/npm-check.sh):
//   ZENTOB_INSTALLED=PREFIX/bin/zentob node --test packaging/npm/check/
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import test from 'node:test';

const installed = process.env.ZENTOB_INSTALLED;
assert.ok(installed, 'ZENTOB_INSTALLED names the installed zentob');
const path = { PATH: '/usr/bin:/bin' };
const choicePrompt = 'Choose by number (0 for exit): ';

test('with no message file named and no /vexlon.err, the report has the package\'s text', () => {
  assert.equal(existsSync('/vexlon.err'), false, 'this check needs a machine without /vexlon.err');
  const own = spawnSync(installed, [], { env: path, input: '' });
  assert.equal(own.status, 255);
  assert.equal(own.stderr.toString(), '\r\nError at line 15 in ZENTOB    Error number -1\r\n' +
    '      End of input: the input ran out before choice 0 was read\r\n');
  const named = spawnSync(installed, [], { env: { ...path, '\\VEXLON.ERR': '/nonexistent/vexlon.err' }, input: '' });
  assert.equal(named.status, 255);
  assert.equal(named.stderr.toString(), '\r\nError at line 15 in ZENTOB    Error number -1\r\n',
    'a message file the user names wins, even one that does not exist');
});

// Started by a shell, sent SIGINT at the choice prompt; then, where the
// interrupt is ignored, given a whole session, which must run to its normal
// end. Where the interrupt is taken, nothing more is typed: lines sent at once
// after the signal would race it into the launcher, which no person typing
// does, and the break alone must end the session.
function runInterruptedAtThePrompt(command, typedAfter) {
  return new Promise((resolve, reject) => {
    const child = spawn('/bin/sh', ['-c', command, 'sh', installed], { env: path, stdio: ['pipe', 'pipe', 'pipe'] });
    let out = '';
    let err = '';
    let sent = false;
    child.stdout.on('data', (chunk) => {
      out += chunk.toString('latin1');
      if (!sent && out.endsWith(choicePrompt)) {
        sent = true;
        child.kill('SIGINT');
        if (typedAfter) child.stdin.end(typedAfter);
      }
    });
    child.stderr.on('data', (chunk) => { err += chunk.toString('latin1'); });
    child.on('error', reject);
    child.on('close', (code, signal) => resolve({ out, err, code, signal }));
  });
}

test('an interrupt ignored when zentob starts stays ignored; otherwise it is the break', { timeout: 120000 }, async () => {
  const ignored = await runInterruptedAtThePrompt('trap "" INT; exec "$1"', '3\r\n2\r\n0\r\n');
  assert.deepEqual({ err: ignored.err, code: ignored.code }, { err: '', code: 0 });
  assert.match(ignored.out, /549964829 {3}388883860/);
  const taken = await runInterruptedAtThePrompt('exec "$1"');
  assert.deepEqual({ err: taken.err, code: taken.code },
    { err: '\r\nExecution terminated because of CTRL-BREAK\r\n', code: 254 });
});
