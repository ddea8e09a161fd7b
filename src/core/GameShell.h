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

// A scene change has completed: panels close and canvases re-target.
class ISceneChangeListener {
 public:
  virtual ~ISceneChangeListener() = default;
  virtual void SceneChanged() = 0;
};
