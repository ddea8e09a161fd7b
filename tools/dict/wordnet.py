"""Reads WordNet 3.0's database files: synsets, the lemma index, morphology and tag counts."""

import math
import os
import re

POS_ORDER = ("n", "v", "a", "r")
POS_FILES = {"n": "noun", "v": "verb", "a": "adj", "r": "adv"}
# Sense keys in cntlist.rev use numeric synset types; 5 is an adjective satellite.
SS_TYPE_POS = {"1": "n", "2": "v", "3": "a", "4": "r", "5": "a"}

# WordNet's detachment rules (what morphy does after the exception lists).
DETACHMENT_RULES = {
    "n": (("s", ""), ("ses", "s"), ("xes", "x"), ("zes", "z"), ("ches", "ch"),
          ("shes", "sh"), ("men", "man"), ("ies", "y")),
    "v": (("s", ""), ("ies", "y"), ("es", "e"), ("es", ""), ("ed", "e"),
          ("ed", ""), ("ing", "e"), ("ing", "")),
    "a": (("er", ""), ("est", ""), ("er", "e"), ("est", "e")),
    "r": (),
}
# Pointers that lead to a broader synset: hypernym and instance hypernym.
HYPERNYM_POINTERS = {"@", "@i"}
# Pointers from a verb or adjective to a noun: derivation and attribute (big -> size).
NOUN_LINK_POINTERS = {"+", "="}
# Pointers to what a synset belongs to besides its hypernyms: the field it is a term
# of (putt -> golf) and the whole it is a part of (stair -> stairway).
BELONGS_TO_POINTERS = {";c", "#p"}


class Synset:
    __slots__ = ("pos", "offset", "words", "gloss", "usage", "hypernyms", "nouns", "similar", "belongs_to")

    def __init__(self, pos, offset, words, gloss, usage, hypernyms, nouns, similar, belongs_to):
        self.pos = pos
        self.offset = offset
        self.words = words          # word forms as written (case kept, markers removed)
        self.gloss = gloss
        self.usage = usage          # (domain offset, source word number or 0)
        self.hypernyms = hypernyms  # offsets of broader synsets of the same part of speech
        self.nouns = nouns          # noun synsets it derives from or names an attribute of
        self.similar = similar      # for an adjective: the adjectives it is similar to
        self.belongs_to = belongs_to  # noun synsets of its field and of the wholes it is part of


def read_lines(path):
    # WordNet's files are Latin-1 in places.
    with open(path, encoding="latin-1") as handle:
        for line in handle:
            if not line.startswith("  "):  # licence header lines
                yield line.rstrip("\n")


def parse_data_file(path, pos):
    synsets = {}
    for line in read_lines(path):
        head, _, gloss = line.partition(" | ")
        fields = head.split()
        offset = fields[0]
        word_count = int(fields[3], 16)
        words = []
        for i in range(word_count):
            # Adjectives may carry a syntactic marker such as "(p)".
            words.append(re.sub(r"\([a-z]+\)$", "", fields[4 + 2 * i]))
        index = 4 + 2 * word_count
        pointer_count = int(fields[index])
        usage = []
        hypernyms = []
        nouns = []
        similar = []
        belongs_to = []
        for i in range(pointer_count):
            symbol, target, target_pos, source_target = fields[index + 1 + 4 * i:index + 5 + 4 * i]
            if symbol == ";u":
                usage.append((target, int(source_target[:2], 16)))
            elif symbol in HYPERNYM_POINTERS and target_pos == pos:
                hypernyms.append(target)
            elif symbol in NOUN_LINK_POINTERS and target_pos == "n" and pos != "n":
                nouns.append(target)
            elif symbol == "&":
                similar.append(target)
            if symbol in BELONGS_TO_POINTERS and target_pos == "n":
                belongs_to.append(target)
        synsets[offset] = Synset(pos, offset, words, gloss.strip(), usage, hypernyms, nouns, similar,
                                 belongs_to)
    return synsets


def parse_index_file(path):
    """lemma -> synset offsets, most frequent sense first."""
    index = {}
    for line in read_lines(path):
        fields = line.split()
        lemma = fields[0]
        synset_count = int(fields[2])
        index[lemma] = fields[len(fields) - synset_count:]
    return index


def parse_exceptions(path):
    exceptions = {}
    for line in read_lines(path):
        fields = line.split()
        if len(fields) >= 2:
            exceptions[fields[0]] = fields[1:]
    return exceptions


def parse_tag_counts(path):
    """(lemma, pos, sense number) -> how often the sense was seen in tagged text."""
    counts = {}
    if not os.path.exists(path):
        return counts
    for line in read_lines(path):
        fields = line.split()
        if len(fields) != 3:
            continue
        lemma, _, rest = fields[0].partition("%")
        pos = SS_TYPE_POS.get(rest[:1])
        if pos:
            key = (lemma, pos, int(fields[1]))
            counts[key] = counts.get(key, 0) + int(fields[2])
    return counts


class WordNet:
    def __init__(self, directory):
        self.directory = directory
        self.synsets = {}
        self.index = {}
        self.exceptions = {}
        for pos in POS_ORDER:
            name = POS_FILES[pos]
            self.synsets[pos] = parse_data_file(os.path.join(directory, "data." + name), pos)
            self.index[pos] = parse_index_file(os.path.join(directory, "index." + name))
            self.exceptions[pos] = parse_exceptions(os.path.join(directory, name + ".exc"))
        self.tag_counts = parse_tag_counts(os.path.join(directory, "cntlist.rev"))
        self._ancestors = {}
        self._hyponym_counts = None

    def base_forms(self, word, pos):
        """The word itself (if listed) followed by its base forms, as morphy finds them."""
        index = self.index[pos]
        if word in self.exceptions[pos]:
            candidates = [word] + self.exceptions[pos][word]
        else:
            candidates = [word]
            for suffix, ending in DETACHMENT_RULES[pos]:
                if word.endswith(suffix):
                    candidates.append(word[:len(word) - len(suffix)] + ending)
        forms = []
        for form in candidates:
            # One-letter stems only turn "as" and "is" into letters of the alphabet.
            if form in index and form not in forms and (form == word or len(form) >= 2):
                forms.append(form)
        return forms

    def ancestors(self, pos, offset):
        """The synset itself and every broader synset above it."""
        key = pos + offset
        found = self._ancestors.get(key)
        if found is None:
            found = {offset}
            for parent in self.synsets[pos][offset].hypernyms:
                found |= self.ancestors(pos, parent)
            found = frozenset(found)
            self._ancestors[key] = found
        return found

    def wider_ancestors(self, pos, offset):
        """Noun synsets a sense belongs under beyond its hypernyms: the fields its chain of
        hypernyms is a term of (putt -> golf) and the wholes it is part of (stair ->
        stairway), each with their hypernyms; for a noun, its plain ancestors too."""
        key = "w" + pos + offset
        found = self._ancestors.get(key)
        if found is None:
            chain = self.ancestors(pos, offset)
            found = set(chain) if pos == "n" else set()
            for ancestor in chain:
                for noun in self.synsets[pos][ancestor].belongs_to:
                    found |= self.ancestors("n", noun)
            found = frozenset(found)
            self._ancestors[key] = found
        return found

    def related_nouns(self, pos, offset):
        """Noun synsets a verb or adjective sense derives from or describes; a satellite
        adjective (tiny) also takes those of the head it is similar to (small)."""
        synset = self.synsets[pos][offset]
        nouns = set(synset.nouns)
        for head in synset.similar:
            nouns.update(self.synsets[pos][head].nouns)
        return nouns

    def information(self, offset, pos="n"):
        """How telling it is that a sense lies under this synset: -log of the share of all
        synsets of its part of speech under it, so "fruit" says more than "object"."""
        if self._hyponym_counts is None:
            self._hyponym_counts = {}
            for kind in ("n", "v"):
                for synset in self.synsets[kind].values():
                    for ancestor in self.ancestors(kind, synset.offset):
                        key = kind + ancestor
                        self._hyponym_counts[key] = self._hyponym_counts.get(key, 0) + 1
        return math.log(len(self.synsets[pos]) / self._hyponym_counts[pos + offset])

    def noun_synsets(self, lemma):
        return set(self.index["n"].get(lemma, ()))
