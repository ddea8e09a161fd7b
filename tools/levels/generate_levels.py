#!/usr/bin/env python3
"""Builds the level catalogue resources/Level/level_data from theme_pools.txt.

The output depends only on the pools and the seed, so running this again gives
the same file byte for byte. Standard library only.

Difficulty rises with the level number: the first levels have three words of
three or four letters (about 10 letters), later ones up to eight words and
about 60 letters, never more than 64.
"""

import argparse
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

LEVEL_COUNT = 1000
RAMP_LEVELS = 850        # level from which sizes stop growing
FIRST_LETTERS = 10
LAST_LETTERS = 60
MAX_LETTERS = 64
MIN_WORD, MAX_WORD = 3, 10
MIN_WORDS, MAX_WORDS = 3, 8
SHORT_LEVELS = 20        # levels whose words have at most four letters
THEME_COOLDOWN = 25      # levels before a theme may come back
SEED = 0x5A51


class Rng:
    """splitmix64: fixed, so the catalogue does not depend on Python's generator."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def below(self, n):
        return self.next() % n

    def shuffle(self, items):
        for i in range(len(items) - 1, 0, -1):
            j = self.below(i + 1)
            items[i], items[j] = items[j], items[i]


def read_pools(path):
    pools = []
    with open(path, encoding="utf-8") as handle:
        for number, raw in enumerate(handle, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            header = re.fullmatch(r"\[(.+)\]", line)
            if header:
                pools.append((header.group(1).strip(), []))
                continue
            if not pools:
                sys.exit(f"{path}:{number}: words before the first theme")
            for word in line.split():
                if not re.fullmatch(r"[A-Z]+", word):
                    sys.exit(f"{path}:{number}: '{word}' is not upper-case A-Z")
                if word in pools[-1][1]:
                    sys.exit(f"{path}:{number}: '{word}' twice in '{pools[-1][0]}'")
                pools[-1][1].append(word)
    names = [name for name, _ in pools]
    if len(set(names)) != len(names):
        sys.exit(f"{path}: a theme appears twice")
    return pools


def targets(level, rng):
    """(word count, letter total, longest word allowed) for one level."""
    progress = min(1.0, level / RAMP_LEVELS)
    letters = FIRST_LETTERS + (LAST_LETTERS - FIRST_LETTERS) * progress
    words = MIN_WORDS + math.floor((MAX_WORDS - MIN_WORDS) * progress + 0.5)
    if level < 10:
        letters += rng.below(2)
    else:
        letters += rng.below(6) - 3
    letters = min(int(round(letters)), MAX_LETTERS - 2)
    if level < SHORT_LEVELS:
        longest = 4
    else:
        longest = min(MAX_WORD, 5 + (level - SHORT_LEVELS) // 25)
    return words, letters, longest


def nested(words):
    # An answer inside another would let the player spell it over the other's cells.
    return any(a != b and a in b for a in words for b in words)


class Picker:
    def __init__(self, pools, rng):
        self.pools = pools
        self.rng = rng
        self.theme_uses = [0] * len(pools)
        self.last_used = [-10**9] * len(pools)
        self.word_uses = {}
        self.used_sets = set()

    def feasible(self, index, count, letters, longest, slack):
        lengths = sorted(len(w) for w in self.pools[index][1] if MIN_WORD <= len(w) <= longest)
        if len(lengths) < count:
            return False
        return sum(lengths[:count]) <= letters + slack and sum(lengths[-count:]) >= letters - slack

    def choose_words(self, index, count, letters, longest, slack):
        name, pool = self.pools[index]
        eligible = [w for w in pool if MIN_WORD <= len(w) <= longest]
        best, best_score = None, None
        for _ in range(200):
            order = eligible[:]
            self.rng.shuffle(order)
            chosen, rest = order[:count], order[count:]
            # Swap words until the total is as close to the target as it gets.
            for _ in range(40):
                gap = letters - sum(map(len, chosen))
                if gap == 0:
                    break
                swaps = [(abs(gap - (len(r) - len(c))), i, j)
                         for i, c in enumerate(chosen) for j, r in enumerate(rest)]
                if not swaps:
                    break
                score, i, j = min(swaps)
                if score >= abs(gap):
                    break
                chosen[i], rest[j] = rest[j], chosen[i]
            total = sum(map(len, chosen))
            key = (name, frozenset(chosen))
            if abs(total - letters) > slack or total > MAX_LETTERS:
                continue
            if key in self.used_sets or nested(chosen):
                continue
            reuse = sum(self.word_uses.get((name, w), 0) for w in chosen)
            score = abs(total - letters) * 4 + reuse
            if best_score is None or score < best_score:
                best, best_score = chosen, score
        return best

    def pick(self, level, count, letters, longest):
        for slack, cooldown in ((2, THEME_COOLDOWN), (3, THEME_COOLDOWN), (4, 8), (6, 1)):
            candidates = [i for i in range(len(self.pools))
                          if level - self.last_used[i] > cooldown
                          and self.feasible(i, count, letters, longest, slack)]
            if not candidates:
                continue
            # Least used themes first; the first round goes in file order so the
            # opening levels get the most familiar themes.
            if min(self.theme_uses[i] for i in candidates) > 0:
                self.rng.shuffle(candidates)
            candidates.sort(key=lambda i: self.theme_uses[i])
            for index in candidates[:40]:
                words = self.choose_words(index, count, letters, longest, slack)
                if words:
                    name = self.pools[index][0]
                    self.theme_uses[index] += 1
                    self.last_used[index] = level
                    self.used_sets.add((name, frozenset(words)))
                    for w in words:
                        self.word_uses[(name, w)] = self.word_uses.get((name, w), 0) + 1
                    return name, sorted(words, key=lambda w: (len(w), w))
        sys.exit(f"level {level}: no theme can give {count} words of about {letters} letters")


def generate(pools, count, seed):
    rng = Rng(seed)
    picker = Picker(pools, rng)
    levels = []
    for level in range(count):
        words, letters, longest = targets(level, rng)
        levels.append((level,) + picker.pick(level, words, letters, longest))
    return levels


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pools", default=os.path.join(HERE, "theme_pools.txt"))
    parser.add_argument("--output", default=os.path.join(ROOT, "resources", "Level", "level_data"))
    parser.add_argument("--count", type=int, default=LEVEL_COUNT)
    parser.add_argument("--seed", type=int, default=SEED)
    args = parser.parse_args(argv)

    pools = read_pools(args.pools)
    levels = generate(pools, args.count, args.seed)
    lines = [
        "# Level catalogue: <level>\\t<theme>\\t<answers joined by |>, levels from 0.",
        "# Generated by tools/levels/generate_levels.py from tools/levels/theme_pools.txt;",
        "# edit the pools and run the generator again rather than editing this file.",
    ]
    lines += [f"{level}\t{theme}\t{'|'.join(words)}" for level, theme, words in levels]
    with open(args.output, "w", encoding="utf-8", newline="\n") as handle:
        handle.write("\n".join(lines) + "\n")
    themes = len({theme for _, theme, _ in levels})
    print(f"{args.output}: {len(levels)} levels, {themes} themes")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
