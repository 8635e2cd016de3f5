#!/usr/bin/env python3
"""Draws the program's icon (app/tavrin.svg's drawing) into a Windows .ico.

Usage: python3 scripts/make-icon.py resources/tavrin.ico
The icon is kept built in resources/, so a build needs no drawing tool; run
this again when the drawing changes. Sizes up to 64 are 32-bit bitmaps (what
every Windows reads), 256 is PNG as Explorer expects for its large views.
"""
import struct
import sys
import zlib

SUB = 4  # samples per pixel along each axis


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


TOP, BOTTOM = hex_colour("#26a69a"), hex_colour("#005460")
RIM = hex_colour("#00404a")
INK = hex_colour("#005460")
PAGE = [(20, 14), (38, 14), (46, 22), (46, 50), (20, 50)]
STROKES = [((33, 24), (33, 42)), ((26, 35), (33, 42)), ((33, 42), (40, 35))]


def inside(poly, x, y):
    hit = False
    for (x1, y1), (x2, y2) in zip(poly, poly[1:] + poly[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def near_segment(a, b, x, y, reach):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    px, py = ax + t * dx - x, ay + t * dy - y
    return px * px + py * py <= reach * reach


def sample(x, y):
    """The drawing's colour at (x, y) in its 64x64 frame, or None outside."""
    r2 = (x - 32) ** 2 + (y - 32) ** 2
    if r2 > 31.5 ** 2:
        return None
    if any(near_segment(a, b, x, y, 2.0) for a, b in STROKES):
        return INK
    if inside(PAGE, x, y):
        return (255, 255, 255)
    if r2 > 30.5 ** 2:
        return RIM
    t = y / 64.0
    return tuple(round(c0 + (c1 - c0) * t) for c0, c1 in zip(TOP, BOTTOM))


def render(size):
    """Rows of (r, g, b, a), top row first."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(SUB):
                for sx in range(SUB):
                    c = sample((px + (sx + 0.5) / SUB) * 64 / size, (py + (sy + 0.5) / SUB) * 64 / size)
                    if c:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            if hits:
                row.append(tuple(round(v / hits) for v in acc) + (round(255 * hits / SUB ** 2),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def bitmap(size, rows):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    mask_row = ((size + 31) // 32) * 4
    return header + pixels + bytes(mask_row * size)


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main(path):
    sizes = [16, 20, 24, 32, 40, 48, 64, 256]
    images = [(s, png(s, render(s)) if s == 256 else bitmap(s, render(s))) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, data in images:
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(d for _, d in images))


if __name__ == "__main__":
    main(sys.argv[1])
