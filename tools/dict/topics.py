"""The level topics an answer belongs to, and the WordNet categories each topic means."""

import glob
import math
import os
import re
from collections import namedtuple

from coherence import Coherence
from senses import MEASURE_GLOSS

Topic = namedtuple("Topic", "title family anchors words")

HEADER = re.compile(r"\[([^\]]+)\]\s*(?:\{([a-z0-9_-]+)\})?\s*(?:=(\S+))?\s*$")
# Wordplay topics ("Goes before ball", "Change a letter in cat") are about spelling:
# any ordinary sense fits them, so the word keeps its commonest one.
WORDPLAY_FAMILY = "wordplay"
# A category shared by this share of a topic's words (and at least three) is one of the
# things the topic means, unless it is as broad as "artifact" or "person", which would fit
# almost any noun.
INFERRED_SHARE = 0.25
INFERRED_MIN_WORDS = 3
INFERRED_MIN_INFORMATION = 2.5
# A sense under the anchors the topic's writer gave beats any sense under a category
# inferred from the words alone.
GIVEN_BONUS = 20.0
# Anchors broader than this (physical object, person, event) are left out.
GIVEN_MIN_INFORMATION = 2.6
# Topics of verbs or adjectives: most of the words are such, and a sense of that kind
# fits them a little when no noun link tells more.
ADJECTIVE_OR_VERB_SHARE = 0.6
SAME_PART_OF_SPEECH_FIT = 0.1
NOUN_TOPIC_SHARE = 0.5
# A verb or adjective judged through a noun fits less than that noun itself would.
LINKED_NOUN_SHARE = 0.5
# Loose fits: a verb under a verb sense of an anchor (PEER under "look"), and a sense
# whose gloss names the topic ("a stone monument" for Monuments).
VERB_ANCHOR_FIT = 2.0
GLOSS_FIT = 1.0
# Title words that name no category ("Ways to look", "Things with zippers").
TITLE_FILLER = {"about", "after", "around", "before", "from", "into", "inside", "kinds", "like",
                "made", "make", "more", "over", "parts", "that", "them", "they", "things", "thing",
                "types", "under", "very", "what", "where", "with", "your", "ways", "words", "going",
                "doing", "people", "being", "have", "there", "when", "time", "good", "best"}


def gloss_names(wordnet, topic):
    """A pattern matching the topic's telling anchors and title words in a gloss."""
    names = {lemma.replace("_", " ") for lemma in topic.anchors
             if any(wordnet.information(offset) >= INFERRED_MIN_INFORMATION
                    for offset in wordnet.noun_synsets(lemma))}
    for word in re.findall(r"[a-z]+", topic.title.lower()):
        if len(word) >= 4 and word not in TITLE_FILLER:
            names.add(re.sub(r"(?<=[^s])s$", "", word))
    if not names:
        return re.compile(r"(?!)")
    alternatives = "|".join(sorted(re.escape(name) for name in names))
    return re.compile(r"\b(?:{})(?:s|es)?\b".format(alternatives), re.IGNORECASE)


def is_wordplay(topic):
    return (topic.family or "").startswith(WORDPLAY_FAMILY)


def pool_paths(paths):
    """The pool files named, a folder standing for the *.txt files in it."""
    found = []
    for path in paths:
        found.extend(sorted(glob.glob(os.path.join(path, "*.txt"))) if os.path.isdir(path) else [path])
    return found


def default_pools(tools_dir):
    """The level tools' pools folder of this tree, or the older single pool file."""
    levels = os.path.join(tools_dir, "levels")
    folder = os.path.join(levels, "pools")
    if glob.glob(os.path.join(folder, "*.txt")):
        return [folder]
    return [os.path.join(levels, "theme_pools.txt")]


def read_pools(paths):
    """Topics of the pool files: "[Title] {family} =anchor,anchor" then upper-case word lines."""
    topics = []
    for path in pool_paths(paths):
        current = None
        with open(path, encoding="utf-8") as handle:
            for number, line in enumerate(handle, start=1):
                line = line.split("#", 1)[0].strip()
                if not line:
                    continue
                if line.startswith("["):
                    match = HEADER.fullmatch(line)
                    if not match:
                        raise ValueError("{}:{}: bad topic header".format(path, number))
                    anchors = match.group(3)
                    anchors = [] if anchors in (None, "none") else anchors.split(",")
                    current = Topic(match.group(1), match.group(2), anchors, [])
                    topics.append(current)
                elif current is not None:
                    current.words.extend(line.split())
    return topics


def read_catalogue(path):
    """(level, topic title, answers) for each line "<level>\t<title>\t<A|B|C>"."""
    levels = []
    with open(path, encoding="utf-8") as handle:
        for line in handle:
            if line.startswith("#") or not line.strip():
                continue
            level, title, answers = line.rstrip("\n").split("\t")[:3]
            levels.append((int(level), title, answers.split("|")))
    return levels


# A comment is a "#" standing alone as a word, so a "###" between senses stays text.
COMMENT = re.compile(r"(?:^|\s)#(?:\s|$).*")


def read_word_entries(path):
    """WORD -> the rest of its line, for the reviewed word files."""
    entries = {}
    with open(path, encoding="utf-8") as handle:
        for line in handle:
            line = COMMENT.sub("", line.rstrip("\n")).strip()
            if line:
                word, _, rest = line.partition(" ")
                entries[word.upper()] = rest.strip()
    return entries


def read_words(path):
    """Every word of a reviewed word list, upper case, several to a line allowed."""
    words = set()
    with open(path, encoding="utf-8") as handle:
        for line in handle:
            words.update(word.upper() for word in COMMENT.sub("", line).split())
    return words


def read_overrides(path):
    """WORD -> (lemma, pos, sense number) from lines "WORD lemma.pos.N"."""
    overrides = {}
    for word, rest in read_word_entries(path).items():
        match = re.fullmatch(r"([a-z_]+)\.([nvar])\.(\d+)", rest)
        if not match:
            raise ValueError("{}: bad override for {}: '{}'".format(path, word, rest))
        overrides[word] = (match.group(1), match.group(2), int(match.group(3)))
    return overrides


class TopicSenses:
    """For each topic, the synsets its answers should sit under: the anchors its writer
    gave, and the categories that many of its words share (a topic may mean several)."""

    def __init__(self, wordnet, topics):
        self.wordnet = wordnet
        self.topics = topics
        self.given = []
        self.anchors = []
        for topic in topics:
            # "object" or "person" as the writer's anchor says no more than "a thing".
            given = {offset for lemma in topic.anchors for offset in wordnet.noun_synsets(lemma)
                     if wordnet.information(offset) >= GIVEN_MIN_INFORMATION}
            self.given.append(given)
            self.anchors.append(set() if is_wordplay(topic) else given | self._shared_categories(topic))
        self.verb_anchors = [set() if is_wordplay(topic) else
                             {offset for lemma in topic.anchors for offset in wordnet.index["v"].get(lemma, ())}
                             for topic in topics]
        self.gloss_names = [gloss_names(wordnet, topic) for topic in topics]
        self.parts_of_speech = [set() if is_wordplay(topic) else self._parts_of_speech(topic, anchors)
                                for topic, anchors in zip(topics, self.anchors)]
        self.coherence = Coherence(wordnet, topics, self.given)
        self.by_word = {}
        self.by_title = {}
        for number, topic in enumerate(topics):
            self.by_title.setdefault(topic.title, []).append(number)
            for word in topic.words:
                self.by_word.setdefault(word, []).append(number)

    def fit(self, sense, number):
        """Whether and how well a sense fits a topic: its close fit, or failing that its
        loose fit (both 0 when it does not fit)."""
        return self.close_fit(sense, number) or self.loose_fit(sense, number)

    def close_fit(self, sense, number):
        """0 when the sense lies under none of the topic's anchors, else the information
        of the most telling anchor it lies under, more when that anchor is one the writer
        gave. A verb or adjective is judged by the nouns it derives from or describes, and
        only in a topic of verbs or adjectives."""
        if is_wordplay(self.topics[number]):
            return 0.0
        if sense.pos == "n":
            nouns = {sense.offset}
        elif sense.pos in self.parts_of_speech[number]:
            nouns = self.wordnet.related_nouns(sense.pos, sense.offset)
        else:
            return 0.0  # a topic of things is not met by a verb or adjective
        best = 0.0
        for noun in nouns:
            best = max(best, self._anchor_score(self.wordnet.ancestors("n", noun), number)
                       * (1.0 if sense.pos == "n" else LINKED_NOUN_SHARE))
        if not best and sense.pos in self.parts_of_speech[number]:
            best = SAME_PART_OF_SPEECH_FIT
        return best

    def loose_fit(self, sense, number):
        """For senses no anchor covers: lying under an anchor through the field the sense
        is a term of or the whole it is part of (PUTT in golf), through a derived noun in
        any topic, under an anchor's verb sense (PEER under "look"), or a gloss naming
        the topic ("a stone monument" for Monuments)."""
        if is_wordplay(self.topics[number]):
            return 0.0
        if sense.pos == "n":
            reached = [self.wordnet.wider_ancestors("n", sense.offset)]
        else:
            reached = [self.wordnet.wider_ancestors("n", noun)
                       for noun in self.wordnet.related_nouns(sense.pos, sense.offset)]
            reached.append(self.wordnet.wider_ancestors(sense.pos, sense.offset))
        best = max((self._anchor_score(ancestors, number) for ancestors in reached), default=0.0)
        if sense.pos == "v" and self.wordnet.ancestors("v", sense.offset) & self.verb_anchors[number]:
            best = max(best, VERB_ANCHOR_FIT)
        if not best and self.gloss_names[number].search(sense.text):
            best = GLOSS_FIT
        return best

    def _anchor_score(self, ancestors, number):
        shared = ancestors & self.anchors[number]
        if not shared:
            return 0.0
        score = max(self.wordnet.information(offset) for offset in shared)
        return score + (GIVEN_BONUS if ancestors & self.given[number] else 0.0)

    def choose_lead(self, senses, numbers, word):
        """The sense agreeing best with the other words of all the word's topics
        (coherence.py); None for a word only wordplay topics list."""
        numbers = [number for number in numbers if not is_wordplay(self.topics[number])]
        senses = [sense for sense in senses if not MEASURE_GLOSS.match(sense.text)] or senses
        if not numbers or not senses:
            return None
        return max(senses, key=lambda sense: self.coherence.score(sense, word, numbers))

    def topics_in_play_order(self, word, first_levels):
        """The word's topics, those whose levels come first (by title) ahead of the others."""
        numbers = self.by_word.get(word, [])
        return sorted(numbers, key=lambda n: (first_levels.get((self.topics[n].title, word), math.inf), n))

    def _parts_of_speech(self, topic, anchors):
        """The parts of speech besides nouns that most of the topic's words have: adjectives
        and adverbs (Tastes, Directions) always count, verbs (Ways to walk) only where the
        words do not share a noun category, since most things are verbs too (SAW, HAMMER)."""
        def share(test):
            return sum(1 for word in topic.words if test(word.lower())) / max(1, len(topic.words))

        def noun_under_anchors(word):
            return any(self.wordnet.ancestors("n", offset) & anchors
                       for lemma in self.wordnet.base_forms(word, "n")
                       for offset in self.wordnet.noun_synsets(lemma))

        found = {pos for pos in ("a", "r") if share(lambda w: w in self.wordnet.index[pos]) >= ADJECTIVE_OR_VERB_SHARE}
        if share(lambda w: w in self.wordnet.index["v"]) >= ADJECTIVE_OR_VERB_SHARE \
                and share(noun_under_anchors) < NOUN_TOPIC_SHARE:
            found.add("v")
        return found

    def _shared_categories(self, topic):
        """Telling categories that enough of the topic's words have a sense under."""
        coverage = {}
        for word in topic.words:
            reached = set()
            for lemma in self.wordnet.base_forms(word.lower(), "n"):
                for offset in self.wordnet.noun_synsets(lemma):
                    reached |= self.wordnet.ancestors("n", offset)
            for offset in reached:
                coverage[offset] = coverage.get(offset, 0) + 1
        needed = max(INFERRED_MIN_WORDS, math.ceil(INFERRED_SHARE * len(topic.words)))
        return {offset for offset, count in coverage.items()
                if count >= needed and self.wordnet.information(offset) >= INFERRED_MIN_INFORMATION}
