#pragma once
// Command line of zq-devserver.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class ConsentMode { Yes, No, Missing, Fail };

struct ServerOptions {
  std::string bind = "127.0.0.1";
  int port = 0;                 // 0: any free port
  std::string db = ":memory:";
  int delayMs = 0;              // every answer waits this long
  std::string delayPath;        // set: only answers to paths containing it wait
  long failFirst = 0;           // the first N requests get HTTP 500
  bool hang = false;            // read requests, never answer
  ConsentMode consent = ConsentMode::No;
  bool vibrate = true;          // remote "qmr_config_vibrate"
  std::int64_t cashTotalMicros = 100'000'000;  // payout threshold, 100 dollars
  bool payoutWithoutMsg = false;  // payout answers leave out "msg"
  bool verbose = false;
};

// Parses argv; on failure returns nothing and sets `error`.
std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error);
std::optional<ConsentMode> ParseConsentMode(const std::string& text);
const char* ServerUsage();
