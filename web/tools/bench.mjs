// The page's figures (make bench, through scripts/web-bench.sh), in headless
// Chromium on the page's own server (web/tools/static-server.mjs), each load
// in a fresh browser context (no HTTP cache):
//   1. menu ready: from navigation to the menu drawn and the program waiting
//      for a line (the page's readyMilliseconds);
//   2. what the first load transfers (bytes on the wire, every response), and
//      whether any file is asked for twice; then a reload: what it downloads
//      again (every answer should be 304 Not Modified);
//   3. the sweep of scripts/every-choice-session.sh pasted into the page:
//      its screen time, from the paste to the exit drawn, and the program's
//      own time (programMilliseconds: its slices, its waits left out);
//   4. Lighthouse's scores (web/node_modules, lighthouse 12), desktop and
//      mobile, with the same Chromium;
//   5. in Firefox ESR and WebKitGTK, through the browser test's engines
//      (engines/), the menu ready and the sweep's two times the same way:
//      Firefox's loads each in a fresh browser context (no HTTP cache shared;
//      --firefox-restart starts a Firefox with a fresh profile for each),
//      WebKitGTK's in a new WebDriver session for each (its MiniBrowser's
//      automation sessions keep no cache).
// Prints each run and the medians.
//   node web/tools/bench.mjs [LOADS] [SWEEPS] [--engines=chromium,firefox,webkitgtk] [--no-lighthouse] [--firefox-restart]
import { execFile, execFileSync } from 'node:child_process';
import { promisify } from 'node:util';
import { fileURLToPath } from 'node:url';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { chromiumArguments, chromiumPath, launchChromium } from './chromium.mjs';
import { serve } from './static-server.mjs';
import { firefox } from './engines/firefox.mjs';
import { freshFolder, removeFolder } from './engines/processes.mjs';
import { webkitgtk } from './engines/webkitgtk.mjs';

const root = fileURLToPath(new URL('../../', import.meta.url));
const options = process.argv.slice(2).filter((a) => a.startsWith('--'));
const [loads = 10, sweeps = 10] = process.argv.slice(2).filter((a) => !a.startsWith('--')).map(Number);
const chosenEngines = (options.find((o) => o.startsWith('--engines='))?.slice('--engines='.length) ?? 'chromium,firefox,webkitgtk').split(',');
const lighthouse = !options.includes('--no-lighthouse');
// Firefox's loads in fresh browser contexts of one Firefox, as Chromium's
// (each transfers every file again), unless a Firefox is to be started for each.
const freshContexts = !options.includes('--firefox-restart');
const sweepInput = execFileSync(`${root}scripts/every-choice-session.sh`, { encoding: 'latin1' });
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const summary = (name, unit, values) => console.log(`${name}, ${values.length} runs (${unit}): ` +
  `${values.map((v) => v.toFixed(0)).join(' ')}; median ${median(values).toFixed(0)}, ` +
  `min ${Math.min(...values).toFixed(0)}, max ${Math.max(...values).toFixed(0)}`);

// The responses of a page's loads, as Chromium's network domain reports them.
async function watchNetwork(page) {
  const client = await page.createCDPSession();
  const seen = { requests: [], responses: new Map(), bytes: 0 };
  client.on('Network.requestWillBeSent', ({ requestId, request }) => seen.requests.push({ requestId, url: request.url }));
  client.on('Network.responseReceived', ({ requestId, response }) => seen.responses.set(requestId, response.status));
  client.on('Network.loadingFinished', ({ encodedDataLength }) => { seen.bytes += encodedDataLength; });
  await client.send('Network.enable');
  return seen;
}

async function fresh(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  const network = await watchNetwork(page);
  await page.goto(url);
  await page.waitForFunction(() => window.zentobPage?.state === 'waiting', { timeout: 30000, polling: 10 });
  return { context, page, network };
}

// The page's own clock of a sweep pasted into it: from the paste to the exit shown.
function pasteSweep(text) {
  const status = document.getElementById('status');
  new MutationObserver(() => {
    if (status.dataset.state === 'ended') window.benchEndedAt ??= performance.now();
  }).observe(status, { attributes: true });
  const at = performance.now();
  window.zentobPage.terminal.paste(text);
  return at;
}
const sweepTimes = () => [window.benchEndedAt, window.zentobPage.programMilliseconds];

// The menu ready of fresh loads, then the sweep's two times, in one engine:
// freshPage() opens the page with no cache and waits for the menu, and gives
// evaluate(fn, argument), waitEnded() and close().
async function pageFigures(id, freshPage) {
  const ready = [];
  for (let i = 0; i < loads; ++i) {
    const page = await freshPage(i);
    ready.push(await page.evaluate(() => window.zentobPage.readyMilliseconds));
    await page.close();
  }
  summary(`${id}: menu ready from navigation`, 'ms', ready);
  const screen = [];
  const program = [];
  for (let i = 0; i < sweeps; ++i) {
    const page = await freshPage(loads + i);
    const started = await page.evaluate(pasteSweep, sweepInput);
    await page.waitEnded();
    const [endedAt, programMilliseconds] = await page.evaluate(sweepTimes);
    screen.push(endedAt - started);
    program.push(programMilliseconds);
    await page.close();
  }
  summary(`${id}: sweep, screen time`, 'ms', screen);
  summary(`${id}: sweep, program time`, 'ms', program);
}

// What the first load transfers, and what a reload of it transfers again.
async function transferFigures(page, network, url) {
  const urls = network.requests.map((r) => r.url);
  const twice = urls.filter((u, at) => urls.indexOf(u) !== at);
  console.log(`first load: ${urls.length} requests, ${network.bytes} bytes transferred; asked for twice: ${twice.length === 0 ? 'none' : twice.join(' ')}`);
  const before = network.requests.length;
  const bytesBefore = network.bytes;
  await page.reload();
  await page.waitForFunction(() => window.zentobPage?.state === 'waiting', { timeout: 30000, polling: 10 });
  const again = network.requests.slice(before).map((r) => `${r.url.replace(url, '')} ${network.responses.get(r.requestId) ?? 'cache'}`);
  console.log(`reload: ${network.bytes - bytesBefore} bytes transferred; ${again.join(', ')}`);
}

async function chromiumFigures(served) {
  const { browser, close } = await launchChromium();
  try {
    await pageFigures('chromium', async (i) => {
      const { context, page, network } = await fresh(browser, served.url);
      if (i === 0) await transferFigures(page, network, served.url);
      return {
        evaluate: (fn, argument) => page.evaluate(fn, argument),
        waitEnded: () => page.waitForFunction(() => window.zentobPage.state === 'ended', { timeout: 180000, polling: 'raf' }),
        close: () => context.close(),
      };
    });
  } finally {
    await close();
  }
}

// Firefox ESR and WebKitGTK through the browser test's engine layer
// (engines/driver.mjs): each load a fresh page with no cache (see above).
async function engineFigures(engine, served) {
  const logFolder = freshFolder(`bench-${engine.id}`);
  const launchOne = () => engine.launch({ logFolder });
  const contexts = engine.id === 'firefox' && freshContexts;
  let shared = engine.id === 'webkitgtk' || contexts ? await launchOne() : null;
  const freshPage = async () => {
    const browser = shared ?? await launchOne();
    const driver = contexts ? await browser.openFreshPage() : await browser.openPage();
    await driver.setWindowSize(1280, 800);
    await driver.open(served.url);
    await driver.waitFor(() => window.zentobPage?.state === 'waiting', undefined, { timeout: 30000 });
    return {
      evaluate: (fn, argument) => driver.evaluate(fn, argument),
      waitEnded: () => driver.waitFor(() => window.zentobPage.state === 'ended', undefined, { timeout: 180000 }),
      close: async () => { await driver.close(); if (shared === null) await browser.close(); },
    };
  };
  try {
    await pageFigures(engine.id, freshPage);
  } finally {
    if (shared !== null) await shared.close();
    shared = null;
    removeFolder(logFolder);
  }
}

async function lighthouseScores(served) {
  const reports = mkdtempSync(`${tmpdir()}/zentob-lighthouse-`);
  try {
    for (const form of ['desktop', 'mobile']) {
      const report = `${reports}/${form}.json`;
      // Not execFileSync: the server answering Lighthouse runs in this process.
      await promisify(execFile)(`${root}web/node_modules/.bin/lighthouse`, [served.url, `--chrome-path=${chromiumPath()}`,
        `--chrome-flags=--headless=new ${chromiumArguments().join(' ')}`, ...(form === 'desktop' ? ['--preset=desktop'] : []),
        '--output=json', `--output-path=${report}`, '--quiet']);
      const { categories } = JSON.parse(readFileSync(report, 'utf8'));
      console.log(`Lighthouse ${form}: ${Object.values(categories).map((c) => `${c.title} ${Math.round(c.score * 100)}`).join(', ')}`);
    }
  } finally {
    rmSync(reports, { recursive: true, force: true });
  }
}

const served = await serve(`${root}build/web`);
try {
  if (chosenEngines.includes('chromium')) await chromiumFigures(served);
  if (lighthouse) await lighthouseScores(served);
  for (const engine of [firefox, webkitgtk]) if (chosenEngines.includes(engine.id)) await engineFigures(engine, served);
} finally {
  served.server.close();
}
