// Drawings at most every so many milliseconds, each in an animation frame:
// a canvas that rows reach hundreds of times a second is drawn a few times a
// second instead of at every frame, which in an engine that paints its
// canvases in software (WebKitGTK's) costs more than the drawing itself.
// The drawing that waits is never dropped, only later.

export function pacedFrames(minimumMilliseconds, {
  now = () => performance.now(),
  frame = (callback) => requestAnimationFrame(callback),
  later = (callback, milliseconds) => setTimeout(callback, milliseconds),
} = {}) {
  let last = -Infinity;
  const run = (callback) => () => {
    last = now();
    callback();
  };
  return (callback) => {
    const wait = last + minimumMilliseconds - now();
    if (wait <= 0) frame(run(callback));
    else later(() => frame(run(callback)), wait);
  };
}
