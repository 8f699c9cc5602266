// The build's little web server gives out the game's files and nothing else, since
// `--host 0.0.0.0` opens it to the whole network.
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { servedFile, startServer } from '../../web/serve.mjs';

const root = '/srv/game';

test('only the game\'s own files are served, whatever the request path', () => {
  for (const [request, file] of [
    ['/', '/srv/game/index.html'],
    ['/index.html', '/srv/game/index.html'],
    ['/grillfield.wasm', '/srv/game/grillfield.wasm'],
    ['/grillfield.js?v=2#top', '/srv/game/grillfield.js'],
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

let dir;
let server;
let origin;
before(async () => {
  dir = mkdtempSync(path.join(tmpdir(), 'grillfield-serve-'));
  mkdirSync(path.join(dir, 'build'));
  writeFileSync(path.join(dir, 'build', 'grillfield.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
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
                                   ['/CMakeCache.txt', 404], ['/grillfield.js', 404]]) {
    const response = await fetch(`${origin}${request}`);
    assert.equal(response.status, status, request);
    assert.doesNotMatch(await response.text(), /not served/);
  }
  const post = await fetch(`${origin}/`, { method: 'POST', body: 'x' });
  assert.equal(post.status, 405);
});
