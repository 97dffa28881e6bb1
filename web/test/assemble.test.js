// The assembled page shows the version of the file VERSION.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const repository = dirname(dirname(dirname(fileURLToPath(import.meta.url))));

test('the assembled page names the version of VERSION', () => {
  const work = mkdtempSync(join(tmpdir(), 'zentob-assemble-'));
  try {
    const wasm = join(work, 'stand-in.wasm');
    writeFileSync(wasm, new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
    const output = join(work, 'web');
    execFileSync(process.execPath, [join(repository, 'web/tools/assemble.mjs'), wasm,
      join(repository, 'share/vexlon.err'), output]);
    const version = readFileSync(join(repository, 'VERSION'), 'utf8').split('\n')[0].trim();
    const page = readFileSync(join(output, 'index.html'), 'utf8');
    assert.match(page, new RegExp(`<span id="version">${version.replaceAll('.', '\\.')}</span>`));
    assert.doesNotMatch(page, /@ZENTOB_VERSION@/);
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
});
