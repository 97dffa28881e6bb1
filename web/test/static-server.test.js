// The page's server (make web-serve): its policy, its precompressed files
// chosen by Accept-Encoding, its validators and 304, and the plain mode that
// stands for any static server.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { brotliCompressSync, gzipSync } from 'node:zlib';
import { chooseEncoding, contentSecurityPolicy, notModified, serve } from '../tools/static-server.mjs';

test('the encoding: br before gzip, only what the request accepts and what is stored', () => {
  const both = new Set(['br', 'gzip']);
  const cases = [
    ['gzip, deflate, br', both, 'br'],
    ['gzip, deflate', both, 'gzip'],
    ['br;q=0, gzip', both, 'gzip'],
    ['br', new Set(['gzip']), null],
    ['', both, null],
    [undefined, both, null],
    ['*', both, 'br'],
    ['*;q=0', both, null],
    ['identity', both, null],
    [' GZIP ; q=0.5', both, 'gzip'],
  ];
  for (const [accepted, stored, chosen] of cases) assert.equal(chooseEncoding(accepted, stored), chosen, String(accepted));
});

test('a conditional request matches by ETag first, else by date', () => {
  const modified = Date.parse('2026-01-02T03:04:05.678Z');
  assert.equal(notModified({ 'if-none-match': '"a"' }, '"a"', modified), true);
  assert.equal(notModified({ 'if-none-match': 'W/"a", "b"' }, '"b"', modified), true);
  assert.equal(notModified({ 'if-none-match': '"a"', 'if-modified-since': 'Fri, 02 Jan 2026 03:04:05 GMT' }, '"b"', modified), false);
  assert.equal(notModified({ 'if-modified-since': 'Fri, 02 Jan 2026 03:04:05 GMT' }, '"b"', modified), true);
  assert.equal(notModified({ 'if-modified-since': 'Fri, 02 Jan 2026 03:04:04 GMT' }, '"b"', modified), false);
  assert.equal(notModified({}, '"b"', modified), false);
});

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    request(url, { headers }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject).end();
  });
}

test('served: the policy, the stored compressed form, and 304 for a reload', async () => {
  const root = mkdtempSync(join(tmpdir(), 'zentob-serve-'));
  const text = 'zentob '.repeat(100);
  writeFileSync(join(root, 'page.js'), text);
  writeFileSync(join(root, 'page.js.gz'), gzipSync(text));
  writeFileSync(join(root, 'page.js.br'), brotliCompressSync(text));
  writeFileSync(join(root, 'index.html'), '<!doctype html>');
  const { server, url } = await serve(root);
  const plain = await serve(root, { plain: true });
  try {
    const br = await get(`${url}page.js`, { 'accept-encoding': 'gzip, br' });
    assert.equal(br.status, 200);
    assert.equal(br.headers['content-encoding'], 'br');
    assert.equal(br.headers['content-type'], 'text/javascript; charset=utf-8');
    assert.deepEqual(br.body, brotliCompressSync(text));
    assert.equal(br.headers['content-security-policy'], contentSecurityPolicy);
    assert.match(br.headers.vary, /Accept-Encoding/);
    const gz = await get(`${url}page.js`, { 'accept-encoding': 'gzip' });
    assert.equal(gz.headers['content-encoding'], 'gzip');
    assert.notEqual(gz.headers.etag, br.headers.etag);
    const identity = await get(`${url}page.js`);
    assert.equal(identity.headers['content-encoding'], undefined);
    assert.equal(identity.body.toString(), text);
    const again = await get(`${url}page.js`, { 'accept-encoding': 'gzip, br', 'if-none-match': br.headers.etag });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
    const byDate = await get(`${url}page.js`, { 'if-modified-since': identity.headers['last-modified'] });
    assert.equal(byDate.status, 304);
    assert.equal((await get(url)).body.toString(), '<!doctype html>');
    assert.equal((await get(`${url}missing.js`)).status, 404);
    assert.equal((await get(`${url}%E0%A4%A`)).status, 400);
    const asAnyServer = await get(`${plain.url}page.js`, { 'accept-encoding': 'gzip, br' });
    assert.equal(asAnyServer.body.toString(), text);
    assert.equal(asAnyServer.headers['content-security-policy'], undefined);
    assert.equal(asAnyServer.headers['content-encoding'], undefined);
  } finally {
    server.close();
    plain.server.close();
    rmSync(root, { recursive: true, force: true });
  }
});

test('the policy allows the page\'s own scripts and WebAssembly, and nothing inline or from elsewhere', () => {
  const directives = new Map(contentSecurityPolicy.split('; ').map((d) => [d.split(' ')[0], d.split(' ').slice(1)]));
  assert.deepEqual(directives.get('script-src'), ["'self'", "'wasm-unsafe-eval'"]);
  assert.deepEqual(directives.get('default-src'), ["'self'"]);
  assert.deepEqual(directives.get('object-src'), ["'none'"]);
});
