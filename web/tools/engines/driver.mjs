// What a check may do with a page, the same in every engine. An engine's
// openPage() resolves with an object of these operations:
//
//   open(url)                     navigate and wait for the document's load event
//   type(text)                    type printable characters as keys
//   press(key)                    one named key: 'Enter', 'Backspace'
//   pressControl(letter)          the letter with Ctrl held down ('c', 'd')
//   evaluate(fn, argument)        fn(argument) in the page; its result, awaited
//   waitFor(fn, argument, { timeout })  until fn(argument) is truthy in the page
//   screenshot(path)              a PNG of the page
//   setWindowSize(width, height)  the page's viewport, in CSS pixels
//   scriptErrors()                uncaught errors of the page since open()
//   policyViolations()            what the page's Content-Security-Policy refused since open()
//   close()
//   paste(text)                   the text as a clipboard paste hands it to the terminal
//                                 (added here, the same for every engine)
export const operations = [
  'open', 'type', 'press', 'pressControl', 'evaluate', 'waitFor', 'screenshot', 'setWindowSize', 'scriptErrors', 'policyViolations', 'close',
];

export const namedKeys = ['Enter', 'Backspace'];

export function keyName(key) {
  if (!namedKeys.includes(key)) throw new Error(`no such key: ${key}`);
  return key;
}

// The driver with paste(), once every other operation is there.
export function completeDriver(driver, engine) {
  const missing = operations.filter((name) => typeof driver[name] !== 'function');
  if (missing.length > 0) throw new Error(`${engine}'s driver lacks ${missing.join(', ')}`);
  return { ...driver, paste: (text) => driver.evaluate((t) => window.zentobPage.terminal.paste(t), text) };
}
