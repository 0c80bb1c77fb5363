#!/usr/bin/env python3
"""Region checks of the window's screenshots (RGB PNG, read by ../page/png_regions.py).

  shots.py CHECK...

  has=FILE:RRGGBB@L,T,R,B       some pixel of the box is that colour (within 24 per channel)
  lacks=FILE:RRGGBB@L,T,R,B     no pixel of the box is
  ink=FILE:N@L,T,R,B            at least N pixels of the box are dark
  differ=FILE,FILE@L,T,R,B      the box is not the same in both pictures
  same=FILE,FILE@L,T,R,B        the box is the same in both
Exits 1 naming each check that fails.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'page'))
from png_regions import pixels, read_png  # noqa: E402

shots = {}


def shot(path):
    if path not in shots:
        shots[path] = read_png(path)
    return shots[path]


def near(p, want):
    return all(abs(p[i] - want[i]) <= 24 for i in range(3))


def main():
    failed = []
    for check in sys.argv[1:]:
        name, _, rest = check.partition('=')
        files, _, box = rest.partition('@')
        if name in ('has', 'lacks', 'ink'):
            path, _, value = files.partition(':')
            found = list(pixels(shot(path), box))
            if name == 'ink':
                dark = sum(1 for p in found if sum(p) < 3 * 110)
                ok = dark >= int(value)
            else:
                want = tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))
                ok = any(near(p, want) for p in found) == (name == 'has')
        elif name in ('differ', 'same'):
            first, _, second = files.partition(',')
            equal = list(pixels(shot(first), box)) == list(pixels(shot(second), box))
            ok = equal == (name == 'same')
        else:
            ok = False
        if not ok:
            failed.append(check)
    for line in failed:
        print(f'shots.py: fails: {line}', file=sys.stderr)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
