/*
 * Installs the packaged content database and owns the SqliteDatabase objects that read it. Start
 * launches ExtractFile, which builds an ExtractJob on the main thread, runs it on the database's
 * queue and then calls FinishExtraction back in the coroutine; ExtractFileNow takes the same path
 * but blocks. The job carries the decision and the outcome between the two threads.
 * FinishExtraction records the version and reconnects an already opened database. The first
 * manager to wake holds Instance, and the others do no extraction and no cleanup.
 */
#include "storage/SqliteManager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

#include "core/TaskQueue.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "storage/GameDefine.h"
#include "storage/PlayerPrefsUtil.h"

SqliteManager* SqliteManager::Instance = nullptr;

namespace {

constexpr const char* kConfigDb = "config.db";

std::string DbFileName(DatabaseType type) { return std::string(DatabaseTypeName(type)) + ".db"; }

// Closes the descriptor when the scope ends, on early returns as well; a failed open leaves a
// negative value, which is skipped.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// A write may accept fewer bytes than asked, so the loop moves on by what was taken: 65536 bytes
// of which 40000 are accepted leaves 25536 for the next turn. An interrupted call is repeated.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// One extraction, decided and done on the database's own queue, so no statement reads the file
// while it is checked or replaced.
struct SqliteManager::ExtractJob {
  // Both paths are worked out when the job is constructed, before it is handed to the queue.
  std::filesystem::path source = PackagedDatabasePath(kConfigDb);
  std::filesystem::path destination = SqliteDatabase::PathForDb(kConfigDb);
  bool versionCurrent = false;  // read on the main thread, where the store lives
  std::string damage;           // why the installed copy at the current version is unusable
  bool needed = false;
  bool copied = false;
  std::string error;

  void Run() {
    // An outdated copy is replaced without being inspected, so `damage` stays empty for it and is
    // filled only for a bad copy at the current version.
    if (versionCurrent) {
      damage = SqliteDatabase::ContentFileDamage(destination);
      if (damage.empty()) return;
    }
    // Set before the package is checked, so that an unusable package is reported as a failed
    // extraction and not taken for nothing to do.
    needed = true;
    // A broken package would only replace one broken copy with another.
    if (const std::string packaged = SqliteDatabase::ContentFileDamage(source); !packaged.empty()) {
      error = "the packaged copy " + source.string() + " is unusable (" + packaged +
              "); reinstalling the game restores it";
      return;
    }
    copied = CopyDatabaseFile(source, destination, &error);
  }
};

void SqliteManager::Awake() {
  if (Instance && Instance != this) {
    // The start-up scene was built again: the first manager stays in charge.
    engine::GameObject::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::GameObject::DontDestroyOnLoad(gameObject());
}

void SqliteManager::Start() {
  if (Instance == this) StartCoroutine(ExtractFile());
}

// A duplicate manager being destroyed must not close the databases or clear Instance, hence the
// test. Pointers handed out by GetDatabase end here.
void SqliteManager::OnDestroy() {
  if (Instance != this) return;
  for (auto& [name, database] : SqliteDatabaseDic) database->Close();
  SqliteDatabaseDic.clear();
  Instance = nullptr;
}

// The map owns the object; callers get a bare pointer that they must not delete. The object is
// returned even if its file could not be opened, and its next query tries again.
SqliteDatabase* SqliteManager::GetDatabase(DatabaseType Type) {
  const std::string name = DbFileName(Type);
  auto it = SqliteDatabaseDic.find(name);
  if (it != SqliteDatabaseDic.end()) return it->second.get();
  auto database = std::make_unique<SqliteDatabase>(name);
  SqliteDatabase* raw = database.get();
  SqliteDatabaseDic.emplace(name, std::move(database));
  return raw;
}

std::string SqliteManager::AppStreamingAssetsPath() { return engine::Paths::ResourceDir().string() + "/"; }

std::filesystem::path SqliteManager::PackagedDatabasePath(const std::string& dbName) {
  return std::filesystem::path(AppStreamingAssetsPath() + "db/" + dbName);
}

bool SqliteManager::NeedsExtraction() {
  // A missing key reads as 0 and so counts as outdated. With ContentVersion 5, a stored 4 needs
  // extraction, while 5 or more depends on the state of the file.
  if (PlayerPrefsUtil::GetInt(GameDefine::ExtralFileSqlLevel, 0) < ContentVersion) return true;
  // A current version whose file is gone or damaged (removed by hand, a full disk, a bad
  // sector) has nothing good to read from: copy again.
  return !SqliteDatabase::ContentFileDamage(SqliteDatabase::PathForDb(kConfigDb)).empty();
}

bool SqliteManager::CopyDatabaseFile(const std::filesystem::path& source, const std::filesystem::path& destination,
                                     std::string* error) {
  const auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  Fd in{::open(source.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0) return fail("cannot read " + source.string() + ": " + std::strerror(errno));
  // The temporary file sits beside the destination, so the rename stays within one file system and
  // can replace the old file in one step.
  std::filesystem::path temp = destination;
  temp += ".tmp";
  bool ok = false;
  std::string why;
  {
    // Truncating discards what an interrupted earlier copy may have left. The inner scope closes
    // this descriptor before the rename.
    Fd out{::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (out.fd < 0) return fail("cannot write " + temp.string() + ": " + std::strerror(errno));
    char buffer[1 << 16];
    size_t total = 0;
    ok = true;
    while (ok) {
      const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        ok = false;
        why = "reading " + source.string() + " failed: " + std::strerror(errno);
      } else if (n == 0) {
        break;
      } else if (!WriteAll(out.fd, buffer, static_cast<size_t>(n))) {
        ok = false;
        why = "writing " + temp.string() + " failed: " + std::strerror(errno);
      } else {
        total += static_cast<size_t>(n);
      }
    }
    // A source without bytes would otherwise copy successfully and replace the database with an
    // empty file.
    if (ok && total == 0) {
      ok = false;
      why = source.string() + " is empty";
    }
    // The bytes must be on disk before the rename makes them the database.
    if (ok && ::fsync(out.fd) != 0) {
      ok = false;
      why = "flushing " + temp.string() + " failed: " + std::strerror(errno);
    }
  }
  std::error_code ec;
  if (ok) {
    std::filesystem::rename(temp, destination, ec);
    if (ec) {
      ok = false;
      why = "cannot replace " + destination.string() + ": " + ec.message();
    }
  }
  if (!ok) {
    // The temporary file is removed on failure and the destination stays untouched. An error from
    // the removal itself is ignored, so `why` still names the first cause.
    std::filesystem::remove(temp, ec);
    return fail(why);
  }
  return true;
}

bool SqliteManager::ExtractFileNow() {
  ExtractJob job;
  job.versionCurrent = PlayerPrefsUtil::GetInt(GameDefine::ExtralFileSqlLevel, 0) >= ContentVersion;
  // The job can live on the stack because RunSync returns only after it has run.
  TaskQueue::CreateGlobalSerialQueue(kConfigDb)->RunSync([&job] { job.Run(); });
  FinishExtraction(job);
  return !job.needed || job.copied;
}

engine::Routine SqliteManager::ExtractFile() {
  // Shared with the task, so the job stays alive even if this coroutine is dropped while the queue
  // is still working on it.
  auto job = std::make_shared<ExtractJob>();
  job->versionCurrent = PlayerPrefsUtil::GetInt(GameDefine::ExtralFileSqlLevel, 0) >= ContentVersion;
  TaskHandle run = TaskQueue::CreateGlobalSerialQueue(kConfigDb)->RunAsync([job] { job->Run(); });
  // Polls for completion, so frames go on while the file is checked and copied.
  co_await engine::Until([run] { return run.IsCompleted(); });
  FinishExtraction(*job);
  co_await engine::EndOfFrame();
}

void SqliteManager::FinishExtraction(const ExtractJob& job) {
  if (!job.needed) return;
  if (!job.damage.empty()) {
    engine::Log::Error("SqliteHelper: {} in the data folder is unusable ({}); extracting it again", kConfigDb,
                      job.damage);
  }
  if (!job.copied) {
    // The version stays as it was, so the next start tries again.
    engine::Log::Error("SqliteHelper: {} not extracted: {}", kConfigDb, job.error);
    return;
  }
  // Written only after the copy has succeeded. If the game is killed between the two, the old
  // version number merely causes one more copy at the next start.
  PlayerPrefsUtil::SetInt(GameDefine::ExtralFileSqlLevel, ContentVersion);
  engine::Log::Info("SqliteHelper: extracted {} (content version {})", kConfigDb, ContentVersion);
  auto it = SqliteDatabaseDic.find(kConfigDb);
  // An open connection would go on reading the replaced file, because a rename does not affect
  // descriptors already held.
  if (it != SqliteDatabaseDic.end()) it->second->OpenDB();
}
