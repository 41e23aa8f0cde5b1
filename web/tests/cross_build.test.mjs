// One simulation in every build: the desktop build and the node build drive each level to its
// result with the same driver, frame by frame through --control, and print the same lines; the
// runs each records re-simulate in the other build to the same total.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { createInterface } from 'node:readline';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { buildDir } from './build_dir.mjs';

const repo = new URL('../..', import.meta.url).pathname;
const native = process.env.VELMARO_NATIVE ??
  ['build/debug/app/velmaro', 'build/release/app/velmaro'].map((p) => join(repo, p)).find(existsSync);
const builds = {
  desktop: native ? [native] : null,
  node: ['node', join(buildDir, 'velmaro-node.js')],
};
const content = join(repo, 'content', 'data');
const levels = Array.from({ length: 10 }, (_, i) => `Level${i}`);
const drivers = ['autopilot', 'keyboard'];
// Frames after the result before quitting: the run-out to the result dialogue, where the run is
// kept among the replays, takes 91.
const frames_after_result = 150;
// Longer than any level takes, so a level that never reaches its result fails, named.
const most_frames = 40000;

function run(build, args) {
  const [command, ...first] = builds[build];
  const r = spawnSync(command, [...first, ...args], { maxBuffer: 1 << 30 });
  return { status: r.status, out: r.stdout.toString(), err: r.stderr.toString() };
}

// Drives one level in one build through --control: the tap to start, the driver, then nothing
// more until the level's state has been Halt (its result) for a while. Returns every line printed.
function drive(build, level, driver, dataDir) {
  const [command, ...first] = builds[build];
  const game = spawn(command, [...first, '--headless', '--control', '--events', '--seed', '7',
    '--content-dir', content, '--data-dir', dataDir, '--scene', level],
  { stdio: ['pipe', 'pipe', 'ignore'] });
  const todo = ['wait-for Tap_ToContinue 600', 'press Tap_ToContinue', `drive ${driver}`];
  const lines = [];
  let since_result = -1;
  let observed = 0;
  return new Promise((resolve, reject) => {
    createInterface({ input: game.stdout }).on('line', (line) => {
      lines.push(line);
      if (!line.includes('"event":"observe"')) return;
      ++observed;
      if (since_result < 0 && JSON.parse(line).status === 'Halt') since_result = 0;
      let answer = todo.length > 0 ? todo.shift() : '';
      if (since_result >= 0 && ++since_result > frames_after_result) answer = 'quit';
      if (observed > most_frames) answer = 'quit';
      game.stdin.write(`${answer}\n`);
    });
    game.stdin.on('error', () => {}); // the game may quit before reading the last answer
    game.on('error', reject);
    game.on('close', (code) => resolve({ code, lines, result: since_result >= 0 }));
  });
}

// Where two builds' lines first part: the line's frame and the first field that differs.
function firstDifference(a, b) {
  const n = Math.min(a.length, b.length);
  for (let i = 0; i < n; ++i) {
    if (a[i] === b[i]) continue;
    let x;
    let y;
    try {
      x = JSON.parse(a[i]);
      y = JSON.parse(b[i]);
    } catch {
      return `line ${i + 1}: ${a[i]} | ${b[i]}`;
    }
    const field = differingField(x, y, '') ?? '(the text)';
    return `line ${i + 1}, frame ${x.frame}: ${field}\n  desktop ${a[i]}\n  node    ${b[i]}`;
  }
  return `line ${n + 1}: one build ends, the other goes on with ${a[n] ?? b[n]}`;
}

function differingField(x, y, path) {
  if (typeof x !== 'object' || typeof y !== 'object' || x === null || y === null) {
    return x === y ? null : `${path || 'value'} is ${JSON.stringify(x)} against ${JSON.stringify(y)}`;
  }
  for (const key of new Set([...Object.keys(x), ...Object.keys(y)])) {
    const found = differingField(x[key], y[key], path ? `${path}.${key}` : key);
    if (found) return found;
  }
  return null;
}

test('both builds run one simulation', () => {
  assert.ok(native, 'the desktop build of velmaro is missing: build it first (./dev test builds it)');
  const [desktop, node] = ['desktop', 'node'].map((b) => run(b, ['--simulation-identity']));
  assert.match(desktop.out, /^velmaro-sim-[0-9a-f]{16}\n$/);
  assert.equal(node.out, desktop.out);
});

for (const driver of drivers) {
  for (const level of levels) {
    test(`${level} driven by the ${driver} driver: the same lines in both builds, and each build's run re-simulates in the other`, async (t) => {
      assert.ok(native, 'the desktop build of velmaro is missing');
      const dir = mkdtempSync(join(tmpdir(), 'velmaro-cross-'));
      try {
        const data = { desktop: join(dir, 'desktop'), node: join(dir, 'node') };
        const [desktop, node] = await Promise.all(
          ['desktop', 'node'].map((b) => drive(b, level, driver, data[b])));
        assert.equal(desktop.code, 0, `the desktop run of ${level} failed`);
        assert.equal(node.code, 0, `the node run of ${level} failed`);
        assert.ok(desktop.result, `${level} never reached its result in ${most_frames} frames`);
        const same = desktop.lines.length === node.lines.length &&
          desktop.lines.every((l, i) => l === node.lines[i]);
        assert.ok(same, `the builds part at ${firstDifference(desktop.lines, node.lines)}`);

        const kept = (b) => join(data[b], 'replays', `${level}-last.vrp`);
        assert.equal(existsSync(kept('node')), existsSync(kept('desktop')), 'one build kept the run, the other not');
        const frames = desktop.lines.filter((l) => l.includes('"event":"observe"')).length;
        if (!existsSync(kept('desktop'))) { // a failed level keeps no run
          t.diagnostic(`${frames} frames alike; the level was failed, so no run was kept`);
          return;
        }
        assert.ok(readFileSync(kept('desktop')).equals(readFileSync(kept('node'))),
          'the two builds recorded different replay files');
        for (const [recorded, again] of [['desktop', 'node'], ['node', 'desktop']]) {
          const r = run(again, ['--headless', '--replay', kept(recorded), '--events',
            '--content-dir', content, '--data-dir', join(dir, `again-${again}`)]);
          const why = `${recorded}'s run of ${level} re-simulated by ${again}: ${r.err}`;
          const last = r.out.trim().split('\n').pop();
          assert.equal(r.status, 0, `${why} ${last}`);
          const result = JSON.parse(last);
          assert.equal(result.event, 'result', why);
          assert.equal(result.total, result.claimed, `${why} ${last}`);
          t.diagnostic(`${frames} frames alike; ${recorded}'s run re-simulated by ${again}: ${last}`);
        }
      } finally {
        rmSync(dir, { recursive: true, force: true });
      }
    });
  }
}
