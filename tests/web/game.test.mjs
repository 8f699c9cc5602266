// The browser build played in Debian's chromium on a phone-sized touch screen.
//
// Each test opens the page in a fresh browser context (so a fresh IndexedDB) and drives it the
// way a player would: taps and drags are real touch events sent through the DevTools protocol,
// the mouse is Playwright's. What the game did is read back through window.grillfield.state(),
// the page's small test hook: the money counter's text, the field's cells with their places on
// the page, the crops on them, the catalogue entries; window.oneTab says how and whether the
// tab holds the game. The server also answers as http://grillfield.test (the browser maps the
// name to this machine), where the page is not a secure context, as on a phone over the LAN.
//
//   GRILLFIELD_WEB_BUILD   the served folder (default: build/web of this checkout)
//   CHROMIUM               the browser (default: /usr/bin/chromium)
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

import { pack } from '../../web/pack.mjs';
import { startServer } from '../../web/serve.mjs';
import { pngPixels } from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = process.env.GRILLFIELD_WEB_BUILD || path.join(here, '../../build/web');
const PHONE = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 };
const DESKTOP = { viewport: { width: 1000, height: 800 }, hasTouch: false, isMobile: false };

let server;
let browser;
let origin;
// The same server under a name that is not this machine's: a page there is not a secure
// context, as on a phone that opens the game over plain http on the LAN.
let insecureOrigin;

before(async () => {
  server = await startServer({ dir: buildDir, port: 0, host: '127.0.0.1' });
  origin = `http://127.0.0.1:${server.address().port}`;
  insecureOrigin = `http://grillfield.test:${server.address().port}`;
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    // Root in CI needs --no-sandbox; WebGL 2 runs on SwiftShader, chromium's software renderer.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=user-gesture-required',
           '--host-resolver-rules=MAP grillfield.test 127.0.0.1'],
    // A page left for another may wait in the back-forward cache, as in a player's browser
    // (which evicts it once the tab that took over writes the storage it was writing).
    ignoreDefaultArgs: ['--disable-back-forward-cache'],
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
//   at                   the server to open the game from (default: the build's)
async function openGame(device = PHONE, {
  withoutLocalStorage = false, damageJournalOnce = false, phoneAudioPolicy = false,
  withoutVibration = false, withoutWebGL2 = false, waitForStart = true, at = origin,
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
    window.__storageKeptAsked = 0;
    if (navigator.storage && navigator.storage.persist) {
      const persist = navigator.storage.persist.bind(navigator.storage);
      navigator.storage.persist = () => {
        ++window.__storageKeptAsked;
        return persist();
      };
    }
    // Whether the page is inside one of its animation frames (the game's frames run in them),
    // and how many it has run; whether it is inside an idle callback.
    window.__inFrame = false;
    window.__frames = 0;
    const requestFrame = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => requestFrame((time) => {
      window.__inFrame = true;
      ++window.__frames;
      try {
        callback(time);
      } finally {
        window.__inFrame = false;
      }
    });
    window.__inIdle = false;
    if (window.requestIdleCallback) {
      const requestIdle = window.requestIdleCallback.bind(window);
      window.requestIdleCallback = (callback, options) => requestIdle((deadline) => {
        window.__inIdle = true;
        try {
          callback(deadline);
        } finally {
          window.__inIdle = false;
        }
      }, options);
    }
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
  if (waitForStart) await load(game, () => page.goto(`${at}/`));
  else await page.goto(`${at}/`);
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

  // A browser bar that comes and goes and a phone turned and turned back: every size change
  // lays the game out as a fresh start at that size would, with the field and the catalogue
  // on the screen. GRILLFIELD_WEB_SHOTS=DIR keeps the pictures for a look.
  test('after a browser bar, a turn to landscape and back, the picture is a fresh one', async () => {
    const shots = process.env.GRILLFIELD_WEB_SHOTS;
    const fresh = await openGame();
    const turned = await openGame();
    try {
      // The farm's name shows for its first three seconds: both pictures are taken after it.
      await new Promise((resolve) => setTimeout(resolve, 4000));
      await frames(fresh, 5);
      const before = await state(fresh);
      const freshShot = await fresh.page.screenshot();
      if (shots) writeFileSync(path.join(shots, 'web-fresh-390x844.png'), freshShot);
      const onScreen = (s, width, height, what) => {
        for (const c of [...s.cells, ...s.catalogue.filter((e) => e.x > 0 && e.x < width)]) {
          assert.ok(c.x > 0 && c.x < width && c.y > 0 && c.y < height,
                    `${what}: ${JSON.stringify(c)} off a ${width}x${height} screen`);
        }
      };
      for (const [width, height, name] of [[390, 780, 'bar'], [844, 390, 'landscape'],
                                           [390, 844, 'back']]) {
        await turned.page.setViewportSize({ width, height });
        await frames(turned, 5);
        const s = await state(turned);
        onScreen(s, width, height, name);
        assert.equal(s.screen.width > s.screen.height, width > height, name);
        if (shots) writeFileSync(path.join(shots, `web-${name}-${width}x${height}.png`),
                                 await turned.page.screenshot());
      }
      const after = await state(turned);
      assert.deepEqual(after.screen, before.screen);
      const near = (a, b) => Math.abs(a.x - b.x) <= 1 && Math.abs(a.y - b.y) <= 1;
      assert.ok(after.cells.every((c, i) => near(c, before.cells[i])), 'the cells moved');
      assert.ok(after.catalogue.every((c, i) => near(c, before.catalogue[i])),
                'the catalogue moved');
      const a = pngPixels(freshShot), b = pngPixels(await turned.page.screenshot());
      assert.equal(a.width, b.width);
      let differ = 0;
      for (let i = 0; i < a.width * a.height; ++i) {
        const d = Math.max(Math.abs(a.pixels[i * 4] - b.pixels[i * 4]),
                           Math.abs(a.pixels[i * 4 + 1] - b.pixels[i * 4 + 1]),
                           Math.abs(a.pixels[i * 4 + 2] - b.pixels[i * 4 + 2]));
        if (d > 40) ++differ;
      }
      assert.ok(differ / (a.width * a.height) < 0.01,
                `${((differ / (a.width * a.height)) * 100).toFixed(2)}% of the picture differs`);
    } finally {
      await fresh.context.close();
      await turned.context.close();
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
      // The sounds arrive after the first frame, whole.
      await game.page.waitForFunction(() => window.grillfield.state().soundsLoaded, null, { timeout: 30000 });
      const before = await states();
      assert.ok(before.length > 0, 'the game opened its sound');
      assert.ok(before.every((s) => s === 'suspended'), `before any touch: ${before}`);
      await touchStroke(game, [{ x: 195, y: 200 }]);
      await game.page.waitForFunction(() =>
        Module.grillfieldAudioContexts.every((c) => c.state === 'running'), null, { timeout: 10000 });
      await frames(game, 10);
      assert.deepEqual(game.log.filter((line) => /sound/i.test(line) && /cannot|could not/.test(line)), []);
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

// What the game's service worker keeps: its caches' names and the files in each.
const workerCaches = (game) => game.page.evaluate(async () => {
  const out = {};
  for (const name of await caches.keys()) {
    const cache = await caches.open(name);
    out[name] = (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)).sort();
  }
  return out;
});

// Waits until `check(value)`, an async function run in the page, comes true.
const untilInPage = (game, check, value) => game.page.evaluate(async ([source, value]) => {
  const condition = new Function(`return (${source})`)();
  for (const end = Date.now() + 60000; Date.now() < end;) {
    if (await condition(value)) return;
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  throw new Error(`timed out waiting for ${source}`);
}, [check.toString(), value]);

// Waits until the service worker has been installed and has filled its cache.
const waitForOfflineCopy = (game) => untilInPage(game, async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  return !!(registration && registration.active && registration.active.state === 'activated');
});

const GAME_FILES = ['grillfield-sounds.bin', 'grillfield-worker.js', 'grillfield.js',
                    'grillfield.wasm', 'icon-192.png', 'icon-512.png', 'index.html',
                    'manifest.webmanifest'];
const CACHED_FILES = GAME_FILES.filter((name) => name !== 'grillfield-worker.js');

// A copy of the browser build in a folder of its own, served by a server of its own, so a test
// can rebuild it under a running game.
async function copiedBuild() {
  const dir = mkdtempSync(path.join(tmpdir(), 'grillfield-build-'));
  for (const name of readdirSync(buildDir)) {
    if (GAME_FILES.some((f) => name === f || name.startsWith(`${f}.`)))
      copyFileSync(path.join(buildDir, name), path.join(dir, name));
  }
  const own = await startServer({ dir, port: 0, host: '127.0.0.1' });
  return {
    dir,
    origin: `http://127.0.0.1:${own.address().port}`,
    // Packs the folder again from the page's source with `mark` inside it: a new build.
    rebuild(mark) {
      const source = mkdtempSync(path.join(tmpdir(), 'grillfield-source-'));
      const web = path.join(here, '../../web');
      for (const name of ['manifest.webmanifest', 'grillfield-worker.js'])
        copyFileSync(path.join(web, name), path.join(source, name));
      const page = readFileSync(path.join(web, 'index.html'), 'utf8');
      writeFileSync(path.join(source, 'index.html'), page.replace('</body>', `<!-- ${mark} -->\n</body>`));
      try {
        const content = path.join(here, '../../content');
        const sounds = readdirSync(path.join(content, 'sounds')).filter((n) => n.endsWith('.wav'))
          .sort().map((n) => `sounds/${n}`);
        return pack(source, dir, content, sounds);
      } finally {
        rmSync(source, { recursive: true, force: true });
      }
    },
    async close() {
      await new Promise((resolve) => own.close(resolve));
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

describe('the web build as an app', () => {
  test('comes compressed, its wasm fetched beside its script, and shows a bar until it plays', async () => {
    const context = await browser.newContext(PHONE);
    try {
      // Every width the loading bar shows, and the game's frame when the bar goes.
      await context.addInitScript(() => {
        window.__bar = { widths: [], goneAtFrame: null };
        new MutationObserver((records) => {
          for (const r of records) {
            if (r.type === 'attributes' && r.target.parentElement?.id === 'loading')
              window.__bar.widths.push(parseFloat(r.target.style.width));
            for (const node of r.removedNodes) {
              if (node.id === 'loading') window.__bar.goneAtFrame = window.grillfield?.state()?.frame ?? -1;
            }
          }
        }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['style'] });
      });
      const page = await context.newPage();
      const responses = new Map();
      const events = [];
      page.on('request', (request) => events.push(`asked ${new URL(request.url()).pathname}`));
      page.on('requestfinished', (request) => events.push(`got ${new URL(request.url()).pathname}`));
      page.on('response', (response) => responses.set(new URL(response.url()).pathname, response));
      await load({ context, page, log: [] }, () => page.goto(`${origin}/`));

      for (const name of ['/grillfield.js', '/grillfield.wasm']) {
        const headers = await responses.get(name).allHeaders();
        assert.equal(headers['content-encoding'], 'br', name);
        assert.ok(headers.etag, `${name} has a validator`);
      }
      // The wasm is asked for before the script has come in, and only once.
      assert.ok(events.indexOf('asked /grillfield.wasm') >= 0
                && events.indexOf('asked /grillfield.wasm') < events.indexOf('got /grillfield.js'),
                events.join(', '));
      assert.equal(events.filter((e) => e === 'asked /grillfield.wasm').length, 1, events.join(', '));

      const bar = await page.evaluate(() => window.__bar);
      assert.ok(bar.widths.length >= 3 && Math.max(...bar.widths) >= 85, JSON.stringify(bar));
      assert.deepEqual(bar.widths, [...bar.widths].sort((x, y) => x - y), 'the bar only grows');
      assert.ok(bar.goneAtFrame >= 1, `the bar went at frame ${bar.goneAtFrame}, before the first`);
    } finally {
      await context.close();
    }
  });

  // A phone's dense screen is drawn without antialiasing, the cost of most of a frame on a slow
  // GPU; a desktop browser's screen of one pixel to the CSS pixel has the canvas multisample.
  // Neither has the renderer make a multisampled target of its own.
  for (const [device, name, antialiased] of [[PHONE, 'phone', false], [DESKTOP, 'desktop', true]]) {
    test(`on a ${name} screen the canvas is ${antialiased ? '' : 'not '}antialiased, and nothing else is`, async () => {
      const context = await browser.newContext(device);
      try {
        await context.addInitScript(() => {
          window.__multisampled = 0;
          const storage = WebGL2RenderingContext.prototype.renderbufferStorageMultisample;
          WebGL2RenderingContext.prototype.renderbufferStorageMultisample = function (...rest) {
            ++window.__multisampled;
            return storage.apply(this, rest);
          };
        });
        const page = await context.newPage();
        await load({ context, page, log: [] }, () => page.goto(`${origin}/`));
        const drawn = await page.evaluate(() => ({
          antialias: Module.canvas.getContext('webgl2').getContextAttributes().antialias,
          multisampled: window.__multisampled,
        }));
        assert.deepEqual(drawn, { antialias: antialiased, multisampled: 0 });
      } finally {
        await context.close();
      }
    });
  }

  test('has a manifest and a worker that make it installable, with icons of its own', async () => {
    const game = await openGame();
    try {
      await waitForOfflineCopy(game);
      const cdp = await game.context.newCDPSession(game.page);
      const { errors, data } = await cdp.send('Page.getAppManifest');
      assert.deepEqual(errors, []);
      const manifest = JSON.parse(data);
      assert.equal(manifest.name, 'Grillfield');
      assert.equal(manifest.short_name, 'Grillfield');
      assert.equal(manifest.orientation, 'portrait');
      assert.ok(['standalone', 'fullscreen'].includes(manifest.display), manifest.display);
      assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
      // Test browsers run in private profiles, where nothing installs; that aside, none.
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);

      for (const size of [192, 512]) {
        const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
        assert.ok(icon, `an icon of ${size} px`);
        const bytes = await game.page.evaluate(async (src) =>
          Array.from(new Uint8Array(await (await fetch(src)).arrayBuffer())), icon.src);
        const { width, height, pixels } = pngPixels(Buffer.from(bytes));
        assert.deepEqual([width, height], [size, size]);
        const colours = new Set();
        for (let i = 0; i < pixels.length; i += 4) colours.add(pixels.readUInt32BE(i));
        assert.ok(colours.size > 50, `the ${size} px icon is a picture (${colours.size} colours)`);
      }
    } finally {
      await game.context.close();
    }
  });

  test('after one visit it starts and plays with no network, and the farm is still there', async () => {
    const game = await openGame();
    try {
      await waitForOfflineCopy(game);
      assert.deepEqual(Object.values(await workerCaches(game)), [CACHED_FILES]);
      await touchStroke(game, [await catalogueEntry(game, 'Patty')]);
      await touchStroke(game, (await freeRow(game)).slice(0, 2));  // money left for one more
      const planted = await state(game);

      await game.context.setOffline(true);
      await load(game, () => game.page.reload());
      const offline = await state(game);
      assert.deepEqual(cropsOf(offline), cropsOf(planted));
      // And it plays: another crop goes in.
      await touchStroke(game, [await catalogueEntry(game, 'Patty')]);
      await touchStroke(game, (await freeRow(game)).slice(0, 1));
      assert.equal((await state(game)).crops.length, planted.crops.length + 1);
      // And the network was down all along: what the worker does not keep cannot be had.
      assert.equal(await game.page.evaluate(() =>
        fetch('/not-kept').then(() => 'reached the server', () => 'failed')), 'failed');
    } finally {
      await game.context.close();
    }
  });

  test('a new build replaces the cached one whole, and half a build is never taken', async () => {
    const build = await copiedBuild();
    const game = await openGame(PHONE, { at: build.origin });
    try {
      await waitForOfflineCopy(game);
      const [first] = Object.keys(await workerCaches(game));
      const pageText = () => game.page.evaluate(() => document.documentElement.outerHTML);

      // Built again: the open game goes on with the build it has; the next visit still gets
      // the cached build whole, while the new worker fills its own cache beside it and then
      // takes over; the visit after that is the new build, the old cache gone.
      const version = build.rebuild('build two');
      await load(game, () => game.page.reload());
      assert.doesNotMatch(await pageText(), /build two/);
      await untilInPage(game, async (name) => {
        const names = await caches.keys();
        return names.length === 1 && names[0] === name;
      }, `grillfield-${version}`);
      assert.notEqual(first, `grillfield-${version}`);
      await load(game, () => game.page.reload());
      assert.match(await pageText(), /build two/);
      assert.deepEqual(await workerCaches(game), { [`grillfield-${version}`]: CACHED_FILES });

      // A rebuild caught halfway (the new worker is out, the page it names is not): that
      // worker's install fails on the file that is not its build's, and the game keeps its
      // whole build from the cache, with or without network.
      const page = path.join(build.dir, 'index.html');
      const kept = readFileSync(page);
      build.rebuild('build three');
      writeFileSync(page, kept);
      rmSync(`${page}.br`);
      rmSync(`${page}.gz`);
      const outcome = await game.page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update();
        const worker = registration.installing;
        if (!worker) return 'no new worker';
        return new Promise((resolve) => worker.addEventListener('statechange', () => {
          if (worker.state === 'redundant' || worker.state === 'installed') resolve(worker.state);
        }));
      });
      assert.equal(outcome, 'redundant');
      await game.context.setOffline(true);
      await load(game, () => game.page.reload());
      assert.match(await pageText(), /build two/);
      assert.deepEqual(Object.keys(await workerCaches(game)), [`grillfield-${version}`]);
    } finally {
      await game.context.close();
      await build.close();
    }
  });

  test('a second tab says the game is open in another and waits; it plays once that one closes', async () => {
    const first = await openGame();
    try {
      await touchStroke(first, [await catalogueEntry(first, 'Patty')]);
      await touchStroke(first, await freeRow(first));
      const planted = await state(first);

      const page = await first.context.newPage();
      const second = { context: first.context, page, log: [] };
      page.on('console', (message) => second.log.push(`${message.type()}: ${message.text()}`));
      const requested = [];
      page.on('request', (request) => requested.push(new URL(request.url()).pathname));
      await page.goto(`${origin}/`);
      const status = page.locator('#status');
      await status.filter({ hasText: 'already open in another tab' }).waitFor({ timeout: 30000 });
      await new Promise((resolve) => setTimeout(resolve, 1000));
      assert.equal(await page.evaluate(() => !!(window.Module && window.Module.calledRun)), false);
      assert.ok(!requested.includes('/grillfield.wasm') && !requested.includes('/grillfield.js'),
                `the waiting tab loads no game: ${requested.join(' ')}`);

      // The first tab is put away (it saves) and closed.
      const stored = (await state(first)).persisted;
      await setVisibility(first, true);
      await first.page.waitForFunction((n) => {
        const s = window.grillfield.state();
        return s.persisted > n && s.persistIdle;
      }, stored, { timeout: 30000, polling: 100 });
      await first.page.close();
      await load(second, async () => {});
      assert.deepEqual(cropsOf(await state(second)), cropsOf(planted));
    } finally {
      await first.context.close();
    }
  });
});

// Another tab of the same browser (the same storage and locks) opening the game, not waited for.
async function anotherTab(game, at = origin) {
  const page = await game.context.newPage();
  const tab = { context: game.context, page, log: [] };
  page.on('console', (message) => tab.log.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => tab.log.push(`pageerror: ${error.message}`));
  await page.goto(`${at}/`);
  return tab;
}

const BUSY = 'Grillfield is already open in another tab. It starts here by itself once that tab is closed.';
const saysBusy = (tab) => tab.page.locator('#status').filter({ hasText: 'already open in another tab' })
  .waitFor({ timeout: 30000 });
const tabState = (tab) => tab.page.evaluate(() => window.oneTab?.state() ?? 'waiting');
// The waiting tab has the game within two seconds of the other letting go.
const takesOverSoon = (tab, what) => tab.page.waitForFunction(() => window.Module?.calledRun
                                                                   || window.oneTab?.state() === 'playing',
                                                              null, { timeout: 2000, polling: 50 })
  .catch((error) => { throw new Error(`${what}: the waiting tab did not start: ${error.message}`); });

// Plants Patties on the first free row the game shows.
async function plantRow(game, cells = 2) {
  await touchStroke(game, [await catalogueEntry(game, 'Patty')]);
  await touchStroke(game, (await freeRow(game)).slice(0, cells));
  return state(game);
}

describe('one tab at a time', () => {
  // Where the page is a secure context (localhost, https) the browser's Web Locks hold the game;
  // over plain http on another address there are none, and the page's own lease does.
  for (const [name, kind, at] of [['Web Locks', 'web-locks', () => origin],
                                  ['the lease in localStorage', 'lease', () => insecureOrigin]]) {
    test(`with ${name}, a tab gone to another page hands the game over and waits its turn when back`, async () => {
      const first = await openGame(PHONE, { at: at() });
      try {
        const held = await first.page.evaluate(() => ({ kind: window.oneTab?.kind, secure: isSecureContext }));
        const planted = await plantRow(first);
        const second = await anotherTab(first, at());
        await saysBusy(second);
        assert.equal(await tabState(second), 'waiting');

        await first.page.goto(`${at()}/elsewhere`);
        await takesOverSoon(second, 'the first tab went to another page');
        await load(second, async () => {});
        assert.deepEqual(cropsOf(await state(second)), cropsOf(planted), 'the farm came along');
        const more = await plantRow(second, 1);

        // Back on the game the first tab says where the game is, and plays once that tab closes.
        await first.page.goBack();
        await saysBusy(first);
        assert.equal(await first.page.evaluate(() => !!(window.Module && window.Module.calledRun)), false);
        await second.page.close();
        await takesOverSoon(first, 'the second tab closed');
        await load(first, async () => {});
        assert.deepEqual(cropsOf(await state(first)), cropsOf(more));
        // What holds the game is chosen by the page's own standing, not by a setting.
        assert.deepEqual(held, { kind, secure: kind === 'web-locks' });
      } finally {
        await first.context.close();
      }
    });
  }

  test('a lone tab gone to another page and back takes the game again and plays on its farm', async () => {
    const game = await openGame();
    try {
      const planted = await plantRow(game);
      await game.page.goto(`${origin}/elsewhere`);
      await load(game, () => game.page.goBack());
      assert.equal(await tabState(game), 'playing');
      assert.deepEqual(cropsOf(await state(game)), cropsOf(planted));
    } finally {
      await game.context.close();
    }
  });

  test('with the lease, a killed tab hands over once its lease runs out, and a tab that lost it stops unsaved', async () => {
    const first = await openGame(PHONE, { at: insecureOrigin });
    try {
      const planted = await plantRow(first);
      await setVisibility(first, true);  // saved where the next tab finds it
      await first.page.waitForFunction(() => window.grillfield.state().persistIdle, null, { timeout: 30000 });
      await setVisibility(first, false);
      const second = await anotherTab(first, insecureOrigin);
      await saysBusy(second);

      const cdp = await first.context.newCDPSession(first.page);
      cdp.send('Page.crash').catch(() => {});  // answers never come from a crashed page
      await second.page.waitForFunction(() => window.oneTab.state() === 'playing', null,
                                        { timeout: 8000, polling: 100 });
      await load(second, async () => {});
      assert.deepEqual(cropsOf(await state(second)), cropsOf(planted));

      // A tab frozen for longer than its lease finds another tab's lease in force: it stops on
      // the spot, saves nothing over the other's farm, says so, and starts afresh once free.
      const stored = (await state(second)).persisted;
      await second.page.evaluate(() => localStorage.setItem('grillfield.lease',
        JSON.stringify({ tab: 'a tab that took over', until: Date.now() + 60000 })));
      await saysBusy(second);
      const stopped = await state(second);
      assert.equal(stopped.quit, true);
      await setVisibility(second, true);
      await new Promise((resolve) => setTimeout(resolve, 500));
      assert.equal((await state(second)).persisted, stored, 'the stopped tab wrote its farm');
      assert.equal(await second.page.evaluate(() => localStorage.getItem('grillfield.journal')), null);
      await setVisibility(second, false);
      await load(second, () => Promise.all([
        second.page.waitForEvent('framenavigated'),
        second.page.evaluate(() => localStorage.removeItem('grillfield.lease'))]));
      assert.deepEqual(cropsOf(await state(second)), cropsOf(planted));
    } finally {
      await first.context.close();
    }
  });

  test('the busy message stands clear of the loading bar on narrow phones', async () => {
    const first = await openGame();
    try {
      const second = await anotherTab(first);
      await saysBusy(second);
      for (const width of [320, 360, 390, 430]) {
        await second.page.setViewportSize({ width, height: 740 });
        const boxes = await second.page.evaluate(() => {
          const box = (id) => {
            const r = document.getElementById(id).getBoundingClientRect();
            return r.width > 0 && r.height > 0 ? { left: r.left, right: r.right, top: r.top, bottom: r.bottom } : null;
          };
          return { status: box('status'), bar: box('loading') };
        });
        assert.ok(boxes.status.left >= 0 && boxes.status.right <= width, `${width}: ${JSON.stringify(boxes)}`);
        assert.ok(boxes.bar === null || boxes.bar.top >= boxes.status.bottom,
                  `${width} px: the bar runs through the message: ${JSON.stringify(boxes)}`);
      }
      assert.equal(await second.page.locator('#status').textContent(), BUSY);
    } finally {
      await first.context.close();
    }
  });
});

describe('a tab killed while it plays', () => {
  test('a harvest a few seconds before the tab is killed is kept; storage is written when the page is idle, never in a frame', async () => {
    const game = await openGame();
    try {
      // Every write-back of the save folder, whether it began inside one of the page's frames or
      // in an idle callback; and the frames in which the game looked at the save folder's files.
      await game.page.evaluate(() => {
        window.__writeBacks = [];
        const syncfs = FS.syncfs;
        FS.syncfs = function (populate, ...rest) {
          if (!populate) window.__writeBacks.push({ inFrame: window.__inFrame, inIdle: window.__inIdle });
          return syncfs.call(this, populate, ...rest);
        };
        window.__framesLooking = new Set();
        const lstat = FS.lstat;
        FS.lstat = function (path, ...rest) {
          if (window.__inFrame && String(path).startsWith('/persistent')) window.__framesLooking.add(window.__frames);
          return lstat.call(this, path, ...rest);
        };
      });
      const framesBefore = await game.page.evaluate(() => window.__frames);
      // Two Patties (6 s to cook) three seconds apart: the first is harvested, the second stays.
      const [first, second] = await freeRow(game);
      await touchStroke(game, [await catalogueEntry(game, 'Patty')]);
      await touchStroke(game, [first]);
      await new Promise((resolve) => setTimeout(resolve, 3000));
      await touchStroke(game, [second]);
      const planted = await state(game);
      assert.equal(planted.crops.length, 2);
      await new Promise((resolve) => setTimeout(resolve, 4000));
      await touchStroke(game, [first]);
      // The counter rolls up to the new sum: it is read once it has held still for a second.
      let harvested = await state(game);
      for (let still = 0; still < 10 || harvested.money === planted.money;) {
        await new Promise((resolve) => setTimeout(resolve, 100));
        const now = await state(game);
        still = now.money === harvested.money ? still + 1 : 0;
        harvested = now;
      }
      assert.equal(harvested.crops.length, 1);

      await new Promise((resolve) => setTimeout(resolve, 5000));
      const writeBacks = await game.page.evaluate(() => window.__writeBacks);
      const [framesRun, framesLooking] = await game.page.evaluate(
        (before) => [window.__frames - before, window.__framesLooking.size], framesBefore);
      const cdp = await game.context.newCDPSession(game.page);
      cdp.send('Page.crash').catch(() => {});  // a crashed page answers nothing
      await game.page.waitForEvent('crash', { timeout: 10000 }).catch(() => {});

      const again = { context: game.context, page: await game.context.newPage(), log: [] };
      await load(again, () => again.page.goto(`${origin}/`));
      const after = await state(again);
      assert.deepEqual(cropsOf(after), cropsOf(harvested));
      assert.equal(after.money, harvested.money);
      assert.ok(writeBacks.length > 0, 'the game was written to storage while it played');
      assert.deepEqual(writeBacks.filter((w) => w.inFrame), [], 'write-backs begun inside a frame');
      assert.deepEqual(writeBacks.filter((w) => !w.inIdle), [], 'write-backs begun outside an idle callback');
      // Only a frame that saved looks at the folder: a handful in all these seconds of play.
      assert.ok(framesRun > 100, `${framesRun} frames`);
      assert.ok(framesLooking <= writeBacks.length + 5,
                `${framesLooking} of ${framesRun} frames looked at the save folder for ${writeBacks.length} write-backs`);
    } finally {
      await game.context.close();
    }
  });
});

// The files of a farm backup (src/app/FarmBackup.h): name -> bytes.
function backupFiles(bytes) {
  const first = Buffer.from('GRILLFIELD FARM BACKUP 1\n');
  assert.ok(bytes.subarray(0, first.length).equals(first), 'a backup begins with its own line');
  const files = {};
  for (let at = first.length; at < bytes.length;) {
    const end = bytes.indexOf(0x0a, at);
    const [name, size] = bytes.subarray(at, end).toString().split(' ');
    files[name] = bytes.subarray(end + 1, end + 1 + Number(size));
    at = end + 1 + Number(size) + 1;
  }
  return files;
}

function backupOf(files) {
  const parts = [Buffer.from('GRILLFIELD FARM BACKUP 1\n')];
  for (const [name, bytes] of Object.entries(files))
    parts.push(Buffer.from(`${name} ${bytes.length}\n`), Buffer.from(bytes), Buffer.from('\n'));
  return Buffer.concat(parts);
}

const SAVE = 'Quendale.tarvo';
const EXTRAS = 'Grillfield.extras.json';
const storedFile = (game, name) => game.page.evaluate((path) => {
  const file = FS.analyzePath(path);
  return file.exists ? Array.from(FS.readFile(path)) : null;
}, `/persistent/${name}`).then((bytes) => bytes && Buffer.from(bytes));

describe('a farm moved between browsers', () => {
  test('"back up" downloads the save and its extras, "restore" checks a file and plays it, the old farm kept aside', async () => {
    const from = await openGame();
    const to = await openGame();
    try {
      // The page asks the browser to keep its storage; the game's info lines are not errors.
      assert.ok(await from.page.evaluate(() => window.__storageKeptAsked) >= 1, 'navigator.storage.persist()');
      assert.ok(from.log.includes('log: info: There is no saved file'), from.log.join('\n'));
      assert.deepEqual(from.log.filter((line) => line.startsWith('error: info:')), []);

      const planted = await plantRow(from);
      await setVisibility(from, true);
      await setVisibility(from, false);
      await from.page.tap('#farm-button');
      const [download] = await Promise.all([from.page.waitForEvent('download'),
                                            from.page.tap('#farm-backup')]);
      assert.match(download.suggestedFilename(), /^grillfield-farm-\d{4}-\d\d-\d\d\.grillfield$/);
      const backup = readFileSync(await download.path());
      // The farm's two files, as the game last saved them.
      const files = backupFiles(backup);
      assert.deepEqual(Object.keys(files), [SAVE, EXTRAS]);
      assert.ok(files[SAVE].equals(await storedFile(from, SAVE)), 'the save in the backup');
      assert.ok(files[EXTRAS].equals(await storedFile(from, EXTRAS)), 'the extras in the backup');
      assert.ok(JSON.parse(files[EXTRAS]).lastSaveWallClock > 0);

      const restore = async (file) => {
        await to.page.tap('#farm-button');
        const [chooser] = await Promise.all([to.page.waitForEvent('filechooser'),
                                             to.page.tap('#farm-restore')]);
        await chooser.setFiles(file);
      };
      const restoreAndStart = (name, buffer) => load(to, () => Promise.all([
        to.page.waitForEvent('framenavigated'),
        restore({ name, mimeType: 'application/octet-stream', buffer })]));
      const storedExtras = async () => {
        const bytes = await storedFile(to, EXTRAS);
        return bytes && JSON.parse(bytes);
      };

      // Not a farm: refused with the reason, and the farm here plays on as it was.
      const own = await plantRow(to, 1);
      for (const buffer of [Buffer.from('\xff\xd8\xff not a farm'), backup.subarray(0, backup.length - 9)]) {
        await restore({ name: 'photo.jpg', mimeType: 'image/jpeg', buffer });
        await to.page.locator('#farm-message').filter({ hasText: 'not a farm' }).waitFor({ timeout: 10000 });
        await frames(to, 5);
        assert.deepEqual(cropsOf(await state(to)), cropsOf(own));
        await to.page.tap('#farm-close');
      }

      // The page starts again on the restored farm and its extras; the farm before is kept
      // aside with its own extras.
      const franchised = { ...JSON.parse(files[EXTRAS]), franchiseLevel: 2, franchiseBonus: 1.5 };
      await restoreAndStart('farm.grillfield', backupOf({ [SAVE]: files[SAVE], [EXTRAS]: JSON.stringify(franchised) }));
      assert.deepEqual(cropsOf(await state(to)), cropsOf(planted));
      let kept = await to.page.evaluate(() => FS.readdir('/persistent'));
      assert.ok(kept.includes(`${SAVE}.kept-1`) && kept.includes(`${EXTRAS}.kept-1`), `the farm before: ${kept.join(' ')}`);
      assert.equal((await storedExtras()).franchiseLevel, 2);
      // And it is this browser's farm now.
      await load(to, () => to.page.reload());
      assert.deepEqual(cropsOf(await state(to)), cropsOf(planted));
      assert.equal((await storedExtras()).franchiseLevel, 2);

      // Extras the game cannot read are left out, never the farm; a save alone (a backup from
      // before the extras went with it) is a farm without extras.
      for (const [what, buffer] of [
        ['unreadable extras', backupOf({ [SAVE]: files[SAVE], [EXTRAS]: '{"franchiseLevel": "two"' })],
        ['a save alone', files[SAVE]]]) {
        await restoreAndStart('farm.grillfield', buffer);
        assert.deepEqual(cropsOf(await state(to)), cropsOf(planted), what);
        const extras = await storedExtras();
        assert.ok(extras === null || extras.franchiseLevel === 0, `${what}: ${JSON.stringify(extras)}`);
      }
      kept = await to.page.evaluate(() => FS.readdir('/persistent'));
      assert.ok(kept.includes(`${SAVE}.kept-3`), `the farms before: ${kept.join(' ')}`);
    } finally {
      await from.context.close();
      await to.context.close();
    }
  });
});
