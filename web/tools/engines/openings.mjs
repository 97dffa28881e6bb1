// The three ways a person opens the page: from make web-serve's server (with
// its headers: the page's policy, compression, validators), from any static
// server (without them),
// and the folder's index.html as a file. start() resolves with the page's
// address (a query string may follow it) and a stop function.
import { pathToFileURL } from 'node:url';
import { serve } from '../static-server.mjs';

const served = (plain) => async (folder) => {
  const { server, url } = await serve(folder, { plain });
  return {
    url,
    stop: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
};

export const openings = [
  { id: 'served', what: "make web-serve's server, with its headers", start: served(false) },
  { id: 'static', what: 'a static server without those headers', start: served(true) },
  { id: 'file', what: 'index.html opened as a file', start: async (folder) => ({ url: pathToFileURL(`${folder}/index.html`).href, stop: async () => {} }) },
];
