// zentob.html: the assembled page as one file that runs opened from a
// download folder, offline: its style sheets and its classic scripts inside
// (a script the page runs at once stays where it is; the deferred one, the
// program's files first and then the page's code, goes to the end of the
// body), and the Content-Security-Policy that a <meta> element can carry,
// which allows those scripts by their hashes, its WebAssembly, and nothing
// from anywhere else.
import { createHash } from 'node:crypto';

const styleSheet = /<link rel="stylesheet" href="([^"]+)">/g;
const preload = /<link rel="preload"[^>]*>\n?/g;
const pageScript = /<script src="([^"]+)" defer><\/script>\n?/;
const firstScript = /<script src="([^"]+)"><\/script>/g;

// The policy for inline scripts of these texts.
export function metaPolicy(...scriptTexts) {
  const hashes = scriptTexts.map((text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`);
  return `default-src 'none'; script-src ${hashes.join(' ')} 'wasm-unsafe-eval'; style-src 'unsafe-inline'; ` +
    "img-src data:; base-uri 'none'; form-action 'none'";
}

// Text that cannot end or comment out the element it is put in.
function inElement(text, name) {
  return text.replaceAll(`</${name}`, `<\\/${name}`).replaceAll('<!--', '<\\!--');
}

// page: index.html as assembled; readFile(name): the text of a file beside it;
// programScript: the text of zentob-program.js.
export function selfContainedPage({ page, readFile, programScript }) {
  const script = page.match(pageScript);
  if (script === null) throw new Error('the page has no <script src=... defer>');
  const code = inElement(`${programScript}${readFile(script[1])}`, 'script');
  const atOnce = [];
  let whole = page
    .replace(pageScript, '')
    .replace(firstScript, (_, name) => {
      atOnce.push(inElement(readFile(name), 'script'));
      return `<script>${atOnce[atOnce.length - 1]}</script>`;
    })
    .replace(preload, '')
    .replace(styleSheet, (_, name) => `<style>${inElement(readFile(name), 'style')}</style>`)
    .replace('</body>', () => `<script>${code}</script>\n</body>`);
  whole = whole.replace('<meta charset="utf-8">',
    () => `<meta charset="utf-8">\n<meta http-equiv="Content-Security-Policy" content="${metaPolicy(...atOnce, code)}">`);
  return whole;
}
