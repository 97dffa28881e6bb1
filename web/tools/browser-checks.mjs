// The checks every engine runs, in every way of opening the page, through the
// page operations of engines/driver.mjs only. Each is { id, name, run(place) };
// they come in runs, each run on a freshly opened page, so that one check's
// failure does not leave the next a page in another state. A check passes only
// on what it saw. Where the first run's host check found no program running,
// the runner fails every later check but those marked `always` at once,
// saying so, instead of waiting out their bounds.
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { needsMessage } from '../src/host-choice.js';
import { nulMessage } from '../src/page-query.js';
import { openWithFirstScript } from './engines/openings.mjs';
import {
  breakMessage, lastTableRows, messages, nativeFirstScreen, nativeSweep, nativeTable, nativeTableRows, prompt,
  rowPattern, runNative, sha256, sweepInput,
} from './native-reference.mjs';

const root = fileURLToPath(new URL('../../', import.meta.url));

// Bounds for a failure only: every wait ends as soon as its state is there.
export const bounds = { step: 30000, sweep: 180000 };
export const windowSize = { width: 1280, height: 800 };

export function expect(condition, message) {
  if (!condition) throw new Error(message);
}
// Of two lists of lines, the first that differs is shown.
export function expectEqual(actual, expected, what) {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  if (a === e) return;
  if (Array.isArray(actual) && Array.isArray(expected)) {
    const at = expected.findIndex((line, i) => line !== actual[i]);
    const line = at < 0 ? actual.length - 1 : at;
    throw new Error(`${what}: ${actual.length} lines, expected ${expected.length}; line ${line + 1}:\n  got      ${
      JSON.stringify(actual[line])}\n  expected ${JSON.stringify(expected[line])}`);
  }
  throw new Error(`${what}:\n  got      ${a.slice(0, 1500)}\n  expected ${e.slice(0, 1500)}`);
}

// ---- what the page shows, read through evaluate
const pageState = (driver) => driver.evaluate(() => {
  const p = window.zentobPage;
  if (p === undefined) return { state: 'no page script', status: document.getElementById('status')?.textContent };
  return {
    host: p.host, state: p.state, exitCode: p.exitCode, runs: p.runs, stdoutLength: p.stdoutLength, chart: p.chart(),
    status: document.getElementById('status')?.textContent,
  };
});
// The terminal's lines from its first, wrapped rows joined, blanks at the end dropped.
const terminalLines = (driver) => driver.evaluate(() => {
  const buffer = window.zentobPage.terminal.buffer.active;
  const lines = [];
  for (let i = 0; i < buffer.length; ++i) {
    const line = buffer.getLine(i);
    const text = line.translateToString(true);
    if (line.isWrapped && lines.length > 0) lines[lines.length - 1] += text;
    else lines.push(text);
  }
  return lines.map((l) => l.trimEnd());
});
// The page's record of the run's standard output and error, byte for character.
const pageOutput = (driver) => driver.evaluate(() => {
  const text = (pieces) => pieces.map((bytes) => {
    let s = '';
    for (let i = 0; i < bytes.length; i += 4096) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
    return s;
  }).join('');
  return { stdout: text(window.zentobPage.stdout), stderr: text(window.zentobPage.stderr) };
});
const trimBlankEnd = (lines) => {
  const copy = [...lines];
  while (copy.length > 0 && copy[copy.length - 1] === '') copy.pop();
  return copy;
};
// The part of the screen from the first line of the current run.
async function runLines(driver) {
  const lines = await terminalLines(driver);
  const start = lines.findLastIndex((l) => l.includes('[zentob ended with exit code'));
  return lines.slice(start + 1);
}

// Waits for the page's state; a timeout names what was awaited and what the page showed.
async function waitFor(place, what, fn, argument, timeout = bounds.step) {
  try {
    await place.driver.waitFor(fn, argument, { timeout });
  } catch (error) {
    const state = await pageState(place.driver).catch((e) => e.message);
    // What the page had fetched by then, and when each answer had ended (ms from navigation).
    const fetched = await place.driver.evaluate(() => performance.getEntriesByType('resource')
      .map((e) => `${e.name.split('/').pop()} ${Math.round(e.responseEnd)}`).join(', ')).catch((e) => e.message);
    throw new Error(`waited ${timeout} ms for ${what}: ${error.message.split('\n')[0]}\n  the page: ${JSON.stringify(state)}` +
      `\n  fetched: ${fetched}`);
  }
}
const waitForLine = (place, runs) => waitFor(place, `run ${runs} waiting for a line`,
  (n) => window.zentobPage.state === 'waiting' && window.zentobPage.runs === n, runs);
const waitForEnd = (place, timeout) => waitFor(place, 'the program to end',
  () => window.zentobPage.state === 'ended', undefined, timeout);
async function typeLine(place, text) {
  await place.driver.type(text);
  await place.driver.press('Enter');
}
const shoot = (place, name) => place.driver.screenshot(place.shot(name));

// Until the page has started the program, said why it cannot, or its scripts
// never ran (the document loaded, the page's module did not): no waiting out
// the bound where the outcome is already known.
const settled = () => ['waiting', 'unsupported', 'failed'].includes(window.zentobPage?.state) ||
  (document.readyState === 'complete' && window.zentobPage === undefined);

// Opens the page and waits for its program's first prompt.
async function openRunning(place, query = '') {
  await place.driver.open(`${place.url}${query}`);
  await waitFor(place, 'the page to start', settled);
  const state = await pageState(place.driver);
  expect(state.state === 'waiting', `the page did not start: ${JSON.stringify(state)}`);
}

// The clock of a break: when the key came, when the program had ended, how
// much output it had then and after; installed before the key is sent.
const armBreakClock = (driver) => driver.evaluate(() => {
  const clock = { key: null, ended: null, bytesAtKey: null };
  window.zentobBreakClock = clock;
  document.addEventListener('keydown', (event) => {
    if (event.ctrlKey && event.key.toLowerCase() === 'c' && clock.key === null) {
      clock.key = performance.now();
      clock.bytesAtKey = window.zentobPage.stdoutLength;
    }
  }, true);
  const status = document.getElementById('status');
  new MutationObserver(() => {
    if (status.dataset.state === 'ended' && clock.ended === null) clock.ended = performance.now();
  }).observe(status, { attributes: true });
});
async function readBreakClock(place) {
  const clock = await place.driver.evaluate(() => window.zentobBreakClock);
  expect(clock.key !== null, 'the page saw no Ctrl-C key');
  return clock;
}
const breakSeen = (clock, bytes) => (clock.ended < clock.key ? 'the program had ended before the key'
  : `key to the end ${(clock.ended - clock.key).toFixed(0)} ms, ${bytes - clock.bytesAtKey} bytes after the key`);

// ---- the checks
const breakAtPrompt = {
  id: 'break-at-prompt',
  name: 'Ctrl-C at the prompt gives the break message and exit code 254',
  async run(place) {
    await armBreakClock(place.driver);
    await place.driver.pressControl('c');
    await waitForEnd(place);
    const clock = await readBreakClock(place);
    const { exitCode } = await pageState(place.driver);
    const { stdout, stderr } = await pageOutput(place.driver);
    await shoot(place, 'break-at-prompt');
    expectEqual(exitCode, 254, 'exit code');
    expectEqual(stderr, breakMessage, 'standard error');
    // What the native build writes for the same lines before its input ends:
    // the same records and the owed CR LF.
    expectEqual(stdout, runNative('1\r\n3\r\n').stdout, 'standard output');
    const lines = (await terminalLines(place.driver)).slice(-8);
    expect(lines.includes(`${prompt} ^C`) && lines.includes('Execution terminated because of CTRL-BREAK'), `screen: ${lines.slice(-4)}`);
    return breakSeen(clock, stdout.length);
  },
};

const firstRun = [
  {
    id: 'starts',
    always: true,
    name: 'the page starts the program, or says in plain words why it cannot; never stays on "Loading"',
    async run(place) {
      const began = Date.now();
      await place.driver.open(place.url);
      await waitFor(place, 'the page to start or say why not', settled);
      const state = await pageState(place.driver);
      const after = `after ${Date.now() - began} ms`;
      await shoot(place, 'start');
      if (state.state === 'waiting') return `the program started ${after}`;
      if (state.state === 'unsupported') {
        expectEqual(state.status, needsMessage, 'status');
        expect((await terminalLines(place.driver)).join(' ').includes('needs WebAssembly'), 'the terminal does not say it');
        return `says what it needs ${after}`;
      }
      throw new Error(`neither ${after}: ${JSON.stringify(state)}`);
    },
  },
  {
    id: 'host',
    always: true,
    name: 'the page runs the program, with its host for this engine and opening',
    async run(place) {
      const state = await pageState(place.driver);
      const status = String(state.status);
      place.notStarted = state.state === 'waiting' ? null
        : `${state.state}, the status says "${status.length > 48 ? `${status.slice(0, 48)}…` : status}"`;
      expect(place.notStarted === null, `the program did not start: ${JSON.stringify(state)}`);
      if (place.expectation.host !== null) expectEqual(state.host, place.expectation.host, 'host');
      return `${state.host} host`;
    },
  },
  {
    id: 'first-screen',
    name: "the first screen is the native program's on a terminal",
    async run(place) {
      await shoot(place, 'first-screen');
      expectEqual(trimBlankEnd(await terminalLines(place.driver)), nativeFirstScreen, 'screen');
    },
  },
  {
    id: 'table',
    name: '1 Enter 3 Enter gives the native table of pi^3 on a terminal',
    async run(place) {
      // Typed as on the native terminal: each line once its prompt is shown.
      await typeLine(place, '1');
      await waitFor(place, 'the prompt for the operand', () => window.zentobPage.state === 'waiting');
      await typeLine(place, '3');
      await waitFor(place, 'the table and the next prompt', (length) => window.zentobPage.state === 'waiting' &&
        window.zentobPage.stdoutLength >= length, nativeTable.join('\r\n').length - 20);
      await shoot(place, 'table');
      expectEqual(trimBlankEnd(await terminalLines(place.driver)), nativeTable, 'screen');
    },
  },
  {
    id: 'chart',
    name: 'the chart has one point per row of the table',
    async run(place) {
      const { chart } = await pageState(place.driver);
      expectEqual(chart.points, nativeTableRows, 'points');
      expect(chart.convergents > 0 && chart.convergents < chart.points, `convergents ${chart.convergents}`);
      expectEqual(await place.driver.evaluate(() => Number(document.getElementById('chart').dataset.points)), nativeTableRows, 'points drawn');
    },
  },
  {
    id: 'resize',
    name: 'a resize of the window keeps the text',
    async run(place) {
      const before = await place.driver.evaluate(() => window.zentobPage.terminal.cols);
      await place.driver.setWindowSize(700, 900);
      await waitFor(place, 'the terminal to take the new width', (cols) => window.zentobPage.terminal.cols !== cols, before);
      await shoot(place, 'resized');
      expectEqual(trimBlankEnd(await terminalLines(place.driver)), nativeTable, 'screen after the resize');
      await place.driver.setWindowSize(windowSize.width, windowSize.height);
      await waitFor(place, 'the terminal to take its width again', (cols) => window.zentobPage.terminal.cols === cols, before);
    },
  },
  breakAtPrompt,
  {
    id: 'restart',
    name: 'Enter starts the program again',
    async run(place) {
      await place.driver.press('Enter');
      await waitForLine(place, 2);
      // The new run's first CR LF ends the line of the notice.
      expectEqual(trimBlankEnd(await runLines(place.driver)), nativeFirstScreen.slice(1), 'screen of the new run');
    },
  },
  {
    id: 'end-of-input',
    name: 'Ctrl-D at the prompt is the end of input, reported as natively',
    async run(place) {
      await place.driver.pressControl('d');
      await waitForEnd(place);
      const { exitCode } = await pageState(place.driver);
      expectEqual({ ...(await pageOutput(place.driver)), code: exitCode }, runNative(''), 'standard output, error and exit code');
    },
  },
  {
    id: 'script-errors',
    name: "no script errors, nothing refused by the page's policy",
    async run(place) {
      expectEqual(await place.driver.scriptErrors(), [], 'uncaught errors');
      expectEqual(await place.driver.policyViolations(), [], 'policy violations');
    },
  },
];

const sweep = {
  id: 'sweep',
  name: 'the pasted sweep gives the native standard output (SHA-256), the chart the last table',
  async run(place) {
    await openRunning(place);
    await place.driver.paste(sweepInput);
    await waitForEnd(place, bounds.sweep);
    const state = await pageState(place.driver);
    const digest = await place.driver.evaluate(() => window.zentobPage.stdoutDigest());
    await shoot(place, 'sweep');
    expectEqual(state.exitCode, 0, 'exit code');
    expectEqual(state.runs, 1, 'runs');
    expectEqual(digest, sha256(nativeSweep), 'SHA-256 of standard output');
    expectEqual(state.chart.points, lastTableRows, 'chart points of the last table');
  },
};

// The break's time from the key to the drawn end: the page's figure is 100 ms
// (its times in every engine are printed by each run and kept in
// bench/README.md), but the clock stops only when the terminal has drawn, which
// a loaded machine slows; the check fails where the break waited for the
// table's end (hundreds of milliseconds more) and leaves the figure to the
// measurement.
const breakBoundMilliseconds = 400;

const breakMidTable = {
  id: 'break-mid-table',
  name: 'Ctrl-C in the middle of a table breaks at once: the break message, 254, a prefix of the native output, ^C on a line of its own',
  async run(place) {
    await openRunning(place);
    await place.driver.paste(sweepInput);
    await waitFor(place, 'the sweep under way', () => window.zentobPage.stdoutLength > 300000, undefined, bounds.sweep);
    await armBreakClock(place.driver);
    await place.driver.pressControl('c');
    await waitForEnd(place, bounds.sweep);
    const clock = await readBreakClock(place);
    const { exitCode } = await pageState(place.driver);
    const { stdout, stderr } = await pageOutput(place.driver);
    await shoot(place, 'break-mid-table');
    const seen = breakSeen(clock, stdout.length);
    expectEqual(exitCode, 254, `exit code (${seen})`);
    expectEqual(stderr.slice(-breakMessage.length), breakMessage, 'the end of standard error');
    const before = stdout.slice(0, -2);
    expect(stdout.endsWith('\r\n') && nativeSweep.startsWith(before), 'standard output is not a native prefix and the owed CR LF');
    expect(before.length < nativeSweep.length / 2, `the sweep was not broken: ${before.length} bytes (${seen})`);
    expect(before.length - clock.bytesAtKey < 100000, `too much shown after the key (${seen})`);
    const lastTable = before.slice(before.lastIndexOf('Numerator Denominator'));
    expect(!lastTable.includes(prompt) && before.endsWith('\r\n') && rowPattern.test(lastTable.split('\r\n').at(-2)),
      `not at the end of a row of a table (${seen})`);
    // As the native program's terminal shows it, the page's notice after it.
    const lines = trimBlankEnd(await terminalLines(place.driver)).slice(-5);
    expect(rowPattern.test(lines[0]) && lines[1] === '^C' && lines[2] === 'Execution terminated because of CTRL-BREAK' &&
      lines[3] === '' && lines[4].startsWith('[zentob ended with exit code 254'), `the screen's last lines: ${JSON.stringify(lines)}`);
    expect(clock.ended - clock.key <= breakBoundMilliseconds, `the break took too long (${seen})`);
    return seen;
  },
};

const messageFileChecks = [
  ['message-file', 'found at /vexlon.err', '', { '\\vexlon.err': messages }],
  ['message-file-missing', 'the variable \\vexlon.err names a file that is not there', '?env=%5Cvexlon.err%3D%2Felsewhere.err',
    { '\\vexlon.err': '/nonexistent/elsewhere.err' }],
].map(([id, what, query, env]) => ({
  id,
  name: `the message file: ${what}`,
  async run(place) {
    await openRunning(place, query);
    await typeLine(place, '3');
    await waitFor(place, 'the prompt for the operand', () => window.zentobPage.state === 'waiting');
    await typeLine(place, '-4');
    await waitFor(place, 'the report and the next prompt', (text) => window.zentobPage.state === 'waiting' &&
      window.zentobPage.stdout.map((b) => String.fromCharCode(...b)).join('').split(text).length === 3, prompt);
    const { stderr } = await pageOutput(place.driver);
    expectEqual(stderr, runNative('3\r\n-4\r\n0\r\n', env).stderr, 'standard error');
  },
}));

// The driver itself, on the page whatever state it is in: keys arrive as a
// person's do (Ctrl held where it is held), the window takes its size.
const driverChecks = [
  {
    id: 'keys',
    always: true,
    name: "the driver's keys reach the page as typed: characters, Enter, Ctrl-C with Ctrl held",
    async run(place) {
      await place.driver.open(place.url);
      await place.driver.evaluate(() => {
        window.zentobKeys = [];
        document.addEventListener('keydown', (event) => {
          if (event.key !== 'Control') window.zentobKeys.push(`${event.ctrlKey ? 'Ctrl-' : ''}${event.key}`);
        }, true);
      });
      await place.driver.type('a1');
      await place.driver.press('Enter');
      await place.driver.pressControl('c');
      await place.driver.pressControl('d');
      await waitFor(place, 'five keys', () => window.zentobKeys.length >= 5);
      expectEqual(await place.driver.evaluate(() => window.zentobKeys), ['a', '1', 'Enter', 'Ctrl-c', 'Ctrl-d'], 'keys the page saw');
    },
  },
  {
    id: 'window-size',
    always: true,
    name: "the driver's window size is the page's viewport",
    async run(place) {
      await place.driver.setWindowSize(1000, 700);
      expectEqual(await place.driver.evaluate(() => [innerWidth, innerHeight]), [1000, 700], 'viewport');
    },
  },
];

// What is written after ?args= reaches the program, which answers as the
// native build does (given choice 0 at the menu, should it get that far);
// what no command line can hold gets plain words.
const digits = '9'.repeat(5000);
const addressChecks = [
  ['address-empty-length', 'a record length of 0', '?args=/R0', ['/R0']],
  ['address-long-length', 'a record length of 5,000 digits', `?args=/R${digits}`, [`/R${digits}`]],
  ['address-bad-escapes', 'malformed escapes and bytes that are not UTF-8', '?args=/R%zz%FF', ['/R%zz\uFFFD']],
].map(([id, what, query, args]) => ({
  id,
  name: `the address: ${what} gives the program's own answer`,
  async run(place) {
    await place.driver.open(`${place.url}${query}`);
    await waitFor(place, 'the page to start or end', () => ['waiting', 'ended', 'unsupported', 'failed'].includes(window.zentobPage?.state));
    const answer = runNative('0\r\n', undefined, args);
    if (answer.code === 255) {
      await waitForEnd(place);
      expectEqual({ ...(await pageOutput(place.driver)), code: (await pageState(place.driver)).exitCode }, answer, 'the report');
    } else {
      expectEqual((await pageState(place.driver)).state, 'waiting', 'state');
      expectEqual(trimBlankEnd(await terminalLines(place.driver)), nativeFirstScreen, 'screen');
    }
  },
}));
const addressNul = {
  id: 'address-nul',
  name: 'the address: a NUL in ?args= is refused in plain words',
  async run(place) {
    await place.driver.open(`${place.url}?args=/R%0060`);
    await waitFor(place, 'the page to start or say why not', settled);
    expectEqual((await pageState(place.driver)).status, nulMessage('args'), 'status');
  },
};

// A folder whose zentob.js is missing, or cannot run here, opened as a file:
// the status line says so in plain words within a second, not "Loading" for ever.
const brokenScriptChecks = [
  ['broken-script-missing', 'is missing', null, 'could not load its script zentob.js'],
  ['broken-script-syntax', 'cannot run here', 'let x = ;\n', 'cannot run in this browser'],
].map(([id, what, script, words]) => ({
  id,
  always: true,
  openings: ['file'],
  name: `a page whose script ${what} says so within a second`,
  async run(place) {
    const folder = mkdtempSync(`${tmpdir()}/zentob-broken-`);
    try {
      cpSync(`${root}build/web`, folder, { recursive: true });
      rmSync(`${folder}/zentob.js`);
      if (script !== null) writeFileSync(`${folder}/zentob.js`, script);
      await place.driver.open(pathToFileURL(`${folder}/index.html`).href);
      const started = Date.now();
      await waitFor(place, 'the plain words', () => document.getElementById('status').dataset.state === 'unsupported', undefined, 5000);
      const { status } = await pageState(place.driver);
      expect(Date.now() - started < 1000, `${Date.now() - started} ms`);
      expect(status.includes(words), status);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  },
}));

// The self-contained zentob.html beside the folder, opened as a file: the table as natively.
const selfContained = {
  id: 'self-contained',
  openings: ['file'],
  name: 'zentob.html opened as a file runs the program: the first screen and the table of pi^3 as natively',
  async run(place) {
    await place.driver.open(pathToFileURL(`${root}build/web/zentob.html`).href);
    await waitFor(place, 'the page to start or say why not', settled);
    expectEqual((await pageState(place.driver)).state, 'waiting', 'state');
    expectEqual(trimBlankEnd(await terminalLines(place.driver)), nativeFirstScreen, 'first screen');
    await typeLine(place, '1');
    await waitFor(place, 'the prompt for the operand', () => window.zentobPage.state === 'waiting');
    await typeLine(place, '3');
    await waitFor(place, 'the table and the next prompt', (length) => window.zentobPage.state === 'waiting' &&
      window.zentobPage.stdoutLength >= length, nativeTable.join('\r\n').length - 20);
    await shoot(place, 'self-contained-table');
    expectEqual(trimBlankEnd(await terminalLines(place.driver)), nativeTable, 'screen');
    expectEqual(await place.driver.scriptErrors(), [], 'uncaught errors');
    expectEqual(await place.driver.policyViolations(), [], 'policy violations');
  },
};

// A browser without WebAssembly (or with it turned off): a copy of the page
// whose first script takes it away, opened the same way.
const withoutWebAssembly = {
  id: 'without-webassembly',
  always: true,
  name: 'without WebAssembly: plain words of what the page needs',
  async run(place) {
    const opened = await openWithFirstScript(place.openFolder, 'delete window.WebAssembly;\n');
    try {
      await place.driver.open(opened.url);
      await waitFor(place, 'the page to say why not', settled);
      const state = await pageState(place.driver);
      await shoot(place, 'without-webassembly');
      expectEqual(state.status, needsMessage, 'status');
      expect((await terminalLines(place.driver)).join(' ').includes('needs WebAssembly'), 'the terminal does not say it');
    } finally {
      await opened.stop();
    }
    return 'says what it needs';
  },
};

// The runs, each a list of checks on one opened page, which the first check of
// each opens; a check that names openings runs only in those.
export const commonRuns = [driverChecks, firstRun, [sweep], [breakMidTable], ...messageFileChecks.map((c) => [c]),
  ...addressChecks.map((c) => [c]), [addressNul], ...brokenScriptChecks.map((c) => [c]), [selfContained], [withoutWebAssembly]];
export const commonChecks = commonRuns.flat();

// A new place: one engine's driver in one way of opening.
export const newPlace = ({ driver, engine, opening, url, expectation, shot }) => ({
  driver, engine, opening, url, expectation, shot, notStarted: 'the host check did not run',
});
