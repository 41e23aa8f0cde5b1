// The menu's store buttons in a browser: a market address leads nowhere there, so its button is
// hidden; an https address set in the preferences shows it, and a press opens that page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { click, controlCentre, loadGame, openBrowser, phone, read, waitFor } from './page.mjs';

const buttons = ['more', 'share', 'fbShare'];
const pressable = (page, name) => read(page, (n) => Module.ccall('velmaro_control_centre', 'string', ['string'], [n]) !== '', name);

test('market addresses are hidden on the page, https ones from the preferences are opened', async () => {
  const b = await openBrowser();
  try {
    const page = await b.browser.newPage();
    await page.setViewport(phone);
    await page.evaluateOnNewDocument(() => {
      window.velmaroOpened = [];
      window.open = (url) => { velmaroOpened.push(url); return null; };
    });
    await loadGame(page, b.url);
    await controlCentre(page, 'play');
    for (const name of buttons) assert.equal(await pressable(page, name), false, `${name} is hidden`);

    const more = 'https://games.example/velmaro';
    const copies = await read(page, () => Module.velmaroCopies ?? 0);
    await read(page, (url) => {
      const file = '/home/web_user/.local/share/velmaro/preferences.txt';
      const old = FS.analyzePath(file).exists ? FS.readFile(file, { encoding: 'utf8' }) : '';
      FS.writeFile(file, old + `s menu.more_games_url\t${url}\n`);
      Module.velmaroPersist();
    }, more);
    await waitFor(page, 10000, (n) => (Module.velmaroCopies ?? 0) > n, copies);
    await loadGame(page, b.url);
    await click(page, 'more');
    await waitFor(page, 5000, () => velmaroOpened.length > 0);
    assert.deepEqual(await read(page, () => velmaroOpened), [more]);
    assert.equal(await pressable(page, 'share'), false, 'the market share address stays hidden');
  } finally {
    await b.close();
  }
});
