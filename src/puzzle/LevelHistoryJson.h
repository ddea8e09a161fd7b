#pragma once
// The stored text of a level record: one compact JSON object, keys in field order.
#include <optional>
#include <string>
#include <string_view>

#include "puzzle/LevelHistory.h"

std::string SerializeLevelHistory(const LevelHistory& history);

// Reads the shape only (members by name, unknown members ignored). None for text that is not
// JSON, lacks LetterDataDict, AnswerList or ExtraList, or holds a member of the wrong type.
// Whether the board makes sense is ValidateLevelHistory's job.
std::optional<LevelHistory> ParseLevelHistory(std::string_view text);
