#pragma once
// The install-attribution SDK: started with the app's id and a callback that is told when the
// attribution is known; the attribution itself is read back as text. It also takes standard
// events.
#include <functional>
#include <memory>
#include <string>

namespace sdk {

enum class AttributionEventType { Achievement, AdClick, AdView, LevelComplete, Rating, Search, TutorialComplete };
const char* ToString(AttributionEventType type);

class AttributionService {
 public:
  virtual ~AttributionService() = default;
  // `onAttribution` runs on the main thread once the attribution is known.
  virtual void Start(const std::string& appGuid, std::function<void(const std::string&)> onAttribution) = 0;
  virtual std::string GetAttribution() const = 0;
  virtual void SendEvent(AttributionEventType type) = 0;
};

// The process-wide SDK instance (desktop: the stand-in below unless a test installs another).
AttributionService& Attribution();
void SetAttribution(std::unique_ptr<AttributionService> service);  // null: back to the stand-in

// Desktop: hands over the setting "attribution_text" (default empty; a JSON value that is not
// a string is handed over as its JSON text) after
// "attribution_delay_s" seconds of game time (default 1) and records each standard event to
// "attribution_events.jsonl" in the data folder.
std::unique_ptr<AttributionService> CreateAttributionService();

}  // namespace sdk
