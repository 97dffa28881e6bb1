// The page checks (page-checks.mjs) alone, in one engine, from make web-serve's
// server, for a quicker look by hand (make web-test runs them in every engine
// and opening through browser-test.mjs):
//   node web/tools/page-checks-run.mjs [chromium|firefox] [NAME-FILTER]
// (from the repository, after make web and make). The last line is "N passed, N failed".
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { launchChromium } from './chromium.mjs';
import { pageChecks } from './page-checks.mjs';
import { serve } from './static-server.mjs';

const [engine = 'chromium', filter = ''] = process.argv.slice(2);
const root = fileURLToPath(new URL('../../', import.meta.url));

async function launchFirefox() {
  const profile = mkdtempSync(join(tmpdir(), 'zentob-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox', protocol: 'webDriverBiDi', executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
    headless: true, userDataDir: profile, protocolTimeout: 120000,
  });
  return { browser, close: async () => { await browser.close().catch(() => {}); rmSync(profile, { recursive: true, force: true }); } };
}

const served = await serve(`${root}build/web`);
const { browser, close } = engine === 'firefox' ? await launchFirefox() : await launchChromium();
let passed = 0;
let failed = 0;
try {
  const page = await browser.newPage();
  for (const { name, run } of pageChecks.filter((c) => c.name.includes(filter))) {
    try {
      await run(page, { url: served.url });
      passed += 1;
      console.log(`ok   ${engine}: ${name}`);
    } catch (error) {
      failed += 1;
      console.log(`FAIL ${engine}: ${name}\n     ${String(error?.message ?? error).split('\n').join('\n     ')}`);
    }
  }
} finally {
  await close();
  served.server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exitCode = failed === 0 ? 0 : 1;
