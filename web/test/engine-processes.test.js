// What the browser test starts, it ends: a process group as a whole (the
// MiniBrowser that WebKitWebDriver starts is a grandchild), and a poll that
// gives up with the last reason it had (web/tools/engines/processes.mjs).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { freshFolder, poll, removeFolder, startGroup } from '../tools/engines/processes.mjs';

const alive = (pid) => {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
};

test('stop() ends the child and the grandchild it started', async () => {
  // The shell says its background child's id, then waits for it; the child holds none of the test's pipes.
  const group = startGroup('sh', ['-c', 'sleep 600 </dev/null >/dev/null 2>&1 & echo $!; wait'], { stdio: ['ignore', 'pipe', 'ignore'] });
  const grandchild = await new Promise((resolve) => group.child.stdout.once('data', (d) => resolve(Number(String(d).trim()))));
  try {
    assert.ok(alive(grandchild));
    await group.stop();
    await poll(() => (alive(grandchild) ? undefined : true), { timeout: 10000, what: 'the grandchild ended' });
    assert.equal(alive(group.child.pid), false);
  } finally {
    if (alive(grandchild)) process.kill(grandchild, 'SIGKILL');
  }
});

test('poll returns the first value, or fails with the last reason after its bound', async () => {
  let tries = 0;
  assert.equal(await poll(() => (++tries < 3 ? undefined : 'there'), { timeout: 5000, every: 1, what: 'x' }), 'there');
  await assert.rejects(poll(() => { throw new Error('not yet listening'); }, { timeout: 30, every: 5, what: 'the driver' }),
    /^Error: the driver: not within 30 ms \(last: not yet listening\)$/);
});

test('a fresh folder is empty, and removed with what was written into it', () => {
  const folder = freshFolder('test');
  writeFileSync(join(folder, 'prefs.js'), '');
  removeFolder(folder);
  assert.equal(existsSync(folder), false);
});
