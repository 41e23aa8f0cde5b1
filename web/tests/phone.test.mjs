// A phone in portrait: taps through the menu to a level and drives with the on-screen pads.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { controlCentre, holdFrames, loadGame, openBrowser, padCentre, state, tap, waitForState } from './page.mjs';

test('a phone taps to a level and drives with the touch pads', async () => {
  const b = await openBrowser();
  try {
    const page = await b.browser.newPage();
    await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
    await loadGame(page, b.url);
    assert.ok(await page.$eval('#turn', (e) => getComputedStyle(e).display !== 'none'),
      'a portrait phone is asked to turn sideways');
    await controlCentre(page, 'play');
    await page.screenshot({ path: `${b.shots}/phone-menu.png` });
    await tap(page, 'play');
    await controlCentre(page, 'Start_');
    await page.screenshot({ path: `${b.shots}/phone-garage.png` });
    await tap(page, 'Start_');
    await tap(page, 'Load_level');
    await waitForState(page, (s) => s.scene === 'Level0', 30000);
    await tap(page, 'Tap_ToContinue');
    const start = await waitForState(page, (s) => s.car !== undefined);
    const throttle = await padCentre(page, 'throttle');
    await page.touchscreen.touchStart(throttle.x, throttle.y);
    await holdFrames(page, 150);
    await page.screenshot({ path: `${b.shots}/phone-race.png` });
    const driven = await state(page);
    await page.touchscreen.touchEnd();
    assert.ok(driven.car.speed > 30, `the throttle pad drove the car (${driven.car.speed} km/h)`);
    const moved = Math.hypot(driven.car.x - start.car.x, driven.car.y - start.car.y);
    assert.ok(moved > 5, `the car moved ${moved} m`);
  } finally {
    await b.close();
  }
});
