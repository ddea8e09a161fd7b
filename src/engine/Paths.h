#pragma once
// Where the game reads its packaged resources and writes the player's data.
#include <filesystem>
#include <string>

namespace engine::Paths {

// Folder holding resources/ content (Level/, Sounds/, db/, fonts/, settings.json).
const std::filesystem::path& ResourceDir();
void SetResourceDir(const std::filesystem::path& dir);

// The application's names for its per-user data folder (the organisation and the application
// folder under the system's place for application data). Set once at start-up, before DataDir().
void SetAppFolder(const std::string& organisation, const std::string& application);

// The player's writable data folder; created on first use. --data-dir overrides it.
const std::filesystem::path& DataDir();
void SetDataDir(const std::filesystem::path& dir);

// A file under resources/ by its relative path ("Level/level_data").
std::filesystem::path Resource(const std::string& relative);

}  // namespace engine::Paths
