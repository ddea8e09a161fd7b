#pragma once
// Players, balances and payout requests of the development cash server, in SQLite.
// One connection behind a mutex: the HTTP handlers run on a thread pool.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct PlayerRecord {
  long uid = 0;
  std::string roleId;
  long level = 0;
  std::int64_t balanceMicros = 0;
  long balanceLevel = 1;
  long balanceConfig = 0;
  long long loginTime = 0;  // seconds since 1970
};

struct LoginReport {
  std::string roleId;
  long level = 0;
  std::int64_t balanceMicros = 0;
  long balanceLevel = 1;
  long balanceConfig = 0;
  std::string platform;
  std::string version;
};

struct PayoutRequest {
  long uid = 0;
  std::int64_t amountMicros = 0;
  std::string email;
  std::string payType;
  long redeemType = 0;
  long level = 0;
  long interAd = 0;
  long videoAd = 0;
};

struct PayoutRecord {
  std::int64_t amountMicros = 0;
  std::string email;
  std::string payType;
  long long createdAt = 0;
};

enum class PayoutOutcome { Accepted, UnknownPlayer, AboveBalance, StorageError };

class CashStore {
 public:
  // ":memory:" keeps everything in memory for the life of the process.
  static std::unique_ptr<CashStore> Open(const std::string& path, std::string& error);
  ~CashStore();
  CashStore(const CashStore&) = delete;
  CashStore& operator=(const CashStore&) = delete;

  // Registers a new role id or refreshes a known one with what the game reports.
  std::optional<PlayerRecord> Login(const LoginReport& report);
  // False when the uid is unknown.
  bool UploadBalance(long uid, std::int64_t balanceMicros, long balanceLevel);
  // Checks the stored balance and deducts the amount in one transaction.
  PayoutOutcome RequestPayout(const PayoutRequest& request);
  std::optional<PlayerRecord> FindPlayer(long uid);
  std::vector<PayoutRecord> Payouts(long uid);

 private:
  explicit CashStore(sqlite3* db) : m_Db(db) {}
  std::optional<PlayerRecord> FindPlayerLocked(long uid);
  bool Exec(const char* sql);

  sqlite3* m_Db;
  std::mutex m_Mutex;
};
