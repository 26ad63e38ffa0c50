#!/usr/bin/env python3
"""Packs PNG pictures of an icon, one per size, into a Windows icon file
whose entries are those PNGs as they are (Windows Vista and later read
PNG entries of any size).

    make_ico.py OUTPUT.ico INPUT.png...

Every input must be a square, 8-bit RGBA PNG of at most 256 pixels; the
entries are written smallest first whatever the order given.
"""

import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_size(data, name):
    """(width, height) of a PNG after checking it is one an icon can hold."""
    if data[:8] != PNG_SIGNATURE or data[12:16] != b"IHDR":
        raise ValueError(f"{name}: not a PNG file")
    width, height, depth, colour_type = struct.unpack(">IIBB", data[16:26])
    if width != height or not 1 <= width <= 256:
        raise ValueError(f"{name}: {width} x {height}, not a square of 1 to 256 pixels")
    if depth != 8 or colour_type != 6:
        raise ValueError(f"{name}: not 8-bit RGBA")
    return width, height


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    output, inputs = argv[1], argv[2:]
    entries = []
    for name in inputs:
        with open(name, "rb") as f:
            data = f.read()
        width, height = png_size(data, name)
        entries.append((width, height, data))
    entries.sort(key=lambda e: e[0])
    if len({e[0] for e in entries}) != len(entries):
        raise ValueError("two pictures of the same size")

    # ICONDIR, then one ICONDIRENTRY a picture (a size of 256 is written
    # as 0), then the pictures.
    header = struct.pack("<HHH", 0, 1, len(entries))
    offset = len(header) + 16 * len(entries)
    directory = b""
    for width, height, data in entries:
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32,
                                 len(data), offset)
        offset += len(data)
    with open(output, "wb") as f:
        f.write(header + directory + b"".join(e[2] for e in entries))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except (OSError, ValueError) as e:
        sys.exit(f"make_ico.py: {e}")
