#!/usr/bin/env python3
"""Reports every level answer whose first definition sense meets none of its topics.

A sense meets a topic when it lies under one of the topic's WordNet anchors (or,
for a topic without anchors, under the category most of its words share). An
answer listed in the reviewed override file counts as meeting its topics.
Exits 1 when any answer misses, 2 on bad input.
"""

import argparse
import os
import sqlite3
import sys

from senses import SENSE_SEPARATOR, ordered_senses
from topics import TopicSenses, read_catalogue, read_overrides, read_pools
from wordnet import WordNet


def first_senses(db_path, words):
    connection = sqlite3.connect("file:{}?mode=ro".format(db_path), uri=True)
    try:
        found = {}
        for word in words:
            row = connection.execute("SELECT definition FROM dict_extra WHERE word = ?", (word,)).fetchone()
            found[word] = row[0].split(SENSE_SEPARATOR)[0] if row else None
        return found
    finally:
        connection.close()


def judge(wordnet, topic_senses, overrides, word, first, topics):
    """'fits', 'miss', 'undefined' or 'unjudged' (no topic names a category)."""
    if first is None:
        return "undefined"
    if word in overrides:
        return "fits"
    sense = next((s for s in ordered_senses(wordnet, word.lower()) if s.text == first), None)
    if not any(topic_senses.anchors[number] for number in topics):
        return "unjudged"
    if sense is not None and any(topic_senses.fit(sense, number) for number in topics):
        return "fits"
    return "miss"


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--db", required=True, help="the content database to check")
    parser.add_argument("--catalogue", required=True, help="the level catalogue (level_data)")
    parser.add_argument("--pools", nargs="+", required=True, help="the topic pool files")
    parser.add_argument("--overrides", default=os.path.join(here, "first_sense_overrides.txt"))
    parser.add_argument("--wordnet", default="/usr/share/wordnet", help="WordNet dict folder")
    parser.add_argument("--show-unjudged", action="store_true", help="also list answers no topic can judge")
    args = parser.parse_args(argv)

    try:
        wordnet = WordNet(args.wordnet)
        topic_senses = TopicSenses(wordnet, read_pools(args.pools))
        overrides = read_overrides(args.overrides)
        levels = read_catalogue(args.catalogue)
    except (OSError, ValueError) as error:
        print("check_senses: {}".format(error), file=sys.stderr)
        return 2
    by_title = topic_senses.by_title
    unknown = sorted({title for _level, title, _answers in levels if title not in by_title})
    for title in unknown:
        print("unknown topic (in no pool file): {}".format(title))

    topics_of = {}
    first_level = {}
    for level, title, answers in levels:
        for word in answers:
            numbers = topics_of.setdefault(word, [])
            numbers.extend(n for n in by_title.get(title, ()) if n not in numbers)
            first_level.setdefault(word, level)
    firsts = first_senses(args.db, sorted(topics_of))
    verdicts = {}
    for word in sorted(topics_of, key=lambda w: (first_level[w], w)):
        verdict = judge(wordnet, topic_senses, overrides, word, firsts[word], topics_of[word])
        verdicts[word] = verdict
        if verdict in ("miss", "undefined") or (verdict == "unjudged" and args.show_unjudged):
            titles = ", ".join(sorted({topic_senses.topics[n].title for n in topics_of[word]}))
            print("{}: level {} {} [{}]: {}".format(verdict, first_level[word], word, titles, firsts[word]))

    counts = {name: sum(1 for v in verdicts.values() if v == name)
              for name in ("fits", "miss", "undefined", "unjudged")}
    judged = counts["fits"] + counts["miss"] + counts["undefined"]
    share = 100.0 * counts["fits"] / judged if judged else 100.0
    print("{} answers: {} fit their topics ({:.1f} % of {} judged), {} miss, {} undefined, {} unjudged"
          .format(len(verdicts), counts["fits"], share, judged, counts["miss"], counts["undefined"],
                  counts["unjudged"]))
    return 1 if counts["miss"] or counts["undefined"] or unknown else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
