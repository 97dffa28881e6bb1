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

function endEverything() {
  for (const pid of groups) {
    try {
      process.kill(-pid, 'SIGKILL');
    } catch {
      // already gone
    }
  }
  groups.clear();
  for (const folder of folders) rmSync(folder, { recursive: true, force: true });
  folders.clear();
}
process.on('exit', endEverything);

// A new, empty folder under the system's temporary folder, removed at exit at the latest.
export function freshFolder(name) {
  const folder = mkdtempSync(join(tmpdir(), `zentob-${name}-`));
  folders.add(folder);
  return folder;
}

export function removeFolder(folder) {
  rmSync(folder, { recursive: true, force: true });
  folders.delete(folder);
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
