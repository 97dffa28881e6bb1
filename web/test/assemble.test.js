// The assembled page (web/tools/assemble.mjs) from the real module: its
// files, their precompressed forms, and the self-contained zentob.html.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { isSuspendable } from '../src/asyncify-host.js';
import { metaPolicy } from '../tools/self-contained.mjs';

const repository = dirname(dirname(dirname(fileURLToPath(import.meta.url))));
const work = mkdtempSync(join(tmpdir(), 'zentob-assemble-'));
const output = join(work, 'web');
execFileSync(process.execPath, [join(repository, 'web/tools/assemble.mjs'),
  process.env.ZENTOB_WASM ?? join(repository, 'build/wasm/zentob.wasm'), join(repository, 'share/vexlon.err'), output]);
process.on('exit', () => rmSync(work, { recursive: true, force: true }));
const text = (name) => readFileSync(join(output, name), 'utf8');
const files = ['index.html', 'boot.js', 'page.css', 'vendor/xterm.css', 'zentob.js', 'zentob.wasm', 'vexlon.err',
  'zentob-program.js', 'zentob.html', 'LICENSE', 'vendor/xterm.LICENSE', 'vendor/addon-fit.LICENSE'];

test('the assembled page names the version of VERSION', () => {
  const version = readFileSync(join(repository, 'VERSION'), 'utf8').split('\n')[0].trim();
  for (const page of ['index.html', 'zentob.html']) {
    assert.match(text(page), new RegExp(`<span id="version">${version.replaceAll('.', '\\.')}</span>`));
    assert.doesNotMatch(text(page), /@ZENTOB_VERSION@/);
  }
});

test('every file is there, with a .gz and a .br of the same bytes beside it', () => {
  for (const name of files) {
    const bytes = readFileSync(join(output, name));
    assert.deepEqual(gunzipSync(readFileSync(join(output, `${name}.gz`))), bytes, `${name}.gz`);
    assert.deepEqual(brotliDecompressSync(readFileSync(join(output, `${name}.br`))), bytes, `${name}.br`);
  }
  assert.equal(text('LICENSE'), readFileSync(join(repository, 'LICENSE'), 'utf8'));
  assert.equal(existsSync(join(output, 'page.js')), false, 'modules are bundled, not shipped');
});

test('the page runs classic scripts of its own only, and its module is the suspendable one', () => {
  const page = text('index.html');
  assert.deepEqual([...page.matchAll(/<script\b[^>]*>/g)].map((m) => m[0]), ['<script src="boot.js">', '<script src="zentob.js" defer>']);
  assert.doesNotMatch(page, /type="module"|modulepreload|https?:/);
  assert.equal(isSuspendable(new WebAssembly.Module(readFileSync(join(output, 'zentob.wasm')))), true);
  // The script for a page opened as a file holds the same two files.
  const scope = {};
  new Function('self', text('zentob-program.js'))(scope);
  assert.deepEqual(Buffer.from(scope.zentobProgramFiles['zentob.wasm'], 'base64'), readFileSync(join(output, 'zentob.wasm')));
  assert.deepEqual(Buffer.from(scope.zentobProgramFiles['vexlon.err'], 'base64'), readFileSync(join(repository, 'share/vexlon.err')));
});

test('zentob.html holds everything, allows its scripts by hash, and is at most 300 KB gzipped', () => {
  const page = text('zentob.html');
  const fetching = [...page.matchAll(/<(?:link|script|img)\b[^>]*\b(?:href|src)=[^>]*>/g)].map((m) => m[0]).filter((tag) => !tag.includes('href="data:'));
  assert.deepEqual(fetching, [], 'elements that fetch a file');
  const scripts = [...page.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((m) => m[1]);
  assert.equal(scripts.length, 2);
  const policy = page.match(/<meta http-equiv="Content-Security-Policy" content="([^"]+)">/);
  assert.notEqual(policy, null);
  assert.equal(policy[1], metaPolicy(...scripts));
  const [boot, code] = scripts.map((script) => createHash('sha256').update(script, 'utf8').digest('base64'));
  assert.ok(policy[1].includes(`script-src 'sha256-${boot}' 'sha256-${code}' 'wasm-unsafe-eval';`), policy[1]);
  assert.equal(scripts[0], text('boot.js'));
  assert.match(scripts[1], /^self\.zentobProgramFiles=/);
  assert.ok(gzipSync(Buffer.from(page), { level: 9 }).length <= 300 * 1024);
});
