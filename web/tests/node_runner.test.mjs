// The headless runner built for node prints the same event lines as the desktop build.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { buildDir } from './build_dir.mjs';

const repo = new URL('../..', import.meta.url).pathname;
const native = process.env.VELMARO_NATIVE ??
  ['build/debug/app/velmaro', 'build/release/app/velmaro'].map((p) => join(repo, p)).find(existsSync);

// The tap to continue and 25 seconds of the autopilot's driving, its drifts and the HUD's ads.
const script = 'wait-for Tap_ToContinue 300\npress Tap_ToContinue\nwait 1500\nquit\n';

function events(command, args, dir) {
  return execFileSync(command, [...args, '--headless', '--content-dir', join(repo, 'content', 'data'),
    '--data-dir', join(dir, 'data'), '--scene', 'Level0',
    '--autopilot', '--seed', '7', '--script', join(dir, 'drive.txt'), '--events'],
  { stdio: ['ignore', 'pipe', 'ignore'] }).toString();
}

test('a scripted Level0 drive prints the same events under node as on the desktop', () => {
  assert.ok(native, 'the desktop build of velmaro is missing: build it first (./dev test builds it)');
  const dir = mkdtempSync(join(tmpdir(), 'velmaro-node-'));
  try {
    writeFileSync(join(dir, 'drive.txt'), script);
    const desktop = events(native, [], dir);
    rmSync(join(dir, 'data'), { recursive: true, force: true });
    const page = events('node', [join(buildDir, 'velmaro-node.js')], dir);
    assert.match(desktop, /"event":"drift"/, 'the drive scores drifts');
    assert.equal(page, desktop);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
