// make web-serve: serves build/web on 127.0.0.1 until interrupted.
//   node web/tools/serve.mjs DIRECTORY [PORT] [--no-isolation]
import { serve } from './static-server.mjs';

const args = process.argv.slice(2);
const isolated = !args.includes('--no-isolation');
const [root, port = '8018'] = args.filter((a) => !a.startsWith('--'));
const { url } = await serve(root, { port: Number(port), isolated });
console.log(`zentob is served at ${url} (${isolated ? 'cross-origin isolated' : 'without isolation'}); open it in a browser, Ctrl-C stops the server.`);
