// One tab plays and saves: a second tab on the same profile plays without saving and says so,
// and a storage that cannot be read is never written over.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { click, desktop, loadGame, openBrowser, phone, read, state, waitFor, waitForState } from './page.mjs';

// One rewarded video's pay, kept once the page has copied it into IndexedDB. A tab behind
// another draws no frames: the page comes to the front first.
async function earn(page) {
  await page.bringToFront();
  const before = await state(page);
  const copies = await read(page, () => Module.velmaroCopies ?? 0);
  await click(page, 'Rewarded_Dialogue');
  await click(page, 'Watch_Rewarded_Video');
  const after = await waitForState(page, (s) => s.cash > before.cash, 30000);
  if (after.saving) await waitFor(page, 10000, (n) => (Module.velmaroCopies ?? 0) > n, copies);
  return after.cash;
}

for (const [name, viewport] of [['phone', phone], ['desktop', desktop]]) {
  test(`${name}: a second tab plays without saving until the first is closed`, async () => {
    const b = await openBrowser();
    try {
      const first = await b.browser.newPage();
      await first.setViewport(viewport);
      await loadGame(first, b.url);
      const second = await b.browser.newPage();
      await second.setViewport(viewport);
      await loadGame(second, b.url);
      assert.equal((await state(first)).saving, true);
      const other = await state(second);
      assert.equal(other.saving, false, 'the second tab does not save');
      assert.match(other.notice, /plays without saving/);

      for (const page of [first, second]) {
        await page.bringToFront();
        await click(page, 'play');
      }
      const kept = await earn(first);
      // The second tab's stale progress earns too, and must not replace the first's.
      await earn(second);
      await earn(second);
      await first.close();
      await loadGame(second, b.url);
      const after = await state(second);
      assert.equal(after.cash, kept, 'the first tab\'s progress survives the second');
      assert.equal(after.saving, true, 'with the first closed the reloaded second saves');
    } finally {
      await b.close();
    }
  });
}

test('a storage whose read fails is left as it was, and the game says it does not save', async () => {
  const b = await openBrowser();
  try {
    const page = await b.browser.newPage();
    await page.setViewport(phone);
    await loadGame(page, b.url);
    await click(page, 'play');
    const kept = await earn(page);
    // The next load's first open of the database fails; the writes after it would succeed.
    const failing = await page.evaluateOnNewDocument(() => {
      const open = IDBFactory.prototype.open;
      let failed = false;
      IDBFactory.prototype.open = function (...args) {
        if (!failed) {
          failed = true;
          throw new DOMException('the disk is gone', 'UnknownError');
        }
        return open.apply(this, args);
      };
    });
    await loadGame(page, b.url);
    const unread = await state(page);
    assert.equal(unread.saving, false);
    assert.match(unread.notice, /plays without saving/);
    await click(page, 'play');
    await earn(page);
    await new Promise((r) => setTimeout(r, 1000));
    await page.removeScriptToEvaluateOnNewDocument(failing.identifier);
    await loadGame(page, b.url);
    assert.equal((await state(page)).cash, kept, 'the stored progress is untouched');
  } finally {
    await b.close();
  }
});
