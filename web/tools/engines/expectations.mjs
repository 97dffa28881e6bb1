// Which checks must pass in which engine and opening: the one place that says
// what make web-test accepts. Every check runs everywhere and is reported as it
// went; a check named in mayFail may fail without failing the run (it is
// reported as "not yet"), and one that passes there is reported as passing
// now. mayFail: 'every' lets every check of that place fail but those named in
// mustPass. host is the host the page must choose there (null: any host that
// runs the program).
//
// The page needs shared memory (the worker host) or JSPI today: WebKitGTK has
// neither, and Chromium refuses the modules of a page opened as a file. Once
// one host runs everywhere, set everyCheckMustPass (or empty the mayFail lists).
export const everyCheckMustPass = false;

// Where puppeteer's engines run the checks of web/tools/page-checks.mjs.
export const pageCheckOpenings = ['served', 'static', 'file'];

export const expectations = {
  chromium: {
    served: { host: 'worker', mayFail: [] },
    // JSPI breaks at the next prompt, not in the middle of a table.
    static: { host: 'jspi', mayFail: ['break-mid-table'] },
    file: { host: null, mayFail: 'every', mustPass: ['keys', 'window-size'] },
  },
  firefox: {
    served: { host: 'worker', mayFail: [] },
    static: { host: 'jspi', mayFail: ['break-mid-table'] },
    file: { host: 'jspi', mayFail: ['break-mid-table'] },
  },
  // It says in plain words that it cannot run the page: it has neither.
  webkitgtk: {
    served: { host: null, mayFail: 'every', mustPass: ['keys', 'window-size', 'starts'] },
    static: { host: null, mayFail: 'every', mustPass: ['keys', 'window-size', 'starts'] },
    file: { host: null, mayFail: 'every', mustPass: ['keys', 'window-size'] },
  },
};
