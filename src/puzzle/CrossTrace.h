#pragma once
// Whether a board lets an answer be traced through a cell of another answer. The swipe accepts
// such a trace as finding the answer, so a layout that invites one would charge the player for
// a re-layout the board itself asked for. A trace that runs inside another answer's own chain
// (DOG inside HOTDOG) is forced by the words, not by the layout, and is allowed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct BoardLayout;

struct PlacedWord {
  std::u16string letters;
  std::vector<int32_t> squares;  // row * columns + column of each letter, in order
};

// The first answer (in the given order) that can be traced outside its own cells through a cell
// of another answer, other than along a run of one other answer's chain; none when there is none.
std::optional<size_t> FindCrossTrace(const std::vector<PlacedWord>& words, int32_t rows, int32_t columns);
// The same for a finished board (its answers in the layout's order).
std::optional<size_t> FindCrossTrace(const BoardLayout& layout);
