#pragma once
// The player's persistent key-value store: string keys, each holding one 32-bit int, 32-bit float
// or string. Backed by SQLite (prefs.sqlite in Paths::DataDir()), opened on first use. Every write
// is committed at once, so a killed process keeps everything written before it died.
// Main thread only.
#include <filesystem>
#include <string>

namespace engine::Preferences {

// Opens (creating if needed) the store at `path`, closing any store already open. Returns false
// when the file cannot be used; the store then lives in memory for the rest of the session.
bool Open(const std::filesystem::path& path);
// Closes the store; the next access opens the default file again.
void Close();
// The file in use (empty while closed or when running in memory).
std::filesystem::path CurrentPath();

bool HasKey(const std::string& key);

// Reads return `def` when the key is missing or holds another kind of value.
int GetInt(const std::string& key, int def = 0);
float GetFloat(const std::string& key, float def = 0.0f);
std::string GetString(const std::string& key, const std::string& def = "");

void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);

void DeleteKey(const std::string& key);
void DeleteAll();

}  // namespace engine::Preferences
