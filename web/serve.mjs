// Serves the site on 127.0.0.1 for trying the page and for its tests: the
// regular files of one folder, nothing else, with the types a browser needs
// (a WebAssembly module is compiled as it arrives only when it comes as
// application/wasm) and the headers of the site's _headers file, as a
// static host sends them. Neither that file nor any dot-file (.env, .git)
// is served. A file is streamed, in fixed memory however large it is, in
// the compressed form kept beside it (name.br, name.gz) that the client
// accepts; a
// request that finds the server out of descriptors or memory is answered
// 503, to be tried again, never 404, and a client that dawdles over its
// request is let go.
//
//   node web/serve.mjs SITE [PORT]     serves until stopped; prints the address
import { constants } from "node:fs";
import { open, readFile, realpath } from "node:fs/promises";
import { createServer } from "node:http";
import { extname, join, relative, resolve, sep } from "node:path";
import { pipeline } from "node:stream/promises";
import { pathToFileURL } from "node:url";

// The compressed forms that the site keeps beside a file (name.br,
// name.gz), in the order they are preferred, each sent to a client that
// accepts it.
const ENCODINGS = [["br", ".br"], ["gzip", ".gz"]];

// Whether an Accept-Encoding header accepts `coding` (by name or by *, and
// not with q=0).
function accepts(header, coding) {
  let star = false;
  for (const part of (header ?? "").split(",")) {
    const [name, ...parameters] = part.trim().toLowerCase().split(";").map((each) => each.trim());
    const refused = parameters.some((parameter) => /^q=0(\.0*)?$/.test(parameter));
    if (name === coding) return !refused;
    if (name === "*") star = !refused;
  }
  return star;
}

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};

// The headers that the site's _headers file gives every path ("/*").
async function siteHeaders(root) {
  let text;
  try {
    text = await readFile(join(root, "_headers"), "utf8");
  } catch {
    return {};
  }
  const headers = {};
  let forAll = false;
  for (const line of text.split("\n")) {
    if (line.trim() === "" || line.trimStart().startsWith("#")) continue;
    if (!/^\s/.test(line)) {
      forAll = line.trim() === "/*";
    } else if (forAll) {
      const colon = line.indexOf(":");
      headers[line.slice(0, colon).trim()] = line.slice(colon + 1).trim();
    }
  }
  return headers;
}

// The site's own files that are not part of it: its headers, and any
// dot-file or dot-folder (.env, .git, .htaccess), as static hosts keep them.
function hidden(relativePath) {
  return relativePath === "_headers" || relativePath.split(sep).some((part) => part.startsWith("."));
}

// Why a file could not be had, as a status: the server ran short of
// descriptors or memory (503, try again), may not read it (403), or it is
// not there (404).
function statusOfError(error) {
  switch (error?.code) {
    case "EMFILE": case "ENFILE": case "ENOMEM": case "EAGAIN": case "EBUSY":
      return 503;
    case "EACCES": case "EPERM":
      return 403;
    case "ENOENT": case "ENOTDIR": case "ELOOP": case "ENAMETOOLONG": case "EINVAL":
      return 404;
    default:
      return 500;
  }
}

// The file that `path` names inside `root`, its links resolved, opened
// without waiting: { handle, file, info } for a regular file inside the
// site (a folder gives its index.html), else { status }.
async function openInside(root, path) {
  let file;
  try {
    file = await realpath(join(root, path));
  } catch (error) {
    return { status: statusOfError(error) };
  }
  if (file !== root && !file.startsWith(root + sep)) return { status: 404 };
  if (hidden(relative(root, file)) || hidden(relative(root, join(root, path)))) return { status: 404 };
  let handle;
  try {
    // A special file (a FIFO, a device) never holds up the open.
    handle = await open(file, constants.O_RDONLY | constants.O_NONBLOCK | constants.O_NOFOLLOW);
    const info = await handle.stat();
    if (info.isDirectory()) {
      await handle.close();
      return openInside(root, join(path, "index.html"));
    }
    if (!info.isFile()) {
      await handle.close();
      return { status: 404 };
    }
    return { handle, file, info };
  } catch (error) {
    await handle?.close().catch(() => {});
    return { status: statusOfError(error) };
  }
}

const REASONS = { 403: "Forbidden\n", 404: "Not found\n", 500: "Server error\n",
                  503: "Busy: try again\n" };

// Starts serving `site` on 127.0.0.1 at `port` (0: any free one); resolves
// to the server, whose address() says where.
export async function serve(site, port = 0) {
  const root = await realpath(resolve(site));
  const headers = await siteHeaders(root);
  // A client that has not sent its request's head within a few seconds is
  // let go (answered 408), so that clients that dawdle, many at once, cannot
  // hold the server's descriptors from those that ask.
  const server = createServer({ headersTimeout: 4000, requestTimeout: 8000,
                                connectionsCheckingInterval: 500 }, async (request, response) => {
    for (const [name, value] of Object.entries(headers)) response.setHeader(name, value);
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    let found = path.includes("\0") ? { status: 404 } : await openInside(root, path);
    if (!found.handle) {
      const extra = found.status === 503 ? { "Retry-After": "1" } : {};
      response.writeHead(found.status, { "Content-Type": "text/plain; charset=utf-8", ...extra })
        .end(REASONS[found.status]);
      return;
    }
    // The compressed form that the client takes, where the site has one;
    // the answer varies by what the client accepts wherever one could be.
    const type = TYPES[extname(found.file)] ?? "application/octet-stream";
    const extra = {};
    for (const [coding, suffix] of ENCODINGS) {
      if (!accepts(request.headers["accept-encoding"], coding)) continue;
      const compressed = await openInside(root, relative(root, found.file) + suffix);
      if (!compressed.handle) continue;
      await found.handle.close();
      found = compressed;
      extra["Content-Encoding"] = coding;
      break;
    }
    if (type.startsWith("text/") || type.startsWith("application/manifest")) extra.Vary = "Accept-Encoding";
    response.writeHead(200, {
      "Content-Type": type,
      "Content-Length": found.info.size,
      "Cache-Control": "no-cache",
      ...extra,
    });
    if (request.method === "HEAD") {
      await found.handle.close();
      response.end();
      return;
    }
    // The stream closes the file when it ends, fails or the client goes.
    // It reads no further than the length announced: a file that grows
    // meanwhile would otherwise send bytes that a client on a kept-open
    // connection takes for the next answer. One that shrinks ends short,
    // and the connection with it at once.
    if (found.info.size === 0) {
      await found.handle.close();
      response.end();
      return;
    }
    const stream = found.handle.createReadStream({ start: 0, end: found.info.size - 1 });
    try {
      await pipeline(stream, response);
      // Cut short: the client would wait for the rest.
      if (stream.bytesRead < found.info.size) request.socket.destroy();
    } catch {
      response.destroy();
    }
  });
  await new Promise((started, failed) => {
    server.once("error", failed);
    server.listen(port, "127.0.0.1", started);
  });
  return server;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [site, port = "8080"] = process.argv.slice(2);
  if (!site) {
    console.error("usage: node serve.mjs SITE [PORT]");
    process.exit(2);
  }
  try {
    const server = await serve(site, Number(port));
    console.log(`Dunmere is served at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
  } catch (error) {
    console.error(`serve.mjs: cannot serve on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  }
}
