// Feeds arbitrary bytes to the saved-record reader: it must refuse bad text cleanly, and any
// record it accepts must be sound and survive another save and read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Log.h"
#include "puzzle/LevelHistoryJson.h"
#include "puzzle/LevelHistoryReader.h"
#include "puzzle/LevelHistoryValidator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    spdlog::set_level(spdlog::level::off);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // Whatever level the text claims, check it against a level with exactly its answers, so the
  // validator sees every record that parses.
  const auto parsed = ParseLevelHistory(text);
  PuzzleLevel level{parsed ? parsed->Level : 0, "fuzz", ""};
  if (parsed) level.SetAnswerList(parsed->LetterDataDict.Keys());

  const auto history = ReadLevelHistory(text, level);
  if (history) {
    if (!ValidateLevelHistory(*history).empty()) std::abort();
    const auto again = ReadLevelHistory(SerializeLevelHistory(*history), level);
    if (!again || !(*again == *history)) std::abort();
  }
  return 0;
}
