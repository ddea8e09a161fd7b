#pragma once
// What the core's managers need of the game above them, handed to them by the application:
// the top panel for the back key, a click sound and the analytics dispatcher.
#include <map>
#include <string>

enum class EscapeType { None = 0, Close = 1 };

// What the back key needs to know of the top panel.
class IEscapablePanel {
 public:
  virtual ~IEscapablePanel() = default;
  virtual EscapeType GetEscapeType() const = 0;
};

// Where code below the analytics service sends a named event (a catalogue name or a key of its
// own) with text parameters.
class IAnalyticsSink {
 public:
  virtual ~IAnalyticsSink() = default;
  virtual void Send(const std::string& event, const std::map<std::string, std::string>& parameters) = 0;
};

class IGameShell : public IAnalyticsSink {
 public:
  virtual void PlayAudioEffect(const std::string& name) = 0;
  // The panel on top, or null when none is open.
  virtual IEscapablePanel* GetLastOpenUI() = 0;
  virtual void CloseUI(IEscapablePanel* panel) = 0;
};

// A scene change has completed: panels close and canvases re-target.
class ISceneChangeListener {
 public:
  virtual ~ISceneChangeListener() = default;
  virtual void SceneChanged() = 0;
};
