// What a check may do with a page, the same in every engine. An engine's
// openPage() resolves with an object of these operations:
//
//   open(url)                     navigate and wait for the document's load event
//   type(text)                    type printable characters as keys
//   press(key)                    one named key (namedKeys)
//   chord(modifiers, key)         a named key or a letter with 'Control' and/or 'Shift' held
//   commitText(text)              the text as an on-screen keyboard commits it to the
//                                 focused field: an input event, no key pressed
//   click(selector)               a pointer's click in the middle of the element
//   focus(selector)               the element focused, as a script focuses it
//   pointAt(x, y)                 the pointer moved to that place of the viewport (CSS pixels)
//   evaluate(fn, argument)        fn(argument) in the page; its result, awaited
//   waitFor(fn, argument, { timeout })  until fn(argument) is truthy in the page
//   screenshot(path)              a PNG of the page
//   setWindowSize(width, height)  the page's viewport, in CSS pixels
//   scriptErrors()                uncaught errors of the page since open()
//   policyViolations()            what the page's Content-Security-Policy refused since open()
//   accessibilityViolations()     what axe-core finds on the page as it stands:
//                                 ['rule: target, target', ...]
//   close()
//   paste(text)                   the text as a clipboard paste hands it to the terminal
//   pressControl(letter)          the letter with Ctrl held down ('c', 'd'), a chord
//                                 (both added here, the same for every engine)
//
// Pages of one browser may be open at once; each operation acts on its own page.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

export const operations = [
  'open', 'type', 'press', 'chord', 'commitText', 'click', 'focus', 'pointAt', 'evaluate', 'waitFor',
  'screenshot', 'setWindowSize', 'scriptErrors', 'policyViolations', 'accessibilityViolations', 'close',
];

export const namedKeys = ['Enter', 'Backspace', 'Tab', 'Home', 'Space'];
export const modifierKeys = ['Control', 'Shift'];

export function keyName(key) {
  if (!namedKeys.includes(key)) throw new Error(`no such key: ${key}`);
  return key;
}
// A chord's key: a named key, or one letter.
export function chordKey(key) {
  return /^[a-z]$/.test(key) ? key : keyName(key);
}
export function modifierNames(modifiers) {
  const unknown = modifiers.filter((m) => !modifierKeys.includes(m));
  if (unknown.length > 0) throw new Error(`no such modifier: ${unknown.join(', ')}`);
  return modifiers;
}

// The one axe-core every engine's audit runs (@axe-core/puppeteer is given it too).
export const axeSource = readFileSync(fileURLToPath(new URL('../../node_modules/axe-core/axe.min.js', import.meta.url)), 'utf8');
export const violationLines = (violations) =>
  violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);

// The driver with paste() and pressControl(), once every other operation is there.
export function completeDriver(driver, engine) {
  const missing = operations.filter((name) => typeof driver[name] !== 'function');
  if (missing.length > 0) throw new Error(`${engine}'s driver lacks ${missing.join(', ')}`);
  return {
    ...driver,
    paste: (text) => driver.evaluate((t) => window.zentobPage.terminal.paste(t), text),
    pressControl: (letter) => driver.chord(['Control'], letter),
  };
}
