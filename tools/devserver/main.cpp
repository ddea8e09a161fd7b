// zq-devserver: a local stand-in for the game's cash server, the ad-consent configuration
// service and the remote configuration, for development and integration tests.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "CashRoutes.h"
#include "CashStore.h"
#include "ConfigRoutes.h"
#include "ServerOptions.h"

namespace {

// Lets --hang handlers go when the server is asked to stop.
struct StopSignal {
  std::mutex mutex;
  std::condition_variable changed;
  bool stopping = false;

  void Raise() {
    std::lock_guard lock(mutex);
    stopping = true;
    changed.notify_all();
  }
  void WaitForever() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return stopping; });
  }
};

void InstallFaults(httplib::Server& server, const ServerOptions& options, StopSignal& stop) {
  auto served = std::make_shared<std::atomic<long>>(0);
  server.set_pre_routing_handler([&options, &stop, served](const httplib::Request& req, httplib::Response& res) {
    if (options.hang) {
      stop.WaitForever();
      res.status = 503;
      return httplib::Server::HandlerResponse::Handled;
    }
    const bool delayed = options.delayPath.empty() || req.path.find(options.delayPath) != std::string::npos;
    if (options.delayMs > 0 && delayed) std::this_thread::sleep_for(std::chrono::milliseconds(options.delayMs));
    if (served->fetch_add(1) < options.failFirst) {
      res.status = 500;
      res.set_content(R"({"state":6,"msg":"Server busy"})", "application/json");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "zq-devserver: %s\n%s", error.c_str(), ServerUsage());
    return 2;
  }
  auto store = CashStore::Open(options->db, error);
  if (!store) {
    std::fprintf(stderr, "zq-devserver: cannot open %s: %s\n", options->db.c_str(), error.c_str());
    return 1;
  }

  // Stop requests are taken by one thread with sigwait; every other thread keeps them blocked.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  httplib::Server server;
  // One request per connection: an idle kept-alive socket would hold a pool thread for seconds
  // and delay stopping by as much.
  server.set_keep_alive_max_count(1);
  server.new_task_queue = [] { return new httplib::ThreadPool(64); };
  StopSignal stop;
  InstallFaults(server, *options, stop);
  RegisterCashRoutes(server, *store, options->cashTotalMicros, options->payoutWithoutMsg);
  RegisterConfigRoutes(server, *options);
  if (options->verbose) {
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
      std::fprintf(stderr, "zq-devserver: %s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
    });
  }

  // The library listens with a backlog of 5, which drops bursts of connections (the client
  // then waits a second to retry). Remember the socket to widen the backlog after binding.
  socket_t listening = INVALID_SOCKET;
  server.set_socket_options([&listening](socket_t sock) {
    httplib::default_socket_options(sock);
    listening = sock;
  });

  int port = options->port;
  if (port == 0) {
    port = server.bind_to_any_port(options->bind);
  } else if (!server.bind_to_port(options->bind, port)) {
    port = -1;
  }
  if (port < 0) {
    std::fprintf(stderr, "zq-devserver: cannot listen on %s:%d\n", options->bind.c_str(), options->port);
    return 1;
  }
  if (listening != INVALID_SOCKET) ::listen(listening, SOMAXCONN);  // Linux takes a second listen() as a new backlog
  std::printf("listening on %s:%d\n", options->bind.c_str(), port);
  std::fflush(stdout);

  std::thread stopper([&] {
    int received = 0;
    sigwait(&stopSignals, &received);
    stop.Raise();
    server.stop();
  });
  bool listened = server.listen_after_bind();
  if (!listened) {
    // The stopper thread still waits for a signal; send it one so it can be joined.
    stop.Raise();
    kill(getpid(), SIGTERM);
  }
  stopper.join();
  return listened ? 0 : 1;
}
