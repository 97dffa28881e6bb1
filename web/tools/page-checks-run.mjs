// The page checks (page-checks.mjs) alone, in one engine, from make web-serve's
// server, for a quicker look by hand (make web-test runs them in every engine
// and opening through browser-test.mjs):
//   node web/tools/page-checks-run.mjs [chromium|firefox|webkitgtk] [NAME-FILTER]
// (from the repository, after make web and make). Every size left alone is run
// when its name matches the filter too. The last line is "N passed, N failed".
import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { chromium } from './engines/chromium.mjs';
import { firefox } from './engines/firefox.mjs';
import { openings } from './engines/openings.mjs';
import { webkitgtk } from './engines/webkitgtk.mjs';
import { leftAloneAtEverySize, leftAloneName, pageChecks } from './page-checks.mjs';

const [engineName = 'chromium', filter = ''] = process.argv.slice(2);
const engine = [chromium, firefox, webkitgtk].find((e) => e.id === engineName);
if (engine === undefined) throw new Error(`no engine ${engineName}`);
const root = fileURLToPath(new URL('../../', import.meta.url));
const shots = `${root}build/web-test`;
mkdirSync(shots, { recursive: true });
const served = openings.find((o) => o.id === 'served');
const shot = (name) => `${shots}/${engine.id}-served-${name}.png`;

let passed = 0;
let failed = 0;
const say = (ok, name, detail) => {
  if (ok) passed += 1;
  else failed += 1;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${engine.id}: ${name}${ok ? '' : `\n     ${String(detail).split('\n').join('\n     ')}`}`);
};
const site = await served.start(`${root}build/web`);
const browser = await engine.launch({ logFolder: shots });
try {
  if (leftAloneName.includes(filter)) {
    const { served: outcome } = await leftAloneAtEverySize({ openPage: browser.openPage, places: [{ opening: 'served', url: site.url }], shot: (o, n) => shot(n) });
    say(outcome.passed, leftAloneName, outcome.detail);
  }
  for (const { name, run } of pageChecks.filter((c) => c.name.includes(filter))) {
    const driver = await browser.openPage();
    try {
      await run(driver, { url: site.url, engine: engine.id, opening: 'served', openFolder: served.start, shot });
      say(true, name);
    } catch (error) {
      say(false, name, error?.message ?? error);
    } finally {
      await driver.close();
    }
  }
} finally {
  await browser.close();
  await site.stop();
}
console.log(`${passed} passed, ${failed} failed`);
process.exitCode = failed === 0 ? 0 : 1;
