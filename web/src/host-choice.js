// Whether the page can run the program here, decided from what the browser
// offers: the one host (asyncify-host.js) needs WebAssembly and nothing else.

export const needsMessage =
  'zentob cannot run in this browser: it needs WebAssembly, which this browser does not offer or has ' +
  'turned off. Any current Firefox, Chrome, Chromium, Edge, Safari or GNOME Web runs it.';

export function chooseHost({ hasWebAssembly }) {
  if (hasWebAssembly) return { host: 'asyncify' };
  return { host: 'none', message: needsMessage };
}
