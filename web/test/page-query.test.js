// What the page makes of ?args= and ?env= in its address, whatever is written there.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { nulMessage, parsePageQuery } from '../src/page-query.js';

test('the command tail and the environment from the address', () => {
  const cases = [
    ['', ['zentob'], []],
    ['?args=', ['zentob'], []],
    ['?args=%20%20', ['zentob'], []],
    ['?env=', ['zentob'], [['', '']]],
    ['?args=/R60', ['zentob', '/R60'], []],
    ['?args=/R+60', ['zentob', '/R', '60'], []],
    ['?args=x%20%20/R2000abc', ['zentob', 'x', '/R2000abc'], []],
    ['?args=/R1&args=0', ['zentob', '/R1', '0'], []],
    ['?env=%5Cvexlon.err%3D/other.err', ['zentob'], [['\\vexlon.err', '/other.err']]],
    ['?env=NAME', ['zentob'], [['NAME', '']]],
    ['?env=A=b=c&env==x', ['zentob'], [['A', 'b=c'], ['', 'x']]],
    // Malformed escapes stay as written; bytes that are not UTF-8 become U+FFFD.
    ['?args=/R%zz6%', ['zentob', '/R%zz6%'], []],
    ['?args=/R%FF%FE60', ['zentob', '/R\uFFFD\uFFFD60'], []],
    ['?args=%E2%82', ['zentob', '\uFFFD'], []],
    ['?env=%5Cvexlon.err%3D%C0%AF', ['zentob'], [['\\vexlon.err', '\uFFFD\uFFFD']]],
    ['?args=%E2%82%AC', ['zentob', '\u20AC'], []],
  ];
  for (const [search, args, env] of cases) {
    assert.deepEqual(parsePageQuery(search), { args, env, problem: null }, search);
  }
});

test('a long command tail reaches the program whole', () => {
  const digits = '9'.repeat(100000);
  assert.deepEqual(parsePageQuery(`?args=/R${digits}`).args, ['zentob', `/R${digits}`]);
});

test('a NUL, which no command line or environment holds, is refused in plain words', () => {
  for (const [search, parameter] of [['?args=/R%0060', 'args'], ['?env=A%00=1', 'env'], ['?args=1&env=%5Cvexlon.err=%00', 'env']]) {
    assert.deepEqual(parsePageQuery(search), { args: ['zentob'], env: [], problem: nulMessage(parameter) }, search);
  }
  assert.match(nulMessage('args'), /NUL character \(%00\)/);
});
