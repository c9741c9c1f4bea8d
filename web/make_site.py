#!/usr/bin/env python3
"""Assembles the static site of the page: the module (script and
WebAssembly), the page's script and style, each named by a hash of all of
them, so that a browser or a cache never mixes two versions; the page, the
service worker that keeps the site for use offline, the web app manifest and
the icons, and the headers for static hosts.

    make_site.py --module DIR --page DIR --icons PNG... --version V --out DIR
"""
import argparse
import hashlib
import json
import pathlib
import shutil


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--module", required=True, type=pathlib.Path)
    parser.add_argument("--page", required=True, type=pathlib.Path)
    parser.add_argument("--icons", nargs="+", required=True, type=pathlib.Path)
    parser.add_argument("--version", required=True)
    parser.add_argument("--out", required=True, type=pathlib.Path)
    args = parser.parse_args()

    # The module's script and the page's go as one file: one request, one compile.
    parts = {
        "script": (args.module / "dunmere.js").read_bytes() + b"\n" + (args.page / "page.js").read_bytes(),
        "wasm": (args.module / "dunmere.wasm").read_bytes(),
        "style": (args.page / "dunmere.css").read_bytes(),
    }
    digest = hashlib.sha256()
    for name in sorted(parts):
        digest.update(parts[name])
    tag = digest.hexdigest()[:12]
    names = {
        "script": f"dunmere.{tag}.js",
        "wasm": f"dunmere.{tag}.wasm",
        "style": f"dunmere.{tag}.css",
    }

    if args.out.exists():
        shutil.rmtree(args.out)
    args.out.mkdir(parents=True)
    parts["script"] = parts["script"].replace(b"@WASM@", names["wasm"].encode())
    for name, content in parts.items():
        (args.out / names[name]).write_bytes(content)

    icons = []
    for icon in args.icons:
        shutil.copyfile(icon, args.out / icon.name)
        icons.append(icon.name)

    def fill(template, **values):
        text = (args.page / template).read_text(encoding="utf-8")
        for key, value in values.items():
            text = text.replace(f"@{key}@", value)
        (args.out / template).write_text(text, encoding="utf-8")

    # The site's headers, for hosts that read them; the page carries the
    # policy too, for the rest, without what a meta tag cannot say.
    headers = (args.page / "_headers").read_text(encoding="utf-8")
    shutil.copyfile(args.page / "_headers", args.out / "_headers")
    policy = next(line.split(":", 1)[1].strip() for line in headers.splitlines()
                  if line.strip().startswith("Content-Security-Policy:"))
    meta_policy = "; ".join(part for part in policy.split("; ")
                            if not part.startswith("frame-ancestors"))
    fill("index.html", SCRIPT=names["script"], STYLE=names["style"],
         WASM=names["wasm"], VERSION=args.version, CSP=meta_policy)
    fill("manifest.webmanifest", VERSION=args.version)
    files = ["./", "index.html", "manifest.webmanifest", *names.values(), *icons]
    fill("sw.js", CACHE=f"dunmere-{args.version}-{tag}", FILES=json.dumps(files))


if __name__ == "__main__":
    main()
