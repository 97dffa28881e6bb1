// The _headers file of the zip: the page's Content-Security-Policy and the
// server's other headers (static-server.mjs, their one home), in the form
// that several static hosts read.
//   node web/tools/package-headers.mjs > _headers
import { pageHeaders } from './static-server.mjs';

process.stdout.write(`/*\n${Object.entries(pageHeaders).map(([name, value]) => `  ${name}: ${value}\n`).join('')}`);
