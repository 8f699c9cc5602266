#!/usr/bin/env node
// The browser build measured in Debian's chromium (SwiftShader for WebGL), driven through the
// DevTools protocol as tests/web does (its playwright-core: run `npm ci` in tests/web first).
//
//   node bench/web.mjs load [--dir build/web] [--runs 3] [--profiles lab,localhost]
//       Cold loads (a fresh browser profile each: no cache, no service worker, no save), on the
//       mobile lab profile (150 ms latency, 1.6 Mbit/s down, 750 kbit/s up, CPU 4x slower) and
//       on plain localhost. Prints, per run and as the median, the time from the navigation to
//       the game's first drawn frame, and every byte the server sent for the visit (headers
//       included, the service worker's own requests too) until the network has been quiet for
//       a second after that frame.
//   node bench/web.mjs frames [--dir build/web] [--save FILE] [--seconds 8] [--cpu N]
//                             [--buffers default,2,3] [--context NAME=VALUE,...] [--idle]
//       Frames per second of the full farm on a 390x844 phone screen of 3 device pixels to the
//       CSS pixel, once per drawing buffer in --buffers: the game's own choice ("default") or
//       N device pixels to the CSS pixel at most (the page's ?pixels=N). The farm is the save
//       FILE (default: made here by build/release/grillfield playing bench/full-farm.txt
//       headless: the shipped content's biggest farm, its 144 cells planted), handed to the
//       page as its stored game. Beside the frame rate: the processor time of the whole
//       browser a frame, and the game's own work a frame on the page thread (the time spent in
//       its animation-frame callbacks, the mean and the 90th percentile). --cpu N slows the
//       page's processor N times (DevTools' throttling), as a phone's is. --context overrides
//       what the game asks of its WebGL context (antialias=false, preserveDrawingBuffer=false)
//       or of the GL (maxSamples=1: no multisampled target of its own), to see what each costs.
//       The player's hand stays over the canvas (a pointer moving over its corner, no button,
//       ten times a second), so the page draws at the full rate as while someone plays; --idle
//       leaves the page alone, and a settled field then draws only as often as it changes (the
//       game's work a frame then counts the animation frames it lets go by, at next to nothing,
//       so its mean is no frame's cost).
//       Beside the figures, what reached WebGL a frame: draw calls, the objects those draw
//       (a call's instances), the triangles asked for and the bytes sent to buffers and
//       textures.
//
// The figures are this machine's; compare builds on one machine, one after the other.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { startServer } from '../web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const { chromium } = createRequire(path.join(here, '../tests/web/package.json'))('playwright-core');

const LAB = {
  name: 'lab profile (150 ms, 1.6 Mbit/s down, 750 kbit/s up, CPU 4x)',
  network: { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 },
  cpu: 4,
};
const LOCAL = { name: 'localhost', network: null, cpu: 1 };
const PROFILES = { lab: LAB, localhost: LOCAL };
const PHONE = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true,
                deviceScaleFactor: 3 };

function parseArguments(argv) {
  const options = { mode: argv[0], dir: path.join(here, '../build/web'), runs: 3, seconds: 8, cpu: 1,
                    buffers: ['default', '2', '3'], save: null, context: {},
                    profiles: ['lab', 'localhost'], idle: false };
  for (let i = 1; i < argv.length; i += 2) {
    if (argv[i] === '--idle') {
      options.idle = true;
      --i;
      continue;
    }
    const [name, value] = [argv[i], argv[i + 1]];
    if (value === undefined) throw new Error(`${name} needs a value`);
    if (name === '--dir') options.dir = value;
    else if (name === '--runs') options.runs = Number(value);
    else if (name === '--seconds') options.seconds = Number(value);
    else if (name === '--cpu') options.cpu = Number(value);
    else if (name === '--buffers') options.buffers = value.split(',');
    else if (name === '--profiles') options.profiles = value.split(',');
    else if (name === '--context') {
      for (const pair of value.split(',')) {
        const [key, setting] = pair.split('=');
        options.context[key] = setting === 'true' ? true : setting === 'false' ? false : Number(setting);
      }
    }
    else if (name === '--save') options.save = value;
    else throw new Error(`unknown option ${name}`);
  }
  if (options.mode !== 'load' && options.mode !== 'frames') throw new Error('load or frames?');
  for (const name of options.profiles)
    if (!Object.hasOwn(PROFILES, name)) throw new Error(`no profile ${name}: lab or localhost`);
  return options;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Polls, from the page's own animation frames, for the game's first finished frame and keeps
// its time (milliseconds since the navigation started).
function watchFirstFrame() {
  function check() {
    const s = window.grillfield && window.grillfield.state && window.grillfield.state();
    if (s && s.frame >= 1) window.__firstFrame = performance.now();
    else requestAnimationFrame(check);
  }
  requestAnimationFrame(check);
}

async function coldLoad(browser, origin, sent, profile) {
  const context = await browser.newContext(PHONE);
  try {
    await context.addInitScript(watchFirstFrame);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    if (profile.network) {
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', profile.network);
    }
    if (profile.cpu > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: profile.cpu });
    const start = sent.total;
    await page.goto(`${origin}/`, { waitUntil: 'commit' });
    await page.waitForFunction(() => window.__firstFrame !== undefined, null,
                               { timeout: 120000, polling: 50 });
    const firstFrame = await page.evaluate(() => window.__firstFrame);
    // The page's own marks on the way (the script arrived, the wasm compiled, main() done).
    const marks = await page.evaluate(() => performance.getEntriesByType('mark')
      .filter((m) => m.name.startsWith('grillfield-'))
      .map((m) => `${m.name.slice(11)} ${m.startTime.toFixed(0)}`).join(', '));
    // What comes after the first frame (a service worker filling its cache) counts as well.
    let last = sent.total;
    for (let quiet = 0; quiet < 10;) {
      await new Promise((resolve) => setTimeout(resolve, 100));
      quiet = sent.total === last && sent.open === 0 ? quiet + 1 : 0;
      last = sent.total;
    }
    return { firstFrame, bytes: sent.total - start, marks };
  } finally {
    await context.close();
  }
}

// Counts what the server writes, headers and all, on every connection.
function countSent(server) {
  const sent = { total: 0, open: 0 };
  server.on('connection', (socket) => {
    let counted = 0;
    const add = () => {
      sent.total += socket.bytesWritten - counted;
      counted = socket.bytesWritten;
    };
    ++sent.open;
    const timer = setInterval(add, 20);
    socket.on('close', () => {
      clearInterval(timer);
      add();
      --sent.open;
    });
  });
  return sent;
}

// The full farm's save file, made by the release game playing bench/full-farm.txt.
function fullFarmSave() {
  const game = path.join(here, '../build/release/grillfield');
  const data = mkdtempSync(path.join(tmpdir(), 'grillfield-farm-'));
  try {
    execFileSync(game, ['--headless', '--data-dir', data, '--script',
                        path.join(here, 'full-farm.txt'), '--dev', 'add-money'],
                 { stdio: ['ignore', 'ignore', 'inherit'] });
    return readFileSync(path.join(data, 'Quendale.tarvo'));
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

// The processor time, in milliseconds, used so far by process `root` and all its descendants
// (the browser, its renderers and its GPU process, where SwiftShader draws). A frame's cost in
// it holds still on a busy machine, where frames per second do not.
const TICKS_PER_SECOND = Number(execFileSync('getconf', ['CLK_TCK']).toString()) || 100;
function treeCpuMs(root) {
  const parent = new Map(), ticks = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch {
      continue;  // gone meanwhile
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parent.set(Number(entry), Number(fields[1]));
    ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
  }
  let total = 0;
  for (const [pid, used] of ticks) {
    for (let p = pid; p > 1; p = parent.get(p) ?? 0) {
      if (p === root) {
        total += used;
        break;
      }
    }
  }
  return (total * 1000) / TICKS_PER_SECOND;
}

// Makes the page's WebGL 2 contexts what `overrides` says.
function overrideContext(overrides) {
  const { maxSamples, ...attributes } = overrides;
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, asked, ...rest) {
    return getContext.call(this, kind, kind === 'webgl2' ? { ...asked, ...attributes } : asked, ...rest);
  };
  if (maxSamples !== undefined) {
    const getParameter = WebGL2RenderingContext.prototype.getParameter;
    WebGL2RenderingContext.prototype.getParameter = function (name) {
      return name === this.MAX_SAMPLES ? maxSamples : getParameter.call(this, name);
    };
  }
}

// Keeps how long each of the page's animation-frame callbacks ran (the game's frames run in
// them), while window.__timing is set.
function timeFrames() {
  window.__frameWork = [];
  window.__timing = false;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    const start = performance.now();
    try {
      callback(time);
    } finally {
      if (window.__timing) window.__frameWork.push(performance.now() - start);
    }
  });
}

// Counts, while window.__timing is set, what the page hands WebGL: draw calls, the objects
// they draw (an instanced call's instances), the triangles and the bytes sent to buffers and
// textures.
function countGl() {
  const counts = { calls: 0, objects: 0, triangles: 0, bytes: 0 };
  window.__glCounts = counts;
  const proto = WebGL2RenderingContext.prototype;
  const wrap = (name, count) => {
    const original = proto[name];
    proto[name] = function (...args) {
      if (window.__timing) count(args);
      return original.apply(this, args);
    };
  };
  const draw = (vertices, instances) => {
    counts.calls += 1;
    counts.objects += instances;
    counts.triangles += Math.floor(vertices / 3) * instances;
  };
  const size = (data) => (data && data.byteLength !== undefined ? data.byteLength : 0);
  wrap('drawArrays', (a) => draw(a[2], 1));
  wrap('drawElements', (a) => draw(a[1], 1));
  wrap('drawArraysInstanced', (a) => draw(a[2], a[3]));
  wrap('drawElementsInstanced', (a) => draw(a[1], a[4]));
  // (target, data, usage[, offset, length]) or (target, size, usage): a size alone sends nothing.
  wrap('bufferData', (a) => { counts.bytes += a.length > 4 && a[4] ? a[4] * (a[1].BYTES_PER_ELEMENT || 1) : size(a[1]); });
  wrap('bufferSubData', (a) => { counts.bytes += a.length > 4 && a[4] ? a[4] * (a[2].BYTES_PER_ELEMENT || 1) : size(a[2]); });
  // A texture's rectangle: its texels times their size (the data passed is the whole heap).
  const channels = { [WebGL2RenderingContext.RED]: 1, [WebGL2RenderingContext.RG]: 2,
                     [WebGL2RenderingContext.RGB]: 3, [WebGL2RenderingContext.RGBA]: 4 };
  const sizes = { [WebGL2RenderingContext.FLOAT]: 4, [WebGL2RenderingContext.HALF_FLOAT]: 2 };
  const rectangle = (width, height, format, type, data) =>
    (data ? width * height * (channels[format] || 4) * (sizes[type] || 1) : 0);
  wrap('texSubImage2D', (a) => { if (a.length >= 9) counts.bytes += rectangle(a[4], a[5], a[6], a[7], a[8]); });
  wrap('texImage2D', (a) => { if (a.length >= 9) counts.bytes += rectangle(a[3], a[4], a[6], a[7], a[8]); });
}

// A hand over the canvas: the pointer moves over its top-left corner, no button held, ten
// times a second. Every event keeps the page at the full frame rate for a while.
function keepPlayerHere() {
  setInterval(() => {
    const canvas = document.getElementById('canvas');
    if (canvas) canvas.dispatchEvent(new MouseEvent('mousemove', { clientX: 2, clientY: 2, bubbles: true }));
  }, 100);
}

async function framesPerSecond(browser, origin, save, buffer, seconds, overrides, cpu, idle) {
  const browserPid = process.pid;  // this script, its server and the browser it started
  const context = await browser.newContext(PHONE);
  try {
    const journal = JSON.stringify({ files: { 'Quendale.tarvo': save.toString('base64') } });
    await context.addInitScript((text) => {
      if (!sessionStorage.getItem('farm-given')) {
        sessionStorage.setItem('farm-given', '1');
        localStorage.setItem('grillfield.journal', text);
      }
    }, journal);
    await context.addInitScript(overrideContext, overrides);
    await context.addInitScript(timeFrames);
    await context.addInitScript(countGl);
    if (!idle) await context.addInitScript(keepPlayerHere);
    const page = await context.newPage();
    if (cpu > 1) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
    }
    await page.goto(`${origin}/${buffer === 'default' ? '' : `?pixels=${buffer}`}`);
    await page.waitForFunction(() => {
      const s = window.grillfield && window.grillfield.state();
      return s && s.frame > 30;
    }, null, { timeout: 120000, polling: 200 });
    const crops = (await page.evaluate(() => window.grillfield.state())).crops.length;
    await new Promise((resolve) => setTimeout(resolve, 2000));  // crops settle, hints fade
    const sample = () => page.evaluate(() => [window.grillfield.state().frame, performance.now()]);
    await page.evaluate(() => { window.__timing = true; });
    const [frame0, time0] = await sample();
    const cpu0 = treeCpuMs(browserPid);
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    const [frame1, time1] = await sample();
    const cpu1 = treeCpuMs(browserPid);
    const [work, gl] = await page.evaluate(() => {
      window.__timing = false;
      return [window.__frameWork, window.__glCounts];
    });
    const sorted = [...work].sort((a, b) => a - b);
    const size = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      return `${canvas.width}x${canvas.height}`;
    });
    return { fps: ((frame1 - frame0) * 1000) / (time1 - time0), crops, size,
             cpuPerFrame: (cpu1 - cpu0) / (frame1 - frame0),
             workMean: work.reduce((a, b) => a + b, 0) / Math.max(1, work.length),
             work90: sorted[Math.floor(sorted.length * 0.9)] ?? 0,
             perFrame: Object.fromEntries(Object.entries(gl).map(([k, v]) => [k, v / Math.max(1, frame1 - frame0)])) };
  } finally {
    await context.close();
  }
}

const options = (() => {
  try {
    return parseArguments(process.argv.slice(2));
  } catch (error) {
    console.error(`bench/web.mjs: ${error.message}`);
    console.error('usage: node bench/web.mjs load|frames [--dir DIR] [--runs N] [--profiles lab,localhost] [--save FILE] '
                  + '[--seconds S] [--cpu N] [--buffers default,2,3] [--context NAME=VALUE,...] [--idle]');
    process.exit(2);
  }
})();

const server = await startServer({ dir: options.dir, port: 0, host: '127.0.0.1' });
const sent = countSent(server);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
try {
  if (options.mode === 'load') {
    for (const profile of options.profiles.map((name) => PROFILES[name])) {
      const runs = [];
      for (let i = 0; i < options.runs; ++i) {
        runs.push(await coldLoad(browser, origin, sent, profile));
        console.log(`  ${profile.name} run ${i + 1}: first frame ${runs[i].firstFrame.toFixed(0)} ms,`
                    + ` ${runs[i].bytes} bytes sent${runs[i].marks ? ` (${runs[i].marks})` : ''}`);
      }
      console.log(`${profile.name}: median first frame ${median(runs.map((r) => r.firstFrame)).toFixed(0)} ms,`
                  + ` median ${median(runs.map((r) => r.bytes))} bytes`);
    }
  } else {
    const save = options.save ? readFileSync(options.save) : fullFarmSave();
    const asked = Object.keys(options.context).length ? ` ${JSON.stringify(options.context)}` : '';
    for (const buffer of options.buffers) {
      const r = await framesPerSecond(browser, origin, save, buffer, options.seconds, options.context,
                                      options.cpu, options.idle);
      const f = r.perFrame;
      console.log(`full farm (${r.crops} crops), 390x844 at 3 device pixels, buffer ${buffer}`
                  + ` (${r.size})${asked}${options.cpu > 1 ? `, CPU ${options.cpu}x slower` : ''}:`
                  + ` ${r.fps.toFixed(1)} fps (${(1000 / r.fps).toFixed(1)} ms a frame,`
                  + ` ${r.cpuPerFrame.toFixed(1)} ms of processor time a frame; the game's work on the page`
                  + ` thread ${r.workMean.toFixed(1)} ms a frame, 90% under ${r.work90.toFixed(1)} ms)`
                  + `${options.idle ? ', left alone' : ''}; a frame: ${f.calls.toFixed(0)} draw calls of`
                  + ` ${f.objects.toFixed(0)} objects, ${f.triangles.toFixed(0)} triangles,`
                  + ` ${(f.bytes / 1024).toFixed(0)} KiB sent`);
    }
  }
} finally {
  await browser.close();
  await new Promise((resolve) => server.close(resolve));
}
