// Debian's WebKitGTK: webkit2gtk-driver's WebKitWebDriver starting its
// MiniBrowser in automation mode, on an X display of Xvfb's, driven through
// selenium-webdriver as a remote W3C WebDriver (nothing downloaded, no driver
// manager). The runner starts Xvfb and the driver itself, each in a process
// group of its own, and ends both on close or exit; the driver and the
// browsers it starts get a fresh folder for their configuration, data and cache.
import { closeSync, existsSync, mkdirSync, openSync, readdirSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { Builder } from 'selenium-webdriver';
import { completeDriver } from './driver.mjs';
import { freshFolder, poll, removeFolder, startGroup } from './processes.mjs';
import { sessionTurns, webdriverDriver } from './webdriver-driver.mjs';

const startBound = 30000;
const shrunkToolbar = '* { font-size: 1px; padding: 0; margin: 0; min-width: 0; min-height: 0; border-width: 0; }\n' +
  'image { -gtk-icon-transform: scale(0.05); }\n';

// The MiniBrowser of the newest webkit2gtk-4.x API under /usr/lib/<triple>/.
export function miniBrowserPath() {
  if (process.env.MINIBROWSER) return process.env.MINIBROWSER;
  const found = [];
  for (const triple of readdirSync('/usr/lib')) {
    let entries = [];
    try {
      entries = readdirSync(join('/usr/lib', triple));
    } catch {
      continue;
    }
    for (const api of entries.filter((e) => /^webkit2gtk-4\.\d+$/.test(e))) {
      const path = join('/usr/lib', triple, api, 'MiniBrowser');
      if (existsSync(path)) found.push(path);
    }
  }
  if (found.length === 0) throw new Error('no /usr/lib/*/webkit2gtk-4.*/MiniBrowser: install webkit2gtk-driver (scripts/install-deps.sh web) or set MINIBROWSER');
  return found.sort().at(-1);
}

export const webkitCapabilities = (binary) => ({
  browserName: 'MiniBrowser',
  'webkitgtk:browserOptions': { binary, args: ['--automation'] },
});

// Xvfb on the first free display, once it says which (-displayfd).
async function startXvfb(log) {
  const xvfb = startGroup('Xvfb', ['-displayfd', '3', '-screen', '0', '2560x1600x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', log, log, 'pipe'] });
  let said = '';
  const display = new Promise((resolve) => xvfb.child.stdio[3].on('data', (chunk) => {
    said += chunk;
    if (said.includes('\n')) resolve(said.trim());
  }));
  const bound = new Promise((resolve) => setTimeout(resolve, startBound, 'timeout')).then(() => 'timeout');
  const outcome = await Promise.race([display, xvfb.exited.then(() => 'exited'), xvfb.failed.then(() => 'failed'), bound]);
  if (!/^\d+$/.test(outcome)) {
    await xvfb.stop();
    throw new Error(`Xvfb did not start (${outcome}); install xvfb (scripts/install-deps.sh web)`);
  }
  return { display: `:${outcome}`, stop: xvfb.stop };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function startDriver(environment, log) {
  const port = await freePort();
  const driver = startGroup('WebKitWebDriver', [`--port=${port}`], { env: environment, stdio: ['ignore', log, log] });
  let gone = null;
  driver.exited.then((how) => { gone = `exited (${how.code ?? how.signal})`; });
  driver.failed.then((error) => { gone = error.message; });
  const url = `http://127.0.0.1:${port}`;
  try {
    await poll(async () => {
      if (gone !== null) return gone;
      const answer = await fetch(`${url}/status`);
      return (await answer.json()).value?.ready === true ? 'ready' : undefined;
    }, { timeout: startBound, what: 'WebKitWebDriver ready' }).then((state) => {
      if (state !== 'ready') throw new Error(`WebKitWebDriver ${state}; install webkit2gtk-driver (scripts/install-deps.sh web)`);
    });
  } catch (error) {
    await driver.stop();
    throw error;
  }
  return { url, stop: driver.stop };
}

export const webkitgtk = {
  id: 'webkitgtk',
  async launch({ logFolder }) {
    const binary = miniBrowserPath();
    const profile = freshFolder('webkitgtk');
    const log = openSync(join(logFolder, 'webkitgtk.log'), 'w');
    const stops = [];
    const close = async () => {
      for (const stop of stops.reverse()) await stop();
      closeSync(log);
      removeFolder(profile);
    };
    try {
      // MiniBrowser's toolbar would hold its window at least 447 px wide: shrunk
      // to nothing, a phone's 390 px viewport can be had.
      mkdirSync(join(profile, 'config', 'gtk-3.0'), { recursive: true });
      writeFileSync(join(profile, 'config', 'gtk-3.0', 'gtk.css'), shrunkToolbar);
      const xvfb = await startXvfb(log);
      stops.push(xvfb.stop);
      const driver = await startDriver({
        ...process.env,
        DISPLAY: xvfb.display,
        XDG_CONFIG_HOME: join(profile, 'config'),
        XDG_DATA_HOME: join(profile, 'data'),
        XDG_CACHE_HOME: join(profile, 'cache'),
        NO_AT_BRIDGE: '1',
      }, log);
      stops.push(driver.stop);
      // WebKitWebDriver holds one session at a time: a page is a window of it,
      // and its first window stays open (closing the last would end the session).
      const session = await new Builder().usingServer(driver.url).withCapabilities(webkitCapabilities(binary)).build();
      stops.push(() => session.quit().catch(() => {}));
      const turns = sessionTurns(session);
      const home = await session.getWindowHandle();
      const openPage = async () => {
        const handle = await turns.inWindow(home, async () => {
          await session.switchTo().newWindow('window');
          turns.forget();
          // Shown before it is used: a window not yet shown may lose the size it is given.
          await poll(async () => ((await session.executeScript('return document.visibilityState;')) === 'visible' ? true : undefined),
            { timeout: startBound, what: 'a new window shown' });
          return session.getWindowHandle();
        });
        return completeDriver(webdriverDriver(session, handle, turns), 'webkitgtk');
      };
      const version = `MiniBrowser ${(await session.getCapabilities()).get('browserVersion')}`;
      return { version, openPage, close };
    } catch (error) {
      await close();
      throw error;
    }
  },
};
