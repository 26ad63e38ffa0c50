#!/usr/bin/python3
"""Writes a seed corpus of small valid pictures of every format for the
fuzz targets.

Usage: make_seeds.py OUTPUT_DIR

OUTPUT_DIR/files   one file per seed, for fuzz_load_picture,
                   fuzz_decode_object_picture and fuzz_intake_picture
"""
import io
import os
import random
import struct
import sys

from PIL import Image


def picture(w, h, seed, mode="RGB"):
    rnd = random.Random(seed)
    im = Image.new("RGB", (w, h))
    im.putdata([((x * 37 + rnd.randrange(20)) % 256, (y * 23) % 256, ((x ^ y) * 11) % 256)
                for y in range(h) for x in range(w)])
    if mode == "RGBA":
        im = im.convert("RGBA")
        im.putalpha(Image.linear_gradient("L").resize((w, h)))
    elif mode != "RGB":
        im = im.convert(mode)
    return im


def save(im, fmt, **kw):
    b = io.BytesIO()
    im.save(b, fmt, **kw)
    return b.getvalue()


def bmp(header, table, data):
    """A BMP file: file header, information header, colour table, data."""
    offset = 14 + len(header) + len(table)
    return b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + header + table + data


def windows_header(size, w, h, bits, compression, colours):
    """The Windows information header layout, cut or zero-padded to `size`
    bytes (short OS/2 2.x headers are its first bytes)."""
    full = struct.pack("<IiiHHIIiiII", size, w, h, 1, bits, compression, 0, 2835, 2835,
                       colours, 0)
    return (full + bytes(max(0, size - len(full))))[:size]


def table(n, entry_bytes=4):
    return b"".join(bytes([(i * 40) % 256, (i * 90) % 256, (255 - i * 16) % 256])
                    + b"\0" * (entry_bytes - 3) for i in range(n))


def bmp_seeds():
    """Run-length streams with every escape, and the OS/2 header forms."""
    s = {}
    # 6 x 4 RLE8: encoded runs, an odd absolute run with its pad byte, a
    # delta, end of line and end of bitmap.
    rle8 = bytes([3, 1, 3, 2, 0, 0, 0, 5, 4, 5, 6, 7, 1, 0, 1, 3, 0, 0,
                  0, 2, 2, 1, 2, 6, 0, 0, 6, 7, 0, 1])
    s["bmp_rle8.bmp"] = bmp(windows_header(40, 6, 4, 8, 1, 8), table(8), rle8)
    # 7 x 3 RLE4: nibble runs, an absolute run of 5 (3 bytes + pad), a delta.
    rle4 = bytes([7, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 2, 0x11, 0, 0,
                  0, 2, 3, 0, 4, 0x23, 0, 1])
    s["bmp_rle4.bmp"] = bmp(windows_header(40, 7, 3, 4, 2, 0), table(16), rle4)
    # A short OS/2 2.x header (fields up to the compression) with RLE4.
    s["bmp_os2_20_rle4.bmp"] = bmp(windows_header(20, 7, 3, 4, 2, 0), table(16), rle4)
    # The 64-byte OS/2 2.x header with RLE8.
    s["bmp_os2_64_rle8.bmp"] = bmp(windows_header(64, 6, 4, 8, 1, 8), table(8), rle8)
    # The 12-byte OS/2 core header: 16-bit sides, 3-byte table entries.
    core8 = struct.pack("<IHHHH", 12, 5, 3, 1, 8)
    s["bmp_core_8.bmp"] = bmp(core8, table(256, 3), bytes(range(40))[:24])
    core24 = struct.pack("<IHHHH", 12, 3, 2, 1, 24)
    s["bmp_core_24.bmp"] = bmp(core24, b"", bytes(range(24)))
    s["bmp_os2_16_4.bmp"] = bmp(windows_header(16, 5, 2, 4, 0, 0), table(16),
                                bytes([0x12, 0x34, 0x50, 0, 0xAB, 0xCD, 0xE0, 0]))
    return s


def webp_seeds():
    """Lossless and lossy, with and without alpha, an extended header, and
    animations (lossless and lossy)."""
    s = {}
    s["webp_lossless_rgba.webp"] = save(picture(9, 7, 13, "RGBA"), "WEBP", lossless=True,
                                        exact=True)
    s["webp_lossless_rgb.webp"] = save(picture(11, 5, 14), "WEBP", lossless=True)
    s["webp_lossy_rgb.webp"] = save(picture(19, 13, 15), "WEBP", quality=70)
    s["webp_lossy_rgba.webp"] = save(picture(17, 9, 16, "RGBA"), "WEBP", quality=60)
    # An ICC profile makes PIL write the extended (VP8X) layout.
    s["webp_extended.webp"] = save(picture(8, 6, 17), "WEBP", lossless=True,
                                   icc_profile=b"\0" * 16)
    frames = [picture(12, 9, k, "RGBA") for k in (18, 19, 20)]
    s["webp_animated.webp"] = save(frames[0], "WEBP", save_all=True,
                                   append_images=frames[1:], duration=[40, 60, 80],
                                   lossless=True, loop=0)
    s["webp_animated_lossy.webp"] = save(frames[0], "WEBP", save_all=True,
                                         append_images=frames[1:], duration=50,
                                         quality=50)
    return s


def seeds():
    s = {}
    base = picture(19, 13, 1)
    s["jpeg_420.jpg"] = save(base, "JPEG", quality=80)
    s["jpeg_444.jpg"] = save(base, "JPEG", quality=90, subsampling=0)
    s["jpeg_grey.jpg"] = save(base.convert("L"), "JPEG")
    s["jpeg_progressive.jpg"] = save(picture(33, 17, 2), "JPEG", progressive=True)
    s["jpeg_cmyk.jpg"] = save(base.convert("CMYK"), "JPEG")
    s["png_rgba.png"] = save(picture(9, 7, 3, "RGBA"), "PNG")
    s["png_rgb.png"] = save(base, "PNG")
    s["png_grey.png"] = save(base.convert("L"), "PNG")
    s["png_palette.png"] = save(base.convert("P", palette=Image.ADAPTIVE, colors=16), "PNG",
                                bits=4)
    s["png_bilevel.png"] = save(base.convert("1"), "PNG")
    s["png_grey_alpha.png"] = save(picture(6, 5, 4, "RGBA").convert("LA"), "PNG")
    s["bmp_24.bmp"] = save(base, "BMP")
    s["bmp_8.bmp"] = save(base.convert("P", palette=Image.ADAPTIVE, colors=40), "BMP")
    s["bmp_1.bmp"] = save(base.convert("1"), "BMP")
    s["bmp_32.bmp"] = save(picture(5, 4, 5, "RGBA"), "BMP")
    s["gif_single.gif"] = save(base.convert("P", palette=Image.ADAPTIVE, colors=8), "GIF")
    frames = [picture(12, 9, k).convert("P", palette=Image.ADAPTIVE, colors=8) for k in (6, 7, 8)]
    s["gif_animated.gif"] = save(frames[0], "GIF", save_all=True, append_images=frames[1:],
                                 duration=[30, 0, 70], disposal=[2, 3, 1], transparency=0,
                                 loop=0)
    s["gif_interlaced.gif"] = save(picture(7, 11, 9).convert("P"), "GIF", interlace=True)
    s["pcx_palette.pcx"] = save(base.convert("P", palette=Image.ADAPTIVE, colors=30), "PCX")
    s["pcx_rgb.pcx"] = save(base, "PCX")
    bilevel = bytearray(save(base.convert("1"), "PCX"))
    bilevel[1] = 3  # version 3: the 1-bit form that the loader recognises
    s["pcx_1bit.pcx"] = bytes(bilevel)
    s["ico_32.ico"] = save(picture(16, 16, 10, "RGBA"), "ICO", sizes=[(16, 16)],
                           bitmap_format="bmp")
    s["ico_png.ico"] = save(picture(16, 16, 11, "RGBA"), "ICO", sizes=[(16, 16)])
    icon_8 = bytearray(save(picture(8, 8, 12, "RGBA"), "ICO", sizes=[(8, 8)],
                            bitmap_format="bmp"))
    cursor = bytearray(icon_8)
    cursor[2] = 2  # a cursor has the same layout with type 2
    s["cur_8.cur"] = bytes(cursor)
    s.update(bmp_seeds())
    s.update(webp_seeds())
    return s


def main():
    out = sys.argv[1]
    files = os.path.join(out, "files")
    os.makedirs(files, exist_ok=True)
    for name, data in sorted(seeds().items()):
        with open(os.path.join(files, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
