// The picture beside the table: the last table's rows as they arrive, log10
// of the error's magnitude against log10 of the denominator, one point a
// row, the convergents marked, and the line of 1/q^2 for reference. A row with
// no error at all sits on the bottom edge as a triangle. The title and the
// legend are the page's text beside the canvas, so nothing drawn here can
// cover them; inside, the axes' numbers and labels stay outside the plot,
// where the points are.

export const margin = { left: 62, right: 12, top: 10, bottom: 46 };
export const pointRadius = { convergent: 3.5, other: 2 };
export const zeroMarker = { height: 6, halfWidth: 4 };
export const colours = { convergent: '#ff6b5a', other: '#5ab0ff', reference: '#c8a040', focus: '#ffffff' };
const font = '12px monospace';
// Room a tick's number needs, so that neighbours never touch.
const yTickSpacing = 18;
const xTickSpacing = 34;

// The extent of a table's points, kept as rows come so that a frame never
// looks at every point: the largest x, and the smallest and largest finite y.
export class Extent {
  constructor() {
    this.xHigh = 0;
    this.yLow = Infinity;
    this.yHigh = -Infinity;
  }

  add({ x, y }) {
    this.xHigh = Math.max(this.xHigh, x);
    if (Number.isFinite(y)) {
      this.yLow = Math.min(this.yLow, y);
      this.yHigh = Math.max(this.yHigh, y);
    }
  }
}

// Where the rows go in a plot of width × height (CSS pixels), given their
// extent: the ranges of both axes and the maps from values to places.
export function chartLayout(extent, width, height) {
  const xMax = Math.max(1, Math.ceil(extent.xHigh));
  const yMin = Math.floor(Math.min(-2 * xMax, extent.yLow) - 0.5);
  const yMax = Math.ceil(Math.max(0, extent.yHigh));
  const plot = { left: margin.left, top: margin.top, width: width - margin.left - margin.right, height: height - margin.top - margin.bottom };
  const sx = (x) => plot.left + (x / xMax) * plot.width;
  const sy = (y) => plot.top + ((yMax - Math.max(y, yMin)) / (yMax - yMin)) * plot.height;
  const yStep = Math.max(1, Math.ceil((yMax - yMin) / Math.max(1, Math.floor(plot.height / yTickSpacing))));
  const xStep = Math.max(1, Math.ceil(xMax / Math.max(1, Math.floor(plot.width / xTickSpacing))));
  return { xMax, yMin, yMax, plot, sx, sy, yStep, xStep };
}

// Two layouts put every point at the same place.
const sameLayout = (a, b) => a.xMax === b.xMax && a.yMin === b.yMin && a.yMax === b.yMax &&
  a.plot.width === b.plot.width && a.plot.height === b.plot.height;

export class ErrorChart {
  // The environment is the browser's unless a test gives its own.
  constructor(canvas, {
    schedule = (callback) => requestAnimationFrame(callback),
    pixelRatio = () => window.devicePixelRatio || 1,
    ink = (element) => getComputedStyle(element).color || '#ddd',
    onFocusPoint = () => {},
  } = {}) {
    this.canvas = canvas;
    this.environment = { schedule, pixelRatio, ink };
    this.onFocusPoint = onFocusPoint;
    this.title = '';
    this.clear();
  }

  clear() {
    this.points = [];
    this.extent = new Extent();
    this.convergents = 0;
    this.focused = null;
    this.onFocusPoint(null);
    this.scheduleDraw({ whole: true });
  }

  startTable(title) {
    this.title = title;
    this.clear();
  }

  // A row: its numerator, denominator, error (a number), errorText (as the
  // program wrote it) and whether it is a convergent.
  addRow({ numerator, denominator, error, errorText = String(error), convergent }) {
    // Counted as they come: a count over all the points at every drawing made
    // a table's drawing quadratic in its rows.
    if (convergent) this.convergents += 1;
    const point = {
      x: Math.log10(Math.abs(denominator)),
      y: error === 0 ? -Infinity : Math.log10(Math.abs(error)),
      convergent, numerator, denominator, errorText,
    };
    this.points.push(point);
    this.extent.add(point);
    this.scheduleDraw();
  }

  // What a test reads: the points drawn and how many are convergents.
  summary() {
    return { points: this.points.length, convergents: this.convergents };
  }

  // The words for a point, as the page shows them beside the chart.
  describe(index) {
    const p = this.points[index];
    return `${p.numerator}/${p.denominator}: error ${p.errorText}${p.convergent ? ', a convergent' : ''}`;
  }

  // Where each point is drawn, in CSS pixels of the canvas.
  places() {
    const { width, height } = this.canvas.getBoundingClientRect();
    const { sx, sy } = chartLayout(this.extent, width, height);
    return this.points.map((p) => ({ x: sx(p.x), y: sy(p.y), convergent: p.convergent }));
  }

  // The point nearest to (x, y) in CSS pixels of the canvas within reach, or null.
  pointAt(x, y, reach = 8) {
    const { width, height } = this.canvas.getBoundingClientRect();
    const { sx, sy } = chartLayout(this.extent, width, height);
    let best = null;
    let bestDistance = reach;
    this.points.forEach((p, i) => {
      const distance = Math.hypot(sx(p.x) - x, sy(p.y) - y);
      if (distance <= bestDistance) {
        best = i;
        bestDistance = distance;
      }
    });
    return best;
  }

  focusPoint(index) {
    this.focused = index === null || this.points.length === 0 ? null : Math.max(0, Math.min(this.points.length - 1, index));
    this.onFocusPoint(this.focused === null ? null : this.describe(this.focused));
    this.scheduleDraw({ whole: true });
  }

  // Arrow keys, Home and End go through the points; true when the key was one of them.
  key(name) {
    const last = this.points.length - 1;
    const at = this.focused ?? last;
    const to = { ArrowRight: at + 1, ArrowUp: at + 1, ArrowLeft: at - 1, ArrowDown: at - 1, Home: 0, End: last }[name];
    if (to === undefined) return false;
    this.focusPoint(to);
    return true;
  }

  // At most one drawing a frame, however many rows came. A frame draws only
  // the points that came since the last one, on top of what is drawn, unless
  // the axes moved, the box changed (whole: the page's resize) or the focus
  // moved: then it draws everything again. Drawing the new points over the
  // old in the order they came gives the picture a whole drawing gives.
  scheduleDraw({ whole = false } = {}) {
    if (whole) this.wholePending = true;
    if (this.drawPending) return;
    this.drawPending = true;
    this.environment.schedule(() => this.drawFrame());
  }

  drawFrame() {
    if (!this.drawPending) return;
    this.drawPending = false;
    const last = this.drawn;
    if (this.wholePending || last === undefined || last.points > this.points.length) {
      this.draw();
      return;
    }
    const layout = chartLayout(this.extent, last.width, last.height);
    if (!sameLayout(layout, last.layout)) {
      this.draw();
      return;
    }
    if (last.points === this.points.length || layout.plot.width <= 0 || layout.plot.height <= 0) return;
    const g = this.canvas.getContext('2d');
    g.setTransform(last.ratio, 0, 0, last.ratio, 0, 0);
    this.drawPoints(g, layout, last.points);
    this.drawnAll(layout, last);
  }

  // A drawing still waiting for its frame, drawn now (where the page tells
  // that the program waits, and what it shows should be whole).
  drawNow() {
    this.drawFrame();
  }

  // What the canvas shows, for whoever reads the page from outside.
  drawnAll(layout, { width, height, ratio }) {
    this.drawn = { points: this.points.length, layout, width, height, ratio };
    this.canvas.dataset.points = String(this.points.length);
    this.canvas.dataset.convergents = String(this.convergents);
  }

  // The canvas's pixels follow its box (which the page's layout sets, never the canvas).
  fitCanvas() {
    const ratio = this.environment.pixelRatio();
    const { width, height } = this.canvas.getBoundingClientRect();
    const w = Math.max(1, Math.round(width * ratio));
    const h = Math.max(1, Math.round(height * ratio));
    if (this.canvas.width !== w || this.canvas.height !== h) {
      this.canvas.width = w;
      this.canvas.height = h;
    }
    return { width, height, ratio };
  }

  // Everything, from a clear canvas.
  draw() {
    this.wholePending = false;
    const size = this.fitCanvas();
    const { width, height, ratio } = size;
    const g = this.canvas.getContext('2d');
    g.setTransform(ratio, 0, 0, ratio, 0, 0);
    g.clearRect(0, 0, width, height);
    const layout = chartLayout(this.extent, width, height);
    this.drawnAll(layout, size);
    if (layout.plot.width <= 0 || layout.plot.height <= 0) return;
    const ink = this.environment.ink(this.canvas);
    g.font = font;
    g.fillStyle = ink;
    g.strokeStyle = ink;
    this.drawAxes(g, layout);
    this.drawReference(g, layout);
    this.drawPoints(g, layout, 0);
  }

  drawAxes(g, { xMax, yMin, yMax, sx, sy, plot, yStep, xStep }) {
    g.save();
    g.globalAlpha = 0.6;
    g.strokeRect(plot.left, plot.top, plot.width, plot.height);
    g.globalAlpha = 1;
    g.textAlign = 'right';
    g.textBaseline = 'middle';
    for (let y = yMax; y >= yMin; y -= yStep) g.fillText(String(y), plot.left - 6, sy(y));
    g.textAlign = 'center';
    g.textBaseline = 'top';
    for (let x = 0; x <= xMax; x += xStep) g.fillText(String(x), sx(x), plot.top + plot.height + 5);
    g.fillText('log10 denominator', plot.left + plot.width / 2, plot.top + plot.height + 26);
    g.translate(14, plot.top + plot.height / 2);
    g.rotate(-Math.PI / 2);
    g.textBaseline = 'middle';
    g.fillText('log10 |error|', 0, 0);
    g.restore();
  }

  // 1/q^2: log10 error = -2 log10 q, inside the plot only.
  drawReference(g, { xMax, sx, sy, plot }) {
    g.save();
    g.beginPath();
    g.rect(plot.left, plot.top, plot.width, plot.height);
    g.clip();
    g.setLineDash([4, 4]);
    g.strokeStyle = colours.reference;
    g.beginPath();
    g.moveTo(sx(0), sy(0));
    g.lineTo(sx(xMax), sy(-2 * xMax));
    g.stroke();
    g.restore();
  }

  // The points from index first on, in their order: a run of points of one
  // kind is one path filled once (the same picture as one fill a point, for
  // a tenth of the canvas's work); a zero-error triangle and the focus ring
  // end a run. A long table puts hundreds of rows on the same few pixels: a
  // point on the same half pixel as the last one drawn there, and of its
  // kind, adds nothing to be seen and is not drawn again (places() and
  // pointAt() still count every row).
  drawPoints(g, { sx, sy }, first) {
    if (first === 0) this.lastAtCell = new Map();
    const lastAtCell = this.lastAtCell;
    let runStyle = null;
    const endRun = () => {
      if (runStyle !== null) g.fill();
      runStyle = null;
    };
    for (let i = first; i < this.points.length; ++i) {
      const p = this.points[i];
      const x = sx(p.x);
      const y = sy(p.y);
      const style = p.convergent ? colours.convergent : colours.other;
      if (!Number.isFinite(p.y)) {
        endRun();
        g.fillStyle = style;
        g.beginPath();
        g.moveTo(x, y - zeroMarker.height);
        g.lineTo(x - zeroMarker.halfWidth, y);
        g.lineTo(x + zeroMarker.halfWidth, y);
        g.closePath();
        g.fill();
      } else {
        const cell = Math.round(2 * x) * 65536 + Math.round(2 * y);
        if (lastAtCell.get(cell) === style && i !== this.focused) continue;
        lastAtCell.set(cell, style);
        if (style !== runStyle) {
          endRun();
          g.fillStyle = style;
          g.beginPath();
          runStyle = style;
        }
        const radius = p.convergent ? pointRadius.convergent : pointRadius.other;
        g.moveTo(x + radius, y);
        g.arc(x, y, radius, 0, 2 * Math.PI);
      }
      if (i === this.focused) {
        endRun();
        g.save();
        g.strokeStyle = colours.focus;
        g.lineWidth = 1.5;
        g.beginPath();
        g.arc(x, y, 7, 0, 2 * Math.PI);
        g.stroke();
        g.restore();
      }
    }
    endRun();
  }
}
