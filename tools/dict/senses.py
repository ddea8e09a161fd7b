"""Which WordNet senses of a word the game may show, and in which order."""

import re
from collections import namedtuple

POS_LABELS = {"n": "n.", "v": "v.", "a": "adj.", "r": "adv."}
SENSE_SEPARATOR = "###"
MAX_SENSES = 4
# Tag counts are small and noisy: a verb seen once or twice in the tagged corpus
# must not push the noun everybody means (PYRAMID, TELESCOPE) off the first place.
NOUN_BONUS = 3

# Usage domains (noun synsets) whose members are slurs, obscenities or insults.
OFFENSIVE_DOMAINS = {"06718862", "07124340", "06717170"}
# Usage domains marking informal senses, dropped when their gloss is adult or insulting.
INFORMAL_DOMAINS = {"07157273", "07159467", "07075172"}
# Usage domains marking a word as a shortened form.
ABBREVIATION_DOMAINS = {"07091587", "07091902"}

OFFENSIVE_GLOSS = re.compile(
    r"ethnic slur"
    r"|\((?:[a-z]+ )?(?:offensive|vulgar|obscene|derogatory|disparaging)\b"
    r"|^(?:\([^)]*\)\s*)?(?:an?\s+|the\s+)?(?:[a-z]+\s+but\s+|often\s+|extremely\s+)?"
    r"(?:offensive|obscene|vulgar|derogatory|disparaging|pejorative)\b"
    r"|\b(?:offensive|obscene|vulgar|derogatory|disparaging|coarse) (?:terms?|names?|slang) for\b",
    re.IGNORECASE)
# Senses a family game does not show whatever their marks: sex, drugs, insults of people.
ADULT_GLOSS = re.compile(
    r"\bsex(?:ual)? (?:intercourse|partners?|acts?\b|favors?)|\bsexual activit(?:y|ies)(?! of conceiving)"
    r"|\bsexually (?:arous|excit)|\bcopulat|\bfornicat|\bmasturbat|\borgasm|\bprostitut|\bbrothel"
    r"|\bwhores?\b|\bharlot|\bpimp|\bpromiscuous|\blewd|\bpornograph|\berotic|\bpenis|\bvagina|\bvulva"
    r"|\btesticle|\bscrotum|\b(?:stimulation of|expos\w+) (?:the |your own )?genitals|\bstreet names? for"
    r"|\bcocaine|\bmarijuana|\bhashish"
    r"|\bamphetamine|\b(?:dose|injection|supplier|kilogram) of (?:a )?narcotic|\bnarcotics addict"
    r"|\buncomplimentary|\bcoarse obnoxious|\bunattractive unpleasant|\blarge unpleasant woman"
    r"|^(?:an?\s+|the\s+)?(?:[a-z]+\s+)?(?:person|someone|man|woman)\b.*"
    r"\b(?:despicable|contemptible|despised|detestable|reprehensible)",
    re.IGNORECASE)

# Measure senses ("the quantity contained in a pail", "a large number of") never lead:
# PAIL, POTS and PECK mean the thing or the act.
MEASURE_GLOSS = re.compile(r"^\(n\.\) (?:The quantity (?:contained in|that|a \w+ will hold)"
                           r"|\(often followed by `of'\) a large number)")

# Insults of people ("an awkward stupid person" for CLOD, "a person regarded as greedy" for
# PIG): shown only for a word that has no other sense (DUNCE), since the word itself is fine.
INSULT_GLOSS = re.compile(
    r"^\(n\.\) (?:An? |The )?(?:(?:very|extremely|large|old|young|small) )?"
    r"(?:stupid|foolish|greedy|lazy|unpleasant|obnoxious|arrogant|clumsy|awkward|dull|dimwitted|ignorant"
    r"|silly|slovenly|ugly|fat|incompetent|mean|nasty|annoying|worthless)\b[^;]*"
    r"\b(?:person|man|woman|fellow|fool|individual|people)\b"
    r"|person regarded as (?:greedy|arrogant)|^\(n\.\) Someone who is (?:stupid|foolish|lazy|greedy)"
    r"|^\(n\.\) Informal terms? for a \(young\) woman",
    re.IGNORECASE)

# Senses about sex or infidelity (SPICY "suggestive of sexual impropriety", AFFAIR, BETRAY):
# never shown after another sense; a word with no other (CELIBACY, ANDROGEN) keeps it.
SEXUAL_GLOSS = re.compile(
    r"\bsexual(?:ly)?\b|\b(?:have|has|having|had|offer of|suggest) sex\b|\bsex (?:act|appeal|object|symbol)"
    r"|\blust|\bseduc|\berotic"
    r"|\billicit (?:sexual|love|affair)|\bunfaithful",
    re.IGNORECASE)

VOWELS = set("aeiou")
ROMAN_NUMERAL = re.compile(r"[ivxlcdm]+")
# Genuine words without a vowel; any other vowel-less entry is taken for an
# abbreviation (kg, ft, cm ...), which WordNet lists as plain synonyms.
VOWELLESS_WORDS = {"brr", "crwth", "cwm", "hmm", "nth", "pfft", "psst", "pst",
                   "sh", "shh", "tsk", "tsktsk", "zzz"}

# One sense of a lemma: its tag count, where it sits in WordNet and the text shown.
Sense = namedtuple("Sense", "count pos offset lemma number text")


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


def has_vowel(lemma):
    # A leading y is a consonant: "yr" and "yd" are abbreviations, "by" and "sky" are not.
    return bool(set(lemma) & VOWELS) or "y" in lemma[1:]


def is_subsequence(short, long):
    letters = iter(long)
    return all(ch in letters for ch in short)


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


def is_offensive(synset, word_number, definition):
    for domain, source in synset.usage:
        if domain in OFFENSIVE_DOMAINS and source in (0, word_number):
            return True
    return bool(OFFENSIVE_GLOSS.search(definition) or ADULT_GLOSS.search(definition))


def usable_senses(wordnet, lemma, pos):
    """The senses of lemma fit for the game, in WordNet's order."""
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
        senses.append(Sense(count, pos, offset, lemma, number, text))
    return senses


def weight(sense):
    return sense.count + (NOUN_BONUS if sense.pos == "n" else 0)


def merge_by_frequency(sense_lists):
    """Interleaves the lists by weight while keeping each list's own order."""
    heads = [0] * len(sense_lists)
    merged = []
    while True:
        best = None
        for i, senses in enumerate(sense_lists):
            if heads[i] < len(senses):
                if best is None or weight(senses[heads[i]]) > weight(sense_lists[best][heads[best]]):
                    best = i
        if best is None:
            return merged
        merged.append(sense_lists[best][heads[best]])
        heads[best] += 1


def word_forms(wordnet, word):
    """(pos, lemma) for the word and each base form WordNet's morphology finds."""
    return [(pos, lemma) for pos in ("n", "v", "a", "r") for lemma in wordnet.base_forms(word, pos)]


def ordered_senses(wordnet, word):
    """Every usable sense of the word and its base forms, the one to show first at the head."""
    forms = word_forms(wordnet, word)
    sense_lists = [usable_senses(wordnet, lemma, pos) for pos, lemma in forms]
    merged = merge_by_frequency(sense_lists)
    # A word with senses of its own leads with its commonest one, so ROSE starts
    # with the flower rather than with the more frequent verb it inflects.
    own = [senses[0] for (_pos, lemma), senses in zip(forms, sense_lists) if lemma == word and senses]
    if own:
        lead = max(own, key=weight)
        merged.remove(lead)
        merged.insert(0, lead)
    merged.sort(key=lambda sense: bool(MEASURE_GLOSS.match(sense.text)))
    unique = []
    seen = set()
    for sense in merged:
        if (sense.pos, sense.offset) in seen or sense.text in seen:
            continue
        seen.add((sense.pos, sense.offset))
        seen.add(sense.text)
        unique.append(sense)
    return [sense for sense in unique if not INSULT_GLOSS.search(sense.text)] or unique


def join_senses(senses):
    return SENSE_SEPARATOR.join(sense.text for sense in senses[:MAX_SENSES])
