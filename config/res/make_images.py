#!/usr/bin/env python3
"""Writes the configuration program's icons and cursors into a folder.

The images are our own: the cursors are drawn below as text art, the icons are computed from a
few shapes. Usage: make_images.py OUTPUT_DIR
"""
import math
import os
import struct
import sys

# Cursor art, 32 x 32: '.' transparent, '#' black, 'o' white. Rows shorter than 32 are padded.
HAND = [
    "",
    "......##",
    ".....#oo#",
    ".....#oo#",
    ".....#oo#",
    ".....#oo#",
    ".....#oo###",
    ".....#oo#oo###",
    ".....#oo#oo#oo##",
    ".....#oo#oo#oo#o#",
    "..##.#oo#oo#oo#oo#",
    ".#oo##oooooooooooo#",
    ".#ooo#oooooooooooo#",
    "..#oo#oooooooooooo#",
    "...#oooooooooooooo#",
    "...#oooooooooooooo#",
    "....#ooooooooooooo#",
    "....#oooooooooooo#",
    ".....#ooooooooooo#",
    ".....#ooooooooooo#",
    "......#oooooooooo#",
    "......############",
]
HAND_HOTSPOT = (6, 1)  # the tip of the index finger


def pick_art():
    """A cross hair with a ring: the point under its centre is the window that gets picked."""
    rows = [["."] * 32 for _ in range(32)]
    c = 15
    for i in range(32):
        d = math.hypot(i - c, 0)
        if 3 <= d <= 14:
            rows[c][i] = "#"
            rows[i][c] = "#"
    for y in range(32):
        for x in range(32):
            r = math.hypot(x - c, y - c)
            if 8.5 <= r <= 10.0:
                rows[y][x] = "#"
            elif 7.5 <= r < 8.5 or 10.0 < r <= 11.0:
                if rows[y][x] == ".":
                    rows[y][x] = "o"
    rows[c][c] = "#"
    return ["".join(r) for r in rows]


PICK_HOTSPOT = (15, 15)


def bitmap_header(width, height, bits, palette_entries=0):
    # The icon/cursor form of BITMAPINFOHEADER: the height counts the colour and the mask rows.
    return struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bits, 0, 0, 0, 0, palette_entries, 0)


def mask_rows(width, height, bit_of):
    """1-bit rows, bottom-up, each padded to 32 bits."""
    data = b""
    stride = ((width + 31) // 32) * 4
    for y in reversed(range(height)):
        row = bytearray(stride)
        for x in range(width):
            if bit_of(x, y):
                row[x // 8] |= 0x80 >> (x % 8)
        data += bytes(row)
    return data


def cursor_image(art):
    art = [row.ljust(32, ".") for row in art] + ["." * 32] * (32 - len(art))
    xor = mask_rows(32, 32, lambda x, y: art[y][x] == "o")
    and_ = mask_rows(32, 32, lambda x, y: art[y][x] == ".")
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    return bitmap_header(32, 32, 1, 2) + palette + xor + and_


def write_resource_file(path, kind, images):
    """images: (width, height, field4, field6, data); for cursors the two fields are the hot spot."""
    header = struct.pack("<HHH", 0, kind, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    body = b""
    for width, height, f4, f6, data in images:
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, f4, f6, len(data), offset)
        offset += len(data)
        body += data
    with open(path, "wb") as out:
        out.write(header + entries + body)


def write_cursor(path, art, hotspot):
    write_resource_file(path, 2, [(32, 32, hotspot[0], hotspot[1], cursor_image(art))])


def icon_image(size, paint):
    """32-bit colour with alpha; paint(x, y) gives (r, g, b, a) in a 0..1 square."""
    pixels = b""
    for y in reversed(range(size)):
        for x in range(size):
            r, g, b, a = paint((x + 0.5) / size, (y + 0.5) / size)
            pixels += struct.pack("<BBBB", b, g, r, a)
    and_ = mask_rows(size, size, lambda x, y: paint((x + 0.5) / size, (y + 0.5) / size)[3] == 0)
    return bitmap_header(size, size, 32) + pixels + and_


def write_icon(path, paint):
    write_resource_file(path, 1, [(s, s, 1, 32, icon_image(s, paint)) for s in (16, 32)])


def mouse_with_wheel(u, v):
    """The program icon: a mouse seen from above with a blue wheel between its buttons."""
    cx, cy = 0.5, 0.52
    dx, dy = (u - cx) / 0.34, (v - cy) / 0.46
    body = dx * dx + dy * dy
    if body > 1.0:
        return (0, 0, 0, 0)
    if body > 0.78:
        return (40, 40, 48, 255)
    if abs(u - 0.5) < 0.07 and 0.14 < v < 0.42:
        return (30, 90, 220, 255)  # wheel
    if v < 0.45 and abs(u - 0.5) < 0.02:
        return (90, 90, 100, 255)  # seam between the buttons
    if abs(v - 0.45) < 0.02:
        return (90, 90, 100, 255)
    shade = int(235 - 40 * v)
    return (shade, shade, shade + 10, 255)


def finder(u, v):
    """The finder icon: a framed window with a target ring to drag from."""
    if u < 0.06 or u > 0.94 or v < 0.06 or v > 0.94:
        return (60, 60, 70, 255)
    r = math.hypot(u - 0.5, v - 0.5)
    if abs(r - 0.27) < 0.045:
        return (200, 30, 30, 255)
    if (abs(u - 0.5) < 0.03 or abs(v - 0.5) < 0.03) and 0.08 < r < 0.38:
        return (20, 20, 20, 255)
    return (250, 250, 245, 255)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_icon(os.path.join(out, "vorlix_cfg.ico"), mouse_with_wheel)
    write_icon(os.path.join(out, "finder.ico"), finder)
    write_cursor(os.path.join(out, "hand.cur"), HAND, HAND_HOTSPOT)
    write_cursor(os.path.join(out, "pick.cur"), pick_art(), PICK_HOTSPOT)


if __name__ == "__main__":
    main()
