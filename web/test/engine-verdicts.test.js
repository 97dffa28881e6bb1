// The runner's verdicts over engines × openings × checks: what fails the run
// and what is only reported (web/tools/engines/verdicts.mjs).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cellKey, judge, matrixLines, mayFail } from '../tools/engines/verdicts.mjs';
import { completeDriver, operations } from '../tools/engines/driver.mjs';

const checks = ['starts', 'table'];
const all = (passed) => new Map([
  [cellKey('a', 'served', 'starts'), { passed }], [cellKey('a', 'served', 'table'), { passed }],
  [cellKey('a', 'file', 'starts'), { passed }], [cellKey('a', 'file', 'table'), { passed }],
]);
const strict = { a: { served: { mayFail: [] }, file: { mayFail: [] } } };

test('each cell gets its outcome, and only a required failure or a missing cell fails the run', () => {
  for (const [what, expectations, results, everyCheckMustPass, outcomes, failed] of [
    ['all pass', strict, all(true), false, ['pass', 'pass', 'pass', 'pass'], 0],
    ['a required check fails', strict, all(false), false, ['fail', 'fail', 'fail', 'fail'], 4],
    ['failures that may fail', { a: { served: { mayFail: ['table'] }, file: { mayFail: 'every' } } }, all(false), false,
      ['fail', 'not-yet', 'not-yet', 'not-yet'], 1],
    ['passes where it may fail', { a: { served: { mayFail: ['table'] }, file: { mayFail: 'every' } } }, all(true), false,
      ['pass', 'passes-now', 'passes-now', 'passes-now'], 0],
    ['mustPass overrides every', { a: { served: { mayFail: [] }, file: { mayFail: 'every', mustPass: ['starts'] } } }, all(false), false,
      ['fail', 'fail', 'fail', 'not-yet'], 3],
    ['every check must pass', { a: { served: { mayFail: 'every' }, file: { mayFail: ['table'] } } }, all(false), true,
      ['fail', 'fail', 'fail', 'fail'], 4],
    ['an opening left out', strict, new Map([...all(true)].filter(([k]) => !k.includes('file'))), false,
      ['pass', 'pass', 'missing', 'missing'], 2],
  ]) {
    const verdict = judge({ expectations, checksOf: () => checks, results, everyCheckMustPass });
    assert.deepEqual(verdict.cells.map((c) => c.outcome), outcomes, what);
    assert.equal(verdict.failed, failed, what);
    assert.equal(verdict.passed, outcomes.filter((o) => o.startsWith('pass')).length, what);
  }
});

test('an engine the expectations do not know, or a check they name that is not run, fails the run', () => {
  const results = all(true);
  results.set(cellKey('b', 'served', 'starts'), { passed: true });
  const unknown = judge({ expectations: strict, checksOf: () => checks, results });
  assert.deepEqual(unknown.problems, ['a result the expectations do not know: b served starts']);
  assert.equal(unknown.failed, 1);
  const misnamed = judge({ expectations: { a: { served: { mayFail: ['tabel'] }, file: { mayFail: [] } } }, checksOf: () => checks, results: all(true) });
  assert.deepEqual(misnamed.problems, ['expectations name a check that a does not run from served: tabel']);
  assert.equal(misnamed.failed, 1);
});

test('an engine that was not run at all is missing in every cell', () => {
  const verdict = judge({ expectations: { ...strict, b: { served: { mayFail: 'every' } } }, checksOf: () => checks, results: all(true) });
  assert.deepEqual(verdict.cells.filter((c) => c.engine === 'b').map((c) => c.outcome), ['missing', 'missing']);
  assert.equal(verdict.failed, 2);
  assert.match(matrixLines(verdict.cells).at(-1), /^b × served +0 of {2}2 pass; MISSING: starts table$/);
});

test('mayFail reads the table', () => {
  assert.equal(mayFail({ mayFail: 'every' }, 'x', false), true);
  assert.equal(mayFail({ mayFail: 'every', mustPass: ['x'] }, 'x', false), false);
  assert.equal(mayFail({ mayFail: ['x'] }, 'y', false), false);
  assert.equal(mayFail({ mayFail: ['x'] }, 'x', true), false);
});

test('a driver lacking an operation is refused; paste goes through the terminal', async () => {
  const driver = Object.fromEntries(operations.map((name) => [name, async () => name]));
  const { evaluate, ...lacking } = driver;
  assert.ok(evaluate);
  assert.throws(() => completeDriver(lacking, 'x'), /x's driver lacks evaluate/);
  const seen = [];
  const complete = completeDriver({ ...driver, evaluate: async (fn, argument) => seen.push([String(fn), argument]) }, 'x');
  await complete.paste('1\r');
  assert.deepEqual(seen, [['(t) => window.zentobPage.terminal.paste(t)', '1\r']]);
});

test('each opening is held to the checks run there', () => {
  const checksOf = (engine, opening) => (opening === 'served' ? [...checks, 'page:x'] : checks);
  const verdict = judge({ expectations: strict, checksOf, results: all(true) });
  assert.deepEqual(verdict.cells.filter((c) => c.outcome === 'missing').map((c) => `${c.opening} ${c.check}`), ['served page:x']);
  assert.equal(verdict.failed, 1);
});
