#!/usr/bin/env python3
"""Draws the sample's pictures as 24-bit Windows bitmaps (run once; the files are kept)."""
import struct


def save_bmp(path, width, height, pixel):
    row_size = (width * 3 + 3) & ~3
    rows = []
    for y in reversed(range(height)):  # bottom-up
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_size - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def smiley(x, y):
    cx, cy = x - 15.5, y - 15.5
    d = cx * cx + cy * cy
    ink = 13.5**2 <= d <= 15.5**2  # the face's rim
    ink |= (x - 10) ** 2 + (y - 11) ** 2 <= 5 or (x - 21) ** 2 + (y - 11) ** 2 <= 5  # eyes
    ink |= 7.5**2 <= d <= 9.5**2 and y > 18  # the smile
    return (0, 0, 0) if ink else (255, 255, 255)


STEPS = (0, 51, 102, 153, 204, 255)  # levels the Palm palette holds exactly


def stripes(x, y):
    return (STEPS[x // 4 % 6], STEPS[y // 4 % 6], STEPS[(x + y) // 8 % 6])


def flag(x, y):
    if y < 8:
        return (255, 0, 0)
    if y < 16:
        return (255, 255, 255)
    return (0, 0, 255)


save_bmp("pictures/smiley.bmp", 32, 32, smiley)
save_bmp("pictures/stripes.bmp", 24, 24, stripes)
save_bmp("pictures/flag.bmp", 36, 24, flag)
