// The local server (web/serve.mjs) serves the site's regular files and
// nothing else, with the site's headers, whatever a request or the site's
// folder holds, in bounded memory, and never says a file it has is missing:
//   node --test tests/web/serve_test.mjs      (DUNMERE_SITE: the built site)
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { appendFileSync, cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, truncateSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { connect } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, test } from "node:test";
import { brotliDecompressSync, gunzipSync } from "node:zlib";

import { serve } from "../../web/serve.mjs";

let folder;
let server;

const SERVER = join(dirname(fileURLToPath(import.meta.url)), "../../web/serve.mjs");
const BIG = 200 * 1024 * 1024;

// One request, with a bound on how long it may take; a body is kept as
// text unless `count` asks only for its length.
function ask(method, path, { port = server.address().port, count = false, seconds = 5 } = {}) {
  return new Promise((answered, failed) => {
    const sent = request({ host: "127.0.0.1", port, method, path, agent: false }, (response) => {
      let body = "";
      let length = 0;
      if (!count) response.setEncoding("utf8");
      response.on("data", (part) => { if (count) length += part.length; else body += part; });
      response.on("end", () => answered({ status: response.statusCode, headers: response.headers, body, length }));
    });
    sent.setTimeout(seconds * 1000, () => sent.destroy(new Error(`${method} ${path}: no answer in ${seconds} s`)));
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
  // What a folder that was edited or checked out may hold beside the site.
  writeFileSync(join(site, ".env"), "SECRET=not the site's\n");
  mkdirSync(join(site, ".git"));
  writeFileSync(join(site, ".git", "config"), "not the site's\n");
  symlinkSync(".env", join(site, "env.txt"));
  // A large file, sparse: it takes no disk.
  writeFileSync(join(site, "big.bin"), "");
  truncateSync(join(site, "big.bin"), BIG);
  server = await serve(site);
});

// The server in a process of its own, under a shell's `ulimit -n`: its port
// and its peak memory (from /proc), and a way to end it.
async function serveApart(descriptors) {
  const child = spawn("bash", ["-c", `ulimit -n ${descriptors} && exec "$0" "$1" "$2" 0`,
                               process.execPath, SERVER, join(folder, "site")],
                      { stdio: ["ignore", "pipe", "inherit"] });
  const port = await new Promise((found, failed) => {
    let said = "";
    child.stdout.on("data", (part) => {
      said += part;
      const address = /127\.0\.0\.1:(\d+)/.exec(said);
      if (address) found(Number(address[1]));
    });
    child.once("exit", (status) => failed(new Error(`the server ended with ${status}: ${said}`)));
  });
  return {
    port,
    peakMegabytes: () => Number(/VmHWM:\s+(\d+) kB/.exec(readFileSync(`/proc/${child.pid}/status`, "utf8"))[1]) / 1024,
    end: () => new Promise((ended) => { child.once("exit", ended); child.kill(); }),
  };
}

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
    assert.equal(answer.headers["cross-origin-opener-policy"], "same-origin", path);
  }
  const head = await ask("HEAD", "/");
  assert.equal(head.status, 200);
  assert.equal(head.body, "");
});

test("the page in the compressed form the browser takes, Brotli before gzip, varying by it", async () => {
  const plain = readFileSync(join(process.env.DUNMERE_SITE, "index.html"));
  for (const [accepted, coding] of [["gzip, deflate, br", "br"], ["gzip", "gzip"], ["br;q=0, gzip", "gzip"],
                                    ["identity", undefined], [undefined, undefined]]) {
    const answer = await new Promise((answered, failed) => {
      const headers = accepted === undefined ? {} : { "Accept-Encoding": accepted };
      request({ host: "127.0.0.1", port: server.address().port, path: "/", headers, agent: false }, (response) => {
        const parts = [];
        response.on("data", (part) => parts.push(part));
        response.on("end", () => answered({ headers: response.headers, body: Buffer.concat(parts) }));
      }).on("error", failed).end();
    });
    assert.equal(answer.headers["content-encoding"], coding, accepted);
    assert.equal(answer.headers.vary, "Accept-Encoding", accepted);
    assert.equal(Number(answer.headers["content-length"]), answer.body.length, accepted);
    const body = coding === "br" ? brotliDecompressSync(answer.body)
      : coding === "gzip" ? gunzipSync(answer.body) : answer.body;
    assert.ok(body.equals(plain), `${accepted}: not the page`);
    if (coding) assert.ok(answer.body.length < plain.length / 2, `${accepted}: ${answer.body.length} bytes of ${plain.length}`);
  }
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
                   "/index.html%00.png", "/fifo1", "/fifo2", "/fifo3", "/fifo4", "/fifo5",
                   "/.env", "/%2eenv", "/env.txt", "/.git/config", "/.git/", "/_headers"];
  for (const path of refused) {
    const answer = await ask("GET", path);
    assert.equal(answer.status, 404, path);
    assert.doesNotMatch(answer.body, /root:|not the site's|Content-Security-Policy/, path);
  }
  // Still answering after all of them.
  assert.equal((await ask("GET", "/")).status, 200);
});

test("a large file is streamed, and HEAD reads nothing", async () => {
  const apart = await serveApart(1024);
  try {
    const heads = await Promise.all(Array.from({ length: 5 }, () => ask("HEAD", "/big.bin", { port: apart.port, seconds: 30 })));
    for (const head of heads) {
      assert.equal(head.status, 200);
      assert.equal(Number(head.headers["content-length"]), BIG);
      assert.equal(head.body, "");
    }
    const afterHeads = apart.peakMegabytes();
    assert.ok(afterHeads < 150, `five HEADs of a 200 MB file took the server to ${afterHeads} MB`);
    const gets = await Promise.all(Array.from({ length: 3 }, () => ask("GET", "/big.bin", { port: apart.port, count: true, seconds: 60 })));
    for (const get of gets) {
      assert.equal(get.status, 200);
      assert.equal(get.length, BIG);
    }
    const afterGets = apart.peakMegabytes();
    assert.ok(afterGets < 150, `three GETs of a 200 MB file took the server to ${afterGets} MB`);
  } finally {
    await apart.end();
  }
});

test("out of descriptors: busy, never not found", async () => {
  const apart = await serveApart(120);
  try {
    // Each request on a connection of its own; one that the server could
    // not even accept ends in a reset, which a browser retries.
    const answers = await Promise.all(Array.from({ length: 400 }, () =>
      ask("GET", "/index.html", { port: apart.port, seconds: 30 }).catch((error) => ({ status: error.code }))));
    const statuses = {};
    for (const answer of answers) statuses[answer.status] = (statuses[answer.status] ?? 0) + 1;
    for (const [status, count] of Object.entries(statuses)) {
      assert.ok(["200", "503", "ECONNRESET", "EPIPE"].includes(status), `${count} answered ${status}: ${JSON.stringify(statuses)}`);
    }
    for (const answer of answers.filter((one) => one.status === 503)) {
      assert.equal(answer.headers["retry-after"], "1");
    }
    // And it serves again once the rush is over.
    assert.equal((await ask("GET", "/index.html", { port: apart.port })).status, 200);
  } finally {
    await apart.end();
  }
});

// A raw connection that sends `requests` at once and collects what comes
// back: `onHead` runs once, when the first answer's head has arrived, with
// the connection's reading paused until it resolves; `enough(length, head)`
// says, from the bytes come so far and the first answer's head (its text
// and where its body starts), when to stop.
function rawExchange(requests, onHead, enough) {
  return new Promise((answered, failed) => {
    const socket = connect(server.address().port, "127.0.0.1");
    const parts = [];
    let length = 0, head = null;
    const finish = (why) => { socket.destroy(); answered({ got: Buffer.concat(parts), why, head }); };
    socket.on("data", async (part) => {
      parts.push(part);
      length += part.length;
      if (head === null) {
        const start = Buffer.concat(parts);
        const end = start.indexOf("\r\n\r\n");
        if (end < 0) return;
        head = { text: start.subarray(0, end).toString(), body: end + 4 };
        socket.pause();
        await onHead();
        socket.resume();
      }
      if (enough(length, head)) finish("enough");
    });
    socket.on("close", () => finish("closed"));
    socket.on("error", failed);
    socket.write(requests);
  });
}

test("a file that grows while it is sent: exactly the bytes announced, then the next answer", async () => {
  const file = join(folder, "site", "growing.bin");
  writeFileSync(file, "");
  // Larger than what the connection's buffers hold, so that the server is
  // still reading it when it grows.
  truncateSync(file, 64 * 1024 * 1024);
  // Where the answer after the first begins.
  const nextAt = (head) => head.body + Number(/content-length: (\d+)/i.exec(head.text)[1]);
  const { got, why, head } = await rawExchange(
    "GET /growing.bin HTTP/1.1\r\nHost: x\r\n\r\nHEAD /index.html HTTP/1.1\r\nHost: x\r\n\r\n",
    () => appendFileSync(file, "X-Injected: yes\r\n".repeat(4096)),
    (length, first) => length >= nextAt(first) + 12);
  assert.equal(why, "enough", `the connection closed after ${got.length} bytes`);
  assert.equal(got.subarray(nextAt(head), nextAt(head) + 12).toString(), "HTTP/1.1 200");
  rmSync(file);
});

test("a file that shrinks while it is sent ends the connection", async () => {
  const file = join(folder, "site", "shrinking.bin");
  writeFileSync(file, "");
  truncateSync(file, 64 * 1024 * 1024);
  const { got, why } = await rawExchange("GET /shrinking.bin HTTP/1.1\r\nHost: x\r\n\r\n",
                                         () => truncateSync(file, 1024 * 1024), () => false);
  assert.equal(why, "closed");
  assert.ok(got.length < 64 * 1024 * 1024, `${got.length} bytes came`);
  rmSync(file);
});

test("clients that dawdle over their requests are let go, and the others answered", async () => {
  // Few descriptors, so that the clients that dawdle could hold them all.
  const apart = await serveApart(256);
  const dawdlers = Array.from({ length: 500 }, () => {
    const socket = connect(apart.port, "127.0.0.1");
    socket.on("error", () => {});
    socket.write("GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n");  // and never the end of the head
    socket.resume();  // reads what comes, so that the end of the connection is seen
    return new Promise((ended) => socket.on("close", ended));
  });
  try {
    // Each is let go (or, past the server's descriptors, never taken) within
    // a few seconds; a server that waits on them holds them for a minute or
    // more, and nobody else is answered meanwhile.
    let bound;
    const letGo = await Promise.race([
      Promise.all(dawdlers).then(() => true),
      new Promise((late) => { bound = setTimeout(late, 30000, false); }),
    ]);
    clearTimeout(bound);
    assert.ok(letGo, "clients that sent half a request still held the server after 30 s");
    assert.equal((await ask("GET", "/index.html", { port: apart.port })).status, 200);
  } finally {
    await apart.end();
  }
});
