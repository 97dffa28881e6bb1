// The npm package's zentob (started by bin/zentob, which names how the
// interrupt was set when the process started: "ignored" or "break", then the
// program's arguments): zentob.wasm of the package, run by launch.mjs. When
// the user names no message file and /vexlon.err does not exist, the program
// is given the package's own vexlon.err, as if the variable named it.
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { withOwnMessageFile } from './host-decisions.mjs';
import { launch } from './launch.mjs';

const packageFile = (name) => fileURLToPath(new URL(`../${name}`, import.meta.url));
const [interrupt, ...programArguments] = process.argv.slice(2);
launch({
  modulePath: packageFile('zentob.wasm'),
  programArguments,
  environment: withOwnMessageFile(process.env, packageFile('vexlon.err'), existsSync('/vexlon.err')),
  interruptIgnored: interrupt === 'ignored',
});
