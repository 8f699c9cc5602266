// The browser build played in Debian's chromium on a phone-sized touch screen.
//
// Each test opens the page in a fresh browser context (so a fresh IndexedDB) and drives it the
// way a player would: taps and drags are real touch events sent through the DevTools protocol,
// the mouse is Playwright's. What the game did is read back through window.grillfield.state(),
// the page's small test hook: the money counter's text, the field's cells with their places on
// the page, the crops on them, the catalogue entries.
//
//   GRILLFIELD_WEB_BUILD   the served folder (default: build/web of this checkout)
//   CHROMIUM               the browser (default: /usr/bin/chromium)
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

import { startServer } from '../../web/serve.mjs';
import { pngPixels } from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = process.env.GRILLFIELD_WEB_BUILD || path.join(here, '../../build/web');
const PHONE = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 };
const DESKTOP = { viewport: { width: 1000, height: 800 }, hasTouch: false, isMobile: false };

let server;
let browser;
let origin;

before(async () => {
  server = await startServer({ dir: buildDir, port: 0, host: '127.0.0.1' });
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    // Root in CI needs --no-sandbox; WebGL 2 runs on SwiftShader, chromium's software renderer.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=user-gesture-required'],
  });
});

after(async () => {
  await browser?.close();
  await new Promise((resolve) => (server ? server.close(resolve) : resolve()));
});

// A page of the game in its own context, with what it printed kept for failure messages and
// navigator.vibrate recorded (chromium has the API; a headless one feels nothing).
//   withoutLocalStorage  the page finds localStorage switched off, as some browsers allow
//   damageJournalOnce    the next document loaded after sessionStorage['damage-journal'] is set
//                        finds the localStorage copy of the save folder damaged
//   phoneAudioPolicy     audio as a phone's browser has it: every AudioContext starts
//                        suspended and resumes only while the player is touching the page
//                        (headless chromium lets every context run at once)
//   withoutVibration     no navigator.vibrate, as in iOS Safari
//   withoutWebGL2        the canvas gives no WebGL 2 context
//   waitForStart         false: return as soon as the page has loaded
async function openGame(device = PHONE, {
  withoutLocalStorage = false, damageJournalOnce = false, phoneAudioPolicy = false,
  withoutVibration = false, withoutWebGL2 = false, waitForStart = true,
} = {}) {
  const context = await browser.newContext(device);
  await context.addInitScript(({ withoutLocalStorage, damageJournalOnce, phoneAudioPolicy,
                                 withoutVibration, withoutWebGL2 }) => {
    if (withoutVibration) delete Navigator.prototype.vibrate;
    if (withoutWebGL2) {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    }
    if (phoneAudioPolicy) {
      const Native = window.AudioContext;
      window.AudioContext = class extends Native {
        constructor(options) {
          super(options);
          super.suspend();
        }
        resume() {
          if (!navigator.userActivation.isActive)
            return Promise.reject(new DOMException('no touch yet', 'NotAllowedError'));
          return super.resume();
        }
      };
    }
    window.__vibrations = [];
    if (navigator.vibrate) {
      navigator.vibrate = (pattern) => {
        window.__vibrations.push(pattern);
        return true;
      };
    }
    if (withoutLocalStorage) {
      Object.defineProperty(window, 'localStorage', {
        get() {
          throw new DOMException('localStorage is switched off', 'SecurityError');
        },
      });
    }
    if (damageJournalOnce && sessionStorage.getItem('damage-journal')) {
      sessionStorage.removeItem('damage-journal');
      localStorage.setItem('grillfield.journal', '{"files": {"Quendale.tarvo": "not base64 !"}}');
    }
  }, { withoutLocalStorage, damageJournalOnce, phoneAudioPolicy, withoutVibration, withoutWebGL2 });
  const page = await context.newPage();
  const log = [];
  page.on('console', (message) => log.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => log.push(`pageerror: ${error.message}`));
  const game = { context, page, log };
  if (waitForStart) await load(game, () => page.goto(`${origin}/`));
  else await page.goto(`${origin}/`);
  return game;
}

// Runs `navigate` and waits until the game has run some frames after it.
async function load(game, navigate) {
  await navigate();
  try {
    await game.page.waitForFunction(() => {
      const s = window.grillfield && window.grillfield.state();
      return s && s.frame > 10 && s.cells.length > 0;
    }, null, { timeout: 60000, polling: 100 });
  } catch (error) {
    throw new Error(`the game did not start: ${error.message}\n${game.log.join('\n')}`);
  }
}

const state = (game) => game.page.evaluate(() => window.grillfield.state());

// Waits for `frames` more frames of play, so the game has seen what was sent to it.
async function frames(game, count) {
  const start = (await state(game)).frame;
  await game.page.waitForFunction((n) => window.grillfield.state().frame >= n, start + count,
                                  { timeout: 30000, polling: 50 });
}

// Touch strokes sent as the browser's own touch events.
async function touchStroke(game, points) {
  const cdp = await game.context.newCDPSession(game.page);
  const at = ({ x, y }) => [{ x, y, id: 1, radiusX: 2, radiusY: 2, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(points[0]) });
  await frames(game, 2);
  for (const p of points.slice(1)) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(p) });
    await frames(game, 2);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await frames(game, 2);
  await cdp.detach();
}

async function mouseStroke(game, points) {
  const mouse = game.page.mouse;
  await mouse.move(points[0].x, points[0].y);
  await mouse.down();
  await frames(game, 2);
  for (const p of points.slice(1)) {
    await mouse.move(p.x, p.y, { steps: 4 });
    await frames(game, 2);
  }
  await mouse.up();
  await frames(game, 2);
}

// The free cells of the field's first row that has at least two, left to right, in page
// pixels from the viewport's top-left.
async function freeRow(game) {
  const s = await state(game);
  const box = await game.page.locator('#canvas').boundingBox();
  const rows = new Map();
  for (const cell of s.cells) {
    const x = box.x + cell.x;
    const y = box.y + cell.y;
    const inside = x > box.x + 4 && x < box.x + box.width - 4 && y > box.y && y < box.y + box.height;
    if (cell.type !== 'Empty' || !inside) continue;
    if (!rows.has(cell.row)) rows.set(cell.row, []);
    rows.get(cell.row).push({ x, y, row: cell.row, column: cell.column });
  }
  const row = [...rows.values()].find((cells) => cells.length >= 2);
  assert.ok(row, `no row of two free cells on screen: ${JSON.stringify(s.cells)}`);
  return row.sort((a, b) => a.column - b.column);
}

async function catalogueEntry(game, kind) {
  const s = await state(game);
  const box = await game.page.locator('#canvas').boundingBox();
  const entry = s.catalogue.find((e) => e.kind === kind);
  assert.ok(entry, `no "${kind}" in the catalogue: ${JSON.stringify(s.catalogue)}`);
  return { x: box.x + entry.x, y: box.y + entry.y };
}

// Makes the page hidden or shown, as switching apps on a phone does.
function setVisibility(game, hidden) {
  return game.page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

const cropsOf = (s) =>
  s.crops.map((c) => `${c.kind}@${c.row},${c.column}`).sort();

describe('the web build on a phone', () => {
  test('fills the portrait screen, cannot be scrolled or zoomed, and draws the field', async () => {
    const game = await openGame();
    try {
      const { page } = game;
      const box = await page.locator('#canvas').boundingBox();
      assert.deepEqual(box, { x: 0, y: 0, width: 390, height: 844 });
      const layout = await page.evaluate(() => ({
        scrollHeight: document.scrollingElement.scrollHeight,
        scrollWidth: document.scrollingElement.scrollWidth,
        viewport: document.querySelector('meta[name=viewport]').content,
        touchAction: getComputedStyle(document.getElementById('canvas')).touchAction,
      }));
      assert.ok(layout.scrollHeight <= 844 && layout.scrollWidth <= 390, JSON.stringify(layout));
      assert.match(layout.viewport, /user-scalable=no/);
      assert.equal(layout.touchAction, 'none');

      // The field is drawn: the picture is not one flat colour (a cleared screen) but has the
      // many shades of lit cells, crops' places and the catalogue, with no colour covering
      // nearly all of it; and where each cell of the field lies, the picture shows something
      // other than the background (the most common colour).
      await frames(game, 5);
      const { width, height, pixels } = pngPixels(await page.screenshot());
      const counts = new Map();
      for (let i = 0; i < width * height; ++i) {
        // Quantised to 4 bits a channel, so dithering and blending do not each count.
        const key = ((pixels[i * 4] >> 4) << 8) | ((pixels[i * 4 + 1] >> 4) << 4) | (pixels[i * 4 + 2] >> 4);
        counts.set(key, (counts.get(key) || 0) + 1);
      }
      const [background, most] = [...counts.entries()].reduce((a, b) => (b[1] > a[1] ? b : a));
      assert.ok(counts.size >= 24, `only ${counts.size} colours on screen`);
      assert.ok(most / (width * height) < 0.85,
                `one colour covers ${((most / (width * height)) * 100).toFixed(1)}% of the screen`);

      const scale = width / 390;
      const cells = (await state(game)).cells.filter((c) => c.x > 2 && c.x < 388 && c.y > 2 && c.y < 842);
      assert.ok(cells.length >= 9, `cells on screen: ${cells.length}`);
      const onBackground = cells.filter((c) => {
        const i = (Math.round(c.y * scale) * width + Math.round(c.x * scale)) * 4;
        const key = ((pixels[i] >> 4) << 8) | ((pixels[i + 1] >> 4) << 4) | (pixels[i + 2] >> 4);
        return key === background;
      });
      assert.deepEqual(onBackground, [], 'cells where only the background shows');
    } finally {
      await game.context.close();
    }
  });

  // Both ways of playing plant a row: a phone's finger, and a desktop browser's mouse. The
  // crops come back whether the page was reloaded at once (the save made on leaving reaches
  // the next start through localStorage) or hidden first in a browser without localStorage
  // (the save made on hiding has reached IndexedDB).
  for (const [input, device, leaving] of [
    ['touch', PHONE, 'reloaded at once'],
    ['touch', PHONE, 'hidden, shown and reloaded, without localStorage'],
    ['mouse', DESKTOP, 'reloaded at once'],
  ]) {
    test(`a ${input} on "Patty" and a drag across free cells plants them; ${leaving}, they come back`,
         async () => {
      const withoutLocalStorage = leaving.includes('without localStorage');
      const game = await openGame(device, { withoutLocalStorage });
      try {
        const stroke = input === 'touch' ? touchStroke : mouseStroke;
        const before = await state(game);
        assert.deepEqual(before.crops, [], 'a fresh browser starts with an empty field');

        await stroke(game, [await catalogueEntry(game, 'Patty')]);
        await stroke(game, await freeRow(game));

        const planted = await state(game);
        assert.ok(planted.crops.length >= 2, `crops after the drag: ${JSON.stringify(planted.crops)}`);
        assert.ok(planted.crops.every((c) => c.kind === 'Patty'), JSON.stringify(planted.crops));
        assert.notEqual(planted.money, before.money, 'the money counter shows the crops paid for');
        if (input === 'touch') {
          const vibrations = await game.page.evaluate(() => window.__vibrations);
          assert.ok(vibrations.length > 0, 'choosing a crop is felt through navigator.vibrate');
        }

        if (withoutLocalStorage) {
          const stored = planted.persisted;
          await setVisibility(game, true);
          await game.page.waitForFunction((n) => {
            const s = window.grillfield.state();
            return s.persisted > n && s.persistIdle;
          }, stored, { timeout: 30000, polling: 100 });
          await setVisibility(game, false);
        }
        await load(game, () => game.page.reload());
        const again = await state(game);
        assert.ok(again.storageLoaded, 'the save folder came back from the browser storage');
        assert.equal(again.journalUsed, !withoutLocalStorage);
        assert.deepEqual(cropsOf(again), cropsOf(planted));
        assert.equal(again.money, planted.money);
      } finally {
        await game.context.close();
      }
    });
  }

  test('a damaged copy in localStorage is ignored and the save in IndexedDB is kept', async () => {
    const game = await openGame(PHONE, { damageJournalOnce: true });
    try {
      await touchStroke(game, [await catalogueEntry(game, 'Patty')]);
      await touchStroke(game, await freeRow(game));
      const planted = await state(game);
      const stored = planted.persisted;
      await setVisibility(game, true);
      await game.page.waitForFunction((n) => {
        const s = window.grillfield.state();
        return s.persisted > n && s.persistIdle && !s.journalKept;
      }, stored, { timeout: 30000, polling: 100 });
      await setVisibility(game, false);

      await game.page.evaluate(() => sessionStorage.setItem('damage-journal', '1'));
      await load(game, () => game.page.reload());
      const again = await state(game);
      assert.equal(again.journalUsed, false);
      assert.deepEqual(cropsOf(again), cropsOf(planted));
      assert.ok(game.log.some((line) => line.includes('unreadable and was ignored')), game.log.join('\n'));
    } finally {
      await game.context.close();
    }
  });

  test('hiding the page pauses and saves the game, showing it resumes it', async () => {
    const game = await openGame();
    try {
      const { page } = game;
      const stored = (await state(game)).persisted;

      await setVisibility(game, true);
      const hidden = await state(game);
      assert.equal(hidden.paused, true);
      await page.waitForFunction((n) => {
        const s = window.grillfield.state();
        return s.persisted > n && s.persistIdle;
      }, stored, { timeout: 30000, polling: 100 });

      await setVisibility(game, false);
      assert.equal((await state(game)).paused, false);
      await frames(game, 3);
    } finally {
      await game.context.close();
    }
  });

  test('sound is let out at the first touch', async () => {
    const game = await openGame(PHONE, { phoneAudioPolicy: true });
    try {
      const states = () => game.page.evaluate(() =>
        (Module.grillfieldAudioContexts || []).map((c) => c.state));
      const before = await states();
      assert.ok(before.length > 0, 'the game opened its sound');
      assert.ok(before.every((s) => s === 'suspended'), `before any touch: ${before}`);
      await touchStroke(game, [{ x: 195, y: 200 }]);
      await game.page.waitForFunction(() =>
        Module.grillfieldAudioContexts.every((c) => c.state === 'running'), null, { timeout: 10000 });
    } finally {
      await game.context.close();
    }
  });

  test('without navigator.vibrate the game plays on, feeling nothing', async () => {
    const game = await openGame(PHONE, { withoutVibration: true });
    try {
      assert.equal(await game.page.evaluate(() => 'vibrate' in navigator), false);
      await touchStroke(game, [await catalogueEntry(game, 'Patty')]);
      await touchStroke(game, await freeRow(game));
      assert.ok((await state(game)).crops.length >= 2);
      assert.deepEqual(game.log.filter((line) => line.startsWith('pageerror')), []);
    } finally {
      await game.context.close();
    }
  });

  test('a browser without WebGL 2 is told the game cannot start there', async () => {
    const game = await openGame(PHONE, { withoutWebGL2: true, waitForStart: false });
    try {
      const status = game.page.locator('#status');
      await status.filter({ hasText: 'could not start' }).waitFor({ timeout: 60000 });
      assert.equal(await status.textContent(), 'The game could not start in this browser.');
      assert.ok(game.log.some((line) => line.includes('no WebGL 2 context')), game.log.join('\n'));
    } finally {
      await game.context.close();
    }
  });
});
