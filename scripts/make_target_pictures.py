#!/usr/bin/env python3
"""Draws the picture targets shipped in data/Targets: 400 x 400, 8-bit BMP, the sheet filling
the picture. Run it again after changing a drawing; the files are committed."""
import math
import os
import struct
import sys

SIDE = 400


def write_bmp(path, palette, pixels):
    """pixels: SIDE rows of SIDE palette indices, top row first."""
    row_bytes = SIDE  # 400 is a multiple of 4: no padding
    header_size = 14 + 40 + 4 * 256
    size = header_size + row_bytes * SIDE
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", size, 0, 0, header_size))
        f.write(struct.pack("<IiiHHIIiiII", 40, SIDE, SIDE, 1, 8, 0, row_bytes * SIDE, 3780, 3780, 256, 0))
        for i in range(256):
            r, g, b = palette[i] if i < len(palette) else (0, 0, 0)
            f.write(bytes((b, g, r, 0)))
        for y in reversed(range(SIDE)):  # bottom row first
            f.write(bytes(pixels[y]))


def canvas(fill):
    return [[fill] * SIDE for _ in range(SIDE)]


def head_silhouette():
    """A head-and-shoulders figure on a light sheet, an aiming cross on the head."""
    light, figure, cross = 0, 1, 2
    palette = [(235, 232, 215), (60, 70, 50), (255, 255, 255)]
    px = canvas(light)
    for y in range(SIDE):
        for x in range(SIDE):
            head = (x - 200) ** 2 / 70.0 ** 2 + (y - 150) ** 2 / 85.0 ** 2 <= 1
            neck = abs(x - 200) <= 38 and 200 <= y <= 260
            # shoulders: the upper half of a wide ellipse, cut at the bottom of the sheet
            shoulders = y >= 250 and (x - 200) ** 2 / 185.0 ** 2 + (y - 400) ** 2 / 150.0 ** 2 <= 1
            if head or neck or shoulders:
                px[y][x] = figure
    for y in range(SIDE):
        for x in range(SIDE):
            on_cross = (abs(x - 200) <= 1 and 120 <= y <= 180) or (abs(y - 150) <= 1 and 170 <= x <= 230)
            if on_cross:
                px[y][x] = cross
    return palette, px


def squares():
    """Concentric square bands, black and white, a red square in the middle."""
    palette = [(255, 255, 255), (20, 20, 20), (200, 30, 30)]
    px = canvas(0)
    for y in range(SIDE):
        for x in range(SIDE):
            ring = max(abs(x - 199.5), abs(y - 199.5)) // 25  # 0 in the middle .. 7 at the edge
            if ring == 0:
                px[y][x] = 2
            elif ring % 2 == 1:
                px[y][x] = 1
    return palette, px


def clay_disc():
    """An orange clay disc with a darker rim, seen from a little below, on a sky-blue sheet."""
    palette = [(150, 200, 235), (235, 120, 30), (170, 70, 20), (250, 170, 80)]
    px = canvas(0)
    for y in range(SIDE):
        for x in range(SIDE):
            e = (x - 200) ** 2 / 160.0 ** 2 + (y - 210) ** 2 / 70.0 ** 2
            top = (x - 200) ** 2 / 150.0 ** 2 + (y - 195) ** 2 / 58.0 ** 2
            if e <= 1:
                px[y][x] = 2
            if top <= 1:
                px[y][x] = 1
            if (x - 200) ** 2 / 60.0 ** 2 + (y - 195) ** 2 / 22.0 ** 2 <= 1:
                px[y][x] = 3
    return palette, px


PICTURES = {
    "Силуэт головы": head_silhouette,
    "Квадраты": squares,
    "Тарелочка": clay_disc,
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "Targets")
    os.makedirs(out, exist_ok=True)
    for name, draw in PICTURES.items():
        palette, px = draw()
        write_bmp(os.path.join(out, name + ".bmp"), palette, px)
        print("written", name + ".bmp")


if __name__ == "__main__":
    main()
