#!/usr/bin/env python3
"""Draws the program's toolbar and window icons into res/ as PNG files.

Each icon is drawn with a few shapes on a canvas four times its size and scaled down, which
smooths the edges. Run it again after changing a drawing: python3 res/make_icons.py
"""
import math
import os
import struct
import zlib

SCALE = 4


class Canvas:
    def __init__(self, size):
        self.size = size
        self.n = size * SCALE
        self.px = [[(0, 0, 0, 0)] * self.n for _ in range(self.n)]

    def _plot(self, x, y, color):
        if 0 <= x < self.n and 0 <= y < self.n:
            self.px[y][x] = color

    # Shapes take coordinates in icon pixels (floats allowed).
    def rect(self, x0, y0, x1, y1, color):
        for y in range(int(y0 * SCALE), int(y1 * SCALE)):
            for x in range(int(x0 * SCALE), int(x1 * SCALE)):
                self._plot(x, y, color)

    def frame(self, x0, y0, x1, y1, color, width=1.0):
        self.rect(x0, y0, x1, y0 + width, color)
        self.rect(x0, y1 - width, x1, y1, color)
        self.rect(x0, y0, x0 + width, y1, color)
        self.rect(x1 - width, y0, x1, y1, color)

    def polygon(self, points, color):
        pts = [(x * SCALE, y * SCALE) for x, y in points]
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(math.ceil(max(ys)))):
            yc = y + 0.5
            xs = []
            for (xa, ya), (xb, yb) in zip(pts, pts[1:] + pts[:1]):
                if (ya <= yc < yb) or (yb <= yc < ya):
                    xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(int(round(a)), int(round(b))):
                    self._plot(x, y, color)

    def line(self, x0, y0, x1, y1, color, width=1.0):
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        self.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], color)

    def disc(self, cx, cy, r, color):
        for y in range(int((cy - r) * SCALE), int((cy + r) * SCALE) + 1):
            for x in range(int((cx - r) * SCALE), int((cx + r) * SCALE) + 1):
                if math.hypot((x + 0.5) / SCALE - cx, (y + 0.5) / SCALE - cy) <= r:
                    self._plot(x, y, color)

    def ring(self, cx, cy, r, width, color):
        for y in range(int((cy - r) * SCALE), int((cy + r) * SCALE) + 1):
            for x in range(int((cx - r) * SCALE), int((cx + r) * SCALE) + 1):
                d = math.hypot((x + 0.5) / SCALE - cx, (y + 0.5) / SCALE - cy)
                if r - width <= d <= r:
                    self._plot(x, y, color)

    def pixels(self):
        out = []
        for y in range(self.size):
            row = []
            for x in range(self.size):
                acc = [0.0, 0.0, 0.0, 0.0]
                for sy in range(SCALE):
                    for sx in range(SCALE):
                        r, g, b, a = self.px[y * SCALE + sy][x * SCALE + sx]
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                n = SCALE * SCALE
                alpha = acc[3] / n
                if acc[3] > 0:
                    row.append(tuple(int(round(c / acc[3])) for c in acc[:3]) + (int(round(alpha)),))
                else:
                    row.append((0, 0, 0, 0))
            out.append(row)
        return out

    def save(self, path):
        rows = self.pixels()
        raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9))
        png += chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


INK = (40, 48, 64, 255)
PAPER = (250, 250, 246, 255)
BLUE = (52, 101, 164, 255)
LIGHTBLUE = (114, 159, 207, 255)
YELLOW = (237, 212, 0, 255)
BROWN = (193, 125, 17, 255)
GREEN = (78, 154, 6, 255)
RED = (204, 0, 0, 255)
GREY = (136, 138, 133, 255)


def page(c, x0=3, y0=1, x1=13, y1=15):
    c.polygon([(x0, y0), (x1 - 3, y0), (x1, y0 + 3), (x1, y1), (x0, y1)], PAPER)
    c.line(x0, y0, x1 - 3, y0, INK)
    c.line(x1 - 3, y0, x1, y0 + 3, INK)
    c.line(x1, y0 + 3, x1, y1, INK)
    c.line(x1, y1, x0, y1, INK)
    c.line(x0, y1, x0, y0, INK)


def text_lines(c, x0, x1, ys, color=GREY):
    for y in ys:
        c.rect(x0, y, x1, y + 1, color)


def clipboard(c):
    c.rect(2, 2, 12, 15, BROWN)
    c.rect(3.5, 4, 10.5, 14, PAPER)
    c.rect(5, 1, 9, 4, GREY)
    text_lines(c, 5, 9, [6, 8, 10])


def arrow_right(c, x0, y, x1, color):
    c.line(x0, y, x1 - 2, y, color, 2)
    c.polygon([(x1 - 3, y - 3), (x1, y), (x1 - 3, y + 3)], color)


def arrow_vertical(c, up):
    if up:
        c.polygon([(8, 1.5), (14, 8), (10.5, 8), (10.5, 14.5), (5.5, 14.5), (5.5, 8), (2, 8)], GREEN)
    else:
        c.polygon([(8, 14.5), (14, 8), (10.5, 8), (10.5, 1.5), (5.5, 1.5), (5.5, 8), (2, 8)], GREEN)


def icon_open(c):
    c.polygon([(1, 4), (6, 4), (7, 5.5), (14, 5.5), (14, 14), (1, 14)], BROWN)
    c.polygon([(3, 8), (15.5, 8), (13.5, 14), (1, 14)], YELLOW)


def icon_save(c):
    c.rect(2, 2, 14, 14, BLUE)
    c.rect(4.5, 2, 11.5, 7, PAPER)
    c.rect(9, 3, 10.5, 6, INK)
    c.rect(4, 9.5, 12, 14, LIGHTBLUE)


def icon_new(c):
    page(c)
    c.rect(9, 9, 16, 11, GREEN)
    c.rect(11.5, 6.5, 13.5, 13.5, GREEN)


def icon_charmap(c):
    c.rect(1, 2, 15, 14, PAPER)
    c.frame(1, 2, 15, 14, INK)
    for x in (5.5, 10.5):
        c.rect(x, 2, x + 0.5, 14, GREY)
    c.rect(1, 7.75, 15, 8.25, GREY)
    # an "A" in the top left cell, an "e" sign in the bottom right
    c.line(1.8, 7, 3.3, 3, INK)
    c.line(3.3, 3, 4.8, 7, INK)
    c.rect(2.3, 5.3, 4.3, 5.9, INK)
    c.ring(13, 11, 1.6, 0.7, BLUE)


def icon_search(c):
    c.disc(6.5, 6.5, 4.5, LIGHTBLUE)
    c.ring(6.5, 6.5, 5, 1.5, INK)
    c.line(10, 10, 14.5, 14.5, INK, 2.5)


def icon_full_record(c):
    page(c)
    text_lines(c, 5, 11, [4, 6, 8, 10, 12], BLUE)


def icon_absent_fields(c):
    page(c)
    text_lines(c, 5, 11, [4, 8, 12], BLUE)
    for y in (6, 10):
        for x in (5, 7, 9):
            c.rect(x, y, x + 1, y + 1, GREY)


def icon_copy_to_clipboard(c):
    clipboard(c)
    arrow_right(c, 8, 12, 16, GREEN)


def icon_paste(c):
    clipboard(c)
    page(c, 8, 7, 15.5, 15.5)
    text_lines(c, 9.5, 13.5, [10, 12], BLUE)


def icon_up(c):
    arrow_vertical(c, True)


def icon_down(c):
    arrow_vertical(c, False)


def icon_edit_field(c):
    c.rect(1, 10, 11, 15, PAPER)
    c.frame(1, 10, 11, 15, INK)
    c.polygon([(11, 1.5), (14.5, 5), (7, 12.5), (3.5, 12.5), (3.5, 9)], YELLOW)
    c.line(11, 1.5, 14.5, 5, INK)
    c.polygon([(3.5, 9), (7, 12.5), (3.5, 12.5)], INK)


def icon_help(c):
    c.disc(8, 8, 7, BLUE)
    c.ring(11 - 3, 6, 2.6, 1.4, PAPER)
    c.rect(4.5, 5, 8, 8, BLUE)  # open the ring on the left below
    c.rect(7.3, 8, 8.7, 10.5, PAPER)
    c.disc(8, 12.3, 1, PAPER)


def icon_program(c):
    # a book with a bookmark, for the window and the About box (32 px)
    c.polygon([(4, 5), (16, 3), (16, 29), (4, 27)], BLUE)
    c.polygon([(28, 5), (16, 3), (16, 29), (28, 27)], LIGHTBLUE)
    c.polygon([(6, 7), (15, 5.5), (15, 26.5), (6, 25)], PAPER)
    c.polygon([(26, 7), (17, 5.5), (17, 26.5), (26, 25)], PAPER)
    for y in (10, 13, 16, 19):
        c.line(8, y, 13.5, y - 1, GREY, 1)
        c.line(18.5, y - 1, 24, y, GREY, 1)
    c.polygon([(21, 4), (24, 4.5), (24, 13), (22.5, 11.5), (21, 13)], RED)


TOOLBAR = {
    57601: icon_open,
    32783: icon_save,
    32794: icon_new,
    32784: icon_charmap,
    138: icon_search,
    32791: icon_full_record,
    32792: icon_absent_fields,
    32782: icon_copy_to_clipboard,
    32786: icon_paste,
    32805: icon_up,
    32804: icon_down,
    32807: icon_edit_field,
    32800: icon_help,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for command, draw in TOOLBAR.items():
        c = Canvas(16)
        draw(c)
        c.save(os.path.join(here, "toolbar", "%d.png" % command))
    c = Canvas(32)
    icon_program(c)
    c.save(os.path.join(here, "icons", "quorvel.png"))


if __name__ == "__main__":
    main()
