#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora into corpus/<target>/: small pictures drawn by the ffmpeg
command line or written here byte by byte, text files written here or copied from the project's
own data files. Run it again after changing it; inputs that once crashed are kept, not written."""
import os
import shutil
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CORPUS = os.path.join(HERE, "corpus")


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, "seed-" + name), "wb") as f:
        f.write(data)


def ffmpeg_picture(target, name, source, *args):
    """One frame of a lavfi test source, encoded as ffmpeg's options say."""
    path = os.path.join(CORPUS, target, "seed-" + name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", source, "-frames:v", "1", *args, path],
                   check=True)


# ---- pictures ----

def dib_header(width, height, bits, colors=0, compression=0, image_size=0):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, image_size, 2835, 2835, colors, 0)


def bmp_file(width, height, bits, palette, rows):
    """A BMP file from a palette (list of 0xRRGGBB) and packed bottom-up rows."""
    stride = (width * bits + 31) // 32 * 4
    pixels = b"".join(row.ljust(stride, b"\0") for row in rows)
    table = b"".join(struct.pack("<I", c) for c in palette)
    header = dib_header(width, height, bits, len(palette), 0, len(pixels))
    offset = 14 + len(header) + len(table)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + header + table + pixels


def pictures():
    ffmpeg_picture("bmp", "24bit.bmp", "testsrc=s=8x6", "-pix_fmt", "bgr24")
    ffmpeg_picture("bmp", "32bit.bmp", "testsrc=s=5x3", "-pix_fmt", "bgra")
    ffmpeg_picture("bmp", "8bit.bmp", "testsrc=s=6x4", "-pix_fmt", "pal8")
    ffmpeg_picture("bmp", "16bit.bmp", "testsrc=s=7x3", "-pix_fmt", "rgb565le")
    ffmpeg_picture("bmp", "1bit.bmp", "testsrc=s=9x2", "-pix_fmt", "monob")
    write("bmp", "4bit.bmp", bmp_file(3, 2, 4, [0x000000, 0xFF0000, 0x00FF00, 0x0000FF],
                                      [bytes([0x01, 0x20]), bytes([0x32, 0x10])]))
    # Run-length encoded, 8 bits: two runs and the end of the picture.
    rle = bytes([2, 1, 0, 0, 2, 2, 0, 1])
    header = dib_header(2, 2, 8, 3, 1, len(rle))
    table = struct.pack("<III", 0, 0xFF0000, 0x00FF00)
    offset = 14 + len(header) + len(table)
    write("bmp", "rle8.bmp", b"BM" + struct.pack("<IHHI", offset + len(rle), 0, 0, offset) + header + table + rle)

    ffmpeg_picture("jpeg", "colour.jpg", "testsrc=s=16x16", "-pix_fmt", "yuvj420p")
    ffmpeg_picture("jpeg", "grey.jpg", "testsrc=s=9x7", "-pix_fmt", "gray")
    ffmpeg_picture("jpeg", "444.jpg", "testsrc=s=8x8", "-pix_fmt", "yuvj444p")

    ffmpeg_picture("png", "rgb.png", "testsrc=s=7x5", "-pix_fmt", "rgb24")
    ffmpeg_picture("png", "rgba.png", "testsrc=s=4x4", "-pix_fmt", "rgba")
    ffmpeg_picture("png", "grey.png", "testsrc=s=5x5", "-pix_fmt", "gray")
    ffmpeg_picture("png", "grey16.png", "testsrc=s=3x3", "-pix_fmt", "gray16be")
    ffmpeg_picture("png", "palette.png", "testsrc=s=6x2", "-pix_fmt", "pal8")
    ffmpeg_picture("png", "greyalpha.png", "testsrc=s=3x2", "-pix_fmt", "ya8")
    ffmpeg_picture("png", "rgb48.png", "testsrc=s=2x2", "-pix_fmt", "rgb48be")
    ffmpeg_picture("png", "filtered.png", "testsrc=s=9x9", "-pix_fmt", "rgb24", "-pred", "mixed")

    # Icons and cursors: 32-bit colour with an AND mask, 4-bit with a palette, and a PNG image.
    write("icon", "32bit.ico", icon_file(1, [icon_dib(4, 4, 32)]))
    write("icon", "4bit.ico", icon_file(1, [icon_dib(8, 2, 4)]))
    write("icon", "two.ico", icon_file(1, [icon_dib(2, 2, 32), icon_dib(3, 3, 8)]))
    write("icon", "hotspot.cur", icon_file(2, [icon_dib(4, 4, 32)], hotspot=(1, 2)))
    write("icon", "1bit.cur", icon_file(2, [icon_dib(8, 8, 1)], hotspot=(3, 3)))
    with open(os.path.join(CORPUS, "png", "seed-rgba.png"), "rb") as f:
        write("icon", "png.ico", icon_file(1, [(4, 4, 32, f.read())]))


def icon_dib(width, height, bits):
    """A DIB as icons hold it: height doubled for the AND mask, colour table, XOR pixels, mask."""
    colors = 1 << bits if bits <= 8 else 0
    palette = b"".join(struct.pack("<I", (i * 0x3F2A17) & 0xFFFFFF) for i in range(colors))
    stride = (width * bits + 31) // 32 * 4
    xor = bytes((y * 7 + x * 13) & 0xFF for y in range(height) for x in range(stride))
    mask_stride = (width + 31) // 32 * 4
    mask = bytes(0xAA if (y & 1) else 0x00 for y in range(height) for _ in range(mask_stride))
    header = dib_header(width, height * 2, bits, colors, 0, len(xor) + len(mask))
    return (width, height, bits, header + palette + xor + mask)


def icon_file(kind, images, hotspot=(0, 0)):
    data = struct.pack("<HHH", 0, kind, len(images))
    offset = 6 + 16 * len(images)
    body = b""
    for width, height, bits, blob in images:
        planes, count = (hotspot if kind == 2 else (1, bits))
        data += struct.pack("<BBBBHHII", width & 0xFF, height & 0xFF, 0, 0, planes, count, len(blob), offset + len(body))
        body += blob
    return data + body


# ---- texts ----

def texts():
    write("private_profile", "plain.ini", "[Main]\nName=Tarnwick\nCount=12\nHex=0x1F\nDollar=$FFFFFFFF\n"
          "Ratio=2,5\n[Empty]\n[main]\nMerged = yes \n")
    write("private_profile", "crlf.ini", "preamble line\r\n; comment\r\n[A]\r\nk=v\r\nk=second\r\n"
          "no equals sign\r\n[ B ]\r\n=empty key\r\nquoted=\"a b\"\r\n")
    write("private_profile", "odd.ini", "[unclosed\nkey=value\n[]\n=\n[x]]\nk==v\n\t[tab]\t\nz=-2147483648\n")

    src = os.path.join(ROOT, "data", "DecoderMode.cfg")
    shutil.copyfile(src, os.path.join(CORPUS, "decoder_mode", "seed-DecoderMode.cfg"))
    write("decoder_mode", "modes.cfg", "[Default]\nDefaultDecoderMode=3\n[Ext]\n.avi=\nMKV=\n .Mp4 =\n"
          "[.avi]\nNote=first\nDecoderMode=1\n[.mkv]\nDecoderMode=9\n[.mp4]\nDecoderMode=-1\n")

    write("output_journal", "two-folders.lst", "+ 4242 /home/user/Videos/.clip.converting-4242.avi\n"
          "+ 4242 /media/disk/own/.my name.converting-4242.flv\n- 4242 /home/user/Videos/.clip.converting-4242.avi\n")
    write("output_journal", "machines.lst", "+ 4242@9f2c4e1a7b3d5c60 /srv/shared/.clip.converting-4242.avi\n"
          "+ 77@lab-host.example_2 /srv/shared/.b.converting-77.mp4\n- 4242@9f2c4e1a7b3d5c60 "
          "/srv/shared/.clip.converting-4242.avi\n+ 5@ /v/x\n+ 6@a/b /v/x\n+ 7@host\n")
    write("output_journal", "damaged.lst", "+ 17 /v/100%25 sure%0Anext%0D/.a.converting-17.mp4\ngarbage\n+ 0 /v/x\n"
          "+ 17 relative\n+ 18 /v/%zz\n+ 19 /v/.cut.converting-19.avi")

    profiles = os.path.join(ROOT, "data", "Profiles")
    for i, name in enumerate(sorted(os.listdir(profiles))):
        shutil.copyfile(os.path.join(profiles, name), os.path.join(CORPUS, "profile", "seed-%d.pf" % i))

    audiences = os.path.join(ROOT, "platform", "realsdk", "audiences")
    for name in sorted(os.listdir(audiences))[:3]:
        shutil.copyfile(os.path.join(audiences, name), os.path.join(CORPUS, "audience", "seed-" + name))
    write("audience", "odd.aud", "# comment\nname=Odd\nmaxBitrate=99999999999999999999\n[video]\n"
          "pluginType=video\nratio=1.5e308\n[audio]\nname=x\n=\n")

    write("uri_list", "files.txt", "# comment\r\nfile:///tmp/a%20b.avi\r\nfile://localhost/tmp/c.mkv\r\n"
          "http://example.invalid/x\r\nfile://otherhost/y\r\n")
    write("uri_list", "odd.txt", "file:///x%2\nfile:///%00\nfile:/relative\nfile:///\xc3\xa9%C3%A9\nfile:///a%zz\n")


# ---- skins ----

SKIN = """[VERSION]
skinname=seed
[PICTURES]
picture=p1
mask=p2
activepicturescount=1
0=p1
[CURSORS]
startcursorindex=1
cursorscount=1
0=p3
[FORMINFO]
clientrect=2,2,10,10
lefttoppoint=1,1
rightbottompoint=11,11
buttonsinleft=true
[SKINAREAS]
count=1
0=Files:1,2,3,4
[SKINOBJECTS]
count=2
0=Close:stdbutton
1=Caption:caption
[Close]
command=cmclose
skinrect=0,0,4,4
[Caption]
fontname=Tahoma
alignment=taleftjustify
[SKINCONTROLS]
count=2
0=edit1:edit
1=tab:tab
[edit1]
fontheight=9
skinrect=1,1,6,6
stretchtype=stvert
[tab]
updown=hupdown
"""


def skins():
    def read(target, name):
        with open(os.path.join(CORPUS, target, "seed-" + name), "rb") as f:
            return f.read()
    sep = b"\n--file--\n"
    write("skin", "full.txt", SKIN.encode() + sep + read("bmp", "24bit.bmp") + sep + read("bmp", "1bit.bmp") + sep +
          read("icon", "hotspot.cur"))
    write("skin", "jpeg.txt", SKIN.replace("mask=p2\n", "").encode() + sep + read("jpeg", "colour.jpg"))
    write("skin", "missing.txt", "[VERSION]\n[PICTURES]\npicture=p9\n[FORMINFO]\n[SKINOBJECTS]\n[SKINCONTROLS]\n")


# ---- the binary filer ----

def ident(name):
    return bytes([len(name)]) + name.encode()


def int32(value):
    return b"\x02" + struct.pack("<i", value)


def string(text):
    return b"\x05" + struct.pack("<i", len(text)) + text.encode()


def binary(data):
    return b"\x08" + struct.pack("<i", len(data)) + data


def filer():
    props = (ident("Int") + int32(-5) + ident("Big") + b"\x03" + struct.pack("<q", 1 << 40) +
             ident("Ratio") + b"\x04" + struct.pack("<d", 0.25) + ident("Caption") + string("Streams") +
             ident("Flag") + b"\x07" + ident("Lines") + b"\x01" + string("a") + string("bc") + b"\x00" +
             ident("Items") + b"\x09" + b"\x01" + ident("Value") + int32(1) + ident("Text") + string("one") + b"\x00" +
             b"\x01" + ident("Value") + int32(2) + b"\x00" + b"\x00" +
             ident("Data") + binary(b"\x01\x02\x03") + b"\x00")
    write("filer", "properties", b"\x00" + props)
    with open(os.path.join(CORPUS, "bmp", "seed-8bit.bmp"), "rb") as f:
        bitmap = f.read()
    with open(os.path.join(CORPUS, "icon", "seed-4bit.ico"), "rb") as f:
        icon = f.read()
    write("filer", "pictures", b"\x00" + ident("Bitmap") + binary(bitmap) + ident("Icon") + binary(icon) + b"\x00")
    # The slider's image flags, and data left empty (once read as the whole stream).
    write("filer", "slider-flags", b"\x00" + ident("UserImages") + binary(b"\x05") + ident("Data") + binary(b"") +
          ident("UserImages") + binary(b"\x01\x02") + b"\x00")
    leaf = ident("TFuzzLeaf") + ident("Leaf1") + ident("Tag2") + int32(7) + b"\x00" + b"\x00"
    node = ident("TFuzzNode") + ident("Node1") + ident("Caption") + string("n") + b"\x00" + leaf + b"\x00"
    write("filer", "components", b"\x01" + b"TCF1" + ident("TFuzzRoot") + ident("Root") + ident("Int") + int32(3) +
          b"\x00" + node + ident("TFuzzLeaf") + ident("") + b"\x00" + b"\x00" + b"\x00")
    # Nodes nested far deeper than the reader's bound: refused, not a stack overflow.
    depth = 100000
    write("filer", "components-nested", b"\x01" + b"TCF1" + ident("TFuzzRoot") + ident("Root") + b"\x00" +
          (ident("TFuzzNode") + ident("") + b"\x00") * depth + b"\x00" * (depth + 1))


def main():
    os.makedirs(CORPUS, exist_ok=True)
    pictures()
    texts()
    skins()
    filer()
    return 0


if __name__ == "__main__":
    sys.exit(main())
