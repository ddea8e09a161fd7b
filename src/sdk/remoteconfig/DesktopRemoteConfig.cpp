/*
 * Serves configuration text from three maps: the caller's defaults, the active values, and values
 * fetched but not yet activated. FetchAsync downloads and parses an answer into the fetched map,
 * Activate copies that set over the active one and writes it to disk, and the constructor reads
 * the file back at the next start. Reads try the active map before the defaults, so a fetch
 * changes no answer until Activate is called.
 */
#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Http.h"
#include "engine/InputLimits.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Paths.h"
#include "engine/Settings.h"
#include "sdk/remoteconfig/RemoteConfigService.h"
#include "sdk/remoteconfig/RemoteConfigValues.h"

namespace sdk {

bool ConfigValue::BooleanValue() const {
  // Works on a copy, so StringValue keeps its case: "TRUE" reads true, "yes" reads false.
  std::string lower = StringValue;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower == "true" || lower == "1";
}

namespace {

std::string UtcNowText() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm);
  return buffer;
}

class DesktopRemoteConfig : public RemoteConfigService {
 public:
  DesktopRemoteConfig() : m_Alive(std::make_shared<bool>(true)) { LoadActive(); }
  ~DesktopRemoteConfig() override {
    *m_Alive = false;
    m_Request.Cancel();
  }

  void SetDefaults(const std::map<std::string, std::string>& defaults) override { m_Defaults = defaults; }

  void FetchAsync(int64_t /*cacheExpirationSeconds*/, std::function<void(FetchTaskOutcome)> done) override {
    m_Info.LastFetchStatus = LastFetchStatus::Pending;
    const std::string url = engine::Settings::GetString("remote_config_url");
    // The answer may arrive after this object is gone. m_Alive is the flag's sole owner, so the
    // weak pointer expires with the object; this also covers the posted call below, which
    // m_Request.Cancel() does not reach.
    std::weak_ptr<bool> alive = m_Alive;
    auto finish = [this, alive, done](const engine::HttpResult& result) {
      if (alive.expired()) return;
      // Parsing into a fresh map leaves m_Fetched untouched by a refused answer and drops keys the
      // new answer no longer has.
      std::map<std::string, std::string> values;
      if (result.ok && ReadRemoteConfigValues(result.body, values)) {
        m_Fetched = std::move(values);
        m_HasFetched = true;
        m_Info.LastFetchStatus = LastFetchStatus::Success;
        m_Info.FetchTime = UtcNowText();
        if (done) done(FetchTaskOutcome::Completed);
      } else {
        engine::Log::Error("remote config: {}", result.ok ? "answer is not a JSON object" : result.error);
        // Fetched values and FetchTime stay as they were, so an earlier success can still be
        // activated.
        m_Info.LastFetchStatus = LastFetchStatus::Failure;
        m_Info.LastFetchFailureReason = FetchFailureReason::Error;
        if (done) done(FetchTaskOutcome::Faulted);
      }
    };
    if (url.empty()) {
      // Still answer in a later frame, like a request that failed at once.
      engine::HttpResult none;
      none.error = "no remote_config_url";
      engine::MainThreadQueue::Post([finish, none] { finish(none); });
      return;
    }
    m_Request = engine::Http::Get(url, finish);
  }

  bool Activate() override {
    if (!m_HasFetched) return false;
    // Each successful fetch can be activated once; a second call returns false until another fetch
    // succeeds.
    m_HasFetched = false;
    m_Active = m_Fetched;
    SaveActive();
    return true;
  }

  ConfigInfo Info() const override { return m_Info; }

  ConfigValue GetValue(const std::string& key) const override {
    // Presence decides, not content: an active value that is empty text still hides the default.
    if (auto it = m_Active.find(key); it != m_Active.end()) return {it->second};
    if (auto it = m_Defaults.find(key); it != m_Defaults.end()) return {it->second};
    return {};
  }

  std::vector<std::string> Keys() const override { return GetKeysByPrefix(""); }

  std::vector<std::string> GetKeysByPrefix(const std::string& prefix) const override {
    std::vector<std::string> keys;
    auto collect = [&](const std::map<std::string, std::string>& from) {
      for (const auto& entry : from)
        if (entry.first.starts_with(prefix)) keys.push_back(entry.first);
    };
    collect(m_Active);
    collect(m_Defaults);
    // unique drops only neighbouring duplicates, so sorting must come first: active a, c and
    // defaults a, b collect as a, c, a, b, sort to a, a, b, c and end as a, b, c.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
  }

 private:
  static std::filesystem::path ActiveFile() { return engine::Paths::DataDir() / "remote_config.json"; }

  void LoadActive() {
    if (!std::filesystem::exists(ActiveFile())) return;
    std::string why;
    auto text = engine::InputLimits::ReadFile(ActiveFile(), engine::InputLimits::kMaxJsonBytes, &why);
    if (!text) {
      engine::Log::Error("remote config: {} refused: {}", ActiveFile().string(), why);
      return;
    }
    ReadRemoteConfigValues(*text, m_Active);
  }

  void SaveActive() const {
    std::ofstream out(ActiveFile(), std::ios::trunc);
    // Every value is saved as a JSON string, so LoadActive gets back exactly the same text.
    out << nlohmann::json(m_Active).dump();
    if (!out) engine::Log::Error("remote config: cannot write {}", ActiveFile().string());
  }

  std::map<std::string, std::string> m_Defaults;
  std::map<std::string, std::string> m_Active;
  std::map<std::string, std::string> m_Fetched;
  bool m_HasFetched = false;
  ConfigInfo m_Info;
  engine::HttpRequest m_Request;
  std::shared_ptr<bool> m_Alive;
};

}  // namespace

std::unique_ptr<RemoteConfigService> CreateRemoteConfigService() { return std::make_unique<DesktopRemoteConfig>(); }

}  // namespace sdk
