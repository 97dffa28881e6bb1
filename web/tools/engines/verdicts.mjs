// From what each check did in each engine and opening to what the run says:
// every cell of engines × openings × checks gets exactly one outcome, and the
// run fails on a required check that failed, on a cell nothing was recorded
// for (an engine, opening or check that was left out) and on a result the
// table of expectations does not know.
//
//   pass        passed
//   fail        failed where it must pass
//   not-yet     failed where expectations.mjs lets it
//   passes-now  passed where expectations.mjs lets it fail: the table can be tightened
//   missing     nothing recorded
export const cellKey = (engine, opening, check) => `${engine} ${opening} ${check}`;

export function mayFail(expectation, check, everyCheckMustPass) {
  if (everyCheckMustPass || (expectation.mustPass ?? []).includes(check)) return false;
  return expectation.mayFail === 'every' || expectation.mayFail.includes(check);
}

// results: Map from cellKey to { passed, detail }; checksOf(engine, opening): the ids of the checks run there.
export function judge({ expectations, checksOf, results, everyCheckMustPass = false }) {
  const cells = [];
  const problems = [];
  const seen = new Set();
  for (const [engine, places] of Object.entries(expectations)) {
    for (const [opening, expectation] of Object.entries(places)) {
      const checks = checksOf(engine, opening);
      const named = [...(Array.isArray(expectation.mayFail) ? expectation.mayFail : []), ...(expectation.mustPass ?? [])];
      for (const id of named.filter((c) => !checks.includes(c))) {
        problems.push(`expectations name a check that ${engine} does not run from ${opening}: ${id}`);
      }
      for (const check of checks) {
        const key = cellKey(engine, opening, check);
        seen.add(key);
        const result = results.get(key);
        const allowed = mayFail(expectation, check, everyCheckMustPass);
        let outcome;
        if (result === undefined) outcome = 'missing';
        else if (result.passed) outcome = allowed ? 'passes-now' : 'pass';
        else outcome = allowed ? 'not-yet' : 'fail';
        cells.push({ engine, opening, check, outcome, detail: result?.detail ?? '' });
      }
    }
  }
  for (const key of results.keys()) if (!seen.has(key)) problems.push(`a result the expectations do not know: ${key}`);
  const count = (outcome) => cells.filter((c) => c.outcome === outcome).length;
  const failed = count('fail') + count('missing') + problems.length;
  return {
    cells, problems, failed,
    passed: count('pass') + count('passes-now'),
    notYet: count('not-yet'),
    passesNow: count('passes-now'),
    missing: count('missing'),
  };
}

// One line per engine and opening: how many of its checks pass, and which do not.
export function matrixLines(cells) {
  const places = new Map();
  for (const cell of cells) {
    const key = `${cell.engine} × ${cell.opening}`;
    if (!places.has(key)) places.set(key, []);
    places.get(key).push(cell);
  }
  return [...places].map(([place, list]) => {
    const passing = list.filter((c) => c.outcome === 'pass' || c.outcome === 'passes-now').length;
    const by = (outcome) => list.filter((c) => c.outcome === outcome).map((c) => c.check);
    const notes = [
      ['FAILED', by('fail')], ['MISSING', by('missing')], ['not yet', by('not-yet')], ['passes now, may be required', by('passes-now')],
    ].filter(([, ids]) => ids.length > 0).map(([what, ids]) => `${what}: ${ids.join(' ')}`);
    return `${place.padEnd(22)} ${String(passing).padStart(2)} of ${String(list.length).padStart(2)} pass${notes.length > 0 ? `; ${notes.join('; ')}` : ''}`;
  });
}
