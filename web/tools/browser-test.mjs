// The page in a real browser (make web-test): Debian's chromium, headless,
// driven through puppeteer-core, reading xterm's buffer and the page's record
// of the program's output, against the native build on a terminal and on a
// pipe. Every way the page is opened: from its own server (make web-serve),
// from a plain static server, and as a file: the folder's index.html and the
// self-contained zentob.html.
// Screenshots go to build/web-test/; the last line is "N passed, N failed".
//
//   node web/tools/browser-test.mjs   (from the repository, after make web and make)
import { execFileSync, spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { launchChromium } from './chromium.mjs';
import { serve } from './static-server.mjs';
import { needsMessage } from '../src/host-choice.js';
import { nulMessage } from '../src/page-query.js';

const root = fileURLToPath(new URL('../../', import.meta.url));
const native = `${root}build/release/zentob`;
const shots = `${root}build/web-test`;
const messages = `${root}share/vexlon.err`;
const breakMessage = '\r\nExecution terminated because of CTRL-BREAK\r\n';
const prompt = 'Choose by number (0 for exit):';
mkdirSync(shots, { recursive: true });

// ---- what the native build does
const sweepInput = execFileSync(`${root}scripts/every-choice-session.sh`, { encoding: 'latin1' });
function runNative(input, env = { '\\vexlon.err': messages }) {
  const r = spawnSync(native, [], { input, env: { PATH: process.env.PATH, ...env }, maxBuffer: 1 << 26 });
  return { stdout: r.stdout.toString('latin1'), stderr: r.stderr.toString('latin1'), code: r.status };
}
const nativeSweep = runNative(sweepInput).stdout;
const sha256 = (text) => createHash('sha256').update(Buffer.from(text, 'latin1')).digest('hex');

// A terminal's lines from the bytes it received: CR, LF and Backspace move
// the cursor, anything else is written at it.
function screenLines(bytes) {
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
const rowPattern = /^\s*-?\d+\s+-?\d+\s+\S+\s+\S+$/;
// The native screen of "1", "3" up to the next choice prompt, the prompt as shown before "0" was typed.
const nativeTable = (() => {
  const lines = nativeOnTerminal('1', '3', '0');
  const second = lines.findIndex((l, i) => i > 8 && l.startsWith(prompt));
  return [...lines.slice(0, second), prompt];
})();
const nativeFirstScreen = [...nativeTable.slice(0, nativeTable.findIndex((l) => l.startsWith(prompt))), prompt];
const nativeTableRows = nativeTable.filter((l) => rowPattern.test(l)).length;
// The rows of the sweep's last table.
const lastTableRows = (() => {
  const tables = nativeSweep.split('Numerator Denominator');
  return tables[tables.length - 1].split('\r\n').filter((l) => rowPattern.test(l)).length;
})();

// ---- the checks
let passed = 0;
let failed = 0;
async function check(name, body) {
  try {
    await body();
    passed += 1;
    console.log(`ok   ${name}`);
  } catch (error) {
    failed += 1;
    console.log(`FAIL ${name}\n     ${String(error?.message ?? error).split('\n').join('\n     ')}`);
  }
}
function expect(condition, message) {
  if (!condition) throw new Error(message);
}
function expectEqual(actual, expected, what) {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  if (a !== e) throw new Error(`${what}:\n  got      ${a.slice(0, 1500)}\n  expected ${e.slice(0, 1500)}`);
}

// ---- the page
const pageState = (page) => page.evaluate(() => {
  const p = window.zentobPage;
  return { host: p.host, state: p.state, exitCode: p.exitCode, runs: p.runs, stdoutLength: p.stdoutLength, chart: p.chart() };
});
// The terminal's lines from its first, wrapped rows joined, blanks at the end dropped.
const terminalLines = (page) => page.evaluate(() => {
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
const pageOutput = (page) => page.evaluate(() => {
  // In pieces of 8 KB: a flush can be longer than a call's arguments may be.
  const bytesText = (b) => {
    let t = '';
    for (let i = 0; i < b.length; i += 8192) t += String.fromCharCode(...b.subarray(i, i + 8192));
    return t;
  };
  const text = (pieces) => pieces.map(bytesText).join('');
  return { stdout: text(window.zentobPage.stdout), stderr: text(window.zentobPage.stderr) };
});
const waitFor = (page, predicate, argument, timeout = 30000) =>
  page.waitForFunction(predicate, { timeout, polling: 20 }, argument);
const waitForLine = (page, runs) => waitFor(page, (n) => window.zentobPage.state === 'waiting' && window.zentobPage.runs === n, runs);
const waitForEnd = (page, timeout) => waitFor(page, () => window.zentobPage.state === 'ended', undefined, timeout);
async function typeLine(page, text) {
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}
async function pressControl(page, key) {
  await page.keyboard.down('Control');
  await page.keyboard.press(key);
  await page.keyboard.up('Control');
}
const shoot = (page, name) => page.screenshot({ path: `${shots}/${name}.png` });
// The part of the screen from the first line of the current run.
async function runLines(page) {
  const lines = await terminalLines(page);
  const start = lines.findLastIndex((l) => l.includes('[zentob ended with exit code'));
  return lines.slice(start + 1);
}
const trimBlankEnd = (lines) => {
  const copy = [...lines];
  while (copy.length > 0 && copy[copy.length - 1] === '') copy.pop();
  return copy;
};

async function breakChecks(page, host, runs) {
  await check(`${host}: Ctrl-C at the prompt gives the break message and exit code 254`, async () => {
    await pressControl(page, 'KeyC');
    await waitForEnd(page);
    const { exitCode } = await pageState(page);
    const { stdout, stderr } = await pageOutput(page);
    await shoot(page, `${host}-break-at-prompt`);
    expectEqual(exitCode, 254, 'exit code');
    expectEqual(stderr, breakMessage, 'standard error');
    // What the native build writes for the same lines before its input ends:
    // the same records and the owed CR LF.
    expectEqual(stdout, runNative('1\r\n3\r\n').stdout, 'standard output');
    const lines = (await terminalLines(page)).slice(-8);
    expect(lines.includes(`${prompt} ^C`) && lines.includes('Execution terminated because of CTRL-BREAK'), `screen: ${lines.slice(-4)}`);
  });
  await check(`${host}: Enter starts the program again`, async () => {
    await page.keyboard.press('Enter');
    await waitForLine(page, runs + 1);
    // The new run's first CR LF ends the line of the notice.
    expectEqual(trimBlankEnd(await runLines(page)), nativeFirstScreen.slice(1), 'screen of the new run');
  });
}

async function sweepCheck(page, host, runs) {
  await check(`${host}: the pasted sweep gives the native standard output (SHA-256), the chart the last table`, async () => {
    await page.evaluate((text) => window.zentobPage.terminal.paste(text), sweepInput);
    await waitForEnd(page, 180000);
    const state = await pageState(page);
    const digest = await page.evaluate(() => window.zentobPage.stdoutDigest());
    await shoot(page, `${host}-sweep`);
    expectEqual(state.exitCode, 0, 'exit code');
    expectEqual(state.runs, runs, 'runs');
    expectEqual(digest, sha256(nativeSweep), 'SHA-256 of standard output');
    expectEqual(state.chart.points, lastTableRows, 'chart points of the last table');
  });
}

async function hostChecks(browser, url, host) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  // What the page's Content-Security-Policy refused, if anything.
  await page.evaluateOnNewDocument(() => {
    window.policyViolations = [];
    document.addEventListener('securitypolicyviolation', (e) => window.policyViolations.push(`${e.violatedDirective} ${e.blockedURI}`));
  });
  await page.goto(url);
  await waitFor(page, () => ['waiting', 'unsupported', 'failed'].includes(window.zentobPage?.state));
  const first = await pageState(page);
  await check(`${host}: the page runs the program on its own thread`, () => expectEqual(first.host, 'asyncify', 'host'));
  await check(`${host}: the first screen is the native program's on a terminal`, async () => {
    await shoot(page, `${host}-first-screen`);
    expectEqual(trimBlankEnd(await terminalLines(page)), nativeFirstScreen, 'screen');
  });
  await check(`${host}: 1 Enter 3 Enter gives the native table on a terminal`, async () => {
    // Typed as on the native terminal: each line once its prompt is shown.
    await typeLine(page, '1');
    await waitFor(page, () => window.zentobPage.state === 'waiting');
    await typeLine(page, '3');
    await waitFor(page, (length) => window.zentobPage.state === 'waiting' && window.zentobPage.stdoutLength >= length,
      nativeTable.join('\r\n').length - 20);
    await shoot(page, `${host}-table`);
    expectEqual(trimBlankEnd(await terminalLines(page)), nativeTable, 'screen');
  });
  await check(`${host}: the chart has one point per row of the table`, async () => {
    const { chart } = await pageState(page);
    expectEqual(chart.points, nativeTableRows, 'points');
    expect(chart.convergents > 0 && chart.convergents < chart.points, `convergents ${chart.convergents}`);
    expectEqual(await page.$eval('#chart', (c) => Number(c.dataset.points)), nativeTableRows, 'points drawn');
  });
  await check(`${host}: a resize keeps the text`, async () => {
    const before = await page.evaluate(() => window.zentobPage.terminal.cols);
    await page.setViewport({ width: 700, height: 900 });
    await waitFor(page, (cols) => window.zentobPage.terminal.cols !== cols, before);
    await new Promise((resolve) => setTimeout(resolve, 100));
    await shoot(page, `${host}-resized`);
    expectEqual(trimBlankEnd(await terminalLines(page)), nativeTable, 'screen after the resize');
    await page.setViewport({ width: 1280, height: 800 });
  });
  await breakChecks(page, host, 1);
  await sweepCheck(page, host, 2);
  await check(`${host}: Ctrl-C in the middle of a table breaks within 100 ms; the screen ends in its last row, ^C on a line of its own, the message`, async () => {
    await page.keyboard.press('Enter');
    await waitForLine(page, 3);
    await page.evaluate((text) => window.zentobPage.terminal.paste(text), sweepInput);
    await waitFor(page, () => window.zentobPage.stdoutLength > 300000);
    // From the key's event to the exit code shown, by the page's own clock.
    await page.evaluate(() => {
      window.breakKeyAt = null;
      window.addEventListener('keydown', (e) => {
        if (e.key !== 'c' || !e.ctrlKey) return;
        window.breakKeyAt = performance.now();
        window.breakKeyOutput = window.zentobPage.stdoutLength;
      }, { capture: true });
      window.breakEndedAt = new Promise((resolve) => {
        const look = () => (window.zentobPage.state === 'ended' ? resolve(performance.now()) : requestAnimationFrame(look));
        look();
      });
    });
    await pressControl(page, 'KeyC');
    await waitForEnd(page, 60000);
    const milliseconds = await page.evaluate(async () => (await window.breakEndedAt) - window.breakKeyAt);
    const atKey = await page.evaluate(() => window.breakKeyOutput);
    const { exitCode } = await pageState(page);
    const { stdout, stderr } = await pageOutput(page);
    await shoot(page, `${host}-break-in-table`);
    expectEqual(exitCode, 254, 'exit code');
    expectEqual(stderr.slice(-breakMessage.length), breakMessage, 'the end of standard error');
    const before = stdout.slice(0, -2);
    expect(stdout.endsWith('\r\n') && nativeSweep.startsWith(before), 'standard output is not a native prefix and the owed CR LF');
    expect(before.length < nativeSweep.length / 2, `the sweep was not broken: ${before.length} bytes`);
    expect(before.length - atKey < 100000, `${before.length - atKey} bytes shown after the key`);
    const lastTable = before.slice(before.lastIndexOf('Numerator Denominator'));
    expect(!lastTable.includes(prompt) && before.endsWith('\r\n') && rowPattern.test(lastTable.split('\r\n').at(-2)), 'not at the end of a row of a table');
    // As the native program's terminal shows it, the page's notice after it.
    const lines = trimBlankEnd(await terminalLines(page)).slice(-5);
    expect(rowPattern.test(lines[0]) && lines[1] === '^C' && lines[2] === 'Execution terminated because of CTRL-BREAK' &&
      lines[3] === '' && lines[4].startsWith('[zentob ended with exit code 254'), `the screen's last lines: ${JSON.stringify(lines)}`);
    expect(milliseconds <= 100, `the break took ${milliseconds.toFixed(0)} ms`);
  });
  await check(`${host}: Ctrl-D at the prompt is the end of input, reported as natively`, async () => {
    const { runs } = await pageState(page);
    await page.keyboard.press('Enter');
    await waitForLine(page, runs + 1);
    await pressControl(page, 'KeyD');
    await waitForEnd(page);
    const { exitCode } = await pageState(page);
    const native = runNative('');
    expectEqual({ ...(await pageOutput(page)), code: exitCode }, native, 'standard output, error and exit code');
  });
  await check(`${host}: no script errors, nothing refused by the page's policy`, async () => {
    expectEqual(errors, [], 'page errors');
    expectEqual(await page.evaluate(() => window.policyViolations), [], 'policy violations');
  });
  await page.close();
}

async function plainWordsCheck(page) {
  await check('without WebAssembly the page says in plain words what it needs', async () => {
    await shoot(page, 'none-plain-words');
    const text = await page.$eval('#status', (e) => e.textContent);
    expectEqual(text, needsMessage, 'status');
    expect((await terminalLines(page)).join(' ').includes('needs WebAssembly'), 'terminal');
  });
}

// A browser without WebAssembly (or with it turned off): the page is shown
// none, before any of its scripts runs.
async function withoutWebAssemblyCheck(browser, url) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
  await page.goto(url);
  await waitFor(page, () => ['waiting', 'unsupported', 'failed'].includes(window.zentobPage?.state));
  await plainWordsCheck(page);
  await page.close();
}

// A folder whose zentob.js is missing, or cannot run here: the status line
// says so in plain words within a second, not "Loading" for ever.
async function brokenScriptChecks(browser) {
  const folder = mkdtempSync(`${tmpdir()}/zentob-broken-`);
  try {
    for (const [name, script, words] of [
      ['missing', null, 'could not load its script zentob.js'],
      ['that cannot run here', 'let x = ;\n', 'cannot run in this browser'],
    ]) {
      cpSync(`${root}build/web`, folder, { recursive: true });
      rmSync(`${folder}/zentob.js`);
      if (script !== null) writeFileSync(`${folder}/zentob.js`, script);
      await check(`a page whose script is ${name} says so within a second`, async () => {
        const page = await browser.newPage();
        await page.goto(pathToFileURL(`${folder}/index.html`).href);
        const started = Date.now();
        await waitFor(page, () => document.getElementById('status').dataset.state === 'unsupported', undefined, 5000);
        const text = await page.$eval('#status', (e) => e.textContent);
        expect(Date.now() - started < 1000, `${Date.now() - started} ms`);
        expect(text.includes(words), text);
        await page.close();
      });
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// What is written after ?args= reaches the program, which answers as the
// native build does; what no command line can hold gets plain words.
async function addressChecks(browser, url) {
  const digits = '9'.repeat(5000);
  for (const [name, query, args] of [
    ['a record length of 0', '?args=/R0', ['/R0']],
    ['a record length of 5,000 digits', `?args=/R${digits}`, [`/R${digits}`]],
    ['malformed escapes and bytes that are not UTF-8', '?args=/R%zz%FF', ['/R%zz\uFFFD']],
  ]) {
    await check(`the address: ${name} gives the program's own answer`, async () => {
      const page = await browser.newPage();
      await page.goto(`${url}${query}`);
      await waitFor(page, () => ['waiting', 'ended', 'unsupported', 'failed'].includes(window.zentobPage?.state));
      // Choice 0 at the menu, should the program get that far.
      const answer = spawnSync(native, args, { input: '0\r\n', env: { PATH: process.env.PATH, '\\vexlon.err': messages } });
      const { state } = await pageState(page);
      const { stdout, stderr } = await pageOutput(page);
      if (answer.status === 255) {
        await waitForEnd(page);
        expectEqual({ stdout, stderr, code: (await pageState(page)).exitCode },
          { stdout: answer.stdout.toString('latin1'), stderr: answer.stderr.toString('latin1'), code: 255 }, 'the report');
      } else {
        expectEqual(state, 'waiting', 'state');
        expectEqual(trimBlankEnd(await terminalLines(page)), nativeFirstScreen, 'screen');
      }
      await page.close();
    });
  }
  await check('the address: a NUL in ?args= is refused in plain words', async () => {
    const page = await browser.newPage();
    await page.goto(`${url}?args=/R%0060`);
    await waitFor(page, () => ['waiting', 'unsupported', 'failed'].includes(window.zentobPage?.state));
    expectEqual(await page.$eval('#status', (e) => e.textContent), nulMessage('args'), 'status');
    await page.close();
  });
}

async function messageFileChecks(browser, url) {
  const input = '3\r\n-4\r\n0\r\n';
  for (const [name, query, env] of [
    ['found at /vexlon.err', '', { '\\vexlon.err': messages }],
    ['the variable \\vexlon.err names a file that is not there', '?env=%5Cvexlon.err%3D%2Felsewhere.err', { '\\vexlon.err': '/nonexistent/elsewhere.err' }],
  ]) {
    await check(`the message file: ${name}`, async () => {
      const page = await browser.newPage();
      await page.goto(`${url}${query}`);
      await waitForLine(page, 1);
      await typeLine(page, '3');
      await waitFor(page, () => window.zentobPage.state === 'waiting');
      await typeLine(page, '-4');
      await waitFor(page, (text) => window.zentobPage.state === 'waiting' &&
        window.zentobPage.stdout.map((b) => String.fromCharCode(...b)).join('').split(text).length === 3, prompt);
      const { stderr } = await pageOutput(page);
      expectEqual(stderr, runNative(input, env).stderr, 'standard error');
      await page.close();
    });
  }
}

const served = await serve(`${root}build/web`);
const plain = await serve(`${root}build/web`, { plain: true });
const { browser, close } = await launchChromium();
try {
  await hostChecks(browser, served.url, 'served');
  await messageFileChecks(browser, served.url);
  await addressChecks(browser, served.url);
  await hostChecks(browser, plain.url, 'plain-server');
  await hostChecks(browser, pathToFileURL(`${root}build/web/index.html`).href, 'file-index');
  await hostChecks(browser, pathToFileURL(`${root}build/web/zentob.html`).href, 'file-zentob.html');
  await withoutWebAssemblyCheck(browser, served.url);
  await brokenScriptChecks(browser);
} finally {
  await close();
  served.server.close();
  plain.server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exitCode = failed === 0 ? 0 : 1;
