// Screenshots of the page, to look at: the window on a phone's screen of
// 320, 360 and 412 CSS pixels held upright and of 780 × 360 held sideways
// (touch, scaled as a phone scales) and on a desktop,
// and the site's icons on black, white and a mid grey, the maskable one cut
// to a launcher's circle. In Debian's chromium, with playwright-core from
// tests/web (npm ci there first):
//   node tools/page_screenshots.mjs SITE OUT-FOLDER
import { mkdirSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";

import { serve } from "../web/serve.mjs";

const require = createRequire(new URL("../tests/web/package.json", import.meta.url));
const { chromium } = require("playwright-core");

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error("usage: node tools/page_screenshots.mjs SITE OUT-FOLDER");
  process.exit(2);
}
mkdirSync(out, { recursive: true });
const server = await serve(site);
const origin = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium" });
try {
  for (const [name, options] of [
    ["page-320.png", { viewport: { width: 320, height: 568 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 }],
    ["page-360.png", { viewport: { width: 360, height: 640 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 }],
    ["page-412.png", { viewport: { width: 412, height: 780 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 }],
    ["page-780x360.png", { viewport: { width: 780, height: 360 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 }],
    ["page-desktop.png", { viewport: { width: 640, height: 300 } }],
  ]) {
    const context = await browser.newContext(options);
    const page = await context.newPage();
    await page.goto(origin);
    await page.waitForSelector("#form[data-ready]");
    await page.screenshot({ path: join(out, name) });
    await context.close();
  }
  const icons = ["icon-180.png", "icon-192.png", "icon-maskable-192.png", "icon-48.png", "icon-32.png", "icon-16.png"];
  const page = await browser.newPage({ viewport: { width: 3 * 230, height: 740 } });
  await page.goto(`${origin}icons`); // a 404 of the site's origin, whose images it shows
  await page.setContent(`<body style="margin:0;display:flex">${["#000", "#fff", "#808080"].map((background) =>
    `<div style="background:${background};width:230px;padding:16px 0;display:flex;flex-direction:column;gap:12px;align-items:center">${
      icons.map((icon) => `<img alt="${icon}" src="${origin}${icon}"${icon.includes("maskable") ? ' style="clip-path:circle(40%)"' : ""}>`)
        .join("")}</div>`).join("")}</body>`);
  await page.waitForFunction(() => [...document.images].every((image) => image.complete && image.naturalWidth > 0));
  await page.screenshot({ path: join(out, "icons.png") });
  console.log(`page-320.png, page-360.png, page-412.png, page-780x360.png, page-desktop.png and icons.png in ${out}`);
} finally {
  await browser.close();
  server.close();
}
