#!/usr/bin/env node
// Serves the browser build (build/web) over HTTP.
//
//   node web/serve.mjs [--dir build/web] [--port 8080] [--host 127.0.0.1]
//
// It answers on this machine only unless asked otherwise: `--host 0.0.0.0` lets a phone on the
// same network open http://THIS-MACHINE:8080/. Only the game's own files are given out (the
// page, grillfield.js and .wasm, the sounds, the app manifest, the service worker and icons),
// read-only, with the types browsers insist on (application/wasm for streaming compile); the
// rest of the build folder (caches, build files, links into the system's headers) is not.
//
// The build leaves FILE.br and FILE.gz beside each file that compresses well; a browser that
// accepts one of them gets it as is. Every answer carries an ETag, so a browser that has the
// file already asks again only to hear "304 Not Modified" (files stay `no-cache`: a rebuilt
// game must never be mixed with a cached half of the old one).
import { constants, promises as fs } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { pipeline } from 'node:stream';
import { fileURLToPath } from 'node:url';

const GAME_FILES = {
  'index.html': 'text/html; charset=utf-8',
  'grillfield.js': 'text/javascript; charset=utf-8',
  'grillfield.wasm': 'application/wasm',
  'grillfield-worker.js': 'text/javascript; charset=utf-8',
  'grillfield-sounds.bin': 'application/octet-stream',
  'manifest.webmanifest': 'application/manifest+json',
  'icon-192.png': 'image/png',
  'icon-512.png': 'image/png',
};

// Precompressed forms, the one we like best first, with the suffix the build gives them.
const ENCODINGS = [
  { name: 'br', suffix: '.br' },
  { name: 'gzip', suffix: '.gz' },
];

// The game file a request path names inside `root`, or null for anything else.
export function servedFile(root, requestPath) {
  let name;
  try {
    name = decodeURIComponent(requestPath.split(/[?#]/)[0]);
  } catch {
    return null;  // a malformed escape
  }
  if (name === '/') name = '/index.html';
  name = name.slice(1);
  return Object.hasOwn(GAME_FILES, name) ? path.join(path.resolve(root), name) : null;
}

// The content codings an Accept-Encoding header allows (q above zero), lower-cased.
export function acceptedEncodings(header) {
  const accepted = new Set();
  for (const part of (header || '').split(',')) {
    const [coding, ...parameters] = part.trim().toLowerCase().split(';').map((s) => s.trim());
    if (!coding) continue;
    const q = parameters.find((p) => p.startsWith('q='));
    if (q === undefined || Number(q.slice(2)) > 0) accepted.add(coding);
  }
  return accepted;
}

// Whether an If-None-Match header names `etag` (or is "*").
function matchesEtag(header, etag) {
  if (!header) return false;
  return header.split(',').some((tag) => {
    const t = tag.trim();
    return t === '*' || t === etag || t === `W/${etag}`;
  });
}

// Opens `file` for reading without blocking on a FIFO or device in its place. Resolves to
// { handle, stat } for a regular file, null when there is none (missing, a folder, a special
// file), and rejects on any other failure to open it.
async function openRegular(file) {
  let handle;
  try {
    handle = await fs.open(file, constants.O_RDONLY | constants.O_NONBLOCK);
  } catch (error) {
    if (error.code === 'ENOENT' || error.code === 'ENOTDIR') return null;
    throw error;
  }
  try {
    const stat = await handle.stat();
    if (stat.isFile()) return { handle, stat };
  } catch (error) {
    await handle.close();
    throw error;
  }
  await handle.close();
  return null;
}

// The form of `file` to send: the identity file, or the best precompressed one the client
// accepts that is not older than it (a stale one is from an earlier build). Everything is read
// through the handles opened here, so a file replaced or removed meanwhile (a rebuild) is sent
// whole as it was when opened.
async function chooseForm(file, accepted) {
  const identity = await openRegular(file);
  if (!identity) return null;
  for (const encoding of ENCODINGS) {
    if (!accepted.has(encoding.name)) continue;
    const packed = await openRegular(file + encoding.suffix).catch(() => null);
    if (!packed) continue;
    if (packed.stat.mtimeMs >= identity.stat.mtimeMs) {
      await identity.handle.close();
      return { ...packed, encoding: encoding.name, identity: identity.stat };
    }
    await packed.handle.close();
  }
  return { ...identity, encoding: null, identity: identity.stat };
}

async function answer(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const file = servedFile(root, request.url || '/');
  let form = null;
  if (file) {
    try {
      form = await chooseForm(file, acceptedEncodings(request.headers['accept-encoding']));
    } catch (error) {
      console.error(`serve: cannot open ${file}: ${error.message}`);
      response.writeHead(500, { 'Content-Type': 'text/plain' }).end('cannot read the file\n');
      return;
    }
  }
  if (!form) {
    response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    return;
  }
  const { handle, stat, encoding, identity } = form;
  // The browser may have gone while the file was being opened: nothing will ever read it.
  if (response.destroyed) {
    await handle.close();
    return;
  }
  // The identity file's size and time name the build's file; each coding is its own form.
  const etag = `"${identity.size.toString(36)}-${Math.round(identity.mtimeMs).toString(36)}`
               + `${encoding ? `-${encoding}` : ''}"`;
  const headers = {
    'Content-Type': GAME_FILES[path.basename(file)],
    'Cache-Control': 'no-cache',
    ETag: etag,
    Vary: 'Accept-Encoding',
  };
  if (matchesEtag(request.headers['if-none-match'], etag)) {
    await handle.close();
    response.writeHead(304, headers).end();
    return;
  }
  if (encoding) headers['Content-Encoding'] = encoding;
  headers['Content-Length'] = stat.size;
  response.writeHead(200, headers);
  if (request.method === 'HEAD' || stat.size === 0) {
    await handle.close();
    response.end();
    return;
  }
  // pipeline() closes the file however the answer ends: sent whole, a read error, or the
  // browser gone midway (before the first byte included).
  const stream = handle.createReadStream({ start: 0, end: stat.size - 1 });
  pipeline(stream, response, (error) => {
    if (error && error.code !== 'ERR_STREAM_PREMATURE_CLOSE')
      console.error(`serve: sending ${file} failed: ${error.message}`);
  });
}

export function startServer({ dir, port = 8080, host = '127.0.0.1' }) {
  const root = path.resolve(dir);
  const server = createServer((request, response) => {
    answer(root, request, response).catch((error) => {
      console.error(`serve: ${request.url}: ${error.message}`);
      if (!response.headersSent) response.writeHead(500, { 'Content-Type': 'text/plain' });
      response.end();
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

function parseArguments(argv) {
  const options = { dir: 'build/web', port: 8080, host: '127.0.0.1' };
  for (let i = 0; i < argv.length; i += 2) {
    const [name, value] = [argv[i], argv[i + 1]];
    if (value === undefined) throw new Error(`${name} needs a value`);
    if (name === '--dir') options.dir = value;
    else if (name === '--host') options.host = value;
    else if (name === '--port') {
      options.port = Number(value);
      if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535)
        throw new Error(`--port must be a port number, got ${value}`);
    } else throw new Error(`unknown option ${name}`);
  }
  return options;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  let options;
  try {
    options = parseArguments(process.argv.slice(2));
  } catch (error) {
    console.error(`serve: ${error.message}`);
    console.error('usage: node web/serve.mjs [--dir build/web] [--port 8080] [--host 127.0.0.1]');
    process.exit(2);
  }
  const server = await startServer(options);
  const { port } = server.address();
  const shown = options.host === '0.0.0.0' ? 'this machine\'s address' : options.host;
  console.log(`Grillfield is served from ${path.resolve(options.dir)} at http://${shown}:${port}/`);
}
