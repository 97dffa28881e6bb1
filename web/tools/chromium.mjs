// Debian's chromium, headless, started the same way by the browser test and
// the figures: found on PATH or in CHROMIUM, a fresh profile, no network
// features, no sandbox only when running as root (where it cannot start one).
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';
import { freshFolder, removeFolder } from './engines/processes.mjs';

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this name
    }
  }
  throw new Error('chromium not found: install it (scripts/install-deps.sh web) or set CHROMIUM');
}

export function chromiumArguments({ asRoot = process.getuid?.() === 0 } = {}) {
  return [
    '--disable-background-networking', '--disable-component-update', '--no-first-run', '--disable-gpu',
    '--no-default-browser-check', '--disable-dev-shm-usage',
    ...(asRoot ? ['--no-sandbox'] : []),
  ];
}

// The browser and a function that closes it and removes its profile.
export async function launchChromium() {
  const profile = freshFolder('chromium');
  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath: chromiumPath(),
      headless: true,
      userDataDir: profile,
      args: chromiumArguments(),
      protocolTimeout: 120000,
    });
  } catch (error) {
    removeFolder(profile);
    throw error;
  }
  const close = async () => {
    await browser.close().catch(() => {});
    removeFolder(profile);
  };
  return { browser, close };
}
