// The page operations (driver.mjs) over a W3C WebDriver session of
// selenium-webdriver, as WebKitWebDriver offers one: a page is one window of
// the session. WebDriver's commands go to the session's current window, so
// each operation takes the session's turn, makes its window the current one and
// runs; pages open at once then share the session safely. Uncaught errors are
// gathered by a listener put on the page once it has loaded, so an error
// thrown while its scripts first run is not seen here (puppeteer sees those).
import { By, Key, Origin } from 'selenium-webdriver';
import { writeFile } from 'node:fs/promises';
import { axeSource, chordKey, keyName, modifierNames, violationLines } from './driver.mjs';
import { poll } from './processes.mjs';

const windowBound = 30000;
const keys = { Enter: Key.ENTER, Backspace: Key.BACK_SPACE, Tab: Key.TAB, Home: Key.HOME, Space: Key.SPACE, Control: Key.CONTROL, Shift: Key.SHIFT };

// Runs fn(argument) in the page; WebDriver awaits a promise it returns.
const script = (fn) => `return (${fn}).apply(null, arguments);`;

// One session's turns: each piece of work runs alone, in its own window.
export function sessionTurns(session) {
  let tail = Promise.resolve();
  let current = null;
  return {
    inWindow(handle, work) {
      const turn = tail.then(async () => {
        if (current !== handle) {
          await session.switchTo().window(handle);
          current = handle;
        }
        return work();
      });
      tail = turn.catch(() => {});
      return turn;
    },
    // The current window was closed: the next turn switches, whichever window it is for.
    forget() {
      current = null;
    },
  };
}

export function webdriverDriver(session, handle, turns) {
  const inWindow = (work) => turns.inWindow(handle, work);
  const actions = () => session.actions({ async: true });
  const evaluate = (fn, argument) => inWindow(() => session.executeScript(script(fn), argument));
  return {
    session,
    open: (url) => inWindow(async () => {
      await session.get(url);
      await session.executeScript(() => {
        window.zentobScriptErrors = [];
        window.addEventListener('error', (event) => window.zentobScriptErrors.push(String(event.message)));
        window.addEventListener('unhandledrejection', (event) => window.zentobScriptErrors.push(String(event.reason)));
        window.zentobPolicyViolations = [];
        document.addEventListener('securitypolicyviolation', (e) => window.zentobPolicyViolations.push(`${e.violatedDirective} ${e.blockedURI}`));
      });
    }),
    type: (text) => inWindow(() => actions().sendKeys(text).perform()),
    press: (key) => inWindow(() => actions().sendKeys(keys[keyName(key)]).perform()),
    chord: (modifiers, key) => inWindow(() => {
      const held = modifierNames(modifiers);
      const name = chordKey(key);
      let chord = actions();
      for (const modifier of held) chord = chord.keyDown(keys[modifier]);
      chord = chord.sendKeys(name.length === 1 ? name : keys[name]);
      for (const modifier of [...held].reverse()) chord = chord.keyUp(keys[modifier]);
      return chord.perform();
    }),
    // WebDriver has no command for it: the input event an on-screen keyboard's
    // commit gives the focused field, with no key events before it.
    commitText: (text) => evaluate((t) => {
      document.activeElement.dispatchEvent(new InputEvent('input', { data: t, inputType: 'insertText', bubbles: true }));
    }, text),
    click: (selector) => inWindow(async () => (await session.findElement(By.css(selector))).click()),
    focus: (selector) => evaluate((q) => document.querySelector(q).focus(), selector),
    pointAt: (x, y) => inWindow(() => actions().move({ origin: Origin.VIEWPORT, x: Math.round(x), y: Math.round(y) }).perform()),
    evaluate,
    async waitFor(fn, argument, { timeout }) {
      const code = script(fn);
      // Each try is a round trip through the driver and the browser's processes: twenty a second, not fifty.
      await poll(async () => ((await inWindow(() => session.executeScript(code, argument))) ? true : undefined),
        { timeout, every: 50, what: String(fn) });
    },
    screenshot: (path) => inWindow(async () => writeFile(path, Buffer.from(await session.takeScreenshot(), 'base64'))),
    // The window is set to the size asked for and what its frame and toolbar
    // take, as the page last saw them, until the page's viewport is that size:
    // the command may return before the page sees it, the page may see its
    // outer size before its viewport, and a window just made may lose a size
    // set before it was shown, so a size not seen within a second is asked
    // for again, from what the page sees then.
    setWindowSize: (width, height) => inWindow(async () => {
      let asked = 0;
      await poll(async () => {
        const [outerWidth, outerHeight, innerWidth, innerHeight] =
          await session.executeScript('return [outerWidth, outerHeight, innerWidth, innerHeight];');
        if (innerWidth === width && innerHeight === height) return true;
        if (Date.now() - asked > 1000) {
          asked = Date.now();
          await session.manage().window().setRect({
            width: width + Math.max(0, outerWidth - innerWidth), height: height + Math.max(0, outerHeight - innerHeight),
          });
        }
        return undefined;
      }, { timeout: windowBound, what: `the viewport at ${width}×${height}` });
    }),
    scriptErrors: () => inWindow(() => session.executeScript('return window.zentobScriptErrors ?? [];')),
    policyViolations: () => inWindow(() => session.executeScript('return window.zentobPolicyViolations ?? [];')),
    accessibilityViolations: () => inWindow(async () => {
      await session.executeScript(axeSource);
      return violationLines(await session.executeScript(script(() => window.axe.run(document).then((result) => result.violations
        .map((v) => ({ id: v.id, nodes: v.nodes.map((n) => ({ target: n.target })) }))))));
    }),
    close: () => inWindow(async () => {
      await session.close();
      turns.forget();
    }).catch(() => {}),
  };
}
