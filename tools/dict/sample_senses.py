#!/usr/bin/env python3
"""Prints a seeded random sample of pool answers with their topics and the first sense
the database shows, one "WORD | topics | first sense | ?" line each, for a reviewer to
mark each verdict ok or wrong (sample_review.txt). Every word is equally likely, however
many topics list it. With --catalogue, the sample is of the catalogue's answers, each with
the topics of the levels it answers (what players meet), in the order of those levels."""

import argparse
import os
import random
import sys

from check_senses import first_senses
from topics import default_pools, read_catalogue, read_pools


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--db", default=os.path.join(here, "..", "..", "resources", "db", "config.db"))
    parser.add_argument("--pools", nargs="+", default=default_pools(os.path.join(here, "..")))
    parser.add_argument("--count", type=int, default=200)
    parser.add_argument("--seed", type=int, default=13)
    parser.add_argument("--catalogue", help="sample the answers of this level catalogue (level_data) instead")
    args = parser.parse_args(argv)

    by_word = {}
    if args.catalogue:
        for _level, title, answers in read_catalogue(args.catalogue):
            for word in answers:
                titles = by_word.setdefault(word, [])
                if title not in titles:
                    titles.append(title)
    else:
        for topic in read_pools(args.pools):
            for word in topic.words:
                by_word.setdefault(word, []).append(topic.title)
    generator = random.Random(args.seed)
    words = generator.sample(sorted(by_word), min(args.count, len(by_word)))
    firsts = first_senses(args.db, words)
    for word in words:
        print("{} | {} | {} | ?".format(word, "; ".join(by_word[word]), firsts[word]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
