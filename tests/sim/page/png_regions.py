#!/usr/bin/env python3
"""Checks regions of a screenshot (8-bit RGB or RGBA PNG, as Chromium writes it).

  png_regions.py SHOT.png CHECK...

A check is one of
  size=W,H                      the picture is W x H
  colour=RRGGBB@L,T,R,B         some pixel of the box is that colour (within 24 per channel)
  ink=N@L,T,R,B                 at least N pixels of the box are dark (text, lines)
Exits 1 naming each check that fails.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise SystemExit(f'{path}: not a PNG file')
    pos, idat, width = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise SystemExit(f'{path}: only 8-bit RGB/RGBA, not interlaced, is read here')
            channels = 3 if colour == 2 else 4
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def pixels(shot, box):
    width, height, channels, rows = shot
    left, top, right, bottom = (int(v) for v in box.split(','))
    for y in range(max(0, top), min(height, bottom)):
        row = rows[y]
        for x in range(max(0, left), min(width, right)):
            yield row[x * channels], row[x * channels + 1], row[x * channels + 2]


def main():
    shot = read_png(sys.argv[1])
    failed = []
    for check in sys.argv[2:]:
        name, _, rest = check.partition('=')
        if name == 'size':
            want = tuple(int(v) for v in rest.split(','))
            if (shot[0], shot[1]) != want:
                failed.append(f'{check}: the picture is {shot[0]}x{shot[1]}')
        elif name == 'colour':
            hexcode, _, box = rest.partition('@')
            want = tuple(int(hexcode[i:i + 2], 16) for i in (0, 2, 4))
            if not any(all(abs(p[i] - want[i]) <= 24 for i in range(3)) for p in pixels(shot, box)):
                failed.append(f'{check}: no pixel of that colour there')
        elif name == 'ink':
            count, _, box = rest.partition('@')
            dark = sum(1 for p in pixels(shot, box) if sum(p) < 3 * 110)
            if dark < int(count):
                failed.append(f'{check}: only {dark} dark pixels there')
        else:
            failed.append(f'{check}: unknown check')
    for line in failed:
        print(f'{sys.argv[1]}: {line}', file=sys.stderr)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
