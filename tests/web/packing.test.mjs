// What the browser build packs: into its wasm the content files the game needs to start and
// nothing else, the font cut down to the letters the game can show (FontAtlas bakes
// U+0020..U+00FF); into grillfield-sounds.bin, fetched after the first frame, every sound.
//
//   GRILLFIELD_WEB_BUILD   the build folder (default: build/web of this checkout)
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { soundBundle } from '../../web/pack.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = process.env.GRILLFIELD_WEB_BUILD || path.join(here, '../../build/web');
const contentDir = path.join(here, '../../content');
const packedDir = path.join(buildDir, 'packed-content');

function filesUnder(dir, prefix = '') {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? filesUnder(path.join(dir, entry.name), `${prefix}${entry.name}/`)
                        : [`${prefix}${entry.name}`]).sort();
}

// The code points a TrueType font maps to glyphs, from its Windows Unicode cmap (format 4).
function mappedCodepoints(font) {
  const tables = font.readUInt16BE(4);
  let cmap = -1;
  for (let i = 0; i < tables; ++i) {
    const at = 12 + i * 16;
    if (font.toString('latin1', at, at + 4) === 'cmap') cmap = font.readUInt32BE(at + 8);
  }
  assert.ok(cmap >= 0, 'the font has a cmap');
  const subtables = font.readUInt16BE(cmap + 2);
  for (let i = 0; i < subtables; ++i) {
    const at = cmap + 4 + i * 8;
    if (font.readUInt16BE(at) !== 3 || font.readUInt16BE(at + 2) !== 1) continue;
    const table = cmap + font.readUInt32BE(at + 4);
    assert.equal(font.readUInt16BE(table), 4, 'a format 4 Unicode map');
    const segments = font.readUInt16BE(table + 6) / 2;
    const ends = table + 14, starts = ends + segments * 2 + 2;
    const deltas = starts + segments * 2, offsets = deltas + segments * 2;
    const mapped = new Set();
    for (let s = 0; s < segments; ++s) {
      const end = font.readUInt16BE(ends + s * 2), start = font.readUInt16BE(starts + s * 2);
      const delta = font.readInt16BE(deltas + s * 2), offset = font.readUInt16BE(offsets + s * 2);
      for (let c = start; c <= end && c !== 0xffff; ++c) {
        const glyph = offset === 0
          ? (c + delta) & 0xffff
          : font.readUInt16BE(offsets + s * 2 + offset + (c - start) * 2);
        if (glyph !== 0) mapped.add(c);
      }
    }
    return mapped;
  }
  throw new Error('no Windows Unicode cmap');
}

// The files in a sounds' file, by name.
function unbundle(bytes) {
  const length = bytes.readUInt32LE(0);
  const index = JSON.parse(bytes.subarray(4, 4 + length).toString());
  let at = 4 + length;
  const files = new Map();
  for (const [name, size] of index) {
    files.set(name, bytes.subarray(at, at + size));
    at += size;
  }
  assert.equal(at, bytes.length, 'nothing after the last file');
  return files;
}

test('the wasm packs the content the game starts with and the sounds come apart, nothing else', () => {
  const all = filesUnder(contentDir);
  const starts = all.filter((name) => /\.(json|ttf)$/.test(name));
  const sounds = all.filter((name) => name.endsWith('.wav'));
  assert.ok(sounds.length > 0);
  assert.deepEqual(filesUnder(packedDir).filter((name) => !name.endsWith('.wav')), starts);
  const embedded = readFileSync(path.join(buildDir, 'grillfield.wasm'));
  const bundled = unbundle(readFileSync(path.join(buildDir, 'grillfield-sounds.bin')));
  assert.deepEqual([...bundled.keys()], sounds);
  for (const name of sounds) {
    const bytes = readFileSync(path.join(contentDir, name));
    assert.deepEqual(bundled.get(name), bytes, name);
    assert.equal(embedded.indexOf(bytes.subarray(44, 1044)), -1, `${name} is not in the wasm`);
  }
  assert.ok(all.some((name) => !starts.includes(name) && !sounds.includes(name)),
            'the content folder also holds files the game does not read (licence, scripts)');
});

test('a sounds\' file gives back every file whole, in order', () => {
  const bytes = soundBundle(contentDir, ['game.json', 'fonts/DejaVu-LICENSE.txt']);
  const files = unbundle(bytes);
  assert.deepEqual([...files.keys()], ['game.json', 'fonts/DejaVu-LICENSE.txt']);
  assert.deepEqual(files.get('game.json'), readFileSync(path.join(contentDir, 'game.json')));
  assert.equal(unbundle(soundBundle(contentDir, [])).size, 0);
});

test('each packed font keeps every Latin-1 letter it had, and nothing beyond', () => {
  const fonts = filesUnder(packedDir).filter((name) => name.endsWith('.ttf'));
  assert.ok(fonts.length > 0);
  for (const name of fonts) {
    const original = mappedCodepoints(readFileSync(path.join(contentDir, name)));
    const packed = mappedCodepoints(readFileSync(path.join(packedDir, name)));
    const latin1 = [...original].filter((c) => c >= 0x20 && c <= 0xff).sort((a, b) => a - b);
    assert.ok(latin1.length > 180, `${name} had ${latin1.length} Latin-1 letters`);
    assert.deepEqual([...packed].sort((a, b) => a - b), latin1, name);
    assert.ok(statSync(path.join(packedDir, name)).size * 10 < statSync(path.join(contentDir, name)).size,
              `${name} is cut down`);
  }
});
