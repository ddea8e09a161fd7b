#include <memory>

#include "engine/MainThreadQueue.h"
#include "engine/Paths.h"
#include "engine/Settings.h"
#include "sdk/analytics/JsonLinesWriter.h"
#include "sdk/attribution/AttributionService.h"

namespace sdk {

const char* ToString(AttributionEventType type) {
  switch (type) {
    case AttributionEventType::Achievement: return "Achievement";
    case AttributionEventType::AdClick: return "AdClick";
    case AttributionEventType::AdView: return "AdView";
    case AttributionEventType::LevelComplete: return "LevelComplete";
    case AttributionEventType::Rating: return "Rating";
    case AttributionEventType::Search: return "Search";
    case AttributionEventType::TutorialComplete: return "TutorialComplete";
  }
  return "";
}

namespace {

class DesktopAttribution : public AttributionService {
 public:
  DesktopAttribution() : m_Alive(std::make_shared<bool>(true)) {}
  ~DesktopAttribution() override { *m_Alive = false; }

  void Start(const std::string& appGuid, std::function<void(const std::string&)> onAttribution) override {
    Write({{"call", "Start"}, {"appGuid", appGuid}});
    std::weak_ptr<bool> alive = m_Alive;
    engine::MainThreadQueue::PostDelayed(
        [this, alive, onAttribution = std::move(onAttribution)] {
          // The pointer expires with the service, so GetAttribution is not called on a destroyed
          // object. The text is read now and not in Start, so a change made during the delay is
          // still seen.
          if (!alive.expired() && onAttribution) onAttribution(GetAttribution());
        },
        engine::Settings::GetNumber("attribution_delay_s", 1.0));
  }

  // A JSON document given as the setting's value (not as text) is handed over as its text.
  std::string GetAttribution() const override {
    const auto value = engine::Settings::Get("attribution_text");
    if (value.is_string()) return value.get<std::string>();
    // A JSON null gives an empty text; other kinds are dumped, so the number 5 gives "5".
    return value.is_null() ? std::string() : value.dump();
  }

  void SendEvent(AttributionEventType type) override { Write({{"call", "SendEvent"}, {"type", ToString(type)}}); }

 private:
  static void Write(nlohmann::ordered_json line) {
    JsonLinesWriter::Shared().Append(engine::Paths::DataDir() / "attribution_events.jsonl", std::move(line));
  }
  std::shared_ptr<bool> m_Alive;
};

std::unique_ptr<AttributionService>& Slot() {
  static std::unique_ptr<AttributionService> service;
  return service;
}

}  // namespace

std::unique_ptr<AttributionService> CreateAttributionService() { return std::make_unique<DesktopAttribution>(); }

// The reference dangles once SetAttribution replaces the service, so ask again instead of keeping
// it.
AttributionService& Attribution() {
  auto& slot = Slot();
  if (!slot) slot = CreateAttributionService();
  return *slot;
}

void SetAttribution(std::unique_ptr<AttributionService> service) { Slot() = std::move(service); }

}  // namespace sdk
