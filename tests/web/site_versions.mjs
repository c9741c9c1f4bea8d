// The site served from a folder of its own, which a test replaces by the
// next version: its page marked as another version (the generator named in
// its head), its worker's cache under another name.
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { brotliCompressSync, gzipSync } from "node:zlib";

import { serve } from "../../web/serve.mjs";

const cacheOf = (folder) => readFileSync(join(folder, "sw.js"), "utf8").match(/const CACHE = "([^"]+)"/)[1];
const generatorOf = (folder) =>
  readFileSync(join(folder, "index.html"), "utf8").match(/<meta name="generator" content="([^"]+)">/)[1];

// The version that a page in the browser says it is.
export const versionShown = () => document.querySelector('meta[name="generator"]').content;

// Serves a copy of `site`; resolves to its address, its version's name, the
// next version's, edit() that changes a served file, next() that serves the
// next version instead, stop() and close().
export async function serveVersions(site) {
  const folder = mkdtempSync(join(tmpdir(), "dunmere-versions-"));
  const served = join(folder, "site");
  cpSync(site, served, { recursive: true });
  const server = await serve(served);
  const version = generatorOf(site);
  const nextVersion = `${version} next`;
  return {
    address: `http://127.0.0.1:${server.address().port}/`,
    version,
    nextVersion,
    nextCache: `${cacheOf(site)}-next`,
    // Replaces `from` (a string or a regular expression) in a served file,
    // and in its compressed forms, as a site made anew has them.
    edit(file, from, to) {
      const path = join(served, file);
      const text = readFileSync(path, "utf8").replace(from, to);
      writeFileSync(path, text);
      if (existsSync(`${path}.gz`)) writeFileSync(`${path}.gz`, gzipSync(text));
      if (existsSync(`${path}.br`)) writeFileSync(`${path}.br`, brotliCompressSync(text));
    },
    next() {
      this.edit("index.html", `content="${version}"`, `content="${nextVersion}"`);
      this.edit("sw.js", /const CACHE = "([^"]+)"/, 'const CACHE = "$1-next"');
      this.edit("version.json", /"cache": "([^"]+)"/, '"cache": "$1-next"');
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
