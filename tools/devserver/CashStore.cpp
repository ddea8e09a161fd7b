/*
 * Keeps players and their payout requests in two SQLite tables behind a single connection. Open
 * creates the connection and the tables; afterwards each public method takes the mutex, prepares
 * its own statements with numbered parameters, steps them and copies the results out before
 * returning. A login inserts or updates a player, a balance upload overwrites the stored amount,
 * and a payout checks and deducts it inside a transaction.
 */
#include "CashStore.h"

#include <chrono>
#include <cstdio>

namespace {

long long NowSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// A prepared statement that finalises itself.
class Statement {
 public:
  // A failed prepare is reported and leaves m_Stmt null; Step then returns SQLITE_ERROR, so
  // callers notice the failure there and need no separate check.
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &m_Stmt, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "zq-devserver: %s\n", sqlite3_errmsg(db));
      m_Stmt = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(m_Stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Valid() const { return m_Stmt != nullptr; }
  Statement& Bind(int index, long long value) {
    sqlite3_bind_int64(m_Stmt, index, value);
    return *this;
  }
  Statement& Bind(int index, const std::string& value) {
    sqlite3_bind_text(m_Stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return m_Stmt ? sqlite3_step(m_Stmt) : SQLITE_ERROR; }
  long long Int(int column) const { return sqlite3_column_int64(m_Stmt, column); }
  std::string Text(int column) const {
    const unsigned char* text = sqlite3_column_text(m_Stmt, column);
    return text ? reinterpret_cast<const char*>(text) : "";
  }

 private:
  sqlite3_stmt* m_Stmt = nullptr;
};

// Runs at each Open, so IF NOT EXISTS lets an existing database keep its rows. The UNIQUE on
// role_id is also what Login's ON CONFLICT clause relies on.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players(
  uid INTEGER PRIMARY KEY AUTOINCREMENT,
  role_id TEXT NOT NULL UNIQUE,
  level INTEGER NOT NULL,
  balance_micros INTEGER NOT NULL CHECK (balance_micros >= 0),
  balance_level INTEGER NOT NULL,
  balance_config INTEGER NOT NULL,
  platform TEXT NOT NULL,
  version TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  login_time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS payouts(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  uid INTEGER NOT NULL REFERENCES players(uid),
  amount_micros INTEGER NOT NULL,
  email TEXT NOT NULL,
  pay_type TEXT NOT NULL,
  redeem_type INTEGER NOT NULL,
  level INTEGER NOT NULL,
  inter_ad INTEGER NOT NULL,
  video_ad INTEGER NOT NULL,
  created_at INTEGER NOT NULL);
)sql";

// FindPlayerLocked reads these columns by position, so the order here and there must change
// together.
constexpr const char* kSelectPlayer =
    "SELECT uid, role_id, level, balance_micros, balance_level, balance_config, login_time "
    "FROM players WHERE uid = ?1";

}  // namespace

std::unique_ptr<CashStore> CashStore::Open(const std::string& path, std::string& error) {
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // A failed open can still hand back a handle that carries the error text and has to be closed.
    error = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<CashStore> store(new CashStore(db));
  sqlite3_busy_timeout(db, 2000);
  if (!store->Exec("PRAGMA foreign_keys = ON;") || !store->Exec(kSchema)) {
    // The text is copied before the store, and with it the connection, is destroyed on return.
    error = sqlite3_errmsg(db);
    return nullptr;
  }
  return store;
}

CashStore::~CashStore() { sqlite3_close(m_Db); }

bool CashStore::Exec(const char* sql) {
  char* message = nullptr;
  int rc = sqlite3_exec(m_Db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) std::fprintf(stderr, "zq-devserver: %s\n", message ? message : "sqlite error");
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

// The caller must hold m_Mutex. It is not recursive, so Login and RequestPayout use this instead
// of FindPlayer, which would lock it a second time.
std::optional<PlayerRecord> CashStore::FindPlayerLocked(long uid) {
  Statement select(m_Db, kSelectPlayer);
  select.Bind(1, uid);
  if (select.Step() != SQLITE_ROW) return std::nullopt;
  PlayerRecord record;
  record.uid = static_cast<long>(select.Int(0));
  record.roleId = select.Text(1);
  record.level = static_cast<long>(select.Int(2));
  record.balanceMicros = select.Int(3);
  record.balanceLevel = static_cast<long>(select.Int(4));
  record.balanceConfig = static_cast<long>(select.Int(5));
  record.loginTime = select.Int(6);
  return record;
}

std::optional<PlayerRecord> CashStore::FindPlayer(long uid) {
  std::lock_guard lock(m_Mutex);
  return FindPlayerLocked(uid);
}

std::optional<PlayerRecord> CashStore::Login(const LoginReport& report) {
  std::lock_guard lock(m_Mutex);
  long long now = NowSeconds();
  // A known role id keeps its uid and created_at, since the update list leaves both out; ?8 fills
  // created_at and login_time with the same moment on a first login.
  Statement upsert(m_Db,
                   "INSERT INTO players(role_id, level, balance_micros, balance_level, balance_config, "
                   "platform, version, created_at, login_time) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?8) "
                   "ON CONFLICT(role_id) DO UPDATE SET level = excluded.level, "
                   "balance_micros = excluded.balance_micros, balance_level = excluded.balance_level, "
                   "balance_config = excluded.balance_config, platform = excluded.platform, "
                   "version = excluded.version, login_time = excluded.login_time "
                   "RETURNING uid");
  upsert.Bind(1, report.roleId).Bind(2, report.level).Bind(3, report.balanceMicros);
  upsert.Bind(4, report.balanceLevel).Bind(5, report.balanceConfig);
  upsert.Bind(6, report.platform).Bind(7, report.version).Bind(8, now);
  if (upsert.Step() != SQLITE_ROW) return std::nullopt;
  long uid = static_cast<long>(upsert.Int(0));
  upsert.Step();  // completes the statement
  return FindPlayerLocked(uid);
}

bool CashStore::UploadBalance(long uid, std::int64_t balanceMicros, long balanceLevel) {
  std::lock_guard lock(m_Mutex);
  Statement update(m_Db, "UPDATE players SET balance_micros = ?2, balance_level = ?3 WHERE uid = ?1");
  update.Bind(1, uid).Bind(2, balanceMicros).Bind(3, balanceLevel);
  // The update also reaches SQLITE_DONE when no row matches, so the change count tells a known uid
  // from an unknown one. Sending the same balance again still counts as one change.
  return update.Step() == SQLITE_DONE && sqlite3_changes(m_Db) == 1;
}

PayoutOutcome CashStore::RequestPayout(const PayoutRequest& request) {
  std::lock_guard lock(m_Mutex);
  // Takes the write lock at once, so no other connection can change the balance between the check
  // and the deduction.
  if (!Exec("BEGIN IMMEDIATE")) return PayoutOutcome::StorageError;
  // Every return after BEGIN goes through here, because a transaction left open would make the
  // next BEGIN fail.
  auto finish = [this](PayoutOutcome outcome) {
    Exec(outcome == PayoutOutcome::Accepted ? "COMMIT" : "ROLLBACK");
    return outcome;
  };
  auto player = FindPlayerLocked(request.uid);
  if (!player) return finish(PayoutOutcome::UnknownPlayer);
  if (request.amountMicros > player->balanceMicros) return finish(PayoutOutcome::AboveBalance);

  Statement deduct(m_Db, "UPDATE players SET balance_micros = balance_micros - ?2 WHERE uid = ?1");
  deduct.Bind(1, request.uid).Bind(2, request.amountMicros);
  if (deduct.Step() != SQLITE_DONE) return finish(PayoutOutcome::StorageError);

  Statement insert(m_Db,
                   "INSERT INTO payouts(uid, amount_micros, email, pay_type, redeem_type, level, inter_ad, "
                   "video_ad, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
  insert.Bind(1, request.uid).Bind(2, request.amountMicros).Bind(3, request.email).Bind(4, request.payType);
  insert.Bind(5, request.redeemType).Bind(6, request.level).Bind(7, request.interAd);
  insert.Bind(8, request.videoAd).Bind(9, NowSeconds());
  // Rolling back here also undoes the deduction, so a player does not lose money without a payout
  // row.
  if (insert.Step() != SQLITE_DONE) return finish(PayoutOutcome::StorageError);
  return finish(PayoutOutcome::Accepted);
}

// Oldest first; a uid without payouts gives an empty vector.
std::vector<PayoutRecord> CashStore::Payouts(long uid) {
  std::lock_guard lock(m_Mutex);
  Statement select(m_Db,
                   "SELECT amount_micros, email, pay_type, created_at FROM payouts WHERE uid = ?1 ORDER BY id");
  select.Bind(1, uid);
  std::vector<PayoutRecord> payouts;
  while (select.Step() == SQLITE_ROW) {
    payouts.push_back({select.Int(0), select.Text(1), select.Text(2), select.Int(3)});
  }
  return payouts;
}
