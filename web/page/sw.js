// Keeps the page's files for use offline. The files of one version are
// kept together in a cache of that version's name, and served from it,
// each from the same version: a new version is fetched whole while the old
// one serves, and takes over once no page of the old one is open.
"use strict";
const CACHE = "@CACHE@";
const FILES = @FILES@;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) =>
    Promise.all(names.filter((name) => name.startsWith("dunmere-") && name !== CACHE)
                     .map((name) => caches.delete(name)))));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const kept = await cache.match(request, { ignoreSearch: true }) ||
      (request.mode === "navigate" ? await cache.match("./") : undefined);
    return kept || fetch(request);
  }));
});
