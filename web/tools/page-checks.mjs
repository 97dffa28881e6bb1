// What a person sees and does on the page, checked in any engine that
// puppeteer-core drives (Chromium over CDP, Firefox over WebDriver BiDi):
// the layout at every size the page must hold, the key buttons, copy with a
// selection, the keyboard, a screen reader's view and axe-core's audit, the
// last table's copy, downloads, chart and continued fraction, and a line
// typed before the program is ready. Each check takes an opened puppeteer
// Page and the page's address, loads the page itself and throws on a fault.
//
//   for (const { name, run } of pageChecks) await run(page, { url, opening });
//
// url is the page in one way of opening it; opening names that way
// (engines/openings.mjs), where the runner knows it.
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('../../', import.meta.url));
const native = `${root}build/release/zentob`;
const messages = `${root}share/vexlon.err`;
const axeSource = readFileSync(fileURLToPath(new URL('../node_modules/axe-core/axe.min.js', import.meta.url)), 'utf8');
const prompt = 'Choose by number (0 for exit):';
const header = '  Numerator Denominator       Ratio                 Error';
const rowPattern = /^\s*-?\d+\s+-?\d+\s+\S+\s+\S+$/;

export function runNative(input) {
  const r = spawnSync(native, [], { input, env: { PATH: process.env.PATH, '\\vexlon.err': messages }, maxBuffer: 1 << 26 });
  return { stdout: r.stdout.toString('latin1'), stderr: r.stderr.toString('latin1'), code: r.status };
}
// The table of π^3 as the program writes it: from its header to the CR LF after its last row.
const piCubedTable = (() => {
  const { stdout } = runNative('1\r\n3\r\n0\r\n');
  const start = stdout.indexOf(header);
  return stdout.slice(start, stdout.indexOf('\r\n\r\n', start) + 2);
})();
const piCubedRows = piCubedTable.split('\r\n').filter((l) => rowPattern.test(l));
// π^3 to 60 digits, and its continued fraction by exact arithmetic.
const piCubed = '31.0062766802998201754763150671013952022252885658851076941445';
function continuedFractionOf(decimal, count) {
  const [whole, fraction] = decimal.split('.');
  let p = BigInt(whole + fraction);
  let q = 10n ** BigInt(fraction.length);
  const terms = [];
  while (terms.length < count && q !== 0n) {
    terms.push(Number(p / q));
    [p, q] = [q, p % q];
  }
  return terms;
}

export const sizes = [
  [1366, 768], [1366, 900], [1280, 720], [1440, 900], [1920, 1080],
  [768, 1024], [1024, 768], [390, 844], [844, 390],
];

function expect(condition, message) {
  if (!condition) throw new Error(message);
}
function expectEqual(actual, expected, what) {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  if (a !== e) throw new Error(`${what}:\n  got      ${a.slice(0, 1200)}\n  expected ${e.slice(0, 1200)}`);
}

// A wait that says what it waited for when it times out.
const waitFor = (page, predicate, argument, timeout = 30000) =>
  page.waitForFunction(predicate, { timeout, polling: 50 }, argument).catch(async (error) => {
    const state = await page.evaluate(() => [window.zentobPage?.state, document.getElementById('status')?.textContent])
      .catch(() => 'unknown');
    throw new Error(`${error.message} waiting for ${String(predicate).slice(0, 160)} (the page: ${state})`);
  });
const waitForLine = (page) => waitFor(page, () => window.zentobPage?.state === 'waiting');
const waitForEnd = (page) => waitFor(page, () => window.zentobPage?.state === 'ended');
async function open(page, url, [width, height] = [1366, 768]) {
  await page.setViewport({ width, height });
  await page.goto(url);
  await waitForLine(page);
}
async function typeLine(page, text) {
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}
async function pressControl(page, key, shift = false) {
  await page.keyboard.down('Control');
  if (shift) await page.keyboard.down('Shift');
  await page.keyboard.press(key);
  if (shift) await page.keyboard.up('Shift');
  await page.keyboard.up('Control');
}
// The π^3 table, typed as a person types it, then the next prompt.
async function showTable(page) {
  await page.click('#terminal');
  await typeLine(page, '1');
  await waitForLine(page);
  await typeLine(page, '3');
  await waitFor(page, (rows) => window.zentobPage.state === 'waiting' && window.zentobPage.chart().points === rows, piCubedRows.length);
}

// What the layout is made of: nothing here may change while the page is left alone.
const layout = (page) => page.evaluate(() => {
  const rect = (id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return [r.left, r.top, r.width, r.height].map(Math.round);
  };
  const t = window.zentobPage.terminal;
  const canvas = document.getElementById('chart');
  return {
    cols: t.cols, rows: t.rows, fontSize: t.options.fontSize,
    canvas: [canvas.width, canvas.height], terminal: rect('terminal-box'), chart: rect('canvas-box'),
    page: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
  };
});

// Where the cursor (the prompt's end) is on the screen, and whether it is in the window.
const cursorInView = (page) => page.evaluate(() => {
  const t = window.zentobPage.terminal;
  const screen = t.element.querySelector('.xterm-screen').getBoundingClientRect();
  const box = document.getElementById('terminal-box').getBoundingClientRect();
  const rowHeight = screen.height / t.rows;
  const top = screen.top + t.buffer.active.cursorY * rowHeight;
  return top >= Math.max(0, box.top) - 1 && top + rowHeight <= Math.min(window.innerHeight, box.bottom) + 1;
});

async function sizeCheck(page, url, size, aloneMilliseconds) {
  await open(page, url, size);
  await showTable(page);
  const at = `${size[0]}×${size[1]}`;
  const first = await layout(page);
  expect(first.cols >= 80, `${at}: ${first.cols} columns`);
  const wrapped = await page.evaluate(() => {
    const buffer = window.zentobPage.terminal.buffer.active;
    let n = 0;
    for (let i = 0; i < buffer.length; ++i) if (buffer.getLine(i).isWrapped) n += 1;
    return n;
  });
  expectEqual(wrapped, 0, `${at}: wrapped lines`);
  expect(await cursorInView(page), `${at}: the prompt is not in view after the table`);
  expect(first.page[0] <= size[0], `${at}: the page is ${first.page[0]} px wide`);
  const [, terminalTop, , terminalHeight] = first.terminal;
  const [chartLeft, chartTop] = first.chart;
  if (size[0] <= 900) expect(chartTop >= terminalTop + terminalHeight, `${at}: the chart is not below the terminal`);
  else expect(chartLeft >= first.terminal[0] + first.terminal[2], `${at}: the chart is not beside the terminal`);
  // Left alone: the one timed observation, sizes read at intervals.
  const end = Date.now() + aloneMilliseconds;
  while (Date.now() < end) {
    await new Promise((resolve) => setTimeout(resolve, 500));
    expectEqual(await layout(page), first, `${at}: the layout after being left alone`);
  }
  return first;
}

async function resizeRoundTrip(page, url, from, to) {
  await open(page, url, from);
  await showTable(page);
  const before = await layout(page);
  await page.setViewport({ width: to[0], height: to[1] });
  await waitFor(page, (w) => window.innerWidth === w, to[0]);
  await page.setViewport({ width: from[0], height: from[1] });
  // Waits for the layout to come back; on a fault it times out and the difference is shown.
  try {
    await waitFor(page, (expected) => {
      const t = window.zentobPage.terminal;
      const c = document.getElementById('chart');
      return JSON.stringify([t.cols, t.rows, t.options.fontSize, c.width, c.height]) === expected;
    }, JSON.stringify([before.cols, before.rows, before.fontSize, ...before.canvas]), 15000);
  } catch {
    // shown below
  }
  expectEqual(await layout(page), before, `${from.join('×')} → ${to.join('×')} → back`);
  expect(await cursorInView(page), 'the prompt is not in view after the resize');
}

// Every violation axe-core finds on the page as it stands.
async function axeViolations(page) {
  await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const result = await window.axe.run(document);
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
}

// Blobs the page offers as downloads are kept for the check to read.
const catchDownloads = (page) => page.evaluate(() => {
  window.zentobDownloads = [];
  if (window.zentobDownloadsCaught) return;
  window.zentobDownloadsCaught = true;
  const create = URL.createObjectURL.bind(URL);
  let blob = null;
  URL.createObjectURL = (made) => {
    blob = made;
    return create(made);
  };
  HTMLAnchorElement.prototype.click = function keep() {
    window.zentobDownloads.push({ blob, name: this.download });
  };
});
// The next download offered, once it is.
async function takeDownload(page) {
  await waitFor(page, () => window.zentobDownloads.length > 0, undefined, 5000);
  return page.evaluate(async () => {
    const { blob, name } = window.zentobDownloads.shift();
    const bytes = new Uint8Array(await blob.arrayBuffer());
    return { name, type: blob.type, text: String.fromCharCode(...bytes) };
  });
}

// The colour drawn on the chart's canvas at a place in CSS pixels.
const canvasColour = (page, x, y) => page.evaluate((cx, cy) => {
  const canvas = document.getElementById('chart');
  const ratio = canvas.width / canvas.getBoundingClientRect().width;
  return [...canvas.getContext('2d').getImageData(Math.round(cx * ratio), Math.round(cy * ratio), 1, 1).data];
}, x, y);
const near = (colour, [r, g, b]) => Math.abs(colour[0] - r) + Math.abs(colour[1] - g) + Math.abs(colour[2] - b) < 60;

export const pageChecks = [
  {
    name: 'every size: 80 columns, a row a line, the prompt in view, the chart beside or below, nothing moves when left alone',
    run: async (page, { url, opening }) => {
      // 30 s alone at the sizes that grew by themselves (1366 wide), a few seconds at the others;
      // so long only once, from the server (or where no opening is named): the layout does not
      // depend on how the page was opened, and elsewhere a second at each size is enough.
      const long = opening === undefined || opening === 'served';
      const alone = (size) => (!long ? 1000 : size[0] === 1366 ? 30000 : 3000);
      for (const size of sizes) await sizeCheck(page, url, size, alone(size));
    },
  },
  {
    name: 'a resize in either direction comes back to the same layout',
    run: async (page, { url }) => {
      await resizeRoundTrip(page, url, [1366, 768], [390, 844]);
      await resizeRoundTrip(page, url, [390, 844], [1920, 1080]);
    },
  },
  {
    name: 'the chart: its canvas follows its box, points drawn where the rows put them, the point under the pointer named',
    run: async (page, { url }) => {
      await open(page, url, [1366, 768]);
      await showTable(page);
      expectEqual(await page.$eval('#chart-title', (e) => e.textContent), 'Table 1 of run 1', 'title');
      const places = await page.evaluate(() => window.zentobPage.chartPlaces());
      expectEqual(places.length, piCubedRows.length, 'points');
      const box = await page.$eval('#chart', (c) => { const r = c.getBoundingClientRect(); return { left: r.left, top: r.top }; });
      // Points that stand alone, so that the pointer (at whole pixels in some engines) finds only them.
      const alone = places.map((p, i) => i).filter((i) => places.every((q, j) => j === i || Math.hypot(q.x - places[i].x, q.y - places[i].y) > 12));
      expect(alone.length >= 3, `only ${alone.length} points stand alone`);
      for (const i of [alone[0], alone[Math.floor(alone.length / 2)], alone[alone.length - 1]]) {
        const { x, y, convergent } = places[i];
        const colour = await canvasColour(page, x, y);
        expect(near(colour, convergent ? [255, 107, 90] : [90, 176, 255]), `point ${i} at (${x}, ${y}) is ${colour}`);
        await page.mouse.move(box.left + x, box.top + y);
        const [numerator, denominator, , error] = piCubedRows[i].trim().split(/\s+/);
        await waitFor(page, (text) => document.getElementById('chart-point').textContent.startsWith(text), `${numerator}/${denominator}: error ${error}`, 5000);
      }
      // The keyboard's way to the same words.
      await page.focus('#chart');
      await page.keyboard.press('Home');
      const [numerator, denominator] = piCubedRows[0].trim().split(/\s+/);
      await waitFor(page, (text) => document.getElementById('chart-point').textContent.startsWith(text), `${numerator}/${denominator}:`, 5000);
      for (const [width, height] of [[1366, 768], [1920, 1080], [390, 844]]) {
        await page.setViewport({ width, height });
        await waitFor(page, () => {
          const c = document.getElementById('chart');
          const r = c.getBoundingClientRect();
          return c.width === Math.round(r.width * devicePixelRatio) && c.height === Math.round(r.height * devicePixelRatio);
        });
      }
    },
  },
  {
    name: 'a row with no error is drawn as the triangle on the bottom edge',
    run: async (page, { url }) => {
      await open(page, url);
      await page.click('#terminal');
      await typeLine(page, '3');
      await waitForLine(page);
      await typeLine(page, '4');
      await waitFor(page, () => window.zentobPage.state === 'waiting' && window.zentobPage.chart().points === 1);
      const [{ x, y }] = await page.evaluate(() => window.zentobPage.chartPlaces());
      expect(near(await canvasColour(page, x, y - 2), [255, 107, 90]), 'no red triangle just above the bottom edge');
      expect(!near(await canvasColour(page, x, y - 9), [255, 107, 90]), 'the triangle is taller than it should be');
      expect(!near(await canvasColour(page, x + 7, y - 1), [255, 107, 90]), 'the triangle is wider than it should be');
    },
  },
  {
    name: 'the last table: copied, downloaded as the program\'s bytes and as CSV, its continued fraction shown',
    run: async (page, { url }) => {
      await open(page, url);
      await showTable(page);
      await catchDownloads(page);
      await page.click('#download-text');
      expectEqual(await takeDownload(page), { name: 'zentob-table.txt', type: 'text/plain', text: piCubedTable }, 'text download');
      await page.click('#download-csv');
      const csv = await takeDownload(page);
      const lines = csv.text.split('\r\n');
      expectEqual(lines[0], 'numerator,denominator,ratio,error,convergent', 'CSV header');
      expectEqual(lines.slice(1, -1).map((l) => l.split(',').slice(0, 4).join(' ')), piCubedRows.map((r) => r.trim().split(/\s+/).join(' ')), 'CSV fields');
      const convergents = lines.filter((l) => l.endsWith(',yes')).length;
      expectEqual(convergents, (await page.evaluate(() => window.zentobPage.chart())).convergents, 'convergents in the CSV');
      expect(lines.slice(1, -1).every((l) => /,(yes|no)$/.test(l)), 'every row says yes or no');
      await page.click('#copy-table');
      await waitFor(page, () => window.zentobPage.copied !== null, undefined, 5000);
      expectEqual(await page.evaluate(() => window.zentobPage.copied), piCubedTable, 'copied table');
      const shown = await page.$eval('#continued-fraction-terms', (e) => e.textContent);
      const match = /^\[(\d+); ((?:\d+, )*\d+), …\]$/.exec(shown);
      expect(match !== null, `continued fraction shown as ${shown}`);
      const terms = [match[1], ...match[2].split(', ')].map(Number);
      expect(terms.length >= 6, `only ${terms.length} terms`);
      expectEqual(terms, continuedFractionOf(piCubed, terms.length), 'the terms of π^3');
    },
  },
  {
    name: 'Ctrl-C and Ctrl-Shift-C with a selection copy it and the program runs on; without one Ctrl-C breaks',
    run: async (page, { url }) => {
      await open(page, url);
      await showTable(page);
      for (const shift of [false, true]) {
        await page.evaluate(() => {
          const { terminal } = window.zentobPage;
          window.zentobPage.copied = null;
          terminal.select(0, terminal.buffer.active.baseY + terminal.buffer.active.cursorY - 1, 30);
        });
        const selected = await page.evaluate(() => window.zentobPage.terminal.getSelection());
        expect(selected.length > 0, 'nothing selected');
        await pressControl(page, 'KeyC', shift);
        await waitFor(page, () => window.zentobPage.copied !== null, undefined, 5000);
        expectEqual(await page.evaluate(() => window.zentobPage.copied), selected, 'copied');
        expectEqual(await page.evaluate(() => window.zentobPage.state), 'waiting', 'state after the copy');
      }
      await page.evaluate(() => window.zentobPage.terminal.clearSelection());
      await pressControl(page, 'KeyC');
      await waitForEnd(page);
      expectEqual(await page.evaluate(() => window.zentobPage.exitCode), 254, 'exit code of the break');
    },
  },
  {
    name: 'the key buttons and an on-screen keyboard: Enter, Ctrl-D and Ctrl-C without a hardware key',
    run: async (page, { url }) => {
      await open(page, url, [390, 844]);
      await page.click('#terminal');
      // An on-screen keyboard commits text rather than pressing keys.
      await page.keyboard.sendCharacter('3');
      await page.click('#keys button:nth-of-type(1)');
      await waitForLine(page);
      await page.keyboard.sendCharacter('3');
      await page.click('#keys button:nth-of-type(1)');
      await waitFor(page, () => window.zentobPage.state === 'waiting' && window.zentobPage.chart().points > 0);
      await page.click('#keys button:nth-of-type(3)');
      await waitForEnd(page);
      const { stdout, stderr, exitCode } = await page.evaluate(() => {
        const text = (pieces) => pieces.map((b) => String.fromCharCode(...b)).join('');
        return { stdout: text(window.zentobPage.stdout), stderr: text(window.zentobPage.stderr), exitCode: window.zentobPage.exitCode };
      });
      expectEqual({ stdout, stderr, code: exitCode }, runNative('3\r\n3\r\n'), 'the run of 3, 3 and the end of input');
      await page.click('#keys button:nth-of-type(1)');
      await waitFor(page, () => window.zentobPage.state === 'waiting' && window.zentobPage.runs === 2);
      await page.click('#keys button:nth-of-type(2)');
      await waitForEnd(page);
      expectEqual(await page.evaluate(() => window.zentobPage.exitCode), 254, 'exit code of the Ctrl-C button');
    },
  },
  {
    name: 'the keyboard: Tab and Shift-Tab leave the terminal, every control is reached, and each works from its key',
    run: async (page, { url }) => {
      await open(page, url);
      await showTable(page);
      await page.click('#terminal');
      const focused = () => page.evaluate(() => {
        const e = document.activeElement;
        return e.id || e.getAttribute('aria-label') || e.textContent.trim().slice(0, 30);
      });
      const inTerminal = await focused();
      const controls = ['Enter', 'Ctrl-C', 'Ctrl-D', 'reader-mode', 'chart', 'copy-table', 'download-text', 'download-csv', 'Help: the keys'];
      const reached = [];
      // Up to the last control: past it the focus leaves the document (Firefox
      // then no longer turns Enter on a button into a click).
      for (let i = 0; i < 20; ++i) {
        await page.keyboard.press('Tab');
        const now = await focused();
        if (now === inTerminal || reached.includes(now)) break;
        reached.push(now);
        if (now === controls[controls.length - 1]) break;
      }
      expect(controls.every((c) => reached.includes(c)), `reached by Tab: ${reached.join(' | ')}`);
      expectEqual(reached[0], 'Enter', 'the first stop after the terminal');
      // Each control from its key, reached by Tab from the terminal as a person does.
      const tabTo = async (selector) => {
        await page.click('#terminal');
        for (let i = 0; i < 20 && !(await page.evaluate((q) => document.activeElement === document.querySelector(q), selector)); ++i) {
          await page.keyboard.press('Tab');
        }
        expectEqual(await focused(), await page.$eval(selector, (e) => e.id || e.textContent.trim().slice(0, 30)), `Tab to ${selector}`);
      };
      await tabTo('#download-csv');
      await catchDownloads(page);
      await page.keyboard.press('Enter');
      expectEqual((await takeDownload(page)).name, 'zentob-table.csv', 'Enter on Download CSV');
      await tabTo('#reader-mode');
      await page.keyboard.press(' ');
      await waitFor(page, () => window.zentobPage.terminal.options.screenReaderMode === true, undefined, 5000);
      await tabTo('#help summary');
      await page.keyboard.press('Enter');
      await waitFor(page, () => document.getElementById('help').open, undefined, 5000);
      // From the first stop after the terminal, Shift-Tab goes back into it.
      await page.focus('#keys button');
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
      expectEqual(await focused(), inTerminal, 'Shift-Tab back to the terminal');
      expectEqual(await page.evaluate(() => window.zentobPage.terminal.buffer.active.cursorX), prompt.length + 1, 'no tab typed');
    },
  },
  {
    name: 'a screen reader: the switch puts the dialogue and the table in the accessibility tree; the status is a live region',
    run: async (page, { url }) => {
      await open(page, url);
      expectEqual(await page.$eval('#status', (e) => [e.getAttribute('role'), e.getAttribute('aria-live')]), ['status', 'polite'], 'status');
      await page.click('#reader-mode');
      await showTable(page);
      const lastRow = piCubedRows[piCubedRows.length - 1].trim().split(/\s+/).join(' ');
      await waitFor(page, (row) => {
        const tree = document.querySelector('.xterm-accessibility-tree');
        const text = tree?.textContent.replace(/\s+/g, ' ') ?? '';
        return text.includes(row) && text.includes('Choose by number');
      }, lastRow, 10000);
    },
  },
  {
    name: 'axe-core finds no violation at the menu, a table, an error report and the end, help open, screen reader mode on',
    run: async (page, { url }) => {
      await open(page, url);
      const found = [];
      const audit = async (state) => found.push(...(await axeViolations(page)).map((v) => `${state}: ${v}`));
      await audit('menu');
      await showTable(page);
      await audit('table');
      await typeLine(page, '3');
      await waitForLine(page);
      await typeLine(page, '-4');
      await waitFor(page, () => window.zentobPage.state === 'waiting' && window.zentobPage.stderr.length > 0);
      await audit('error');
      await page.click('#help summary');
      await page.click('#reader-mode');
      await audit('help and screen reader mode');
      await page.click('#terminal');
      await pressControl(page, 'KeyD');
      await waitForEnd(page);
      await audit('ended');
      expectEqual(found, [], 'violations');
    },
  },
  {
    name: 'a line typed while the program is still loading is the program\'s first line',
    run: async (page, { url }) => {
      // The program's module is held back until the lines are typed: its
      // compiling, which every opening goes through (fetched, or from a script).
      const hold = await page.evaluateOnNewDocument(() => {
        window.zentobHeld = false;
        const released = new Promise((resolve) => { window.zentobRelease = resolve; });
        const compileNow = WebAssembly.compile.bind(WebAssembly);
        WebAssembly.compile = (bytes) => {
          window.zentobHeld = true;
          return released.then(() => compileNow(bytes));
        };
      });
      try {
        await page.setViewport({ width: 1366, height: 768 });
        await page.goto(url);
        await waitFor(page, () => window.zentobPage?.state === 'running' && window.zentobHeld);
        await page.click('#terminal');
        await typeLine(page, '1');
        await typeLine(page, '3');
        await waitFor(page, () => window.zentobPage.terminal.buffer.active.getLine(1)?.translateToString(true) === '3', undefined, 5000);
        await page.evaluate(() => window.zentobRelease());
        await waitFor(page, (rows) => window.zentobPage.state === 'waiting' && window.zentobPage.chart().points === rows, piCubedRows.length, 20000);
        const stdout = await page.evaluate(() => window.zentobPage.stdout.map((b) => String.fromCharCode(...b)).join(''));
        expect(runNative('1\r\n3\r\n').stdout.startsWith(stdout) && stdout.endsWith(`${prompt} `), 'standard output is not the native run\'s');
      } finally {
        await page.removeScriptToEvaluateOnNewDocument(hold.identifier);
      }
    },
  },
];
