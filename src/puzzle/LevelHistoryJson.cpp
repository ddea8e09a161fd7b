/*
 * Converts a level record to JSON text and back. Writing builds ordered objects member by member,
 * so the answers keep their order in the text. Reading goes through small typed readers that
 * return false on a bad member, and the first false discards the whole record. Only types and
 * number ranges are checked here, not whether the cells form a board.
 */
#include "puzzle/LevelHistoryJson.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "core/WordText.h"
#include "engine/InputLimits.h"

using Json = nlohmann::ordered_json;

namespace {

// Members are appended in order into reserved storage: the object's own operator[] searches
// and regrows, which made saving a large record several times slower.
class ObjectWriter {
 public:
  explicit ObjectWriter(size_t members) : json_(Json::object()) {
    json_.get_ref<Json::object_t&>().reserve(members);
  }
  // Appending skips the search for an existing key, so a caller must add each key once. Answer
  // words meet this because they are keys of a map already.
  ObjectWriter& Add(std::string key, Json value) {
    json_.get_ref<Json::object_t&>().emplace_back(std::move(key), std::move(value));
    return *this;
  }
  // Moves the object out, so the writer is finished after this call.
  Json Take() { return std::move(json_); }

 private:
  Json json_;
};

// An absent value is written as null rather than left out, so the key is present in each stored
// object.
Json OptionalText(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

Json StringList(const std::vector<std::string>& list) {
  Json j = Json::array();
  auto& array = j.get_ref<Json::array_t&>();
  array.reserve(list.size());
  for (const std::string& item : list) array.emplace_back(item);
  return j;
}

Json CellToJson(const LetterData& cell) {
  return ObjectWriter(6)
      .Add("Letter", WordText::ToUtf8(cell.Letter))
      .Add("Answer", cell.Answer)
      .Add("State", static_cast<int32_t>(cell.State))
      .Add("Row", cell.Row)
      .Add("Col", cell.Col)
      .Add("ColorStr", OptionalText(cell.ColorStr))
      .Take();
}

// Each reader leaves `out` unchanged when the member is absent and fails on a wrong type.
bool ReadInt(const Json& obj, const char* key, int32_t& out) {
  // Unlike the text readers, this one refuses null: only a missing key keeps the default.
  const auto it = obj.find(key);
  if (it == obj.end()) return true;
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  // Unsigned values are compared as unsigned first, since one above the int64 range would change
  // its value when read as signed. So 3000000000 is refused here, while 1.5 or "3" fails the
  // integer test below.
  if (it->is_number_unsigned()) {
    if (it->get<uint64_t>() > static_cast<uint64_t>(kMax)) return false;
  } else if (!it->is_number_integer() || it->get<int64_t>() < kMin || it->get<int64_t>() > kMax) {
    return false;
  }
  out = static_cast<int32_t>(it->get<int64_t>());
  return true;
}

// A null counts as absent and keeps the default; a number or any other type fails.
bool ReadString(const Json& obj, const char* key, std::string& out) {
  const auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

bool ReadOptionalString(const Json& obj, const char* key, std::optional<std::string>& out) {
  const auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) {
    // Absent and null both clear the value, so a cell without a colour reads back as it was
    // written.
    out.reset();
    return true;
  }
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

bool ReadStringList(const Json& obj, const char* key, bool required,
                    std::vector<std::string>& out) {
  const auto it = obj.find(key);
  // For a required list null is as bad as a missing key; for an optional one both leave `out` as
  // it is.
  if (it == obj.end() || it->is_null()) return !required;
  if (!it->is_array()) return false;
  out.clear();
  out.reserve(it->size());
  for (const Json& item : *it) {
    // One item that is not text fails the whole list, even though earlier items are already in
    // `out`; the caller drops the record then.
    if (!item.is_string()) return false;
    out.push_back(item.get<std::string>());
  }
  return true;
}

bool ReadCell(const Json& j, LetterData& cell) {
  if (!j.is_object()) return false;
  std::string letter;
  if (!ReadString(j, "Letter", letter)) return false;
  if (!letter.empty()) {
    const auto units = WordText::ToUtf16(letter);
    // A letter must be exactly one UTF-16 unit, because the cell stores a char16_t. "AB" fails,
    // and so does a character that needs a surrogate pair. An absent or empty letter stays 0.
    if (!units || units->size() != 1) return false;
    cell.Letter = (*units)[0];
  }
  int32_t state = 0;
  if (!ReadString(j, "Answer", cell.Answer) || !ReadInt(j, "State", state) ||
      !ReadInt(j, "Row", cell.Row) || !ReadInt(j, "Col", cell.Col) ||
      !ReadOptionalString(j, "ColorStr", cell.ColorStr)) {
    return false;
  }
  // The range is checked before the cast, so that only the three declared states get into a cell.
  if (state < 0 || state > 2) return false;
  cell.State = static_cast<LetterState>(state);
  return true;
}

bool ReadLetterDataDict(const Json& obj, LetterDataMap& out) {
  const auto it = obj.find("LetterDataDict");
  // Without the answers there is no board, so a missing dictionary fails instead of giving an
  // empty map.
  if (it == obj.end() || !it->is_object()) return false;
  for (const auto& [word, cellsJson] : it->items()) {
    if (!cellsJson.is_array()) return false;
    std::vector<LetterData> cells(cellsJson.size());
    for (size_t i = 0; i < cells.size(); ++i) {
      if (!ReadCell(cellsJson[i], cells[i])) return false;
    }
    // Words are entered in the order of the text, which the ordered JSON type preserves and the
    // game relies on.
    out.Set(word, std::move(cells));
  }
  return true;
}

}  // namespace

std::string SerializeLevelHistory(const LevelHistory& history) {
  // The answers go into a writer of their own, in map order; the finished object becomes one
  // member of the record below.
  ObjectWriter dict(history.LetterDataDict.size());
  for (const auto& [word, cells] : history.LetterDataDict) {
    Json array = Json::array();
    auto& items = array.get_ref<Json::array_t&>();
    items.reserve(cells.size());
    for (const LetterData& cell : cells) items.push_back(CellToJson(cell));
    dict.Add(word, std::move(array));
  }
  const Json j = ObjectWriter(10)
                     .Add("Level", history.Level)
                     .Add("ExtraList", StringList(history.ExtraList))
                     .Add("Row", history.Row)
                     .Add("Col", history.Col)
                     .Add("LetterDataDict", dict.Take())
                     .Add("AnswerList", StringList(history.AnswerList))
                     .Add("ColorList", StringList(history.ColorList))
                     .Add("CurHintLetterAnswer", history.CurHintLetterAnswer)
                     .Add("CurHintZadaAnswer", history.CurHintZadaAnswer)
                     .Add("LuckyPlatePos", OptionalText(history.LuckyPlatePos))
                     .Take();
  // A text that is not UTF-8 must not make saving throw; it is replaced, and such a record
  // fails validation on the next read.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<LevelHistory> ParseLevelHistory(std::string_view text) {
  const auto parsed = engine::InputLimits::ParseJson<Json>(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const Json& j = *parsed;
  LevelHistory history;
  // The chain stops at the first failure, and the partly filled record is never returned. Level,
  // Row, Col, ColorList and the hint fields may be absent and then keep their defaults: 0, an
  // empty list or empty text.
  if (!ReadInt(j, "Level", history.Level) ||
      !ReadStringList(j, "ExtraList", true, history.ExtraList) ||
      !ReadInt(j, "Row", history.Row) || !ReadInt(j, "Col", history.Col) ||
      !ReadLetterDataDict(j, history.LetterDataDict) ||
      !ReadStringList(j, "AnswerList", true, history.AnswerList) ||
      !ReadStringList(j, "ColorList", false, history.ColorList) ||
      !ReadString(j, "CurHintLetterAnswer", history.CurHintLetterAnswer) ||
      !ReadString(j, "CurHintZadaAnswer", history.CurHintZadaAnswer) ||
      !ReadOptionalString(j, "LuckyPlatePos", history.LuckyPlatePos)) {
    return std::nullopt;
  }
  return history;
}
