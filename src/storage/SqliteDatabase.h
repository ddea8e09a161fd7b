#pragma once
// One read-only SQLite content file in the data folder: one connection, and every statement
// (opening and closing too) run on the file's own serial task queue while the caller waits.
// Values only ever reach a statement as bound parameters.
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class TaskQueue;

// The file is named after the value: config -> "config.db".
enum class DatabaseType { config = 0, data = 1 };
enum class TabelName { dict_extra = 0 };

const char* DatabaseTypeName(DatabaseType type);
const char* TabelNameText(TabelName table);

// The rows of one statement, read to the end inside the queue's task.
struct SqlResult {
  std::vector<std::string> Columns;
  std::vector<std::vector<std::optional<std::string>>> Rows;  // none for SQL NULL

  int ColumnIndex(const std::string& name) const;  // -1 when absent
  // Text of a cell by column name; none for NULL, a missing column or row.
  std::optional<std::string> Text(size_t row, const std::string& column) const;
};

class SqliteDatabase {
 public:
  explicit SqliteDatabase(std::string dbName);  // opens the file
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  const std::string& DBName() const { return m_DBName; }
  bool IsOpen() const;
  const std::shared_ptr<TaskQueue>& Queue() const { return m_Queue; }

  // Closes any connection, then opens the file read-only. A missing, unreadable or corrupt
  // file is logged and leaves no connection. True when connected.
  bool OpenDB();
  void Close();

  // "URI=file:<data folder>/<name>": the connection's description, for the log.
  static std::string DefaultPathForDb(const std::string& dbName);
  // The file itself: the data folder joined with the name.
  static std::filesystem::path PathForDb(const std::string& dbName);
  // Why `file` cannot serve as the content database (missing, empty, not a database, failing
  // SQLite's quick check, no dict_extra table); empty when it can.
  static std::string ContentFileDamage(const std::filesystem::path& file);

  // Runs one statement with its parameters bound in order (1-based "?" placeholders) on the
  // queue and waits. None when there is no connection or the statement failed (logged).
  // With no connection, a file that has appeared since is opened first.
  std::optional<SqlResult> ExcuteSql(const std::string& Sql, const std::vector<std::string>& parameters = {});

  // Statements handed to ExcuteSql so far, failed ones included.
  long StatementCount() const { return m_statementCount.load(); }

 private:
  bool OpenOnQueue();
  void CloseOnQueue();

  // Prepared once per statement text and reused; finalized when the connection closes.
  std::map<std::string, sqlite3_stmt*, std::less<>> m_statements;
  std::string m_DBName;
  std::shared_ptr<TaskQueue> m_Queue;
  sqlite3* m_Connection = nullptr;  // touched only inside the queue's tasks
  std::atomic<bool> m_open{false};
  std::atomic<long> m_statementCount{0};
};
