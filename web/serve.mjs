// Serves the browser build on the loopback address only.
//   node web/serve.mjs DIR [PORT]    (PORT 0 picks a free one; the address is printed)
// A file with a packed copy beside it (FILE.br, FILE.gz) is sent packed to a browser that accepts
// that packing, brotli first; every answer has a validator, so an unchanged file costs a 304.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

const packings = [['br', '.br'], ['gzip', '.gz']];

// The packings the request's Accept-Encoding allows (a q of 0 refuses one).
function accepted(header = '') {
  const allowed = new Set();
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && (!q || Number(q.slice(2)) > 0)) allowed.add(name.toLowerCase());
  }
  return allowed;
}

// The file to send for path: the packed copy the browser takes, else the file itself.
async function choose(file, acceptEncoding) {
  const allowed = accepted(acceptEncoding);
  for (const [encoding, suffix] of packings) {
    if (!allowed.has(encoding)) continue;
    try {
      return { path: file + suffix, encoding, info: await stat(file + suffix) };
    } catch {
      // no packed copy: the next
    }
  }
  return { path: file, encoding: null, info: await stat(file) };
}

export function serve(dir, port = 0) {
  const root = resolve(dir);
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    // Only files under the build directory, whatever the path says.
    if (file !== root && !file.startsWith(root + sep)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const chosen = await choose(file, req.headers['accept-encoding']);
      if (!chosen.info.isFile()) throw new Error('not a file');
      const tag = `"${chosen.info.size.toString(16)}-${Math.floor(chosen.info.mtimeMs).toString(16)}${chosen.encoding ? '-' + chosen.encoding : ''}"`;
      const headers = {
        'Content-Type': types[extname(file)] ?? 'application/octet-stream',
        'Cache-Control': 'no-cache',
        ETag: tag,
        Vary: 'Accept-Encoding',
      };
      if (chosen.encoding) headers['Content-Encoding'] = chosen.encoding;
      if (req.headers['if-none-match'] === tag) {
        res.writeHead(304, headers).end();
        return;
      }
      const body = await readFile(chosen.path);
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((ok) => server.listen(port, '127.0.0.1', () => ok(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [dir = 'build/web', port = '8080'] = process.argv.slice(2);
  const server = await serve(dir, Number(port));
  console.log(`Velmaro Drift is served at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
