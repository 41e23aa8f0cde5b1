// Keeps the game's files for play without a network. Each file is asked of the server first,
// so a new build is taken as soon as it is served (the server's validators make an unchanged
// file cheap); the kept copy answers only when the server cannot.
var keep = 'velmaro-game';
var files = ['./', 'index.html', 'velmaro.js', 'velmaro.wasm', 'velmaro.data', 'audio_unlock.js',
  'screen_density.js', 'page_life.js', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(keep).then(function (cache) { return cache.addAll(files); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(fetch(request).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(keep).then(function (cache) { return cache.put(request, copy); });
    }
    return response;
  }).catch(function () {
    return caches.match(request, { ignoreSearch: true }).then(function (kept) {
      return kept || Response.error();
    });
  }));
});
