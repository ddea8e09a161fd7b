#pragma once
// GameAnalytics: design events identified by a colon-separated id, and progression events.
#include <memory>
#include <string>

namespace sdk {

enum class GAProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
const char* ToString(GAProgressionStatus status);

class GameAnalyticsService {
 public:
  virtual ~GameAnalyticsService() = default;
  virtual void Initialize() = 0;
  virtual void NewDesignEvent(const std::string& eventName) = 0;
  virtual void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                   const std::string& progression02, const std::string& progression03) = 0;
  virtual void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                   const std::string& progression02, const std::string& progression03,
                                   int score) = 0;
};

// Desktop: records to "analytics_gameanalytics.jsonl"; the setting "gameanalytics_game_key"
// names the game (the secret key stays out of the file).
std::unique_ptr<GameAnalyticsService> CreateGameAnalyticsService();

}  // namespace sdk
