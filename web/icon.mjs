// The game's home-screen icon, drawn here at any size: a patty with grill marks on the grill's
// bars, over the page's own dark brown, filling the whole square (launchers cut their own
// shape out of it, so the patty keeps inside the middle 80%). Written as an RGB PNG.
import { deflateSync } from 'node:zlib';

const BACKGROUND = [0x2a, 0x1a, 0x12];
const BAR = [0x4a, 0x3b, 0x33];
const BAR_EDGE = [0x6b, 0x5a, 0x4e];
const PATTY = [0x8a, 0x4b, 0x2a];
const PATTY_RIM = [0x5c, 0x2e, 0x18];
const SEAR = [0x3a, 0x1c, 0x0e];
const GLOW = [0xff, 0x9a, 0x3c];

const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);

// The colour at (x, y) in a unit square, y down.
function colourAt(x, y) {
  const dx = x - 0.5, dy = y - 0.5;
  const r = Math.hypot(dx, dy);
  // Embers glowing under the grill, strongest in the middle.
  let colour = mix(BACKGROUND, GLOW, Math.max(0, 0.28 - r * 0.45));
  // The grill's bars, across the whole square.
  const bar = ((y * 7) % 1 + 1) % 1;
  if (bar > 0.62) colour = bar > 0.9 ? BAR_EDGE : BAR;
  // The patty: a slightly squashed disc with a darker rim and three seared stripes.
  const pr = Math.hypot(dx / 0.34, dy / 0.3);
  if (pr < 1) {
    colour = pr > 0.86 ? PATTY_RIM : mix(PATTY, [0xa8, 0x62, 0x3a], Math.max(0, -dy * 1.5));
    const stripe = ((x + y) * 6.5) % 1;
    if (pr < 0.8 && stripe > 0.78) colour = SEAR;
  }
  return colour;
}

function crc32(bytes) {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

function chunk(type, body) {
  const out = Buffer.alloc(12 + body.length);
  out.writeUInt32BE(body.length, 0);
  out.write(type, 4, 'latin1');
  body.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + body.length)), 8 + body.length);
  return out;
}

// The icon as a PNG file of `size`×`size` pixels, each the average of 4×4 samples.
export function iconPng(size) {
  const samples = 4;
  const rows = Buffer.alloc((size * 3 + 1) * size);
  for (let py = 0; py < size; ++py) {
    const row = py * (size * 3 + 1);
    rows[row] = 0;  // no filter
    for (let px = 0; px < size; ++px) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < samples; ++sy) {
        for (let sx = 0; sx < samples; ++sx) {
          const c = colourAt((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size);
          for (let k = 0; k < 3; ++k) sum[k] += c[k];
        }
      }
      for (let k = 0; k < 3; ++k)
        rows[row + 1 + px * 3 + k] = Math.round(sum[k] / (samples * samples));
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits a channel
  header[9] = 2;  // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}
