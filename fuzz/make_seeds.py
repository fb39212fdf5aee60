#!/usr/bin/env python3
"""Writes the small seed corpora of the fuzz targets into fuzz/corpus/<target>/.

Run from anywhere; the seeds are plain files, committed, so this only needs running again
when a seed should change. Picture seeds other than BMP, PNG, PNM and TGA (which are built
here) come from ImageMagick's `convert` when it is installed.
"""
import os
import shutil
import struct
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# Palm bitmaps -------------------------------------------------------------------------
def palm_bitmap(width, height, depth, rows):
    row_bytes = len(rows) // height if height else 0
    header = struct.pack(">hhhHBBHBBH", width, height, row_bytes, 0, depth, 1, 0, 0, 0, 0)
    return header + bytes(rows)


# Headers with every field: versions 0 to 2 (next bitmap in 4-byte words), and version 3
# (next bitmap in bytes). Flags: compressed 0x8000, colour table 0x4000, transparency
# 0x2000, direct colour 0x0400. Compression: 0 scan line, 1 RLE, 2 PackBits, 0xFF none.
def old_header(width, height, row_bytes, flags, depth, version=2, next_words=0, transparent=0,
               compression=0xFF):
    return struct.pack(">hhhHBBHBBH", width, height, row_bytes, flags, depth, version,
                       next_words, transparent, compression, 0)


def v3_header(width, height, row_bytes, flags, depth, pixel_format, compression=0xFF,
              density=144, transparent=0, next_bytes=0):
    return struct.pack(">hhhHBBBBBBHII", width, height, row_bytes, flags, depth, 3, 24,
                       pixel_format, 0, compression, density, transparent, next_bytes)


BITMAPS = {
    "depth1": palm_bitmap(16, 2, 1, [0xFF, 0x00, 0x80, 0x01]),
    "depth2": palm_bitmap(4, 2, 2, [0x1B, 0xE4]),
    "depth4": palm_bitmap(4, 2, 4, [0xF0, 0x1E, 0x00, 0x9A]),
    "depth8": palm_bitmap(3, 2, 8, [0x00, 0x7D, 0xE6, 0x10, 0x20, 0x30]),
    "depth16": palm_bitmap(2, 2, 16, [0] * 8),
    "scan_line": old_header(10, 2, 10, 0x8000, 8, compression=0)
    + bytes([0, 0, 0xFF] + [0x7D] * 8 + [0xC0, 1, 2, 0x01, 3, 0x80, 4]),
    "rle": old_header(5, 2, 6, 0x8000, 8, compression=1) + bytes([0, 0, 3, 9, 3, 0, 1, 5, 5, 7]),
    "packbits": old_header(6, 2, 6, 0x8000, 8, compression=2)
    + bytes([0, 0, 1, 4, 5, 0xFD, 6, 0x80, 0xFB, 0xFF]),
    "packbits16": old_header(4, 1, 8, 0x8400, 16, compression=2) + bytes([5, 6, 5, 0, 0, 0, 0, 0])
    + bytes([0, 0, 0, 0xF8, 0, 0xFE, 0, 0x1F]),
    "colour_table": old_header(3, 1, 2, 0x4000, 4)
    + bytes([0, 3, 0, 255, 0, 0, 1, 0, 0, 255, 2, 0, 255, 0, 0x01, 0x20]),
    "transparent": old_header(3, 1, 3, 0x2000, 8, transparent=0x7D) + bytes([0x7D, 0xD2, 0xFF]),
    "direct16": old_header(3, 1, 6, 0x2400, 16) + bytes([5, 6, 5, 0, 0, 0, 0, 255])
    + bytes([0, 0x1F, 0xF8, 0, 0, 0]),
    "version3_16": v3_header(3, 1, 6, 0x2000, 16, 1, transparent=0xF800)
    + bytes([0, 0x1F, 0xF8, 0, 7, 0xE0]),
    "version3_packbits": v3_header(4, 1, 4, 0x8000, 8, 0, compression=2)
    + bytes([0, 0, 0, 7, 0xFD, 0xD2]),
    "family": old_header(1, 1, 2, 0, 8, version=1, next_words=5) + bytes([0x7D, 0, 0, 0])
    + old_header(0, 0, 0, 0, 0xFF, version=1) + v3_header(2, 2, 2, 0, 8, 0)
    + bytes([0xD2, 0xD2, 0x5F, 0x5F]),
}


# Palm databases -----------------------------------------------------------------------
def pdb(records, name=b"Seed", type_=b"DATA", creator=b"QLMT", app_info=b""):
    """A database of `records`; `app_info`, when given, is an application-info block placed
    between the record list and the first record."""
    header = name.ljust(32, b"\0")[:32]
    app_info_offset = 78 + 8 * len(records) if app_info else 0
    header += struct.pack(">hhiiiiii", 8, 1, 0x11223344, 0x55667788, 0, 7, app_info_offset, 0)
    header += type_ + creator + struct.pack(">iih", 0, 0, len(records))
    bodies = []
    for fields in records:
        body = struct.pack(">h", len(fields))
        for fname, code, data in fields:
            body += fname.ljust(4, b"\0")[:4] + struct.pack(">hh", code, len(data))
        for _, _, data in fields:
            body += data + (b"\0" if len(data) % 2 else b"")
        bodies.append(body)
    offset = 78 + 8 * len(records) + len(app_info)
    entries = b""
    for i, body in enumerate(bodies):
        entries += struct.pack(">I", offset) + struct.pack(">I", i + 1)
        offset += len(body)
    return header + entries + app_info + b"".join(bodies)


EVERY_TYPE = [
    (b"NAME", 0, b"abc\0"),
    (b"FLAG", 1, b"\xff\xff"),
    (b"DATE", 2, struct.pack(">i", 35000)),
    (b"TIME", 3, struct.pack(">i", 540)),
    (b"ICON", 4, struct.pack(">h", -2)),
    (b"SIGN", 5, BITMAPS["depth1"]),
    (b"ALRM", 6, struct.pack(">I", 3061152060)),
]
DATABASES = {
    "empty": pdb([]),
    "every_type": pdb([EVERY_TYPE]),
    "two_records": pdb([
        [(b"NAME", 0, b"ab\0"), (b"NO", 4, b"\x00\x07")],
        [(b"PIC", 5, BITMAPS["depth8"]), (b"NAME", 0, b"x\0y\0"), (b"T", 3, b"\x00\x00\x05\xa0")],
    ]),
    "record_without_fields": pdb([[]]),
}


def with_bytes(data, at, replacement):
    return data[:at] + replacement + data[at + len(replacement):]


# Damaged databases and ones with an application-info block: the salvage and refusal roads.
_THREE = pdb([EVERY_TYPE, [(b"NAME", 0, b"b\0")], [(b"NAME", 0, b"c\0")]])
DAMAGED_DATABASES = {
    "truncated": pdb([EVERY_TYPE])[:-5],
    # Record 1 announces nine fields but holds one.
    "descriptors_past_end": with_bytes(pdb([[(b"NAME", 0, b"a\0")]]), 86, struct.pack(">h", 9)),
    "picture_of_negative_width": pdb([[(b"NAME", 0, b"a\0")],
                                      [(b"SIGN", 5, palm_bitmap(-16, 4, 1, [0] * 8))]]),
    # The second record's entry points past the end of the file.
    "record_past_end": with_bytes(_THREE, 78 + 8 + 2, struct.pack(">H", 0x7FFF)),
    "same_name_twice": pdb([[(b"NAME", 0, b"a\0"), (b"NAME", 4, b"\0\1")], EVERY_TYPE]),
    "app_info": pdb([EVERY_TYPE], app_info=b"\0\1category names"),
    "app_info_memo": pdb([[(b"memo", 0, b"text\0")]], creator=b"memo", app_info=b"\0" * 16),
}


# Picture files -------------------------------------------------------------------------
def bmp24(width, height, pixels):
    row = (width * 3 + 3) // 4 * 4
    data = b""
    for y in reversed(range(height)):
        line = b"".join(bytes((b, g, r)) for r, g, b in pixels[y * width:(y + 1) * width])
        data += line + b"\0" * (row - len(line))
    info = struct.pack("<iiiHHiiiiii", 40, width, height, 1, 24, 0, len(data), 3780, 3780, 0, 0)
    return b"BM" + struct.pack("<iHHi", 14 + 40 + len(data), 0, 0, 54) + info + data


def png(width, height, pixels):
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in pixels[y * width:(y + 1) * width])
                   for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def tga(width, height, pixels):
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 24, 0x20)
    return header + b"".join(bytes((b, g, r)) for r, g, b in pixels)


PIXELS = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255), (0, 0, 0), (128, 128, 128)]
PICTURES = {
    "red_green_blue.bmp": bmp24(3, 2, PIXELS),
    "red_green_blue.png": png(3, 2, PIXELS),
    "red_green_blue.tga": tga(3, 2, PIXELS),
    "grey.pgm": b"P5 3 2 255\n" + bytes([0, 64, 128, 192, 255, 1]),
    "colour.ppm": b"P6 3 2 255\n" + b"".join(bytes(p) for p in PIXELS),
}


def convert_pictures():
    if not shutil.which("convert"):
        return {}
    made = {}
    for ext in ("gif", "jpg"):
        out = subprocess.run(["convert", "png:-", "-quality", "50", ext + ":-"],
                             input=PICTURES["red_green_blue.png"], capture_output=True, check=True)
        made["red_green_blue." + ext] = out.stdout
    return made


# Command lines ---------------------------------------------------------------------------
COMMAND_LINES = {
    "import_pdb": b"-i C:\\Palm\\Orders.pdb",
    "export_quoted": b'/E "C:\\Palm\\Backup\\My App Data.xdf"',
    "joined_switches": b"-i\"a b.xdf\"-x/e'remark -i",
    "posix_args": b"-i\0/home/user/Orders.pdb\0-q",
    "open_quote": b'-i "C:\\no end',
    # The long options, as POSIX arguments split at NUL bytes.
    "long_batch": b"--batch\0--jobs\0002\0-o\0out dir\0folder\0b.pdb",
    "long_import": b"-i\0Gr\xc3\xbc\xc3\x9fe M\xc3\xbcller/notes.pdb\0--format=json\0--pictures=png",
    "long_info": b"--info\0--json\0notes.pdb",
    "long_salvage": b"--salvage\0--save-definition\0--output=out\0-i\0x.pdb\0--iso-dates",
    "long_export": b"-e\0notes.xdf\0--format\0csv\0--codepage=cp932",
    "long_bad": b"--check\0a.pdb\0--jobs=0\0--no-such-option\0--help",
}


# Definition files and text data files ------------------------------------------------------
DEFINITIONS = {
    "every_type.xdf": b'"C:\\Palm\\Orders.txt"\r\n"C:\\Palm\\Orders.pdb"\r\n'
                      b'"Orders","DATA","QLMT",3\r\n"NAME",0,"SIGN",5,"ALRM",6\r\n',
    "no_fields.xdf": b'"a.txt"\r\n"a.pdb"\r\n"Empty","DA","QL",0\r\n',
    "unquoted.xdf": b'a.txt,a.pdb,Name,DATA,QLMT,2 fields\n NAME , 0 ,FLAG,1\n',
}
# Columns: NAME, FLAG, DATE, TIME, ICON, SIGN (a picture path), ALRM.
DATA_FILES = {
    "two_records.txt": b'"Ann \\q\\r\\n, 1","TRUE","1/2/2003","9:30:00 AM","7","/tmp/qm_export_fuzz_pictures/p.bmp",'
                       b'"1/2/2003 9:30:00 AM"\r\n'
                       b'"","no","2003-12-31","23:59","-2","","12/31/1999 11:59:59 PM"\r\n',
    "unquoted.txt": b"plain, yes ,Jan 5 2001,noon,32767,missing.bmp,\n,,,,,,",
}

# CSV, JSON and JSON Lines data files; the first byte chooses the form (0, 1, 2).
FORMATTED_DATA = {
    "csv": b'\x00Text,Done,Date,Time,Icon,Pict,Alrm\r\n"a ""q""",TRUE,2024-03-14,09:30:00,3,'
    b"p.bmp,\r\n",
    "json": b'\x01[{"Text":"a","Done":true,"Date":"2024-03-14","Time":null,"Icon":3,'
    b'"Pict":null,"Alrm":"2024-03-13T18:00:00"}]\n',
    "jsonl": b'\x02{"Text":"a","Done":false,"Date":null,"Time":"09:30:00","Icon":1.5,'
    b'"Pict":"p.png","Alrm":null}\n',
}

# The salvage damage fuzzer reads its input as choices (FuzzedDataProvider): record and
# field counts, types and letters, then the unit damaged and its bytes and masks. These
# seeds are byte patterns that give small databases of each shape and damage in each unit.
SALVAGE_CHOICES = {
    "one_record": bytes([0, 2, 0, 5, 1, 3, 97, 98, 99, 0, 1, 1, 0x10]),
    "three_records_header": bytes([2, 3, 0, 6, 104, 105, 2, 7, 7, 7, 1, 1, 3, 4, 4, 4, 0, 2, 5, 0x80]),
    "eight_records_entry": bytes([7] + [2, 0, 4, 120, 121, 122, 123, 3, 1, 2, 3] * 8 + [3, 1, 0, 1]),
    "burst_in_a_record": bytes([4] + [3, 0, 9] + list(b"salvaged!") + [2, 5, 5, 5, 4, 6, 6] * 5
                               + [2, 3, 7, 0x01, 9, 0xFF, 11, 0x10]),
}


def main():
    for name, data in BITMAPS.items():
        write("bitmap_decode_fuzzer", name, data)
    for name, data in {**DATABASES, **DAMAGED_DATABASES}.items():
        write("pdb_reader_fuzzer", name, data)
        write("round_trip_fuzzer", name, data)
        write("database_info_fuzzer", name, data)
    for name, data in {**PICTURES, **convert_pictures()}.items():
        write("picture_file_fuzzer", name, data)
    for name, data in COMMAND_LINES.items():
        write("command_line_fuzzer", name, data)
    for name, data in DEFINITIONS.items():
        write("xdf_load_fuzzer", name, data)
    for name, data in DATA_FILES.items():
        write("text_export_fuzzer", name, data)
    for name, data in FORMATTED_DATA.items():
        write("formatted_data_fuzzer", name, data)
    for name, data in SALVAGE_CHOICES.items():
        write("salvage_damage_fuzzer", name, data)


if __name__ == "__main__":
    main()
