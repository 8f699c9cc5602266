#!/usr/bin/env node
// The last step of the browser build: lays out in the build folder what web/serve.mjs gives
// out beside grillfield.js and grillfield.wasm (which the link made).
//
//   node web/pack.mjs WEB_SOURCE_DIR BUILD_DIR CONTENT_DIR [SOUND...]
//
//   index.html               the page, told the wasm's size for its loading bar
//   manifest.webmanifest     the app manifest, and icon-192.png / icon-512.png (web/icon.mjs)
//   grillfield-sounds.bin    the sounds (paths under CONTENT_DIR), fetched after the first
//                            frame: a little-endian uint32 N, N bytes of JSON naming each file
//                            and its size ([["sounds/pop.wav", 6218], ...]), then the files
//   grillfield-worker.js     the service worker, told this build's version and the SHA-256 of
//                            every file above
//   FILE.br, FILE.gz         brotli and gzip forms of each file they make smaller
//
// Every file is written under a temporary name and renamed into place, so a server reading the
// folder meanwhile sees each file whole, old or new.
import { createHash } from 'node:crypto';
import { existsSync, readFileSync, renameSync, rmSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants as zlib, gzipSync } from 'node:zlib';

import { iconPng } from './icon.mjs';

function writeWhole(file, bytes) {
  const temporary = `${file}.${process.pid}.tmp`;
  writeFileSync(temporary, bytes);
  renameSync(temporary, file);
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// Writes FILE.br and FILE.gz where they are smaller than FILE, and removes any that are not.
function compress(file, bytes) {
  const forms = [
    ['.br', () => brotliCompressSync(bytes, {
      params: { [zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    })],
    ['.gz', () => gzipSync(bytes, { level: 9 })],
  ];
  for (const [suffix, make] of forms) {
    const packed = make();
    if (packed.length < bytes.length) writeWhole(file + suffix, packed);
    else if (existsSync(file + suffix)) rmSync(file + suffix);
  }
}

// The sounds' file: every sound named (relative to contentDir), in one piece.
export function soundBundle(contentDir, sounds) {
  const bodies = sounds.map((name) => readFileSync(path.join(contentDir, name)));
  const index = Buffer.from(JSON.stringify(sounds.map((name, i) => [name, bodies[i].length])));
  const length = Buffer.alloc(4);
  length.writeUInt32LE(index.length);
  return Buffer.concat([length, index, ...bodies]);
}

export function pack(sourceDir, buildDir, contentDir, sounds = []) {
  const out = (name) => path.join(buildDir, name);
  const files = new Map();  // name -> bytes, in the order they are served from the page

  const wasmBytes = statSync(out('grillfield.wasm')).size;
  const page = readFileSync(path.join(sourceDir, 'index.html'), 'utf8');
  const marker = /(<meta name="grillfield-wasm-bytes" content=")\d*(")/;
  if (!marker.test(page)) throw new Error('index.html has no grillfield-wasm-bytes meta');
  files.set('index.html', Buffer.from(page.replace(marker, `$1${wasmBytes}$2`)));
  files.set('grillfield.js', readFileSync(out('grillfield.js')));
  files.set('grillfield.wasm', readFileSync(out('grillfield.wasm')));
  files.set('manifest.webmanifest', readFileSync(path.join(sourceDir, 'manifest.webmanifest')));
  files.set('icon-192.png', iconPng(192));
  files.set('icon-512.png', iconPng(512));
  files.set('grillfield-sounds.bin', soundBundle(contentDir, sounds));

  const digests = Object.fromEntries([...files].map(([name, bytes]) => [name, sha256(bytes)]));
  const version = sha256(JSON.stringify(digests)).slice(0, 16);
  const template = readFileSync(path.join(sourceDir, 'grillfield-worker.js'), 'utf8');
  if (!template.includes('__GRILLFIELD_BUILD__')) throw new Error('the worker has no build slot');
  const worker = Buffer.from(template.replace('__GRILLFIELD_BUILD__',
                                              JSON.stringify({ version, files: digests })));

  for (const [name, bytes] of files) {
    if (name !== 'grillfield.js' && name !== 'grillfield.wasm') writeWhole(out(name), bytes);
  }
  writeWhole(out('grillfield-worker.js'), worker);
  files.set('grillfield-worker.js', worker);
  for (const [name, bytes] of files) {
    if (!name.endsWith('.png')) compress(out(name), bytes);
  }
  return version;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [sourceDir, buildDir, contentDir, ...sounds] = process.argv.slice(2);
  if (!sourceDir || !buildDir || !contentDir) {
    console.error('usage: node web/pack.mjs WEB_SOURCE_DIR BUILD_DIR CONTENT_DIR [SOUND...]');
    process.exit(2);
  }
  try {
    console.log(`browser build ${pack(sourceDir, buildDir, contentDir, sounds)} packed in ${buildDir}`);
  } catch (error) {
    console.error(`pack: ${error.message}`);
    process.exit(1);
  }
}
