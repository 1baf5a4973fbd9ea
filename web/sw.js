// The service worker: the site for offline play, one cache per version of the build.
// scripts/web-build writes the version (a digest of the site's files) and the list of files.
// Everything but the portraits and the languages' packages is fetched when a version installs;
// those are kept as the game fetches them (or as the page hands them over, for what it fetched
// before this worker served it). A page is served by one version only: a new version waits
// until a page starts with no other tab open (index.html asks), then takes over, and the old
// version's cache is dropped.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'tavrosk-' + VERSION;

self.addEventListener('install', event => {
  // Revalidated, so what the browser already holds of this version is not downloaded again.
  event.waitUntil(caches.open(CACHE).then(cache =>
    cache.addAll(FILES.map(file => new Request(file, { cache: 'no-cache' })))));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(n => n.startsWith('tavrosk-') && n !== CACHE)
                                    .map(n => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// A page starting while this version waits asks to have it; it is taken only when that page is
// the only one, so no open tab finds its files changed under it.
self.addEventListener('message', event => {
  if (!event.data || event.data.tavrosk !== 'take-update' || !event.source) return;
  event.waitUntil(self.clients.matchAll({ type: 'window' }).then(pages => {
    const taken = pages.length <= 1;
    event.source.postMessage({ tavrosk: 'update', taken });
    if (taken) return self.skipWaiting();
  }));
});

// The portraits and the language package a page fetched before this worker served it (its first
// visit).
self.addEventListener('message', event => {
  if (!event.data || event.data.tavrosk !== 'keep' || !Array.isArray(event.data.files)) return;
  const files = event.data.files.filter(f => typeof f === 'string' &&
    (/^heroimgs\/[^/]+$/.test(f) || /^data-(zh|hk|jp)\.(js|data)$/.test(f)));
  event.waitUntil(caches.open(CACHE).then(cache => Promise.all(files.map(async file => {
    if (await cache.match(file)) return;
    const response = await fetch(file);
    if (response.ok) await cache.put(file, response);
  }))).catch(() => {}));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const page = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then(async cache => {
    // The page under any query (?lang=...) is the one page.
    const kept = await cache.match(page ? 'index.html' : request, { ignoreSearch: page });
    if (kept) return kept;
    const response = await fetch(request);
    if (response.ok && response.status === 200 && !page) cache.put(request, response.clone());
    return response;
  }));
});
