// What the page starts before anything else: the page imports this module
// first, so it runs before the terminal's code is even evaluated. The worker
// fetches and compiles the program itself and starts it at once; the page
// takes the worker's messages only after this same evaluation has set up the
// terminal, so none is missed.

import { chooseHost } from './host-choice.js';
import { hasJspi } from './jspi-host.js';
import { loadProgram } from './program-files.js';
import { ChannelWriter, createChannelBuffer } from './shared-channel.js';

// Undrawn output above which the program waits in its write, as on a slow terminal.
const outputWindow = 1 << 18;

export const choice = chooseHost({
  crossOriginIsolated: self.crossOriginIsolated === true,
  hasSharedArrayBuffer: typeof SharedArrayBuffer === 'function',
  hasJspi: hasJspi(),
});

// The program's arguments and environment: ?args=/R60 and ?env=NAME=VALUE
// (repeatable), for instance env=\vexlon.err=/elsewhere.err.
const query = new URLSearchParams(location.search);
export const programArguments = ['zentob', ...(query.get('args') ?? '').split(' ').filter((a) => a !== '')];
export const programEnvironment = query.getAll('env').map((entry) => {
  const equals = entry.indexOf('=');
  return equals < 0 ? [entry, ''] : [entry.slice(0, equals), entry.slice(equals + 1)];
});

// Started by the page's first script where the page is isolated (index.html).
export const worker = choice.host === 'worker' ? (self.zentobWorker ?? new Worker('worker-host.js', { type: 'module' })) : null;

// Starts one run of the program in the worker; its input is the returned writer.
export function startWorkerRun() {
  const shared = createChannelBuffer();
  worker.postMessage({ type: 'run', shared, args: programArguments, env: programEnvironment, window: outputWindow });
  return new ChannelWriter(shared);
}

export const firstWorkerRun = worker === null ? null : startWorkerRun();
export const programForPage = choice.host === 'jspi' ? loadProgram() : null;
