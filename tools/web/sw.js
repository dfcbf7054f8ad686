// The page's service worker (tools/web/package.mjs fills in the build and its files): after one
// visit the game loads and plays with the network off. The hashed files never change, so they come
// from this build's cache; the page itself is asked of the network first (a new build is seen at
// once) and comes from the cache when the network is not there.
'use strict';
const BUILD = '__BUILD__';
const FILES = [/* __FILES__ */];
const CACHE = 'skyhook-' + BUILD;
const PAGE = new URL('./', self.registration.scope).href;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll([PAGE, ...FILES])).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('skyhook-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).then((response) => {
      if (response.ok && url.pathname === new URL(PAGE).pathname) {
        const copy = response.clone();
        caches.open(CACHE).then((cache) => cache.put(PAGE, copy));
      }
      return response;
    }).catch(() => caches.match(PAGE, { cacheName: CACHE }).then((r) => r || Response.error())));
    return;
  }
  const name = url.pathname.slice(new URL(PAGE).pathname.length);
  if (FILES.includes(name))
    event.respondWith(caches.match(request, { cacheName: CACHE }).then((r) => r || fetch(request)));
});
