// Desktop stand-in of GameAnalytics.
#include "engine/Settings.h"
#include "sdk/analytics/DesktopRecorder.h"
#include "sdk/analytics/GameAnalyticsService.h"

namespace sdk {

// "Undefined" is also the answer for a value outside the enumerators, so the two look alike in a
// recorded line.
const char* ToString(GAProgressionStatus status) {
  switch (status) {
    case GAProgressionStatus::Undefined: return "Undefined";
    case GAProgressionStatus::Start: return "Start";
    case GAProgressionStatus::Complete: return "Complete";
    case GAProgressionStatus::Fail: return "Fail";
  }
  return "Undefined";
}

namespace {

// The event methods throw while "analytics_fail_gameanalytics" is set; Initialize does not. They
// do not check that Initialize ran first.
class DesktopGameAnalytics : public GameAnalyticsService {
 public:
  void Initialize() override {
    m_Log.Record({{"call", "Initialize"}, {"gameKey", engine::Settings::GetString("gameanalytics_game_key")}});
  }
  void NewDesignEvent(const std::string& eventName) override {
    m_Log.Report({{"call", "NewDesignEvent"}, {"eventName", eventName}});
  }
  void NewProgressionEvent(GAProgressionStatus status, const std::string& p1, const std::string& p2,
                           const std::string& p3) override {
    // The three levels are written even when empty, so these lines share the same keys. The status
    // goes as its word, for example "Complete" and not 2.
    m_Log.Report({{"call", "NewProgressionEvent"}, {"status", ToString(status)}, {"progression01", p1},
                  {"progression02", p2}, {"progression03", p3}});
  }
  void NewProgressionEvent(GAProgressionStatus status, const std::string& p1, const std::string& p2,
                           const std::string& p3, int score) override {
    // The score is written even at 0, which sets a run that scored 0 apart from an event reported
    // without a score.
    m_Log.Report({{"call", "NewProgressionEvent"}, {"status", ToString(status)}, {"progression01", p1},
                  {"progression02", p2}, {"progression03", p3}, {"score", score}});
  }

 private:
  DesktopRecorder m_Log{"gameanalytics"};
};

}  // namespace

std::unique_ptr<GameAnalyticsService> CreateGameAnalyticsService() {
  return std::make_unique<DesktopGameAnalytics>();
}

}  // namespace sdk
