// The page operations (driver.mjs) over a puppeteer Page: Chromium is driven
// through CDP, Firefox through WebDriver BiDi. `page` is there for the checks
// that only puppeteer can do.
import { keyName } from './driver.mjs';

export async function puppeteerDriver(browser) {
  const page = await browser.newPage();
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
      await page.keyboard.press(keyName(key));
    },
    async pressControl(letter) {
      await page.keyboard.down('Control');
      await page.keyboard.press(`Key${letter.toUpperCase()}`);
      await page.keyboard.up('Control');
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
    close: () => page.close().catch(() => {}),
  };
}
