#pragma once
// What the core's managers need of the game above them, handed to them by the application.
#include <map>
#include <string>

// Where code below the analytics service sends a named event (a catalogue name or a key of its
// own) with text parameters.
class IAnalyticsSink {
 public:
  virtual ~IAnalyticsSink() = default;
  virtual void Send(const std::string& event, const std::map<std::string, std::string>& parameters) = 0;
};

// For now the analytics dispatcher only: the back key reaches the panels through the input
// stack, not through the core.
class IGameShell : public IAnalyticsSink {};

// A scene change has completed: panels close and canvases re-target.
class ISceneChangeListener {
 public:
  virtual ~ISceneChangeListener() = default;
  virtual void SceneChanged() = 0;
};
