#!/usr/bin/env python3
"""Writes the program icon from its pixel art, one drawing fitted to the
grid of each size it is drawn at (XPM files of 16, 20, 24, 32 and 48
pixels), without a toolkit:

    icon.py ico OUT.ico ART.xpm...
        the icon for Windows: the 32 x 32 art in the 16 standard colours
        with a transparency mask, as the desktop's classic icon, and
        true-colour images from 16 to 256 pixels for title bars, taskbars
        and Explorer at every resolution, each from the art of its size
        (64 and 256: the 32 x 32 art, each pixel a square)
    icon.py png OUT.png SIZE ART.xpm...
        a PNG of SIZE x SIZE pixels, for an icon theme
    icon.py plate OUT.png SIZE ART.xpm...
        the same on an opaque plate of the window's face colour, for a web
        page, a home screen or an installed app: it shows on any background
    icon.py maskable OUT.png SIZE ART.xpm...
        the plate filling the square and the 32 x 32 art, each pixel a
        square, inside the circle of 40 % of SIZE about the centre, which
        every launcher's mask keeps (a home screen's circle, squircle or
        rounded square)

A size without an art of its own repeats each pixel of the 32 x 32 art as
a square, as large as fits, centred with a transparent margin where 32 does
not divide it (below 32 pixels: the largest art that fits).
"""
import re
import struct
import sys
import zlib

# The window's face colour: the plate of the icons that must be opaque.
PLATE = 0xF0F0F0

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


def sized(arts, size):
    """The image of SIZE x SIZE pixels, each pixel of an art a square."""
    if size in arts:
        return arts[size]
    art = arts[32] if size >= 32 else arts[max(n for n in arts if n <= size)]
    image = scaled(art, size // len(art))
    margin = (size - len(image)) // 2
    rows = [[None] * size for _ in range(size)]
    for y, row in enumerate(image):
        rows[margin + y][margin:margin + len(row)] = row
    return rows


def on_plate(pixels):
    return [[PLATE if p is None else p for p in row] for row in pixels]


def maskable(arts, size):
    art = arts[32]
    # The largest whole magnification whose square stays inside the safe
    # circle: half its diagonal at most 40 % of the size.
    factor = 1
    while 2 * ((factor + 1) * len(art)) ** 2 <= (0.8 * size) ** 2:
        factor += 1
    image = on_plate(scaled(art, factor))
    margin = (size - len(image)) // 2
    rows = [[PLATE] * size for _ in range(size)]
    for y, row in enumerate(image):
        rows[margin + y][margin:margin + len(row)] = row
    return rows


ICO_SIZES = (16, 20, 24, 32, 48, 64, 256)


def ico(arts):
    # The classic image is the 32 x 32 entry; every other size is a
    # true-colour image.
    images = [(32, 16, 4, classic(arts[32]))]
    images += [(n, 0, 32, png(sized(arts, n))) for n in ICO_SIZES if n != 32]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, colours, bits, data in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bits, len(data), offset)
        offset += len(data)
    return directory + b"".join(image[3] for image in images)


def main():
    usage = "usage: icon.py ico OUT.ico ART.xpm... | icon.py png|plate|maskable OUT.png SIZE ART.xpm..."
    if len(sys.argv) < 4 or sys.argv[1] not in ("ico", "png", "plate", "maskable"):
        sys.exit(usage)
    kind, out = sys.argv[1], sys.argv[2]
    if kind != "ico" and (len(sys.argv) < 5 or not sys.argv[3].isdigit()):
        sys.exit(usage)
    arts = {}
    for path in sys.argv[3 if kind == "ico" else 4:]:
        art = read_xpm(path)
        if any(len(row) != len(art) for row in art):
            sys.exit(f"icon.py: {path} is not square")
        arts[len(art)] = art
    if 32 not in arts or 16 not in arts:
        sys.exit("icon.py: the arts must include 32 x 32 and 16 x 16")
    if kind == "ico":
        data = ico(arts)
    else:
        size = int(sys.argv[3])
        if size < min(arts):
            sys.exit(f"icon.py: no image smaller than {min(arts)} pixels, not {size}")
        if kind == "maskable":
            data = png(maskable(arts, size))
        else:
            data = png(on_plate(sized(arts, size)) if kind == "plate" else sized(arts, size))
    with open(out, "wb") as written:
        written.write(data)


if __name__ == "__main__":
    main()
