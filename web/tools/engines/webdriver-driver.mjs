// The page operations (driver.mjs) over a W3C WebDriver session of
// selenium-webdriver, as WebKitWebDriver offers one. Uncaught errors are
// gathered by a listener put on the page once it has loaded, so an error
// thrown while its scripts first run is not seen here (puppeteer sees those).
import { Key } from 'selenium-webdriver';
import { writeFile } from 'node:fs/promises';
import { keyName } from './driver.mjs';
import { poll } from './processes.mjs';

const keys = { Enter: Key.ENTER, Backspace: Key.BACK_SPACE };

// Runs fn(argument) in the page; WebDriver awaits a promise it returns.
const script = (fn) => `return (${fn}).apply(null, arguments);`;

export function webdriverDriver(session) {
  const actions = () => session.actions({ async: true });
  return {
    session,
    async open(url) {
      await session.get(url);
      await session.executeScript(() => {
        window.zentobScriptErrors = [];
        window.addEventListener('error', (event) => window.zentobScriptErrors.push(String(event.message)));
        window.addEventListener('unhandledrejection', (event) => window.zentobScriptErrors.push(String(event.reason)));
        window.zentobPolicyViolations = [];
        document.addEventListener('securitypolicyviolation', (e) => window.zentobPolicyViolations.push(`${e.violatedDirective} ${e.blockedURI}`));
      });
    },
    async type(text) {
      await actions().sendKeys(text).perform();
    },
    async press(key) {
      await actions().sendKeys(keys[keyName(key)]).perform();
    },
    async pressControl(letter) {
      await actions().keyDown(Key.CONTROL).sendKeys(letter).keyUp(Key.CONTROL).perform();
    },
    evaluate: (fn, argument) => session.executeScript(script(fn), argument),
    async waitFor(fn, argument, { timeout }) {
      const code = script(fn);
      await poll(async () => ((await session.executeScript(code, argument)) ? true : undefined), { timeout, what: String(fn) });
    },
    async screenshot(path) {
      await writeFile(path, Buffer.from(await session.takeScreenshot(), 'base64'));
    },
    // The window is set, then grown by what its frame and toolbar take.
    async setWindowSize(width, height) {
      await session.manage().window().setRect({ width, height });
      const [innerWidth, innerHeight] = await session.executeScript('return [innerWidth, innerHeight];');
      await session.manage().window().setRect({ width: 2 * width - innerWidth, height: 2 * height - innerHeight });
    },
    scriptErrors: async () => (await session.executeScript('return window.zentobScriptErrors ?? [];')),
    policyViolations: async () => (await session.executeScript('return window.zentobPolicyViolations ?? [];')),
    close: () => session.quit().catch(() => {}),
  };
}
