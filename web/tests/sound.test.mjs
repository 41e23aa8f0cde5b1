// Sound as a player's browser allows it: only after a gesture, which on a phone is the release
// of a tap; and none while the page is hidden.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  click, controlCentre, desktop, holdFrames, listenToSound, loadGame, openBrowser, phone, setHidden,
  soundOf, state, tap, waitForState,
} from './page.mjs';

const hold = (ms) => new Promise((r) => setTimeout(r, ms));

// Waits up to ms for the sound to run and be heard.
async function heard(page, ms = 3000) {
  const until = Date.now() + ms;
  let s;
  while (Date.now() < until) {
    s = await soundOf(page, 300);
    if (s.level > 0 && s.states.length > 0 && s.states.every((c) => c === 'running')) return s;
    await hold(100);
  }
  return s;
}

const pages = [
  { name: 'phone', viewport: phone, press: tap },
  { name: 'desktop', viewport: desktop, press: click },
];

for (const { name, viewport, press } of pages) {
  test(`${name}: the first press starts the sound, the hidden page is silent and paused`, async () => {
    const b = await openBrowser({ window: true, gestureForSound: true });
    try {
      const page = await b.browser.newPage();
      await page.setViewport(viewport);
      await listenToSound(page);
      await loadGame(page, b.url);
      assert.deepEqual((await soundOf(page, 1000)).states, ['suspended'], 'no sound before a gesture');
      if (name === 'desktop') {
        // A modifier alone is no gesture to the browser: resuming on it would fail and stop there.
        await page.keyboard.press('Shift');
        await hold(300);
        assert.deepEqual((await soundOf(page, 300)).states, ['suspended']);
      }
      await press(page, 'play');
      const first = await heard(page);
      assert.ok(first.level > 0 && first.states.every((c) => c === 'running'),
        `the first ${name === 'phone' ? 'tap' : 'click'} starts the sound: ${JSON.stringify(first)}`);

      // Outside a level the sound stops while hidden and comes back.
      await setHidden(page, true);
      await hold(200);
      assert.equal((await soundOf(page, 100)).level, 0, 'a hidden menu is silent');
      await setHidden(page, false);
      assert.ok((await heard(page)).level > 0, 'the menu is heard again on return');

      await press(page, 'Start_');
      await press(page, 'Load_level');
      await waitForState(page, (s) => s.scene === 'Level0', 30000);
      await press(page, 'Tap_ToContinue');
      await waitForState(page, (s) => s.car !== undefined);
      await page.keyboard.down('ArrowUp');
      await holdFrames(page, 120);
      await page.keyboard.up('ArrowUp');
      assert.ok((await heard(page)).level > 0, 'the engine is heard');
      await setHidden(page, true);
      await hold(200);
      const hidden = await soundOf(page, 100);
      assert.equal(hidden.level, 0, `all sound stops within 0.2 s of hiding: ${JSON.stringify(hidden)}`);
      await hold(1000);
      await setHidden(page, false);
      await holdFrames(page, 10);
      const back = await state(page);
      assert.ok(back.paused, 'the level is paused on return');
      await controlCentre(page, 'onResumeClick', 5000);
      await page.screenshot({ path: `${b.shots}/${name}-pause-on-return.png` });
    } finally {
      await b.close();
    }
  });
}
