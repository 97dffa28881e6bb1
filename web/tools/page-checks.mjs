// What a person sees and does on the page, checked in every engine through
// the page operations of engines/driver.mjs: the layout at every size the
// page must hold (left alone together, leftAloneAtEverySize), a resize there
// and back, the key buttons, copy with a selection, the keyboard, a screen
// reader's view and axe-core's audit, the last table's copy, downloads, chart
// and continued fraction, and a line typed before the program is ready.
//
//   for (const { name, run } of pageChecks) await run(driver, context);
//
// Each check is given a fresh page (a driver of engines/driver.mjs), which it
// opens itself, and context { url, opening, openFolder, shot }: url is the
// page in one way of opening it (engines/openings.mjs names it opening),
// openFolder(folder) opens another copy of the page's folder the same way
// (resolves with { url, stop }), shot(name) a screenshot's path. A check throws
// on a fault.
import { expect, expectEqual } from './browser-checks.mjs';
import { openWithFirstScript } from './engines/openings.mjs';
import { prompt, rowPattern, runNative } from './native-reference.mjs';

const header = '  Numerator Denominator       Ratio                 Error';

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
// How long the pages are left alone, all at once: the page that grew by itself did so within seconds.
export const aloneMilliseconds = 30000;
const openingAtOnce = 2;

// A wait that says what it waited for when it times out.
const waitFor = (driver, predicate, argument, timeout = 30000) =>
  driver.waitFor(predicate, argument, { timeout }).catch(async (error) => {
    const state = await driver.evaluate(() => [window.zentobPage?.state, document.getElementById('status')?.textContent])
      .catch(() => 'unknown');
    throw new Error(`${error.message.split('\n')[0]} waiting for ${String(predicate).slice(0, 160)} (the page: ${state})`);
  });
const waitForLine = (driver) => waitFor(driver, () => window.zentobPage?.state === 'waiting');
const waitForEnd = (driver) => waitFor(driver, () => window.zentobPage?.state === 'ended');
async function openAt(driver, url, [width, height] = [1366, 768]) {
  await driver.setWindowSize(width, height);
  await driver.open(url);
  await waitForLine(driver);
}
async function typeLine(driver, text) {
  await driver.type(text);
  await driver.press('Enter');
}
// The chart draws its rows in the page's next animation frame, before any frame asked for after them.
const drawn = (driver) => driver.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve(true))));
async function tableShown(driver) {
  await waitFor(driver, (rows) => window.zentobPage.state === 'waiting' && window.zentobPage.chart().points === rows, piCubedRows.length);
  await drawn(driver);
}
// The π^3 table, typed as a person types it, then the next prompt.
async function showTable(driver) {
  await driver.click('#terminal');
  await typeLine(driver, '1');
  await waitForLine(driver);
  await typeLine(driver, '3');
  await tableShown(driver);
}
const textOf = (driver, selector) => driver.evaluate((q) => document.querySelector(q).textContent, selector);

// What the layout is made of: nothing here may change while the page is left alone.
const layout = (driver) => driver.evaluate(() => {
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
const cursorInView = (driver) => driver.evaluate(() => {
  const t = window.zentobPage.terminal;
  const screen = t.element.querySelector('.xterm-screen').getBoundingClientRect();
  const box = document.getElementById('terminal-box').getBoundingClientRect();
  const rowHeight = screen.height / t.rows;
  const top = screen.top + t.buffer.active.cursorY * rowHeight;
  return top >= Math.max(0, box.top) - 1 && top + rowHeight <= Math.min(window.innerHeight, box.bottom) + 1;
});

// What a person sees at one size once a table is shown: 80 columns, a row a
// line, the prompt in view, nothing wider than the window, the chart below the
// terminal on a narrow screen and beside it on a wide one.
async function layoutAtSize(driver, size) {
  const at = `${size[0]}×${size[1]}`;
  const viewport = await driver.evaluate(() => [innerWidth, innerHeight]);
  expectEqual(viewport, size, `${at}: the viewport`);
  const first = await layout(driver);
  expect(first.cols >= 80, `${at}: ${first.cols} columns`);
  const wrapped = await driver.evaluate(() => {
    const buffer = window.zentobPage.terminal.buffer.active;
    let n = 0;
    for (let i = 0; i < buffer.length; ++i) if (buffer.getLine(i).isWrapped) n += 1;
    return n;
  });
  expectEqual(wrapped, 0, `${at}: wrapped lines`);
  expect(await cursorInView(driver), `${at}: the prompt is not in view after the table`);
  expect(first.page[0] <= size[0], `${at}: the page is ${first.page[0]} px wide`);
  const [, terminalTop, , terminalHeight] = first.terminal;
  const [chartLeft, chartTop] = first.chart;
  if (size[0] <= 900) expect(chartTop >= terminalTop + terminalHeight, `${at}: the chart is not below the terminal`);
  else expect(chartLeft >= first.terminal[0] + first.terminal[2], `${at}: the chart is not beside the terminal`);
  return first;
}

// From now on, every change of what the layout is made of is counted in the
// page: a box's size (ResizeObserver, whose first call for each box is its
// size now), the terminal's rows and columns, the canvas's pixels; and a
// frame asked for each second, which a hidden or stopped page does not draw.
const startWatching = (driver) => driver.evaluate(() => {
  const watch = { since: performance.now(), changes: [], frames: 0, hidden: 0 };
  window.zentobAlone = watch;
  const boxes = new Map([[document.documentElement, 'the page'], [document.getElementById('terminal-box'), 'terminal-box'],
    [document.getElementById('canvas-box'), 'canvas-box'], [document.getElementById('chart'), 'the canvas\'s box'],
    [window.zentobPage.terminal.element.querySelector('.xterm-screen'), 'the terminal\'s screen']]);
  const seen = new Set();
  const observer = new ResizeObserver((entries) => {
    for (const { target, contentRect } of entries) {
      if (seen.has(target)) watch.changes.push(`${boxes.get(target)} ${Math.round(contentRect.width)}×${Math.round(contentRect.height)}`);
      seen.add(target);
    }
  });
  for (const box of boxes.keys()) observer.observe(box);
  window.zentobPage.terminal.onResize(({ cols, rows }) => watch.changes.push(`the terminal ${cols}×${rows}`));
  const canvas = document.getElementById('chart');
  new MutationObserver(() => watch.changes.push(`the canvas ${canvas.width}×${canvas.height}`))
    .observe(canvas, { attributes: true, attributeFilter: ['width', 'height'] });
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState !== 'visible') watch.hidden += 1;
  });
  // A frame asked for each second, not every frame: pages left alone cost no drawing.
  setInterval(() => requestAnimationFrame(() => { watch.frames += 1; }), 1000);
  return document.visibilityState;
});
const watched = (driver) => driver.evaluate(() => ({ ...window.zentobAlone, for: performance.now() - window.zentobAlone.since }));

// Every size of every opening given, each on a page of its own, many open
// at once: each is brought to a table and its layout checked (openingAtOnce
// at a time), left alone for aloneMilliseconds while the next are brought up
// and left alone beside it, then checked for no change in between and the
// same layout as at the start, and closed: an idle page still draws (the
// cursor blinks), so none is kept open longer than its own time alone.
// places: [{ opening, url }], shot(opening, name) a screenshot's path;
// resolves with { [opening]: { passed, detail } }.
export async function leftAloneAtEverySize({ openPage, places, shot }) {
  const cases = places.flatMap(({ opening, url }) => sizes.map((size) => ({ opening, url, size, at: `${opening} ${size.join('×')}` })));
  const faults = new Map(places.map(({ opening }) => [opening, []]));
  let most = 0;
  let alone = 0;
  // A few pages are brought to their table at a time: all at once, on two
  // processors, would wait out the bounds of their loading.
  const turns = slots(openingAtOnce);
  await Promise.all(cases.map(async (one) => {
    let driver = null;
    try {
      await turns.take();
      try {
        driver = await openPage();
        await openAt(driver, one.url, one.size);
        // Pasted, not typed: pages of one browser open at once share its one keyboard focus.
        await driver.paste('1\r\n3\r\n');
        await tableShown(driver);
        one.first = await layoutAtSize(driver, one.size);
        expectEqual(await startWatching(driver), 'visible', 'the page at the start');
      } finally {
        turns.give();
      }
      alone += 1;
      most = Math.max(most, alone);
      // The one timed observation: what the page did while nobody touched it.
      await new Promise((resolve) => setTimeout(resolve, aloneMilliseconds));
      alone -= 1;
      const watch = await watched(driver);
      await driver.screenshot(shot(one.opening, `alone-${one.size.join('x')}`));
      expect(watch.for >= aloneMilliseconds, `left alone for only ${Math.round(watch.for)} ms`);
      expect(watch.hidden === 0 && watch.frames >= aloneMilliseconds / 3000, `not shown all along: ${watch.frames} frames of one a second asked for, hidden ${watch.hidden} times`);
      expect(watch.changes.length === 0, `changed while left alone (${watch.changes.length} times): ${watch.changes.slice(0, 8).join(', ')}`);
      expectEqual(await layout(driver), one.first, 'the layout after being left alone');
    } catch (error) {
      faults.get(one.opening).push(`${one.at}: ${error?.message ?? error}`);
    } finally {
      await driver?.close();
    }
  }));
  return Object.fromEntries([...faults].map(([opening, list]) => [opening, list.length === 0
    ? { passed: true, detail: `${sizes.length} sizes, each left alone ${aloneMilliseconds / 1000} s, up to ${most} pages at once` }
    : { passed: false, detail: list.join('\n') }]));
}
// At most `count` at a time: take() resolves when it is one's turn, give() ends it.
function slots(count) {
  let free = count;
  const queue = [];
  return {
    take: () => new Promise((resolve) => {
      if (free > 0) {
        free -= 1;
        resolve();
      } else queue.push(resolve);
    }),
    give() {
      const next = queue.shift();
      if (next) next();
      else free += 1;
    },
  };
}
export const leftAloneName = 'every size: 80 columns, a row a line, the prompt in view, the chart beside or below, nothing moves when left alone';

async function resizeRoundTrip(driver, url, from, to) {
  await openAt(driver, url, from);
  await showTable(driver);
  const before = await layout(driver);
  await driver.setWindowSize(to[0], to[1]);
  await waitFor(driver, (w) => window.innerWidth === w, to[0]);
  await driver.setWindowSize(from[0], from[1]);
  // Waits for the layout to come back; on a fault it times out and the difference is shown.
  try {
    await waitFor(driver, (expected) => {
      const t = window.zentobPage.terminal;
      const c = document.getElementById('chart');
      return JSON.stringify([t.cols, t.rows, t.options.fontSize, c.width, c.height]) === expected;
    }, JSON.stringify([before.cols, before.rows, before.fontSize, ...before.canvas]), 15000);
  } catch {
    // shown below
  }
  expectEqual(await layout(driver), before, `${from.join('×')} → ${to.join('×')} → back`);
  expect(await cursorInView(driver), 'the prompt is not in view after the resize');
}

// Blobs the page offers as downloads are kept for the check to read.
const catchDownloads = (driver) => driver.evaluate(() => {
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
async function takeDownload(driver) {
  await waitFor(driver, () => window.zentobDownloads.length > 0, undefined, 5000);
  return driver.evaluate(async () => {
    const { blob, name } = window.zentobDownloads.shift();
    const bytes = new Uint8Array(await blob.arrayBuffer());
    return { name, type: blob.type, text: String.fromCharCode(...bytes) };
  });
}

// The colour drawn on the chart's canvas at a place in CSS pixels.
const canvasColour = (driver, x, y) => driver.evaluate(([cx, cy]) => {
  const canvas = document.getElementById('chart');
  const ratio = canvas.width / canvas.getBoundingClientRect().width;
  return [...canvas.getContext('2d').getImageData(Math.round(cx * ratio), Math.round(cy * ratio), 1, 1).data];
}, [x, y]);
const near = (colour, [r, g, b]) => Math.abs(colour[0] - r) + Math.abs(colour[1] - g) + Math.abs(colour[2] - b) < 60;

// The program held back before it is compiled, which every opening goes
// through (fetched, or from a script), until the page calls window.zentobRelease().
const holdingScript = `window.zentobHeld = false;
const zentobReleased = new Promise((resolve) => { window.zentobRelease = resolve; });
const zentobCompile = WebAssembly.compile.bind(WebAssembly);
WebAssembly.compile = (bytes) => {
  window.zentobHeld = true;
  return zentobReleased.then(() => zentobCompile(bytes));
};
`;

export const pageChecks = [
  {
    name: 'a resize in either direction comes back to the same layout',
    run: async (driver, { url }) => {
      await resizeRoundTrip(driver, url, [1366, 768], [390, 844]);
      await resizeRoundTrip(driver, url, [390, 844], [1920, 1080]);
    },
  },
  {
    name: 'the chart: its canvas follows its box, points drawn where the rows put them, the point under the pointer named',
    run: async (driver, { url }) => {
      await openAt(driver, url, [1366, 768]);
      await showTable(driver);
      expectEqual(await textOf(driver, '#chart-title'), 'Table 1 of run 1', 'title');
      const places = await driver.evaluate(() => window.zentobPage.chartPlaces());
      expectEqual(places.length, piCubedRows.length, 'points');
      const box = await driver.evaluate(() => {
        const r = document.getElementById('chart').getBoundingClientRect();
        return { left: r.left, top: r.top };
      });
      // Points that stand alone, so that the pointer (at whole pixels in some engines) finds only them.
      const alone = places.map((p, i) => i).filter((i) => places.every((q, j) => j === i || Math.hypot(q.x - places[i].x, q.y - places[i].y) > 12));
      expect(alone.length >= 3, `only ${alone.length} points stand alone`);
      for (const i of [alone[0], alone[Math.floor(alone.length / 2)], alone[alone.length - 1]]) {
        const { x, y, convergent } = places[i];
        const colour = await canvasColour(driver, x, y);
        expect(near(colour, convergent ? [255, 107, 90] : [90, 176, 255]), `point ${i} at (${x}, ${y}) is ${colour}`);
        await driver.pointAt(box.left + x, box.top + y);
        const [numerator, denominator, , error] = piCubedRows[i].trim().split(/\s+/);
        await waitFor(driver, (text) => document.getElementById('chart-point').textContent.startsWith(text), `${numerator}/${denominator}: error ${error}`, 5000);
      }
      // The keyboard's way to the same words.
      await driver.focus('#chart');
      await driver.press('Home');
      const [numerator, denominator] = piCubedRows[0].trim().split(/\s+/);
      await waitFor(driver, (text) => document.getElementById('chart-point').textContent.startsWith(text), `${numerator}/${denominator}:`, 5000);
      for (const [width, height] of [[1366, 768], [1920, 1080], [390, 844]]) {
        await driver.setWindowSize(width, height);
        await waitFor(driver, (w) => {
          const c = document.getElementById('chart');
          const r = c.getBoundingClientRect();
          return innerWidth === w && c.width === Math.round(r.width * devicePixelRatio) && c.height === Math.round(r.height * devicePixelRatio);
        }, width);
      }
    },
  },
  {
    name: 'a row with no error is drawn as the triangle on the bottom edge',
    run: async (driver, { url }) => {
      await openAt(driver, url);
      await driver.click('#terminal');
      await typeLine(driver, '3');
      await waitForLine(driver);
      await typeLine(driver, '4');
      await waitFor(driver, () => window.zentobPage.state === 'waiting' && window.zentobPage.chart().points === 1);
      await drawn(driver);
      const [{ x, y }] = await driver.evaluate(() => window.zentobPage.chartPlaces());
      expect(near(await canvasColour(driver, x, y - 2), [255, 107, 90]), 'no red triangle just above the bottom edge');
      expect(!near(await canvasColour(driver, x, y - 9), [255, 107, 90]), 'the triangle is taller than it should be');
      expect(!near(await canvasColour(driver, x + 7, y - 1), [255, 107, 90]), 'the triangle is wider than it should be');
    },
  },
  {
    name: 'the last table: copied, downloaded as the program\'s bytes and as CSV, its continued fraction shown',
    run: async (driver, { url }) => {
      await openAt(driver, url);
      await showTable(driver);
      await catchDownloads(driver);
      await driver.click('#download-text');
      expectEqual(await takeDownload(driver), { name: 'zentob-table.txt', type: 'text/plain', text: piCubedTable }, 'text download');
      await driver.click('#download-csv');
      const csv = await takeDownload(driver);
      const lines = csv.text.split('\r\n');
      expectEqual(lines[0], 'numerator,denominator,ratio,error,convergent', 'CSV header');
      expectEqual(lines.slice(1, -1).map((l) => l.split(',').slice(0, 4).join(' ')), piCubedRows.map((r) => r.trim().split(/\s+/).join(' ')), 'CSV fields');
      const convergents = lines.filter((l) => l.endsWith(',yes')).length;
      expectEqual(convergents, (await driver.evaluate(() => window.zentobPage.chart())).convergents, 'convergents in the CSV');
      expect(lines.slice(1, -1).every((l) => /,(yes|no)$/.test(l)), 'every row says yes or no');
      await driver.click('#copy-table');
      await waitFor(driver, () => window.zentobPage.copied !== null, undefined, 5000);
      expectEqual(await driver.evaluate(() => window.zentobPage.copied), piCubedTable, 'copied table');
      const shown = await textOf(driver, '#continued-fraction-terms');
      const match = /^\[(\d+); ((?:\d+, )*\d+), …\]$/.exec(shown);
      expect(match !== null, `continued fraction shown as ${shown}`);
      const terms = [match[1], ...match[2].split(', ')].map(Number);
      expect(terms.length >= 6, `only ${terms.length} terms`);
      expectEqual(terms, continuedFractionOf(piCubed, terms.length), 'the terms of π^3');
    },
  },
  {
    name: 'Ctrl-C and Ctrl-Shift-C with a selection copy it and the program runs on; without one Ctrl-C breaks',
    run: async (driver, { url }) => {
      await openAt(driver, url);
      await showTable(driver);
      for (const modifiers of [['Control'], ['Control', 'Shift']]) {
        await driver.evaluate(() => {
          const { terminal } = window.zentobPage;
          window.zentobPage.copied = null;
          terminal.select(0, terminal.buffer.active.baseY + terminal.buffer.active.cursorY - 1, 30);
        });
        const selected = await driver.evaluate(() => window.zentobPage.terminal.getSelection());
        expect(selected.length > 0, 'nothing selected');
        await driver.chord(modifiers, 'c');
        await waitFor(driver, () => window.zentobPage.copied !== null, undefined, 5000);
        expectEqual(await driver.evaluate(() => window.zentobPage.copied), selected, `copied by ${modifiers.join('-')}-C`);
        expectEqual(await driver.evaluate(() => window.zentobPage.state), 'waiting', 'state after the copy');
      }
      await driver.evaluate(() => window.zentobPage.terminal.clearSelection());
      await driver.pressControl('c');
      await waitForEnd(driver);
      expectEqual(await driver.evaluate(() => window.zentobPage.exitCode), 254, 'exit code of the break');
    },
  },
  {
    name: 'the key buttons and an on-screen keyboard: Enter, Ctrl-D and Ctrl-C without a hardware key',
    run: async (driver, { url }) => {
      await openAt(driver, url, [390, 844]);
      await driver.click('#terminal');
      // An on-screen keyboard commits text rather than pressing keys.
      await driver.commitText('3');
      await driver.click('#keys button:nth-of-type(1)');
      await waitForLine(driver);
      await driver.commitText('3');
      await driver.click('#keys button:nth-of-type(1)');
      await waitFor(driver, () => window.zentobPage.state === 'waiting' && window.zentobPage.chart().points > 0);
      await driver.click('#keys button:nth-of-type(3)');
      await waitForEnd(driver);
      const { stdout, stderr, exitCode } = await driver.evaluate(() => {
        const text = (pieces) => pieces.map((b) => String.fromCharCode(...b)).join('');
        return { stdout: text(window.zentobPage.stdout), stderr: text(window.zentobPage.stderr), exitCode: window.zentobPage.exitCode };
      });
      expectEqual({ stdout, stderr, code: exitCode }, runNative('3\r\n3\r\n'), 'the run of 3, 3 and the end of input');
      await driver.click('#keys button:nth-of-type(1)');
      await waitFor(driver, () => window.zentobPage.state === 'waiting' && window.zentobPage.runs === 2);
      await driver.click('#keys button:nth-of-type(2)');
      await waitForEnd(driver);
      expectEqual(await driver.evaluate(() => window.zentobPage.exitCode), 254, 'exit code of the Ctrl-C button');
    },
  },
  {
    name: 'the keyboard: Tab and Shift-Tab leave the terminal, every control is reached, and each works from its key',
    run: async (driver, { url }) => {
      await openAt(driver, url);
      await showTable(driver);
      await driver.click('#terminal');
      const focused = () => driver.evaluate(() => {
        const e = document.activeElement;
        return e.id || e.getAttribute('aria-label') || e.textContent.trim().slice(0, 30);
      });
      const inTerminal = await focused();
      const controls = ['Enter', 'Ctrl-C', 'Ctrl-D', 'reader-mode', 'chart', 'copy-table', 'download-text', 'download-csv', 'Help: the keys'];
      const reached = [];
      // Up to the last control: past it the focus leaves the document (Firefox
      // then no longer turns Enter on a button into a click).
      for (let i = 0; i < 20; ++i) {
        await driver.press('Tab');
        const now = await focused();
        if (now === inTerminal || reached.includes(now)) break;
        reached.push(now);
        if (now === controls[controls.length - 1]) break;
      }
      expect(controls.every((c) => reached.includes(c)), `reached by Tab: ${reached.join(' | ')}`);
      expectEqual(reached[0], 'Enter', 'the first stop after the terminal');
      // Each control from its key, reached by Tab from the terminal as a person does.
      const tabTo = async (selector) => {
        await driver.click('#terminal');
        for (let i = 0; i < 20 && !(await driver.evaluate((q) => document.activeElement === document.querySelector(q), selector)); ++i) {
          await driver.press('Tab');
        }
        expectEqual(await focused(), await driver.evaluate((q) => {
          const e = document.querySelector(q);
          return e.id || e.textContent.trim().slice(0, 30);
        }, selector), `Tab to ${selector}`);
      };
      await tabTo('#download-csv');
      await catchDownloads(driver);
      await driver.press('Enter');
      expectEqual((await takeDownload(driver)).name, 'zentob-table.csv', 'Enter on Download CSV');
      await tabTo('#reader-mode');
      await driver.press('Space');
      await waitFor(driver, () => window.zentobPage.terminal.options.screenReaderMode === true, undefined, 5000);
      await tabTo('#help summary');
      await driver.press('Enter');
      await waitFor(driver, () => document.getElementById('help').open, undefined, 5000);
      // From the first stop after the terminal, Shift-Tab goes back into it.
      await driver.focus('#keys button');
      await driver.chord(['Shift'], 'Tab');
      expectEqual(await focused(), inTerminal, 'Shift-Tab back to the terminal');
      expectEqual(await driver.evaluate(() => window.zentobPage.terminal.buffer.active.cursorX), prompt.length + 1, 'no tab typed');
    },
  },
  {
    name: 'a screen reader: the switch puts the dialogue and the table in the accessibility tree; the status is a live region',
    run: async (driver, { url }) => {
      await openAt(driver, url);
      expectEqual(await driver.evaluate(() => {
        const e = document.getElementById('status');
        return [e.getAttribute('role'), e.getAttribute('aria-live')];
      }), ['status', 'polite'], 'status');
      await driver.click('#reader-mode');
      await showTable(driver);
      const lastRow = piCubedRows[piCubedRows.length - 1].trim().split(/\s+/).join(' ');
      await waitFor(driver, (row) => {
        const tree = document.querySelector('.xterm-accessibility-tree');
        const text = tree?.textContent.replace(/\s+/g, ' ') ?? '';
        return text.includes(row) && text.includes('Choose by number');
      }, lastRow, 10000);
    },
  },
  {
    name: 'axe-core finds no violation at the menu, a table, an error report and the end, help open, screen reader mode on',
    run: async (driver, { url }) => {
      await openAt(driver, url);
      const found = [];
      const audit = async (state) => found.push(...(await driver.accessibilityViolations()).map((v) => `${state}: ${v}`));
      await audit('menu');
      await showTable(driver);
      await audit('table');
      await typeLine(driver, '3');
      await waitForLine(driver);
      await typeLine(driver, '-4');
      await waitFor(driver, () => window.zentobPage.state === 'waiting' && window.zentobPage.stderr.length > 0);
      await audit('error');
      await driver.click('#help summary');
      await driver.click('#reader-mode');
      await audit('help and screen reader mode');
      await driver.click('#terminal');
      await driver.pressControl('d');
      await waitForEnd(driver);
      await audit('ended');
      expectEqual(found, [], 'violations');
    },
  },
  {
    name: 'a line typed while the program is still loading is the program\'s first line',
    run: async (driver, { openFolder }) => {
      const held = await openWithFirstScript(openFolder, holdingScript);
      try {
        await driver.setWindowSize(1366, 768);
        await driver.open(held.url);
        await waitFor(driver, () => window.zentobPage?.state === 'running' && window.zentobHeld);
        await driver.click('#terminal');
        await typeLine(driver, '1');
        await typeLine(driver, '3');
        await waitFor(driver, () => window.zentobPage.terminal.buffer.active.getLine(1)?.translateToString(true) === '3', undefined, 5000);
        await driver.evaluate(() => window.zentobRelease());
        await waitFor(driver, (rows) => window.zentobPage.state === 'waiting' && window.zentobPage.chart().points === rows, piCubedRows.length, 20000);
        const stdout = await driver.evaluate(() => window.zentobPage.stdout.map((b) => String.fromCharCode(...b)).join(''));
        expect(runNative('1\r\n3\r\n').stdout.startsWith(stdout) && stdout.endsWith(`${prompt} `), 'standard output is not the native run\'s');
      } finally {
        await held.stop();
      }
    },
  },
];
