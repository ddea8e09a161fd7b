/*
 * Runs web requests on one worker thread that drives a libcurl multi handle, and hands the results
 * back to the main thread. Start builds a shared request state, then either refuses it at once or
 * queues it; the worker wraps it in a Transfer stored under its curl easy handle. A finished
 * transfer either begins again at its redirect target or posts a result, which Deliver passes to
 * the callback at most once. Cancellation travels the other way, as an atomic flag that the worker
 * looks at on each turn of its loop.
 */
#include "engine/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>

#include "engine/MainThreadQueue.h"
#include "engine/Settings.h"

#ifndef ZQ_APP_VERSION
#define ZQ_APP_VERSION "0"
#endif

namespace engine {
namespace detail {

// One request across all its hops. The caller's HttpRequest, the worker and a posted result share
// ownership, so dropping the handle loses nothing.
struct HttpRequestState {
  std::string url;  // the current hop (worker thread once submitted)
  std::string postBody;
  bool isPost = false;
  std::string userAgent;
  // Lives here and not in Transfer, because each hop gets a new Transfer and the count must carry
  // over.
  int redirects = 0;
  long connectTimeoutMs = 0;
  long timeoutMs = 0;
  // Set by Cancel and when a worker shuts down, read on both threads, hence atomic.
  std::atomic<bool> cancelled{false};
  // Main thread only.
  HttpCallback callback;
  // Set before the callback runs, so IsPending is already false inside it.
  bool delivered = false;
};

}  // namespace detail

namespace {

using State = detail::HttpRequestState;

// Keeps a runaway answer from eating the device's memory.
constexpr size_t kMaxBodyBytes = 16u * 1024u * 1024u;
// The fifth redirect is still followed; the sixth ends the request with an error.
constexpr int kMaxRedirects = 5;
constexpr const char* kRefusedAddress = "address refused: plain http leaves the machine";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}

// Other 3xx codes, such as 304, are not followed and end up as failed results.
bool IsRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The flag is checked again here because Cancel may come after the result was posted but before
// the queue runs it.
void Deliver(State& state, const HttpResult& result) {
  if (state.cancelled || state.delivered) return;
  state.delivered = true;
  // The callback is moved to a local first: it may call Cancel on its own request, which clears
  // state.callback and must not destroy the function being run.
  HttpCallback callback = std::move(state.callback);
  state.callback = nullptr;
  if (callback) callback(result);
}

// Every request started, for PendingUrls; main thread only.
std::vector<std::weak_ptr<State>>& Started() {
  // Weak references, so this list does not keep finished requests alive; Start prunes it.
  static std::vector<std::weak_ptr<State>> started;
  return started;
}

// The posted lambda owns the state, so the result arrives even if the caller kept no HttpRequest.
void PostResult(std::shared_ptr<State> state, HttpResult result) {
  MainThreadQueue::Post([state = std::move(state), result = std::move(result)] { Deliver(*state, result); });
}

// Written at start-up, read as requests start: both on the main thread.
std::string& UserAgent() {
  static std::string agent;
  return agent;
}

// Turns a setting in seconds into milliseconds: 2.5 gives 2500, while 0, a negative number or NaN
// gives the fallback.
long TimeoutMs(const char* key, double fallbackSeconds) {
  double seconds = Settings::GetNumber(key, fallbackSeconds);
  // curl reads 0 as "never": a bad setting must not remove the limit.
  if (!std::isfinite(seconds) || seconds <= 0) seconds = fallbackSeconds;
  // The lower bound of 1 matters: 0.0001 s would round to 0 and lift the limit. The upper bound is
  // one day.
  return static_cast<long>(std::clamp(std::llround(seconds * 1000.0), 1LL, 24LL * 3600 * 1000));
}

// Owns the multi handle and its thread. Other threads may touch only m_Incoming and m_Stop, under
// m_Mutex, and call curl_multi_wakeup, which libcurl allows from any thread. The transfers belong
// to Run.
class HttpWorker {
 public:
  HttpWorker() {
    static std::once_flag once;
    // Once per process, although a new worker may be built after each Shutdown.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_Multi = curl_multi_init();
    m_Thread = std::thread([this] { Run(); });
  }

  // The order matters: set the flag, cut the poll short, join, and only then free the multi handle
  // that Run was using. Requests still queued never began, so they are marked cancelled here to
  // stop them counting as pending.
  ~HttpWorker() {
    {
      std::lock_guard lock(m_Mutex);
      m_Stop = true;
    }
    curl_multi_wakeup(m_Multi);
    m_Thread.join();
    curl_multi_cleanup(m_Multi);
    for (auto& state : m_Incoming) state->cancelled = true;
  }

  void Submit(std::shared_ptr<State> state) {
    {
      std::lock_guard lock(m_Mutex);
      m_Incoming.push_back(std::move(state));
    }
    // Without this a new request could wait out the poll, up to a second. A wake-up sent while the
    // worker is busy makes its next poll return at once.
    curl_multi_wakeup(m_Multi);
  }

  void Wake() { curl_multi_wakeup(m_Multi); }

 private:
  // The curl side of a single hop. It sits behind a unique_ptr because curl keeps raw pointers to
  // it and to errorBuffer, so its address must not change while the easy handle lives.
  struct Transfer {
    std::shared_ptr<State> state;
    std::string response;
    bool tooLarge = false;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
  };

  // Checks the limit before appending, so the stored body never exceeds it; exactly 16 MiB still
  // passes.
  static size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    if (transfer->response.size() + bytes > kMaxBodyBytes) {
      // curl would report only a write error; the flag lets CollectFinished give the real reason.
      transfer->tooLarge = true;
      return 0;  // aborts the transfer
    }
    transfer->response.append(data, bytes);
    return bytes;
  }

  void Run() {
    for (;;) {
      std::vector<std::shared_ptr<State>> incoming;
      {
        std::lock_guard lock(m_Mutex);
        if (m_Stop) break;
        // Swapping the list out keeps the lock short, so Submit on the main thread does not wait
        // for curl work.
        incoming.swap(m_Incoming);
      }
      for (auto& state : incoming) {
        if (!state->cancelled) Begin(std::move(state));
      }
      // Runs before curl_multi_perform, so cancelled transfers are not driven any further.
      DropCancelled();
      int running = 0;
      curl_multi_perform(m_Multi, &running);
      CollectFinished();
      // Returns early for socket activity, curl's own timers or a wake-up from Submit/Cancel.
      curl_multi_poll(m_Multi, nullptr, 0, 1000, nullptr);
    }
    // On stop, running transfers end without a result. Their handles must leave the multi handle
    // before the destructor cleans it up.
    for (auto& [easy, transfer] : m_Active) {
      transfer->state->cancelled = true;
      Release(easy, *transfer);
    }
    m_Active.clear();
  }

  // Starts one hop, the first or a redirect. Failures are posted as results, since nobody waits
  // for a return value.
  void Begin(std::shared_ptr<State> state) {
    CURL* easy = curl_easy_init();
    if (!easy) {
      PostResult(std::move(state), {false, 0, "", "cannot create a request"});
      return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->state = std::move(state);
    const State& s = *transfer->state;

    curl_easy_setopt(easy, CURLOPT_URL, s.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed by hand (FollowRedirect), so each hop's address is checked before
    // anything connects to it.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for its timeouts, which is unsuitable in a threaded program.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, s.connectTimeoutMs);
    // Covers the whole hop, connecting included, and starts afresh on each one: at 15 s, a request
    // with five redirects may take up to 90 s.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, s.timeoutMs);
    if (!s.userAgent.empty()) curl_easy_setopt(easy, CURLOPT_USERAGENT, s.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpWorker::OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    if (s.isPost) {
      // No "Expect: 100-continue" round trip: some servers never answer it.
      transfer->headers = curl_slist_append(nullptr, "Expect:");
      transfer->headers =
          curl_slist_append(transfer->headers, "Content-Type: application/x-www-form-urlencoded");
      curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
      // curl does not copy this data, so postBody must stay unchanged until the hop has finished.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, s.postBody.data());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s.postBody.size()));
    } else {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    // A handle that could not be added never enters m_Active, so it is freed here and not through
    // Release.
    if (CURLMcode code = curl_multi_add_handle(m_Multi, easy); code != CURLM_OK) {
      PostResult(transfer->state, {false, 0, "", curl_multi_strerror(code)});
      curl_slist_free_all(transfer->headers);
      curl_easy_cleanup(easy);
      return;
    }
    m_Active.emplace(easy, std::move(transfer));
  }

  void DropCancelled() {
    for (auto it = m_Active.begin(); it != m_Active.end();) {
      if (it->second->state->cancelled) {
        Release(it->first, *it->second);
        it = m_Active.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Ends each completed transfer in one of two ways: a new hop through Begin, or a posted result.
  void CollectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_Multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      auto it = m_Active.find(message->easy_handle);
      if (it == m_Active.end()) continue;
      Transfer& transfer = *it->second;
      HttpResult result;
      curl_easy_getinfo(it->first, CURLINFO_RESPONSE_CODE, &result.status);
      // Copied out now, because the message is no longer valid once Release removes the handle.
      CURLcode code = message->data.result;
      if (code == CURLE_OK && IsRedirect(result.status)) {
        const char* next = nullptr;
        curl_easy_getinfo(it->first, CURLINFO_REDIRECT_URL, &next);
        // A redirect status without a target falls through and is reported as a failure, for
        // example "HTTP 302".
        if (next) {
          // Keeps the state alive past the erase below. FollowRedirect must also run before
          // Release, as `next` points into memory owned by the easy handle.
          std::shared_ptr<State> state = transfer.state;
          std::string refusal = FollowRedirect(*state, next, result.status);
          Release(it->first, transfer);
          m_Active.erase(it);
          if (refusal.empty()) {
            Begin(std::move(state));
          } else {
            // A refused hop still reports the status of the redirect answer, but no body.
            result.error = std::move(refusal);
            PostResult(std::move(state), std::move(result));
          }
          continue;
        }
      }
      if (code == CURLE_OK) {
        // To curl a 404 is a completed transfer, so success is decided by the status here.
        result.ok = result.status >= 200 && result.status < 300;
        if (!result.ok) result.error = "HTTP " + std::to_string(result.status);
      } else if (transfer.tooLarge) {
        result.error = "answer too large";
      } else {
        result.error = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(code);
      }
      // Also carries whatever had arrived when a transfer broke off.
      result.body = std::move(transfer.response);
      PostResult(transfer.state, std::move(result));
      Release(it->first, transfer);
      m_Active.erase(it);
    }
  }

  // Points `state` at the next hop; the reason when the hop is refused.
  static std::string FollowRedirect(State& state, const std::string& next, long status) {
    if (state.redirects >= kMaxRedirects) return "too many redirects";
    // Stricter than IsAllowed alone: going from https to plain http on localhost is refused too.
    const bool leavesHttps = StartsWithNoCase(state.url, "https:") && !StartsWithNoCase(next, "https:");
    if (leavesHttps || !Http::IsAllowed(next)) return std::string("redirect refused: ") + kRefusedAddress;
    ++state.redirects;
    state.url = next;
    // As browsers do: 303 always, and 301/302 after a POST, continue with a GET.
    if (status == 303 || (state.isPost && (status == 301 || status == 302))) {
      // A 307 or 308 skips this and repeats the POST with its body.
      state.isPost = false;
      state.postBody.clear();
    }
    return {};
  }

  // Frees the curl side only; the caller still has to erase the m_Active entry. libcurl wants the
  // handle removed from the multi handle before cleanup. A GET has null headers, which
  // curl_slist_free_all accepts.
  void Release(CURL* easy, Transfer& transfer) {
    curl_multi_remove_handle(m_Multi, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(transfer.headers);
    transfer.headers = nullptr;
  }

  CURLM* m_Multi = nullptr;
  std::mutex m_Mutex;
  std::vector<std::shared_ptr<State>> m_Incoming;
  bool m_Stop = false;
  std::map<CURL*, std::unique_ptr<Transfer>> m_Active;  // worker thread only
  std::thread m_Thread;
};

// Built on first use, after every other static of the engine, so it is torn down (and the
// thread joined) before the queue it posts to.
struct WorkerHolder {
  // Guards the `worker` pointer; the worker's queue has its own mutex.
  std::mutex mutex;
  std::unique_ptr<HttpWorker> worker;
  ~WorkerHolder() { worker.reset(); }
};

WorkerHolder& Holder() {
  static WorkerHolder holder;
  return holder;
}

}  // namespace

void HttpRequest::Cancel() {
  if (!m_State || m_State->cancelled) return;
  m_State->cancelled = true;
  // Frees whatever the callback captured right away, without waiting for the worker.
  m_State->callback = nullptr;
  WorkerHolder& holder = Holder();
  std::lock_guard lock(holder.mutex);
  if (holder.worker) holder.worker->Wake();
}

std::vector<std::string> Http::PendingUrls() {
  std::vector<std::string> urls;
  // Finished requests stay listed until the next Start prunes them, so they are filtered out here.
  for (const auto& w : Started())
    if (auto st = w.lock(); st && !st->delivered && !st->cancelled) urls.push_back(st->url);
  return urls;
}

// A request refused in Start also counts as pending until its queued error is delivered.
bool HttpRequest::IsPending() const { return m_State && !m_State->cancelled && !m_State->delivered; }

HttpRequest Http::Get(const std::string& url, HttpCallback done) { return Start(url, {}, false, std::move(done)); }

HttpRequest Http::PostForm(const std::string& url, const HttpForm& form, HttpCallback done) {
  return Start(url, EncodeForm(form), true, std::move(done));
}

HttpRequest Http::Start(const std::string& url, std::string postBody, bool isPost, HttpCallback done) {
  std::erase_if(Started(), [](const std::weak_ptr<State>& w) {
    auto st = w.lock();
    return !st || st->delivered || st->cancelled;
  });
  auto state = std::make_shared<State>();
  state->url = url;
  state->postBody = std::move(postBody);
  state->isPost = isPost;
  state->callback = std::move(done);
  Started().push_back(state);
  if (!IsAllowed(url)) {
    PostResult(state, {false, 0, "", kRefusedAddress});
    return HttpRequest(state);
  }
  if (!Settings::GetBool("network_reachable", true)) {
    PostResult(state, {false, 0, "", "network unreachable"});
    return HttpRequest(state);
  }
  // Read here on the main thread and stored in the state, so the worker never touches the
  // settings.
  state->userAgent = UserAgent();
  state->connectTimeoutMs = TimeoutMs("http_connect_timeout_s", 5);
  state->timeoutMs = TimeoutMs("http_timeout_s", 15);

  WorkerHolder& holder = Holder();
  // Held through Submit, so Shutdown cannot take the worker away between its creation and its use.
  std::lock_guard lock(holder.mutex);
  if (!holder.worker) holder.worker = std::make_unique<HttpWorker>();
  holder.worker->Submit(state);
  return HttpRequest(state);
}

// Takes the worker out under the lock but destroys it outside, so the join does not block others
// on holder.mutex. Results already posted to the queue are still delivered.
void Http::Shutdown() {
  WorkerHolder& holder = Holder();
  std::unique_ptr<HttpWorker> worker;
  {
    std::lock_guard lock(holder.mutex);
    worker = std::move(holder.worker);
  }
  worker.reset();
}

void Http::SetUserAgent(const std::string& userAgent) { UserAgent() = userAgent; }

bool Http::IsAllowed(std::string_view url) {
  std::string_view rest;
  bool secure = false;
  if (StartsWithNoCase(url, "https://")) {
    rest = url.substr(8);
    secure = true;
  } else if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  // Cuts off path, query and fragment: "localhost:8080/x" leaves "localhost:8080".
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.empty()) return false;
  if (secure) return true;
  // "http://127.0.0.1@elsewhere" would leave the machine.
  if (authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority;
  if (host.front() == '[') {
    // Keeps the brackets and drops a port. Without a closing bracket, npos + 1 wraps to 0, the
    // host becomes empty and is refused.
    host = host.substr(0, host.find(']') + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  std::string lower(host);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // Compares the whole host, so a longer name that merely starts with "localhost" is refused.
  return lower == "127.0.0.1" || lower == "localhost" || lower == "[::1]";
}

std::string Http::EncodeForm(const HttpForm& form) {
  std::string body;
  auto append = [&body](const std::string& text) {
    if (text.empty()) return;  // a length of 0 would make curl measure the text itself
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (escaped) {
      body += escaped;
      curl_free(escaped);
    }
  };
  for (const auto& [name, value] : form) {
    // Each pair writes at least '=', so an empty body means this is the first pair, even when its
    // name is empty.
    if (!body.empty()) body += '&';
    append(name);
    body += '=';
    append(value);
  }
  return body;
}

}  // namespace engine
