// Keeps the page's files for use offline, and lets a new version in on the
// next load. The files of one version are kept together in a cache of that
// version's name; the page is one file that holds the whole program
// (script, style and WebAssembly), so that they are always of one version.
//
// A page is asked of the network first, and of the cache only where the
// network does not answer: a new version shows on the next load, in a tab
// or an installed app's window alike. The browser asks the network for it
// while the worker starts (navigation preload), so that the worker adds no
// wait. The worker of a new version keeps its files whole before it takes
// over (install), and then drops the old version's, whose pages hold all
// they need once loaded.
"use strict";
const CACHE = "@CACHE@";
const FILES = @FILES@;
// The addresses that show the window; any other has nothing to show.
const PAGES = new Set(["./", "index.html"].map((file) => new URL(file, location).href));

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: "no-cache" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith("dunmere-") && name !== CACHE)
                                      .map((name) => caches.delete(name))))
    .then(() => self.registration.navigationPreload?.enable())
    .then(() => self.clients.claim()));
});

const notFound = () => new Response("Not found\n", {
  status: 404, headers: { "Content-Type": "text/plain; charset=utf-8" },
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== location.origin) return;
  url.search = "";
  url.hash = "";
  if (request.mode === "navigate") {
    const answer = Promise.resolve(event.preloadResponse).then((preloaded) => preloaded || fetch(request));
    event.respondWith(answer.catch(async () => {
      // Offline: the window, at its own addresses; at any other, a plain 404.
      if (!PAGES.has(url.href)) return notFound();
      return (await caches.match("./", { cacheName: CACHE })) || notFound();
    }));
    return;
  }
  event.respondWith(caches.match(request, { cacheName: CACHE, ignoreSearch: true })
    .then((kept) => kept || fetch(request)));
});
