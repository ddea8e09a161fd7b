#pragma once
// The stored record is outside input: before it is put on screen, its board must be one the
// game could have made. Colours and hint fields are left to their users.
#include <string>

#include "puzzle/LevelHistory.h"

// Why the record cannot be used; empty when it is sound. Checks every answer's cells (count,
// letters, Answer fields, states, inside Row x Col, one cell per square, each letter
// orthogonally next to the one before), AnswerList (keys only, each once), ColorList (one per
// answer at least), the lucky-wheel cell (a letter of an answer), and that Row and Col are
// no larger than the cells need.
std::string ValidateLevelHistory(const LevelHistory& history);
