// xterm.js brings its scroll bar up to date at every line that scrolls the
// screen: a table of a thousand rows moves the scroll bar's elements (and
// restarts its fade-out timer) a thousand times, where one move a frame
// shows the same. Its viewport's _sync() without a line to scroll to is that
// call; it is made once a frame instead, reading the buffer then. A call that
// names a line (a scroll the page or the person asked for) goes through at
// once. A terminal without that viewport (another xterm.js) is left as it is.

export function syncViewportOncePerFrame(terminal, schedule = (callback) => requestAnimationFrame(callback)) {
  const viewport = terminal?._core?._viewport;
  if (typeof viewport?._sync !== 'function') return false;
  const sync = viewport._sync.bind(viewport);
  let pending = false;
  viewport._sync = (line) => {
    if (line !== undefined) {
      sync(line);
      return;
    }
    if (pending) return;
    pending = true;
    schedule(() => {
      pending = false;
      sync();
    });
  };
  return true;
}
