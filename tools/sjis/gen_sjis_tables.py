#!/usr/bin/env python3
"""Writes the Shift-JIS <-> UTF-16 tables of the SDK's string library.

Run once; the output is checked in:
    tools/sjis/gen_sjis_tables.py port/sdk/std/std_sjis_tables.cpp

Forward table: one row of 192 entries (trail bytes 0x40-0xFF) for each lead
byte 0x81-0x9F and 0xE0-0xFC, as code page 932 maps them (Python's "cp932"
codec, which also maps the user-defined rows 0xF0-0xF9 to U+E000 on); 0 is
unmappable.

Inverse table: two bytes for every code point of five ranges. Where code page
932 holds a character twice, the JIS X 0208 code wins over NEC row 13, NEC
row 13 over the IBM extension rows, and the IBM rows 0xFA-0xFC over their
NEC-selected copies in 0xED-0xEE (so U+2170 gives FA 40, where the codec's own
encoder gives EE EF). Single bytes: ASCII 0x01-0x7E and the half-width
katakana 0xA1-0xDF; and U+00A2, U+00A3, U+00AC go to 81 91, 81 92, 81 CA.
"""
import os
import sys

LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
RANGES = [(0x0000, 1152), (0x2000, 1664), (0x3000, 1024), (0x4E00, 20904), (0xF928, 1726)]
EXTRA = {0x00A2: 0x8191, 0x00A3: 0x8192, 0x00AC: 0x81CA}


def is_trail(b):
    return 0x40 <= b <= 0xFC and b != 0x7F


def forward():
    rows = []
    for lead in LEADS:
        row = []
        for trail in range(0x40, 0x100):
            cp = 0
            if is_trail(trail):
                try:
                    s = bytes([lead, trail]).decode("cp932")
                    if len(s) == 1 and ord(s) <= 0xFFFF:
                        cp = ord(s)
                except UnicodeDecodeError:
                    pass
            row.append(cp)
        rows.append(row)
    return rows


def rank(code):
    lead = code >> 8
    if lead == 0x87:
        return 1  # NEC row 13
    if 0xFA <= lead <= 0xFC:
        return 2  # IBM extension
    if lead in (0xED, 0xEE):
        return 3  # NEC-selected IBM extension
    return 0  # JIS X 0208 (and the user-defined rows, which are unique)


def inverse(rows):
    best = {}
    for lead, row in zip(LEADS, rows):
        for i, cp in enumerate(row):
            if not cp:
                continue
            code = lead << 8 | (0x40 + i)
            if cp not in best or (rank(code), code) < (rank(best[cp]), best[cp]):
                best[cp] = code
    single = {c: c for c in range(0x01, 0x7F)}
    single.update({0xFEC0 + b: b for b in range(0xA1, 0xE0)})
    out = bytearray()
    for start, count in RANGES:
        for cp in range(start, start + count):
            if cp in EXTRA:
                code = EXTRA[cp]
                out += bytes([code >> 8, code & 0xFF])
            elif cp in single:
                out += bytes([single[cp], 0])
            elif cp in best:
                out += bytes([best[cp] >> 8, best[cp] & 0xFF])
            else:
                out += b"\0\0"
    # Every code point of the forward table outside the user range must be
    # reachable through the ranges.
    covered = set()
    for start, count in RANGES:
        covered.update(range(start, start + count))
    missing = [cp for cp in best if not (0xE000 <= cp <= 0xF8FE) and cp not in covered]
    if missing:
        sys.exit("code points outside the ranges: " + ", ".join("U+%04X" % c for c in missing[:10]))
    return out, best


def check(rows, inv):
    """Every code point of the forward table converts back to a code that
    maps to the same code point."""
    fwd = {}
    for lead, row in zip(LEADS, rows):
        for i, cp in enumerate(row):
            if cp:
                fwd[lead << 8 | (0x40 + i)] = cp

    def encode(cp):
        if 0xE000 <= cp <= 0xF8FE:
            d = cp - 0xE000
            t = 0x40 + d % 188
            if d % 188 > 62:
                t += 1
            return (0xF0 + d // 188) << 8 | t
        for start, count in RANGES:
            if start > cp:
                break
            if cp < start + count:
                at = 0
                for s, c in RANGES:
                    if s == start:
                        break
                    at += c
                at = (at + cp - start) * 2
                return inv[at] << 8 | inv[at + 1]
        return 0

    for code, cp in fwd.items():
        back = encode(cp)
        if fwd.get(back) != cp:
            sys.exit("U+%04X from %04X encodes to %04X" % (cp, code, back))
    for cp, want in ((0x2170, 0xFA40), (0x2160, 0x8754), (0xFFE2, 0x81CA), (0xE0BC, 0xF140), (0x3041, 0x829F)):
        if encode(cp) != want:
            sys.exit("U+%04X gives %04X, not %04X" % (cp, encode(cp), want))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: gen_sjis_tables.py <output.cpp>")
    rows = forward()
    inv, _ = inverse(rows)
    check(rows, inv)
    lines = [
        "// Shift-JIS <-> UTF-16 tables, written by tools/sjis/gen_sjis_tables.py.",
        "// Do not edit; run the script again instead.",
        '#include "std_sjis.h"',
        "",
        "const u16 sjis2unicode_array[STD_SJIS_LEAD_ROWS][STD_SJIS_TRAIL_COUNT] = {",
    ]
    for row in rows:
        lines.append("  {")
        for i in range(0, len(row), 12):
            lines.append("    " + " ".join("0x%04X," % v for v in row[i : i + 12]))
        lines.append("  },")
    lines.append("};")
    lines.append("")
    lines.append("const u8 unicode2sjis_array[STD_UNICODE_TO_SJIS_COUNT * 2] = {")
    for i in range(0, len(inv), 16):
        lines.append("  " + " ".join("0x%02X," % v for v in inv[i : i + 16]))
    lines.append("};")
    tmp = sys.argv[1] + ".tmp"
    with open(tmp, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(tmp, sys.argv[1])


if __name__ == "__main__":
    main()
