#pragma once
// Runs zq-devserver on a free loopback port for the length of a test.
#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace test {

class DevServer {
 public:
  // `args` are extra command-line options ("--hang", "--eea", "yes", ...).
  explicit DevServer(std::vector<std::string> args = {});
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  bool Running() const { return m_Port > 0; }
  // Why it did not start.
  const std::string& Error() const { return m_Error; }
  int Port() const { return m_Port; }
  // "http://127.0.0.1:<port>" followed by `path`.
  std::string Url(const std::string& path = "") const;

 private:
  void Stop();

  pid_t m_Pid = -1;
  int m_Output = -1;
  int m_Port = 0;
  std::string m_Error;
};

// Pumps engine::MainThreadQueue on this thread until `done` holds or `timeout` passes.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(3));

}  // namespace test
