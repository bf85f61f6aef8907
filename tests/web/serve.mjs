// Serves the browser build's folder over HTTP on this machine only.
//   node tests/web/serve.mjs DIR [PORT]     (PORT 0 or none: any free port)
// The tests import startServer; run directly it prints the address and serves
// until stopped.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

// The site's game files carry their content's hash in their names
// ("skyhop.0123456789ab.wasm"): a browser may keep those for good. The page,
// the service worker and the manifest keep their names and are asked again.
const HASHED = /\.[0-9a-f]{12}\.[a-z0-9]+$/;

// The precompressed copies beside a file, best first.
const ENCODINGS = [
  { name: 'br', suffix: '.br' },
  { name: 'gzip', suffix: '.gz' },
];

function accepted(header, name) {
  return (header || '').split(',').some((part) => {
    const [token, ...params] = part.trim().split(';');
    if (token.trim().toLowerCase() !== name)
      return false;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    return !q || Number(q.slice(2)) > 0;
  });
}

function etagMatches(header, etag) {
  return (header || '').split(',').some((t) => {
    const tag = t.trim();
    return tag === '*' || tag === etag || tag === `W/${etag}`;
  });
}

export function startServer(root, port = 0, host = '127.0.0.1') {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (rel === '/')
      rel = '/skyhop.html';
    const file = path.resolve(base, '.' + rel);
    // Only files inside the folder, never a path that climbs out of it.
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      // The copy the browser takes best, when there is one.
      let send = file;
      let sendStat = st;
      let encoding = null;
      for (const e of ENCODINGS) {
        if (!accepted(req.headers['accept-encoding'], e.name))
          continue;
        try {
          const s = fs.statSync(file + e.suffix);
          if (s.isFile()) {
            send = file + e.suffix;
            sendStat = s;
            encoding = e.name;
            break;
          }
        } catch {
          // no such copy
        }
      }
      // One tag per file and encoding: the same bytes always have the same tag.
      const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`;
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': HASHED.test(path.basename(file)) ? 'public, max-age=31536000, immutable' : 'no-cache',
        ETag: etag,
        Vary: 'Accept-Encoding',
      };
      if (etagMatches(req.headers['if-none-match'], etag)) {
        res.writeHead(304, headers).end();
        return;
      }
      if (encoding)
        headers['Content-Encoding'] = encoding;
      headers['Content-Length'] = sendStat.size;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') {
        res.end();
        return;
      }
      fs.createReadStream(send).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2] || 'build-web/site';
  const port = Number(process.argv[3] || 8080);
  if (!fs.existsSync(path.join(dir, 'skyhop.html'))) {
    console.error(`serve-web: ${dir}/skyhop.html is missing; run make web first`);
    process.exit(2);
  }
  const server = await startServer(dir, port);
  const { port: bound } = server.address();
  console.log(`serve-web: Skyhop at http://127.0.0.1:${bound}/skyhop.html (Ctrl-C stops)`);
}
