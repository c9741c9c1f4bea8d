#!/usr/bin/env python3
"""The program icon as tools/icon.py writes it for Windows: the definition's
32 x 32 image in 16 colours first, then a true-colour image at each size
from 16 to 256 pixels, each the pixel art drawn for its size (or, at 64 and
256, the 32 x 32 art with each pixel a square), filling its square: no size
is a smaller drawing padded or another size's drawing magnified.

    tests/packaging/icon_test.py TOOL ART.xpm...
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(sys.argv[1])))
import icon  # noqa: E402  (the tool under test, for its XPM reader and palette)

def rgba(colour):
    return (0, 0, 0, 0) if colour is None else (colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF, 255)


def expected(art, size):
    factor = size // len(art)
    return [[rgba(p) for p in row for _ in range(factor)] for row in art for _ in range(factor)]


def png_pixels(data):
    assert data.startswith(b"\x89PNG\r\n\x1a\n")
    width = height = None
    compressed = b""
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert (depth, colour) == (8, 6), "not 8-bit RGBA"
        elif kind == b"IDAT":
            compressed += body
        at += 12 + length
    raw = zlib.decompress(compressed)
    stride = 1 + 4 * width
    rows = []
    for y in range(height):
        line = raw[y * stride:(y + 1) * stride]
        assert line[0] == 0, "a row with a PNG filter"
        rows.append([tuple(line[1 + 4 * x:5 + 4 * x]) for x in range(width)])
    return rows


def classic_pixels(data):
    header = struct.unpack("<IiiHHIIiiII", data[:40])
    assert header[:5] == (40, 32, 64, 1, 4), f"not a 32 x 32 image in 16 colours: {header[:5]}"
    palette = [struct.unpack("<BBBB", data[40 + 4 * i:44 + 4 * i]) for i in range(16)]
    colour = data[40 + 64:40 + 64 + 32 * 16]
    mask = data[40 + 64 + 32 * 16:]
    rows = []
    for y in range(32):
        bottom_up = 31 - y
        row = []
        for x in range(32):
            index = (colour[bottom_up * 16 + x // 2] >> (4 if x % 2 == 0 else 0)) & 0xF
            transparent = (mask[bottom_up * 4 + x // 8] >> (7 - x % 8)) & 1
            blue, green, red, _ = palette[index]
            row.append((0, 0, 0, 0) if transparent else (red, green, blue, 255))
        rows.append(row)
    return rows


def web_icon_failures(tool, paths):
    """The page's icons are opaque: the icon on its plate, and the maskable
    one with its whole drawing inside the circle of 40 % of its size that a
    launcher's mask keeps, as large as that allows."""
    failures = []
    plate = rgba(icon.PLATE)
    with tempfile.TemporaryDirectory() as folder:
        def made(kind, size):
            out = os.path.join(folder, f"{kind}-{size}.png")
            subprocess.run([sys.executable, tool, kind, out, str(size), *paths], check=True)
            return png_pixels(open(out, "rb").read())
        for size in (16, 180, 512):
            bare = made("png", size)
            if made("plate", size) != [[plate if p[3] == 0 else p for p in row] for row in bare]:
                failures.append(f"the {size}-pixel icon on its plate is not the icon with its clear pixels filled")
        for size in (192, 512):
            pixels = made("maskable", size)
            if any(p[3] != 255 for row in pixels for p in row):
                failures.append(f"the maskable {size}-pixel icon is not opaque")
            drawn = [(x, y) for y, row in enumerate(pixels) for x, p in enumerate(row) if p != plate]
            outside = [(x, y) for x, y in drawn if math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) > 0.4 * size]
            if outside:
                failures.append(f"the maskable {size}-pixel icon draws outside the safe circle at {outside[0]}")
            width = max(x for x, _ in drawn) - min(x for x, _ in drawn) + 1
            if width * 2 ** 0.5 < 0.8 * size - 2 * 32 * 2 ** 0.5:
                failures.append(f"the maskable {size}-pixel icon's drawing is {width} pixels wide: it could be larger")
    return failures


def main():
    tool, paths = sys.argv[1], sys.argv[2:]
    arts = {}
    for path in paths:
        art = icon.read_xpm(path)
        arts[len(art)] = art
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "dunmere.ico")
        subprocess.run([sys.executable, tool, "ico", out, *paths], check=True)
        data = open(out, "rb").read()
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    assert (reserved, kind) == (0, 1), "not an icon file"
    entries = [struct.unpack("<BBBBHHII", data[6 + 16 * i:22 + 16 * i]) for i in range(count)]
    sizes = [entry[0] or 256 for entry in entries]
    assert sizes[0] == 32 and entries[0][2] == 16, "the first image is not the 32 x 32 one in 16 colours"
    assert sorted(sizes) == [16, 20, 24, 32, 48, 64, 256], f"sizes {sizes}"
    failures = []
    for (size, entry) in zip(sizes, entries):
        image = data[entry[7]:entry[7] + entry[6]]
        pixels = classic_pixels(image) if entry[5] == 4 else png_pixels(image)
        art = arts.get(size, arts[32])
        if pixels != expected(art, size):
            failures.append(f"{size} x {size} is not the art drawn for it")
        ring = pixels[0] + pixels[-1] + [row[0] for row in pixels] + [row[-1] for row in pixels]
        if any(alpha == 0 for *_, alpha in ring):
            failures.append(f"{size} x {size} does not fill its square")
    # Every art is the one drawing: its frame all round, its corner strokes
    # at the top right and the bottom left, and three rows of lettering.
    for size, art in arts.items():
        frame = art[0] + art[-1] + [row[0] for row in art] + [row[-1] for row in art]
        if any(p != 0x80 for p in frame):
            failures.append(f"the {size} art has no whole frame")
        inside = next(y for y, row in enumerate(art) if any(p != 0x80 for p in row))  # the frame's width
        first, last = inside, size - 1 - inside
        if (art[first][last] != 0x80 or art[last][first] != 0x80 or art[first][first] is not None
                or art[last][last] is not None):
            failures.append(f"the {size} art lacks its corner strokes")
        inked = [any(p == 0 for p in row) for row in art]
        blocks = sum(1 for y in range(1, size) if inked[y] and not inked[y - 1])
        if blocks != 3:
            failures.append(f"the {size} art has {blocks} blocks of lettering, not 3 (mm, <=>, mil)")
    failures += web_icon_failures(tool, paths)
    for failure in failures:
        print(f"FAILED: {failure}", file=sys.stderr)
    print(f"{len(sizes)} images, {len(arts)} arts, {len(failures)} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
