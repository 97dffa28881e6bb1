// What the page starts before anything else: the program is fetched and
// compiled while the terminal's code is still being set up, and its command
// line and environment are read from the page's address. page.js calls
// startProgram for each run.

import { startAsyncifyHost } from './asyncify-host.js';
import { chooseHost } from './host-choice.js';
import { parsePageQuery } from './page-query.js';
import { loadProgram } from './program-files.js';

const query = parsePageQuery(self.location?.search ?? '');
export const programArguments = query.args;
export const programEnvironment = query.env;

const offered = chooseHost({ hasWebAssembly: typeof WebAssembly === 'object' });
// { host: 'asyncify' }, or { host: 'none', message } where the page cannot run the program.
export const choice = query.problem === null ? offered : { host: 'none', message: query.problem };

const program = choice.host === 'none' ? null : loadProgram();
program?.catch(() => {});

// Starts one run: onOutput(flush, drawn) gets the program's output and calls
// drawn() once the terminal has drawn it, onWaiting() runs whenever the
// program waits for a line. Resolves with { input, finished } once the
// program runs: input.putRecord(bytes) hands over a line (true: taken),
// input.requestBreak() is Ctrl-C; finished resolves with
// { code, programMilliseconds }.
export async function startProgram({ onOutput, onWaiting }) {
  const { module, files } = await program;
  return startAsyncifyHost({ module, files, args: programArguments, env: programEnvironment, onOutput, onWaiting });
}
