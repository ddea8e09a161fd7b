/*
 * Plays a text script against the running game. A script is first read whole into a flat list of
 * lines, with includes expanded and variables filled in, so an unknown command is reported before
 * any line runs. Step, called from the input hook, then runs the lines in order and calls a line
 * again on later frames while it returns Pending. Commands inject input or queue pointer steps,
 * and the next line waits until that input has had its frame. The command table, the position in
 * the script and the queue live in one shared State. A failed line quits with code 1, the end of
 * the script with 0.
 */
#include "engine/Automation.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "engine/World.h"

namespace engine::Automation {
namespace {

namespace fs = std::filesystem;

// A command ready to run: blank lines, # comments, `set` and `include` are dealt with while
// reading and leave no Line.
struct Line {
  std::string source;  // its file, relative to the main script's folder (empty for text)
  int number;
  std::string name;  // command name (one or two words)
  std::vector<std::string> args;
  std::string rest;
};

struct State {
  std::map<std::string, Command> commands;
  std::vector<Line> script;
  // Index of the line being run or to run next; the script's size once all are done.
  size_t next = 0;
  bool loaded = false;
  bool started = false;  // current line has had its first call
  struct PointerStep {
    PointerAction action;
    Vector2 world;
    int finger;
  };
  // The steps inside one entry share that frame, such as two fingers pressing together.
  std::deque<std::vector<PointerStep>> pointer;  // one entry a frame
  std::string pendingScreenshot;
  // Reset leaves this set, so that a later script does not add the hooks again and run Step twice
  // a frame.
  bool hookInstalled = false;
  bool fedInput = false;  // input went into this frame: later lines must see it handled
};

// Built on first use, so commands can be registered even while other files' globals are being
// initialised.
State& S() {
  static State s;
  return s;
}

// Runs of blanks vanish here, which is why a Line keeps `rest` beside its words.
std::vector<std::string> Split(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string TrimLeft(const std::string& s) {
  size_t i = s.find_first_not_of(" \t");
  return i == std::string::npos ? std::string() : s.substr(i);
}

// The whole word must be a number: "1.5x" stops after three characters and is refused. stof throws
// on no number or one out of range, which counts as a refusal too.
bool ParseFloat(const std::string& s, float& out) {
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

// Leaves `world` alone on failure, so callers check the result before they queue anything.
CommandResult NeedXY(const std::vector<std::string>& a, Vector2& world) {
  float x, y;
  if (a.size() < 2 || !ParseFloat(a[0], x) || !ParseFloat(a[1], y)) return CommandResult::Fail("needs X Y");
  world = ScriptToWorld(x, y);
  return CommandResult::Ok();
}

Text* TextOf(GameObject* object) {
  if (auto* t = object->GetComponent<Text>()) return t;
  return object->GetComponentInChildren<Text>();
}

// Whether the object `name` shows exactly the text after the name in `rest`.
CommandResult ExpectText(const std::string& name, const std::string& rest) {
  // `rest` still starts with the name, which is cut off by length: "Score  12 pts" with the name
  // "Score" leaves "12 pts". Blanks inside and after the text count; nothing after the name
  // expects an empty label.
  const std::string expected = TrimLeft(TrimLeft(rest).substr(name.size()));
  GameObject* o = GameObject::Find(name);
  if (!o) return CommandResult::Fail("no active object named " + name);
  Text* t = TextOf(o);
  if (!t) return CommandResult::Fail(name + " has no text");
  return t->text == expected ? CommandResult::Ok()
                             : CommandResult::Fail(name + " shows \"" + t->text + "\", not \"" + expected + "\"");
}

// Runs when the table is still empty, from RegisterCommand or LoadScript, whichever comes first.
void RegisterBuiltins() {
  auto& c = S().commands;
  c["wait"] = [](auto& a, auto&, bool first) {
    // Statics carry the target from the first call to the later ones. One is enough for each
    // command, since only one line runs at a time.
    static double until = 0;
    float s;
    if (a.empty() || !ParseFloat(a[0], s)) return CommandResult::Fail("wait needs seconds");
    if (first) until = Time::unscaledTime() + s;
    // The small allowance ends the wait on a frame that misses the target by rounding alone.
    return Time::unscaledTime() + 1e-9 >= until ? CommandResult::Ok() : CommandResult::Pending();
  };
  c["frames"] = [](auto& a, auto&, bool first) {
    static long until = 0;
    float n;
    if (a.empty() || !ParseFloat(a[0], n)) return CommandResult::Fail("frames needs a count");
    // A fraction is dropped: "frames 2.7" begun at frame 100 is done at frame 102.
    if (first) until = Time::frameCount() + static_cast<long>(n);
    return Time::frameCount() >= until ? CommandResult::Ok() : CommandResult::Pending();
  };
  // Done as soon as the step is queued; Step itself holds back the next line. A press queued on
  // frame 10 is injected on frame 11, and the next line runs on frame 12.
  auto pointerCommand = [](PointerAction action) {
    return [action](auto& a, auto&, bool) {
      Vector2 w;
      auto r = NeedXY(a, w);
      if (r.kind == CommandResult::Kind::Done) QueuePointer(action, w);
      return r;
    };
  };
  // Another finger: "touch 1 press X Y" ("touch 0" is the pointer of press, move and release).
  c["touch"] = [](auto& a, auto&, bool) {
    float finger;
    const std::map<std::string, PointerAction> actions{
        {"press", PointerAction::Press}, {"move", PointerAction::Move}, {"release", PointerAction::Release}};
    if (a.size() < 4 || !ParseFloat(a[0], finger) || finger < 0 || !actions.count(a[1]))
      return CommandResult::Fail("touch needs FINGER press|move|release X Y");
    Vector2 w;
    // Drops the finger and the action, so that NeedXY finds X and Y as its first two words.
    auto r = NeedXY({a.begin() + 2, a.end()}, w);
    if (r.kind == CommandResult::Kind::Done) QueuePointer(actions.at(a[1]), w, static_cast<int>(finger));
    return r;
  };
  c["press"] = pointerCommand(PointerAction::Press);
  c["move"] = pointerCommand(PointerAction::Move);
  c["release"] = pointerCommand(PointerAction::Release);
  // Press and release are separate entries, so they fall on separate frames. Queued on frame 10,
  // they play on 11 and 12, and the command reports Done on 13.
  c["tap"] = [](auto& a, auto&, bool first) {
    if (first) {
      Vector2 w;
      auto r = NeedXY(a, w);
      if (r.kind != CommandResult::Kind::Done) return r;
      QueuePointer(PointerAction::Press, w);
      QueuePointer(PointerAction::Release, w);
    }
    return PointerQueueEmpty() ? CommandResult::Ok() : CommandResult::Pending();
  };
  c["tap-on"] = [](auto& a, auto&, bool first) {
    if (first) {
      if (a.empty()) return CommandResult::Fail("tap-on needs a name");
      GameObject* o = GameObject::Find(a[0]);
      if (!o) return CommandResult::Fail("no active object named " + a[0]);
      Rect r = o->LocalRect();
      // The centre is taken through the object's transform once, now: the tap does not follow an
      // object that moves, and it lands on whatever lies on top at that point.
      Vector2 w = o->LocalToWorld().Apply(r.Center());
      QueuePointer(PointerAction::Press, w);
      QueuePointer(PointerAction::Release, w);
    }
    return PointerQueueEmpty() ? CommandResult::Ok() : CommandResult::Pending();
  };
  c["key"] = [](auto& a, auto&, bool) {
    if (a.empty()) return CommandResult::Fail("key needs a name");
    KeyCode k = Input::KeyFromName(a[0]);
    if (k == KeyCode::Unknown) return CommandResult::Fail("unknown key " + a[0]);
    Input::InjectKeyDown(k);
    // Makes Step stop after this line, so the next one runs when the key has had its frame.
    S().fedInput = true;
    return CommandResult::Ok();
  };
  c["screenshot"] = [](auto& a, auto&, bool) {
    if (a.empty()) return CommandResult::Fail("screenshot needs a file");
    // Only the path is noted; the end-of-frame hook saves the picture.
    S().pendingScreenshot = a[0];
    return CommandResult::Ok();
  };
  c["log"] = [](auto&, const std::string& rest, bool) {
    Log::Info("script: {}", rest);
    return CommandResult::Ok();
  };
  c["expect scene"] = [](auto& a, auto&, bool) {
    if (a.empty()) return CommandResult::Fail("expect scene needs a name");
    std::string now = SceneManager::ActiveSceneName();
    return now == a[0] ? CommandResult::Ok() : CommandResult::Fail("scene is " + now + ", not " + a[0]);
  };
  c["expect text"] = [](auto& a, const std::string& rest, bool) {
    if (a.empty()) return CommandResult::Fail("expect text needs a name");
    return ExpectText(a[0], rest);
  };
  // For a label that shows something for a while only (a toast): waits for it, up to 20 s.
  c["wait-text"] = [](auto& a, const std::string& rest, bool first) {
    static double deadline = 0;
    if (a.empty()) return CommandResult::Fail("wait-text needs a name");
    if (first) deadline = Time::unscaledTime() + 20;
    CommandResult shown = ExpectText(a[0], rest);
    // Before the deadline a missing object or label just means not yet; after it, the last reason
    // from ExpectText becomes the failure.
    if (shown.kind == CommandResult::Kind::Done || Time::unscaledTime() > deadline) return shown;
    return CommandResult::Pending();
  };
  c["expect active"] = [](auto& a, auto&, bool) {
    if (a.empty()) return CommandResult::Fail("expect active needs a name");
    return GameObject::Find(a[0]) ? CommandResult::Ok() : CommandResult::Fail(a[0] + " is not active");
  };
  c["expect inactive"] = [](auto& a, auto&, bool) {
    if (a.empty()) return CommandResult::Fail("expect inactive needs a name");
    // Passes as well when no object has that name.
    return GameObject::Find(a[0]) ? CommandResult::Fail(a[0] + " is active") : CommandResult::Ok();
  };
  c["expect quit"] = [](auto&, auto&, bool first) {
    static long deadline = 0;
    if (first) deadline = Time::frameCount() + 30;
    // Step runs no line once a quit is requested, so a quit made elsewhere is accepted by the
    // end-of-frame hook. This test sees a quit asked for by an earlier line of the same Step.
    if (App::QuitRequested()) return CommandResult::Ok();
    return Time::frameCount() >= deadline ? CommandResult::Fail("the game did not quit") : CommandResult::Pending();
  };
}

// Does not move `next`: the script stays on the failed line, and the quit keeps Step from running
// more.
void Fail(const Line& line, const std::string& why) {
  const std::string source = line.source.empty() ? "" : line.source + " ";
  std::fprintf(stderr, "script %sline %d (%s): expectation failed: %s\n", source.c_str(), line.number, line.name.c_str(),
               why.c_str());
  std::fflush(stderr);
  App::Quit(1);
}

void InstallHooks() {
  auto& s = S();
  if (s.hookInstalled) return;
  s.hookInstalled = true;
  App::AddInputHook([] { Step(); });
  App::AddEndOfFrameHook([] {
    auto& st = S();
    if (!st.pendingScreenshot.empty()) {
      Render::SaveScreenshot(st.pendingScreenshot);
      st.pendingScreenshot.clear();
    }
    // The game quit while lines were left: only a final "expect quit" may remain.
    if (App::QuitRequested() && st.loaded && st.next < st.script.size()) {
      const Line& line = st.script[st.next];
      if (line.name == "expect quit") {
        st.next = st.script.size();
      } else if (App::ExitCode() == 0) {
        // Reached only with exit code 0: any other code already tells of a failure, such as the
        // one Fail reported for this very line.
        Fail(line, "the game quit before this line ran");
      }
    }
  });
}

}  // namespace

// The built-in commands go in first, so a game command of the same name replaces one. Register
// before LoadScript, which refuses names it does not find.
void RegisterCommand(const std::string& name, Command command) {
  if (S().commands.empty()) RegisterBuiltins();
  S().commands[name] = std::move(command);
}

namespace {

// Reads a script and the files it includes into lines, with variables substituted.
class ScriptReader {
 public:
  // Keeps references only: the variables and the list must outlive the reader.
  ScriptReader(const Variables& given, std::vector<Line>& out) : given_(given), out_(out) {}

  // Includes must stay in the main script's folder.
  bool ReadFile(const fs::path& file, std::string& error) {
    root_ = fs::weakly_canonical(file).parent_path();
    return Include(file, "", 0, error);
  }

 private:
  bool Include(const fs::path& file, const std::string& from, int fromLine, std::string& error) {
    // Resolves ".." and links, so that the folder and cycle tests compare real places, however the
    // path was written.
    const fs::path canonical = fs::weakly_canonical(file);
    const std::string where = fromLine > 0 ? Where(from, fromLine) + ": " : "";
    // With the root /s, /s/sub/a.txt gives sub/a.txt, while /t/a.txt gives ../t/a.txt and is
    // refused. It is empty when no relative path exists.
    const fs::path inside = canonical.lexically_relative(root_);
    if (inside.empty() || *inside.begin() == "..") {
      error = where + "include " + file.string() + " leaves the scripts folder " + root_.string();
      return false;
    }
    // Holds only the files being read at this moment, so including one file twice in a row is
    // fine; a.txt including b.txt including a.txt is not.
    if (std::find(open_.begin(), open_.end(), canonical) != open_.end()) {
      error = where + "include cycle:";
      for (const fs::path& f : open_) error += " " + f.filename().string() + " ->";
      error += " " + canonical.filename().string();
      return false;
    }
    std::ifstream in(file);
    if (!in) {
      error = where + "cannot read script " + file.string();
      return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    open_.push_back(canonical);
    const bool ok = Read(buffer.str(), inside.string(), canonical.parent_path(), error);
    open_.pop_back();
    return ok;
  }

  static std::string Where(const std::string& source, int number) {
    return (source.empty() ? "" : source + " ") + "line " + std::to_string(number);
  }

  // Replaces every ${NAME}; false when a name has no value.
  bool Substitute(std::string& text, std::string& missing) const {
    for (size_t at = text.find("${"); at != std::string::npos; at = text.find("${", at)) {
      const size_t end = text.find('}', at);
      // An unclosed "${" is ordinary text and stays as it is.
      if (end == std::string::npos) return true;
      const std::string name = text.substr(at + 2, end - at - 2);
      auto given = given_.find(name);
      auto set = set_.find(name);
      if (given == given_.end() && set == set_.end()) {
        missing = name;
        return false;
      }
      const std::string& value = given != given_.end() ? given->second : set->second;
      text.replace(at, end - at + 1, value);
      // Goes on after the inserted value, so a "${" inside a value is not expanded and cannot
      // loop. In "tap ${X} 5" with X as 120, four characters at 4 are replaced and the search
      // resumes at 7.
      at += value.size();
    }
    return true;
  }

  bool Read(const std::string& text, const std::string& source, const fs::path& folder, std::string& error) {
    auto& commands = S().commands;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
      ++number;
      // Files with Windows line ends would otherwise carry the '\r' into `rest` and spoil text
      // comparisons.
      if (!raw.empty() && raw.back() == '\r') raw.pop_back();
      std::string trimmed = TrimLeft(raw);
      if (trimmed.empty() || trimmed[0] == '#') continue;
      std::string missing;
      // Done before splitting, so a value may hold several words or even the command name. Comment
      // lines are already skipped and may mention unknown variables.
      if (!Substitute(trimmed, missing)) {
        error = Where(source, number) + ": no value for ${" + missing + "}";
        return false;
      }
      auto words = Split(trimmed);
      // A line that was only a variable with an empty value.
      if (words.empty()) continue;
      if (words[0] == "include") {
        if (words.size() != 2) {
          error = Where(source, number) + ": include needs one file";
          return false;
        }
        // The included lines land in `out_` right here, and what that file sets stays set for the
        // lines below.
        if (!Include(folder / words[1], source, number, error)) return false;
        continue;
      }
      if (words[0] == "set") {
        if (words.size() < 2) {
          error = Where(source, number) + ": set needs a name";
          return false;
        }
        const std::string afterSet = TrimLeft(trimmed.substr(words[0].size()));
        // Cut from the text, not joined from words, so "set T a  b" keeps both blanks; "set T"
        // alone stores an empty value.
        set_[words[1]] = TrimLeft(afterSet.substr(words[1].size()));
        continue;
      }
      Line line{source, number, words[0], {}, {}};
      size_t skip = 1;
      // The two-word name is tried first: "expect text Score 12" becomes the command "expect text"
      // with the words Score and 12.
      if (words.size() >= 2 && commands.count(words[0] + " " + words[1])) {
        line.name = words[0] + " " + words[1];
        skip = 2;
      }
      if (!commands.count(line.name)) {
        error = Where(source, number) + ": unknown command '" + words[0] + "'";
        return false;
      }
      line.args.assign(words.begin() + skip, words.end());
      size_t pos = 0;
      // Looks for each word of the name after the one before, so any blanks between them are
      // passed: in "expect   text  Score" `pos` goes to 6, then 13, and `rest` is "Score".
      for (size_t w = 0; w < skip; ++w) pos = trimmed.find(words[w], pos) + words[w].size();
      line.rest = TrimLeft(trimmed.substr(pos));
      out_.push_back(std::move(line));
    }
    return true;
  }

  const Variables& given_;
  Variables set_;
  std::vector<Line>& out_;
  fs::path root_;
  std::vector<fs::path> open_;  // files being read, outermost first
};

bool Start(std::vector<Line> lines) {
  auto& s = S();
  s.script = std::move(lines);
  s.next = 0;
  s.started = false;
  s.loaded = true;
  InstallHooks();
  return true;
}

}  // namespace

bool LoadScript(const std::string& path, std::string& error, const Variables& variables) {
  if (S().commands.empty()) RegisterBuiltins();
  std::vector<Line> lines;
  ScriptReader reader(variables, lines);
  // Start runs only after a complete read, so a failed load leaves an earlier script as it was.
  return reader.ReadFile(path, error) && Start(std::move(lines));
}

bool HasScript() { return S().loaded; }

void Reset() {
  auto& s = S();
  s.script.clear();
  s.next = 0;
  s.loaded = false;
  s.started = false;
  s.pointer.clear();
  s.pendingScreenshot.clear();
  s.fedInput = false;
}

void Step() {
  auto& s = S();
  s.fedInput = false;
  // Pointer steps queued by commands play out one per frame.
  if (!s.pointer.empty()) {
    // Comes before the test for a script: steps queued by other code play without one too.
    s.fedInput = true;
    const std::vector<State::PointerStep> frame = std::move(s.pointer.front());
    s.pointer.pop_front();
    for (const auto& [action, world, finger] : frame) {
      const Input::PointerId id = finger == 0 ? Input::kMouse : finger;
      if (action == PointerAction::Press) Input::InjectPointerDown(world, id);
      else if (action == PointerAction::Move) Input::InjectPointerMove(world, id);
      else Input::InjectPointerUp(world, id);
    }
  }
  if (!s.loaded || App::QuitRequested()) return;
  // Input fed this frame is handled later in the frame: the next line runs on the next one.
  if (s.fedInput) return;
  // Lines that finish at once and feed no input share a frame, so a row of expects all see the
  // same state.
  while (s.next < s.script.size()) {
    const Line& line = s.script[s.next];
    // Taken before `started` is set: true on a line's first call, false on each repeat after
    // Pending.
    bool first = !s.started;
    s.started = true;
    CommandResult r = s.commands[line.name](line.args, line.rest, first);
    if (r.kind == CommandResult::Kind::Pending) return;
    if (r.kind == CommandResult::Kind::Failed) {
      Fail(line, r.message);
      return;
    }
    ++s.next;
    s.started = false;
    if (!s.pointer.empty() || s.fedInput) return;
  }
  // After a last line that fed input this is reached on a later frame, so the game handles that
  // input before it quits.
  if (s.pointer.empty() && !s.fedInput) App::Quit(0);
}

// World space has its origin mid-screen and y up: on an 800 by 600 screen, script (100, 50) is
// world (-300, 250).
Vector2 ScriptToWorld(float x, float y) {
  Vector2 screen = World::ScreenSize();
  return {x - screen.x / 2, screen.y / 2 - y};
}

Vector2 WorldToScript(Vector2 world) {
  Vector2 screen = World::ScreenSize();
  return {world.x + screen.x / 2, screen.y / 2 - world.y};
}

void QueuePointer(PointerAction action, Vector2 world, int finger, bool sameFrame) {
  auto& queue = S().pointer;
  // With nothing queued there is no step to join, so `sameFrame` then opens an entry as well.
  if (!sameFrame || queue.empty()) queue.emplace_back();
  queue.back().push_back({action, world, finger});
}
bool PointerQueueEmpty() { return S().pointer.empty(); }

}  // namespace engine::Automation
