// One WebDriver session shared by the pages of its windows
// (web/tools/engines/webdriver-driver.mjs): each operation runs alone, in its
// own window, whatever the others are doing meanwhile.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { sessionTurns } from '../tools/engines/webdriver-driver.mjs';

// A session that records what it is asked, and whose current window a command sees.
function recordingSession() {
  const said = [];
  let current = 'home';
  return {
    said,
    current: () => current,
    switchTo: () => ({
      window: async (handle) => {
        said.push(`switch ${handle}`);
        await new Promise((resolve) => setImmediate(resolve));
        current = handle;
      },
    }),
  };
}
const slowly = (session, name) => async () => {
  session.said.push(`${name} begins in ${session.current()}`);
  await new Promise((resolve) => setImmediate(resolve));
  session.said.push(`${name} ends in ${session.current()}`);
  return name;
};

test('operations of windows asked at once run one after another, each in its window', async () => {
  const session = recordingSession();
  const turns = sessionTurns(session);
  const results = await Promise.all([
    turns.inWindow('a', slowly(session, 'first')), turns.inWindow('b', slowly(session, 'second')),
    turns.inWindow('b', slowly(session, 'third')), turns.inWindow('a', slowly(session, 'fourth')),
  ]);
  assert.deepEqual(results, ['first', 'second', 'third', 'fourth']);
  assert.deepEqual(session.said, [
    'switch a', 'first begins in a', 'first ends in a',
    'switch b', 'second begins in b', 'second ends in b', 'third begins in b', 'third ends in b',
    'switch a', 'fourth begins in a', 'fourth ends in a',
  ]);
});

test('a failed operation is its caller\'s; the next turn still runs', async () => {
  const session = recordingSession();
  const turns = sessionTurns(session);
  const failing = turns.inWindow('a', async () => { throw new Error('no such element'); });
  const next = turns.inWindow('a', slowly(session, 'next'));
  await assert.rejects(failing, /no such element/);
  assert.equal(await next, 'next');
});

test('after its window was closed, the next turn switches even to the window it had', async () => {
  const session = recordingSession();
  const turns = sessionTurns(session);
  await turns.inWindow('a', slowly(session, 'first'));
  turns.forget();
  await turns.inWindow('a', slowly(session, 'second'));
  assert.deepEqual(session.said.filter((s) => s.startsWith('switch')), ['switch a', 'switch a']);
});
