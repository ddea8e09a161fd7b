// Checks the shipped level catalogue and cash ladders against the rules the
// game and its board generator rely on. The files are parsed here directly so
// a broken resource fails even when the game's own loaders tolerate it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The macro must expand to a string literal, because it is joined to the next literal at compile
// time.
const std::filesystem::path kResources = std::filesystem::path(ZQ_TEST_DATA_DIR "/../../resources");

// `line` is the place in the file, for messages; `number` is the level's own number and stays -1
// when the line could not be parsed.
struct CatalogueLevel {
    int line = 0;
    long number = -1;
    std::string theme;
    std::vector<std::string> answers;

    int Letters() const {
        int total = 0;
        for (const auto& word : answers) total += static_cast<int>(word.size());
        return total;
    }
};

// Binary mode keeps carriage returns and line breaks as they are in the file, so callers see the
// raw bytes. A file that cannot be opened gives an empty string, which the tests must check for
// themselves.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::string piece;
    std::istringstream in(text);
    while (std::getline(in, piece, separator)) pieces.push_back(piece);
    // getline drops an empty last piece, so it is put back: "A|B|" gives "A", "B" and "". That
    // lets a stray separator at the end show up as a wrong field count or an empty answer. Empty
    // text gives no pieces at all.
    if (!text.empty() && text.back() == separator) pieces.emplace_back();
    return pieces;
}

// Empty text is refused, and so are signs and blanks, which std::stol would accept.
bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Malformed lines come back with number -1 so the tests name them.
std::vector<CatalogueLevel> LoadCatalogue() {
    std::vector<CatalogueLevel> levels;
    std::istringstream in(ReadFile(kResources / "Level" / "level_data"));
    std::string line;
    // Skipped comments and blank lines are counted too, so the number matches what an editor
    // shows.
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        CatalogueLevel level;
        level.line = number;
        const auto fields = Split(line, '\t');
        // At most eight digits keep std::stol within even a 32-bit long, so it cannot throw here.
        // A line that fails any of these conditions is still stored, with no theme or answers.
        if (fields.size() == 3 && AllDigits(fields[0]) && fields[0].size() < 9) {
            level.number = std::stol(fields[0]);
            level.theme = fields[1];
            level.answers = Split(fields[2], '|');
        }
        levels.push_back(level);
    }
    return levels;
}

const std::vector<CatalogueLevel>& Catalogue() {
    // Parsed on first use and then shared by the tests, which therefore must not depend on
    // changing it.
    static const std::vector<CatalogueLevel> levels = LoadCatalogue();
    return levels;
}

std::string Where(const CatalogueLevel& level) {
    return "line " + std::to_string(level.line) + " (level " + std::to_string(level.number) + ")";
}

TEST(LevelCatalogue, NumbersRunFromZeroWithoutGapsOrRepeats) {
    const auto& levels = Catalogue();
    // Without this floor an empty catalogue would pass the loop below unchecked.
    ASSERT_GE(levels.size(), 5000u) << "the catalogue is missing or too short";
    std::map<long, int> firstLine;
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto& level = levels[i];
        // Stops at the first malformed line, since the position check would misreport the lines
        // after it.
        ASSERT_GE(level.number, 0) << "line " << level.line << " is not <number>\\t<theme>\\t<answers>";
        // emplace leaves an existing entry alone, so on a repeat firstLine still holds the earlier
        // line for the message.
        EXPECT_TRUE(firstLine.emplace(level.number, level.line).second)
            << Where(level) << " repeats the level of line " << firstLine[level.number];
        // Position and number must agree: the third level in the file is number 2. Other tests
        // index the vector by level number and rely on this.
        EXPECT_EQ(level.number, static_cast<long>(i)) << Where(level);
    }
}

TEST(LevelCatalogue, EveryLevelKeepsTheAnswerRules) {
    using Rule = std::function<std::string(const CatalogueLevel&)>;
    // Each rule returns the offending value as text, and the loop below takes an empty result as a
    // pass. A new rule needs just a name and a function here.
    const std::vector<std::pair<const char*, Rule>> rules = {
        {"theme of 1-24 letters, spaces and ' & -",
         [](const CatalogueLevel& l) {
             const bool ok = !l.theme.empty() && l.theme.size() <= 24 && l.theme.front() != ' ' &&
                             l.theme.back() != ' ' &&
                             std::all_of(l.theme.begin(), l.theme.end(), [](char c) {
                                 // The cast matters: std::isalpha is undefined for negative
                                 // values, which bytes above 127 can be where char is signed.
                                 return std::isalpha(static_cast<unsigned char>(c)) || c == ' ' || c == '\'' ||
                                        c == '&' || c == '-';
                             });
             return ok ? "" : l.theme;
         }},
        {"3 to 8 answers",
         [](const CatalogueLevel& l) {
             return l.answers.size() >= 3 && l.answers.size() <= 8 ? "" : std::to_string(l.answers.size());
         }},
        {"answers of 3 to 10 letters A-Z",
         [](const CatalogueLevel& l) {
             for (const auto& w : l.answers) {
                 const bool letters = std::all_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
                 // The quotes keep the result non-empty even for an empty answer, which would
                 // otherwise count as a pass.
                 if (!letters || w.size() < 3 || w.size() > 10) return "'" + w + "'";
             }
             return std::string();
         }},
        {"at most 64 letters in all",
         [](const CatalogueLevel& l) { return l.Letters() <= 64 ? "" : std::to_string(l.Letters()); }},
        {"no answer twice",
         [](const CatalogueLevel& l) {
             std::set<std::string> seen;
             for (const auto& w : l.answers)
                 if (!seen.insert(w).second) return w;
             return std::string();
         }},
    };
    for (const auto& [name, rule] : rules) {
        int failures = 0;
        for (const auto& level : Catalogue()) {
            const std::string problem = rule(level);
            // The order of the conditions matters: failures rises for real problems alone, and it
            // goes on rising after the fifth, when details are no longer printed. The check after
            // the loop reports the full count.
            if (!problem.empty() && ++failures <= 5) ADD_FAILURE() << name << ": " << Where(level) << ": " << problem;
        }
        EXPECT_EQ(failures, 0) << name;
    }
}

TEST(LevelCatalogue, ThemeAndWordSetNeverRepeat) {
    std::map<std::pair<std::string, std::set<std::string>>, long> seen;
    for (const auto& level : Catalogue()) {
        // A set ignores order, so CAT|DOG|HEN and HEN|CAT|DOG under the same theme count as a
        // repeat.
        const std::set<std::string> words(level.answers.begin(), level.answers.end());
        const auto [it, fresh] = seen.emplace(std::make_pair(level.theme, words), level.number);
        EXPECT_TRUE(fresh) << Where(level) << " repeats level " << it->second;
    }
}

// One answer traced over another's cells: NET inside TENT, CART backwards inside TRACTOR.
bool SpeltInside(const std::string& a, const std::string& b) {
    // With equal lengths the search can succeed only if the two words are the same or mirror each
    // other.
    const std::string& shorter = a.size() <= b.size() ? a : b;
    const std::string& longer = a.size() <= b.size() ? b : a;
    // Reversing the shorter word is enough: CART reversed is TRAC, which opens TRACTOR. Partial
    // overlaps such as CART and ARTS do not count.
    const std::string reversed(shorter.rbegin(), shorter.rend());
    return longer.find(shorter) != std::string::npos || longer.find(reversed) != std::string::npos;
}

// Brings themes, which may be in mixed case, to the capitals that answers use.
std::string Upper(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST(LevelCatalogue, NoAnswerIsSpeltInsideAnotherOfItsLevel) {
    int failures = 0;
    // SpeltInside gives the same result either way round, so each pair is tested once, with j
    // starting after i.
    for (const auto& level : Catalogue())
        for (size_t i = 0; i < level.answers.size(); ++i)
            for (size_t j = i + 1; j < level.answers.size(); ++j)
                if (SpeltInside(level.answers[i], level.answers[j]) && ++failures <= 5)
                    ADD_FAILURE() << Where(level) << ": " << level.answers[i] << " and " << level.answers[j];
    EXPECT_EQ(failures, 0);
}

TEST(LevelCatalogue, NoAnswerIsATitleWordOrItsPlural) {
    int failures = 0;
    for (const auto& level : Catalogue()) {
        std::set<std::string> titleWords;
        for (const auto& piece : Split(Upper(level.theme), ' ')) {
            std::string word;
            // Other characters are dropped and the rest joined, so "T-Shirts" becomes TSHIRTS and
            // "&" becomes empty.
            for (char c : piece)
                if (std::isalpha(static_cast<unsigned char>(c))) word += c;
            // Skips short words such as "of" as well as pieces left empty; answers have at least
            // three letters anyway.
            if (word.size() < 3) continue;
            titleWords.insert(word);
            // Both endings are added without choosing the right one: BOX gives BOXS and BOXES. A
            // form that is no word does no harm, as it matters only if it turns up as an answer.
            titleWords.insert(word + "S");
            titleWords.insert(word + "ES");
        }
        for (const auto& w : level.answers)
            if (titleWords.count(w) && ++failures <= 5) ADD_FAILURE() << Where(level) << ": " << w;
    }
    EXPECT_EQ(failures, 0);
}

// The catalogue never repeats itself: no level re-runs more than half of an earlier one,
// an answer rests 30 levels before it comes back, and a topic 20 levels.
TEST(LevelCatalogue, LevelsDoNotRepeatEarlierOnes) {
    constexpr long kAnswerRest = 30, kTopicRest = 20;
    // For each answer, the levels that used it so far, in catalogue order. With ascending numbers
    // the last entry is the most recent use.
    std::map<std::string, std::vector<long>> levelsWith;
    std::map<std::string, long> topicLast;
    int failures = 0;
    auto fail = [&](const CatalogueLevel& level, const std::string& what) {
        if (++failures <= 5) ADD_FAILURE() << Where(level) << ": " << what;
    };
    for (const auto& level : Catalogue()) {
        // For each earlier level, how many of its answers this level uses again.
        std::map<long, size_t> shared;
        for (const auto& w : level.answers) {
            const auto& earlier = levelsWith[w];
            for (long other : earlier) ++shared[other];
            // The limit itself is still too soon: an answer of level 10 fails at level 40 and
            // passes at 41.
            if (!earlier.empty() && level.number - earlier.back() <= kAnswerRest)
                fail(level, w + " was an answer at level " + std::to_string(earlier.back()));
        }
        // Doubling the count avoids a rounded half: with 7 answers, 3 shared pass (6 > 7 is false)
        // and 4 fail (8 > 7). With 8 answers, exactly 4 still pass.
        for (const auto& [other, count] : shared)
            if (2 * count > level.answers.size())
                fail(level, std::to_string(count) + " answers of level " + std::to_string(other));
        const auto last = topicLast.find(level.theme);
        // Here the limit itself is allowed: a topic of level 10 fails at level 29 and passes at
        // 30.
        if (last != topicLast.end() && level.number - last->second < kTopicRest)
            fail(level, "topic '" + level.theme + "' of level " + std::to_string(last->second));
        // The level is recorded after its checks; done earlier, it would be found as a repeat of
        // itself.
        topicLast[level.theme] = level.number;
        for (const auto& w : level.answers) levelsWith[w].push_back(level.number);
    }
    EXPECT_EQ(failures, 0);
}

TEST(LevelCatalogue, DifficultyGrowsFromSmallToBig) {
    const auto& levels = Catalogue();
    ASSERT_GE(levels.size(), 1000u);
    // Word counts, word length and maxLetters bind every level of the range, while the two mean
    // limits bind just its average.
    struct Band {
        size_t from, to;  // inclusive level range
        size_t minWords, maxWords, maxWordLength;
        double minMeanLetters, maxMeanLetters;
        int maxLetters;
    };
    // Ranges may overlap: levels 0 to 9 must meet both of the first two rows, the first being the
    // tighter.
    const Band bands[] = {
        {0, 9, 3, 3, 4, 9.0, 12.0, 12},      // the opening: three short words
        {0, 39, 3, 4, 5, 9.0, 16.0, 20},
        {400, 499, 4, 7, 10, 28.0, 45.0, 64},
        {900, 999, 7, 8, 10, 50.0, 64.0, 64},  // the late game: about 8 words, 60 letters
        {4900, 4999, 8, 8, 10, 50.0, 64.0, 64},
    };
    for (const auto& band : bands) {
        double letters = 0;
        for (size_t i = band.from; i <= band.to; ++i) {
            const auto& level = levels[i];
            EXPECT_GE(level.answers.size(), band.minWords) << Where(level);
            EXPECT_LE(level.answers.size(), band.maxWords) << Where(level);
            EXPECT_LE(level.Letters(), band.maxLetters) << Where(level);
            for (const auto& w : level.answers) EXPECT_LE(w.size(), band.maxWordLength) << Where(level) << " " << w;
            letters += level.Letters();
        }
        // `to` is inclusive, hence the + 1: levels 0 to 39 are 40 levels.
        const double mean = letters / static_cast<double>(band.to - band.from + 1);
        EXPECT_GE(mean, band.minMeanLetters) << "levels " << band.from << "-" << band.to;
        EXPECT_LE(mean, band.maxMeanLetters) << "levels " << band.from << "-" << band.to;
    }
    // Rising on average: no block of 100 levels is clearly easier than the one before.
    double previous = 0;
    // Compares whole blocks only; with 5050 levels the last 50 are left out.
    for (size_t from = 0; from + 100 <= levels.size(); from += 100) {
        double letters = 0;
        for (size_t i = from; i < from + 100; ++i) letters += levels[i].Letters();
        // One letter of slack: after a mean of 55, a block with 54 passes and one with 53.9 fails.
        // The first block is compared with 0.
        EXPECT_GE(letters / 100.0, previous - 1.0) << "levels " << from << "-" << from + 99;
        previous = letters / 100.0;
    }
}

TEST(LevelCatalogue, EveryAnswerHasADictionaryDefinition) {
    const auto dbPath = kResources / "db" / "config.db";
    // A checkout without the database skips this test instead of failing it.
    if (!std::filesystem::exists(dbPath)) GTEST_SKIP() << "no content database at " << dbPath;
    sqlite3* db = nullptr;
    // Read-only mode also keeps SQLite from creating an empty database at this path.
    ASSERT_EQ(sqlite3_open_v2(dbPath.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT 1 FROM dict_extra WHERE word = ?1 AND definition IS NOT NULL "
                                 "AND definition <> ''",
                                 -1, &query, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    // emplace keeps the first level that uses a word, so each word is looked up once and reported
    // with that level.
    std::map<std::string, long> firstLevel;
    for (const auto& level : Catalogue())
        for (const auto& w : level.answers) firstLevel.emplace(w, level.number);
    std::vector<std::string> missing;
    for (const auto& [word, number] : firstLevel) {
        // A statement that has been stepped must be reset before it takes a new binding; without
        // this the bind fails and the old word stays in place.
        sqlite3_reset(query);
        sqlite3_bind_text(query, 1, word.c_str(), -1, SQLITE_TRANSIENT);
        // Anything but a row counts as missing, so an SQLite error shows up as a failure too.
        if (sqlite3_step(query) != SQLITE_ROW) missing.push_back(word + " (level " + std::to_string(number) + ")");
    }
    // Finalized before the close, because sqlite3_close refuses a connection that still has open
    // statements.
    sqlite3_finalize(query);
    sqlite3_close(db);
    std::string list;
    for (const auto& m : missing) list += " " + m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " answers without a definition:" << list;
}

// Dollars as whole ten-thousandths, so sums are exact.
bool ParseAmount(const std::string& text, int64_t& out) {
    const auto dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
    // A point needs digits on both sides, so "5." and ".5" are refused. On failure `out` is left
    // untouched.
    if (!AllDigits(whole) || whole.size() > 6 || fraction.size() > 4 ||
        (dot != std::string::npos && !AllDigits(fraction)))
        return false;
    // The fraction is padded to four digits: "12.5" becomes 12 * 10000 + 5000 = 125000, and "0.05"
    // becomes 500.
    out = std::stoll(whole) * 10000 + (fraction.empty() ? 0 : std::stoll(fraction + std::string(4 - fraction.size(), '0')));
    return true;
}

struct Ladder {
    std::vector<std::pair<long, int64_t>> pairs;
};

TEST(CashLadders, TextSplitsIntoThreeLaddersOfKeyAmountPairs) {
    const std::string text = ReadFile(kResources / "Level" / "base");
    ASSERT_FALSE(text.empty()) << "Level/base is missing";
    // The game parses every piece as it stands, so a stray line break would corrupt the last amount.
    EXPECT_EQ(text.find_first_of(" \t\r\n"), std::string::npos) << "white space in the ladder text";
    const auto ladders = Split(text, '#');
    ASSERT_EQ(ladders.size(), 3u);
    for (size_t n = 0; n < ladders.size(); ++n) {
        const auto fields = Split(ladders[n], '|');
        // Must come before the loop, which reads fields[i + 1] for each key.
        ASSERT_EQ(fields.size() % 2, 0u) << "ladder " << n << " has an odd number of fields";
        ASSERT_FALSE(fields.empty()) << "ladder " << n;
        long previousKey = 0;
        for (size_t i = 0; i < fields.size(); i += 2) {
            int64_t amount = 0;
            // Barring a leading zero also bars the key 0, so keys start from 1.
            ASSERT_TRUE(AllDigits(fields[i]) && fields[i][0] != '0') << "ladder " << n << " key '" << fields[i] << "'";
            ASSERT_TRUE(ParseAmount(fields[i + 1], amount)) << "ladder " << n << " amount '" << fields[i + 1] << "'";
            const long key = std::stol(fields[i]);
            // Strictly greater, so a repeated key fails as well as one out of order.
            EXPECT_GT(key, previousKey) << "ladder " << n << ": keys must ascend";
            EXPECT_GT(amount, 0) << "ladder " << n << " key " << key;
            previousKey = key;
        }
        EXPECT_EQ(std::stol(fields[0]), 1) << "ladder " << n << " must pay the first completed level";
    }
}

TEST(CashLadders, ThresholdOfHundredDollarsComesOnlyAfterManyLevels) {
    const auto ladders = Split(ReadFile(kResources / "Level" / "base"), '#');
    ASSERT_EQ(ladders.size(), 3u);
    // 100 dollars in the unit of ParseAmount, which is 1,000,000.
    const int64_t threshold = 100 * 10000;
    for (size_t n = 0; n < ladders.size(); ++n) {
        const auto fields = Split(ladders[n], '|');
        // Starting at the largest value lets the first payment pass the comparison below; later
        // ones may equal the one before but not exceed it.
        int64_t total = 0, previous = INT64_MAX;
        long reachedAt = -1;
        for (size_t i = 0; i + 1 < fields.size(); i += 2) {
            int64_t amount = 0;
            ASSERT_TRUE(ParseAmount(fields[i + 1], amount)) << "ladder " << n;
            EXPECT_LE(amount, previous) << "ladder " << n << ": payments shrink as the player progresses";
            EXPECT_LE(amount, 5 * 10000) << "ladder " << n << ": a single level pays a small amount";
            previous = amount;
            total += amount;
            // Keeps the first key at which the running total reaches the threshold; the test for a
            // negative value stops later pairs from overwriting it.
            if (reachedAt < 0 && total >= threshold) reachedAt = std::stol(fields[i]);
        }
        EXPECT_GE(reachedAt, 500) << "ladder " << n << " reaches 100 dollars too early (-1: never)";
    }
}

TEST(CashLadders, EveryLadderPaysUntilTheLastLevels) {
    const auto ladders = Split(ReadFile(kResources / "Level" / "base"), '#');
    const long levels = static_cast<long>(Catalogue().size());
    for (size_t n = 0; n < ladders.size(); ++n) {
        const auto fields = Split(ladders[n], '|');
        ASSERT_GE(fields.size(), 2u) << "ladder " << n;
        // Fields alternate key and amount, so the last key is second from the end. With 5000
        // levels a last key of 4990 passes and 4989 fails.
        EXPECT_GE(std::stol(fields[fields.size() - 2]), levels - 10)
            << "ladder " << n << " stops paying long before the catalogue's " << levels << " levels";
    }
}

}  // namespace
