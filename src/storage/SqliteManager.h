#pragma once
// Placed in the start-up scene and kept for the run: copies the packaged content database into
// the data folder when the installed copy is older than the shipped content, and hands out one
// open SqliteDatabase per file.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/Object.h"
#include "storage/SqliteDatabase.h"

class SqliteManager : public engine::Component {
 public:
  static SqliteManager* Instance;

  // Content version of the shipped "config.db", kept under "ExtralFileSqlLevel" once copied.
  static constexpr int ContentVersion = 5;

  std::map<std::string, std::unique_ptr<SqliteDatabase>> SqliteDatabaseDic;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Opened on first request and kept open until the manager goes.
  SqliteDatabase* GetDatabase(DatabaseType Type);

  // The packaged asset folder ("<resources>/"); the database is under "db/".
  static std::string AppStreamingAssetsPath();
  static std::filesystem::path PackagedDatabasePath(const std::string& dbName);

  // Whether the data folder lacks a current, sound copy of "config.db".
  static bool NeedsExtraction();
  // The whole extraction at once, on the calling thread (the start-up routine spreads it over
  // frames). True when the installed copy is current and sound afterwards.
  bool ExtractFileNow();

  // Copies through "<destination>.tmp" and a rename, so a crash leaves the old file or the new
  // one, never half of one. False (with the reason) when nothing was replaced.
  static bool CopyDatabaseFile(const std::filesystem::path& source, const std::filesystem::path& destination,
                               std::string* error);

 private:
  struct ExtractJob;
  engine::Routine ExtractFile();
  // Records the outcome on the main thread: the version key, and a reconnect to the new file.
  void FinishExtraction(const ExtractJob& job);
};
