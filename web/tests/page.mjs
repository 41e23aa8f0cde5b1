// What the browser tests share: the build served on the loopback address, the system's Chromium
// started headless through puppeteer-core, and the game's controls found by name.
import { execFileSync, spawn } from 'node:child_process';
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

// An X server of our own for a browser with a window: headless Chromium starts sound without a
// gesture and is never hidden, so those behaviours are seen only in a window.
async function startXvfb() {
  const x = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'inherit', 'pipe'] });
  const display = await new Promise((ok, fail) => {
    let text = '';
    x.stdio[3].on('data', (d) => {
      text += d;
      if (text.includes('\n')) ok(`:${text.trim()}`);
    });
    x.on('error', fail);
    x.on('exit', (code) => fail(new Error(`Xvfb stopped (${code})`)));
  });
  return { display, stop: () => x.kill() };
}

// A browser with a profile of its own that keeps its storage across reloads of one test.
// window: a window under an X server of its own; gestureForSound: sound only after a gesture,
// as a player's browser has it; dir: the build to serve.
export async function openBrowser({ window = false, gestureForSound = false, dir = buildDir } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'velmaro-chromium-'));
  const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--enable-unsafe-swiftshader',
    `--autoplay-policy=${gestureForSound ? 'document-user-activation-required' : 'no-user-gesture-required'}`];
  // Chromium's sandbox refuses to start as root; users' runs keep it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const x = window ? await startXvfb() : null;
  if (x) args.push('--use-gl=angle', '--use-angle=swiftshader', '--window-size=1400,1000');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: !window, userDataDir: profile, args,
    env: x ? { ...process.env, DISPLAY: x.display } : process.env,
  });
  const server = await serve(dir, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  // Screenshots land beside the build, for a person to look at.
  const shots = join(buildDir, 'screenshots');
  mkdirSync(shots, { recursive: true });
  return {
    browser, url, shots, server,
    async close() {
      await browser.close();
      server.close();
      x?.stop();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The phone of the tests: 844x390 CSS pixels at 3 pixels each, touch, landscape.
export const phone = { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
export const desktop = { width: 1280, height: 720 };

// Records what the page's sound sends to the speakers: each block's RMS level with its time
// (performance.now()). A suspended context sends no blocks. Runs in the page before its scripts.
function recordSound() {
  const connect = AudioNode.prototype.connect;
  window.velmaroSoundBlocks = [];
  window.velmaroSoundContexts = [];
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode && !this.velmaroTapped) {
      this.velmaroTapped = true;
      velmaroSoundContexts.push(this.context);
      const tap = this.context.createScriptProcessor(1024, 2, 1);
      const silent = this.context.createGain();
      silent.gain.value = 0;
      tap.onaudioprocess = (e) => {
        let sum = 0;
        let n = 0;
        for (let c = 0; c < e.inputBuffer.numberOfChannels; ++c) {
          for (const v of e.inputBuffer.getChannelData(c)) sum += v * v;
          n += e.inputBuffer.length;
        }
        window.velmaroSoundBlocks.push([performance.now(), Math.sqrt(sum / n)]);
      };
      connect.call(this, tap);
      connect.call(tap, silent);
      connect.call(silent, target);
    }
    return connect.call(this, target, ...rest);
  };
}
export const listenToSound = (page) => page.evaluateOnNewDocument(recordSound);

// The loudest block sent in the last ms milliseconds (0 when none was sent) and the contexts' states.
export const soundOf = (page, ms) => read(page, (span) => {
  const since = performance.now() - span;
  const level = velmaroSoundBlocks.filter(([t]) => t >= since).reduce((m, [, rms]) => Math.max(m, rms), 0);
  return { level, states: velmaroSoundContexts.map((c) => c.state) };
}, ms);

// Hides the page as a phone does when the player switches apps (another tab in front of it),
// or brings it back.
export async function setHidden(page, hidden) {
  if (hidden) {
    page.velmaroCover = await page.browser().newPage();
    await page.velmaroCover.bringToFront();
  } else {
    await page.bringToFront();
    await page.velmaroCover?.close();
    page.velmaroCover = null;
  }
  await waitFor(page, 5000, (h) => document.hidden === h, hidden);
}

// Runs fn(...args) in the page and returns its value. Unlike page.evaluate it is no user gesture
// to the page, so what only a player's gesture may start (sound) stays as a player would find it.
export async function read(page, fn, ...args) {
  page.velmaroCdp ??= await page.createCDPSession();
  const { result, exceptionDetails } = await page.velmaroCdp.send('Runtime.evaluate', {
    expression: `(${fn})(...${JSON.stringify(args)})`, returnByValue: true, awaitPromise: true, userGesture: false,
  });
  if (exceptionDetails) throw new Error(exceptionDetails.exception?.description ?? exceptionDetails.text);
  return result.value;
}

// Polls fn(...args) in the page every 50 ms until it is true.
export async function waitFor(page, timeout, fn, ...args) {
  const until = Date.now() + timeout;
  for (;;) {
    try {
      if (await read(page, fn, ...args)) return;
    } catch (e) {
      // the page is between documents: ask again
      if (Date.now() >= until) throw e;
    }
    if (Date.now() >= until) throw new Error(`the page did not reach ${fn} within ${timeout} ms`);
    await new Promise((r) => setTimeout(r, 50));
  }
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
  await waitFor(page, 60000, () => window.Module?.calledRun && Module._velmaro_frame_count() > 5);
  return Date.now() - started;
}

export const frames = (page) => read(page, () => Module._velmaro_frame_count());

// Waits until the game has run n more frames: game time, whatever the page's frame rate.
export async function holdFrames(page, n) {
  const until = (await frames(page)) + n;
  await waitFor(page, 60000, (f) => Module._velmaro_frame_count() >= f, until);
}

// Where the named control is on the screen, once it can be pressed (within timeout ms). A
// full-screen ad in the way is waited out, or closed with its close button as a player would
// (with a tap on a touch page).
export async function controlCentre(page, name, timeout = 30000) {
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    const [control, ad] = await read(page, (n) => [
      Module.ccall('velmaro_control_centre', 'string', ['string'], [n]),
      Module.ccall('velmaro_full_screen_ad', 'string', [], []),
    ], name);
    if (ad !== '' && ad !== 'wait') {
      const [x, y] = ad.split(',').map(Number);
      if (page.viewport()?.hasTouch) {
        await page.touchscreen.tap(x, y);
      } else {
        await page.mouse.click(x, y);
      }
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
  const at = await read(page, (n) => Module.ccall('velmaro_pad_centre', 'string', ['string'], [n]), name);
  assert.notEqual(at, '', `no driving pad "${name}"`);
  const [x, y] = at.split(',').map(Number);
  return { x, y };
}

// The game's scene, cash, cars owned and, in a level, the player's car.
export const state = async (page) =>
  JSON.parse(await read(page, () => Module.ccall('velmaro_state', 'string', [], [])));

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
