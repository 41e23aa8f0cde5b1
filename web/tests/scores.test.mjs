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
import { buildDir, loadGame, openBrowser, read, state, waitFor, waitForState } from './page.mjs';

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

// The game's own client in the page: ONLINE SCORES on and the server's address in the
// preferences the page keeps, the game registers the player, sends a best run it queued, and
// shows it ranked as the player's own on the board it asks for.
test('the page\'s game, switched on in its stored preferences, registers and gets its queued run ranked', async () => {
  assert.ok(desktop, 'no desktop build of velmaro-scores: build it first (./dev web test builds it)');
  const dir = mkdtempSync(join(tmpdir(), 'velmaro-scores-web-'));
  const b = await openBrowser();
  let scores = null;
  try {
    const run = browserRun(dir);
    scores = await startScores(dir, new URL(b.url).origin);
    const page = await b.browser.newPage();
    await loadGame(page, b.url);
    assert.equal((await state(page)).online?.enabled, false, 'ONLINE SCORES starts off');

    // Written as the game writes its preferences, into the page's storage, read at the next start.
    const stored = await read(page, (file, lines) => new Promise((ok) => {
      const before = FS.analyzePath(file).exists ? FS.readFile(file, { encoding: 'utf8' }) : '';
      FS.writeFile(file, before + lines);
      FS.syncfs(false, (err) => ok(err ? String(err) : ''));
    }), '/home/web_user/.local/share/velmaro/preferences.txt',
    `i online_scores.enabled\t1\ns online_scores.server\t${scores.url}\n`);
    assert.equal(stored, '');
    await loadGame(page, b.url);
    const on = (await state(page)).online;
    assert.deepEqual([on.enabled, on.server, on.fault, on.needs_name, on.registered],
      [true, scores.url, '', true, false]);

    const online = async () => (await state(page)).online;
    assert.ok(await read(page, () => Module.ccall('velmaro_online_register', 'boolean', ['string'], ['Page_Racer'])));
    await waitForState(page, (s) => s.online.answers.registered !== null, 30000);
    const joined = await online();
    assert.equal(joined.answers.registered, '');
    assert.deepEqual([joined.registered, joined.name, joined.needs_name], [true, 'Page_Racer', false]);

    await read(page, (bytes) => FS.writeFile('/tmp/best.vrp', new Uint8Array(bytes)), [...run]);
    assert.ok(await read(page, () => Module.ccall('velmaro_online_queue', 'boolean', ['string'], ['/tmp/best.vrp'])));
    // The queue keeps the run until the server has taken it.
    await waitForState(page, (s) => s.online.queued === 0, 30000);

    let board;
    const until = Date.now() + 60000;
    do {
      assert.ok(await read(page, () => Module.ccall('velmaro_online_board', 'boolean', ['string'], ['Level0'])));
      board = (await waitForState(page, (s) => s.online.answers.board !== null, 30000)).online.answers.board;
      assert.equal(board.error, '');
    } while (board.own === null && Date.now() < until);
    assert.deepEqual(board.top.map((r) => r.name), ['Page_Racer']);
    assert.deepEqual([board.own?.rank, board.own?.name], [1, 'Page_Racer']);
  } finally {
    scores?.stop();
    await b.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
