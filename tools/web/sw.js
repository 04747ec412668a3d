// Keeps the game's files so that the page plays without a network after the first visit. Every request goes to the
// network first: online, a new build shows at once and refreshes the kept copy; offline, the kept copy is served.
'use strict';
const Store = 'palletto';
const Files = ['./', 'index.html', 'palletto.js', 'palletto.wasm', 'palletto.data', 'manifest.json',
               'media/bg_splash.png', 'media/web/music_menu.ogg', 'media/web/music_game.ogg', 'media/web/music_gameover.ogg',
               'icons/palletto-32.png', 'icons/palletto-180.png', 'icons/palletto-192.png', 'icons/palletto-512.png',
               'icons/palletto-maskable-192.png', 'icons/palletto-maskable-512.png'];

// The page registers this once the game runs, when it has just downloaded
// most of these files: they are kept from the browser's own cache where it
// holds them, so that the first visit downloads nothing twice. A copy that
// was out of date is refreshed by the first fetch online (below).
self.addEventListener('install', (event) => {
  const requests = Files.map((file) => new Request(file, { cache: 'force-cache' }));
  event.waitUntil(caches.open(Store).then((store) => store.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => { event.waitUntil(self.clients.claim()); });

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(Store).then((store) => store.put(request, copy)));
    }
    return response;
  }, () => caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error())));
});
