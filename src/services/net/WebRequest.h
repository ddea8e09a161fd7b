#pragma once
// One HTTP request (form POST, or GET without a form) with automatic re-sends and text
// callbacks, run on the main thread over engine::Http.
//
// A started request keeps itself alive until it finishes or is stopped, so callers may start
// one and let go of it. Callbacks never run inside Start().
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Http.h"

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  using TextCallback = std::function<void(const std::string&)>;

  // A form POST.
  static std::shared_ptr<WebRequest> Create(std::string Url, engine::HttpForm WwwForm, TextCallback SucCallBack,
                                            TextCallback ErrCallBack);
  // A GET.
  static std::shared_ptr<WebRequest> Create(std::string Url, TextCallback SucCallBack, TextCallback ErrCallBack);

  // Failures re-sent before the error callback runs (default 1: two attempts).
  void SetErrorReSendNum(int Num) { m_MaxErrorNum = Num; }
  // Runs after the request has ended, answered or failed, with or without a body (not after
  // Stop()): what a caller needs to send requests one after another.
  void SetFinishCallBack(std::function<void()> finish) { m_FinishCallBack = std::move(finish); }
  // Stop(), then a fresh attempt.
  void Start();
  // Aborts the attempt in flight; no callback follows.
  void Stop();

  bool IsRunning() const { return webRequest.IsPending() || m_Refused; }
  int ErrorCount() const { return m_CurErrorNum; }
  const std::string& Url() const { return m_Url; }

  // Requests started and not yet finished or stopped.
  static size_t RunningCount();
  // Stops every running request (shutdown, tests).
  static void StopAll();

  // The body as text: malformed UTF-8 becomes U+FFFD.
  static std::string DecodeText(const std::string& body);

 private:
  WebRequest(std::string Url, std::optional<engine::HttpForm> WwwForm, TextCallback SucCallBack, TextCallback ErrCallBack);
  void OnDone(const engine::HttpResult& result);
  void Finish();
  void Keep();
  void Release();

  int m_MaxErrorNum = 1;
  int m_CurErrorNum = 0;
  std::string m_Url;
  std::optional<engine::HttpForm> m_WwwForm;
  TextCallback m_SucCallBack;
  TextCallback m_ErrCallBack;
  std::function<void()> m_FinishCallBack;
  engine::HttpRequest webRequest;
  bool m_Refused = false;  // an address refused by ServerUrl, failing on the next pump
  int m_Attempt = 0;       // tells a refusal of an earlier attempt from the current one
};
