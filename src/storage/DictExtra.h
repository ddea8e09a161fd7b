#pragma once
// The queries on the extra-word table of "config.db": is a word an extra word, and the
// definitions of a list of words.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SqliteDatabase;

struct WordDefinition {
  std::string word;
  std::string definition;  // senses separated by "###"

  bool operator==(const WordDefinition&) const = default;
};

namespace DictExtra {

// Upper-cases ASCII letters; other bytes are left to the caller's own upper-casing.
std::string Upper(std::string_view word);
// Letters of a UTF-8 word (code points; a malformed byte counts as one).
size_t LetterCount(std::string_view word);

// False without a query for words of one letter or fewer; false with no database or when the
// statement fails. The word is upper-cased first and passed as a bound value.
bool IsExtraWord(SqliteDatabase* database, std::string_view word);
// The same on the running game's "config.db"; false while no SqliteManager exists.
bool IsExtraWord(std::string_view word);

// The rows of the listed words (one bound value each); words without a row are absent.
std::vector<WordDefinition> GetDefinitions(SqliteDatabase* database, const std::vector<std::string>& words);
std::vector<WordDefinition> GetDefinitions(const std::vector<std::string>& words);

// A value of the database's `meta` table (its sources and their licence texts), or none.
std::optional<std::string> MetaValue(SqliteDatabase* database, const std::string& key);
std::optional<std::string> MetaValue(const std::string& key);

}  // namespace DictExtra
