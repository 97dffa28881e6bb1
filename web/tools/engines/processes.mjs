// What the engines leave behind, taken back whatever happens: the profile
// folders they are given and the processes the runner starts itself (Xvfb,
// WebKitWebDriver and, in its process group, the MiniBrowser it starts).
// Each process is started in a group of its own and ended by that group's id
// when the runner exits, also when it exits on its whole-run timeout.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const groups = new Set();
const folders = new Set();
const closers = new Set();

// Must not throw: the exit listeners after this one (puppeteer's, which end
// its browsers) would not run.
function endEverything() {
  for (const pid of groups) {
    try {
      process.kill(-pid, 'SIGKILL');
    } catch {
      // already gone
    }
  }
  groups.clear();
  for (const folder of folders) {
    try {
      rmSync(folder, { recursive: true, force: true, maxRetries: 5 });
    } catch {
      // a browser still writing into it as it ends
    }
  }
  folders.clear();
}
process.on('exit', endEverything);

// Something to close at the end of the run, as a browser is; returns the function that forgets it again.
export function closeAtEnd(close) {
  closers.add(close);
  return () => closers.delete(close);
}

export const run = { ending: false };

// Closes what closeAtEnd() holds, each within `bound` ms, then exits; run.ending tells the rest to stop.
export async function exitClosing(code, bound = 10000) {
  run.ending = true;
  await Promise.all([...closers].map((close) => Promise.race([
    Promise.resolve().then(close).catch(() => {}), new Promise((resolve) => setTimeout(resolve, bound)),
  ])));
  process.exit(code);
}

// A new, empty folder under the system's temporary folder, removed at exit at the latest.
export function freshFolder(name) {
  const folder = mkdtempSync(join(tmpdir(), `zentob-${name}-`));
  folders.add(folder);
  return folder;
}

// Kept for the exit when a browser still writes into it as it ends.
export function removeFolder(folder) {
  try {
    rmSync(folder, { recursive: true, force: true, maxRetries: 5 });
    folders.delete(folder);
  } catch {
    // tried again at exit
  }
}

// Starts a program in a process group of its own; stop() ends the group.
export function startGroup(command, args, options = {}) {
  const child = spawn(command, args, { ...options, detached: true });
  groups.add(child.pid);
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
  const failed = new Promise((resolve) => child.once('error', resolve));
  const stop = async () => {
    if (!groups.delete(child.pid)) return;
    try {
      process.kill(-child.pid, 'SIGTERM');
    } catch {
      return;
    }
    const timer = setTimeout(() => {
      try {
        process.kill(-child.pid, 'SIGKILL');
      } catch {
        // gone meanwhile
      }
    }, 5000);
    await exited;
    clearTimeout(timer);
  };
  return { child, exited, failed, stop };
}

// Resolves with what attempt() resolves to first other than undefined, trying
// again on a rejection or undefined every `every` ms; rejects after `timeout` ms
// with the last reason it had.
export async function poll(attempt, { timeout, every = 20, what }) {
  const deadline = Date.now() + timeout;
  let last = 'nothing yet';
  for (;;) {
    try {
      const value = await attempt();
      if (value !== undefined) return value;
    } catch (error) {
      last = error?.message ?? String(error);
    }
    if (Date.now() > deadline) throw new Error(`${what}: not within ${timeout} ms (last: ${last})`);
    await new Promise((resolve) => setTimeout(resolve, every));
  }
}
