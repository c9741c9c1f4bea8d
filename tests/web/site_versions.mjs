// The site served from a folder of its own, which a test replaces by the
// next version: its program's files under another hash, its worker's cache
// under another name, its style marked.
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { serve } from "../../web/serve.mjs";

const cacheOf = (folder) => readFileSync(join(folder, "sw.js"), "utf8").match(/const CACHE = "([^"]+)"/)[1];

// Serves a copy of `site`; resolves to its address, its version's tag, the
// next version's, next() that serves the next version instead, and close().
export async function serveVersions(site) {
  const folder = mkdtempSync(join(tmpdir(), "dunmere-versions-"));
  const served = join(folder, "site");
  cpSync(site, served, { recursive: true });
  const server = await serve(served);
  const tag = readFileSync(join(site, "index.html"), "utf8").match(/dunmere\.([0-9a-f]+)\.js/)[1];
  const nextTag = "b".repeat(tag.length);
  return {
    address: `http://127.0.0.1:${server.address().port}/`,
    tag,
    nextTag,
    nextCache: `${cacheOf(site)}-next`,
    next() {
      rmSync(served, { recursive: true });
      cpSync(site, served, { recursive: true });
      for (const file of readdirSync(served)) {
        let content = readFileSync(join(served, file));
        if (/\.(html|js|css)$/.test(file)) {
          content = Buffer.from(content.toString("utf8").replaceAll(`dunmere.${tag}.`, `dunmere.${nextTag}.`)
            .replace(/const CACHE = "([^"]+)"/, 'const CACHE = "$1-next"') +
            (file.endsWith(".css") ? "\n/* next */\n" : ""));
        }
        rmSync(join(served, file));
        writeFileSync(join(served, file.replace(`dunmere.${tag}.`, `dunmere.${nextTag}.`)), content);
      }
    },
    // Stops serving: the browser is offline for the site.
    stop() {
      server.close();
      server.closeAllConnections();
    },
    close() {
      server.close();
      rmSync(folder, { recursive: true, force: true });
    },
  };
}
