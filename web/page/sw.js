// Keeps the game for offline play: every file of the page is cached on the first visit. While
// online the network answers first (so a new build is picked up at once) and refreshes the cache;
// offline the cache answers.
const CACHE = 'spireguard-v1';
const FILES = ['./', 'index.html', 'page.css', 'page.js', 'manifest.webmanifest', 'spireguard.js',
               'spireguard.wasm', 'spireguard.data', 'icons/icon-192.png', 'icons/icon-512.png'];

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(name => name !== CACHE).map(name => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(response => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then(cache => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, {ignoreSearch: true})
    .then(cached => cached || Response.error())));
});
