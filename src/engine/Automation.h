#pragma once
// Scripted play: one command a line, run on the frame loop (see README for the command list).
// The game adds its own commands with RegisterCommand.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine::Automation {

struct CommandResult {
  enum class Kind { Done, Failed, Pending } kind = Kind::Done;
  std::string message;  // why it failed
  static CommandResult Ok() { return {}; }
  static CommandResult Fail(std::string why) { return {Kind::Failed, std::move(why)}; }
  static CommandResult Pending() { return {Kind::Pending, {}}; }
};

// A command runs once per frame until it returns Done or Failed. `args` are the words after the
// command name; `rest` is the raw text after it. `firstCall` is true on its first frame.
using Command = std::function<CommandResult(const std::vector<std::string>& args, const std::string& rest, bool firstCall)>;
// Registers `name` (one word, or two for "expect NAME" forms such as "expect found").
void RegisterCommand(const std::string& name, Command command);

// Values for ${NAME} in a script; given ones win over the script's own `set NAME VALUE`.
using Variables = std::map<std::string, std::string>;

// Reads a script file and the files it includes (`include FILE`, relative to the including
// file, inside the main script's folder, no cycles); false with a message when one cannot be
// read, has an unknown command or uses a variable without a value.
bool LoadScript(const std::string& path, std::string& error, const Variables& variables = {});
bool HasScript();
// Forgets the script, queued pointer steps and a pending screenshot (registered commands stay).
void Reset();
// Frame loop input hook.
void Step();

// Reference-space coordinates of a script (top-left origin, y down) to world and back.
Vector2 ScriptToWorld(float x, float y);
Vector2 WorldToScript(Vector2 world);

// Queues low-level pointer steps for the following frames (used by game commands such as
// tracing a word): each step is applied on its own frame.
// `finger` 0 is the pointer that press, move and release drive; others are further fingers.
// `sameFrame` applies the step on the frame of the step queued before it.
enum class PointerAction { Press, Move, Release };
void QueuePointer(PointerAction action, Vector2 world, int finger = 0, bool sameFrame = false);
bool PointerQueueEmpty();

}  // namespace engine::Automation
