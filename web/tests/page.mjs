// What the browser tests share: the build served on the loopback address, the system's Chromium
// started headless through puppeteer-core, and the game's controls found by name.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import assert from 'node:assert/strict';
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.mjs';

import { buildDir } from './build_dir.mjs';

export { buildDir };

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', 'command -v "$1"', 'sh', name]).toString().trim();
    } catch {
      // not on PATH: try the next name
    }
  }
  throw new Error('no Chromium found: install Debian\'s chromium or set CHROMIUM');
}

// A browser with a profile of its own that keeps its storage across reloads of one test.
export async function openBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'velmaro-chromium-'));
  const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'];
  // Chromium's sandbox refuses to start as root; users' runs keep it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, userDataDir: profile, args,
  });
  const server = await serve(buildDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  // Screenshots land beside the build, for a person to look at.
  const shots = join(buildDir, 'screenshots');
  mkdirSync(shots, { recursive: true });
  return {
    browser, url, shots,
    async close() {
      await browser.close();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Loads the page and waits until the game has drawn frames; the page's log lines are kept.
export async function loadGame(page, url) {
  page.lines = page.lines ?? [];
  if (!page.listening) {
    page.listening = true;
    page.on('console', (m) => page.lines.push(m.text()));
    page.on('pageerror', (e) => page.lines.push('pageerror: ' + e.message));
  }
  const started = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.Module?.calledRun && Module._velmaro_frame_count() > 5,
    { timeout: 60000 });
  return Date.now() - started;
}

export const frames = (page) => page.evaluate(() => Module._velmaro_frame_count());

// Waits until the game has run n more frames: game time, whatever the page's frame rate.
export async function holdFrames(page, n) {
  const until = (await frames(page)) + n;
  await page.waitForFunction((f) => Module._velmaro_frame_count() >= f, { timeout: 60000, polling: 50 }, until);
}

// Where the named control is on the screen, once it can be pressed (within timeout ms). A
// full-screen ad in the way is waited out, or closed with its close button as a player would.
export async function controlCentre(page, name, timeout = 30000) {
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    const [control, ad] = await page.evaluate((n) => [
      Module.ccall('velmaro_control_centre', 'string', ['string'], [n]),
      Module.ccall('velmaro_full_screen_ad', 'string', [], []),
    ], name);
    if (ad !== '' && ad !== 'wait') {
      const [x, y] = ad.split(',').map(Number);
      await page.mouse.click(x, y);
    } else if (ad === '' && control !== '') {
      const [x, y] = control.split(',').map(Number);
      return { x, y };
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  await page.screenshot({ path: join(buildDir, 'screenshots', `no-${name}.png`) });
  throw new Error(`no control "${name}" could be pressed within ${timeout} ms; the last lines:\n` +
    page.lines.slice(-10).join('\n'));
}

export async function click(page, name, timeout) {
  const { x, y } = await controlCentre(page, name, timeout);
  await page.mouse.click(x, y);
}

export async function tap(page, name, timeout) {
  const { x, y } = await controlCentre(page, name, timeout);
  await page.touchscreen.tap(x, y);
}

export async function padCentre(page, name) {
  const at = await page.evaluate((n) => Module.ccall('velmaro_pad_centre', 'string', ['string'], [n]), name);
  assert.notEqual(at, '', `no driving pad "${name}"`);
  const [x, y] = at.split(',').map(Number);
  return { x, y };
}

// The game's scene, cash, cars owned and, in a level, the player's car.
export const state = async (page) =>
  JSON.parse(await page.evaluate(() => Module.ccall('velmaro_state', 'string', [], [])));

// Polls the game's state until check(state) holds; returns that state.
export async function waitForState(page, check, timeout = 15000) {
  const until = Date.now() + timeout;
  let s;
  while (Date.now() < until) {
    s = await state(page);
    if (check(s)) return s;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`the game did not reach the state within ${timeout} ms; it is ${JSON.stringify(s)}`);
}

// Waits until a log line of the game contains text.
export async function waitForLine(page, text, timeout = 30000) {
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    if (page.lines.some((l) => l.includes(text))) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`no log line "${text}" within ${timeout} ms; the last lines:\n` + page.lines.slice(-15).join('\n'));
}
