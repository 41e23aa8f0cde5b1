// After a first visit the page's service worker keeps the game: it starts and plays with the
// server gone, and a new build served replaces the kept one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  buildDir, holdFrames, loadGame, openBrowser, padCentre, phone, read, state, tap, waitFor, waitForState,
} from './page.mjs';

// The build's files in a folder of their own, its page copied so that a new build can be served.
function servedCopy() {
  const dir = mkdtempSync(join(tmpdir(), 'velmaro-served-'));
  for (const name of readdirSync(buildDir)) {
    if (name !== 'index.html') symlinkSync(join(buildDir, name), join(dir, name));
  }
  writeFileSync(join(dir, 'index.html'), readFileSync(join(buildDir, 'index.html')));
  return dir;
}

const kept = () => navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller !== null);
const buildMark = () => document.querySelector('meta[name="velmaro-build"]')?.content ?? '';

test('the game starts and plays offline after the first visit, and takes a new build', async () => {
  const dir = servedCopy();
  const b = await openBrowser({ dir });
  try {
    const page = await b.browser.newPage();
    await page.setViewport(phone);
    await loadGame(page, b.url);
    await waitFor(page, 30000, kept);

    // A new build is served: the next visit shows it.
    const html = readFileSync(join(dir, 'index.html'), 'utf8');
    writeFileSync(join(dir, 'index.html'), html.replace('<head>', '<head>\n<meta name="velmaro-build" content="2">'));
    await loadGame(page, b.url);
    assert.equal(await read(page, buildMark), '2', 'the new build is shown');

    b.server.closeAllConnections();
    await new Promise((done) => b.server.close(done));
    await loadGame(page, b.url);
    assert.equal(await read(page, buildMark), '2', 'offline, the kept copy is the new build');
    await tap(page, 'play');
    await tap(page, 'Start_');
    await tap(page, 'Load_level');
    await waitForState(page, (s) => s.scene === 'Level0', 30000);
    await tap(page, 'Tap_ToContinue');
    const start = await waitForState(page, (s) => s.car !== undefined);
    const throttle = await padCentre(page, 'throttle');
    await page.touchscreen.touchStart(throttle.x, throttle.y);
    await holdFrames(page, 120);
    const driven = await state(page);
    await page.touchscreen.touchEnd();
    assert.ok(Math.hypot(driven.car.x - start.car.x, driven.car.y - start.car.y) > 5, 'offline, Level0 is driven');
  } finally {
    await b.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
