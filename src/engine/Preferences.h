#pragma once
// The player's persistent key-value store: string keys, each holding one 32-bit int, 32-bit float
// or string. Backed by SQLite (prefs.sqlite in Paths::DataDir()), opened on first use and read
// whole into memory. Every write is committed at once, so a killed process keeps everything
// written before it died; writes that belong together go in one Transaction, so a kill never
// leaves half of them. Main thread only.
//
// The store never pretends: a write the file refuses (a read-only folder, a full disk) stays in
// memory, is reported by SavingFails() and is retried until it lands; a damaged file is set
// aside and the newest sound backup (prefs.sqlite.1 to .3, rotated at each open) takes its
// place. Stored values are never replaced by defaults the session merely failed to read.
#include <filesystem>
#include <string>

namespace engine::Preferences {

// Opens (creating if needed) the store at `path`, closing any store already open. Returns false
// when the file cannot be written now; what could be read is kept, and writes wait in memory.
bool Open(const std::filesystem::path& path);
// Writes what is waiting if it can, then closes the store; the next access opens the default
// file again.
void Close();
// The file in use (empty while closed or while the file cannot be written).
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

// True while the file cannot be written, or written values wait in memory because it refused them.
bool SavingFails();
// Tries to write what is waiting now (reopening the file when needed); true when that worked.
bool RetryWrites();
// Once a frame: retries waiting writes every RetryFrames frames.
void Pump();
inline constexpr int RetryFrames = 30;

// Every write between construction and Commit() reaches the file together or not at all; reads
// inside see the writes already made. Leaving the scope without Commit() undoes them. A
// transaction opened inside another one joins it: only the outermost commit writes the file, and
// undoing an inner one undoes only what it wrote. A commit the file refuses waits in memory, whole,
// like any refused write.
class Transaction {
 public:
  Transaction();
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  bool m_open = false;
};

}  // namespace engine::Preferences
