// The page: a terminal in cooked mode in front of the program, which runs on
// this thread (asyncify-host.js, started through program-start.js), and beside
// it the last table's chart, continued fraction, copy and downloads. The page's state is on window.zentobPage
// for whoever drives it from outside, the browser test among them.

import { choice, startProgram } from './program-start.js';
import { Terminal } from './vendor/xterm.mjs';
import { FitAddon } from './vendor/addon-fit.mjs';
import { ErrorChart } from './chart.js';
import { formatContinuedFraction } from './continued-fraction.js';
import { copyText, download, isCopyKey } from './page-controls.js';
import { LastTable, textBytes } from './table-export.js';
import { fontSizeFor, largestFontSize, terminalSizeFor } from './terminal-fit.js';
import { LineDiscipline } from './line-discipline.js';
import { forEachRun } from './output-gather.js';
import { TableReader } from './table-rows.js';
import { syncViewportOncePerFrame } from './viewport-sync.js';
import { pacedFrames } from './frame-pacing.js';

const element = (id) => document.getElementById(id);
const status = element('status');
const chartPoint = element('chart-point');
const chartPointHint = chartPoint.textContent;
// The chart is drawn at most ten times a second while a table arrives, and at once when the program waits.
const chart = new ErrorChart(element('chart'), {
  schedule: pacedFrames(100),
  onFocusPoint: (text) => { chartPoint.textContent = text ?? chartPointHint; },
});
const terminal = new Terminal({ scrollback: 20000, fontSize: largestFontSize, cursorBlink: true, convertEol: false });
const fit = new FitAddon();
terminal.loadAddon(fit);
terminal.open(element('terminal'));
terminal.textarea?.setAttribute('aria-label', 'zentob terminal input');
syncViewportOncePerFrame(terminal);

// The terminal's font and size follow its box, which only the window sizes.
const terminalBox = element('terminal-box');
// A cell's width per pixel of font size, measured once at the largest size so
// that the font chosen depends on the box's width alone (xterm's renderer
// dimensions, which its fit addon reads too; 0.6 is a monospace font's).
const cellWidthPerPixel = (() => {
  const width = terminal._core?._renderService?.dimensions?.css?.cell?.width;
  return width > 0 ? width / largestFontSize : 0.6;
})();
function fitTerminal() {
  // The terminal's own scroll bar takes a little of the width.
  const fontSize = fontSizeFor(terminalBox.clientWidth - 16, cellWidthPerPixel);
  if (terminal.options.fontSize !== fontSize) terminal.options.fontSize = fontSize;
  const proposed = fit.proposeDimensions();
  if (proposed === undefined || !Number.isFinite(proposed.cols) || !Number.isFinite(proposed.rows)) return;
  const { cols, rows } = terminalSizeFor(proposed);
  if (cols !== terminal.cols || rows !== terminal.rows) terminal.resize(cols, rows);
}
fitTerminal();
terminal.focus();

let fitPending = false;
const fitLater = () => {
  if (fitPending) return;
  fitPending = true;
  requestAnimationFrame(() => {
    fitPending = false;
    fitTerminal();
    chart.scheduleDraw({ whole: true });
  });
};
window.addEventListener('resize', fitLater);
new ResizeObserver(fitLater).observe(terminalBox);
new ResizeObserver(fitLater).observe(element('canvas-box'));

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
  chartPlaces: () => chart.places(),
  terminal,
  table: null,
  copied: null,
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
const lastTable = new LastTable();
page.table = lastTable;
const tableButtons = ['copy-table', 'download-text', 'download-csv'].map(element);
function showContinuedFraction() {
  const expansion = lastTable.continuedFraction();
  element('continued-fraction-terms').textContent = expansion === null ? 'none yet' : formatContinuedFraction(expansion);
}
const tableReader = new TableReader({
  onTable: (header) => {
    const title = `Table ${++tables} of run ${page.runs}`;
    lastTable.start(header);
    chart.startTable(title);
    element('chart-title').textContent = title;
    for (const button of tableButtons) button.disabled = false;
    showContinuedFraction();
  },
  onRow: (row, line, fields) => {
    const { numerator, denominator, error, convergent } = lastTable.add(row, line, fields);
    chart.addRow({ numerator, denominator, error, errorText: fields[3], convergent });
  },
  onEnd: showContinuedFraction,
});

async function copyShown(text) {
  if (await copyText(text)) page.copied = text;
}
element('copy-table').addEventListener('click', () => copyShown(lastTable.text()));
element('download-text').addEventListener('click', () => download('zentob-table.txt', textBytes(lastTable.text()), 'text/plain'));
element('download-csv').addEventListener('click', () => download('zentob-table.csv', textBytes(lastTable.csv()), 'text/csv'));

const canvas = element('chart');
canvas.addEventListener('pointermove', (event) => {
  const box = canvas.getBoundingClientRect();
  const at = chart.pointAt(event.clientX - box.left, event.clientY - box.top);
  if (at !== null) chart.focusPoint(at);
});
canvas.addEventListener('keydown', (event) => {
  if (chart.key(event.key)) event.preventDefault();
});
canvas.addEventListener('focus', () => {
  if (chart.focused === null) chart.key('End');
});

const readerMode = element('reader-mode');
readerMode.addEventListener('change', () => { terminal.options.screenReaderMode = readerMode.checked; });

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
// What the keyboard, a paste or a key button sends the program.
function typed(data) {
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
}
terminal.onData(typed);
for (const button of document.querySelectorAll('#keys button[data-send]')) {
  button.addEventListener('click', () => {
    typed(button.dataset.send);
    terminal.focus();
  });
}
// Tab and Shift-Tab leave the terminal; Ctrl-C (or Ctrl-Shift-C) over a selection copies it.
terminal.attachCustomKeyEventHandler((event) => {
  if (event.key === 'Tab') return false;
  if (isCopyKey(event) && terminal.hasSelection()) {
    event.preventDefault();
    copyShown(terminal.getSelection());
    return false;
  }
  return true;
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
    chart.drawNow();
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
