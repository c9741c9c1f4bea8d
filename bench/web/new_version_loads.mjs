// How many loads a new version of the site takes to show, in Debian's
// chromium (playwright-core from tests/web, npm ci there first): the site is
// visited until its worker keeps it, left alone for a while, replaced by its
// next version, then reloaded as soon as each load shows the window, or
// PAUSE milliseconds after, until the next version shows. Run it beside a
// load, e.g. two `yes` loops, to see a busy machine:
//   node bench/web/new_version_loads.mjs SITE [RUNS] [PAUSE]
import { createRequire } from "node:module";

import { serveVersions, versionShown } from "../../tests/web/site_versions.mjs";

const require = createRequire(new URL("../../tests/web/package.json", import.meta.url));
const { chromium } = require("playwright-core");

const [site, runsArgument = "4", pauseArgument = "0"] = process.argv.slice(2);
if (!site) {
  console.error("usage: node bench/web/new_version_loads.mjs SITE [RUNS]");
  process.exit(2);
}
const pause = (milliseconds) => new Promise((later) => setTimeout(later, milliseconds));
const most = 6;
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium" });
const loads = [];
try {
  for (let run = 0; run < Number(runsArgument); ++run) {
    const versions = await serveVersions(site);
    const context = await browser.newContext();
    try {
      const page = await context.newPage();
      await page.goto(versions.address);
      await page.waitForSelector("#form[data-ready]");
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.reload();
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      // As a visitor comes back later: nothing of the last visit still running.
      await pause(7000);
      versions.next();
      let shown = 0;
      for (let load = 1; load <= most && !shown; ++load) {
        await page.reload();
        await page.waitForSelector("#form[data-ready]");
        if ((await page.evaluate(versionShown)) === versions.nextVersion) shown = load;
        else await pause(Number(pauseArgument));
      }
      loads.push(shown ? String(shown) : `more than ${most}`);
    } finally {
      await context.close();
      versions.close();
    }
  }
} finally {
  await browser.close();
}
console.log(`loads until the new version showed, each ${pauseArgument} ms after the last showed: ${loads.join(" ")}`);
