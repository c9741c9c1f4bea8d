#!/usr/bin/env python3
"""Writes the program icon from its pixel art, drawn at 32 x 32 and again at
16 x 16 (two XPM files), without a toolkit:

    icon.py ico ART32.xpm ART16.xpm OUT.ico
        the icon for Windows: the 32 x 32 image in the 16 standard colours
        with a transparency mask, as the desktop's classic icon, and
        true-colour images from 16 to 256 pixels for title bars, taskbars
        and Explorer at every resolution
    icon.py png ART32.xpm ART16.xpm OUT.png SIZE
        a PNG of SIZE x SIZE pixels, for an icon theme or a web page

An image repeats each pixel of the art whose size divides it as a square
(a multiple of 32 from the 32 x 32 art, else of 16 from the 16 x 16 one),
so that it stays sharp; a size that neither divides holds the largest such
image in its centre, with a transparent margin (20 and 24 pixels: the
16 x 16 art).
"""
import re
import struct
import sys
import zlib

# The 16 standard colours, in their palette order.
PALETTE = [0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
           0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF]


def read_xpm(path):
    strings = re.findall(r'"([^"]*)"', open(path, encoding="ascii").read())
    width, height, colours, per_pixel = map(int, strings[0].split()[:4])
    table = {}
    for line in strings[1:1 + colours]:
        key, value = line[:per_pixel], line[per_pixel:].split()[-1]
        table[key] = None if value.lower() == "none" else int(value.lstrip("#"), 16)
    rows = strings[1 + colours:1 + colours + height]
    return [[table[row[x * per_pixel:(x + 1) * per_pixel]] for x in range(width)] for row in rows]


def classic(pixels):
    """32 x 32, 4 bits a pixel, with the AND mask; rows bottom up."""
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", c & 0xFF, (c >> 8) & 0xFF, c >> 16, 0) for c in PALETTE)
    colour, mask = b"", b""
    for row in reversed(pixels):
        indices = [0 if p is None else PALETTE.index(p) for p in row]
        colour += bytes((indices[i] << 4) | indices[i + 1] for i in range(0, size, 2))
        bits = "".join("1" if p is None else "0" for p in row)
        line = int(bits, 2).to_bytes(size // 8, "big")
        mask += line + b"\0" * (-len(line) % 4)
    return header + palette + colour + mask


def scaled(pixels, factor):
    return [[p for p in row for _ in range(factor)] for row in pixels for _ in range(factor)]


def png(pixels):
    """A true-colour image with alpha, as PNG (what large icon images are)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    size = len(pixels)
    raw = b"".join(b"\0" + b"".join(b"\0\0\0\0" if p is None else
                                    struct.pack(">BBBB", p >> 16, (p >> 8) & 0xFF, p & 0xFF, 255)
                                    for p in row) for row in pixels)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def sized(art32, art16, size):
    """The image of SIZE x SIZE pixels, each pixel of the art a square."""
    for art in (art32, art16):
        if size % len(art) == 0:
            return scaled(art, size // len(art))
    art = next(a for a in (art32, art16) if len(a) <= size)
    image = scaled(art, size // len(art))
    margin = (size - len(image)) // 2
    rows = [[None] * size for _ in range(size)]
    for y, row in enumerate(image):
        rows[margin + y][margin:margin + len(row)] = row
    return rows


def ico(art32, art16):
    images = [(32, 16, 4, classic(art32))]
    images += [(n, 0, 32, png(sized(art32, art16, n))) for n in (16, 20, 24, 48, 64, 256)]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, colours, bits, data in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bits, len(data), offset)
        offset += len(data)
    return directory + b"".join(image[3] for image in images)


def main():
    usage = "usage: icon.py ico ART32.xpm ART16.xpm OUT.ico | icon.py png ART32.xpm ART16.xpm OUT.png SIZE"
    if len(sys.argv) < 5 or sys.argv[1] not in ("ico", "png") or (sys.argv[1] == "png") != (len(sys.argv) == 6):
        sys.exit(usage)
    art32, art16 = read_xpm(sys.argv[2]), read_xpm(sys.argv[3])
    for art, size in ((art32, 32), (art16, 16)):
        if len(art) != size or any(len(row) != size for row in art):
            sys.exit(f"icon.py: the art must be {size} x {size}")
    if sys.argv[1] == "ico":
        data = ico(art32, art16)
    else:
        size = int(sys.argv[5])
        if size < 16:
            sys.exit(f"icon.py: no image smaller than 16 pixels, not {size}")
        data = png(sized(art32, art16, size))
    with open(sys.argv[4], "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main()
