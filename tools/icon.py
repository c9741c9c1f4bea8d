#!/usr/bin/env python3
"""Writes the program icon from its pixel art (an XPM file), without a
toolkit:

    icon.py ico ICON.xpm OUT.ico     the icon for Windows: the 32 x 32 image
                                     in the 16 standard colours with a
                                     transparency mask, as the desktop's
                                     classic icon, and larger true-colour
                                     images for the places where Explorer
                                     shows big icons
    icon.py png ICON.xpm OUT.png [SIZE]
                                     a PNG of SIZE x SIZE pixels (the art's
                                     own size by default), for the desktop's
                                     icon theme

Larger images repeat each pixel of the art as a square, so that it stays
sharp.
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


def ico(pixels):
    images = [(32, 16, 4, classic(pixels))] + [(n, 0, 32, png(scaled(pixels, n // 32))) for n in (64, 256)]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, colours, bits, data in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bits, len(data), offset)
        offset += len(data)
    return directory + b"".join(image[3] for image in images)


def main():
    usage = "usage: icon.py ico ICON.xpm OUT.ico | icon.py png ICON.xpm OUT.png [SIZE]"
    if len(sys.argv) < 4 or sys.argv[1] not in ("ico", "png"):
        sys.exit(usage)
    pixels = read_xpm(sys.argv[2])
    art = len(pixels)
    if art != 32 or any(len(row) != art for row in pixels):
        sys.exit("icon.py: the icon must be 32 x 32")
    if sys.argv[1] == "ico":
        data = ico(pixels)
    else:
        size = int(sys.argv[4]) if len(sys.argv) > 4 else art
        if size <= 0 or size % art != 0:
            sys.exit(f"icon.py: a PNG is {art} pixels square or a whole multiple of it, not {size}")
        data = png(scaled(pixels, size // art))
    with open(sys.argv[3], "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main()
