#pragma once
// The palette a new level's answers are coloured from.
#include <array>
#include <string_view>
#include <vector>
#include <string>

inline constexpr std::array<std::string_view, 10> LetterBackgroundColor = {
    "#D6444E", "#9CC654", "#56A1D5", "#A863D3", "#DD9B46",
    "#DEC14B", "#8178D8", "#4ABFC3", "#56C889", "#D171B7"};

// `Count` colours: the palette shuffled, walked from its start and wrapping around, so up to
// ten answers get ten different colours. Uses the game's shared random generator.
std::vector<std::string> GetRandomColor(int Count);
