#!/usr/bin/env python3
"""Writes the two program-block files of Klonra: editor/data/Z640Lmr.pgb and Z640Pmr.pgb.

THESE ARE PLACEHOLDERS, NOT CODE FOR ANY REAL RADIO. A clone write puts the program block of
the model type into radios that ask for it; the real blocks are code for the radio's own
processor and are not known to this project. The placeholder files only have the right sizes,
so that the clone write can be built and tested against the simulated radio. Never write them
into a real radio.

This script made the committed files; run it by hand after a change here and commit its output
with it (the build never runs it):

    python3 scripts/make-program-blocks.py [output folder]   # default: editor/data

Each file is the 9-byte hook (written at image bytes 108-116) followed by the block (written
from byte 5957): 635 bytes for LMR, 128 bytes for PMR. The bytes are readable text that says
what they are, so a placeholder is recognised at once in any hex dump of an image. Both files
are deterministic: running the script twice writes the same bytes.

Each block begins with MARKER. Klonra looks for it in the file of the model type and refuses,
before anything is sent, a clone write that would put such a file into a radio; the marker
must stay as it is here (editor/clone/ProgramBlocks.h holds the same text).
"""

import os
import sys

HOOK_SIZE = 9
MARKER = "KLONRA-PLACEHOLDER-PROGRAM-BLOCK"
BLOCKS = (("Z640Lmr.pgb", "LMR", 635), ("Z640Pmr.pgb", "PMR", 128))


def filled(text, size):
    raw = text.encode("ascii")
    return (raw * (size // len(raw) + 1))[:size]


def program_block_file(model, size):
    hook = filled(model + "-HOOK ", HOOK_SIZE)
    block = MARKER.encode("ascii") + filled(" KLONRA %s PLACEHOLDER - NOT RADIO CODE -" % model, size - len(MARKER))
    return hook + block


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "editor", "data")
    os.makedirs(out, exist_ok=True)
    for name, model, size in BLOCKS:
        path = os.path.join(out, name)
        with open(path, "wb") as f:
            f.write(program_block_file(model, size))
        print(path)


if __name__ == "__main__":
    main()
