#!/usr/bin/env python3
"""Builds the cash ladders resources/Level/base.

Three ladders, "#" between them; each is "key|amount|key|amount|...", the key
being the count of levels completed while cash is on and the amount the dollars
paid for it. The text has no spaces or line breaks at all: the game splits it
on "#" and "|" and parses every piece as it stands.

Amounts are whole cents and never grow along a ladder; the sum passes the
100-dollar cash-out threshold only after several hundred levels.
"""

import argparse
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
THRESHOLD_CENTS = 100 * 100

# (first cents, last cents, decay in levels, [(up to key, every n levels), ...])
# Every ladder runs to the last level of the catalogue, paying less often late on.
LADDERS = (
    # Every level pays, a gentle slope.
    (45, 5, 170, [(1500, 1), (5000, 4)]),
    # A generous start, then payments every second and later every fourth level.
    (150, 8, 50, [(100, 1), (1000, 2), (2000, 4), (5000, 8)]),
    # Every level, a smaller start and slower decay, the longest road to the threshold.
    (28, 5, 260, [(1800, 1), (5000, 4)]),
)


def ladder_pairs(first, last, decay, schedule):
    pairs, key = [], 1
    for end, step in schedule:
        while key <= end:
            cents = last + round((first - last) * math.exp(-(key - 1) / decay))
            pairs.append((key, cents))
            key += step
    return pairs


def dollars(cents):
    return f"{cents // 100}.{cents % 100:02d}"


def crossing(pairs):
    total = 0
    for key, cents in pairs:
        total += cents
        if total >= THRESHOLD_CENTS:
            return key
    return None


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", default=os.path.join(ROOT, "resources", "Level", "base"))
    args = parser.parse_args(argv)

    texts = []
    for number, params in enumerate(LADDERS):
        pairs = ladder_pairs(*params)
        key = crossing(pairs)
        if key is None:
            sys.exit(f"ladder {number} never reaches the threshold")
        total = sum(cents for _, cents in pairs)
        print(f"ladder {number}: {len(pairs)} payments up to level {pairs[-1][0]}, "
              f"100 dollars at level {key}, {dollars(total)} in all")
        texts.append("|".join(f"{k}|{dollars(c)}" for k, c in pairs))
    with open(args.output, "w", encoding="ascii", newline="") as handle:
        handle.write("#".join(texts))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
