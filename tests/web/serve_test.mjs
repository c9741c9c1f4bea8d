// The local server (web/serve.mjs) serves the site's regular files and
// nothing else, with the site's headers, whatever a request or the site's
// folder holds:
//   node --test tests/web/serve_test.mjs      (DUNMERE_SITE: the built site)
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { serve } from "../../web/serve.mjs";

let folder;
let server;

// One request, with a bound on how long it may take.
function ask(method, path) {
  return new Promise((answered, failed) => {
    const sent = request({ host: "127.0.0.1", port: server.address().port, method, path }, (response) => {
      let body = "";
      response.setEncoding("utf8");
      response.on("data", (part) => { body += part; });
      response.on("end", () => answered({ status: response.statusCode, headers: response.headers, body }));
    });
    sent.setTimeout(5000, () => sent.destroy(new Error(`${method} ${path}: no answer in 5 s`)));
    sent.on("error", failed);
    sent.end();
  });
}

before(async () => {
  // A copy of the site with what a careless folder may hold: a link out of
  // it, a link within it, FIFOs and a file of its own beside.
  folder = mkdtempSync(join(tmpdir(), "dunmere-serve-"));
  const site = join(folder, "site");
  cpSync(process.env.DUNMERE_SITE, site, { recursive: true });
  writeFileSync(join(folder, "secret"), "not the site's\n");
  symlinkSync("/etc", join(site, "outside"));
  symlinkSync(join(folder, "secret"), join(site, "secret"));
  symlinkSync("index.html", join(site, "home.html"));
  for (const name of ["fifo1", "fifo2", "fifo3", "fifo4", "fifo5"]) execFileSync("mkfifo", [join(site, name)]);
  server = await serve(site);
});

after(() => {
  server?.close();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

test("the site's files, by GET and HEAD, with the site's headers", async () => {
  for (const path of ["/", "/index.html", "/home.html"]) {
    const answer = await ask("GET", path);
    assert.equal(answer.status, 200, path);
    assert.match(answer.body, /<main id="form"/, path);
    assert.match(answer.headers["content-security-policy"], /frame-ancestors 'none'/, path);
    assert.equal(answer.headers["x-content-type-options"], "nosniff", path);
  }
  const head = await ask("HEAD", "/");
  assert.equal(head.status, 200);
  assert.equal(head.body, "");
});

test("no other method", async () => {
  for (const method of ["POST", "PUT", "DELETE", "PATCH", "OPTIONS"]) {
    const answer = await ask(method, "/index.html");
    assert.equal(answer.status, 405, method);
    assert.equal(answer.headers.allow, "GET, HEAD", method);
    assert.equal(answer.body, "", method);
  }
});

test("nothing outside the site, nothing but regular files, and never a wait", async () => {
  const refused = ["/outside/passwd", "/secret", "/../secret", "/%2e%2e/secret", "/nope/deeper",
                   "/index.html%00.png", "/fifo1", "/fifo2", "/fifo3", "/fifo4", "/fifo5"];
  for (const path of refused) {
    const answer = await ask("GET", path);
    assert.equal(answer.status, 404, path);
    assert.doesNotMatch(answer.body, /root:|not the site's/, path);
  }
  // Still answering after all of them.
  assert.equal((await ask("GET", "/")).status, 200);
});
