// A picture of the page for the README: served from SITE on 127.0.0.1 and
// taken in Debian's chromium (playwright-core from tests/web: npm ci there).
//   node tools/screenshot-web.mjs SITE OUT.png
import { createRequire } from "node:module";

import { serve } from "../web/serve.mjs";

const require = createRequire(new URL("../tests/web/package.json", import.meta.url));
const { chromium } = require("playwright-core");

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error("usage: node tools/screenshot-web.mjs SITE OUT.png");
  process.exit(2);
}
const server = await serve(site);
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium" });
try {
  const page = await browser.newPage({ viewport: { width: 460, height: 260 }, deviceScaleFactor: 1 });
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForSelector("#form[data-ready]");
  await page.keyboard.type("25.4");
  await page.click('[data-name="Button1"]');
  await page.screenshot({ path: out });
} finally {
  await browser.close();
  server.close();
}
