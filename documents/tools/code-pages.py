#!/usr/bin/env python3
"""Writes documents/CodePages.inc: the characters of the upper half of each single-byte code
page that RTF and HTML files are read in, from Python's codecs. Run from the repository's root."""

PAGES = [  # (Windows code page number, Python codec)
    (437, "cp437"), (850, "cp850"), (866, "cp866"), (874, "cp874"), (1250, "cp1250"),
    (1251, "cp1251"), (1252, "cp1252"), (1253, "cp1253"), (1254, "cp1254"), (1255, "cp1255"),
    (1256, "cp1256"), (1257, "cp1257"), (1258, "cp1258"), (10000, "mac_roman"),
    (10007, "mac_cyrillic"), (20866, "koi8_r"), (21866, "koi8_u"), (28591, "latin_1"),
    (28592, "iso8859_2"), (28595, "iso8859_5"),
]


def upper_half(codec):
    chars = []
    for byte in range(0x80, 0x100):
        try:
            chars.append(ord(bytes([byte]).decode(codec)))
        except UnicodeDecodeError:
            chars.append(byte)  # as browsers do: the C1 control of the same number
    return chars


with open("documents/CodePages.inc", "w") as out:
    out.write("// Made by documents/tools/code-pages.py; do not edit.\n")
    for number, codec in PAGES:
        out.write("{%d, {\n" % number)
        chars = upper_half(codec)
        for row in range(0, 128, 8):
            out.write("  " + ", ".join("0x%04X" % c for c in chars[row:row + 8]) + ",\n")
        out.write("}},\n")
