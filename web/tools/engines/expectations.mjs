// Which checks must pass in which engine and opening: the one place that says
// what make web-test accepts. Every check runs everywhere and is reported as it
// went; a check named in mayFail may fail without failing the run (it is
// reported as "not yet"), and one that passes there is reported as passing
// now. mayFail: 'every' lets every check of that place fail but those named in
// mustPass. host is the host the page must choose there (null: any host that
// runs the program).
//
// The page's one host (asyncify, on the page's own thread) runs in every
// engine and every opening: every check must pass everywhere.
export const everyCheckMustPass = true;

// Where every engine runs the checks of web/tools/page-checks.mjs.
export const pageCheckOpenings = ['served', 'static', 'file'];

const everywhere = { host: 'asyncify', mayFail: [] };
export const expectations = {
  chromium: { served: everywhere, static: everywhere, file: everywhere },
  firefox: { served: everywhere, static: everywhere, file: everywhere },
  webkitgtk: { served: everywhere, static: everywhere, file: everywhere },
};
