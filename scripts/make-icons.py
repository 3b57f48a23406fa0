#!/usr/bin/env python3
"""Draws the images of the programs' windows (PNG, standard library only): Klonra's main
window into editor/data/icons/ and KlonraXU48's into unit48/data/icons/, each with its
resource file.

This script made the committed icons and resource files; run it by hand after a change here
and commit its output with it (the build never runs it):

    python3 scripts/make-icons.py                                 # every program, into its folder
    python3 scripts/make-icons.py Klonra|KlonraXU48 [output folder]

Klonra's tree images (radio, folder, two sheet kinds, four bank states, the warning and error
overlays) and tool-bar images (file, COM port, clone and character-editor tools) are
16 x 16, named after the images of the main form; Klonra.png is the 48 x 48 program icon.
KlonraXU48 shares the file, COM port and clone images and adds its own (see its section).
Rectilinear icons are pixel grids; the slanted pencil and the program icons are filled
shapes sampled 4 x 4 per pixel. Every icon has a dark outline and reads on a light background.
Every icon is drawn a second time, into the folder dark/, for a dark desktop colour scheme (dark
tool bars, trees and dialogs): there the outline is light (see ON_DARK); the programs show the
drawing that suits the desktop's palette.
"""

import math
import os
import struct
import sys
import zlib

PALETTE = {
    ".": None,
    "k": (0x2B, 0x2B, 0x2B),  # outline
    "w": (0xFF, 0xFF, 0xFF),
    "g": (0xDC, 0xDC, 0xDC),  # light grey
    "G": (0xA8, 0xA8, 0xA8),  # grey
    "d": (0x5A, 0x5A, 0x5A),  # dark grey (radio body)
    "y": (0xF7, 0xCF, 0x4A),  # folder front
    "Y": (0xD9, 0xA4, 0x1E),  # folder back
    "b": (0x3B, 0x7B, 0xD9),  # blue
    "B": (0x1E, 0x4F, 0x9E),  # dark blue
    "l": (0xA9, 0xD8, 0xF2),  # display, light blue
    "r": (0xE0, 0x3C, 0x31),  # red
    "R": (0x99, 0x1B, 0x14),  # dark red
    "o": (0xF5, 0x9B, 0x23),  # orange
    "e": (0x3D, 0xB0, 0x4F),  # green
    "E": (0x1F, 0x7A, 0x2E),  # dark green
    "p": (0xF2, 0x9C, 0xB4),  # pink
    "O": (0xB8, 0x6E, 0x00),  # dark orange (warning edge)
}

# The images again for a dark desktop (a dark tool bar, tree or dialog), where the dark outline,
# the dark blue of the port numbers and the dark red of the error mark would run into the
# background: light outline, light blue, light red, and a darker grey for the faces that a
# light outline would otherwise swallow (the serial connector's pins).
ON_DARK = dict(PALETTE)
ON_DARK.update({
    "k": (0xD0, 0xD0, 0xD0),  # outline
    "g": (0x80, 0x80, 0x80),  # grey
    "B": (0x8C, 0xBC, 0xF5),  # light blue
    "R": (0xF0, 0x7A, 0x70),  # light red (the error mark's ring, the bank flag's edge)
})


# ---- PNG -------------------------------------------------------------------------------

def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# ---- pixel grids -----------------------------------------------------------------------

def grid(rows, size=16, palette=PALETTE):
    assert len(rows) == size, len(rows)
    out = []
    for y, row in enumerate(rows):
        assert len(row) == size, (y, row)
        out.append([palette[c] + (255,) if palette[c] else (0, 0, 0, 0) for c in row])
    return out


def overlay(base, top):
    """top drawn over base (both pixel rows, straight alpha)."""
    out = []
    for brow, trow in zip(base, top):
        row = []
        for b, t in zip(brow, trow):
            row.append(blend(b, t))
        out.append(row)
    return out


def blend(under, over):
    ua, oa = under[3] / 255, over[3] / 255
    a = oa + ua * (1 - oa)
    if a == 0:
        return (0, 0, 0, 0)
    rgb = [round((over[i] * oa + under[i] * ua * (1 - oa)) / a) for i in range(3)]
    return (rgb[0], rgb[1], rgb[2], round(a * 255))


# ---- sampled shapes --------------------------------------------------------------------

class Canvas:
    """Shapes in pixel coordinates (pixel (x, y) covers [x, x+1) x [y, y+1)), painted in
    order, each sampled 4 x 4 per pixel."""

    S = 4

    def __init__(self, size, palette=PALETTE):
        self.size = size
        self.palette = palette
        n = size * self.S
        self.samples = [[None] * n for _ in range(n)]

    def _paint(self, color, inside, box):
        x0, y0, x1, y1 = box
        n = self.size * self.S
        sx0, sy0 = max(0, int(x0 * self.S) - 1), max(0, int(y0 * self.S) - 1)
        sx1, sy1 = min(n, int(x1 * self.S) + 2), min(n, int(y1 * self.S) + 2)
        rgb = self.palette[color] if isinstance(color, str) else color
        for sy in range(sy0, sy1):
            py = (sy + 0.5) / self.S
            for sx in range(sx0, sx1):
                px = (sx + 0.5) / self.S
                if inside(px, py):
                    self.samples[sy][sx] = rgb

    def polygon(self, color, points):
        xs, ys = [p[0] for p in points], [p[1] for p in points]

        def inside(px, py):
            hit = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit

        self._paint(color, inside, (min(xs), min(ys), max(xs), max(ys)))

    def rect(self, color, x0, y0, x1, y1):
        self.polygon(color, [(x0, y0), (x1, y0), (x1, y1), (x0, y1)])

    def rounded(self, color, x0, y0, x1, y1, r):
        def inside(px, py):
            if not (x0 <= px <= x1 and y0 <= py <= y1):
                return False
            cx = min(max(px, x0 + r), x1 - r)
            cy = min(max(py, y0 + r), y1 - r)
            return (px - cx) ** 2 + (py - cy) ** 2 <= r * r

        self._paint(color, inside, (x0, y0, x1, y1))

    def pixels(self):
        out = []
        S = self.S
        for y in range(self.size):
            row = []
            for x in range(self.size):
                acc = [0, 0, 0]
                covered = 0
                for sy in range(y * S, y * S + S):
                    for sx in range(x * S, x * S + S):
                        c = self.samples[sy][sx]
                        if c is not None:
                            covered += 1
                            for i in range(3):
                                acc[i] += c[i]
                if covered == 0:
                    row.append((0, 0, 0, 0))
                else:
                    row.append(tuple(round(v / covered) for v in acc) + (round(255 * covered / (S * S)),))
            out.append(row)
        return out


# ---- tree images -----------------------------------------------------------------------

RIG = [
    "................",
    ".....k..........",
    ".....k....kk....",
    ".....k....kk....",
    "....kkkkkkkk....",
    "...kddddddddk...",
    "...kdkkkkkkdk...",
    "...kdkllllkdk...",
    "...kdkllllkdk...",
    "...kdkkkkkkdk...",
    "...kddddddddk...",
    "...kdGGGGGGdk...",
    "...kddddddddk...",
    "...kdGGGGGGdk...",
    "...kddddddddk...",
    "....kkkkkkkk....",
]

FOLDER = [
    "................",
    "................",
    "..kkkkk.........",
    ".kYYYYYk........",
    ".kYYYYYYkkkkkkk.",
    ".kyyyyyyyyyyyyk.",
    ".kyyyyyyyyyyyyk.",
    ".kyyyyyyyyyyyyk.",
    ".kyyyyyyyyyyyyk.",
    ".kyyyyyyyyyyyyk.",
    ".kyyyyyyyyyyyyk.",
    ".kyyyyyyyyyyyyk.",
    ".kYYYYYYYYYYYYk.",
    ".kkkkkkkkkkkkkk.",
    "................",
    "................",
]

# A sheet of rows (lists of settings).
NOTE_LINES = [
    "................",
    "..kkkkkkkkk.....",
    "..kwwwwwwwkk....",
    "..kwwwwwwwkgk...",
    "..kwwwwwwwkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwbbbbbbwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwbbbbbbbbwk..",
    "..kwwwwwwwwwwk..",
    "..kwbbbbbbbbwk..",
    "..kwwwwwwwwwwk..",
    "..kwbbbbbwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
    "................",
]

# A sheet of a table (channels, codes).
NOTE_TABLE = [
    "................",
    "..kkkkkkkkk.....",
    "..kwwwwwwwkk....",
    "..kwwwwwwwkgk...",
    "..kwwwwwwwkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwbbbbbbbbwk..",
    "..kwGwwGwwwGwk..",
    "..kwGGGGGGGGwk..",
    "..kwGwwGwwwGwk..",
    "..kwGGGGGGGGwk..",
    "..kwGwwGwwwGwk..",
    "..kwGGGGGGGGwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
    "................",
]

BANK_WITH_CHANNELS = [
    "................",
    "................",
    "................",
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kbbbbbbbbbbbbk.",
    ".kkkkkkkkkkkkkk.",
    ".kwwwwwwwwwwwwk.",
    ".kweeGGGGGGGwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kweeGGGGGGGwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kweeGGGGGGGwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kkkkkkkkkkkkkk.",
    "................",
]

BANK_EMPTY = [
    "................",
    "................",
    "................",
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kGGGGGGGGGGGGk.",
    ".kkkkkkkkkkkkkk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kkkkkkkkkkkkkk.",
    "................",
]

BANK_FLAG = [
    "..kRRRRRR.......",
    "..krrrrrR.......",
    "..krrrrrR.......",
    "..kRRRRRR.......",
    "..k.............",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
]

# Overlays: marks in the bottom right corner, transparent elsewhere.
WARN_MARK = [
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "...........O....",
    "..........OyO...",
    ".........OykyO..",
    ".........OykyO..",
    "........OyykyyO.",
    "........OyyyyyO.",
    ".......OyyykyyyO",
    ".......OOOOOOOOO",
]

ERROR_MARK = [
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    ".........RRRRR..",
    "........RrrrrrR.",
    ".......RrwrrrwrR",
    ".......RrrwrwrrR",
    ".......RrrrwrrrR",
    ".......RrrwrwrrR",
    ".......RrwrrrwrR",
    "........RrrrrrR.",
    ".........RRRRR..",
]


# ---- tool-bar images -------------------------------------------------------------------

FILE_NEW = [
    ".............o..",
    "............oyo.",
    "..kkkkkkk..oyyyo",
    "..kwwwwwkk..oyo.",
    "..kwwwwwkgk..o..",
    "..kwwwwwkkkk....",
    "..kwwwwwwwwk....",
    "..kwwwwwwwwk....",
    "..kwwwwwwwwk....",
    "..kwwwwwwwwk....",
    "..kwwwwwwwwk....",
    "..kwwwwwwwwk....",
    "..kwwwwwwwwk....",
    "..kwwwwwwwwk....",
    "..kwwwwwwwwk....",
    "..kkkkkkkkkk....",
]

FILE_OPEN = [
    "................",
    "................",
    "................",
    ".kkkk...........",
    "kYYYYk..........",
    "kYYYYYkkkkkkk...",
    "kYYYYYYYYYYYYk..",
    "kYYYkkkkkkkkkkkk",
    "kYYkyyyyyyyyyyk.",
    "kYYkyyyyyyyyyyk.",
    "kYkyyyyyyyyyyk..",
    "kYkyyyyyyyyyyk..",
    "kkyyyyyyyyyyk...",
    "kkkkkkkkkkkk....",
    "................",
    "................",
]

FILE_SAVE = [
    "................",
    ".kkkkkkkkkkkkk..",
    ".kbwwwwwwwwwbbk.",
    ".kbwGGGGGGGwbbk.",
    ".kbwwwwwwwwwbbk.",
    ".kbwGGGGGGGwbbk.",
    ".kbwwwwwwwwwbbk.",
    ".kbbbbbbbbbbbbk.",
    ".kbbbbbbbbbbbbk.",
    ".kbbggggggggbbk.",
    ".kbbgddggggggbk.",
    ".kbbgddgggggbbk.",
    ".kbbgddgggggbbk.",
    ".kbbggggggggbbk.",
    ".kkkkkkkkkkkkkk.",
    "................",
]

# Serial connector face over the port number.
CONNECTOR = [
    "kkkkkkkkkkkkkkk.",
    "kggkgkgkgkgkggk.",
    ".kgggggggggggk..",
    ".kggkgkgkgkggk..",
    "..kgggggggggk...",
    "...kkkkkkkkk....",
]

DIGITS = {
    "1": ["..BB..", ".BBB..", "BBBB..", "..BB..", "..BB..", "..BB..", "..BB..", "BBBBBB"],
    "2": [".BBBB.", "BB..BB", "....BB", "...BB.", "..BB..", ".BB...", "BB....", "BBBBBB"],
    "3": [".BBBB.", "BB..BB", "....BB", "..BBB.", "....BB", "....BB", "BB..BB", ".BBBB."],
    "4": ["...BB.", "..BBB.", ".BBBB.", "BB.BB.", "BBBBBB", "...BB.", "...BB.", "...BB."],
}


def com_port(n):
    rows = CONNECTOR + ["................"]
    for line in DIGITS[str(n)]:
        rows.append("....." + line + ".....")
    rows.append("................")
    return rows


SMALL_RADIO = [
    ".k.....",
    ".k.....",
    ".k.....",
    ".k.....",
    ".kkkkk.",
    "kdddddk",
    "kdllldk",
    "kdllldk",
    "kdddddk",
    "kdGGGdk",
    "kdddddk",
    "kdGGGdk",
    "kdddddk",
    "kdGGGdk",
    "kdddddk",
    ".kkkkk.",
]

ARROW_RIGHT = [
    "...k....",
    "...kk...",
    "kkkkek..",
    "keeeeek.",
    "keeeeeek",
    "keeeeek.",
    "kkkkek..",
    "...kk...",
    "...k....",
]


def radio_with(right, top, colour=None):
    """The small radio on the left, a mark of up to 9 columns on the right from row top."""
    rows = [r + "........." for r in SMALL_RADIO]
    for i, line in enumerate(right):
        if colour:
            line = line.replace("e", colour)
        y = top + i
        start = 16 - len(line)
        rows[y] = rows[y][:start] + "".join(c if c != "." else rows[y][start + j] for j, c in enumerate(line))
    return rows


CLONE_READ = radio_with(ARROW_RIGHT, 5)
CLONE_WRITE = radio_with([r[::-1] for r in ARROW_RIGHT], 5, "r")
CLONE_INFO = radio_with([
    "..BBBBB..",
    ".BbbbbbB.",
    "BbbbwbbbB",
    "BbbbbbbbB",
    "BbbwwbbbB",
    "BbbbwbbbB",
    "BbbbwbbbB",
    ".BbbwwbB.",
    "..BBBBB..",
], 6)


def pencil(palette=PALETTE):
    c = Canvas(16, palette)
    tip, end = (1.5, 14.5), (13.6, 2.4)
    length = math.dist(tip, end)
    ax, ay = (end[0] - tip[0]) / length, (end[1] - tip[1]) / length
    nx, ny = -ay, ax
    h = 2.1

    def at(u, v):
        return (tip[0] + ax * u + nx * v, tip[1] + ay * u + ny * v)

    silhouette = [at(0, 0), at(3.6, h), at(length, h), at(length, -h), at(3.6, -h)]
    c.polygon("k", [at(-0.7, 0), at(3.3, h + 0.9), at(length + 0.8, h + 0.9),
                    at(length + 0.8, -h - 0.9), at(3.3, -h - 0.9)])
    c.polygon((0xF0, 0xD2, 0xA0), silhouette)  # wood
    c.polygon("k", [at(0, 0), at(1.4, h * 1.4 / 3.6), at(1.4, -h * 1.4 / 3.6)])  # lead
    c.polygon("o", [at(3.6, h), at(10.2, h), at(10.2, -h), at(3.6, -h)])
    c.polygon((0xC8, 0x6E, 0x0A), [at(3.6, h), at(10.2, h), at(10.2, h * 0.25), at(3.6, h * 0.25)])
    c.polygon("G", [at(10.2, h), at(11.8, h), at(11.8, -h), at(10.2, -h)])
    c.polygon("p", [at(11.8, h), at(length, h), at(length, -h), at(11.8, -h)])
    return c.pixels()


# A paint bucket, full to the brim and running over.
BUCKET = [
    "................",
    "......kkk.......",
    "....kk...kk.....",
    "...k.......k....",
    "..k.........k...",
    "..kkkkkkkkkkk...",
    ".kbbbbbbbbbbbk..",
    ".kkbbbbbbbbbbbk.",
    "..kkkkkkkkkkkbbk",
    "..kggggggGGGkbbk",
    "..kggggggGGGkbbk",
    "..kggggggGGGkbbk",
    "...kgggggGGk.kbk",
    "...kgggggGGk.kbk",
    "...kgggggGGk..k.",
    "....kkkkkkk.....",
]


SLIDER = [
    "................",
    "................",
    "................",
    "......kkkk......",
    "......kbbk......",
    "......kbbk......",
    ".kkkkkkbbkkkkkk.",
    ".kGGGGkbbkwwwwk.",
    ".kkkkkkbbkkkkkk.",
    "......kbbk......",
    ".......kk.......",
    "................",
    ".k...k...k...k..",
    ".k...k...k...k..",
    "................",
    "................",
]


# ---- program icon ----------------------------------------------------------------------

def program_icon(palette=PALETTE):
    """A handheld radio with the two arrows of a clone read and write."""
    c = Canvas(48, palette)
    # antenna and knob
    c.rounded("k", 9.0, 2.0, 14.0, 16.0, 2.0)
    c.rounded("d", 10.0, 3.0, 13.0, 16.0, 1.2)
    c.rect("k", 19.0, 5.0, 25.0, 11.0)
    c.rect("d", 20.0, 6.0, 24.0, 11.0)
    # body
    c.rounded("k", 6.0, 10.0, 30.0, 46.0, 4.0)
    c.rounded("d", 8.0, 12.0, 28.0, 44.0, 3.0)
    c.rounded("k", 10.5, 15.0, 25.5, 25.0, 1.5)
    c.rounded("l", 12.0, 16.5, 24.0, 23.5, 1.0)
    c.rect("B", 13.5, 18.5, 20.0, 19.5)
    c.rect("B", 13.5, 20.5, 22.5, 21.5)
    for i in range(4):
        y = 29.0 + 3.5 * i
        c.rounded("G", 11.0, y, 25.0, y + 1.6, 0.8)
    # the two arrows: read (out of the radio), write (into it)
    c.polygon("k", [(29.5, 13.5), (38.5, 13.5), (38.5, 9.0), (46.8, 17.5), (38.5, 26.0), (38.5, 21.5), (29.5, 21.5)])
    c.polygon("e", [(31.0, 15.0), (40.0, 15.0), (40.0, 12.6), (44.8, 17.5), (40.0, 22.4), (40.0, 20.0), (31.0, 20.0)])
    c.polygon("k", [(46.5, 31.5), (37.5, 31.5), (37.5, 27.0), (29.2, 35.5), (37.5, 44.0), (37.5, 39.5), (46.5, 39.5)])
    c.polygon("r", [(45.0, 33.0), (36.0, 33.0), (36.0, 30.6), (31.2, 35.5), (36.0, 40.4), (36.0, 38.0), (45.0, 38.0)])
    return c.pixels()


# ---- Klonra's image list ---------------------------------------------------------------

def klonra_bar_icons(palette):
    """The tool-bar images, in the palette given."""
    return [
        ("imgIcon_Bar_File_New", grid(FILE_NEW, palette=palette)),
        ("imgIcon_Bar_File_Open", grid(FILE_OPEN, palette=palette)),
        ("imgIcon_Bar_File_Save", grid(FILE_SAVE, palette=palette)),
        ("imgIcon_Bar_Com1", grid(com_port(1), palette=palette)),
        ("imgIcon_Bar_Com2", grid(com_port(2), palette=palette)),
        ("imgIcon_Bar_Com3", grid(com_port(3), palette=palette)),
        ("imgIcon_Bar_Com4", grid(com_port(4), palette=palette)),
        ("imgIcon_Bar_Clone_Read", grid(CLONE_READ, palette=palette)),
        ("imgIcon_Bar_Clone_Write", grid(CLONE_WRITE, palette=palette)),
        ("imgIcon_Bar_Clone_Info", grid(CLONE_INFO, palette=palette)),
        ("imgIcon_Bar_Pcg_Pen", pencil(palette)),
        ("imgIcon_Bar_Pcg_Fill", grid(BUCKET, palette=palette)),
        ("imgIcon_Bar_Pcg_Slider", grid(SLIDER, palette=palette)),
    ]


def klonra_tree_icons(palette):
    """The tree images, in the palette given."""
    return [
        ("imgIcon_Tree_Rig", grid(RIG, palette=palette)),
        ("imgIcon_Tree_Folder01", grid(FOLDER, palette=palette)),
        ("imgIcon_Tree_Note01", grid(NOTE_LINES, palette=palette)),
        ("imgIcon_Tree_Note02", grid(NOTE_TABLE, palette=palette)),
        # bank images 4 + 2 x (flag set) + (bank has channels)
        ("imgIcon_Tree_Bank0", grid(BANK_EMPTY, palette=palette)),
        ("imgIcon_Tree_Bank1", grid(BANK_WITH_CHANNELS, palette=palette)),
        ("imgIcon_Tree_Bank2", overlay(grid(BANK_EMPTY, palette=palette), grid(BANK_FLAG, palette=palette))),
        ("imgIcon_Tree_Bank3", overlay(grid(BANK_WITH_CHANNELS, palette=palette), grid(BANK_FLAG, palette=palette))),
        ("imgIcon_Tree_WarnW_RB", grid(WARN_MARK, palette=palette)),
        ("imgIcon_Tree_WarnE_RB", grid(ERROR_MARK, palette=palette)),
    ]


def klonra_icons():
    return klonra_tree_icons(PALETTE) + klonra_bar_icons(PALETTE) + [
        ("Klonra", program_icon()),
    ] + [("dark/" + name, pixels)
         for name, pixels in klonra_tree_icons(ON_DARK) + klonra_bar_icons(ON_DARK) + [
             ("Klonra", program_icon(ON_DARK))]]


# ---- KlonraXU48 -----------------------------------------------------------------------
# The file, COM port and clone images are Klonra's; the Global image (a globe), the
# access-code image (a key) and the program icon (an option unit with a plug) are its own.

GLOBE = [
    "................",
    ".....kkkkkk.....",
    "...kkbbebbbkk...",
    "..kbbeeebbbbbk..",
    ".kbbeeeeebbeebk.",
    ".kbbbeeebbeeeek.",
    "kbbbbbeebbbeeebk",
    "kbbbbbbbbbbbeebk",
    "kbbbbbeeebbbbbbk",
    "kbbbbeeeeebbbbbk",
    ".kbbbeeeeeebbbk.",
    ".kbbbbeeeebbbbk.",
    "..kbbbeeebbbbk..",
    "...kkbbebbbkk...",
    ".....kkkkkk.....",
    "................",
]

KEY = [
    "................",
    "................",
    "..kkkk..........",
    ".kyyyyk.........",
    "kyykkyyk........",
    "kykGGkyk........",
    "kykGGkykkkkkkkk.",
    "kyykkyyyyyyyyyyk",
    ".kyyyyykkykkykk.",
    "..kkkkk.kyk.kyk.",
    "........kk...k..",
    "................",
    "................",
    "................",
    "................",
    "................",
]


def xu48_program_icon(palette=PALETTE):
    """The option unit: a board in a box, with the cloning plug beside it."""
    c = Canvas(48, palette)
    c.rounded("k", 4.0, 8.0, 34.0, 42.0, 3.0)
    c.rounded("d", 6.0, 10.0, 32.0, 40.0, 2.0)
    c.rounded("k", 9.0, 13.0, 29.0, 37.0, 1.5)
    c.rounded("e", 10.5, 14.5, 27.5, 35.5, 1.0)
    for i in range(4):
        y = 17.0 + 4.5 * i
        c.rect("E", 12.5, y, 25.5, y + 1.6)
    c.rect("k", 14.0, 2.0, 24.0, 9.0)
    c.rect("G", 15.5, 3.5, 22.5, 9.0)
    c.rect("k", 33.0, 22.0, 40.0, 28.0)
    c.rounded("k", 38.0, 17.0, 46.0, 33.0, 2.0)
    c.rounded("b", 39.5, 18.5, 44.5, 31.5, 1.2)
    return c.pixels()


def xu48_bar_icons(palette):
    """The tool-bar images, in the palette given."""
    images = [
        ("img_File_New", grid(FILE_NEW, palette=palette)),
        ("img_File_Open", grid(FILE_OPEN, palette=palette)),
        ("img_File_Save", grid(FILE_SAVE, palette=palette)),
        ("Edit_Gloval", grid(GLOBE, palette=palette)),
    ]
    images += [("img_Port_Com%d" % n, grid(com_port(n), palette=palette)) for n in range(1, 5)]
    images += [
        ("img_Clone_Pass", grid(KEY, palette=palette)),
        ("img_Clone_Read", grid(CLONE_READ, palette=palette)),
        ("img_Clone_Write", grid(CLONE_WRITE, palette=palette)),
    ]
    return images


def xu48_icons():
    return xu48_bar_icons(PALETTE) + [("KlonraXU48", xu48_program_icon())] + [
        ("dark/" + name, pixels)
        for name, pixels in xu48_bar_icons(ON_DARK) + [("KlonraXU48", xu48_program_icon(ON_DARK))]]


# ---- output ----------------------------------------------------------------------------

# program: (images, default folder under the project root, resource file, resource prefix)
PROGRAMS = {
    "Klonra": (klonra_icons, ("editor", "data", "icons"), "icons.qrc", "/icons"),
    "KlonraXU48": (xu48_icons, ("unit48", "data", "icons"), "xu48icons.qrc", "/xu48"),
}


def write_icons(images, out, qrc, prefix):
    os.makedirs(out, exist_ok=True)
    names = []
    for name, pixels in images:
        path = os.path.join(out, *(name + ".png").split("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_png(path, len(pixels[0]), len(pixels), pixels)
        names.append(name + ".png")
    with open(os.path.join(out, qrc), "w", newline="\n") as f:
        f.write("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"%s\">\n" % prefix)
        for name in names:
            f.write("    <file>%s</file>\n" % name)
        f.write("  </qresource>\n</RCC>\n")
    print("%d images in %s" % (len(names), out))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if len(sys.argv) > 3 or (len(sys.argv) > 1 and sys.argv[1] not in PROGRAMS):
        sys.exit("usage: make-icons.py [%s [output folder]]" % "|".join(PROGRAMS))
    chosen = [sys.argv[1]] if len(sys.argv) > 1 else list(PROGRAMS)
    for program in chosen:
        images, folder, qrc, prefix = PROGRAMS[program]
        out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, *folder)
        write_icons(images(), out, qrc, prefix)


if __name__ == "__main__":
    main()
