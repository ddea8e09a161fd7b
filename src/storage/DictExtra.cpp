/*
 * Looks up extra words, definitions and meta values in the config database. Each query has a form
 * that takes a database and one that gets the running game's from ConfigDatabase and passes it on,
 * null included. A missing database, a failed statement and an absent row look the same to the
 * caller: false, none or no entries.
 */
#include "storage/DictExtra.h"

#include <algorithm>

#include "storage/SqliteDatabase.h"
#include "storage/SqliteManager.h"

namespace {

// SQLite's default cap on bound values is 32766; stay well below it.
constexpr size_t kWordsPerQuery = 500;

SqliteDatabase* ConfigDatabase() {
  return SqliteManager::Instance ? SqliteManager::Instance->GetDatabase(DatabaseType::config) : nullptr;
}

}  // namespace

namespace DictExtra {

std::string Upper(std::string_view word) {
  std::string upper(word);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

size_t LetterCount(std::string_view word) {
  return static_cast<size_t>(std::count_if(word.begin(), word.end(), [](char c) {
    // UTF-8 continuation bytes have the top bits 10 and are passed over: "É" is C3 89, where C3
    // counts and 89 does not, giving one letter.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

bool IsExtraWord(SqliteDatabase* database, std::string_view word) {
  if (LetterCount(word) <= 1 || !database) return false;
  auto result = database->ExcuteSql("SELECT word FROM dict_extra WHERE word = ? LIMIT 1", {Upper(word)});
  return result && !result->Rows.empty();
}

bool IsExtraWord(std::string_view word) {
  // Tested here as well, so that a one-letter word does not even ask SqliteManager for the
  // database.
  if (LetterCount(word) <= 1) return false;
  return IsExtraWord(ConfigDatabase(), word);
}

std::vector<WordDefinition> GetDefinitions(SqliteDatabase* database, const std::vector<std::string>& words) {
  std::vector<WordDefinition> found;
  if (!database) return found;
  std::vector<std::string> unique;
  for (const std::string& word : words) {
    // Without this, a word repeated in two batches would bring its row back twice. Words are
    // compared and queried as given, without the Upper that IsExtraWord applies.
    if (std::find(unique.begin(), unique.end(), word) == unique.end()) unique.push_back(word);
  }
  // 1200 different words make three queries, of 500, 500 and 200.
  for (size_t start = 0; start < unique.size(); start += kWordsPerQuery) {
    const size_t end = std::min(unique.size(), start + kWordsPerQuery);
    std::vector<std::string> batch(unique.begin() + static_cast<long>(start), unique.begin() + static_cast<long>(end));
    std::string sql = "SELECT * FROM dict_extra WHERE word IN (";
    // One placeholder for each bound word: three words give "?,?,?".
    for (size_t i = 0; i < batch.size(); ++i) sql += i == 0 ? "?" : ",?";
    sql += ")";
    auto result = database->ExcuteSql(sql, batch);
    // A failed batch loses only its own words. Rows come in the order the database returns them,
    // not that of `words`.
    if (!result) continue;
    for (size_t row = 0; row < result->Rows.size(); ++row) {
      found.push_back({result->Text(row, "word").value_or(""), result->Text(row, "definition").value_or("")});
    }
  }
  return found;
}

std::vector<WordDefinition> GetDefinitions(const std::vector<std::string>& words) {
  return GetDefinitions(ConfigDatabase(), words);
}

std::optional<std::string> MetaValue(SqliteDatabase* database, const std::string& key) {
  if (!database) return std::nullopt;
  auto result = database->ExcuteSql("SELECT value FROM meta WHERE key = ?", {key});
  if (!result || result->Rows.empty()) return std::nullopt;
  return result->Text(0, "value");
}

std::optional<std::string> MetaValue(const std::string& key) { return MetaValue(ConfigDatabase(), key); }

}  // namespace DictExtra
