/*
 * Runs one HTTP exchange from Start to its callbacks, re-sending on failure. Start puts the object
 * in the Running list, and OnDone either starts again or takes it off the list, reports the text
 * and calls Finish. The list holds the owning reference while callbacks into the object hold weak
 * ones, so a request that was let go of and stopped is simply not called. A refused address takes
 * the same OnDone path as a transport failure.
 */
#include "services/net/WebRequest.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/Utf16.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "services/net/ServerUrl.h"

namespace {

// Running requests; holding them here is what lets callers drop theirs.
std::vector<std::shared_ptr<WebRequest>>& Running() {
  static std::vector<std::shared_ptr<WebRequest>> running;
  return running;
}

}  // namespace

WebRequest::WebRequest(std::string Url, std::optional<engine::HttpForm> WwwForm, TextCallback SucCallBack,
                       TextCallback ErrCallBack)
    : m_Url(std::move(Url)),
      m_WwwForm(std::move(WwwForm)),
      m_SucCallBack(std::move(SucCallBack)),
      m_ErrCallBack(std::move(ErrCallBack)) {}

std::shared_ptr<WebRequest> WebRequest::Create(std::string Url, engine::HttpForm WwwForm, TextCallback SucCallBack,
                                               TextCallback ErrCallBack) {
  return std::shared_ptr<WebRequest>(
      new WebRequest(std::move(Url), std::move(WwwForm), std::move(SucCallBack), std::move(ErrCallBack)));
}

std::shared_ptr<WebRequest> WebRequest::Create(std::string Url, TextCallback SucCallBack, TextCallback ErrCallBack) {
  return std::shared_ptr<WebRequest>(
      new WebRequest(std::move(Url), std::nullopt, std::move(SucCallBack), std::move(ErrCallBack)));
}

void WebRequest::Keep() {
  auto& running = Running();
  auto self = shared_from_this();
  if (std::find(running.begin(), running.end(), self) == running.end()) running.push_back(std::move(self));
}

void WebRequest::Release() {
  auto& running = Running();
  std::erase_if(running, [this](const auto& request) { return request.get() == this; });
}

// `keep` is needed because Stop takes the object off the Running list, which may hold the last
// reference to it.
void WebRequest::Start() {
  auto keep = shared_from_this();
  Stop();
  Keep();
  std::weak_ptr<WebRequest> weak = keep;
  auto done = [weak](const engine::HttpResult& result) {
    if (auto self = weak.lock()) self->OnDone(result);
  };
  // Numbers the attempts so a queued refusal can recognise itself. After Start, Stop, Start on a
  // refused address two posts wait; the first finds m_Refused set again, but carries 1 while
  // m_Attempt is 2, and does nothing.
  const int attempt = ++m_Attempt;
  if (!ServerUrl::IsAllowed(m_Url)) {
    engine::Log::Error("WebRequest refused address {}", m_Url);
    m_Refused = true;
    // Posted rather than called, since reporting here would run the caller's callback inside
    // Start.
    engine::MainThreadQueue::Post([weak, done, attempt] {
      auto self = weak.lock();
      if (!self || !self->m_Refused || self->m_Attempt != attempt) return;
      self->m_Refused = false;
      done({false, 0, "", "address refused: plain http leaves the machine"});
    });
    return;
  }
  webRequest = m_WwwForm ? engine::Http::PostForm(m_Url, *m_WwwForm, done) : engine::Http::Get(m_Url, done);
}

void WebRequest::Stop() {
  // Unlike shared_from_this, this yields null instead of throwing when no shared_ptr owns the
  // object.
  auto keep = weak_from_this().lock();
  webRequest.Cancel();
  webRequest = {};
  m_Refused = false;
  Release();
}

void WebRequest::OnDone(const engine::HttpResult& result) {
  auto keep = shared_from_this();
  if (!result.ok) {
    ++m_CurErrorNum;
    // With the default limit of 1 the first failure counts 1 and is re-sent; the second counts 2
    // and is reported.
    if (m_CurErrorNum <= m_MaxErrorNum) {
      Start();
      return;
    }
    Release();
    std::string text = DecodeText(result.body);
    // Without a body the transport's reason stands in, so callers always hear of the failure.
    if (text.empty()) text = result.error.empty() ? "request failed" : result.error;
    if (TextCallback callback = m_ErrCallBack) callback(text);
    Finish();
    return;
  }
  // Released before the callbacks, so RunningCount no longer includes this request when they run;
  // `keep` holds the object until the end. An empty body skips the success callback but still
  // reaches Finish.
  Release();
  std::string text = DecodeText(result.body);
  if (!text.empty())
    if (TextCallback callback = m_SucCallBack) callback(text);
  Finish();
}

void WebRequest::Finish() {
  // The callback is moved out before it runs, so it runs once and may set a new one from inside
  // itself.
  if (auto finish = std::exchange(m_FinishCallBack, nullptr)) finish();
}

size_t WebRequest::RunningCount() { return Running().size(); }

void WebRequest::StopAll() {
  auto running = Running();  // Stop edits the list
  for (auto& request : running) request->Stop();
}

std::string WebRequest::DecodeText(const std::string& body) { return Utf16::ToUtf8(Utf16::FromUtf8(body)); }
