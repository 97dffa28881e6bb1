// The time the WASI module takes for one session under Node, the program alone:
// from the call of its entry to its exit, after Node has started and compiled
// the module, with standard input from a file and standard output and error
// to /dev/null. Prints milliseconds; run it in a fresh process for each
// measurement, so that no run inherits code that an earlier one made hot.
// With cpu after the input it prints the processor time the process took
// meanwhile instead (user and system, every thread of it), which a crowded
// machine's waits for a processor do not lengthen.
//
//   node --no-warnings bench/wasm/sweep_time.mjs MODULE.wasm INPUT [cpu]
import { closeSync, openSync, readFileSync } from 'node:fs';
import { performance } from 'node:perf_hooks';
import { WASI } from 'node:wasi';

const [modulePath, inputPath, clock = 'wall'] = process.argv.slice(2);
const input = openSync(inputPath, 'r');
const sink = openSync('/dev/null', 'w');
const wasi = new WASI({
  version: 'preview1',
  args: [modulePath],
  env: { '\\vexlon.err': '/nonexistent/vexlon.err' },
  stdin: input,
  stdout: sink,
  stderr: sink,
  returnOnExit: true,
});
const module = await WebAssembly.compile(readFileSync(modulePath));
// wasiImport, not getImportObject(), which Node 18 lacks.
const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
const now = clock === 'cpu' ? () => { const { user, system } = process.cpuUsage(); return (user + system) / 1000; } : () => performance.now();
const started = now();
const exitCode = wasi.start(instance);
const elapsed = now() - started;
closeSync(input);
closeSync(sink);
if (exitCode !== 0) {
  process.stderr.write(`sweep_time: the session ended with exit code ${exitCode}\n`);
  process.exit(1);
}
process.stdout.write(`${elapsed.toFixed(2)}\n`);
