/*
 * Turns the catalogue text, one level a line, into a LevelList. ParseLevelList cuts the lines and
 * passes over blank and "#" ones; ParseLine fills a level or returns the reason it cannot, which
 * is logged while loading goes on. LoadLevelList feeds a file to the same parser, so a readable
 * file without a valid level gives an empty list, not none.
 */
#include "storage/LevelListLoader.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "core/WordText.h"
#include "core/BoardMetrics.h"

namespace {

std::string_view Trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Why a line cannot be a level; empty when it is one.
std::string ParseLine(std::string_view line, PuzzleLevel& out) {
  if (!WordText::ToUtf16(line)) return "not UTF-8";
  const size_t tab1 = line.find('\t');
  // tab2 is npos when either tab is missing, so one test below covers both cases; a third tab is
  // refused too.
  const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
  if (tab2 == std::string_view::npos || line.find('\t', tab2 + 1) != std::string_view::npos) {
    return "expected three tab-separated fields";
  }
  const std::string_view number = Trim(line.substr(0, tab1));
  int32_t level = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), level);
  if (number.empty() || ec != std::errc() || end != number.data() + number.size() || level < 0) {
    return "bad level number";
  }
  out.level = level;
  out.themeString = std::string(Trim(line.substr(tab1 + 1, tab2 - tab1 - 1)));
  out.answers = std::string(Trim(line.substr(tab2 + 1)));
  // GetAnswerList works on the fields just set. When a later check fails, `out` stays filled in
  // and the caller has to drop it.
  const auto words = out.GetAnswerList();
  if (words.empty()) return "no answers";
  size_t letters = 0;
  for (const std::string& word : words) {
    const std::u16string units = WordText::ToUtf16(word).value_or(u"");
    // Counts UTF-16 units, not bytes: "ÉTÉ" is five bytes but takes three cells.
    letters += units.size();
    for (const char16_t unit : units) {
      // A board cell holds one UTF-16 unit; blanks and control characters cannot be traced.
      if (unit <= 0x20 || unit == 0x7F || (unit >= 0xD800 && unit <= 0xDFFF)) {
        return "answer \"" + word + "\" holds a character a cell cannot show";
      }
    }
  }
  // The generator starts on the smallest square with room to spare and only grows from there.
  const size_t side = BoardMetrics::LargestBoardSide();
  // At least one cell must stay free: if the largest side were 10, 99 letters would pass and 100
  // would be refused.
  if (letters >= side * side) {
    return std::to_string(letters) + " letters: more than the largest board (" + std::to_string(side) + " x " +
           std::to_string(side) + ") holds";
  }
  return {};
}

}  // namespace

LevelList ParseLevelList(std::string_view text) {
  // A byte order mark left in place would stick to the first line, spoiling its level number or
  // hiding its "#".
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  LevelList list;
  // One level a line: room for them all at once, not a doubling list's spare half for good.
  list.PuzzleLevelList.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  size_t lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack a line feed; `start` then goes past the size and ends the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before anything is skipped, so the logged number matches the line in the file.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view content = Trim(line);
    if (content.empty() || content.front() == '#') continue;
    PuzzleLevel level;
    // Gets `line`, not the trimmed `content`: trimming eats tabs at the ends, so an empty first or
    // last field would upset the field count.
    const std::string problem = ParseLine(line, level);
    if (!problem.empty()) {
      engine::Log::Error("level catalogue line {} skipped: {}", lineNumber, problem);
      continue;
    }
    list.PuzzleLevelList.push_back(std::move(level));
  }
  return list;
}

std::optional<LevelList> LoadLevelList(const std::filesystem::path& file) {
  // Binary mode hands over the bytes unchanged; the parser strips the "\r" of Windows line ends
  // itself.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    engine::Log::Error("level catalogue {} cannot be read", file.string());
    return std::nullopt;
  }
  std::ostringstream content;
  content << in.rdbuf();
  return ParseLevelList(content.str());
}
