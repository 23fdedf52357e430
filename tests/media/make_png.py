#!/usr/bin/env python3
"""Writes a flat-coloured RGB PNG: make_png.py PATH WIDTH HEIGHT RRGGBB (for the end-to-end tests)."""
import sys

from test_files import png

path, w, h, colour = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), bytes.fromhex(sys.argv[4])
with open(path, "wb") as f:
    f.write(png(w, h, colour))
