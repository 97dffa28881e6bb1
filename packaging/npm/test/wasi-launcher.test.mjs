// The command line of scripts/wasi-launcher.mjs: what a wrong one shows and
// ends with. Needs no module:
//   node --no-warnings --test packaging/npm/test/wasi-launcher.test.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import test from 'node:test';

const launcher = fileURLToPath(new URL('../../../scripts/wasi-launcher.mjs', import.meta.url));
const usage = 'usage: wasi-launcher.mjs [--break-when-output-ends-with=TEXT | --break-after-output-bytes=N] ' +
  'MODULE.wasm [ARGUMENT]...\n';

for (const [what, launcherArguments] of [['no argument', []], ['a break option without a module', ['--break-after-output-bytes=9']],
  ['a byte count that is not a number', ['--break-after-output-bytes=9k', 'zentob.wasm']],
  ['an unknown break option', ['--break-later', 'zentob.wasm']]]) {
  test(`${what}: the usage on standard error, nothing on standard output, exit code 2`, () => {
    const result = spawnSync(launcher, launcherArguments, { input: '0\r\n', timeout: 60000 });
    assert.equal(result.error, undefined);
    assert.deepEqual({ out: result.stdout.toString(), err: result.stderr.toString(), code: result.status },
      { out: '', err: usage, code: 2 });
  });
}
