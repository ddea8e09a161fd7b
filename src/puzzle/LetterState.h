#pragma once
#include <cstdint>

// Stored as its number in the saved record.
enum class LetterState : int32_t {
  Normal = 0,      // not yet revealed or found
  LetterShow = 1,  // revealed by the hint-letter prop, still selectable
  ZadaShow = 2,    // part of a found answer, no longer selectable
};
