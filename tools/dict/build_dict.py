#!/usr/bin/env python3
"""Builds the game's read-only content database (config.db, table dict_extra).

A word qualifies when it is a lower-case entry of the plain word list and it,
or a base form found by WordNet's morphology, has a usable WordNet sense.
Standard library only, so it runs on a bare Debian with python3.
"""

import argparse
import datetime
import os
import re
import sqlite3
import sys

CONTENT_VERSION = 3
MAX_SENSES = 4
SENSE_SEPARATOR = "###"

POS_ORDER = ("n", "v", "a", "r")
POS_FILES = {"n": "noun", "v": "verb", "a": "adj", "r": "adv"}
POS_LABELS = {"n": "n.", "v": "v.", "a": "adj.", "r": "adv."}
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

# Usage domains (noun synsets) whose members are slurs, obscenities or insults.
OFFENSIVE_DOMAINS = {"06718862", "07124340", "06717170"}
# Usage domains marking a word as a shortened form.
ABBREVIATION_DOMAINS = {"07091587", "07091902"}

OFFENSIVE_GLOSS = re.compile(
    r"ethnic slur"
    r"|\((?:[a-z]+ )?(?:offensive|vulgar|obscene|derogatory|disparaging)\b"
    r"|^(?:\([^)]*\)\s*)?(?:an?\s+|the\s+)?(?:[a-z]+\s+but\s+|often\s+|extremely\s+)?"
    r"(?:offensive|obscene|vulgar|derogatory|disparaging|pejorative)\b"
    r"|\b(?:offensive|obscene|vulgar|derogatory|disparaging|coarse) (?:terms?|names?|slang) for\b",
    re.IGNORECASE)
WORD_RE = re.compile(r"[a-z]{2,}")
VOWELS = set("aeiou")
ROMAN_NUMERAL = re.compile(r"[ivxlcdm]+")
# Genuine words without a vowel; any other vowel-less entry is taken for an
# abbreviation (kg, ft, cm ...), which WordNet lists as plain synonyms.
VOWELLESS_WORDS = {"brr", "crwth", "cwm", "hmm", "nth", "pfft", "psst", "pst",
                   "sh", "shh", "tsk", "tsktsk", "zzz"}


class Synset:
    __slots__ = ("pos", "offset", "words", "gloss", "usage")

    def __init__(self, pos, offset, words, gloss, usage):
        self.pos = pos
        self.offset = offset
        self.words = words      # word forms as written (case kept, markers removed)
        self.gloss = gloss
        self.usage = usage      # (domain offset, source word number or 0)


def read_lines(path):
    # WordNet's files are Latin-1 in places; the word list is UTF-8.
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
        for i in range(pointer_count):
            symbol, target, _target_pos, source_target = fields[index + 1 + 4 * i:index + 5 + 4 * i]
            if symbol == ";u":
                usage.append((target, int(source_target[:2], 16)))
        synsets[offset] = Synset(pos, offset, words, gloss.strip(), usage)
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


def read_blocklist(path):
    words = set()
    with open(path, encoding="utf-8") as handle:
        for line in handle:
            word = line.split("#", 1)[0].strip().lower()
            if word:
                words.add(word)
    return words


def clean_gloss(gloss):
    """The definition part of a gloss, without its quoted example sentences."""
    parts = []
    for part in gloss.split(";"):
        part = part.strip()
        if part.startswith('"'):
            break
        if part:
            parts.append(part)
    text = "; ".join(parts)
    # A few examples are tacked on with ":" or "," instead of ";".
    text = text.split('"', 1)[0].rstrip(" ,:;")
    if text.count("(") > text.count(")"):
        # The cut fell inside a remark such as ("straw" is archaic).
        text = text[:text.rfind("(")].rstrip(" ,:;")
    text = re.sub(r"\s+", " ", text).strip()
    if text and text[0].islower():
        text = text[0].upper() + text[1:]
    return text


class WordNet:
    def __init__(self, directory):
        self.synsets = {}
        self.index = {}
        self.exceptions = {}
        for pos in POS_ORDER:
            name = POS_FILES[pos]
            self.synsets[pos] = parse_data_file(os.path.join(directory, "data." + name), pos)
            self.index[pos] = parse_index_file(os.path.join(directory, "index." + name))
            self.exceptions[pos] = parse_exceptions(os.path.join(directory, name + ".exc"))
        self.tag_counts = parse_tag_counts(os.path.join(directory, "cntlist.rev"))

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


def has_vowel(lemma):
    # A leading y is a consonant: "yr" and "yd" are abbreviations, "by" and "sky" are not.
    return bool(set(lemma) & VOWELS) or "y" in lemma[1:]


def is_abbreviation(lemma, synset, word_number):
    if lemma not in VOWELLESS_WORDS and not has_vowel(lemma):
        return True
    # Roman numerals share a synset with the digits: "2, two, ii".
    if ROMAN_NUMERAL.fullmatch(lemma) and any(word.isdigit() for word in synset.words):
        return True
    for domain, source in synset.usage:
        if domain in ABBREVIATION_DOMAINS and source in (0, word_number):
            return True
    # Units are listed with their short forms as synonyms: "inch, in", "hectare, ha".
    if len(lemma) <= 3 and re.search(r"\bunits?\b", synset.gloss):
        for other in synset.words:
            other = other.lower()
            if other != lemma and len(other) > len(lemma) + 1 and other[0] == lemma[0] \
                    and is_subsequence(lemma, other):
                return True
    return False


def is_subsequence(short, long):
    letters = iter(long)
    return all(ch in letters for ch in short)


def is_offensive(synset, word_number, definition):
    for domain, source in synset.usage:
        if domain in OFFENSIVE_DOMAINS and source in (0, word_number):
            return True
    return bool(OFFENSIVE_GLOSS.search(definition))


def usable_senses(wordnet, lemma, pos):
    """(tag count, synset key, text) for each sense of lemma fit for the game."""
    senses = []
    for number, offset in enumerate(wordnet.index[pos].get(lemma, ()), start=1):
        synset = wordnet.synsets[pos][offset]
        # The lemma must be written in lower case in this synset: capitalised
        # forms are proper nouns, all-capital ones abbreviations.
        if lemma not in synset.words:
            continue
        word_number = synset.words.index(lemma) + 1
        definition = clean_gloss(synset.gloss)
        if not definition or not re.search(r"[a-z]", definition) or SENSE_SEPARATOR in definition:
            continue
        if is_abbreviation(lemma, synset, word_number) or is_offensive(synset, word_number, definition):
            continue
        count = wordnet.tag_counts.get((lemma, pos, number), 0)
        text = "({}) {}".format(POS_LABELS[pos], definition)
        senses.append((count, pos + offset, text))
    return senses


def merge_by_frequency(sense_lists):
    """Interleaves the lists by tag count while keeping each list's own order."""
    heads = [0] * len(sense_lists)
    merged = []
    while True:
        best = None
        for i, senses in enumerate(sense_lists):
            if heads[i] < len(senses):
                if best is None or senses[heads[i]][0] > sense_lists[best][heads[best]][0]:
                    best = i
        if best is None:
            return merged
        merged.append(sense_lists[best][heads[best]])
        heads[best] += 1


def definition_for(wordnet, word, blocklist):
    forms = [(pos, lemma) for pos in POS_ORDER for lemma in wordnet.base_forms(word, pos)]
    # An -ing form may have a sense of its own and still inflect a blocked word.
    if word in blocklist or any(lemma in blocklist for _pos, lemma in forms):
        return None
    sense_lists = [usable_senses(wordnet, lemma, pos) for pos, lemma in forms]
    merged = merge_by_frequency(sense_lists)
    # A word with senses of its own leads with its commonest one, so ROSE starts
    # with the flower rather than with the more frequent verb it inflects.
    own = [senses[0] for (_pos, lemma), senses in zip(forms, sense_lists) if lemma == word and senses]
    if own:
        lead = max(own, key=lambda sense: sense[0])
        merged.remove(lead)
        merged.insert(0, lead)
    chosen = []
    seen = set()
    for _count, key, text in merged:
        if key in seen or text in seen:
            continue
        seen.add(key)
        seen.add(text)
        chosen.append(text)
        if len(chosen) == MAX_SENSES:
            break
    return SENSE_SEPARATOR.join(chosen) if chosen else None


def build_rows(wordnet, word_list, blocklist):
    rows = []
    for word in sorted(word_list):
        definition = definition_for(wordnet, word, blocklist)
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


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wordnet", default="/usr/share/wordnet", help="WordNet dict folder")
    parser.add_argument("--words", default="/usr/share/dict/american-english", help="plain word list")
    parser.add_argument("--words-copyright", default="/usr/share/doc/wamerican/copyright",
                        help="the word list's copyright file, stored with the data")
    parser.add_argument("--blocklist", default=os.path.join(here, "blocklist.txt"))
    parser.add_argument("--output", default=os.path.join(here, "..", "..", "resources", "db", "config.db"))
    parser.add_argument("--date", help="build date recorded in meta (default: SOURCE_DATE_EPOCH or today)")
    args = parser.parse_args(argv)

    wordnet = WordNet(args.wordnet)
    rows = build_rows(wordnet, read_word_list(args.words), read_blocklist(args.blocklist))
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
