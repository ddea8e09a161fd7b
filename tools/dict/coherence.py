"""How well a sense of a word agrees with the other words of a topic.

A sense agrees with another word as much as the most telling category (WordNet
hypernym) it shares with any sense of that word: CRANE the bird shares "bird" with
HERON and STORK, CRANE the machine only "device" with them. A sense's agreement with
a topic is the mean over the topic's other words; the lead sense is the one agreeing
best with all the word's topics together.
"""

import math

from senses import ordered_senses

# Adjectives have no hypernyms; two sharing a cluster head (tiny, wee -> small) agree
# about as much as two nouns under a mid-level category.
ADJECTIVE_CLUSTER_INFORMATION = 4.0
# A verb or adjective agreeing through the noun it derives from counts a little less.
LINKED_NOUN_SHARE = 0.7
# Commonness breaks near ties: this much agreement per step of log tag count.
COMMONNESS_WEIGHT = 1.0
# The closest few words tell the meaning; most words of a topic share only "food" or
# "artifact" with any sense.
CLOSEST_WORDS = 2
# A sense that is a term of a field (chess, boxing, computing) the topic's words do
# not belong to loses this much: KING in Fairy tales, LICK among Dogs.
FOREIGN_FIELD_PENALTY = 2.0
# A sense under one of the writer's anchors gains this share of the anchor's information.
ANCHOR_SHARE = 0.5
# Most nouns are verbs too (COIN, ROOM), and verbs share broad categories easily: a
# sense's agreement counts by the share of the topic's words that are mainly of its part
# of speech (their commonest sense), never less than this.
MIN_PART_OF_SPEECH_SHARE = 0.1


class Categories:
    """The categories (by part of speech) a sense, or any sense of a word, lies under."""

    def __init__(self, wordnet):
        self.wordnet = wordnet
        self._cache = {}

    def of_sense(self, pos, offset):
        """{pos: {category offset: information}} for one sense."""
        key = (pos, offset)
        found = self._cache.get(key)
        if found is not None:
            return found
        wordnet = self.wordnet
        found = {"n": {}, "v": {}, "a": {}}
        if pos in ("n", "v"):
            for ancestor in wordnet.ancestors(pos, offset):
                found[pos][ancestor] = wordnet.information(ancestor, pos)
        if pos in ("v", "a"):
            for noun in wordnet.related_nouns(pos, offset):
                for ancestor in wordnet.ancestors("n", noun):
                    value = wordnet.information(ancestor) * LINKED_NOUN_SHARE
                    found["n"][ancestor] = max(found["n"].get(ancestor, 0.0), value)
        for noun in wordnet.synsets[pos][offset].belongs_to:
            for ancestor in wordnet.ancestors("n", noun):
                found["n"].setdefault(ancestor, wordnet.information(ancestor) * LINKED_NOUN_SHARE)
        if pos == "a":
            synset = wordnet.synsets["a"][offset]
            for head in [offset] + list(synset.similar):
                found["a"][head] = ADJECTIVE_CLUSTER_INFORMATION
        self._cache[key] = found
        return found

    def fields(self, pos, offset):
        """The fields (noun synsets, with their hypernyms) the sense is a term of."""
        return {ancestor for field in self.wordnet.synsets[pos][offset].belongs_to
                for ancestor in self.wordnet.ancestors("n", field)}

    def of_word(self, word):
        """The union over every sense of the word and its base forms."""
        union = {"n": {}, "v": {}, "a": {}}
        for pos in ("n", "v", "a"):
            for lemma in self.wordnet.base_forms(word, pos):
                for offset in self.wordnet.index[pos].get(lemma, ()):
                    for kind, categories in self.of_sense(pos, offset).items():
                        target = union[kind]
                        for category, value in categories.items():
                            if value > target.get(category, 0.0):
                                target[category] = value
        return union


def agreement(sense_categories, other_categories):
    """The information of the most telling category both lie under (0 when none)."""
    best = 0.0
    for kind, categories in sense_categories.items():
        other = other_categories[kind]
        for category, value in categories.items():
            if value > best and category in other:
                best = max(best, min(value, other[category]))
    return best


class Coherence:
    def __init__(self, wordnet, topics, given):
        self.categories = Categories(wordnet)
        self.wordnet = wordnet
        self.given = given
        self.members = [[(word, self.categories.of_word(word.lower())) for word in topic.words]
                        for topic in topics]
        self.part_of_speech_shares = [self._part_of_speech_shares(topic) for topic in topics]

    def topic_agreement(self, sense, word, number):
        mine = self.categories.of_sense(sense.pos, sense.offset)
        others = [categories for other, categories in self.members[number] if other != word]
        if not others:
            return 0.0
        agreements = sorted((agreement(mine, categories) for categories in others), reverse=True)
        score = sum(agreements[:CLOSEST_WORDS]) / min(CLOSEST_WORDS, len(agreements))
        fields = self.categories.fields(sense.pos, sense.offset)
        if fields and not any(field in categories["n"] for field in fields for categories in others):
            score -= FOREIGN_FIELD_PENALTY
        score *= max(MIN_PART_OF_SPEECH_SHARE, self.part_of_speech_shares[number].get(sense.pos, 0.0))
        anchors = [offset for offset in mine["n"] if offset in self.given[number]]
        if anchors:
            score += ANCHOR_SHARE * max(self.wordnet.information(offset) for offset in anchors)
        return score

    def _part_of_speech_shares(self, topic):
        counts = {}
        for word in topic.words:
            senses = ordered_senses(self.wordnet, word.lower())
            if senses:
                counts[senses[0].pos] = counts.get(senses[0].pos, 0) + 1
        total = sum(counts.values()) or 1
        shares = {pos: count / total for pos, count in counts.items()}
        shares["r"] = shares.get("r", 0.0) + shares.get("a", 0.0)  # adverbs go with adjectives
        shares["a"] = shares["r"]
        return shares

    def score(self, sense, word, numbers):
        """Mean agreement over the word's topics, so a word of many topics is not carried
        off by weak agreement repeated many times, plus commonness."""
        agreement_total = sum(self.topic_agreement(sense, word, number) for number in numbers)
        return agreement_total / math.sqrt(len(numbers)) + COMMONNESS_WEIGHT * math.log1p(sense.count)
