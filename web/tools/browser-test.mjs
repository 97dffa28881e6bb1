// The page in real browsers (make web-test): Debian's chromium and firefox-esr
// through puppeteer-core, and WebKitGTK's MiniBrowser through WebKitWebDriver
// (engines/), each opening the page in the three ways of engines/openings.mjs
// and running the same checks (browser-checks.mjs, and page-checks.mjs beside
// this file, when it is there) against the native build. The engines run at once, each in
// its own browser, its openings one after the other, after every size of every
// opening has been left alone together. Every check runs in every engine and
// opening and is reported as it went; engines/expectations.mjs says which must
// pass. Screenshots and WebKitGTK's log go to build/web-test/; the
// last line is "N passed, N failed".
//
//   node web/tools/browser-test.mjs [ENGINE...]   (from the repository, after make web and make)
//
// ENGINE names some of chromium, firefox, webkitgtk, for a quicker look; the
// others then show as MISSING and the run fails. ZENTOB_WEB_TEST_SECONDS bounds
// the whole run (default 1800): past it the run fails and ends every browser.
import { existsSync, mkdirSync, rmSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { bounds, commonRuns, newPlace, windowSize } from './browser-checks.mjs';
import { chromium } from './engines/chromium.mjs';
import { everyCheckMustPass, expectations, pageCheckOpenings } from './engines/expectations.mjs';
import { firefox } from './engines/firefox.mjs';
import { openings } from './engines/openings.mjs';
import { closeAtEnd, exitClosing, run as thisRun } from './engines/processes.mjs';
import { cellKey, judge, matrixLines, mayFail } from './engines/verdicts.mjs';
import { webkitgtk } from './engines/webkitgtk.mjs';

const root = fileURLToPath(new URL('../../', import.meta.url));
const shots = `${root}build/web-test`;
const engines = [chromium, firefox, webkitgtk];
const chosen = process.argv.slice(2);
for (const name of chosen) if (!engines.some((e) => e.id === name)) throw new Error(`no engine ${name}`);

// Where each engine is, for the message of a run that took too long.
const now = new Map();
const runBound = Number(process.env.ZENTOB_WEB_TEST_SECONDS ?? 1800) * 1000;
setTimeout(() => {
  console.log(`FAIL the whole run took longer than ${runBound / 1000} s; it was at: ${[...now.values()].join('; ') || 'starting'}`);
  console.log('0 passed, 1 failed');
  exitClosing(1);
}, runBound).unref();
// Stopped from outside (Ctrl-C, a CI's timeout): the browsers and processes are ended too.
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.once(signal, () => {
    console.log(`FAIL the run was stopped (${signal}); it was at: ${[...now.values()].join('; ') || 'starting'}`);
    exitClosing(1);
  });
}

// The checks of page-checks.mjs: `export const pageChecks = [{ name, run(driver, context) }]`, each
// run given a fresh page (a driver, engines/driver.mjs), which it opens itself, and context { url,
// engine, opening, openFolder, shot(name) }: url is the page in this opening, openFolder(folder)
// opens another folder the same way. A check throws to fail. Its cell is page:WORDS, from its
// name. Its leftAloneAtEverySize is one more cell in each opening, run for all openings at once.
const pageCheckId = (name) => `page:${name.toLowerCase().match(/[a-z0-9]+/g).slice(0, 4).join('-')}`;
async function loadPageChecks() {
  const path = new URL('page-checks.mjs', import.meta.url);
  if (!existsSync(path)) {
    console.log('== page checks: web/tools/page-checks.mjs is not there, none run');
    return { runs: [], alone: null };
  }
  const { pageChecks, leftAloneAtEverySize, leftAloneName } = await import(path);
  if (!Array.isArray(pageChecks) || pageChecks.length === 0) throw new Error('web/tools/page-checks.mjs exports no pageChecks');
  const ids = [leftAloneName, ...pageChecks.map((c) => c.name)].map(pageCheckId);
  const twice = ids.filter((id, i) => ids.indexOf(id) !== i);
  if (twice.length > 0) throw new Error(`page checks whose names begin alike: ${twice.join(' ')}`);
  console.log(`== page checks: ${ids.join(' ')}`);
  const runs = pageChecks.map((check) => [{
    id: pageCheckId(check.name),
    name: check.name,
    always: true,
    run(place) {
      const { url, engine, opening, shot, openFolder } = place;
      return check.run(place.driver, { url, engine, opening, shot, openFolder });
    },
  }]);
  return { runs, alone: { id: ids[0], name: leftAloneName, always: true, together: true, run: leftAloneAtEverySize } };
}
const pageChecks = await loadPageChecks();
// A run whose checks name openings runs only in those; the check left alone runs for all openings at once.
const inOpening = (opening) => (run) => run.every((check) => check.openings === undefined || check.openings.includes(opening));
const runsOf = (opening) => [...commonRuns,
  ...(pageCheckOpenings.includes(opening) ? [...pageChecks.runs, ...(pageChecks.alone ? [[pageChecks.alone]] : [])] : [])]
  .filter(inOpening(opening));

// Nothing more is said once the whole-run bound has ended the run.
const say = (line) => {
  if (!thisRun.ending) console.log(line);
};

const results = new Map();
function record(place, check, passed, detail) {
  if (thisRun.ending) return;
  results.set(cellKey(place.engine, place.opening, check.id), { passed, detail });
  const allowed = mayFail(expectations[place.engine]?.[place.opening] ?? { mayFail: [] }, check.id, everyCheckMustPass);
  const word = passed ? (allowed ? 'ok (may fail here; passes now)' : 'ok') : (allowed ? 'not yet' : 'FAIL');
  const where = `${place.engine} ${place.opening} ${check.id}`;
  const said = passed ? (detail ? ` (${detail})` : '') : `\n     ${String(detail).split('\n').join('\n     ')}`;
  say(`${word.padEnd(7)} ${where}: ${check.name}${said}`);
}

const shotOf = (engine, opening) => (name) => `${shots}/${engine}-${opening}-${name}.png`;

// One opening's runs in one engine, each run on a page of its own.
async function runPlace(browser, engine, opening, served) {
  const runs = runsOf(opening.id).filter((run) => !run.some((check) => check.together));
  const place = newPlace({
    engine: engine.id, opening: opening.id, expectation: expectations[engine.id]?.[opening.id] ?? { host: null, mayFail: [] },
    shot: shotOf(engine.id, opening.id),
  });
  place.url = served.url;
  place.openFolder = opening.start;
  try {
    for (const run of runs) {
      // A page of its own for each run, so that what one run leaves does not reach the next.
      place.driver = await browser.openPage();
      try {
        await place.driver.setWindowSize(windowSize.width, windowSize.height);
        for (const check of run) {
          if (thisRun.ending) return;
          now.set(engine.id, `${engine.id} ${opening.id} ${check.id}`);
          if (!check.always && place.notStarted !== null) {
            record(place, check, false, `not run: the program did not start here (${place.notStarted})`);
            continue;
          }
          try {
            record(place, check, true, await check.run(place));
          } catch (error) {
            record(place, check, false, error?.message ?? String(error));
          }
        }
      } finally {
        await place.driver.close();
      }
    }
  } catch (error) {
    for (const check of runs.flat()) {
      if (!results.has(cellKey(engine.id, opening.id, check.id))) record(place, check, false, `the page could not be opened: ${error.message}`);
    }
  }
}

// The check left alone, in every opening of one engine at once.
async function runAlone(browser, engine, started) {
  const check = pageChecks.alone;
  const places = started.filter(({ opening }) => runsOf(opening.id).some((run) => run.includes(check)))
    .map(({ opening, served }) => ({ opening: opening.id, url: served.url }));
  if (check === null || places.length === 0) return;
  now.set(engine.id, `${engine.id} ${check.id}`);
  const began = Date.now();
  let outcomes;
  try {
    outcomes = await check.run({ openPage: browser.openPage, places, shot: (opening, name) => shotOf(engine.id, opening)(name) });
  } catch (error) {
    outcomes = Object.fromEntries(places.map(({ opening }) => [opening, { passed: false, detail: error?.message ?? String(error) }]));
  }
  for (const { opening } of places) record({ engine: engine.id, opening }, check, outcomes[opening].passed, outcomes[opening].detail);
  say(`== ${engine.id}: every size left alone, in ${places.length} openings at once: ${((Date.now() - began) / 1000).toFixed(1)} s`);
}

// One engine: its browser, each opening's server, the check left alone, then each opening's runs.
async function runEngine(engine) {
  let browser;
  try {
    browser = await engine.launch({ logFolder: shots });
  } catch (error) {
    say(`== ${engine.id}: did not start: ${error.message}`);
    for (const opening of openings) {
      const place = { engine: engine.id, opening: opening.id };
      for (const check of runsOf(opening.id).flat()) record(place, check, false, `the engine did not start: ${error.message}`);
    }
    return;
  }
  const forget = closeAtEnd(browser.close);
  const started = [];
  try {
    say(`== ${engine.id}: ${browser.version}`);
    for (const opening of openings) {
      try {
        started.push({ opening, served: await opening.start(`${root}build/web`) });
      } catch (error) {
        for (const check of runsOf(opening.id).flat()) {
          record({ engine: engine.id, opening: opening.id }, check, false, `the page could not be opened: ${error.message}`);
        }
      }
    }
    await runAlone(browser, engine, started);
    for (const { opening, served } of started) {
      const began = Date.now();
      say(`== ${engine.id} from ${opening.what}`);
      await runPlace(browser, engine, opening, served);
      say(`== ${engine.id} from ${opening.what}: ${((Date.now() - began) / 1000).toFixed(1)} s`);
    }
  } finally {
    now.set(engine.id, `${engine.id}: closing`);
    for (const { served } of started) await served.stop();
    await browser.close();
    forget();
  }
}

rmSync(shots, { recursive: true, force: true });
mkdirSync(shots, { recursive: true });
// The engines at once: each its own browser, and most of a run is waiting on the page.
await Promise.all(engines.filter((e) => chosen.length === 0 || chosen.includes(e.id)).map(runEngine));

const verdict = judge({
  expectations, everyCheckMustPass, results,
  checksOf: (id, opening) => runsOf(opening).flat().map((c) => c.id),
});
say(`== engine × opening (bounds: ${bounds.step / 1000} s a step, ${bounds.sweep / 1000} s a sweep)`);
for (const line of matrixLines(verdict.cells)) say(line);
for (const problem of verdict.problems) say(`FAIL ${problem}`);
if (verdict.notYet > 0) say(`${verdict.notYet} checks failed where engines/expectations.mjs lets them (not yet required)`);
if (verdict.passesNow > 0) say(`${verdict.passesNow} checks pass where engines/expectations.mjs lets them fail: the table can be tightened`);
if (verdict.missing > 0) say(`${verdict.missing} checks were not run at all`);
say(`${verdict.passed} passed, ${verdict.failed} failed`);
process.exitCode = verdict.failed === 0 ? 0 : 1;
