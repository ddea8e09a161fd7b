// Main-thread cost of the web client: starting a request, and a frame's Pump while 50 requests
// hang. Both should stay in microseconds, whatever the network does.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/Http.h"
#include "engine/MainThreadQueue.h"
#include "engine/Settings.h"

namespace {

// A loopback socket that listens but never accepts: the kernel completes connections into its
// backlog and nothing ever answers.
class HangingServer {
 public:
  // Any failure leaves m_Url empty, which is how the benchmarks detect that there is no server; a
  // descriptor already opened is still closed by the destructor.
  HangingServer() {
    m_Fd = socket(AF_INET, SOCK_STREAM, 0);
    // Zero-initialised, so the port is 0 and the kernel assigns a free one. getsockname then reads
    // the real port back into the same structure for the URL.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (m_Fd < 0 || bind(m_Fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(m_Fd, 256) != 0 ||
        getsockname(m_Fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    m_Url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/remote-config";
  }
  ~HangingServer() {
    if (m_Fd >= 0) close(m_Fd);
  }
  const std::string& Url() const { return m_Url; }

 private:
  int m_Fd = -1;
  std::string m_Url;
};

// Ten-minute timeouts outlast the measurements, so a request stays pending until it is cancelled
// instead of ending in a timeout.
void KeepRequestsPending() {
  engine::Settings::Override("network_reachable", true);
  engine::Settings::Override("http_connect_timeout_s", 600);
  engine::Settings::Override("http_timeout_s", 600);
}

void BM_HttpStartRequest(benchmark::State& state) {
  HangingServer server;
  // SkipWithError only marks the run as failed; the return is what leaves the function.
  if (server.Url().empty()) return state.SkipWithError("no loopback socket");
  KeepRequestsPending();
  int calls = 0;
  for (auto _ : state) {
    auto started = std::chrono::steady_clock::now();
    engine::HttpRequest request = engine::Http::Get(server.Url(), [&calls](const engine::HttpResult&) { ++calls; });
    auto elapsed = std::chrono::steady_clock::now() - started;
    // Only the Get call is reported. The Cancel below falls outside the measured span and keeps
    // unanswered requests from piling up over the iterations.
    state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    request.Cancel();
  }
  engine::Http::Shutdown();
  // The callbacks hold a reference to the local calls, so whatever is still queued has to go
  // before this function returns.
  engine::MainThreadQueue::Clear();
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_HttpStartRequest)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HttpPumpWith50Pending(benchmark::State& state) {
  HangingServer server;
  if (server.Url().empty()) return state.SkipWithError("no loopback socket");
  KeepRequestsPending();
  std::vector<engine::HttpRequest> pending;
  for (int i = 0; i < 50; ++i) {
    pending.push_back(engine::Http::PostForm(server.Url(), {{"uid", std::to_string(i)}}, [](const engine::HttpResult&) {}));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let every transfer connect and wait
  double gameTime = 0;
  for (auto _ : state) {
    // Game time moves one 60 fps frame per iteration, however fast the loop really runs: 60
    // iterations make one second.
    gameTime += 1.0 / 60.0;
    engine::MainThreadQueue::Pump(gameTime);
  }
  // Counted before the cancels. A value below 50 means some requests ended early and the pump time
  // covers fewer than the name says.
  int stillPending = 0;
  for (auto& request : pending) stillPending += request.IsPending() ? 1 : 0;
  state.counters["pending"] = stillPending;
  for (auto& request : pending) request.Cancel();
  engine::Http::Shutdown();
}
BENCHMARK(BM_HttpPumpWith50Pending)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
