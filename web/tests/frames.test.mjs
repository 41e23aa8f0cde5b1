// Frames at a phone's density: racing Level1 on the 844x390 page at 3 pixels a point, 95 % of
// the page's frames come within 20 ms; the figures are printed beside the desktop page's.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { desktop, holdFrames, loadGame, openBrowser, phone, read, tap, click, waitForState } from './page.mjs';

// The game starts in the named scene, as --scene would start it.
const startIn = (page, scene) => page.evaluateOnNewDocument((name) => {
  Object.defineProperty(window, 'Module', {
    configurable: true,
    set(m) {
      m.arguments = ['--scene', name];
      Object.defineProperty(window, 'Module', { value: m, writable: true, configurable: true });
    },
  });
}, scene);

// The page's frame intervals (ms) over ms milliseconds.
const intervals = (page, ms) => read(page, (span) => new Promise((done) => {
  const times = [];
  const until = performance.now() + span;
  const frame = (t) => {
    times.push(t);
    if (t < until) requestAnimationFrame(frame); else done(times.slice(1).map((v, i) => v - times[i]));
  };
  requestAnimationFrame(frame);
}), ms);

const pages = [
  { name: 'phone', viewport: phone, press: tap, share: 0.95 },
  { name: 'desktop', viewport: desktop, press: click },
];

for (const { name, viewport, press, share } of pages) {
  test(`${name}: frame times racing Level1`, async () => {
    const b = await openBrowser();
    try {
      const page = await b.browser.newPage();
      await page.setViewport(viewport);
      await startIn(page, 'Level1');
      await loadGame(page, b.url);
      await waitForState(page, (s) => s.scene === 'Level1', 30000);
      await press(page, 'Tap_ToContinue');
      await waitForState(page, (s) => s.car !== undefined);
      await page.keyboard.down('ArrowUp');
      await holdFrames(page, 60);
      const ms = await intervals(page, 8000);
      await page.keyboard.up('ArrowUp');
      await page.screenshot({ path: `${b.shots}/${name}-level1-race.png` });
      const sorted = [...ms].sort((a, c) => a - c);
      const within = ms.filter((v) => v <= 20).length / ms.length;
      const canvas = await read(page, () => [canvas.width, canvas.height, devicePixelRatio]);
      console.log(`${name}: canvas ${canvas[0]}x${canvas[1]} at ${canvas[2]}; ${ms.length} frames, ` +
        `mean ${(ms.reduce((a, v) => a + v, 0) / ms.length).toFixed(1)} ms, p95 ` +
        `${sorted[Math.floor(0.95 * sorted.length)].toFixed(1)} ms, ${(100 * within).toFixed(1)} % within 20 ms`);
      if (share) assert.ok(within >= share, `${(100 * within).toFixed(1)} % of frames within 20 ms`);
    } finally {
      await b.close();
    }
  });
}
