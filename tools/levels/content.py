"""What the level tools share: the topic pools, word commonness and the rules a
level's answers must keep. Standard library only.

Pool files (pools/*.txt):
    # comment
    [Topic title] {family} =anchor1,anchor2
    WORD WORD WORD ...
Words are listed from most to least common.
"""

import glob
import os
import re
from dataclasses import dataclass, field

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
POOLS_DIR = os.path.join(HERE, "pools")
SCOWL_DIR = "/usr/share/dict/scowl"
SCOWL_SIZES = (10, 20, 35, 40, 50)
WORDNET_DIR = "/usr/share/wordnet"
MIN_WORD, MAX_WORD = 3, 10
# (first level, rarest SCOWL size an answer may have from there): the opening uses only
# the commonest words, the late game reaches size 50 and never beyond.
RARITY_STEPS = ((0, 20), (150, 35), (1000, 40), (2000, 50))
# The first levels, chosen by hand: the guide and the play tests know them, and their
# words are everyday ones whatever their SCOWL size (FIG, KIWI and CALF are size 35).
OPENING = (("Fruits", ("FIG", "DATE", "KIWI")),
           ("Farm animals", ("COW", "CALF", "DUCK")),
           ("Pets", ("CAT", "DOG", "FISH")))
# Levels between two showings of one answer, and between two topics of one family.
ANSWER_COOLDOWN = 30
FAMILY_GAP = 20
BLOCKLIST = os.path.join(ROOT, "tools", "dict", "blocklist.txt")

# What the board title can show.
TITLE_RE = re.compile(r"[A-Za-z][A-Za-z' &-]*")
MAX_TITLE = 24
HEADER_RE = re.compile(r"\[([^\]]+)\]\s*(?:\{([a-z0-9_-]+)\})?\s*(?:=(\S+))?")
# Title words that say nothing about the answers.
TITLE_FILLER = {"and", "the", "with", "things", "thing", "that", "for", "from", "words", "word",
                "kinds", "parts", "types", "ways", "into", "our", "you", "your", "out", "off",
                "around", "inside", "under", "over", "before", "after", "hidden", "change",
                "letter", "one", "more", "very", "its", "all", "can", "made", "make", "what"}


@dataclass
class Topic:
    title: str
    family: str
    anchors: list
    words: list = field(default_factory=list)
    where: str = ""


def rarest_allowed(level):
    return [size for first, size in RARITY_STEPS if level >= first][-1]


def is_wordplay(family):
    return family.startswith("wordplay")


def blocked_words(path=BLOCKLIST):
    """Words the dictionary never accepts: they are never answers either."""
    return set(read_word_list(path)) if os.path.exists(path) else set()


def pool_files(folder=POOLS_DIR):
    return sorted(glob.glob(os.path.join(folder, "*.txt")))


def read_pools(paths):
    """Topics of all files in order; raises ValueError on a malformed file."""
    topics, titles = [], {}
    for path in paths:
        current = None
        with open(path, encoding="utf-8") as handle:
            for number, raw in enumerate(handle, 1):
                line = raw.split("#", 1)[0].strip()
                where = f"{os.path.basename(path)}:{number}"
                if not line:
                    continue
                header = HEADER_RE.fullmatch(line)
                if header:
                    title = header.group(1).strip()
                    if not TITLE_RE.fullmatch(title) or len(title) > MAX_TITLE:
                        raise ValueError(f"{where}: title '{title}' must be letters, spaces, ' & - "
                                         f"and at most {MAX_TITLE} characters")
                    if title.lower() in titles:
                        raise ValueError(f"{where}: title '{title}' also at {titles[title.lower()]}")
                    titles[title.lower()] = where
                    anchors = [] if header.group(3) in (None, "none") else header.group(3).split(",")
                    current = Topic(title, header.group(2) or title.lower(), anchors, where=where)
                    topics.append(current)
                    continue
                if line.startswith("["):
                    raise ValueError(f"{where}: malformed topic header")
                if current is None:
                    raise ValueError(f"{where}: words before the first topic")
                for word in line.split():
                    if not re.fullmatch(r"[A-Z]+", word):
                        raise ValueError(f"{where}: '{word}' is not upper-case A-Z")
                    if word not in current.words:
                        current.words.append(word)
    return topics


def scowl_sizes(folder=SCOWL_DIR):
    """Word -> the smallest SCOWL size listing it (10 the commonest, 50 the last we use).
    Only the lists shared by all spellings and the American one: British spellings stay out."""
    sizes = {}
    for size in SCOWL_SIZES:
        for kind in ("english-words", "american-words"):
            path = os.path.join(folder, f"{kind}.{size}")
            if not os.path.exists(path):
                continue
            with open(path, encoding="latin-1") as handle:
                for line in handle:
                    word = line.strip()
                    if word.isalpha() and word.isascii() and word.islower():
                        sizes.setdefault(word.upper(), size)
    return sizes


def read_word_list(path):
    """Upper-case words of a reviewed list (one or more a line, '#' comments)."""
    words = []
    with open(path, encoding="utf-8") as handle:
        for raw in handle:
            words += raw.split("#", 1)[0].upper().split()
    return words


def read_synonym_groups(path=os.path.join(HERE, "synonyms.txt")):
    """Word -> group number: words of one line name the same thing."""
    groups = {}
    with open(path, encoding="utf-8") as handle:
        for number, raw in enumerate(handle):
            for word in raw.split("#", 1)[0].upper().split():
                groups.setdefault(word, set()).add(number)
    return groups


def first_noun_synsets(words, folder=WORDNET_DIR):
    """Word -> (first noun synset, all noun synsets) from WordNet's index, for the words asked."""
    wanted = {w.lower(): w for w in words}
    senses = {}
    path = os.path.join(folder, "index.noun")
    if not os.path.exists(path):
        return senses
    with open(path, encoding="latin-1") as handle:
        for line in handle:
            if line.startswith(" "):
                continue
            fields = line.split()
            word = wanted.get(fields[0])
            if word is None:
                continue
            pointers = int(fields[3])
            offsets = fields[6 + pointers:]
            if offsets:
                senses[word] = (offsets[0], set(offsets))
    return senses


class SameThing:
    """Tells whether two answers name the same thing: a reviewed synonym line holds both, or
    one's commonest noun sense is a sense of the other (SOFA and COUCH, ROCK and STONE)."""

    def __init__(self, words, synonyms_path=os.path.join(HERE, "synonyms.txt")):
        self.groups = read_synonym_groups(synonyms_path) if os.path.exists(synonyms_path) else {}
        self.senses = first_noun_synsets(words)

    def __call__(self, a, b):
        if self.groups.get(a, set()) & self.groups.get(b, set()):
            return True
        sa, sb = self.senses.get(a), self.senses.get(b)
        return bool(sa and sb and (sa[0] in sb[1] or sb[0] in sa[1]))


def contains_either_way(a, b):
    """One answer spelt inside the other, forwards or backwards (NET in TENT, CART in TRACTOR):
    the player could trace the short one over the long one's cells."""
    short, long_ = (a, b) if len(a) <= len(b) else (b, a)
    return short in long_ or short[::-1] in long_


def singular_forms(word):
    word = word.upper()
    forms = {word}
    if word.endswith("IES"):
        forms.add(word[:-3] + "Y")
    if word.endswith("ES"):
        forms.add(word[:-2])
    if word.endswith("S") and not word.endswith("SS"):
        forms.add(word[:-1])
    return forms


def title_stems(title):
    stems = set()
    for word in re.findall(r"[A-Za-z]+", title):
        if len(word) >= 3 and word.lower() not in TITLE_FILLER:
            stems |= singular_forms(word)
    return stems


def repeats_title(answer, title, known_words):
    """The answer is a title word, its plural, or a title word joined to another word
    (DETECTIVE in "Detectives", SUNFLOWER in "Flowers", TEAPOT in "Tea time")."""
    stems = title_stems(title)
    if singular_forms(answer) & stems:
        return True
    for stem in stems:
        for rest in (answer[len(stem):] if answer.startswith(stem) else None,
                     answer[:-len(stem)] if answer.endswith(stem) else None):
            if rest and len(rest) >= 3 and any(f in known_words for f in singular_forms(rest)):
                return True
    return False
