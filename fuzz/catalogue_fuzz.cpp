// Feeds arbitrary bytes to the level catalogue's reader: it must refuse bad lines cleanly, and
// every level it keeps must have answers, each valid text, with fewer letters in all than the
// largest board has cells.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/BoardMetrics.h"
#include "core/WordText.h"
#include "engine/Log.h"
#include "storage/LevelListLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    spdlog::set_level(spdlog::level::off);
    return true;
  }();
  (void)quiet;
  static const size_t largest = static_cast<size_t>(BoardMetrics::LargestBoardSide());
  const LevelList list = ParseLevelList(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const PuzzleLevel& level : list.PuzzleLevelList) {
    const auto words = level.GetAnswerList();
    if (words.empty()) std::abort();
    size_t letters = 0;
    for (const std::string& word : words) {
      const auto units = WordText::ToUtf16(word);
      if (!units || units->empty()) std::abort();
      letters += units->size();
    }
    if (letters >= largest * largest) std::abort();
  }
  return 0;
}
