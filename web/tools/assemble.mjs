// Assembles the page into one folder that any static host can serve:
//   node web/tools/assemble.mjs WASM MESSAGE_FILE OUTPUT_DIRECTORY
// The page's own files, the program, its message file, and xterm.js from
// web/node_modules (npm ci first).
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const [wasm, messages, output] = process.argv.slice(2);
if (output === undefined) {
  console.error('usage: assemble.mjs WASM MESSAGE_FILE OUTPUT_DIRECTORY');
  process.exit(2);
}
const web = dirname(dirname(fileURLToPath(import.meta.url)));
rmSync(output, { recursive: true, force: true });
mkdirSync(join(output, 'vendor'), { recursive: true });
for (const name of readdirSync(join(web, 'src'))) copyFileSync(join(web, 'src', name), join(output, name));
// The page shows the release's version, from its one home.
const version = readFileSync(join(dirname(web), 'VERSION'), 'utf8').split('\n')[0].trim();
const page = join(output, 'index.html');
writeFileSync(page, readFileSync(page, 'utf8').replaceAll('@ZENTOB_VERSION@', version));
copyFileSync(wasm, join(output, 'zentob.wasm'));
copyFileSync(messages, join(output, 'vexlon.err'));
const modules = join(web, 'node_modules', '@xterm');
copyFileSync(join(modules, 'xterm', 'lib', 'xterm.mjs'), join(output, 'vendor', 'xterm.mjs'));
copyFileSync(join(modules, 'xterm', 'css', 'xterm.css'), join(output, 'vendor', 'xterm.css'));
copyFileSync(join(modules, 'xterm', 'LICENSE'), join(output, 'vendor', 'xterm.LICENSE'));
copyFileSync(join(modules, 'addon-fit', 'lib', 'addon-fit.mjs'), join(output, 'vendor', 'addon-fit.mjs'));
copyFileSync(join(modules, 'addon-fit', 'LICENSE'), join(output, 'vendor', 'addon-fit.LICENSE'));
