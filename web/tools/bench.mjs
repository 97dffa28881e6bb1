// The page's figures (make bench, through scripts/web-bench.sh): in headless
// Chromium on the local server,
//   1. the page ready: from navigation to the menu shown and the program
//      waiting for a line, a fresh browser context each load;
//   2. the sweep pasted into the page: the program's own time, from _start to
//      its exit less the time it waited (for the terminal to draw or for
//      input), with each host.
// Prints each run and the medians.
//   node web/tools/bench.mjs [LOADS] [SWEEPS]
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { launchChromium } from './chromium.mjs';
import { serve } from './static-server.mjs';

const root = fileURLToPath(new URL('../../', import.meta.url));
const [loads = 21, sweeps = 7] = process.argv.slice(2).map(Number);
const sweepInput = execFileSync(`${root}scripts/every-choice-session.sh`, { encoding: 'latin1' });
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const format = (values) => values.map((v) => v.toFixed(0)).join(' ');

async function fresh(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(url);
  await page.waitForFunction(() => window.zentobPage?.state === 'waiting', { timeout: 30000, polling: 10 });
  return { context, page };
}

const isolated = await serve(`${root}build/web`, { isolated: true });
const plain = await serve(`${root}build/web`, { isolated: false });
const { browser, close } = await launchChromium();
try {
  const ready = [];
  for (let i = 0; i < loads; ++i) {
    const { context, page } = await fresh(browser, isolated.url);
    ready.push(await page.evaluate(() => window.zentobPage.readyMilliseconds));
    await context.close();
  }
  console.log(`page ready (worker host), ms from navigation, ${loads} loads: ${format(ready)}`);
  console.log(`page ready: median ${median(ready).toFixed(0)} ms, min ${Math.min(...ready).toFixed(0)}, max ${Math.max(...ready).toFixed(0)}`);
  for (const [host, url] of sweeps > 0 ? [['worker', isolated.url], ['jspi', plain.url]] : []) {
    const times = [];
    for (let i = 0; i < sweeps; ++i) {
      const { context, page } = await fresh(browser, url);
      await page.evaluate((text) => window.zentobPage.terminal.paste(text), sweepInput);
      await page.waitForFunction(() => window.zentobPage.state === 'ended', { timeout: 180000, polling: 50 });
      times.push(await page.evaluate(() => window.zentobPage.programMilliseconds));
      await context.close();
    }
    console.log(`sweep, program alone (${host} host), ms, ${sweeps} runs: ${format(times)}; median ${median(times).toFixed(0)} ms`);
  }
} finally {
  await close();
  isolated.server.close();
  plain.server.close();
}
