// A static server for the assembled page on the loopback address (make
// web-serve, the browser test, the figures). Every answer carries the page's
// Content-Security-Policy; a file is sent as its precompressed .br or .gz
// beside it when the request accepts that encoding; a file's validators
// (ETag, Last-Modified) let a reload ask again and get 304 Not Modified, so
// that nothing unchanged is downloaded twice. With plain: true it is any
// static server: no policy, no compression, no validators.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.err': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8',
};

// The page's own scripts and its WebAssembly, nothing inline, nothing from elsewhere.
export const contentSecurityPolicy = [
  "default-src 'self'", "script-src 'self' 'wasm-unsafe-eval'", "style-src 'self' 'unsafe-inline'",
  "img-src 'self' data:", "connect-src 'self'", "object-src 'none'", "base-uri 'none'", "form-action 'none'",
  "frame-ancestors 'none'",
].join('; ');

export const pageHeaders = {
  'Content-Security-Policy': contentSecurityPolicy,
  'X-Content-Type-Options': 'nosniff',
};

// Which stored form to send: the first of br, gz that the request accepts (q > 0) and that exists.
export function chooseEncoding(acceptEncoding, available) {
  const accepted = new Map();
  for (const part of (acceptEncoding ?? '').split(',')) {
    const [name, ...parameters] = part.split(';').map((p) => p.trim().toLowerCase());
    if (name === '') continue;
    const q = parameters.find((p) => p.startsWith('q='));
    accepted.set(name, q === undefined ? 1 : Number(q.slice(2)));
  }
  const acceptable = (name) => (accepted.get(name) ?? accepted.get('*') ?? 0) > 0;
  if (acceptable('br') && available.has('br')) return 'br';
  if (acceptable('gzip') && available.has('gzip')) return 'gzip';
  return null;
}

// Whether a conditional request's validators match the file's.
export function notModified(headers, etag, lastModified) {
  const match = headers['if-none-match'];
  if (match !== undefined) return match.split(',').map((t) => t.trim().replace(/^W\//, '')).some((t) => t === etag || t === '*');
  const since = headers['if-modified-since'];
  return since !== undefined && Date.parse(since) >= Math.floor(lastModified / 1000) * 1000;
}

// A file's bytes, read again only when it has changed since.
const cache = new Map();
async function stored(path) {
  const { mtimeMs, size } = await stat(path);
  const cached = cache.get(path);
  if (cached !== undefined && cached.mtimeMs === mtimeMs && cached.body.length === size) return cached;
  const entry = { mtimeMs, body: await readFile(path) };
  cache.set(path, entry);
  return entry;
}
const storedOrNull = (path) => stored(path).catch(() => null);

const suffixes = { br: '.br', gzip: '.gz' };

async function answer(root, request, response, plain) {
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  const relative = normalize(path.endsWith('/') ? `${path}index.html` : path).replace(/^([/\\])+/, '');
  if (relative.split(sep).includes('..')) {
    response.writeHead(403).end();
    return;
  }
  const file = join(root, relative);
  const original = await storedOrNull(file);
  if (original === null) {
    response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    return;
  }
  const headers = { 'Content-Type': types[extname(relative)] ?? 'application/octet-stream' };
  if (plain) {
    response.writeHead(200, headers).end(original.body);
    return;
  }
  const forms = new Map();
  for (const [encoding, suffix] of Object.entries(suffixes)) {
    const form = await storedOrNull(`${file}${suffix}`);
    if (form !== null) forms.set(encoding, form);
  }
  const encoding = chooseEncoding(request.headers['accept-encoding'], new Set(forms.keys()));
  const body = encoding === null ? original.body : forms.get(encoding).body;
  const etag = `"${Math.floor(original.mtimeMs).toString(36)}-${original.body.length.toString(36)}${encoding === null ? '' : `-${encoding}`}"`;
  Object.assign(headers, pageHeaders, {
    'Cache-Control': 'no-cache',
    ETag: etag,
    'Last-Modified': new Date(original.mtimeMs).toUTCString(),
    Vary: 'Accept-Encoding',
    ...(encoding === null ? {} : { 'Content-Encoding': encoding }),
  });
  if (notModified(request.headers, etag, original.mtimeMs)) {
    response.writeHead(304, headers).end();
    return;
  }
  response.writeHead(200, headers).end(request.method === 'HEAD' ? undefined : body);
}

// Resolves with { server, url } once it listens; port 0 takes a free port.
export function serve(root, { port = 0, plain = false } = {}) {
  const server = createServer((request, response) => {
    answer(root, request, response, plain).catch(() => response.writeHead(500).end());
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}
