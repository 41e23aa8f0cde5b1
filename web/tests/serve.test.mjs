// The test server sends a file's packed copy to a browser that takes that packing, with the
// headers that say so, and a 304 for a file the browser already has.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { serve } from '../serve.mjs';

test('packed files go to the browsers that take them', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'velmaro-serve-'));
  const body = Buffer.from('var velmaro = "drift";\n'.repeat(200));
  writeFileSync(join(dir, 'game.js'), body);
  writeFileSync(join(dir, 'game.js.gz'), gzipSync(body));
  writeFileSync(join(dir, 'game.js.br'), brotliCompressSync(body));
  writeFileSync(join(dir, 'plain.js'), body);
  const server = await serve(dir, 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const unpack = { br: brotliDecompressSync, gzip: gunzipSync, none: (b) => b };
  try {
    const cases = [
      { file: 'game.js', accept: 'gzip, deflate, br', encoding: 'br' },
      { file: 'game.js', accept: 'gzip', encoding: 'gzip' },
      { file: 'game.js', accept: 'br;q=0, gzip;q=0.5', encoding: 'gzip' },
      { file: 'game.js', accept: 'identity', encoding: 'none' },
      { file: 'game.js', accept: '', encoding: 'none' },
      { file: 'plain.js', accept: 'gzip, br', encoding: 'none' },
    ];
    for (const c of cases) {
      // node's fetch would unpack by itself: the raw answer comes through http.
      const answer = await new Promise((ok, fail) => {
        import('node:http').then(({ get }) => get(base + c.file, { headers: { 'Accept-Encoding': c.accept } }, (res) => {
          const parts = [];
          res.on('data', (d) => parts.push(d));
          res.on('end', () => ok({ headers: res.headers, body: Buffer.concat(parts) }));
        }).on('error', fail));
      });
      const what = JSON.stringify(c);
      assert.equal(answer.headers['content-encoding'] ?? 'none', c.encoding, what);
      assert.equal(answer.headers['content-type'], 'text/javascript; charset=utf-8', what);
      assert.equal(answer.headers.vary, 'Accept-Encoding', what);
      assert.equal(Number(answer.headers['content-length']), answer.body.length, what);
      assert.deepEqual(unpack[c.encoding](answer.body), body, what);
    }
    const first = await fetch(base + 'game.js', { headers: { 'Accept-Encoding': 'br' } });
    const again = await fetch(base + 'game.js', {
      headers: { 'Accept-Encoding': 'br', 'If-None-Match': first.headers.get('etag') },
    });
    assert.equal(again.status, 304, 'an unchanged file is not sent again');
    const other = await fetch(base + 'game.js', {
      headers: { 'Accept-Encoding': 'gzip', 'If-None-Match': first.headers.get('etag') },
    });
    assert.equal(other.status, 200, 'the brotli copy\'s tag does not stand for the gzip copy');
    assert.equal((await fetch(base + '../etc/passwd')).status, 404);
  } finally {
    server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
