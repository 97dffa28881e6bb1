// The page: a terminal in cooked mode in front of the program, which runs on
// this thread (asyncify-host.js, started through program-start.js), and the
// chart of the last table beside it. The page's state is on window.zentobPage
// for whoever drives it from outside, the browser test among them.

import { choice, startProgram } from './program-start.js';
import { Terminal } from './vendor/xterm.mjs';
import { FitAddon } from './vendor/addon-fit.mjs';
import { ErrorChart } from './chart.js';
import { LineDiscipline } from './line-discipline.js';
import { forEachRun } from './output-gather.js';
import { TableReader } from './table-rows.js';

const status = document.getElementById('status');
const chart = new ErrorChart(document.getElementById('chart'));
const terminal = new Terminal({ scrollback: 20000, fontSize: 14, cursorBlink: true, convertEol: false });
const fit = new FitAddon();
terminal.loadAddon(fit);
terminal.open(document.getElementById('terminal'));
fit.fit();
terminal.focus();

const fitLater = () => requestAnimationFrame(() => {
  fit.fit();
  chart.scheduleDraw();
});
window.addEventListener('resize', fitLater);
new ResizeObserver(fitLater).observe(document.getElementById('terminal'));

const page = {
  host: null,
  state: 'loading',
  exitCode: null,
  runs: 0,
  readyMilliseconds: null,
  programMilliseconds: null,
  stdout: [],
  stdoutLength: 0,
  stderr: [],
  async stdoutDigest() {
    const whole = new Uint8Array(this.stdoutLength);
    let at = 0;
    for (const piece of this.stdout) {
      whole.set(piece, at);
      at += piece.length;
    }
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', whole));
    return [...digest].map((b) => b.toString(16).padStart(2, '0')).join('');
  },
  chart: () => chart.summary(),
  terminal,
};
window.zentobPage = page;
page.host = choice.host;

function showStatus(state, text) {
  page.state = state;
  status.dataset.state = state;
  status.textContent = text;
}

// After everything written so far is drawn.
function afterDrawn(callback) {
  terminal.write('', callback);
}

let tables = 0;
const tableReader = new TableReader({
  onTable: () => chart.startTable(`table ${++tables} of run ${page.runs}`),
  onRow: (row) => chart.addRow(row),
});

function showOutput(flush, drawn) {
  forEachRun(flush, (fd, bytes) => {
    if (fd === 1) {
      page.stdout.push(bytes);
      page.stdoutLength += bytes.length;
      tableReader.feed(bytes);
    } else {
      page.stderr.push(bytes);
    }
    terminal.write(bytes);
  });
  afterDrawn(drawn);
}

// The running program's input: lines the ring had no room for wait here.
let input = null;
const waitingRecords = [];
function offerWaitingRecords() {
  while (input !== null && waitingRecords.length > 0 && input.putRecord(waitingRecords[0])) waitingRecords.shift();
  if (input !== null && waitingRecords.length > 0) setTimeout(offerWaitingRecords, 10);
}

const discipline = new LineDiscipline();
terminal.onData((data) => {
  if (page.state === 'ended') {
    if (/[\r\n]/.test(data)) start().catch((error) => failed(String(error)));
    return;
  }
  if (page.state !== 'running' && page.state !== 'waiting') return;
  for (const event of discipline.feed(data)) {
    if (event.echo !== undefined) terminal.write(event.echo);
    else if (event.line !== undefined) {
      if (page.state === 'waiting') showStatus('running', `zentob is running (${page.host} host).`);
      waitingRecords.push(event.line);
      offerWaitingRecords();
    } else if (event.break) {
      // A terminal discards the typed-ahead lines when it delivers the break.
      waitingRecords.length = 0;
      input?.requestBreak();
    }
  }
});

function ended(code, programMilliseconds) {
  input = null;
  page.programMilliseconds = programMilliseconds;
  afterDrawn(() => {
    page.exitCode = code;
    terminal.write(`\x1b[2m[zentob ended with exit code ${code}; Enter starts it again]\x1b[0m`);
    showStatus('ended', `zentob ended with exit code ${code}. Press Enter to start it again.`);
  });
}

function failed(message) {
  input = null;
  showStatus('failed', `zentob stopped: ${message}`);
}

function waitingForLine() {
  afterDrawn(() => {
    if (page.state !== 'running' && page.state !== 'waiting') return;
    if (page.readyMilliseconds === null) page.readyMilliseconds = performance.now();
    showStatus('waiting', `zentob (${page.host} host) is waiting for a line.`);
  });
}

function beginRun() {
  page.runs += 1;
  page.exitCode = null;
  page.stdout = [];
  page.stdoutLength = 0;
  page.stderr = [];
  tables = 0;
  waitingRecords.length = 0;
  discipline.take();
  showStatus('running', `zentob is running (${page.host} host).`);
}


async function start() {
  beginRun();
  const session = await startProgram({ onOutput: showOutput, onWaiting: waitingForLine });
  input = session.input;
  session.finished.then(({ code, programMilliseconds }) => ended(code, programMilliseconds),
    (error) => failed(String(error?.message ?? error)));
  offerWaitingRecords();
}

if (choice.host === 'none') {
  showStatus('unsupported', choice.message);
  terminal.write(choice.message.replace(/\n/g, '\r\n'));
} else {
  start().catch((error) => failed(String(error?.message ?? error)));
}
