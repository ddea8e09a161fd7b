// A frame's main-thread cost for the cash-server client: MainThreadQueue::Pump plus a NetModule
// call, with no requests, and with requests pending against a server that never answers. The
// client waits on the transfer thread, so the figures should match.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/Http.h"
#include "engine/MainThreadQueue.h"
#include "engine/Preferences.h"
#include "engine/Settings.h"
#include "core/EventManager.h"
#include "services/net/NetModule.h"
#include "services/net/WebRequest.h"
#include "storage/PlayerDataModule.h"

namespace {

int ListenOnLoopback(int& port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 256) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

// Listens but never accepts: connections complete into the backlog and nothing answers.
class HangingServer {
 public:
  HangingServer() { m_Fd = ListenOnLoopback(m_Port); }
  ~HangingServer() {
    if (m_Fd >= 0) close(m_Fd);
  }
  std::string Url() const { return m_Fd < 0 ? "" : "http://127.0.0.1:" + std::to_string(m_Port); }

 private:
  int m_Fd = -1;
  int m_Port = 0;
};

// Answers one login, then closes.
class LoginServer {
 public:
  LoginServer() {
    m_Fd = ListenOnLoopback(m_Port);
    if (m_Fd < 0) return;
    m_Thread = std::thread([this] {
      int client = accept(m_Fd, nullptr, nullptr);
      if (client < 0) return;
      char buffer[4096];
      (void)!recv(client, buffer, sizeof buffer, 0);
      const std::string body = R"({"role_id":"bench-player","uid":7})";
      const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                 std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
      (void)!send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      close(client);
    });
  }
  ~LoginServer() {
    if (m_Fd >= 0) shutdown(m_Fd, SHUT_RDWR), close(m_Fd);
    if (m_Thread.joinable()) m_Thread.join();
  }
  std::string Url() const { return m_Fd < 0 ? "" : "http://127.0.0.1:" + std::to_string(m_Port); }

 private:
  int m_Fd = -1;
  int m_Port = 0;
  std::thread m_Thread;
};

double g_GameTime = 0;

void Pump() {
  g_GameTime += 1.0 / 60.0;
  engine::MainThreadQueue::Pump(g_GameTime);
}

// Once per process: a preference store and a logged-in client.
bool LoggedIn() {
  static bool ready = [] {
    auto dir = std::filesystem::temp_directory_path() / ("zq_bench_net_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    if (!engine::Preferences::Open(dir / "prefs.sqlite")) return false;
    engine::Settings::Override("network_reachable", true);
    engine::Settings::Override("advertising_id", "bench-player");
    engine::Settings::Override("http_connect_timeout_s", 600);
    engine::Settings::Override("http_timeout_s", 600);
    LoginServer server;
    engine::Settings::Override("cash_server_url", server.Url());
    // The managers of a run, alive until the process ends.
    static const auto events = MakeSingleton<EventManager>();
    static const auto player = MakeSingleton<PlayerDataModule>();
    static const auto net = MakeSingleton<NetModule>();
    NetModule::Instance().Login();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!NetModule::Instance().IsLogin() && std::chrono::steady_clock::now() < deadline) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return NetModule::Instance().IsLogin();
  }();
  return ready;
}

void BM_NetFrame(benchmark::State& state) {
  if (!LoggedIn()) return state.SkipWithError("login failed");
  HangingServer server;
  if (server.Url().empty()) return state.SkipWithError("no loopback socket");
  engine::Settings::Override("cash_server_url", server.Url());
  const int pending = static_cast<int>(state.range(0));
  for (int i = 0; i < pending; ++i) {
    if (i % 2 == 0) {
      NetModule::Instance().UploadBalance();
    } else {
      NetModule::Instance().WithDrawBalance(100, PayType::PayPal, RedeemType::Permanent, "bench@example.com");
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the transfers connect and wait
  for (auto _ : state) {
    Pump();
    NetModule::Instance().Login();  // logged in: returns at once, as every later call in a run does
    benchmark::DoNotOptimize(NetModule::Instance().IsLogin());
  }
  state.counters["pending"] = static_cast<double>(WebRequest::RunningCount());
  WebRequest::StopAll();
  engine::Http::Shutdown();
}
BENCHMARK(BM_NetFrame)->Arg(0)->Arg(16)->Arg(64)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
