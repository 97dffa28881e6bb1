// A 2D context that draws nothing and records what was drawn, in the
// canvas's own pixels (the transform applied): each fill and stroke with the
// path it drew, and each text with its box, measured as a monospace font of
// the current size (0.6 of the size a character, the size high).

const identity = [1, 0, 0, 1, 0, 0];
const multiply = ([a, b, c, d, e, f], [A, B, C, D, E, F]) =>
  [a * A + c * B, b * A + d * B, a * C + c * D, b * C + d * D, a * E + c * F + e, b * E + d * F + f];

export class RecordingContext {
  constructor() {
    this.fills = [];
    this.strokes = [];
    this.texts = [];
    this.clips = [];
    this.stack = [];
    this.state = { matrix: identity, fillStyle: '#000', strokeStyle: '#000', font: '10px sans-serif', textAlign: 'start', textBaseline: 'alphabetic', dash: [] };
    this.path = [];
  }

  apply(x, y) {
    const [a, b, c, d, e, f] = this.state.matrix;
    return [a * x + c * y + e, b * x + d * y + f];
  }

  get fillStyle() { return this.state.fillStyle; }
  set fillStyle(v) { this.state.fillStyle = v; }
  get strokeStyle() { return this.state.strokeStyle; }
  set strokeStyle(v) { this.state.strokeStyle = v; }
  get font() { return this.state.font; }
  set font(v) { this.state.font = v; }
  get textAlign() { return this.state.textAlign; }
  set textAlign(v) { this.state.textAlign = v; }
  get textBaseline() { return this.state.textBaseline; }
  set textBaseline(v) { this.state.textBaseline = v; }

  save() { this.stack.push({ ...this.state }); }
  restore() { if (this.stack.length > 0) this.state = this.stack.pop(); }
  setTransform(a, b, c, d, e, f) { this.state.matrix = [a, b, c, d, e, f]; }
  translate(x, y) { this.state.matrix = multiply(this.state.matrix, [1, 0, 0, 1, x, y]); }
  rotate(angle) {
    const [cos, sin] = [Math.cos(angle), Math.sin(angle)];
    this.state.matrix = multiply(this.state.matrix, [cos, sin, -sin, cos, 0, 0]);
  }
  scale(x, y) { this.state.matrix = multiply(this.state.matrix, [x, 0, 0, y, 0, 0]); }
  setLineDash(dash) { this.state.dash = dash; }

  clearRect() { this.fills = []; this.strokes = []; this.texts = []; this.clips = []; }
  beginPath() { this.path = []; }
  moveTo(x, y) { this.path.push({ move: this.apply(x, y) }); }
  lineTo(x, y) { this.path.push({ line: this.apply(x, y) }); }
  closePath() { this.path.push({ close: true }); }
  arc(x, y, r) { this.path.push({ arc: this.apply(x, y), radius: r * Math.hypot(this.state.matrix[0], this.state.matrix[1]) }); }
  rect(x, y, w, h) { this.path.push({ rect: [...this.apply(x, y), ...this.apply(x + w, y + h)] }); }
  clip() { this.clips.push(this.path); }
  fill() { this.fills.push({ style: this.state.fillStyle, path: this.path }); }
  stroke() { this.strokes.push({ style: this.state.strokeStyle, dash: this.state.dash, path: this.path }); }
  strokeRect(x, y, w, h) { this.strokes.push({ style: this.state.strokeStyle, dash: this.state.dash, path: [{ rect: [...this.apply(x, y), ...this.apply(x + w, y + h)] }] }); }
  fillRect(x, y, w, h) { this.fills.push({ style: this.state.fillStyle, path: [{ rect: [...this.apply(x, y), ...this.apply(x + w, y + h)] }] }); }

  fontSize() { return Number(/(\d+(?:\.\d+)?)px/.exec(this.state.font)?.[1] ?? 10); }
  measureText(text) { return { width: 0.6 * this.fontSize() * text.length }; }

  fillText(text, x, y) {
    const size = this.fontSize();
    const width = this.measureText(text).width;
    const left = { start: 0, left: 0, center: -width / 2, end: -width, right: -width }[this.state.textAlign];
    const top = { top: 0, hanging: 0, middle: -size / 2, alphabetic: -0.8 * size, ideographic: -size, bottom: -size }[this.state.textBaseline];
    const corners = [[x + left, y + top], [x + left + width, y + top], [x + left, y + top + size], [x + left + width, y + top + size]]
      .map(([cx, cy]) => this.apply(cx, cy));
    const xs = corners.map((p) => p[0]);
    const ys = corners.map((p) => p[1]);
    this.texts.push({ text, style: this.state.fillStyle, box: { left: Math.min(...xs), top: Math.min(...ys), right: Math.max(...xs), bottom: Math.max(...ys) } });
  }
}

// A canvas whose box the test sets, drawing into a recording context.
export class RecordingCanvas {
  constructor(width, height) {
    this.box = { width, height };
    this.width = 300;
    this.height = 150;
    this.dataset = {};
    this.context = new RecordingContext();
  }

  getBoundingClientRect() { return { left: 0, top: 0, ...this.box }; }
  getContext() { return this.context; }
}
