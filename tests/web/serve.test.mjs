// The build's little web server gives out the game's files and nothing else, since
// `--host 0.0.0.0` opens it to the whole network; it sends the build's compressed forms to
// browsers that take them, answers "not modified" to a browser that has a file already, and
// keeps answering whatever happens to the files under it.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { mkdtempSync, mkdirSync, readdirSync, readlinkSync, rmSync, symlinkSync, unlinkSync,
         utimesSync, writeFileSync } from 'node:fs';
import { request as httpRequest } from 'node:http';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';

import { acceptedEncodings, servedFile, startServer } from '../../web/serve.mjs';

const root = '/srv/game';

test('only the game\'s own files are served, whatever the request path', () => {
  for (const [request, file] of [
    ['/', '/srv/game/index.html'],
    ['/index.html', '/srv/game/index.html'],
    ['/grillfield.wasm', '/srv/game/grillfield.wasm'],
    ['/grillfield.js?v=2#top', '/srv/game/grillfield.js'],
    ['/grillfield-worker.js', '/srv/game/grillfield-worker.js'],
    ['/manifest.webmanifest', '/srv/game/manifest.webmanifest'],
    ['/icon-192.png', '/srv/game/icon-192.png'],
    ['/icon-512.png', '/srv/game/icon-512.png'],
    ['/grillfield.wasm.br', null],  // compressed forms go out only as encodings of their file
    ['/index.html.gz', null],
    ['/icon-64.png', null],
    ['/packed-content/game.json', null],
    ['/%67rillfield.js', '/srv/game/grillfield.js'],
    ['/CMakeCache.txt', null],
    ['/host-headers/nlohmann/json.hpp', null],
    ['/../etc/passwd', null],
    ['/%2e%2e/grillfield.js', null],
    ['/sub/grillfield.js', null],
    ['/%E0%A4%A', null],  // a malformed escape
    ['/grillfield.js%00.png', null],
    ['/constructor', null],
  ]) {
    assert.equal(servedFile(root, request), file, request);
  }
});

test('the encodings a browser accepts are read from Accept-Encoding, q=0 refusing one', () => {
  for (const [header, accepted] of [
    ['gzip, deflate, br', ['br', 'deflate', 'gzip']],
    ['br;q=1.0, gzip;q=0.5, *;q=0.1', ['*', 'br', 'gzip']],
    ['gzip;q=0, br', ['br']],
    ['BR; Q=0.000, GZip', ['gzip']],
    ['identity', ['identity']],
    ['', []],
    [undefined, []],
  ]) {
    assert.deepEqual([...acceptedEncodings(header)].sort(), accepted, String(header));
  }
});

let dir;
let server;
let origin;
const SCRIPT = Buffer.from('console.log("a grill");\n'.repeat(200));
before(async () => {
  dir = mkdtempSync(path.join(tmpdir(), 'grillfield-serve-'));
  mkdirSync(path.join(dir, 'build'));
  writeFileSync(path.join(dir, 'build', 'grillfield.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
  writeFileSync(path.join(dir, 'build', 'grillfield.js'), SCRIPT);
  writeFileSync(path.join(dir, 'build', 'grillfield.js.br'), brotliCompressSync(SCRIPT));
  writeFileSync(path.join(dir, 'build', 'grillfield.js.gz'), gzipSync(SCRIPT));
  writeFileSync(path.join(dir, 'build', 'index.html'), '<!doctype html>');
  writeFileSync(path.join(dir, 'secret.txt'), 'not served');
  writeFileSync(path.join(dir, 'build', 'CMakeCache.txt'), 'not served');
  server = await startServer({ dir: path.join(dir, 'build'), port: 0, host: '127.0.0.1' });
  origin = `http://127.0.0.1:${server.address().port}`;
});
after(async () => {
  await new Promise((resolve) => server.close(resolve));
  rmSync(dir, { recursive: true, force: true });
});

test('serves the page and the wasm with the types browsers need, and refuses the rest', async () => {
  const wasm = await fetch(`${origin}/grillfield.wasm`);
  assert.equal(wasm.status, 200);
  assert.equal(wasm.headers.get('content-type'), 'application/wasm');
  assert.deepEqual([...new Uint8Array(await wasm.arrayBuffer())], [0, 0x61, 0x73, 0x6d]);
  const page = await fetch(`${origin}/`);
  assert.equal(page.status, 200);
  assert.match(page.headers.get('content-type'), /^text\/html/);

  for (const [request, status] of [['/../secret.txt', 404], ['/%2e%2e/secret.txt', 404],
                                   ['/CMakeCache.txt', 404], ['/manifest.webmanifest', 404]]) {
    const response = await fetch(`${origin}${request}`);
    assert.equal(response.status, status, request);
    assert.doesNotMatch(await response.text(), /not served/);
  }
  const post = await fetch(`${origin}/`, { method: 'POST', body: 'x' });
  assert.equal(post.status, 405);
});

// One request with the raw bytes of the answer (fetch would undo the content coding).
function get(requestPath, headers = {}) {
  return new Promise((resolve, reject) => {
    const request = httpRequest(`${origin}${requestPath}`, { headers }, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
                                         body: Buffer.concat(parts) }));
      response.on('error', reject);
    });
    request.on('error', reject);
    request.end();
  });
}

const DECODE = { br: brotliDecompressSync, gzip: gunzipSync, none: (b) => b };

test('a browser gets the compressed form it accepts best, the same file decoded', async () => {
  for (const [acceptEncoding, encoding] of [
    ['gzip, deflate, br', 'br'],
    ['gzip', 'gzip'],
    ['br;q=0, gzip', 'gzip'],
    ['deflate', 'none'],
    ['gzip;q=0, br;q=0', 'none'],
    [undefined, 'none'],
  ]) {
    const headers = acceptEncoding === undefined ? {} : { 'Accept-Encoding': acceptEncoding };
    const response = await get('/grillfield.js', headers);
    const label = `Accept-Encoding: ${acceptEncoding}`;
    assert.equal(response.status, 200, label);
    assert.equal(response.headers['content-encoding'], encoding === 'none' ? undefined : encoding, label);
    assert.equal(Number(response.headers['content-length']), response.body.length, label);
    assert.match(response.headers.vary, /Accept-Encoding/, label);
    assert.match(response.headers['content-type'], /^text\/javascript/, label);
    assert.deepEqual(DECODE[encoding](response.body), SCRIPT, label);
  }
});

test('a compressed form older than its file is left out as a leftover of an earlier build', async () => {
  const br = path.join(dir, 'build', 'grillfield.js.br');
  const gz = path.join(dir, 'build', 'grillfield.js.gz');
  const past = new Date(Date.now() - 3600 * 1000);
  utimesSync(br, past, past);
  try {
    const response = await get('/grillfield.js', { 'Accept-Encoding': 'br, gzip' });
    assert.equal(response.headers['content-encoding'], 'gzip');
    utimesSync(gz, past, past);
    const plain = await get('/grillfield.js', { 'Accept-Encoding': 'br, gzip' });
    assert.equal(plain.headers['content-encoding'], undefined);
    assert.deepEqual(plain.body, SCRIPT);
  } finally {
    const now = new Date(Date.now() + 1000);
    utimesSync(br, now, now);
    utimesSync(gz, now, now);
  }
});

test('a file the browser holds already is answered 304 until the file changes', async () => {
  const first = await get('/grillfield.js', { 'Accept-Encoding': 'br' });
  const etag = first.headers.etag;
  assert.match(etag, /^"[^"]+"$/);
  assert.equal(first.headers['cache-control'], 'no-cache');

  for (const [ifNoneMatch, status] of [
    [etag, 304],
    [`"other", ${etag}`, 304],
    [`W/${etag}`, 304],
    ['*', 304],
    ['"other"', 200],
  ]) {
    const again = await get('/grillfield.js', { 'Accept-Encoding': 'br', 'If-None-Match': ifNoneMatch });
    assert.equal(again.status, status, `If-None-Match: ${ifNoneMatch}`);
    if (status === 304) {
      assert.equal(again.body.length, 0);
      assert.equal(again.headers.etag, etag);
    }
  }
  // Another form of the file is another representation, with its own tag.
  const gzip = await get('/grillfield.js', { 'Accept-Encoding': 'gzip', 'If-None-Match': etag });
  assert.equal(gzip.status, 200);
  assert.notEqual(gzip.headers.etag, etag);

  const page = path.join(dir, 'build', 'index.html');
  const tag = (await get('/')).headers.etag;
  writeFileSync(page, '<!doctype html><title>rebuilt</title>');
  const future = new Date(Date.now() + 5000);
  utimesSync(page, future, future);
  const rebuilt = await get('/', { 'If-None-Match': tag });
  assert.equal(rebuilt.status, 200);
  assert.match(rebuilt.body.toString(), /rebuilt/);
  assert.notEqual(rebuilt.headers.etag, tag);
});

test('whatever stands in a game file\'s place, the server answers and goes on', async () => {
  const wasm = path.join(dir, 'build', 'grillfield.wasm');
  const make = {
    missing: () => {},
    folder: () => mkdirSync(wasm),
    fifo: () => execFileSync('mkfifo', [wasm]),  // opening it for reading must not wait
    'dangling link': () => symlinkSync(path.join(dir, 'gone'), wasm),
    'link to itself': () => symlinkSync(wasm, wasm),
  };
  try {
    for (const [kind, status] of [['missing', 404], ['folder', 404], ['fifo', 404],
                                  ['dangling link', 404], ['link to itself', 500]]) {
      rmSync(wasm, { recursive: true, force: true });
      make[kind]();
      const response = await get('/grillfield.wasm');
      assert.equal(response.status, status, kind);
      assert.equal((await get('/grillfield.js')).status, 200, `after ${kind}`);
    }
  } finally {
    rmSync(wasm, { recursive: true, force: true });
    writeFileSync(wasm, Buffer.from([0, 0x61, 0x73, 0x6d]));
  }
});

test('a file rebuilt while it is being asked for is sent whole, old or new, or not found', async () => {
  // What a rebuild does: the file is removed and written anew, over and over, while browsers
  // keep asking for it.
  const file = path.join(dir, 'build', 'icon-192.png');
  const versions = [Buffer.alloc(256 * 1024, 1), Buffer.alloc(128 * 1024, 2)];
  let rebuilding = true;
  const rebuild = (async () => {
    for (let i = 0; rebuilding; ++i) {
      rmSync(file, { force: true });
      await new Promise((resolve) => setImmediate(resolve));
      writeFileSync(file, versions[i % 2]);
      await new Promise((resolve) => setImmediate(resolve));
    }
  })();
  const seen = { 200: 0, 404: 0 };
  try {
    for (let i = 0; i < 300; ++i) {
      const response = await get('/icon-192.png');
      assert.ok(response.status === 200 || response.status === 404, `status ${response.status}`);
      ++seen[response.status];
      if (response.status === 200) {
        assert.equal(Number(response.headers['content-length']), response.body.length);
        assert.ok(versions.some((v) => v.equals(response.body)), 'a body of one build');
      }
    }
  } finally {
    rebuilding = false;
    await rebuild;
    rmSync(file, { force: true });
  }
  assert.ok(seen[200] > 0, `answers: ${JSON.stringify(seen)}`);
  assert.equal((await get('/')).status, 200);
});

// The files under the served folder that this process (the server) holds open.
function openFilesUnder(folder) {
  return readdirSync('/proc/self/fd').filter((fd) => {
    try {
      return readlinkSync(`/proc/self/fd/${fd}`).startsWith(folder);
    } catch {
      return false;  // closed meanwhile
    }
  });
}

test('a browser that goes away early leaves no file open, and the next one is answered', async () => {
  // Big enough that the answer is still being sent when the browser goes.
  const sounds = randomBytes(8 << 20);
  const file = path.join(dir, 'build', 'grillfield-sounds.bin');
  writeFileSync(file, sounds);
  const folder = path.join(dir, 'build');
  const before = openFilesUnder(folder).length;
  const leave = (when) => new Promise((resolve) => {
    const socket = connect(server.address().port, '127.0.0.1', () => {
      socket.write('GET /grillfield-sounds.bin HTTP/1.1\r\nHost: game\r\n\r\n');
      if (when === 'before the answer') {
        socket.destroy();
        resolve();
      }
    });
    socket.once('data', () => {
      socket.destroy();
      resolve();
    });
    socket.on('error', resolve);
  });
  try {
    for (const when of ['before the answer', 'after the first bytes']) {
      for (let i = 0; i < 300; ++i) await leave(when);
      let open = openFilesUnder(folder).length;
      for (const end = Date.now() + 1000; open > before && Date.now() < end;) {
        await new Promise((resolve) => setTimeout(resolve, 50));
        open = openFilesUnder(folder).length;
      }
      assert.equal(open, before, `files left open by browsers gone ${when}`);
      const whole = await get('/grillfield-sounds.bin');
      assert.equal(whole.status, 200, when);
      assert.ok(whole.body.equals(sounds), `${when}: the next browser gets the whole file`);
    }
  } finally {
    rmSync(file, { force: true });
  }
});
