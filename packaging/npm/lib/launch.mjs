// Runs a WASI module (zentob.wasm) as if it were a native program: its
// arguments follow the module's path, its environment is the one given, its
// standard streams are the process's, passed as bytes, and its exit code is
// the process's. The module runs in a worker thread (worker.mjs), so that the
// main thread stays free to take SIGINT: Ctrl-C reaches the program as its
// console break (exit code 254) at a prompt and in the middle of a table
// alike, where a module on the main thread would leave Node to die of the
// signal. Node resets every signal at start-up, so an interrupt the process
// was started with ignored is named by the caller (`interruptIgnored`) and
// then stays ignored.
import { Worker } from 'node:worker_threads';
import { createInputChannel, signalInterrupt, standardInputReader } from './input-channel.mjs';

const noBreaks = { whenOutputEndsWith: null, afterOutputBytes: null };

export function launch({ modulePath, programArguments = [], environment = process.env, breaks = noBreaks,
  interruptIgnored = false }) {
  const channel = createInputChannel();
  process.on('SIGINT', interruptIgnored ? () => {} : () => signalInterrupt(channel));
  const worker = new Worker(new URL('./worker.mjs', import.meta.url), {
    workerData: { modulePath, programArguments, environment: { ...environment }, breaks, channel },
    // The worker's own streams are left unread: the parent would otherwise
    // open its process.stdout and stderr, which makes descriptors 1 and 2
    // non-blocking under the module's writes.
    stdout: true,
    stderr: true,
  });
  const serveRead = standardInputReader(channel);
  worker.on('message', (message) => serveRead(message.read));
  worker.on('error', (error) => {
    process.stderr.write(`zentob: ${error.message}\n`);
    process.exit(70);
  });
  // A read of standard input may still wait on the main thread's side.
  worker.on('exit', (code) => process.exit(code));
}
