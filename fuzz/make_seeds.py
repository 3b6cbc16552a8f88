#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora into fuzz/seeds/<target>/, one file
per case, from the worked cases of the dialogue, the number reader, the key
decoder and the report masks. Run it again after changing a case; the files
are checked in."""
import hashlib
import os
import struct
import shutil

here = os.path.dirname(os.path.abspath(__file__))


def write(target, cases):
    folder = os.path.join(here, "seeds", target)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for data in cases:
        name = hashlib.sha1(data).hexdigest()[:16]
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


# Typed answers: first_field then parse_number.
numbers = ["2.x84", ".28", "18.0", "140", "1e3", "1E+3", "1d3", "-.5", "12.5GHz", "1 000",
           "abc", "", "-", "  12", "&H1F", "&h1f", "&B101", "&O17", "&Q17", "&17", "10,5",
           "   ,", '"9.5",3', '  "unclosed', "9.5 GHz", "1e9999", "-1e30", "1e-30", "-5",
           "1234567890123456789012345", "0.000000000000000000001234", "1e-9999", "+.e5", "1..2"]
write("number_fuzz", [s.encode("latin-1") for s in numbers])

# Key bytes: the first byte chooses the kind (bit 0: plain) and the size of
# the reads (the rest + 1).
keys = [
    b"\x00\x1b[A\x1b[B\x1b[C\x1b[D\x1bOH\x1bOF\x1b[5~\x1b[6~",
    b"\x02\x1bOP\x1b[15~\x1b[24~\x1b[[A\x1b[1;5A\x1b[3;2~\x1b[1;2P",
    b"\x04\x1b\x1b\x1bx\x1b\x03\x1bO\r\x1b[12;1R",
    b"\x00aZ9 ~\r\n\x7f\x08\t\x03\x13\x11\x1a\x1c\x00",
    b"\x00\xc2\xb0\xe2\x82\xac\xc3\xbf\xf0\x9f\x98\x80\xc3",
    b"\x01O10\r\n20\r\nP\r\n\x1b",
    b"\x03\x1b[A\xc2\xb0\r\r\n\n",
]
write("key_decoder_fuzz", keys)


# Report masks. The values are taken from the end of the input by
# libFuzzer's FuzzedDataProvider: a byte for the check (bit 0: one field),
# then for the arbitrary mask a byte for the count and for each value a
# selector byte (1: the 8 bytes of a double follow, most significant first);
# the mask is what remains at the front.
def double_tail(value):
    return [1] + list(struct.pack(">d", value))


def any_mask(mask, values):
    tail = [0, len(values)]
    for v in values:
        tail += double_tail(v)
    return mask.encode("latin-1") + bytes(reversed(tail))


def one_field(i, point, f, value):
    lo = 1 if point and i == 0 else 0
    tail = [1, i, 1 if point else 0, f - lo] + double_tail(value)
    return bytes(reversed(tail))


masks = [
    ("          Recommended waveguide WG##", [16]),
    ("          Recommended waveguide WG##", [6]),
    ("          Dimensions A = ###.# mm     B = ###.# mm", [22.86, 10.16]),
    ("           A = ###.# mm", [1.25]),
    ("           A = ###.# mm", [2.75]),
    ("Axial length = ####.# mm", [12345.67]),
    ("Calculated optimum gain ##.## dB", [20.125]),
    ("Calculated optimum gain ##.## dB", [20.375]),
    ("  E-PLANE = ###.#\xb0", [17.96]),
    ("Optimum Gain Pyramidal ###.## GHz  WG##  Gain ##.# dB    Beamwidths  E ~ ###.#\xb0   H ~ ###.#\xb0",
     [10, 16, 20, 17.96, 17.52]),
    ("   E - plane = ###\xb0", [12.5]),
    ("   H - plane = ###\xb0", [0.5]),
    ("          Beamwidth ~ #.###\xb0", [-0.25]),
    ("          Beamwidth ~ #.###\xb0", [9.9996]),
    ("   ###.# , ###.#", [0, -0.04]),
    ("   ###.# , ###.#", [-123.46, 67.89]),
    ("Minimum sheet size ####  x  ####", [300, 450]),
    ("Metal segment angle  ###.#\xb0 (cutout ###.#\xb0) ", [217.3, 142.7]),
    ("          Calculated gain               ##.# dB", [99.96]),
    ("Cutting radius     ####.# mm", [1.23456789e20]),
    ("..##.#.##..#", [1.5, -2.5, 3.5]),
    ("###", [1.0, 2.0, 3.0]),
    ("no fields at all", [1.0]),
]
fields = [(3, True, 1, 1.25), (3, False, 0, 0.5), (1, True, 3, -0.25), (2, True, 1, 99.96),
          (4, True, 1, 1.23456789e20), (3, True, 1, 1e20), (0, True, 2, 0.125), (3, True, 0, -7.5),
          (8, True, 8, 1e300), (2, True, 2, -1e-300), (1, False, 0, -5.0)]
write("format_mask_fuzz", [any_mask(m, v) for m, v in masks] + [one_field(*c) for c in fields])

# Whole runs: the four designs, the menus' ignored keys, re-asked prompts,
# a refused waveguide, no waveguide for the frequency, extreme answers.
runs = [
    "O10\r20\rP\r\x1b", "O10\r20\rC\x1b", "S10\r17\rE\r\x1b", "S10\r12\rH\r\x1b",
    "o\x1b\r9\r0\r\r abc\r   ,\r10,5\r20\rxc\x1b", "O10\r20\rPn\r99\r16\r\x1b",
    "O100\r20\rP10\r20\rP\r\x1b", "S100\r20\rxE10\r17\rE\r\x1b",
    "O10\r1e9999\rP\r\x1b", "O10\r-1e30\rC\x1b", "O1e-30\r20\rC\x1b", "O-5\r20\rC\x1b",
    "S10\r1e30\rH\r\x1b", "S10\r1e-30\rE\r\x1b", "O1e9999\r20\rC\x1b",
    "O10\r20\rPn1e9999\r-1e30\r16\r\x1b", "O10\b\b12.5GHz\r20\rP\rabc\x1b",
]
write("dialogue_fuzz", [r.encode("latin-1") for r in runs])
