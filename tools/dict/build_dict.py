#!/usr/bin/env python3
"""Builds the game's read-only content database (config.db, table dict_extra).

A word qualifies when it is a lower-case entry of the plain word list and it,
or a base form found by WordNet's morphology, has a usable WordNet sense, or
when it has a definition of our own. Level answers lead with the sense their
topics mean.
Standard library only, so it runs on a bare Debian with python3.
"""

import argparse
import datetime
import os
import re
import sqlite3
import sys

from senses import SEXUAL_GLOSS, join_senses, ordered_senses, word_forms
from topics import TopicSenses, default_pools, read_catalogue, read_overrides, read_pools, read_word_entries, read_words
from wordnet import WordNet

CONTENT_VERSION = 5
WORD_RE = re.compile(r"[a-z]{2,}")


def read_word_list(path):
    words = set()
    with open(path, encoding="utf-8") as handle:
        for line in handle:
            word = line.strip()
            # Capitalised entries are proper nouns; anything else non-alphabetic
            # (possessives, accents) cannot be spelt on the board.
            if WORD_RE.fullmatch(word):
                words.add(word)
    return words


class Sources:
    """What decides which words go in and how each is defined."""

    def __init__(self, wordnet, blocklist, not_words, own_definitions, overrides, topic_senses,
                 first_levels):
        self.wordnet = wordnet
        self.blocklist = blocklist
        self.not_words = not_words
        self.own_definitions = own_definitions
        self.overrides = overrides
        self.topic_senses = topic_senses
        self.first_levels = first_levels  # (topic title, answer) -> first level using it


def override_sense(sources, word, senses):
    lemma, pos, number = sources.overrides[word]
    for sense in senses:
        if (sense.lemma, sense.pos, sense.number) == (lemma, pos, number):
            return sense
    raise ValueError("override {} {}.{}.{} names no usable sense".format(word, lemma, pos, number))


def definition_for(sources, word):
    """The definition text of a lower-case word, or None when it is no word for the game."""
    upper = word.upper()
    if upper in sources.not_words:
        return None
    # An -ing form may have a sense of its own and still inflect a blocked word.
    if word in sources.blocklist or any(lemma in sources.blocklist
                                        for _pos, lemma in word_forms(sources.wordnet, word)):
        return None
    if upper in sources.own_definitions:
        return sources.own_definitions[upper]
    senses = ordered_senses(sources.wordnet, word)
    lead = None
    if upper in sources.overrides:
        lead = override_sense(sources, upper, senses)
    elif upper in sources.topic_senses.by_word:
        topics = sources.topic_senses.topics_in_play_order(upper, sources.first_levels)
        lead = sources.topic_senses.choose_lead(senses, topics, upper)
    if lead:
        senses.remove(lead)
        senses.insert(0, lead)
    # A sense about sex goes unless it is the one the word's topics mean or the word has no other.
    senses = [sense for sense in senses if sense is lead or not SEXUAL_GLOSS.search(sense.text)] or senses
    return join_senses(senses) or None


def build_rows(sources, word_list):
    rows = []
    for word in sorted(word_list | {word.lower() for word in sources.own_definitions}):
        definition = definition_for(sources, word)
        if definition:
            rows.append((word.upper(), definition))
    return rows


def write_database(path, rows, meta):
    temporary = path + ".tmp"
    if os.path.exists(temporary):
        os.remove(temporary)
    connection = sqlite3.connect(temporary)
    try:
        connection.executescript(
            "PRAGMA page_size = 4096;"
            "CREATE TABLE dict_extra (word TEXT NOT NULL, definition TEXT NOT NULL);"
            "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);")
        connection.executemany("INSERT INTO dict_extra (word, definition) VALUES (?, ?)", rows)
        connection.executemany("INSERT INTO meta (key, value) VALUES (?, ?)", sorted(meta.items()))
        # Unique: the game treats a row as "this is a word" and expects one per word.
        connection.execute("CREATE UNIQUE INDEX dict_extra_word ON dict_extra (word)")
        connection.commit()
        connection.execute("VACUUM")
    finally:
        connection.close()
    os.replace(temporary, path)


def package_version(name):
    try:
        with open("/var/lib/dpkg/status", encoding="utf-8") as handle:
            block = handle.read().split("\n\n")
    except OSError:
        return "unknown"
    for entry in block:
        if ("Package: " + name + "\n") in entry + "\n":
            match = re.search(r"^Version: (.+)$", entry, re.MULTILINE)
            if match:
                return match.group(1)
    return "unknown"


def wordnet_licence_text(directory):
    """The licence WordNet prints at the head of each data file, which must travel with copies."""
    lines = []
    with open(os.path.join(directory, "data.noun"), encoding="latin-1") as handle:
        for line in handle:
            if not line.startswith("  "):
                break
            lines.append(re.sub(r"^\s+\d+ ?", "", line).rstrip())
    return "\n".join(lines).strip()


def read_text(path, fallback):
    try:
        with open(path, encoding="utf-8") as handle:
            return handle.read().strip()
    except OSError:
        return fallback


def build_date(given):
    if given:
        return given
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    moment = (datetime.datetime.fromtimestamp(int(epoch), datetime.timezone.utc) if epoch
              else datetime.datetime.now(datetime.timezone.utc))
    return moment.strftime("%Y-%m-%d")


def first_levels(catalogue):
    found = {}
    if os.path.exists(catalogue):
        for level, title, answers in read_catalogue(catalogue):
            for answer in answers:
                found.setdefault((title, answer), level)
    return found


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wordnet", default="/usr/share/wordnet", help="WordNet dict folder")
    parser.add_argument("--words", default="/usr/share/dict/american-english", help="plain word list")
    parser.add_argument("--words-copyright", default="/usr/share/doc/wamerican/copyright",
                        help="the word list's copyright file, stored with the data")
    parser.add_argument("--blocklist", default=os.path.join(here, "blocklist.txt"))
    parser.add_argument("--not-words", default=os.path.join(here, "not_words.txt"),
                        help="entries of the word list that players do not call words")
    parser.add_argument("--own-definitions", default=os.path.join(here, "own_definitions.txt"),
                        help="definitions of our own for words WordNet lacks or defines badly")
    parser.add_argument("--overrides", default=os.path.join(here, "first_sense_overrides.txt"),
                        help="the sense shown first for answers the topics cannot decide")
    parser.add_argument("--catalogue", default=os.path.join(here, "..", "..", "resources", "Level", "level_data"),
                        help="level catalogue; an answer's topic in its earliest level decides first")
    parser.add_argument("--pools", nargs="+", default=default_pools(os.path.join(here, "..")),
                        help="level topic pool files or folders of them (default: tools/levels/pools); "
                             "their answers lead with the sense their topics mean")
    parser.add_argument("--output", default=os.path.join(here, "..", "..", "resources", "db", "config.db"))
    parser.add_argument("--date", help="build date recorded in meta (default: SOURCE_DATE_EPOCH or today)")
    args = parser.parse_args(argv)

    wordnet = WordNet(args.wordnet)
    sources = Sources(
        wordnet,
        blocklist={word.lower() for word in read_words(args.blocklist)},
        not_words=read_words(args.not_words),
        own_definitions=read_word_entries(args.own_definitions),
        overrides=read_overrides(args.overrides),
        topic_senses=TopicSenses(wordnet, read_pools(args.pools)),
        first_levels=first_levels(args.catalogue))
    rows = build_rows(sources, read_word_list(args.words))
    meta = {
        "content_version": str(CONTENT_VERSION),
        "build_date": build_date(args.date),
        "word_count": str(len(rows)),
        "definitions_source": "WordNet 3.0, Debian package wordnet-base " + package_version("wordnet-base"),
        "definitions_licence": "WordNet 3.0 licence, Copyright 2006 by Princeton University. All rights reserved.",
        "words_source": "SCOWL word list, Debian package wamerican " + package_version("wamerican"),
        "definitions_licence_text": wordnet_licence_text(args.wordnet),
        "words_licence": "SCOWL licence, Copyright 2000-2011 by Kevin Atkinson and the SCOWL contributors",
        "words_licence_text": read_text(args.words_copyright, "See http://wordlist.aspell.net/scowl-readme/"),
    }
    output = os.path.normpath(args.output)
    os.makedirs(os.path.dirname(output), exist_ok=True)
    write_database(output, rows, meta)
    print("{}: {} words, {} bytes".format(output, len(rows), os.path.getsize(output)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
