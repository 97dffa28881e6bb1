// make web-serve: serves build/web on 127.0.0.1 until interrupted, with the
// page's Content-Security-Policy, its precompressed files and validators.
//   node web/tools/serve.mjs DIRECTORY [PORT] [--plain]
// --plain serves as any static server does: no headers, no compression.
import { serve } from './static-server.mjs';

const args = process.argv.slice(2);
const plain = args.includes('--plain');
const [root, port = '8018'] = args.filter((a) => !a.startsWith('--'));
const { url } = await serve(root, { port: Number(port), plain });
console.log(`zentob is served at ${url}${plain ? ' (as a plain static server)' : ''}; open it in a browser, Ctrl-C stops the server.`);
