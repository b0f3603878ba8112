// Keeps the whole site in one cache per build so the game starts and plays offline.
// build-web.sh puts a hash of the site into the cache name, so every build gets its own.
'use strict';

var CACHE_PREFIX = 'velmora-';
var CACHE = CACHE_PREFIX + '@SITE_VERSION@';
var SITE = [
  './',
  'index.html',
  'velmora-page.js',
  'style.css',
  'velmora.js',
  'velmora.wasm',
  'velmora.data',
  'manifest.webmanifest',
  'icons/icon-192.png',
  'icons/icon-512.png',
  'icons/maskable-512.png',
  'icons/apple-touch-icon.png',
  'icons/favicon-32.png'
];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // no-cache: revalidate with the server, so a stale HTTP cache cannot slip an old file
    // into a new build's cache, while an unchanged file costs only a 304.
    return cache.addAll(SITE.map(function (path) {
      return new Request(path, { cache: 'no-cache' });
    }));
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf(CACHE_PREFIX) === 0 && name !== CACHE;
    }).map(function (name) {
      return caches.delete(name);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // A page's query holds the run's options ("/?headless&seed=3"): with any query it is the
  // same cached page.
  var page = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: page }).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
