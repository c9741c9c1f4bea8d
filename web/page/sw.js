// Keeps the page's files for use offline, and brings each new version in.
// The files of one version are kept together in a cache of that version's
// name; the page is one file that holds the whole program (script, style
// and WebAssembly), so that they are always of one version.
//
// The window is shown from the kept version, at once and alike online and
// offline, never waiting on the network. Each load of the page asks for
// this worker again (register), which fetches it anew: a new version's
// worker keeps its files whole (install), takes over at once and drops the
// old version's files. The next load shows the new version, in a tab or an
// installed app's window alike. Where the browser routes requests itself
// (static routes), it answers the window's addresses from the kept version
// without starting the worker at all.
"use strict";
const CACHE = "@CACHE@";
const FILES = @FILES@;
const scope = new URL("./", location);
// The addresses that show the window; any other has nothing to show.
const PAGES = new Set(["./", "index.html"].map((file) => new URL(file, scope).href));

// A path as a URL pattern that matches it alone.
const literalPattern = (path) => path.replace(/[\\:*?+(){}]/g, "\\$&");

self.addEventListener("install", (event) => {
  // The window's addresses without a query: from this version's cache, or
  // from the network where it holds nothing.
  let routed;
  try {
    routed = event.addRoutes?.({
      condition: {
        requestMode: "navigate",
        urlPattern: new URLPattern({ pathname: `${literalPattern(scope.pathname)}{index.html}?`, search: "" }),
      },
      source: { cacheName: CACHE },
    });
  } catch {
    // Routes refused: the fetch handler answers those addresses alike.
  }
  event.waitUntil(Promise.all([
    Promise.resolve(routed).catch(() => {}),
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: "no-cache" })))),
  ]).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith("dunmere-") && name !== CACHE)
                                      .map((name) => caches.delete(name))))
    // Nothing asks the network for the window any more while the worker
    // starts (an older version did).
    .then(() => self.registration.navigationPreload?.disable())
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
    // The window from the kept version; any other address as the network
    // answers it, and offline a plain 404.
    event.respondWith(PAGES.has(url.href)
      ? caches.match("./", { cacheName: CACHE }).then((kept) => kept || fetch(request))
      : fetch(request).catch(notFound));
    return;
  }
  event.respondWith(caches.match(request, { cacheName: CACHE, ignoreSearch: true })
    .then((kept) => kept || fetch(request)));
});
