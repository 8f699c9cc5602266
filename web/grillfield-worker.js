// The service worker: after one visit the game starts with no network at all.
//
// The build fills in BUILD below: its version and the SHA-256 of every file of the game, so a
// new build is a new worker. Installing fetches each file afresh and checks it against its
// digest; the files go into the cache of this version only when all of them are there and
// right, so a worker never holds (or serves) half of one build and half of another. A server
// caught in the middle of a rebuild fails the install, and the old worker stays.
//
// The page is served from the cache first. A new worker waits until the page, once its game
// has loaded every file it needs, asks it to take over (see index.html): pages that are still
// loading never see their files change under them. The next visit is then the new build.
'use strict';

const BUILD = __GRILLFIELD_BUILD__;
const PREFIX = 'grillfield-';
const CACHE = PREFIX + BUILD.version;

const scope = () => new URL(self.registration.scope);

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const fetched = await Promise.all(Object.keys(BUILD.files).map(async (name) => {
      const url = new URL(name, scope()).href;
      // no-cache: the browser may revalidate what it holds (a 304), never take it unasked.
      const response = await fetch(url, { cache: 'no-cache', credentials: 'same-origin' });
      if (!response.ok) throw new Error(`${name}: ${response.status}`);
      const body = await response.arrayBuffer();
      if ((await sha256(body)) !== BUILD.files[name])
        throw new Error(`${name} is not the file of build ${BUILD.version}`);
      const headers = new Headers(response.headers);
      headers.delete('Content-Encoding');
      headers.delete('Content-Length');
      return [url, new Response(body, { status: 200, headers })];
    }));
    const cache = await caches.open(CACHE);
    await Promise.all(fetched.map(([url, response]) => cache.put(url, response)));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
  else if (event.data === 'version' && event.source)
    event.source.postMessage({ version: BUILD.version });
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const base = scope();
  if (url.origin !== base.origin || !url.pathname.startsWith(base.pathname)) return;
  const name = url.pathname.slice(base.pathname.length) || 'index.html';
  if (!Object.hasOwn(BUILD.files, name)) return;
  event.respondWith((async () => {
    const cached = await caches.open(CACHE).then((cache) => cache.match(new URL(name, base).href));
    return cached || fetch(request);
  })());
});
