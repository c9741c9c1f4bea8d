// Serves the site on 127.0.0.1 for trying the page and for its tests: the
// files of one folder, nothing else, with the types a browser needs (a
// WebAssembly module is compiled as it arrives only when it comes as
// application/wasm).
//
//   node web/serve.mjs SITE [PORT]     serves until stopped; prints the address
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { pathToFileURL } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};

// Starts serving `site` on 127.0.0.1 at `port` (0: any free one); resolves
// to the server, whose address() says where.
export async function serve(site, port = 0) {
  const root = resolve(site);
  const server = createServer(async (request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    let file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      if ((await stat(file)).isDirectory()) file = join(file, "index.html");
      const body = await readFile(file);
      response.writeHead(200, {
        "Content-Type": TYPES[extname(file)] ?? "application/octet-stream",
        "Cache-Control": "no-cache",
      });
      response.end(request.method === "HEAD" ? undefined : body);
    } catch {
      response.writeHead(404).end();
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
