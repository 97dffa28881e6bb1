// Assembles the page into one folder that any static host can serve and that
// runs opened as a file too:
//   node web/tools/assemble.mjs WASM MESSAGE_FILE OUTPUT_DIRECTORY
// Tools: esbuild (bundles the page's modules and xterm.js from web/node_modules,
// npm ci first, into the classic script zentob.js) and binaryen's wasm-opt
// (the page's copy of the module, transformed so that the page's host can
// suspend it: asyncify-host.js). The folder holds:
//   index.html, page.css, vendor/xterm.css, boot.js, zentob.js   the page
//   zentob.wasm, vexlon.err                               the program and its message file
//   zentob-program.js   the same two files in a classic script, for a page opened as a file
//   zentob.html         all of it in one file, with its own Content-Security-Policy
//   LICENSE, vendor/*.LICENSE
// and beside each file its .gz and .br, for a server that sends them as they are.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { selfContainedPage } from './self-contained.mjs';

const [wasm, messages, output] = process.argv.slice(2);
if (output === undefined) {
  console.error('usage: assemble.mjs WASM MESSAGE_FILE OUTPUT_DIRECTORY');
  process.exit(2);
}
const web = dirname(dirname(fileURLToPath(import.meta.url)));
const repository = dirname(web);
const xterm = join(web, 'node_modules', '@xterm');
rmSync(output, { recursive: true, force: true });
mkdirSync(join(output, 'vendor'), { recursive: true });

// The page's modules as they stand in web/src, with xterm.js where page.js imports it.
const staging = mkdtempSync(join(tmpdir(), 'zentob-assemble-'));
try {
  for (const name of readdirSync(join(web, 'src'))) copyFileSync(join(web, 'src', name), join(staging, name));
  mkdirSync(join(staging, 'vendor'));
  copyFileSync(join(xterm, 'xterm', 'lib', 'xterm.mjs'), join(staging, 'vendor', 'xterm.mjs'));
  copyFileSync(join(xterm, 'addon-fit', 'lib', 'addon-fit.mjs'), join(staging, 'vendor', 'addon-fit.mjs'));
  execFileSync('esbuild', [join(staging, 'page.js'), '--bundle', '--format=iife', '--target=es2020', '--minify',
    '--log-level=warning', `--outfile=${join(output, 'zentob.js')}`], { stdio: ['ignore', 'inherit', 'inherit'] });
} finally {
  rmSync(staging, { recursive: true, force: true });
}

// The page shows the release's version, from its one home.
const version = readFileSync(join(repository, 'VERSION'), 'utf8').split('\n')[0].trim();
writeFileSync(join(output, 'index.html'),
  readFileSync(join(web, 'src', 'index.html'), 'utf8').replaceAll('@ZENTOB_VERSION@', version));
copyFileSync(join(web, 'src', 'page.css'), join(output, 'page.css'));
copyFileSync(join(web, 'src', 'boot.js'), join(output, 'boot.js'));
copyFileSync(join(xterm, 'xterm', 'css', 'xterm.css'), join(output, 'vendor', 'xterm.css'));
copyFileSync(join(repository, 'LICENSE'), join(output, 'LICENSE'));
copyFileSync(join(xterm, 'xterm', 'LICENSE'), join(output, 'vendor', 'xterm.LICENSE'));
copyFileSync(join(xterm, 'addon-fit', 'LICENSE'), join(output, 'vendor', 'addon-fit.LICENSE'));

// Every read and write of the program may suspend it; nothing else does.
execFileSync('wasm-opt', [wasm, '--asyncify',
  '--pass-arg=asyncify-imports@wasi_snapshot_preview1.fd_read,wasi_snapshot_preview1.fd_write',
  '-O3', '-o', join(output, 'zentob.wasm')]);
copyFileSync(messages, join(output, 'vexlon.err'));
const programFiles = {
  'zentob.wasm': readFileSync(join(output, 'zentob.wasm')).toString('base64'),
  'vexlon.err': readFileSync(join(output, 'vexlon.err')).toString('base64'),
};
const programScript = `self.zentobProgramFiles=${JSON.stringify(programFiles)};\n`;
writeFileSync(join(output, 'zentob-program.js'), programScript);

writeFileSync(join(output, 'zentob.html'), selfContainedPage({
  page: readFileSync(join(output, 'index.html'), 'utf8'),
  readFile: (name) => readFileSync(join(output, name), 'utf8'),
  programScript,
}));

// Precompressed beside each file, at the strongest settings: made once, sent many times.
function filesBelow(directory) {
  return readdirSync(directory).flatMap((name) => {
    const path = join(directory, name);
    return statSync(path).isDirectory() ? filesBelow(path) : [path];
  });
}
for (const path of filesBelow(output)) {
  const bytes = readFileSync(path);
  writeFileSync(`${path}.gz`, gzipSync(bytes, { level: 9 }));
  writeFileSync(`${path}.br`, brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }));
}
console.log(`${relative(process.cwd(), output) || '.'}: zentob.html ${statSync(join(output, 'zentob.html')).size} bytes, ` +
  `${statSync(join(output, 'zentob.html.gz')).size} gzipped`);
