#pragma once
// Shared set-up of the cash-server and consent tests: a fresh preference store, settings
// pointed at loopback, the analytics and bus events a test sees, and a canned answer server
// for answers the development server never gives.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <any>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/EventManager.h"
#include "core/GameShell.h"
#include "engine/Http.h"
#include "engine/MainThreadQueue.h"
#include "engine/Preferences.h"
#include "engine/Settings.h"
#include "services/net/NetModule.h"
#include "services/net/WebRequest.h"
#include "storage/PlayerDataModule.h"
#include "support/DevServer.h"
#include "support/TinyHttpServer.h"

namespace nettest {

using namespace std::chrono_literals;

// Answers every request with the body (and status) currently set, counting requests.
class CannedServer {
 public:
  CannedServer()
      : m_Server([this](const test::TinyRequest&) {
          std::lock_guard lock(m_Mutex);
          return test::TinyResponse{m_Status, {{"Content-Type", "application/json"}}, m_Body};
        }) {}
  void Set(std::string body, int status = 200) {
    std::lock_guard lock(m_Mutex);
    m_Body = std::move(body);
    m_Status = status;
  }
  int Requests() const { return m_Server.Requests(); }
  std::string Url() const { return m_Server.Url(); }

 private:
  std::mutex m_Mutex;
  std::string m_Body = "{}";
  int m_Status = 200;
  test::TinyHttpServer m_Server;  // last: it stops before the members it reads go
};

struct Sent {
  std::string event;
  std::map<std::string, std::string> params;
};

// A fresh preference store, event bus, player data and cash-server client per test; the client's
// analytics reports are recorded.
class NetTest : public ::testing::Test, public IAnalyticsSink {
 protected:
  void Send(const std::string& event, const std::map<std::string, std::string>& params) override {
    m_Analytics.push_back({event, params});
  }

  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zq_net_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_Dir = pattern;
    ASSERT_TRUE(engine::Preferences::Open(m_Dir / "prefs.sqlite"));
    engine::MainThreadQueue::Clear();
    engine::Settings::Override("network_reachable", true);
    engine::Settings::Override("http_connect_timeout_s", 5);
    engine::Settings::Override("http_timeout_s", 15);
    engine::Settings::Override("advertising_id", "ad-id-test");
    engine::Settings::Override("device_id", "device-id-test");
    engine::Settings::Override("cash_server_url", "");
    engine::Settings::Override("consent_url", "");
    m_Player = MakeSingleton<PlayerDataModule>();
  }

  void TearDown() override {
    WebRequest::StopAll();
    engine::Http::Shutdown();
    engine::MainThreadQueue::Clear();
    for (const auto& name : m_Listened) EventManager::Instance().RemoveEvent(name, Listener(name));
    m_Net.reset();
    m_Player.reset();
    engine::Preferences::Close();
    std::filesystem::remove_all(m_Dir);
  }

  // Every raise of `name`, with its payload (the value list for array raises).
  std::vector<EventInfo>& Listen(const std::string& name) {
    auto& seen = m_Events[name];
    if (std::find(m_Listened.begin(), m_Listened.end(), name) != m_Listened.end()) return seen;
    EventDelegateCallback callback = EventDelegateCallback::Bind(
        this, "rec:" + name, [&seen](EventInfo& info) { seen.push_back(info); });
    EventManager::Instance().RegisterEvent(name, callback);
    m_Listened.push_back(name);
    return seen;
  }

  std::vector<Sent> AnalyticsNamed(const std::string& event) const {
    std::vector<Sent> out;
    for (const auto& sent : m_Analytics)
      if (sent.event == event) out.push_back(sent);
    return out;
  }

  static void UseCashServer(const std::string& url) { engine::Settings::Override("cash_server_url", url); }

  // Pumps until every request has finished.
  static bool Settle(std::chrono::milliseconds timeout = 5s) {
    return test::PumpUntil([] { return WebRequest::RunningCount() == 0; }, timeout);
  }

  // Logs in against `server` and waits for the answer.
  bool LogIn(const test::DevServer& server) {
    UseCashServer(server.Url());
    bool done = false;
    Net().Login([&done] { done = true; });
    return test::PumpUntil([&] { return done; }, 5s);
  }

  PlayerDataModule& Player() { return *m_Player; }
  // The client, built on first use as a run builds it.
  NetModule& Net() {
    if (!m_Net) m_Net = MakeSingleton<NetModule>(this);
    return *m_Net;
  }
  // Drops the client: the next use is a new run's.
  void NewRun() { m_Net.reset(); }

  std::unique_ptr<EventManager> m_EventManager = MakeSingleton<EventManager>();
  std::unique_ptr<PlayerDataModule> m_Player;
  std::unique_ptr<NetModule> m_Net;
  std::filesystem::path m_Dir;
  std::vector<Sent> m_Analytics;
  std::map<std::string, std::vector<EventInfo>> m_Events;

 private:
  EventDelegateCallback Listener(const std::string& name) {
    return EventDelegateCallback::Bind(this, "rec:" + name, [](EventInfo&) {});
  }
  std::vector<std::string> m_Listened;
};

}  // namespace nettest
