// The three ways a person opens the page: from make web-serve's server (with
// its headers: the page's policy, compression, validators), from any static
// server (without them),
// and the folder's index.html as a file. start() resolves with the page's
// address (a query string may follow it) and a stop function.
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { serve } from '../static-server.mjs';

const served = (plain) => async (folder) => {
  const { server, url } = await serve(folder, { plain });
  return {
    url,
    stop: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
};

export const openings = [
  { id: 'served', what: "make web-serve's server, with its headers", start: served(false) },
  { id: 'static', what: 'a static server without those headers', start: served(true) },
  { id: 'file', what: 'index.html opened as a file', start: async (folder) => ({ url: pathToFileURL(`${folder}/index.html`).href, stop: async () => {} }) },
];

// A copy of the page's folder whose index.html runs `source` (first.js) before
// any script of its own, opened by openFolder (an opening's start); resolves
// with { url, stop }, stop removing the copy too. What runs first is seen by
// the page as a browser's own: no WebAssembly, a compile held back.
const built = fileURLToPath(new URL('../../../build/web', import.meta.url));
export async function openWithFirstScript(openFolder, source) {
  const folder = mkdtempSync(`${tmpdir()}/zentob-first-`);
  try {
    cpSync(built, folder, { recursive: true });
    writeFileSync(`${folder}/first.js`, source);
    const page = readFileSync(`${folder}/index.html`, 'utf8');
    if (!page.includes('<script src="boot.js">')) throw new Error('index.html has no boot.js to put a script before');
    writeFileSync(`${folder}/index.html`, page.replace('<script src="boot.js">', '<script src="first.js"></script>\n<script src="boot.js">'));
    for (const stored of ['index.html.gz', 'index.html.br']) rmSync(`${folder}/${stored}`, { force: true });
    const opened = await openFolder(folder);
    return { url: opened.url, stop: async () => { await opened.stop(); rmSync(folder, { recursive: true, force: true }); } };
  } catch (error) {
    rmSync(folder, { recursive: true, force: true });
    throw error;
  }
}
