// A static server for the assembled page on the loopback address. With
// isolation (the default) every answer carries the headers that make the page
// cross-origin isolated, so that it can share memory with its worker;
// without, the page runs the program with JSPI.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.err': 'application/octet-stream',
};

export const isolationHeaders = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
  'Cross-Origin-Resource-Policy': 'same-origin',
};

// A file's bytes, read again only when it has changed since.
const cache = new Map();
async function fileBytes(path) {
  const { mtimeMs, size } = await stat(path);
  const cached = cache.get(path);
  if (cached !== undefined && cached.mtimeMs === mtimeMs && cached.body.length === size) return cached.body;
  const body = await readFile(path);
  cache.set(path, { mtimeMs, body });
  return body;
}

// Resolves with { server, url } once it listens; port 0 takes a free port.
export function serve(root, { port = 0, isolated = true } = {}) {
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const relative = normalize(path.endsWith('/') ? `${path}index.html` : path).replace(/^([/\\])+/, '');
    if (relative.split(sep).includes('..')) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await fileBytes(join(root, relative));
      response.writeHead(200, {
        'Content-Type': types[extname(relative)] ?? 'application/octet-stream',
        'Cache-Control': 'no-cache',
        ...(isolated ? isolationHeaders : {}),
      });
      response.end(body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}
