#pragma once
// Seams through which the core reaches systems that sit above it (panels, audio, analytics,
// the effect layer, tweens). The application wires them at start-up; unwired hooks do nothing,
// which is also what tests of the core rely on.
#include <functional>
#include <map>
#include <string>

enum class EscapeType { None = 0, Close = 1 };

// What the back key needs to know of the top panel.
class IEscapablePanel {
 public:
  virtual ~IEscapablePanel() = default;
  virtual EscapeType GetEscapeType() const = 0;
};

struct GameHooks {
  static std::function<void(const std::string& sound)> playAudioEffect;
  static std::function<IEscapablePanel*()> getLastOpenUI;
  static std::function<void(IEscapablePanel*)> closeUI;
  // After every scene load: close panels, re-target canvases.
  static std::function<void()> uiSceneChanged;
  static std::function<void()> effectLayerSceneChanged;
  // Kills every tween and resets its pools.
  static std::function<void()> clearTweens;
  static std::function<void(const std::string& event, const std::map<std::string, std::string>&)> sendAnalytics;
  static void Reset();
};
