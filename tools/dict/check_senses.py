#!/usr/bin/env python3
"""Reports every level answer whose first definition sense meets none of its topics.

Every word of the topic pools is judged against all the topics that list it; with a
catalogue, its answers are judged against the topics of their levels instead. A sense
meets a topic when it lies under one of the topic's WordNet anchors or the categories
most of its words share, or through the field or whole it belongs to, or when its gloss
names the topic (topics.py). An answer listed in the reviewed override file (or with a
definition of our own) counts as meeting its topics; wordplay topics take any sense.
Words with no row in the database are listed as words to drop from the pools.
Exits 1 when any answer misses or is undefined, 2 on bad input, 77 when WordNet is not installed.
"""

import argparse
import os
import sqlite3
import sys

from senses import SENSE_SEPARATOR, ordered_senses
from topics import (TopicSenses, default_pools, is_wordplay, read_catalogue, read_overrides, read_pools,
                    read_word_entries)
from wordnet import WordNet

SKIPPED = 77
VERDICTS = ("fits", "miss", "undefined", "wordplay", "unjudged")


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


def judge(wordnet, topic_senses, reviewed, word, first, topics):
    """One of VERDICTS: 'wordplay' when only wordplay topics list the word, 'unjudged'
    when none of its topics names a category."""
    if first is None:
        return "undefined"
    if word in reviewed:
        return "fits"
    if all(is_wordplay(topic_senses.topics[number]) for number in topics):
        return "wordplay"
    if not any(topic_senses.anchors[number] for number in topics):
        return "unjudged"
    sense = next((s for s in ordered_senses(wordnet, word.lower()) if s.text == first), None)
    if sense is not None and any(topic_senses.fit(sense, number) for number in topics):
        return "fits"
    return "miss"


def answers_from_catalogue(path, topic_senses):
    """word -> (first level, topic numbers), and the level titles no pool names."""
    levels = read_catalogue(path)
    by_title = topic_senses.by_title
    answers = {}
    for level, title, words in levels:
        for word in words:
            _first, numbers = answers.setdefault(word, (level, []))
            numbers.extend(n for n in by_title.get(title, ()) if n not in numbers)
    unknown = sorted({title for _level, title, _words in levels if title not in by_title})
    return answers, unknown


def answers_from_pools(topic_senses):
    """word -> (number of its first topic, topic numbers): every word of every pool."""
    return {word: (numbers[0], numbers) for word, numbers in topic_senses.by_word.items()}


def unknown_anchors(wordnet, topics):
    return sorted({(topic.title, lemma) for topic in topics for lemma in topic.anchors
                   if not wordnet.noun_synsets(lemma)})


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--db", default=os.path.join(here, "..", "..", "resources", "db", "config.db"),
                        help="the content database to check")
    parser.add_argument("--pools", nargs="+", default=default_pools(os.path.join(here, "..")),
                        help="topic pool files or folders of them (default: tools/levels/pools)")
    parser.add_argument("--catalogue", help="judge the answers of this level catalogue (level_data) "
                                            "by their levels' topics instead of every pool word")
    parser.add_argument("--overrides", default=os.path.join(here, "first_sense_overrides.txt"))
    parser.add_argument("--own-definitions", default=os.path.join(here, "own_definitions.txt"))
    parser.add_argument("--wordnet", default="/usr/share/wordnet", help="WordNet dict folder")
    parser.add_argument("--show-unjudged", action="store_true", help="also list answers no topic can judge")
    args = parser.parse_args(argv)

    if not os.path.isdir(args.wordnet):
        print("check_senses: no WordNet at {} (skipped)".format(args.wordnet), file=sys.stderr)
        return SKIPPED
    try:
        wordnet = WordNet(args.wordnet)
        topic_senses = TopicSenses(wordnet, read_pools(args.pools))
        # Words whose first sense a reviewer chose, or wrote.
        reviewed = set(read_overrides(args.overrides)) | set(read_word_entries(args.own_definitions))
        if args.catalogue:
            answers, unknown = answers_from_catalogue(args.catalogue, topic_senses)
        else:
            answers, unknown = answers_from_pools(topic_senses), []
        if not os.path.exists(args.db):
            raise OSError("no database at {}".format(args.db))
    except (OSError, ValueError) as error:
        print("check_senses: {}".format(error), file=sys.stderr)
        return 2
    for title in unknown:
        print("unknown topic (in no pool file): {}".format(title))
    for title, lemma in unknown_anchors(wordnet, topic_senses.topics):
        print("anchor names no WordNet noun: [{}] ={}".format(title, lemma))

    place = "level" if args.catalogue else "topic"
    firsts = first_senses(args.db, sorted(answers))
    verdicts = {}
    for word in sorted(answers, key=lambda w: (answers[w][0], w)):
        first, numbers = answers[word]
        verdict = judge(wordnet, topic_senses, reviewed, word, firsts[word], numbers)
        verdicts[word] = verdict
        if verdict in ("miss", "undefined") or (verdict == "unjudged" and args.show_unjudged):
            titles = ", ".join(sorted({topic_senses.topics[n].title for n in numbers}))
            print("{}: {} {} {} [{}]: {}".format(verdict, place, first, word, titles, firsts[word]))

    counts = {name: sum(1 for v in verdicts.values() if v == name) for name in VERDICTS}
    judged = counts["fits"] + counts["miss"] + counts["undefined"]
    share = 100.0 * counts["fits"] / judged if judged else 100.0
    print("{} answers: {} fit their topics ({:.1f} % of {} judged), {} miss, {} undefined (drop them), "
          "{} wordplay only, {} unjudged".format(len(verdicts), counts["fits"], share, judged, counts["miss"],
                                                 counts["undefined"], counts["wordplay"], counts["unjudged"]))
    return 1 if counts["miss"] or counts["undefined"] or unknown else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
