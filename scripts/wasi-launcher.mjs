#!/usr/bin/env -S node --experimental-wasi-unstable-preview1 --no-warnings
// Runs a WASI module (build/wasm/zentob.wasm) under Node as if it were a
// native program, through the launcher of the npm package
// (packaging/npm/lib/launch.mjs, which says how): the end-to-end tests run the
// module behind it (ZENTOB_LAUNCHER).
//
//   scripts/wasi-launcher.mjs [BREAK OPTION] MODULE.wasm [ARGUMENT]...
//
// Ctrl-C (SIGINT) is the console break. For the tests a break can also be
// delivered at a moment that one of these options names:
//   --break-when-output-ends-with=TEXT  in the first read of standard input at
//                                       a time standard output ends with TEXT
//   --break-after-output-bytes=N        in the write to standard output that
//                                       would take it past N bytes, before any
//                                       of its bytes are written
import { parseLauncherArguments, usageExitCode, usageText } from '../packaging/npm/lib/host-decisions.mjs';
import { launch } from '../packaging/npm/lib/launch.mjs';

const command = parseLauncherArguments(process.argv.slice(2));
if (command === null) {
  process.stderr.write(usageText);
  process.exit(usageExitCode);
}
launch(command);
