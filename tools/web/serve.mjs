// Serves the browser build's folder on 127.0.0.1 (only there) as a static host for a web game would:
//   node tools/web/serve.mjs DIR [PORT]      (PORT 0: any free port; the address is printed)
// - Precompressed files: FILE.br or FILE.gz next to FILE is sent with Content-Encoding br or gzip
//   when the browser accepts it (brotli first), else FILE itself; Vary: Accept-Encoding.
// - Content-hashed names (name.0123456789ab.ext) are cached for a year, immutable; everything else
//   (index.html, sw.js, favicon.ico) is revalidated on every visit (no-cache, ETag, 304).
// Also imported by the browser test, which starts it on a free port and reads `stats`: the bytes
// sent (headers and bodies) and the requests answered.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.png': 'image/png', '.ico': 'image/x-icon', '.webmanifest': 'application/manifest+json',
};
const hashedName = /\.[0-9a-f]{12}\.[a-z]+$/;

// The encodings the request accepts (q > 0), from its Accept-Encoding header.
function accepted(header) {
  const out = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && (!q || Number(q.slice(2)) > 0)) out.add(name);
  }
  return out;
}

export function serve(root, port = 0) {
  root = path.resolve(root);
  const stats = { bytes: 0, requests: [] };
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.resolve(root, '.' + rel);
    // Only files inside the folder, never a path that climbs out of it.
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    const send = (status, headers, body) => {
      const size = Number(headers['Content-Length'] || 0);
      stats.bytes += size + Object.entries(headers).reduce((n, [k, v]) => n + k.length + String(v).length + 4, 20);
      stats.requests.push({ url: req.url, status, bytes: size, encoding: headers['Content-Encoding'] || '' });
      res.writeHead(status, headers);
      if (body && req.method !== 'HEAD') body.pipe(res);
      else res.end();
    };
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        send(404, { 'Content-Type': 'text/plain', 'Content-Length': 10 });
        return;
      }
      const want = accepted(req.headers['accept-encoding']);
      let served = file, st2 = st, encoding = '';
      for (const [enc, ext] of [['br', '.br'], ['gzip', '.gz']]) {
        if (!want.has(enc)) continue;
        try {
          st2 = fs.statSync(file + ext);
          served = file + ext;
          encoding = enc;
          break;
        } catch {}
      }
      const etag = `"${st2.size.toString(16)}-${Math.floor(st2.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`;
      const headers = {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': hashedName.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
        'Vary': 'Accept-Encoding',
        'ETag': etag,
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      if (req.headers['if-none-match'] === etag) {
        send(304, headers);
        return;
      }
      headers['Content-Length'] = st2.size;
      send(200, headers, fs.createReadStream(served));
    });
  });
  server.stats = stats;
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [dir = '.', port = '8080'] = process.argv.slice(2);
  try {
    const server = await serve(dir, Number(port));
    console.log(`Skyhook is served at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
  } catch (e) {
    if (e.code !== 'EADDRINUSE' && e.code !== 'EACCES') throw e;
    console.error(`scripts/web: port ${port} ${e.code === 'EADDRINUSE' ? 'is already in use' : 'may not be used'} ` +
                  `on 127.0.0.1; serve on another one with --port N (e.g. ./scripts/web --port ${Number(port) + 1})`);
    process.exit(1);
  }
}
