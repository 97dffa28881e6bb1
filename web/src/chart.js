// The picture beside the table: the last table's rows as they arrive, log10
// of the error's magnitude against log10 of the denominator, one point a
// row, the convergents marked, and the line of 1/q^2 for reference. A row with
// no error at all sits on the bottom edge as a triangle.

import { ConvergentMarker } from './convergents.js';

const margin = { left: 52, right: 14, top: 28, bottom: 40 };

export class ErrorChart {
  constructor(canvas) {
    this.canvas = canvas;
    this.title = '';
    this.clear();
  }

  clear() {
    this.points = [];
    this.convergents = 0;
    this.marker = new ConvergentMarker();
    this.scheduleDraw();
  }

  startTable(title) {
    this.title = title;
    this.clear();
  }

  addRow({ denominator, error }) {
    const convergent = this.marker.isConvergent(denominator, error);
    // Counted as they come: a count over all the points at every row made a
    // table's drawing quadratic in its rows.
    if (convergent) this.convergents += 1;
    this.points.push({
      x: Math.log10(Math.abs(denominator)),
      y: error === 0 ? -Infinity : Math.log10(Math.abs(error)),
      convergent,
    });
    this.scheduleDraw();
  }

  // What a test reads: the points drawn and how many are convergents.
  summary() {
    return { points: this.points.length, convergents: this.convergents };
  }

  scheduleDraw() {
    const { points, convergents } = this.summary();
    this.canvas.dataset.points = String(points);
    this.canvas.dataset.convergents = String(convergents);
    if (this.drawPending) return;
    this.drawPending = true;
    requestAnimationFrame(() => {
      this.drawPending = false;
      this.draw();
    });
  }

  fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const { width, height } = this.canvas.getBoundingClientRect();
    const w = Math.max(1, Math.round(width * ratio));
    const h = Math.max(1, Math.round(height * ratio));
    if (this.canvas.width !== w || this.canvas.height !== h) {
      this.canvas.width = w;
      this.canvas.height = h;
    }
    return { width, height, ratio };
  }

  draw() {
    const { width, height, ratio } = this.fitCanvas();
    const g = this.canvas.getContext('2d');
    g.setTransform(ratio, 0, 0, ratio, 0, 0);
    g.clearRect(0, 0, width, height);
    const style = getComputedStyle(this.canvas);
    const ink = style.color || '#ddd';
    g.font = '12px monospace';
    g.fillStyle = ink;
    g.strokeStyle = ink;
    g.fillText(this.title || 'log10 |error| against log10 denominator', margin.left, 16);
    const finite = this.points.filter((p) => Number.isFinite(p.y));
    const xMax = Math.max(1, Math.ceil(Math.max(0, ...this.points.map((p) => p.x))));
    const yMin = Math.floor(Math.min(-2 * xMax, ...finite.map((p) => p.y)) - 0.5);
    const yMax = Math.ceil(Math.max(0, ...finite.map((p) => p.y)));
    const plotW = width - margin.left - margin.right;
    const plotH = height - margin.top - margin.bottom;
    if (plotW <= 0 || plotH <= 0) return;
    const sx = (x) => margin.left + (x / xMax) * plotW;
    const sy = (y) => margin.top + ((yMax - Math.max(y, yMin)) / (yMax - yMin)) * plotH;
    this.drawAxes(g, { xMax, yMin, yMax, sx, sy, plotW, plotH });
    // 1/q^2: log10 error = -2 log10 q.
    g.save();
    g.setLineDash([4, 4]);
    g.strokeStyle = '#c8a040';
    g.beginPath();
    g.moveTo(sx(0), sy(0));
    g.lineTo(sx(xMax), sy(-2 * xMax));
    g.stroke();
    g.fillStyle = '#c8a040';
    g.fillText('1/q²', sx(xMax) - 34, Math.min(sy(-2 * xMax) - 6, margin.top + plotH - 6));
    g.restore();
    for (const p of this.points) {
      const x = sx(p.x);
      const y = sy(p.y);
      g.fillStyle = p.convergent ? '#ff6b5a' : '#5ab0ff';
      g.beginPath();
      if (!Number.isFinite(p.y)) {
        g.moveTo(x, y - 6);
        g.lineTo(x - 4, y);
        g.lineTo(x + 4, y);
        g.closePath();
      } else {
        g.arc(x, y, p.convergent ? 3.5 : 2, 0, 2 * Math.PI);
      }
      g.fill();
    }
    this.drawLegend(g, width);
  }

  drawAxes(g, { xMax, yMin, yMax, sx, sy, plotW, plotH }) {
    g.save();
    g.globalAlpha = 0.6;
    g.strokeRect(margin.left, margin.top, plotW, plotH);
    g.globalAlpha = 1;
    const yStep = Math.max(1, Math.ceil((yMax - yMin) / 10));
    for (let y = yMax; y >= yMin; y -= yStep) g.fillText(String(y), 8, sy(y) + 4);
    const xStep = Math.max(1, Math.ceil(xMax / 10));
    for (let x = 0; x <= xMax; x += xStep) g.fillText(String(x), sx(x) - 4, margin.top + plotH + 16);
    g.fillText('log10 denominator', margin.left + plotW / 2 - 50, margin.top + plotH + 32);
    g.restore();
  }

  drawLegend(g, width) {
    const { points, convergents } = this.summary();
    const text = `${points} ${points === 1 ? 'row' : 'rows'}, ${convergents} ${convergents === 1 ? 'convergent' : 'convergents'}`;
    g.fillStyle = '#ff6b5a';
    g.fillText('● convergent', width - margin.right - 200, 16);
    g.fillStyle = getComputedStyle(this.canvas).color;
    g.fillText(text, width - margin.right - 200, margin.top + 14);
  }
}
