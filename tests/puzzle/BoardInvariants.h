#pragma once
// What every generated board must satisfy, whatever the random draws were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle/BoardGenerator.h"

// `answers` as given to the generator (distinct, upper-case).
testing::AssertionResult BoardInvariantsHold(const std::vector<std::string>& answers,
                                             const BoardLayout& layout);
