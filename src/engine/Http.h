#pragma once
// Asynchronous web requests (GET and form POST) over libcurl. Transfers run on one worker
// thread; every completion is handed to the main thread through MainThreadQueue, so callbacks
// run inside MainThreadQueue::Pump and never inside the call that started the request.
//
// Settings read when a request starts: "network_reachable" (false: fail without touching the
// network), "http_connect_timeout_s" (default 5) and "http_timeout_s" (default 15).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct HttpResult {
  bool ok = false;     // the transfer finished and the status is 2xx
  long status = 0;     // HTTP status; 0 when no answer arrived
  std::string body;    // the answer as received (also for error statuses)
  std::string error;   // why it failed; empty when ok
};

// Form fields in sending order; names and values are raw text, escaped when sent.
using HttpForm = std::vector<std::pair<std::string, std::string>>;

using HttpCallback = std::function<void(const HttpResult&)>;

namespace detail {
struct HttpRequestState;
}

// A started request. Copies share the same request; dropping every copy does not cancel it.
class HttpRequest {
 public:
  HttpRequest() = default;

  // Aborts the transfer; the callback will never run (call on the main thread). Harmless on
  // an empty, finished or already cancelled request.
  void Cancel();
  // Started, not yet delivered to its callback and not cancelled.
  bool IsPending() const;
  explicit operator bool() const { return m_State != nullptr; }

 private:
  friend class Http;
  explicit HttpRequest(std::shared_ptr<detail::HttpRequestState> state) : m_State(std::move(state)) {}
  std::shared_ptr<detail::HttpRequestState> m_State;
};

class Http {
 public:
  static HttpRequest Get(const std::string& url, HttpCallback done);
  // Sends `form` as application/x-www-form-urlencoded.
  static HttpRequest PostForm(const std::string& url, const HttpForm& form, HttpCallback done);

  // Stops the worker thread and drops every request in flight without calling back. Later
  // requests start a new worker. Runs by itself at process exit.
  static void Shutdown();

  // Addresses of the requests started and not yet delivered or cancelled (main thread; for
  // automation that waits on the network).
  static std::vector<std::string> PendingUrls();

  // The User-Agent header of every request ("Name/1.0"); the application sets it at start-up.
  static void SetUserAgent(const std::string& userAgent);

  // Where requests and each of their redirects may go: https to any host, plain http only to
  // 127.0.0.1, localhost or [::1] (what is sent may identify the player). A redirect may also
  // never leave https. Anything else fails with "address refused: ..." before connecting.
  static bool IsAllowed(std::string_view url);

  // "a=1&b=x%20y": the body PostForm sends.
  static std::string EncodeForm(const HttpForm& form);

 private:
  static HttpRequest Start(const std::string& url, std::string postBody, bool isPost, HttpCallback done);
};

}  // namespace engine
