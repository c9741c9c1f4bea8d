#!/usr/bin/env python3
"""Assembles the static site of the page: one HTML file that is a whole
version of the program (its style, its script with the window description
and the browser's decimal separators, and the WebAssembly module in
base64), the service worker that keeps it for use offline, the web app
manifest, the icons, and the headers for static hosts, whose policy allows
the page's own script and style by their hashes; beside each text file its
gzip and Brotli forms. The script's modules go in bundled into one and
minified, and the style minified (esbuild).

    make_site.py --module WASM --description-module WASM --page DIR --platform DIR --node NODE
                 --esbuild ESBUILD --icons PNG... --version V --out DIR
"""
import argparse
import base64
import hashlib
import json
import pathlib
import shutil
import subprocess
import tempfile

# Run by node on the description's module: the window description that
# the page's script is given. The description calls nothing of the page.
DESCRIBE = """
const exits = () => { throw new Error("the module asked the page for something"); };
const imports = {
  page: new Proxy({}, { get: () => exits }),
  env: { emscripten_notify_memory_growth() {} },
  wasi_snapshot_preview1: { proc_exit: exits },
};
WebAssembly.instantiate(require("fs").readFileSync(process.argv[1]), imports).then(({ instance }) => {
  const { memory, _initialize, dunmere_description } = instance.exports;
  _initialize();
  const bytes = new Uint8Array(memory.buffer);
  const start = dunmere_description();
  process.stdout.write(bytes.subarray(start, bytes.indexOf(0, start)));
});
"""


# Run by node on the site's text files: beside each, its compressed forms,
# gzip and Brotli at their best, which a server sends a browser that takes
# them (web/serve.mjs; nginx's gzip_static, Apache's rewrites).
COMPRESS = """
const { readFileSync, writeFileSync } = require("fs");
const zlib = require("zlib");
for (const file of process.argv.slice(1)) {
  const text = readFileSync(file);
  writeFileSync(file + ".gz", zlib.gzipSync(text, { level: 9 }));
  writeFileSync(file + ".br", zlib.brotliCompressSync(text, { params: {
    [zlib.constants.BROTLI_PARAM_MODE]: zlib.constants.BROTLI_MODE_TEXT,
    [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
    [zlib.constants.BROTLI_PARAM_SIZE_HINT]: text.length,
  } }));
}
"""


def run(command, text=None):
    return subprocess.run(command, input=text, check=True, capture_output=True,
                          encoding="utf-8").stdout


def csp_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def fill(text, **values):
    for key, value in values.items():
        text = text.replace(f"@{key}@", value)
    return text


def main():
    parser = argparse.ArgumentParser()
    for option in ("--module", "--description-module", "--page", "--platform", "--out"):
        parser.add_argument(option, required=True, type=pathlib.Path)
    for option in ("--node", "--esbuild", "--version"):
        parser.add_argument(option, required=True)
    parser.add_argument("--icons", nargs="+", required=True, type=pathlib.Path)
    args = parser.parse_args()

    def read(folder, name):
        return (folder / name).read_text(encoding="utf-8")

    wasm = args.module.read_bytes()
    description = run([args.node, "-e", DESCRIBE, str(args.description_module)])
    json.loads(description)  # whole, or the build stops here
    # Within the page's script element, where "</" could end it.
    description = description.replace("</", "<\\/")
    separators = json.dumps(json.loads(read(args.platform, "decimal_separators.json")),
                            ensure_ascii=False)
    # The script's modules bundled into one, with the description and the
    # separators written in.
    with tempfile.TemporaryDirectory() as modules:
        modules = pathlib.Path(modules)
        for module in args.page.glob("*.js"):
            if module.name != "sw.js":
                shutil.copyfile(module, modules / module.name)
        (modules / "system_locale.js").write_text(
            fill(read(args.platform, "system_locale.js"), DECIMAL_SEPARATORS=separators), encoding="utf-8")
        (modules / "description.js").write_text(
            "// The window description, as the site was made.\n"
            f"export const description = {description};\n", encoding="utf-8")
        script = run([args.esbuild, str(modules / "page.js"), "--bundle", "--format=iife", "--minify",
                      "--target=es2020", "--charset=utf8"]).strip()
    if "</script" in script.lower():
        raise SystemExit("make_site.py: the page's script holds </script, which would end it early")
    style = run([args.esbuild, "--minify", "--loader=css"], read(args.page, "dunmere.css")).strip()

    if args.out.exists():
        shutil.rmtree(args.out)
    args.out.mkdir(parents=True)
    icons = []
    for icon in args.icons:
        shutil.copyfile(icon, args.out / icon.name)
        icons.append(icon.name)

    def write(name, text):
        (args.out / name).write_text(text, encoding="utf-8")
        return text

    # The site's headers, for hosts that read them; the page carries the
    # policy too, for the rest, without what a meta tag cannot say.
    headers = write("_headers", fill(read(args.page, "_headers"),
                                     SCRIPT_HASH=csp_hash(script), STYLE_HASH=csp_hash(style)))
    policy = next(line.split(":", 1)[1].strip() for line in headers.splitlines()
                  if line.strip().startswith("Content-Security-Policy:"))
    meta_policy = "; ".join(part for part in policy.split("; ")
                            if not part.startswith("frame-ancestors"))
    # The script, the style and the module last: nothing in them is read as
    # a placeholder.
    # The browser's bar in the colour the app's manifest gives it.
    theme = json.loads(read(args.page, "manifest.webmanifest"))["theme_color"]
    page = fill(read(args.page, "index.html"), VERSION=args.version, CSP=meta_policy, THEME_COLOUR=theme)
    page = write("index.html", fill(page, STYLE=style, SCRIPT=script,
                                    MODULE=base64.b64encode(wasm).decode()))
    write("manifest.webmanifest", fill(read(args.page, "manifest.webmanifest"), VERSION=args.version))
    # The worker's cache is named by the version and by the page itself.
    tag = hashlib.sha256(page.encode()).hexdigest()[:12]
    files = ["./", "index.html", "manifest.webmanifest", *icons]
    cache = f"dunmere-{args.version}-{tag}"
    write("sw.js", fill(read(args.page, "sw.js"), CACHE=cache, FILES=json.dumps(files)))
    # What a worker of any version checks the site's version by.
    write("version.json", json.dumps({"cache": cache, "files": files}))
    run([args.node, "-e", COMPRESS,
         *(str(args.out / name) for name in ("index.html", "sw.js", "manifest.webmanifest"))])


if __name__ == "__main__":
    main()
