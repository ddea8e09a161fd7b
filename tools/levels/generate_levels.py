#!/usr/bin/env python3
"""Builds the level catalogue resources/Level/level_data from the topic pools.

The output depends only on the pools, the word lists, the database and the seed, so
running this again gives the same file byte for byte. Standard library only.

Difficulty rises with the level number: the first levels have three words of three
or four letters (about 10 letters), later ones eight words of 49 to 63 letters,
never more than 64; the longest word allowed grows, and so does the
rarest: the opening uses only the commonest words (SCOWL size 20), the late game
reaches size 50.

Every level keeps the rules tools/levels/check_catalogue.py checks: answers do not
contain one another (nor backwards), do not name one thing twice, do not repeat the
topic's title, do not come back within ANSWER_COOLDOWN levels, and no level shares
more than half of its answers with any earlier one; topics of one family stay
FAMILY_GAP levels apart.
"""

import argparse
import math
import os
import sqlite3
import sys
import time
import zlib

import content

LEVEL_COUNT = 5000
RAMP_LEVELS = 850        # level from which the word count stops growing
FIRST_LETTERS = 10
RAMP_LETTERS = 58        # letters at RAMP_LEVELS; they grow slowly on to LAST_LETTERS
LAST_LETTERS = 59
LETTER_SPREAD = 5        # late levels take their centre +- 7 letters
MAX_LETTERS = 64
MIN_WORDS, MAX_WORDS = 3, 8
SHORT_LEVELS = 20        # levels whose words have at most four letters
ANSWER_COOLDOWN = content.ANSWER_COOLDOWN
FAMILY_GAP = content.FAMILY_GAP
MIN_TOPIC_WORDS = 13     # fewer usable words cannot carry a topic through several levels
BLOCK = 100              # levels over which the letter count must not fall back
SHORT_WORDPLAY_GAP = 50  # levels between two levels of short wordplay
TOPIC_REST = 10          # a topic that could not make a level waits this long to try again
WORDPLAY_FROM = 30       # wordplay topics wait until the player knows the game
# Each level favours words near its target SCOWL size, which rises from the commonest (10)
# to LAST_TARGET_SIZE at the last level: a word counts as used up to this many times more
# the further it is from the target, so the rarity curve rises while every word still takes
# its turn. The rarer sizes are few in the pools: past level 3,000 the mean levels off.
RARITY_PULL = 8.0
LAST_TARGET_SIZE = 40
RATE_START = 1000
LAST_STEP_SPREAD = 1500  # levels over which the rarest words come in        # levels a word's use rate is judged over at least
SEED = 15  # the catalogue this lays out from the current pools passes every check, the rarity curve included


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


rarest_allowed = content.rarest_allowed


def is_wordplay(topic):
    return content.is_wordplay(topic.family)


def targets(level, rng):
    """(word count, fewest letters, most letters, longest word, rarest size) for one level.
    The letter total may take any value in its range, which grows with the level, so a
    topic can show its short words as well as its long ones."""
    progress = min(1.0, level / RAMP_LEVELS)
    centre = FIRST_LETTERS + (RAMP_LETTERS - FIRST_LETTERS) * progress
    if level > RAMP_LEVELS:
        centre += (LAST_LETTERS - RAMP_LETTERS) * (level - RAMP_LEVELS) / (LEVEL_COUNT - RAMP_LEVELS)
    words = MIN_WORDS + math.floor((MAX_WORDS - MIN_WORDS) * progress + 0.5)
    if level < 10:
        low, high = 9, 12
    else:
        spread = 2 + round(LETTER_SPREAD * progress)
        centre += rng.below(3) - 1
        low, high = int(round(centre)) - spread, min(int(round(centre)) + spread, MAX_LETTERS - 2)
    if level < SHORT_LEVELS:
        longest = 4
    else:
        longest = min(content.MAX_WORD, 5 + (level - SHORT_LEVELS) // 25)
    return words, low, high, longest, rarest_allowed(level)


def defined_words(db_path):
    uri = "file:" + os.path.abspath(db_path) + "?mode=ro"
    connection = sqlite3.connect(uri, uri=True)
    try:
        return {row[0] for row in connection.execute(
            "SELECT word FROM dict_extra WHERE definition IS NOT NULL AND definition <> ''")}
    finally:
        connection.close()


def usable_topics(topics, sizes, defined, british, blocked, report):
    """Topics with the words that may be answers; words and topics left out are reported."""
    kept = []
    for topic in topics:
        words, dropped = [], []
        for word in topic.words:
            reason = None
            if not content.MIN_WORD <= len(word) <= content.MAX_WORD:
                reason = "length"
            elif word not in sizes:
                reason = "not common"
            elif defined is not None and word not in defined:
                reason = "no definition"
            elif word in british:
                reason = "British"
            elif word in blocked:
                reason = "blocked"
            elif content.repeats_title(word, topic.title, sizes):
                reason = "repeats title"
            if reason:
                dropped.append(f"{word} ({reason})")
            else:
                words.append(word)
        if dropped:
            report.append(f"{topic.where} [{topic.title}]: left out {', '.join(dropped)}")
        if len(words) < MIN_TOPIC_WORDS:
            report.append(f"{topic.where} [{topic.title}]: only {len(words)} usable words, topic left out")
            continue
        kept.append(content.Topic(topic.title, topic.family, topic.anchors, words, topic.where))
    return kept


class Picker:
    def __init__(self, topics, sizes, same_thing, rng):
        self.topics = topics
        self.sizes = sizes
        self.same_thing = same_thing
        self.rng = rng
        self.topic_uses = [0] * len(topics)
        # Letters of a topic's eight longest words, in steps of eight.
        self.capacity = [sum(sorted(map(len, t.words))[-MAX_WORDS:]) // 8 for t in topics]
        self.family_last = {}
        self.word_last = {}
        self.word_uses = {}
        self.levels_with = {}      # answer -> levels holding it
        self.level_sets = {}       # the same as sets
        self.clash_cache = {}
        self.first_level = {}
        self.short_last = -10**9     # the last level of short wordplay
        self.resting = {}          # topic -> level before which it is not tried again

    def clashes_of(self, index):
        """Word -> the words of the same topic it may not share a level with (one spelt
        inside the other, or both naming one thing); worked out once per topic."""
        if index not in self.clash_cache:
            words = self.topics[index].words
            table = {w: set() for w in words}
            for i, a in enumerate(words):
                for b in words[i + 1:]:
                    if content.contains_either_way(a, b) or self.same_thing(a, b):
                        table[a].add(b)
                        table[b].add(a)
            self.clash_cache[index] = table
        return self.clash_cache[index]

    def eligible(self, index, level, longest, rarest):
        return [w for w in self.topics[index].words
                if len(w) <= longest and self.sizes[w] <= rarest and level >= self.allowed_from(w)
                and level - self.word_last.get(w, -10**9) > ANSWER_COOLDOWN]

    @staticmethod
    def feasible(words, count, low, high):
        if len(words) < count:
            return False
        lengths = sorted(len(w) for w in words)
        return sum(lengths[:count]) <= high and sum(lengths[-count:]) >= low

    def shares(self, chosen):
        counts = {}
        for word in chosen:
            for other in self.levels_with.get(word, ()):
                counts[other] = counts.get(other, 0) + 1
        return counts

    def allowed_from(self, word):
        """The first level that may show the word: words of a newly allowed size come in
        one by one over the levels up to the next step, not all at once."""
        if word not in self.first_level:
            steps = content.RARITY_STEPS
            i = next(i for i, (_, size) in enumerate(steps) if size >= self.sizes[word])
            start = steps[i][0]
            end = steps[i + 1][0] if i + 1 < len(steps) else start + LAST_STEP_SPREAD
            spread = 0 if i == 0 else end - start
            self.first_level[word] = start + zlib.crc32(word.encode()) % max(1, spread)
        return self.first_level[word]

    def use_rate(self, word, level):
        """Uses per LEVEL_COUNT levels since the word was first allowed: a rarer word let in
        late is not used in a burst to catch up with the others."""
        return self.word_uses.get(word, 0) * LEVEL_COUNT / (level - self.allowed_from(word) + RATE_START)

    def build(self, words, count, low, high, target, clashes, level):
        """One randomised attempt: less used words first, none that would make the level share
        more than half its answers with an earlier one, then swaps into the letter range.
        `counts` keeps, for every earlier level, how many of the chosen words it holds."""
        limit = count // 2
        keyed = [(self.use_rate(w, level) + RARITY_PULL * abs(target - self.sizes[w]) / 40,
                  self.rng.below(1 << 30), w) for w in words]
        keyed.sort()
        order = [w for _, _, w in keyed]
        chosen, counts = [], {}
        for word in order:
            if len(chosen) == count:
                break
            earlier = self.levels_with.get(word, ())
            if any(counts.get(other, 0) >= limit for other in earlier):
                continue
            if not clashes[word].isdisjoint(chosen):
                continue
            chosen.append(word)
            for other in earlier:
                counts[other] = counts.get(other, 0) + 1
        if len(chosen) < count:
            return None
        rest = [w for w in order if w not in chosen]
        for _ in range(12):
            total = sum(map(len, chosen))
            gap = low - total if total < low else high - total if total > high else 0
            if gap == 0:
                break
            swaps = sorted((abs(gap - (len(new) - len(old))), i, j)
                           for i, old in enumerate(chosen) for j, new in enumerate(rest)
                           if abs(gap - (len(new) - len(old))) < abs(gap))
            for _, i, j in swaps:
                old, new = chosen[i], rest[j]
                others = [c for k, c in enumerate(chosen) if k != i]
                if not clashes[new].isdisjoint(others):
                    continue
                leaving = self.level_sets.get(old, ())
                if any(counts.get(other, 0) + 1 - (other in leaving) > limit
                       for other in self.levels_with.get(new, ())):
                    continue
                for other in self.levels_with.get(old, ()):
                    counts[other] -= 1
                for other in self.levels_with.get(new, ()):
                    counts[other] = counts.get(other, 0) + 1
                chosen[i], rest[j] = new, old
                break
            else:
                break
        return chosen

    def choose_words(self, words, count, low, high, target, clashes, level):
        limit = count // 2
        for _ in range(12):
            chosen = self.build(words, count, low, high, target, clashes, level)
            if chosen is None:
                return None
            total = sum(map(len, chosen))
            if low <= total <= min(high, MAX_LETTERS) and max(self.shares(chosen).values(), default=0) <= limit:
                return chosen
        return None

    def pick(self, level, count, low, high, longest, rarest):
        target = 10 + (LAST_TARGET_SIZE - 10) * level / LEVEL_COUNT
        # Least used topics first, then those of shorter words, which only small levels can
        # carry, ties broken at random; in the opening the file order breaks them, so the
        # first levels get the most familiar topics.
        if level < 60:
            order = sorted(range(len(self.topics)), key=lambda i: (self.topic_uses[i], i))
        else:
            keys = [(self.topic_uses[i], self.capacity[i], self.rng.below(1 << 30)) for i in range(len(self.topics))]
            order = sorted(range(len(self.topics)), key=keys.__getitem__)
        failed = set()
        for widen in (0,) if level < 10 else (0, 2, 4):
            for index in order:
                topic = self.topics[index]
                if self.resting.get(index, 0) > level:
                    continue
                if level - self.family_last.get(topic.family, -10**9) < FAMILY_GAP:
                    continue
                if is_wordplay(topic) and level < WORDPLAY_FROM:
                    continue
                words = self.eligible(index, level, longest, rarest)
                # Wordplay of short words (one letter changed) is hard in its own way: it
                # keeps the level's word count, not its letter count; now and then only, so
                # the letter count of a stretch of levels still grows.
                short_ok = is_wordplay(topic) and level - self.short_last >= SHORT_WORDPLAY_GAP
                floor = count * content.MIN_WORD if short_ok else low - widen
                if not self.feasible(words, count, floor, high + widen):
                    continue
                chosen = self.choose_words(words, count, floor, high + widen, target, self.clashes_of(index), level)
                if chosen:
                    self.record(level, index, chosen)
                    if sum(map(len, chosen)) < low - widen:
                        self.short_last = level
                    for other in failed:
                        self.resting[other] = level + TOPIC_REST
                    return topic.title, sorted(chosen, key=lambda w: (len(w), w))
                failed.add(index)
        sys.exit(f"level {level}: no topic can give {count} words of {low} to {high} letters")

    def record(self, level, index, chosen):
        self.topic_uses[index] += 1
        self.family_last[self.topics[index].family] = level
        for word in chosen:
            self.word_last[word] = level
            self.word_uses[word] = self.word_uses.get(word, 0) + 1
            self.levels_with.setdefault(word, []).append(level)
            self.level_sets.setdefault(word, set()).add(level)


def catch_up(letters, level):
    """Letters to add to a level's fewest while its block of BLOCK levels runs behind the
    block before (by more than half a letter on average), so difficulty never slips back."""
    start = level - level % BLOCK
    done = letters[start:level]
    if start < BLOCK or len(done) < BLOCK // 10:
        return 0
    behind = sum(letters[start - BLOCK:start]) / BLOCK - 0.5 - sum(done) / len(done)
    return 0 if behind <= 0 else min(4, math.ceil(2 * behind))


def generate(topics, sizes, same_thing, count, seed, progress=False):
    rng = Rng(seed)
    picker = Picker(topics, sizes, same_thing, rng)
    levels = []
    started = time.monotonic()
    letters = []
    for level in range(count):
        words, low, high, longest, rarest = targets(level, rng)
        low = min(high, low + catch_up(letters, level))
        if level < len(content.OPENING):
            title, chosen = content.OPENING[level]
            picker.record(level, next(i for i, t in enumerate(topics) if t.title == title), chosen)
            levels.append((level, title, list(chosen)))
        else:
            levels.append((level,) + picker.pick(level, words, low, high, longest, rarest))
        letters.append(sum(map(len, levels[-1][2])))
        if progress and level % 500 == 499:
            print(f"level {level + 1}: {time.monotonic() - started:.0f} s", file=sys.stderr)
    return levels


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pools", nargs="*", help="pool files (default: tools/levels/pools/*.txt)")
    parser.add_argument("--db", default=os.path.join(content.ROOT, "resources", "db", "config.db"),
                        help="content database; answers need a definition there")
    parser.add_argument("--output", default=os.path.join(content.ROOT, "resources", "Level", "level_data"))
    parser.add_argument("--count", type=int, default=LEVEL_COUNT)
    parser.add_argument("--seed", type=int, default=SEED)
    parser.add_argument("--verbose", action="store_true", help="list the words and topics left out")
    args = parser.parse_args(argv)

    try:
        topics = content.read_pools(args.pools or content.pool_files())
    except ValueError as error:
        sys.exit(str(error))
    sizes = content.scowl_sizes()
    if not sizes:
        sys.exit(f"no SCOWL word lists in {content.SCOWL_DIR} (Debian package scowl)")
    defined = defined_words(args.db) if os.path.exists(args.db) else None
    british = set(content.read_word_list(os.path.join(content.HERE, "british_words.txt")))
    report = []
    topics = usable_topics(topics, sizes, defined, british, content.blocked_words(), report)
    if args.verbose:
        print("\n".join(report))
    same_thing = content.SameThing({w for t in topics for w in t.words})
    levels = generate(topics, sizes, same_thing, args.count, args.seed, args.verbose)
    lines = [
        "# Level catalogue: <level>\\t<topic>\\t<answers joined by |>, levels from 0.",
        "# Generated by tools/levels/generate_levels.py from tools/levels/pools/*.txt;",
        "# edit the pools and run the generator again rather than editing this file.",
    ]
    lines += [f"{level}\t{title}\t{'|'.join(words)}" for level, title, words in levels]
    with open(args.output, "w", encoding="utf-8", newline="\n") as handle:
        handle.write("\n".join(lines) + "\n")
    used = len({title for _, title, _ in levels})
    answers = len({w for _, _, words in levels for w in words})
    print(f"{args.output}: {len(levels)} levels, {used} of {len(topics)} topics, {answers} distinct answers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
