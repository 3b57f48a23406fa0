#!/usr/bin/env python3
"""Draws the tool-bar images and the program icon of KlonraXU48 into unit48/data/icons/.

The file, COM port and clone images are those of Klonra's main window, taken from
scripts/make-icons.py; the Global image (a globe), the access-code image (a key) and the
program icon (an option unit with a plug) are drawn here. Run by hand after a change and
commit the output with it (the build never runs it):

    python3 unit48/data/make-icons.py [output folder]   # default: unit48/data/icons
"""

import importlib.util
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
_spec = importlib.util.spec_from_file_location("klonra_icons", os.path.join(ROOT, "scripts", "make-icons.py"))
base = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(base)

GLOBE = base.grid([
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
])

KEY = base.grid([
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
])


def program_icon():
    """The option unit: a board in a box, with the cloning plug beside it."""
    c = base.Canvas(48)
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


def icons():
    images = [
        ("img_File_New", base.FILE_NEW),
        ("img_File_Open", base.FILE_OPEN),
        ("img_File_Save", base.FILE_SAVE),
        ("Edit_Gloval", GLOBE),
    ]
    images += [("img_Port_Com%d" % n, base.com_port(n)) for n in range(1, 5)]
    images += [
        ("img_Clone_Pass", KEY),
        ("img_Clone_Read", base.CLONE_READ),
        ("img_Clone_Write", base.CLONE_WRITE),
        ("KlonraXU48", program_icon()),
    ]
    return images


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "unit48", "data", "icons")
    os.makedirs(out, exist_ok=True)
    names = []
    for name, pixels in icons():
        base.write_png(os.path.join(out, name + ".png"), len(pixels[0]), len(pixels), pixels)
        names.append(name + ".png")
    with open(os.path.join(out, "xu48icons.qrc"), "w", newline="\n") as f:
        f.write("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/xu48\">\n")
        for name in names:
            f.write("    <file>%s</file>\n" % name)
        f.write("  </qresource>\n</RCC>\n")
    print("%d images in %s" % (len(names), out))


if __name__ == "__main__":
    main()
