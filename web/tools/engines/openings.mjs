// The three ways a person opens the page: from make web-serve's server (with
// the cross-origin isolation headers), from any static server (without them),
// and the folder's index.html as a file. start() resolves with the page's
// address (a query string may follow it) and a stop function.
import { pathToFileURL } from 'node:url';
import { serve } from '../static-server.mjs';

const served = (isolated) => async (folder) => {
  const { server, url } = await serve(folder, { isolated });
  return {
    url,
    stop: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
};

export const openings = [
  { id: 'served', isolated: true, what: "make web-serve's server, with the isolation headers", start: served(true) },
  { id: 'static', isolated: false, what: 'a static server without the isolation headers', start: served(false) },
  { id: 'file', isolated: false, what: 'index.html opened as a file', start: async (folder) => ({ url: pathToFileURL(`${folder}/index.html`).href, stop: async () => {} }) },
];
