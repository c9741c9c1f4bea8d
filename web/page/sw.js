// Keeps the page's files for use offline, and brings each new version in.
// The files of one version are kept together in a cache of that version's
// name; the page is one file that holds the whole program (script, style
// and WebAssembly), so that they are always of one version. The window's
// addresses show from a cache of their own (WINDOW), which holds the page
// of the newest version whose files are all kept, and names that version.
//
// The window is shown from the kept version, at once and alike online and
// offline, never waiting on the network. Each load of the page asks the
// worker to look for a new version ("check"): the worker fetches the
// site's version.json and, where it names another version, keeps that
// version's files whole and shows its page from then on, with its files.
// That runs in the worker, which a reload of the page, however soon, does
// not cut short: the load after the one that found it shows the new
// version, in a tab or an installed app's window alike. The page also asks
// the browser to install the new version's worker, which finds its files
// kept, takes over and drops the old ones (a load left at once may leave
// that to a later one). Where the browser routes
// requests itself (static routes), it answers the window's addresses from
// WINDOW without starting the worker at all.
"use strict";
const CACHE = "@CACHE@";
const FILES = @FILES@;
const WINDOW = "dunmere-window";
const scope = new URL("./", location);
// The addresses that show the window; any other has nothing to show.
const WINDOW_FILES = ["./", "index.html"];
const PAGES = new Set(WINDOW_FILES.map((file) => new URL(file, scope).href));
// The entry of WINDOW that names the version it shows.
const SHOWN = new URL("shown-version", scope).href;

// A path as a URL pattern that matches it alone.
const literalPattern = (path) => path.replace(/[\\:*?+(){}]/g, "\\$&");

// The version whose page WINDOW shows, if any.
const shownVersion = () => caches.open(WINDOW)
  .then((window) => window.match(SHOWN))
  .then((shown) => shown?.text());

// Keeps the files of the version `name` whole in its cache: each fetched
// anew unless kept already.
async function keep(name, files) {
  const cache = await caches.open(name);
  const kept = await Promise.all(files.map((file) => cache.match(file)));
  const missing = files.filter((_, index) => !kept[index]);
  if (missing.length) await cache.addAll(missing.map((file) => new Request(file, { cache: "no-cache" })));
}

// Shows the page of the version `name`, whose files are kept whole, on the
// window's addresses from now on.
async function show(name) {
  const [cache, window] = await Promise.all([caches.open(name), caches.open(WINDOW)]);
  for (const file of WINDOW_FILES) await window.put(file, await cache.match(file));
  await window.put(SHOWN, new Response(name));
}

// The site's version now, kept and shown where it is another than the one
// shown.
async function check() {
  const response = await fetch("version.json", { cache: "no-cache" });
  if (!response.ok) return;
  const { cache: name, files } = await response.json();
  if (name === (await shownVersion())) return;
  await keep(name, files);
  await show(name);
}

self.addEventListener("install", (event) => {
  // The window's addresses without a query: from WINDOW, or from the
  // network where it holds nothing.
  let routed;
  try {
    routed = event.addRoutes?.({
      condition: {
        requestMode: "navigate",
        urlPattern: new URLPattern({ pathname: `${literalPattern(scope.pathname)}{index.html}?`, search: "" }),
      },
      source: { cacheName: WINDOW },
    });
  } catch {
    // Routes refused: the fetch handler answers those addresses alike.
  }
  event.waitUntil(Promise.all([
    Promise.resolve(routed).catch(() => {}),
    // The first version kept shows at once; a later one once a check has
    // shown it, or as this worker takes over.
    keep(CACHE, FILES).then(shownVersion).then((shown) => shown || show(CACHE)),
  ]).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  // This version shows from now on (a check may have shown it already),
  // and the others' files go.
  event.waitUntil(shownVersion()
    .then((shown) => (shown === CACHE ? undefined : show(CACHE)))
    .then(() => caches.keys())
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith("dunmere-") && name !== CACHE && name !== WINDOW)
      .map((name) => caches.delete(name))))
    // Nothing asks the network for the window any more while the worker
    // starts (an older version did).
    .then(() => self.registration.navigationPreload?.disable())
    .then(() => self.clients.claim()));
});

self.addEventListener("message", (event) => {
  if (event.data === "check") event.waitUntil(check().catch(() => {}));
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
    // The window as WINDOW shows it; any other address as the network
    // answers it, and offline a plain 404.
    event.respondWith(PAGES.has(url.href)
      ? caches.match("./", { cacheName: WINDOW }).then((kept) => kept || fetch(request))
      : fetch(request).catch(notFound));
    return;
  }
  // The other files of the version shown, so that a page never meets files
  // of another version.
  event.respondWith(shownVersion()
    .then((shown) => caches.match(request, { cacheName: shown ?? CACHE, ignoreSearch: true }))
    .then((kept) => kept || fetch(request)));
});
