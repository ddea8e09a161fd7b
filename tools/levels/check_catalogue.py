#!/usr/bin/env python3
"""Checks the level catalogue (and optionally the cash ladders) before they ship.

Usage: check_catalogue.py [CATALOGUE] [--db config.db] [--ladder base] [--pools FILE...]

Catalogue lines are "<level>\\t<theme>\\t<answers joined by |>"; "#" lines are
comments and blank lines are skipped. Every problem is printed as
"file:line: message"; the exit status is 1 when there is any, 77 when the word lists
the answer rules need (SCOWL, WordNet) are not installed. Standard library only.

Answer rules: no level shares more than half its answers with an earlier level; no
answer is spelt inside another of its level, forwards or backwards; an answer does
not come back within ANSWER_COOLDOWN levels; no answer repeats its topic's title; no
level names one thing twice; topics of one family (from the pools) stay FAMILY_GAP
levels apart; no answer is rarer than its level allows and the mean rarity of a block
of levels rises, levelling off late.
"""

import argparse
import collections
import os
import re
import sqlite3
import sys
from decimal import Decimal, InvalidOperation

import content

HERE = content.HERE
ROOT = content.ROOT
SKIPPED = 77

MIN_LEVELS = 5000
MIN_TOPICS, MIN_WORDPLAY_TOPICS = 1000, 100
# Rarity, judged on blocks of levels: a block's mean SCOWL size may fall below the highest
# before it by at most RARITY_SLACK (the pools hold few rare words, so the curve levels off
# late), and the last block is rarer than the first by at least RARITY_RISE.
RARITY_BLOCK, RARITY_SLACK, RARITY_RISE = 500, 1.5, 8.0
MIN_WORDS, MAX_WORDS = 3, 8
MIN_WORD, MAX_WORD = 3, 10
MAX_LETTERS = 64
MAX_THEME = content.MAX_TITLE
# The opening levels: three words of three or four letters.
OPENING_LEVELS, OPENING_WORD, OPENING_LETTERS = 10, 4, 12
# Difficulty, judged on blocks of levels: a block's mean letter count may fall
# below the one before by at most this much.
BLOCK, BLOCK_SLACK = 100, 1.0
# The last block must be big.
LAST_MIN_WORDS, LAST_MIN_LETTERS = 7.0, 50.0
THRESHOLD = Decimal(100)
MIN_THRESHOLD_LEVEL = 500

WORD_RE = re.compile(r"[A-Z]+")
KEY_RE = re.compile(r"[1-9][0-9]*")
AMOUNT_RE = re.compile(r"[0-9]+\.[0-9]{1,4}")


class Report:
    def __init__(self):
        self.problems = []

    def add(self, where, message):
        self.problems.append(f"{where}: {message}")


def read_catalogue(path, report):
    """[(line number, level, theme, [answers])] for the well-formed lines."""
    levels = []
    with open(path, encoding="utf-8") as handle:
        for number, raw in enumerate(handle, 1):
            line = raw.rstrip("\n").rstrip("\r")
            where = f"{path}:{number}"
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != 3:
                report.add(where, f"expected 3 tab-separated fields, found {len(fields)}")
                continue
            level, theme, answers = fields
            if not re.fullmatch(r"0|[1-9][0-9]*", level):
                report.add(where, f"level number '{level}' is not a decimal integer")
                continue
            levels.append((number, int(level), theme, answers.split("|")))
    return levels


def check_levels(path, levels, report):
    if len(levels) < MIN_LEVELS:
        report.add(path, f"{len(levels)} levels, at least {MIN_LEVELS} needed")
    seen_sets, seen_numbers, expected = {}, {}, 0
    for index, (number, level, theme, answers) in enumerate(levels):
        where = f"{path}:{number}"
        if level in seen_numbers:
            report.add(where, f"level {level} again, first on line {seen_numbers[level]}")
        elif level != expected:
            report.add(where, f"level {level} where {expected} was expected (numbers run from 0 without gaps)")
        seen_numbers.setdefault(level, number)
        expected = level + 1
        if not content.TITLE_RE.fullmatch(theme) or len(theme) > MAX_THEME or theme != theme.strip():
            report.add(where, f"theme '{theme}' must be letters, spaces, ' & - and at most {MAX_THEME} characters")
        if not MIN_WORDS <= len(answers) <= MAX_WORDS:
            report.add(where, f"{len(answers)} answers, expected {MIN_WORDS} to {MAX_WORDS}")
        for word in answers:
            if not WORD_RE.fullmatch(word):
                report.add(where, f"answer '{word}' is not upper-case A-Z")
            elif not MIN_WORD <= len(word) <= MAX_WORD:
                report.add(where, f"answer '{word}' has {len(word)} letters, expected {MIN_WORD} to {MAX_WORD}")
        repeated = sorted({w for w in answers if answers.count(w) > 1})
        if repeated:
            report.add(where, f"answers repeated in the level: {', '.join(repeated)}")
        letters = sum(len(w) for w in answers)
        if letters > MAX_LETTERS:
            report.add(where, f"{letters} letters in all, at most {MAX_LETTERS} fit the board")
        if index < OPENING_LEVELS and (len(answers) != 3 or letters > OPENING_LETTERS
                                       or any(len(w) > OPENING_WORD for w in answers)):
            report.add(where, f"opening level {level} must have 3 answers of at most "
                              f"{OPENING_WORD} letters, {OPENING_LETTERS} letters in all")
        key = (theme, frozenset(answers))
        if key in seen_sets:
            report.add(where, f"same theme and answers as level {seen_sets[key]}")
        else:
            seen_sets[key] = level

    blocks = [levels[i:i + BLOCK] for i in range(0, len(levels) - len(levels) % BLOCK, BLOCK)]
    means = [sum(sum(len(w) for w in a) for _, _, _, a in b) / len(b) for b in blocks]
    for i in range(1, len(means)):
        if means[i] < means[i - 1] - BLOCK_SLACK:
            report.add(path, f"levels {i * BLOCK}-{i * BLOCK + BLOCK - 1} average {means[i]:.1f} letters, "
                             f"below {means[i - 1]:.1f} of the block before")
    if blocks:
        last = blocks[-1]
        words = sum(len(a) for _, _, _, a in last) / len(last)
        if words < LAST_MIN_WORDS or means[-1] < LAST_MIN_LETTERS:
            report.add(path, f"the last {BLOCK} levels average {words:.1f} answers and {means[-1]:.1f} "
                             f"letters, expected at least {LAST_MIN_WORDS} and {LAST_MIN_LETTERS}")
    return means


def topic_families(pool_paths, report):
    """Title -> family of every pool topic."""
    try:
        return {t.title: t.family for t in content.read_pools(pool_paths)}
    except (OSError, ValueError) as error:
        report.add("pools", str(error))
        return {}


def check_answer_rules(path, levels, families, sizes, same_thing, report):
    """The rules that keep the catalogue from repeating itself; returns the figures."""
    levels_with = collections.defaultdict(list)   # answer -> earlier levels holding it
    family_last, highest_share = {}, (0.0, None)
    for number, level, theme, answers in levels:
        where = f"{path}:{number}"
        shared = collections.Counter(other for w in set(answers) for other in levels_with[w])
        if shared:
            other, count = max(shared.items(), key=lambda item: (item[1], -item[0]))
            share = count / len(answers)
            if share > highest_share[0]:
                highest_share = (share, (level, other))
            if 2 * count > len(answers):
                report.add(where, f"level {level} shares {count} of {len(answers)} answers with level {other}")
        for i, a in enumerate(answers):
            for b in answers[i + 1:]:
                if a != b and content.contains_either_way(a, b):
                    report.add(where, f"level {level}: {a} and {b}, one is spelt inside the other")
                elif a != b and same_thing(a, b):
                    report.add(where, f"level {level}: {a} and {b} name the same thing")
            earlier = levels_with[a]
            if earlier and level - earlier[-1] <= content.ANSWER_COOLDOWN:
                report.add(where, f"level {level}: {a} was an answer at level {earlier[-1]}, "
                                  f"at most {content.ANSWER_COOLDOWN} levels before")
            if content.repeats_title(a, theme, sizes):
                report.add(where, f"level {level}: {a} repeats the title '{theme}'")
            if a not in sizes:
                report.add(where, f"level {level}: {a} is rarer than SCOWL size {content.SCOWL_SIZES[-1]}")
            elif sizes[a] > content.rarest_allowed(level) and content.OPENING[level:level + 1] != ((theme, tuple(answers)),):
                report.add(where, f"level {level}: {a} (SCOWL size {sizes[a]}) is rarer than size "
                                  f"{content.rarest_allowed(level)} allowed there")
        family = families.get(theme)
        if family is None:
            report.add(where, f"level {level}: topic '{theme}' is in no pool")
        else:
            last = family_last.get(family)
            if last is not None and level - last < content.FAMILY_GAP:
                report.add(where, f"level {level}: topic '{theme}' of family {family} only "
                                  f"{level - last} levels after level {last}")
            family_last[family] = level
        for w in set(answers):
            levels_with[w].append(level)

    rarity = []
    for start in range(0, len(levels) - len(levels) % RARITY_BLOCK, RARITY_BLOCK):
        words = [w for _, _, _, answers in levels[start:start + RARITY_BLOCK] for w in answers if w in sizes]
        rarity.append(sum(sizes[w] for w in words) / max(1, len(words)))
    for i in range(1, len(rarity)):
        if rarity[i] < max(rarity[:i]) - RARITY_SLACK:
            report.add(path, f"levels {i * RARITY_BLOCK}-{(i + 1) * RARITY_BLOCK - 1} have a mean SCOWL "
                             f"size of {rarity[i]:.1f}, below {max(rarity[:i]):.1f} of an earlier block")
    if len(rarity) > 1 and rarity[-1] < rarity[0] + RARITY_RISE:
        report.add(path, f"the last {RARITY_BLOCK} levels have a mean SCOWL size of {rarity[-1]:.1f}, "
                         f"not {RARITY_RISE} above {rarity[0]:.1f} of the first")
    topics = {theme for _, _, theme, _ in levels}
    wordplay = {t for t in topics if content.is_wordplay(families.get(t, ""))}
    if len(topics) < MIN_TOPICS or len(wordplay) < MIN_WORDPLAY_TOPICS:
        report.add(path, f"{len(topics)} topics of which {len(wordplay)} wordplay, at least "
                         f"{MIN_TOPICS} and {MIN_WORDPLAY_TOPICS} needed")
    return {"topics": len(topics), "wordplay topics": len(wordplay),
            "distinct answers": len(levels_with), "highest share": highest_share, "rarity": rarity}


def check_definitions(path, levels, db_path, report):
    uri = "file:" + os.path.abspath(db_path) + "?mode=ro"
    try:
        connection = sqlite3.connect(uri, uri=True)
        known = {row[0] for row in connection.execute(
            "SELECT word FROM dict_extra WHERE definition IS NOT NULL AND definition <> ''")}
        connection.close()
    except sqlite3.Error as error:
        report.add(db_path, f"cannot read dict_extra: {error}")
        return
    for number, level, _, answers in levels:
        missing = [w for w in answers if w not in known]
        if missing:
            report.add(f"{path}:{number}", f"level {level}: no definition in {os.path.basename(db_path)} "
                                           f"for {', '.join(missing)}")


def check_ladders(path, report):
    with open(path, encoding="ascii", errors="replace", newline="") as handle:
        text = handle.read()
    if re.search(r"\s", text):
        report.add(path, "white space or line breaks would end up inside a key or an amount")
    for number, ladder in enumerate(text.split("#")):
        where = f"{path}: ladder {number}"
        fields = ladder.split("|")
        if len(fields) % 2:
            report.add(where, f"{len(fields)} fields, key and amount must come in pairs")
            continue
        total, previous_key, previous_amount, reached, broken = Decimal(0), 0, None, None, False
        for i in range(0, len(fields), 2):
            key, amount = fields[i].strip(), fields[i + 1].strip()
            if not KEY_RE.fullmatch(key) or not AMOUNT_RE.fullmatch(amount):
                report.add(where, f"pair {i // 2}: '{key}|{amount}' is not a positive key and a decimal amount")
                broken = True
                break
            try:
                value = Decimal(amount)
            except InvalidOperation:
                report.add(where, f"pair {i // 2}: bad amount '{amount}'")
                broken = True
                break
            if int(key) <= previous_key:
                report.add(where, f"key {key} does not ascend after {previous_key}")
            if value <= 0 or (previous_amount is not None and value > previous_amount):
                report.add(where, f"key {key}: amount {amount} must be above 0 and never grow")
            previous_key, previous_amount = int(key), value
            total += value
            if reached is None and total >= THRESHOLD:
                reached = int(key)
        if broken:
            continue
        if reached is None:
            report.add(where, f"pays {total} dollars in all, never reaching {THRESHOLD}")
        elif reached < MIN_THRESHOLD_LEVEL:
            report.add(where, f"reaches {THRESHOLD} dollars at level {reached}, before {MIN_THRESHOLD_LEVEL}")
        else:
            print(f"{where}: {len(fields) // 2} payments, {THRESHOLD} dollars at level {reached}")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("catalogue", nargs="?", default=os.path.join(ROOT, "resources", "Level", "level_data"))
    parser.add_argument("--db", help="content database whose dict_extra must define every answer")
    parser.add_argument("--ladder", help="cash ladder file to check as well")
    parser.add_argument("--pools", nargs="*", help="topic pool files (default: tools/levels/pools/*.txt)")
    args = parser.parse_args(argv)

    sizes = content.scowl_sizes()
    if not sizes or not os.path.isdir(content.WORDNET_DIR):
        print(f"the answer rules need SCOWL ({content.SCOWL_DIR}) and WordNet ({content.WORDNET_DIR}): "
              f"scripts/install-deps.sh --tools", file=sys.stderr)
        return SKIPPED

    report = Report()
    try:
        levels = read_catalogue(args.catalogue, report)
    except (OSError, UnicodeDecodeError) as error:
        print(f"{args.catalogue}: {error}", file=sys.stderr)
        return 1
    means = check_levels(args.catalogue, levels, report)
    families = topic_families(args.pools or content.pool_files(), report)
    same_thing = content.SameThing({w for _, _, _, answers in levels for w in answers})
    figures = check_answer_rules(args.catalogue, levels, families, sizes, same_thing, report)
    if args.db:
        if os.path.isfile(args.db):
            check_definitions(args.catalogue, levels, args.db, report)
        else:
            report.add(args.db, "no such database")
    if args.ladder:
        try:
            check_ladders(args.ladder, report)
        except OSError as error:
            report.add(args.ladder, str(error))

    letters = [sum(len(w) for w in a) for _, _, _, a in levels]
    share, pair = figures["highest share"]
    print(f"{args.catalogue}: {len(levels)} levels, {figures['topics']} topics "
          f"({figures['wordplay topics']} wordplay), {figures['distinct answers']} distinct answers, "
          f"{min(letters)}-{max(letters)} letters, block means {' '.join(f'{m:.0f}' for m in means)}")
    print(f"highest share with an earlier level: {share:.0%}" + (f" (level {pair[0]} with {pair[1]})" if pair else ""))
    print(f"mean SCOWL size by {RARITY_BLOCK} levels: {' '.join(f'{r:.1f}' for r in figures['rarity'])}")
    for problem in report.problems:
        print(problem, file=sys.stderr)
    if report.problems:
        print(f"{len(report.problems)} problem(s) found", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
