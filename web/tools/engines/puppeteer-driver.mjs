// The page operations (driver.mjs) over a puppeteer Page: Chromium is driven
// through CDP, Firefox through WebDriver BiDi. `page` is there for the checks
// that only puppeteer can do. Each page is a window of its own, so that pages
// open at once are each shown and drawn (a tab behind another is hidden).
import { AxePuppeteer } from '@axe-core/puppeteer';
import { axeSource, chordKey, keyName, modifierNames, violationLines } from './driver.mjs';

// Puppeteer's names of keys: a letter's key, and the space bar as ' ', which both its protocols know.
const puppeteerKey = (key) => (key.length === 1 ? `Key${key.toUpperCase()}` : key === 'Space' ? ' ' : key);

export async function puppeteerDriver(browser) {
  const page = await browser.newPage({ type: 'window' });
  let errors = [];
  page.on('pageerror', (error) => errors.push(String(error?.message ?? error)));
  // What the page's Content-Security-Policy refused, from the document's start.
  await page.evaluateOnNewDocument(() => {
    window.zentobPolicyViolations = [];
    document.addEventListener('securitypolicyviolation', (e) => window.zentobPolicyViolations.push(`${e.violatedDirective} ${e.blockedURI}`));
  });
  return {
    page,
    async open(url) {
      errors = [];
      await page.goto(url, { waitUntil: 'load' });
    },
    async type(text) {
      await page.keyboard.type(text);
    },
    async press(key) {
      await page.keyboard.press(puppeteerKey(keyName(key)));
    },
    async chord(modifiers, key) {
      const held = modifierNames(modifiers);
      for (const modifier of held) await page.keyboard.down(modifier);
      await page.keyboard.press(puppeteerKey(chordKey(key)));
      for (const modifier of [...held].reverse()) await page.keyboard.up(modifier);
    },
    async commitText(text) {
      await page.keyboard.sendCharacter(text);
    },
    async click(selector) {
      await page.click(selector);
    },
    async focus(selector) {
      await page.focus(selector);
    },
    async pointAt(x, y) {
      await page.mouse.move(x, y);
    },
    evaluate: (fn, argument) => page.evaluate(fn, argument),
    async waitFor(fn, argument, { timeout }) {
      await page.waitForFunction(fn, { timeout, polling: 20 }, argument);
    },
    async screenshot(path) {
      await page.screenshot({ path });
    },
    async setWindowSize(width, height) {
      await page.setViewport({ width, height });
    },
    scriptErrors: () => [...errors],
    policyViolations: () => page.evaluate(() => window.zentobPolicyViolations ?? []),
    // In the page itself (legacy mode): the page has no frames, and the
    // other mode finishes its run on a new page, which would hide this one.
    async accessibilityViolations() {
      const { violations } = await new AxePuppeteer(page, axeSource).setLegacyMode(true).analyze();
      return violationLines(violations);
    },
    close: () => page.close().catch(() => {}),
  };
}
