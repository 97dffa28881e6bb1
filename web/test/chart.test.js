import assert from 'node:assert/strict';
import { test } from 'node:test';
import { ErrorChart } from '../src/chart.js';
import { RecordingCanvas } from './recording-context.js';

// The square root of 2's first rows, and a target met exactly (2/1 for the root of 4).
const rows = [
  { numerator: 1, denominator: 1, error: 1 / 1 - Math.SQRT2, convergent: true },
  { numerator: 3, denominator: 2, error: 3 / 2 - Math.SQRT2, convergent: true },
  { numerator: 4, denominator: 3, error: 4 / 3 - Math.SQRT2, convergent: false },
  { numerator: 7, denominator: 5, error: 7 / 5 - Math.SQRT2, convergent: true },
  { numerator: 17, denominator: 12, error: 17 / 12 - Math.SQRT2, convergent: true },
  { numerator: 41, denominator: 29, error: 41 / 29 - Math.SQRT2, convergent: true },
  { numerator: 1393, denominator: 985, error: 1393 / 985 - Math.SQRT2, convergent: false },
];
const exactRow = { numerator: 2, denominator: 1, error: 0, convergent: true };

function chartOf(width, height, table, pixelRatio = 1) {
  const canvas = new RecordingCanvas(width, height);
  const chart = new ErrorChart(canvas, { schedule: (draw) => draw(), pixelRatio: () => pixelRatio, ink: () => '#d8dce4' });
  chart.startTable('a table');
  for (const row of table) chart.addRow(row);
  return { canvas, chart, g: canvas.context };
}

// The value-to-place maps read back from the numbers the axes show.
function axesOf(g) {
  const frame = g.strokes.find((s) => s.path[0]?.rect !== undefined).path[0].rect;
  const [left, top, right, bottom] = frame;
  const numbers = g.texts.filter((t) => /^-?\d+$/.test(t.text)).map((t) => ({ value: Number(t.text), ...t.box }));
  const xTicks = numbers.filter((t) => t.top >= bottom).map((t) => ({ value: t.value, at: (t.left + t.right) / 2 }));
  const yTicks = numbers.filter((t) => t.right <= left).map((t) => ({ value: t.value, at: (t.top + t.bottom) / 2 }));
  const map = (ticks) => {
    const [a, b] = [ticks[0], ticks[ticks.length - 1]];
    return (v) => a.at + ((v - a.value) / (b.value - a.value)) * (b.at - a.at);
  };
  assert.ok(xTicks.length >= 2 && yTicks.length >= 2, 'both axes show at least two numbers');
  return { frame: { left, top, right, bottom }, sx: map(xTicks), sy: map(yTicks), xTicks, yTicks };
}

// Every point drawn, in the order drawn, whether a fill holds one or a run of them.
const arcs = (g) => g.fills.flatMap((f) => f.path.filter((p) => p.arc !== undefined).map((p) => ({ style: f.style, ...p, center: p.arc })));
const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

test('the canvas follows its box, in device pixels, when the box changes either way', () => {
  const { canvas, chart } = chartOf(420, 260, rows, 2);
  assert.deepEqual([canvas.width, canvas.height], [840, 520]);
  canvas.box = { width: 300, height: 500 };
  chart.draw();
  assert.deepEqual([canvas.width, canvas.height], [600, 1000]);
  canvas.box = { width: 420, height: 260 };
  chart.draw();
  assert.deepEqual([canvas.width, canvas.height], [840, 520]);
});

for (const [width, height] of [[600, 300], [300, 600], [260, 220]]) {
  test(`each row is a point where its denominator and error put it on the axes shown (${width}×${height})`, () => {
    const { g } = chartOf(width, height, rows);
    const { sx, sy, frame } = axesOf(g);
    const drawn = arcs(g);
    assert.equal(drawn.length, rows.length);
    rows.forEach((row, i) => {
      const { center: [x, y], radius, style } = drawn[i];
      assert.ok(Math.abs(x - sx(Math.log10(row.denominator))) < 0.5, `row ${i} x ${x} against ${sx(Math.log10(row.denominator))}`);
      assert.ok(Math.abs(y - sy(Math.log10(Math.abs(row.error)))) < 0.5, `row ${i} y ${y} against ${sy(Math.log10(Math.abs(row.error)))}`);
      assert.ok(x >= frame.left && x <= frame.right && y >= frame.top && y <= frame.bottom, `row ${i} inside the plot`);
      assert.equal(radius, row.convergent ? 3.5 : 2);
      assert.equal(style, row.convergent ? '#ff6b5a' : '#5ab0ff');
    });
  });
}

test('a row with no error is a small triangle standing on the bottom edge at its denominator', () => {
  const { g } = chartOf(500, 280, [exactRow]);
  const { sx, frame } = axesOf(g);
  const triangle = g.fills.find((f) => f.path.some((p) => p.close));
  assert.ok(triangle !== undefined, 'a triangle is drawn');
  const corners = triangle.path.filter((p) => p.move || p.line).map((p) => p.move ?? p.line);
  const xs = corners.map((c) => c[0]);
  const ys = corners.map((c) => c[1]);
  assert.deepEqual([Math.max(...xs) - Math.min(...xs), Math.max(...ys) - Math.min(...ys)], [8, 6], 'its width and height');
  assert.equal(Math.max(...ys), frame.bottom, 'on the bottom edge');
  assert.ok(Math.abs((Math.max(...xs) + Math.min(...xs)) / 2 - sx(0)) < 0.5, 'at log10 1');
  assert.equal(triangle.style, '#ff6b5a');
});

test('the dashed line 1/q² runs from (0, 0) to (the last tick, −2 times it), inside the plot', () => {
  const { g } = chartOf(600, 300, rows);
  const { sx, sy, xTicks } = axesOf(g);
  const line = g.strokes.find((s) => s.dash.length > 0);
  const [from, to] = [line.path[0].move, line.path[1].line];
  const xMax = xTicks[xTicks.length - 1].value;
  assert.ok(Math.hypot(from[0] - sx(0), from[1] - sy(0)) < 0.5 && Math.hypot(to[0] - sx(xMax), to[1] - sy(-2 * xMax)) < 0.5);
  assert.ok(g.clips.length > 0, 'drawn clipped to the plot');
});

for (const [width, height, table] of [[600, 300, rows], [240, 200, rows], [1200, 900, [...rows, exactRow]], [300, 200, []]]) {
  test(`no text covers another, the plot or lies outside the canvas; both axes are labelled (${width}×${height}, ${table.length} rows)`, () => {
    const { g } = chartOf(width, height, table);
    const { frame } = axesOf(g);
    const labels = g.texts.map((t) => t.text);
    assert.ok(labels.includes('log10 denominator') && labels.includes('log10 |error|'), `labels ${labels}`);
    const yLabel = g.texts.find((t) => t.text === 'log10 |error|').box;
    assert.ok(yLabel.bottom - yLabel.top > yLabel.right - yLabel.left, 'the y label runs upwards');
    for (const [i, t] of g.texts.entries()) {
      assert.ok(t.box.left >= 0 && t.box.top >= 0 && t.box.right <= width && t.box.bottom <= height, `${t.text} inside the canvas`);
      assert.ok(!overlap(t.box, frame), `${t.text} outside the plot`);
      for (const other of g.texts.slice(i + 1)) assert.ok(!overlap(t.box, other.box), `${t.text} and ${other.text} apart`);
    }
  });
}

test('the point under the pointer, or chosen by the arrow keys, is named with its error', () => {
  const names = [];
  const canvas = new RecordingCanvas(600, 300);
  const chart = new ErrorChart(canvas, { schedule: (draw) => draw(), pixelRatio: () => 1, ink: () => '#fff', onFocusPoint: (t) => names.push(t) });
  chart.startTable('t');
  for (const row of rows) chart.addRow({ ...row, errorText: `E${row.denominator}` });
  const [x, y] = arcs(canvas.context)[3].center;
  assert.equal(chart.pointAt(x + 3, y - 2), 3);
  assert.equal(chart.pointAt(x + 30, y + 30), null);
  chart.focusPoint(3);
  assert.equal(names.at(-1), '7/5: error E5, a convergent');
  assert.ok(chart.key('ArrowLeft'));
  assert.equal(names.at(-1), '4/3: error E3');
  assert.ok(chart.key('End') && names.at(-1).startsWith('1393/985'));
  assert.ok(chart.key('ArrowRight') && names.at(-1).startsWith('1393/985'), 'stays on the last');
  assert.ok(!chart.key('a'));
  const rings = canvas.context.strokes.filter((s) => s.path.some((p) => p.arc));
  assert.equal(rings.length, 1, 'the chosen point is ringed');
});

test('the canvas reports how many points and convergents it shows', () => {
  const { canvas, chart } = chartOf(400, 300, rows);
  assert.deepEqual(chart.summary(), { points: 7, convergents: 5 });
  assert.deepEqual([canvas.dataset.points, canvas.dataset.convergents], ['7', '5']);
});

// A chart whose frames come when the test says, as the browser's do.
function chartWithFrames(width, height) {
  const frames = [];
  const canvas = new RecordingCanvas(width, height);
  const chart = new ErrorChart(canvas, { schedule: (draw) => frames.push(draw), pixelRatio: () => 1, ink: () => '#d8dce4' });
  const frame = () => {
    for (const draw of frames.splice(0)) draw();
  };
  return { canvas, chart, g: canvas.context, frame };
}

// What the fills paint, in order: each point's kind and place, each triangle's corners.
const pointsOf = (g) => g.fills.flatMap((f) => f.path.filter((p) => !p.move || f.path.every((q) => q.arc === undefined))
  .map((p) => JSON.stringify({ style: f.style, ...p })));

test('rows drawn a few at a time, frame by frame, give the picture of one whole drawing, and a frame draws only its new rows', () => {
  const { chart, g, frame } = chartWithFrames(600, 300);
  chart.startTable('t');
  frame();
  // The first rows keep the axes where they are; the last one widens them.
  const batches = [rows.slice(0, 2), rows.slice(2, 5), rows.slice(5, 6), rows.slice(6), [exactRow]];
  let before = 0;
  for (const [i, batch] of batches.entries()) {
    for (const row of batch) chart.addRow(row);
    assert.equal(arcs(g).length, before, 'nothing drawn before the frame');
    frame();
    const drawnNow = arcs(g).length - before;
    if (i === 2) assert.equal(drawnNow, batch.length, 'a frame whose axes stay draws only its new points');
    before = arcs(g).length;
  }
  const incremental = pointsOf(g);
  const frames = g.texts.length;
  chart.draw();
  assert.deepEqual(incremental, pointsOf(g));
  assert.equal(frames, g.texts.length, 'the axes drawn once since the last whole drawing');
  // One fill for each run of points of one kind (the triangle its own).
  const kinds = [...rows, exactRow].map((r) => (r.error === 0 ? 'zero' : r.convergent));
  assert.equal(g.fills.length, kinds.filter((k, i) => i === 0 || k !== kinds[i - 1] || k === 'zero').length);
});

test('one frame draws however many rows came before it, and a wait draws at once', () => {
  const { canvas, chart, g, frame } = chartWithFrames(600, 300);
  chart.startTable('t');
  for (const row of rows) chart.addRow(row);
  chart.drawNow();
  assert.equal(arcs(g).length, rows.length);
  assert.deepEqual([canvas.dataset.points, canvas.dataset.convergents], [String(rows.length), '5']);
  frame();
  assert.equal(arcs(g).length, rows.length, 'the frame that was asked for draws nothing again');
  chart.focusPoint(2);
  frame();
  assert.equal(arcs(g).length, rows.length, 'a new focus draws everything again, each point once');
});

test('rows on the same half pixel as the last point of their kind drawn there are drawn once; another kind between them draws the next again', () => {
  const { g } = chartOf(600, 300, [
    ...Array.from({ length: 300 }, () => ({ numerator: 7, denominator: 5, error: 7 / 5 - Math.SQRT2, convergent: false })),
    { numerator: 7, denominator: 5, error: 7 / 5 - Math.SQRT2, convergent: true },
    { numerator: 7, denominator: 5, error: 7 / 5 - Math.SQRT2, convergent: false },
    { numerator: 3, denominator: 2, error: 3 / 2 - Math.SQRT2, convergent: false },
  ]);
  assert.deepEqual(arcs(g).map((a) => a.style), ['#5ab0ff', '#ff6b5a', '#5ab0ff', '#5ab0ff']);
});
