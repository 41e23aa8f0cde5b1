// The page talks to a score server of its own on 127.0.0.1 through the browser build's transport:
// it registers a player and sends a run the browser build's simulation recorded, and the server,
// re-simulating with the desktop game, ranks it, since the server's cors-origin names the page.
// A server that names another origin lets the page read nothing, and the page is told why.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { chmodSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { buildDir, loadGame, openBrowser, read, waitFor } from './page.mjs';

const repo = new URL('../..', import.meta.url).pathname;
// The desktop build the server and its re-simulations come from.
const desktop = process.env.VELMARO_NATIVE_BUILD ??
  ['build/debug', 'build/release'].map((p) => join(repo, p))
    .find((d) => existsSync(join(d, 'server', 'velmaro-scores')));

// A velmaro-scores on SQLite in dir, on a free port, calls allowed from origin only.
async function startScores(dir, origin) {
  const server = spawn(join(desktop, 'server', 'velmaro-scores'),
    ['--listen', '127.0.0.1:0', '--sqlite', join(dir, 'scores.db'),
      '--game', join(desktop, 'app', 'velmaro'), '--cors-origin', origin],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  let said = '';
  server.stderr.on('data', (d) => { said += d; });
  const port = await new Promise((ok, fail) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/listening on 127\.0\.0\.1:(\d+)/);
      if (m) ok(Number(m[1]));
    });
    server.on('exit', (code) => fail(new Error(`velmaro-scores ended (${code}): ${said}`)));
  });
  return { url: `http://127.0.0.1:${port}`, stop: () => server.kill('SIGTERM') };
}

// Level0 played to its end by the player-like driver, recorded by the browser build's runner
// under node: the browser's simulation, the way a player's page records it.
function browserRun(dir) {
  const runner = join(dir, 'velmaro-node');
  writeFileSync(runner, `#!/bin/sh\nexec node '${join(buildDir, 'velmaro-node.js')}' ` +
    `--content-dir '${join(repo, 'content', 'data')}' "$@"\n`);
  chmodSync(runner, 0o755);
  execFileSync('python3', [join(repo, 'tests', 'fixtures', 'server', 'record_level0.py'), runner,
    join(dir, 'player')], { stdio: ['ignore', 'ignore', 'inherit'] });
  return readFileSync(join(dir, 'player', 'replays', 'Level0-best.vrp'));
}

// One request from the page through its transport; its reply {status, body, failure} once the
// transport hands it over.
async function ask(page, server, method, path, { type = '', token = '', body = null } = {}) {
  const number = await read(page, (s, m, p, t, k, bytes) => {
    let file = '';
    if (bytes !== null) {
      file = '/tmp/score-request';
      FS.writeFile(file, new Uint8Array(bytes));
    }
    return Module.ccall('velmaro_score_send', 'number',
      ['string', 'string', 'string', 'string', 'string', 'string'], [s, m, p, t, k, file]);
  }, server, method, path, type, token, body === null ? null : [...body]);
  assert.notEqual(number, -1, `the game does not talk to ${server}`);
  await waitFor(page, 30000, (n) =>
    JSON.parse(Module.ccall('velmaro_score_replies', 'string', [], [])).some((r) => r.request === n), number);
  const replies = JSON.parse(await read(page, () => Module.ccall('velmaro_score_replies', 'string', [], [])));
  return replies.find((r) => r.request === number);
}

test('the page registers a player and sends a run its simulation recorded: the server ranks it', async () => {
  assert.ok(desktop, 'no desktop build of velmaro-scores: build it first (./dev web test builds it)');
  const identities = [[join(desktop, 'app', 'velmaro')], ['node', join(buildDir, 'velmaro-node.js')]]
    .map(([command, ...args]) => execFileSync(command, [...args, '--simulation-identity']).toString().trim());
  assert.equal(identities[1], identities[0], 'the browser build simulates as the desktop does');

  const dir = mkdtempSync(join(tmpdir(), 'velmaro-scores-web-'));
  const b = await openBrowser();
  let scores = null;
  try {
    const run = browserRun(dir);
    scores = await startScores(dir, new URL(b.url).origin);
    const page = await b.browser.newPage();
    await loadGame(page, b.url);

    const joined = await ask(page, scores.url, 'POST', '/v1/players',
      { type: 'application/json', body: Buffer.from(JSON.stringify({ name: 'Page_Player' })) });
    assert.equal(joined.status, 201, joined.body + joined.failure);
    const { token } = JSON.parse(joined.body);

    const refused = await ask(page, scores.url, 'POST', '/v1/runs',
      { type: 'application/octet-stream', token: token + '0', body: run });
    assert.equal(refused.status, 401, 'a wrong token is the server\'s answer, read by the page');
    assert.match(JSON.parse(refused.body).error, /token/);

    const sent = await ask(page, scores.url, 'POST', '/v1/runs',
      { type: 'application/octet-stream', token, body: run });
    assert.equal(sent.status, 202, sent.body + sent.failure);
    const path = `/v1/runs/${JSON.parse(sent.body).run}`;
    let state;
    const until = Date.now() + 60000;
    do {
      state = JSON.parse((await ask(page, scores.url, 'GET', path)).body);
    } while (state.status === 'pending' && Date.now() < until);
    assert.equal(state.status, 'ranked', JSON.stringify(state));
    assert.equal(state.rank, 1);

    const top = JSON.parse((await ask(page, scores.url, 'GET', '/v1/levels/Level0/top?limit=10')).body);
    assert.deepEqual(top.runs.map((r) => r.name), ['Page_Player']);
  } finally {
    scores?.stop();
    await b.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a server whose cors-origin is another page\'s lets this page read nothing, and says why', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'velmaro-scores-web-'));
  const b = await openBrowser();
  const scores = await startScores(dir, 'http://game.example');
  try {
    const page = await b.browser.newPage();
    await loadGame(page, b.url);
    const health = await ask(page, scores.url, 'GET', '/v1/health');
    assert.equal(health.status, 0);
    assert.match(health.failure, new RegExp(`${scores.url} did not answer .*cors-origin`));
  } finally {
    scores.stop();
    await b.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
