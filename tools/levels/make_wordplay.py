#!/usr/bin/env python3
"""Writes the wordplay topics pools/90_wordplay.txt from SCOWL's common words.

Three kinds, each with titles a player reads at a glance:
  "Goes before ball" / "Goes after fire"   words joining a part into a compound
                                            (FOOT for FOOTBALL, WORK for FIREWORK)
  "Change a letter in cat"                  words one letter away (BAT, COT, CAR)
  "Hidden animals"                          longer words hiding a small one (SCATTER)
Only words of SCOWL sizes 10 to 35 with a definition in the game's dictionary take
part; wordplay_review.txt lists what a reviewer took out (joins that are no real
compound, such as CARPET, and words a player would not call ordinary). Run it again
after changing that file; the output is the same for the same inputs.
"""

import argparse
import os
from itertools import zip_longest
import sqlite3
import sys

import content

COMMON = 35           # the rarest SCOWL size of an answer
COMPOUND_COMMON = 40  # the rarest SCOWL size of the compound a "Goes before" answer makes
MIN_WORDS = 14        # a few more than the level generator needs, as it drops some
MAX_WORDS = 40
# Parts that make many everyday compounds.
PARTS = ("ball air back bath bed bird board boat book box bread cake card car cat day dog door "
         "egg eye face fire fish foot gold hand head hole home horse house ice land light line "
         "mail man moon news note out over paper play pot rain road room sand sea ship shop side "
         "snow star stone sun table time tooth town under water way wind wood work yard "
         "ache bag bell berry bone cup fall field fly ground gun keeper mark mate pin port "
         "power print proof shell shot show spot stick storm ware watch wheel").split()
# Small words to hide, by the topic they make.
HIDDEN = {
    "Hidden animals": "cat dog rat bat ant bee cow pig hen owl ape eel elk emu yak fox ram ewe".split(),
    "Hidden body parts": "arm leg ear eye toe hip lip chin shin knee hand foot nose neck jaw rib".split(),
    "Hidden numbers": "one two six ten nine four five".split(),
    "Hidden colors": "red tan pink blue gray gold".split(),
    "Hidden foods": "egg ham pie jam pea bun fig nut rice corn bean pear plum lime date".split(),
    "Hidden vehicles": "car bus van cab jet ship sled".split(),
    "Hidden clothes": "hat cap tie coat sock shoe vest robe gown".split(),
    "Hidden trees": "oak elm ash fir pine".split(),
}


def wordnet_lemmas(kinds=("noun", "verb", "adj", "adv")):
    """Upper-case one-word lemmas of WordNet: base forms, so CASES or MAILED never count."""
    lemmas = set()
    for kind in kinds:
        path = os.path.join(content.WORDNET_DIR, f"index.{kind}")
        with open(path, encoding="latin-1") as handle:
            for line in handle:
                word = line.split(" ", 1)[0]
                if word.isalpha() and word.isascii():
                    lemmas.add(word.upper())
    return lemmas


def common_words(sizes, defined, lemmas):
    return {w for w, s in sizes.items()
            if s <= COMMON and w in lemmas and (defined is None or w in defined)}


def read_review(path):
    """Words or 'PART:WORD' joins the reviewer took out."""
    words, joins = set(), set()
    if os.path.exists(path):
        for word in content.read_word_list(path):
            (joins if ":" in word else words).add(word)
    return words, joins


def ordered(words, sizes):
    return sorted(words, key=lambda w: (sizes[w], len(w), w))[:MAX_WORDS]


def compound_topics(common, nouns, sizes, banned, banned_joins):
    """A join counts when the whole is a WordNet noun (FOOTBALL), which keeps out
    chance spellings like BARBED; the review list takes out the rest (MANDATE)."""
    common = common & nouns | {w for w in common if w in nouns or len(w) <= 5}
    compounds = {w for w in nouns if w in sizes and sizes[w] <= COMPOUND_COMMON}
    topics = []
    for part in dict.fromkeys(PARTS):
        upper = part.upper()
        before = [w for w in common if len(w) >= 3 and w + upper in compounds
                  and f"{upper}:{w}" not in banned_joins]
        after = [w for w in common if len(w) >= 3 and upper + w in compounds
                 and f"{upper}:{w}" not in banned_joins]
        for title, family, words in ((f"Goes before {part}", "wordplay_before", before),
                                     (f"Goes after {part}", "wordplay_after", after)):
            words = [w for w in words if w not in banned and w != upper]
            if len(words) >= MIN_WORDS:
                topics.append((title, family, ordered(words, sizes)))
    return topics


def letter_change_topics(common, sizes, banned):
    topics = []
    for base in sorted(w for w in common if 3 <= len(w) <= 4 and sizes[w] <= 20 and w not in banned):
        near = [w for w in common if len(w) == len(base) and w not in banned
                and sum(a != b for a, b in zip(w, base)) == 1]
        if len(near) >= MIN_WORDS:
            topics.append((f"Change a letter in {base.lower()}", "wordplay_change", ordered(near, sizes)))
    return topics


def hidden_topics(common, sizes, banned):
    """Hosts taken in turns from each small word, so ASH does not fill "Hidden trees"."""
    topics = []
    for title, smalls in HIDDEN.items():
        by_small = []
        for small in smalls:
            # Strictly inside: at either end the small word is just a prefix or a compound part.
            hosts = [w for w in common if 5 <= len(w) <= 9 and w not in banned and small.upper() in w[1:-1]]
            by_small.append(ordered(hosts, sizes)[:MAX_WORDS // 4])
        hosts = list(dict.fromkeys(w for turn in zip_longest(*by_small) for w in turn if w))[:MAX_WORDS]
        if len(hosts) >= MIN_WORDS:
            topics.append((title, "wordplay_hidden", hosts))
    return topics


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--db", default=os.path.join(content.ROOT, "resources", "db", "config.db"))
    parser.add_argument("--review", default=os.path.join(content.HERE, "wordplay_review.txt"))
    parser.add_argument("--output", default=os.path.join(content.POOLS_DIR, "90_wordplay.txt"))
    args = parser.parse_args(argv)

    sizes = content.scowl_sizes()
    defined = None
    if os.path.exists(args.db):
        connection = sqlite3.connect("file:" + os.path.abspath(args.db) + "?mode=ro", uri=True)
        defined = {row[0] for row in connection.execute(
            "SELECT word FROM dict_extra WHERE definition IS NOT NULL AND definition <> ''")}
        connection.close()
    banned, banned_joins = read_review(args.review)
    banned |= set(content.read_word_list(os.path.join(content.HERE, "british_words.txt")))
    banned |= content.blocked_words()
    common = common_words(sizes, defined, wordnet_lemmas())
    topics = (compound_topics(common, wordnet_lemmas(("noun",)), sizes, banned, banned_joins)
              + letter_change_topics(common, sizes, banned)
              + hidden_topics(common, sizes, banned))
    lines = ["# Wordplay topics, written by tools/levels/make_wordplay.py: edit wordplay_review.txt",
             "# and run the tool again rather than editing this file.", ""]
    for title, family, words in topics:
        lines.append(f"[{title}] {{{family}}} =none")
        for i in range(0, len(words), 10):
            lines.append(" ".join(words[i:i + 10]))
        lines.append("")
    with open(args.output, "w", encoding="utf-8", newline="\n") as handle:
        handle.write("\n".join(lines))
    print(f"{args.output}: {len(topics)} topics")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
