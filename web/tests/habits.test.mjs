// A phone game's habits in the page: the back button stays in the game (the pause in a level,
// the quit question on the menu), and a full-screen button on the menu and the pause dialogue
// where the browser has full screen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  click, controlCentre, desktop, loadGame, openBrowser, phone, read, state, tap, waitFor, waitForState,
} from './page.mjs';

const shown = () => getComputedStyle(document.getElementById('fullscreen')).display !== 'none';

// The browser's back button, as a player presses it.
async function back(page) {
  await read(page, () => { window.velmaroSameDocument = true; });
  await page.goBack({ timeout: 5000 }).catch(() => {});
  assert.equal(await read(page, () => window.velmaroSameDocument === true), true, 'the back button stays on the page');
}

for (const [name, viewport, press] of [['phone', phone, tap], ['desktop', desktop, click]]) {
  test(`${name}: back asks to quit on the menu and pauses a level; full screen on menu and pause`, async () => {
    const b = await openBrowser();
    try {
      const page = await b.browser.newPage();
      await page.setViewport(viewport);
      await loadGame(page, b.url);
      await controlCentre(page, 'play');
      await waitFor(page, 5000, shown);
      await page.screenshot({ path: `${b.shots}/${name}-menu-full-screen.png` });
      const button = await page.$('#fullscreen');
      if (name === 'phone') {
        const box = await button.boundingBox();
        await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      } else {
        await button.click();
      }
      await waitFor(page, 5000, () => document.fullscreenElement !== null);
      await read(page, () => document.exitFullscreen());

      await back(page);
      await controlCentre(page, 'noButton', 5000);
      await press(page, 'noButton');

      await press(page, 'play');
      await press(page, 'Start_');
      await press(page, 'Load_level');
      await waitForState(page, (s) => s.scene === 'Level0', 30000);
      await press(page, 'Tap_ToContinue');
      await waitForState(page, (s) => s.car !== undefined);
      await waitFor(page, 5000, () => getComputedStyle(document.getElementById('fullscreen')).display === 'none');
      await back(page);
      await waitForState(page, (s) => s.paused, 5000);
      // The pause's own full-screen ad is closed first, as a player would.
      await controlCentre(page, 'onResumeClick', 10000);
      await waitFor(page, 5000, shown);
      await page.screenshot({ path: `${b.shots}/${name}-pause.png` });
      // A second back is the pause dialogue's own back: the race goes on.
      await back(page);
      await waitForState(page, (s) => !s.paused, 5000);
    } finally {
      await b.close();
    }
  });
}

test('no full-screen button where the browser has no full screen', async () => {
  const b = await openBrowser();
  try {
    const page = await b.browser.newPage();
    await page.setViewport(phone);
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(Document.prototype, 'fullscreenEnabled', { get: () => false });
    });
    await loadGame(page, b.url);
    await controlCentre(page, 'play');
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(await read(page, shown), false);
  } finally {
    await b.close();
  }
});
