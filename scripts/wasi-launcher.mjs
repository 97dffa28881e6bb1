// Runs a WASI module (build/wasm/zentob.wasm) under Node's WASI as if it were a
// native program: its standard input, output and error are the process's, its
// arguments follow the module's path, its environment is the process's, and the
// host's root directory is preopened as "/", so that /vexlon.err and any
// absolute path in the \vexlon.err variable name the same files as natively.
// A relative path is taken from "/" (the module has no working directory of
// its own). The exit code is the module's.
//
//   node --no-warnings scripts/wasi-launcher.mjs build/wasm/zentob.wasm [ARGUMENT]...
import { readFileSync } from 'node:fs';
import { WASI } from 'node:wasi';

const [modulePath, ...programArguments] = process.argv.slice(2);
if (modulePath === undefined) {
  process.stderr.write('usage: node --no-warnings wasi-launcher.mjs MODULE.wasm [ARGUMENT]...\n');
  process.exit(2);
}

const wasi = new WASI({
  version: 'preview1',
  args: [modulePath, ...programArguments],
  env: process.env,
  preopens: { '/': '/' },
  returnOnExit: true,
});
const module = await WebAssembly.compile(readFileSync(modulePath));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
process.exitCode = wasi.start(instance);
