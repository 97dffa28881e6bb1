// Which way the page can run the program, decided from what the browser
// offers: the worker needs shared memory, which a page has only when it is
// cross-origin isolated; JSPI runs it on the page's own thread; without
// either the page says what it needs.

export const needsMessage =
  'zentob cannot run in this browser as the page is served. It needs either a page served with the ' +
  'headers Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: require-corp ' +
  '(so that it can share memory with a worker), or a browser with WebAssembly JavaScript Promise ' +
  'Integration (JSPI), such as a recent Chrome or Chromium.';

export function chooseHost({ crossOriginIsolated, hasSharedArrayBuffer, hasJspi }) {
  if (crossOriginIsolated && hasSharedArrayBuffer) return { host: 'worker' };
  if (hasJspi) return { host: 'jspi' };
  return { host: 'none', message: needsMessage };
}
