// A desktop player in the browser: menu, garage, a bought car, a level driven with the keyboard,
// and the purchase still there after the page is reloaded.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { click, frames, holdFrames, loadGame, openBrowser, state, waitForState } from './page.mjs';

const hold = (ms) => new Promise((r) => setTimeout(r, ms));

test('a purchase survives a reload, and the keyboard drives the car', async () => {
  const b = await openBrowser();
  try {
    const page = await b.browser.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    const firstFrameMs = await loadGame(page, b.url);
    const f0 = await frames(page);
    await hold(2000);
    const rate = ((await frames(page)) - f0) / 2;
    console.log(`first frame after ${firstFrameMs} ms; ${rate} frames a second`);
    await page.screenshot({ path: `${b.shots}/desktop-menu.png` });

    await click(page, 'play');
    // Two rewarded videos pay for the second car.
    for (let video = 1; video <= 2; ++video) {
      await click(page, 'Rewarded_Dialogue');
      await click(page, 'Watch_Rewarded_Video');
      await waitForState(page, (s) => s.cash >= 1000 * video, 30000);
    }
    await click(page, 'Next_Vehicle');
    const copies = await page.evaluate(() => Module.velmaroCopies ?? 0);
    await click(page, 'Purchase_Vehicle');
    const bought = await waitForState(page, (s) => s.cars[1] === 1);
    assert.equal(bought.cash, 500, 'the car cost 1500 of the 2000 the videos paid');
    await page.waitForFunction((n) => (Module.velmaroCopies ?? 0) > n, { timeout: 10000 }, copies);
    await page.screenshot({ path: `${b.shots}/desktop-garage.png` });

    await click(page, 'Start_');
    await click(page, 'Load_level');
    await waitForState(page, (s) => s.scene === 'Level0', 30000);
    await click(page, 'Tap_ToContinue');
    const start = await waitForState(page, (s) => s.car !== undefined);
    await page.keyboard.down('ArrowUp');
    await holdFrames(page, 150);
    await page.keyboard.down('ArrowLeft');
    await holdFrames(page, 36);
    await page.screenshot({ path: `${b.shots}/desktop-race.png` });
    await page.keyboard.up('ArrowLeft');
    await page.keyboard.up('ArrowUp');
    const driven = await state(page);
    assert.ok(driven.car.speed > 30, `the throttle key drove the car (${driven.car.speed} km/h)`);
    const moved = Math.hypot(driven.car.x - start.car.x, driven.car.y - start.car.y);
    assert.ok(moved > 5, `the car moved ${moved} m`);

    await loadGame(page, b.url);
    const after = await state(page);
    assert.equal(after.cars[1], 1, 'the bought car is still owned after the reload');
    assert.equal(after.cash, 500);
  } finally {
    await b.close();
  }
});
