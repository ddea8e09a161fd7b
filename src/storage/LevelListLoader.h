#pragma once
// Reads the catalogue's text form: UTF-8 lines "<level>\t<theme>\t<answers joined by |>",
// with "#" comment lines and blank lines ignored. A malformed line is logged and skipped.
#include <filesystem>
#include <optional>
#include <string_view>

#include "storage/LevelList.h"

LevelList ParseLevelList(std::string_view text);

// None when the file cannot be read.
std::optional<LevelList> LoadLevelList(const std::filesystem::path& file);
