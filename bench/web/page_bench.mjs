// The page against the smallest pages that do the same, in Debian's
// chromium (playwright-core from tests/web, npm ci there first):
//   - its weight: HTML, CSS, script and WebAssembly, gzipped;
//   - the load until a conversion is done, against a page with one field
//     and a button that converts with JavaScript numbers, each in a fresh
//     context (nothing kept), arriving from a page of another site as from
//     a link or a new tab, and on reload (the page's files kept by its
//     service worker, the peer's by the HTTP cache): medians of alternating
//     loads;
//   - the same on reload over a network with a round trip of 20 ms (both
//     servers behind a proxy that delays each way by half of it): what a
//     page kept by its worker saves where the network is not this machine;
//   - a keystroke in a full field, against a bare input field holding the
//     same text: from the key's arrival until every handler of it has run
//     and the field is laid out again.
//
//   node bench/web/page_bench.mjs SITE [LOADS]
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { createServer as createHttpServer } from "node:http";
import { connect, createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

import { serve } from "../../web/serve.mjs";

const require = createRequire(new URL("../../tests/web/package.json", import.meta.url));
const { chromium } = require("playwright-core");

const [site, loadsArgument = "15"] = process.argv.slice(2);
if (!site) {
  console.error("usage: node bench/web/page_bench.mjs SITE [LOADS]");
  process.exit(2);
}
const loads = Number(loadsArgument);
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

// --- Weight ---
const parts = readdirSync(site).filter((name) => /\.(html|css|js|wasm)$/.test(name) && name !== "sw.js");
const weight = parts.reduce((sum, name) => sum + gzipSync(readFileSync(join(site, name)), { level: 9 }).length, 0);
console.log(`weight: ${(weight / 1024).toFixed(1)} KB gzipped (${parts.join(", ")}); goal at most 40 KB`);

// --- The peer: one input field at its best (no spelling checked, as in
// ours) and a button that converts it with JavaScript numbers; it is ready,
// as ours is, when its field is. ---
const peerSite = mkdtempSync(join(tmpdir(), "dunmere-peer-"));
writeFileSync(join(peerSite, "index.html"), `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Peer</title></head>
<body><input id="field" aria-label="field" value="1" autocomplete="off" spellcheck="false">
<button id="convert" type="button">mm => mil</button><output id="result"></output><script src="peer.js"></script></body></html>`);
writeFileSync(join(peerSite, "peer.js"), `const field = document.getElementById("field");
document.getElementById("convert").addEventListener("click", () => {
  document.getElementById("result").value = String(Number(field.value) / 2.54 * 100);
});
field.focus();
field.select();
field.dataset.ready = "true";`);

const ours = await serve(site);
const peer = await serve(peerSite);
const address = (server) => `http://127.0.0.1:${server.address().port}/`;

// A proxy to `server` that delays what goes each way by half of `roundTrip`
// milliseconds, in order.
async function behindNetwork(server, roundTrip) {
  const proxy = createServer((client) => {
    const upstream = connect(server.address().port, "127.0.0.1");
    const relay = (from, to) => {
      from.on("data", (chunk) => setTimeout(() => to.write(chunk), roundTrip / 2));
      from.on("end", () => setTimeout(() => to.end(), roundTrip / 2));
      from.on("error", () => to.destroy());
    };
    relay(client, upstream);
    relay(upstream, client);
  });
  await new Promise((listening) => proxy.listen(0, "127.0.0.1", listening));
  return proxy;
}
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium" });

// When the ready mark appears, the page's convert button is clicked: the
// time from the start of the navigation until that conversion is done.
const watchReady = () => {
  new MutationObserver((_, observer) => {
    if (document.querySelector("[data-ready]")) {
      observer.disconnect();
      document.querySelector('#convert, [data-name="Button1"]').click();
      window.readyAt = performance.now();
    }
  }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ["data-ready"] });
};

// A page of another site (localhost, where the pages are 127.0.0.1) that a
// fresh load comes from. A browser shows a page of a new site in a process
// of its own: coming from a blank tab of the same browsing context group
// instead, ours, whose Cross-Origin-Opener-Policy asks for a group of its
// own, would wait on a process the header-less peer does without, which no
// visitor does (a new tab's page is of another site already).
const elsewhere = createHttpServer((request, response) => {
  response.setHeader("Content-Type", "text/html; charset=utf-8");
  response.end("<!doctype html><title>Elsewhere</title>");
});
await new Promise((listening) => elsewhere.listen(0, "localhost", listening));

async function loadTimes(url, kept = url === address(ours)) {
  const context = await browser.newContext();
  await context.addInitScript(watchReady);
  const page = await context.newPage();
  await page.goto(`http://localhost:${elsewhere.address().port}/`);
  const readyAt = async () => {
    await page.waitForFunction(() => window.readyAt !== undefined);
    return page.evaluate(() => window.readyAt);
  };
  await page.goto(url);
  const fresh = await readyAt();
  // Ours is kept by its service worker once it controls the page.
  if (kept) {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await readyAt();
  }
  await page.reload();
  const reload = await readyAt();
  await context.close();
  return { fresh, reload };
}

// Before any is timed: both pages do their work, and ours converts.
{
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(address(ours));
  await page.waitForSelector("#form[data-ready]");
  await page.click('[data-name="Button1"]');
  const shown = await page.inputValue('[data-name="Edit2"]');
  if (shown !== "39.3700787401575") throw new Error(`the page shows ${shown} for 1 mm`);
  // The peer gives the same number, to the 15 digits that ours shows.
  await page.goto(address(peer));
  await page.click("#convert");
  const peerShown = await page.$eval("#result", (output) => output.value);
  if (Number(peerShown).toPrecision(15) !== shown) throw new Error(`the peer shows ${peerShown} for 1 mm`);
  await context.close();
}

const times = { ours: { fresh: [], reload: [] }, peer: { fresh: [], reload: [] } };
for (let i = 0; i < loads; ++i) {
  for (const [name, server] of i % 2 ? [["peer", peer], ["ours", ours]] : [["ours", ours], ["peer", peer]]) {
    const { fresh, reload } = await loadTimes(address(server));
    times[name].fresh.push(fresh);
    times[name].reload.push(reload);
  }
}
for (const kind of ["fresh", "reload"]) {
  const a = median(times.ours[kind]), b = median(times.peer[kind]);
  console.log(`load until a conversion is done, ${kind === "fresh" ? "in a fresh context" : "on reload"}: ${a.toFixed(1)} ms against ${b.toFixed(1)} ms, ${(a / b).toFixed(2)} x; goal at most ${kind === "fresh" ? 1.3 : 1.1} x`);
}

// --- The same over a network of a 20 ms round trip: on reload ---
{
  const [oursFar, peerFar] = await Promise.all([behindNetwork(ours, 20), behindNetwork(peer, 20)]);
  const far = { ours: [], peer: [] };
  for (let i = 0; i < loads; ++i) {
    for (const [name, proxy] of i % 2 ? [["peer", peerFar], ["ours", oursFar]] : [["ours", oursFar], ["peer", peerFar]]) {
      far[name].push((await loadTimes(address(proxy), name === "ours")).reload);
    }
  }
  const a = median(far.ours), b = median(far.peer);
  console.log(`the same on reload, over a network of a 20 ms round trip: ${a.toFixed(1)} ms against ${b.toFixed(1)} ms, ${(a / b).toFixed(2)} x`);
  oursFar.close();
  peerFar.close();
}

// --- A keystroke in a full field ---
// Times in the page: from the key's first listener (capturing, on the
// window) until after the last (bubbling, on the document), with the field
// laid out again; the key is a digit typed at the end, then taken back.
// The peer's field takes the font and the size of ours, so that both lay
// out the same text alike.
async function keystrokeTimes(url, selector, look) {
  const context = await browser.newContext({ permissions: ["clipboard-read", "clipboard-write"] });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForSelector("[data-ready]");
  if (look) {
    await page.$eval(selector, (input, [font, width, height]) => {
      Object.assign(input.style, { font, width, height, boxSizing: "border-box" });
    }, look);
  }
  await page.focus(selector);
  await page.evaluate(() => navigator.clipboard.writeText("1".repeat(32766)));
  await page.keyboard.press("Control+A");
  await page.keyboard.press("Control+V");
  const length = await page.$eval(selector, (input) => input.value.length);
  if (length !== 32766) throw new Error(`the field holds ${length} characters, not 32766`);
  await page.evaluate((s) => {
    const input = document.querySelector(s);
    window.keyTimes = [];
    let start = 0;
    addEventListener("keydown", () => { start = performance.now(); }, { capture: true });
    document.addEventListener("input", () => {
      void input.scrollWidth; // the field laid out again
      window.keyTimes.push(performance.now() - start);
    });
  }, selector);
  await page.keyboard.press("End");
  for (let i = 0; i < 200; ++i) {
    await page.keyboard.press("2");
    await page.keyboard.press("Backspace");
  }
  const result = await page.evaluate(() => window.keyTimes);
  const value = await page.$eval(selector, (input) => input.value.length);
  await context.close();
  if (result.length !== 400 || value !== 32766) throw new Error(`${result.length} keys answered, ${value} characters left`);
  return result;
}
const look = await (async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(address(ours));
  await page.waitForSelector("#form[data-ready]");
  const result = await page.$eval('[data-name="Edit1"]', (input) => {
    const style = getComputedStyle(input);
    return [style.font, style.width, style.height];
  });
  await context.close();
  return result;
})();
const oursKeys = [], peerKeys = [];
for (let i = 0; i < 3; ++i) {
  oursKeys.push(...await keystrokeTimes(address(ours), '[data-name="Edit1"]'));
  peerKeys.push(...await keystrokeTimes(address(peer), "#field", look));
}
{
  const a = median(oursKeys), b = median(peerKeys);
  console.log(`a keystroke in a full field: ${(a * 1000).toFixed(0)} us against ${(b * 1000).toFixed(0)} us, ${(a / b).toFixed(2)} x; goal at most 1.2 x`);
}

await browser.close();
elsewhere.close();
ours.close();
peer.close();
rmSync(peerSite, { recursive: true });
