#!/usr/bin/env node
// Serves the browser build (build/web: index.html, grillfield.js, grillfield.wasm) over HTTP.
//
//   node web/serve.mjs [--dir build/web] [--port 8080] [--host 127.0.0.1]
//
// It answers on this machine only unless asked otherwise: `--host 0.0.0.0` lets a phone on the
// same network open http://THIS-MACHINE:8080/. Only the game's own three files are given out,
// read-only, with the types browsers insist on (application/wasm for streaming compile); the
// rest of the build folder (caches, build files, links into the system's headers) is not.
import { createServer } from 'node:http';
import { createReadStream, promises as fs } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const GAME_FILES = {
  'index.html': 'text/html; charset=utf-8',
  'grillfield.js': 'text/javascript; charset=utf-8',
  'grillfield.wasm': 'application/wasm',
};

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

export function startServer({ dir, port = 8080, host = '127.0.0.1' }) {
  const root = path.resolve(dir);
  const server = createServer(async (request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const file = servedFile(root, request.url || '/');
    let stat = null;
    if (file) stat = await fs.stat(file).catch(() => null);
    if (!stat || !stat.isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    response.writeHead(200, {
      'Content-Type': GAME_FILES[path.basename(file)],
      'Content-Length': stat.size,
      // A rebuilt game must never be mixed with a cached half of the old one.
      'Cache-Control': 'no-cache',
    });
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    createReadStream(file).pipe(response);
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
