/*
 * Lets a script play and inspect the puzzle screen through the same pointer input and buttons a
 * player uses. Gesture commands work in two stages: the first call checks the arguments and queues
 * pointer steps, and the calls after it answer Pending until the queue has drained. Cells are
 * turned into world positions when a gesture is queued, so a cell that moves later is not
 * followed. The set commands change the player's data directly, and the expect commands compare
 * the level's record, the traced cells, the played sounds or the player's data with the arguments
 * and answer at once.
 */
#include "app/GameCommands.h"

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandArgs.h"
#include "core/GameManager.h"
#include "engine/Automation.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "puzzle/GameScene.h"
#include "puzzle/LetterCell.h"
#include "storage/PlayerDataModule.h"

using namespace engine;
using engine::Automation::CommandResult;
using engine::Automation::PointerAction;

namespace {

// Pointer steps between two cells: enough that the trace crosses no gap in one jump.
constexpr int kMovesPerCell = 3;

// Null whenever the play screen is not up, so it is asked again on each use and not stored.
GameScene* Play() { return GameScene::Instance; }

// Splits at the first comma: "2,3" is row 2, column 3, while "2,3,4" fails because "3,4" is not a
// whole number. A missing screen, bad text and a cell that does not exist all come back as
// nullopt.
std::optional<Vector2> CellPosition(const std::string& rc) {
  const size_t comma = rc.find(',');
  if (comma == std::string::npos || !Play()) return std::nullopt;
  auto r = ToInt(rc.substr(0, comma)), c = ToInt(rc.substr(comma + 1));
  if (!r || !c) return std::nullopt;
  LetterCell* cell = Play()->CellAt(*r, *c);
  if (!cell) return std::nullopt;
  return cell->gameObject()->WorldPosition();
}

}  // namespace

// `points` must hold at least one point, since front() and back() are read without a test; the
// commands here check that before they call. Two points with no hold and a release queue five
// steps: the press, three moves and the release.
void QueueTrace(const std::vector<Vector2>& points, int holdFrames, bool release) {
  Automation::QueuePointer(PointerAction::Press, points.front());
  for (size_t i = 1; i < points.size(); ++i)
    for (int k = 1; k <= kMovesPerCell; ++k)
      Automation::QueuePointer(PointerAction::Move,
                               Vector2::Lerp(points[i - 1], points[i], static_cast<float>(k) / kMovesPerCell));
  // Repeated moves on the last point pass the time without shifting the pointer, so the finger
  // stays down.
  for (int k = 0; k < holdFrames; ++k) Automation::QueuePointer(PointerAction::Move, points.back());
  if (release) Automation::QueuePointer(PointerAction::Release, points.back());
}

namespace {

// "hold=S" at the end of a swipe keeps the finger down S more seconds before the release.
int HoldFrames(std::vector<std::string>& args) {
  // rfind with position 0 matches only at the start, so this is a prefix test. An argument list
  // without a hold is left untouched.
  if (args.empty() || args.back().rfind("hold=", 0) != 0) return 0;
  const double seconds = std::atof(args.back().c_str() + 5);
  args.pop_back();
  // Counts 60 frames to the second and rounds to the nearest: hold=0.5 gives 30.5, cut to 30
  // frames.
  return static_cast<int>(seconds * 60 + 0.5);
}

CommandResult NeedScene() { return CommandResult::Fail("the play screen is not running"); }

// `args` is a copy because HoldFrames removes the hold from it. That has to happen before the
// loop, which would otherwise take "hold=1" for a cell. Every cell is looked up before anything is
// queued, so one bad cell fails the command without leaving half a trace behind.
CommandResult SwipeCells(std::vector<std::string> args, bool first, bool release) {
  if (first) {
    if (!Play()) return NeedScene();
    const int hold = HoldFrames(args);
    std::vector<Vector2> points;
    for (const std::string& a : args) {
      auto p = CellPosition(a);
      if (!p) return CommandResult::Fail("no cell at " + a);
      points.push_back(*p);
    }
    if (points.empty()) return CommandResult::Fail("needs cells R,C");
    QueueTrace(points, hold, release);
  }
  // The queue is one for all gestures, so this waits for whatever is still in it and not just for
  // this command's steps.
  return Automation::PointerQueueEmpty() ? CommandResult::Ok() : CommandResult::Pending();
}

// Shared by the commands that expect a count. A missing or malformed number fails the command, so
// a typing mistake in a script cannot pass as a match.
CommandResult ExpectInt(const std::string& what, int actual, const std::vector<std::string>& args) {
  if (args.empty() || !ToInt(args[0])) return CommandResult::Fail("needs a number");
  return actual == *ToInt(args[0]) ? CommandResult::Ok()
                                   : CommandResult::Fail(what + " is " + std::to_string(actual) + ", not " + args[0]);
}

bool Contains(const std::vector<std::string>& list, const std::string& s) {
  for (const auto& x : list)
    if (x == s) return true;
  return false;
}

// Used in failure messages, where an empty list would leave a blank; "(none)" makes it plain that
// nothing was there.
std::string Join(const std::vector<std::string>& list) {
  std::string out;
  for (const auto& x : list) out += (out.empty() ? "" : ",") + x;
  return out.empty() ? "(none)" : out;
}

// The script names of the props; set-prop and expect prop turn nullopt into their usage message.
std::optional<PropType> PropByName(const std::string& name) {
  if (name == "shuffle") return PropType::Shuffle;
  if (name == "letter") return PropType::HintLetter;
  if (name == "word") return PropType::HintZada;
  return std::nullopt;
}

}  // namespace

void RegisterGameCommands() {
  // Straight to the play screen, as the home screen's level button does.
  Automation::RegisterCommand("open-game", [](auto&, auto&, bool) {
    if (!GameManager::Instance) return CommandResult::Fail("the game manager is not running");
    // Ok means only that the change of screen was asked for. A script that goes on to touch cells
    // should first use wait-state.
    GameManager::Instance->DirectToGame();
    return CommandResult::Ok();
  });
  Automation::RegisterCommand("swipe", [](auto& args, auto&, bool first) {
    if (first) {
      if (!Play()) return NeedScene();
      std::vector<std::string> a = args;
      // Shortens the copy `a`, so a[0] is the word only if something besides the hold was given:
      // "swipe hold=1" fails for want of a word.
      const int hold = HoldFrames(a);
      if (a.empty()) return CommandResult::Fail("swipe needs a word");
      // The word is traced over the cells the scene lists for it, in that order, and an empty list
      // means it is no answer of the level.
      const std::vector<LetterCell*> cells = Play()->AnswerCells(a[0]);
      if (cells.empty()) return CommandResult::Fail(a[0] + " is not an answer of this level");
      std::vector<Vector2> points;
      for (LetterCell* c : cells) points.push_back(c->gameObject()->WorldPosition());
      QueueTrace(points, hold, true);
    }
    return Automation::PointerQueueEmpty() ? CommandResult::Ok() : CommandResult::Pending();
  });
  // Traces every answer not found yet, one after another: the level played to its end.
  Automation::RegisterCommand("solve", [](auto&, auto&, bool first) {
    if (first) {
      if (!Play()) return NeedScene();
      for (const auto& entry : Play()->LevelHistory.LetterDataDict) {
        // Answers already in the record are skipped, so the command can finish a level that is
        // partly played. With nothing left to find, the queue stays empty and the command is done
        // on its first call.
        if (Contains(Play()->LevelHistory.AnswerList, entry.first)) continue;
        std::vector<Vector2> points;
        for (LetterCell* c : Play()->AnswerCells(entry.first)) points.push_back(c->gameObject()->WorldPosition());
        // Each answer gets its own press and release, and all the traces go into the queue in this
        // one call. Ok therefore comes only after the last of them has been worked off.
        if (!points.empty()) QueueTrace(points, 0, true);
      }
    }
    return Automation::PointerQueueEmpty() ? CommandResult::Ok() : CommandResult::Pending();
  });
  Automation::RegisterCommand("swipe-cells", [](auto& args, auto&, bool first) { return SwipeCells(args, first, true); });
  // The same without letting go (a swipe in progress).
  Automation::RegisterCommand("drag-cells", [](auto& args, auto&, bool first) { return SwipeCells(args, first, false); });
  // Queues a lone release, which makes it the end of a drag-cells. The cell given is where the
  // finger lifts and need not be the last one dragged over.
  Automation::RegisterCommand("release-cell", [](auto& args, auto&, bool first) {
    if (first) {
      auto p = args.empty() ? std::nullopt : CellPosition(args[0]);
      if (!p) return CommandResult::Fail("release-cell needs a cell R,C");
      Automation::QueuePointer(PointerAction::Release, *p);
    }
    return Automation::PointerQueueEmpty() ? CommandResult::Ok() : CommandResult::Pending();
  });
  // A press and a release on one frame, as a quick tap can come.
  Automation::RegisterCommand("tap-cell", [](auto& args, auto&, bool first) {
    if (first) {
      auto p = args.empty() ? std::nullopt : CellPosition(args[0]);
      if (!p) return CommandResult::Fail("tap-cell needs a cell R,C");
      Automation::QueuePointer(PointerAction::Press, *p);
      // The third argument is the finger, 0 here, and has to be written out to reach the sameFrame
      // flag behind it.
      Automation::QueuePointer(PointerAction::Release, *p, 0, /*sameFrame=*/true);
    }
    return Automation::PointerQueueEmpty() ? CommandResult::Ok() : CommandResult::Pending();
  });
  // Another finger on a cell: "touch-cell 1 press 2,2".
  Automation::RegisterCommand("touch-cell", [](auto& args, auto&, bool first) {
    if (first) {
      // Nothing is read from `args` unless all three are there, so the indexing stays in bounds.
      // The single test below then covers a short list, a bad finger, an unknown action and a
      // missing cell alike.
      const auto finger = args.size() < 3 ? std::nullopt : ToInt(args[0]);
      const auto p = args.size() < 3 ? std::nullopt : CellPosition(args[2]);
      const std::string action = args.size() < 3 ? "" : args[1];
      if (!finger || *finger < 0 || !p || (action != "press" && action != "move" && action != "release"))
        return CommandResult::Fail("touch-cell needs FINGER press|move|release R,C");
      // The action has been checked by now, so whatever is neither press nor move can only be
      // release.
      Automation::QueuePointer(action == "press"  ? PointerAction::Press
                               : action == "move" ? PointerAction::Move
                                                  : PointerAction::Release,
                               *p, *finger);
    }
    return Automation::PointerQueueEmpty() ? CommandResult::Ok() : CommandResult::Pending();
  });
  Automation::RegisterCommand("prop", [](auto& args, auto&, bool) {
    if (!Play()) return NeedScene();
    GameScene& s = *Play();
    const std::string which = args.empty() ? "" : args[0];
    Button* b = which == "shuffle" ? s.PropShuffleBtn
              : which == "letter"  ? s.PropHintLetterBtn
              : which == "word"    ? s.PropHintZadaBtn
                                   : nullptr;
    if (!b) return CommandResult::Fail("prop needs shuffle, letter or word");
    // Goes through the button, as a player's tap would, and not straight to the prop. Ok says just
    // that the click was made; what came of it is for the expect commands to check.
    b->Click();
    return CommandResult::Ok();
  });
  Automation::RegisterCommand("set-coins", [](auto& args, auto&, bool) {
    auto n = args.empty() ? std::nullopt : ToInt(args[0]);
    if (!n || *n < 0) return CommandResult::Fail("set-coins needs a number");
    PlayerDataModule& data = PlayerDataModule::Instance();
    // UpdateMoney takes a change and not a total, so the difference is passed: with 30 coins,
    // "set-coins 100" passes 70 and "set-coins 10" passes -20.
    data.UpdateMoney(*n - data.Coin(), true);
    return CommandResult::Ok();
  });
  Automation::RegisterCommand("set-prop", [](auto& args, auto&, bool) {
    auto type = args.size() < 2 ? std::nullopt : PropByName(args[0]);
    auto n = args.size() < 2 ? std::nullopt : ToInt(args[1]);
    if (!type || !n || *n < 0) return CommandResult::Fail("set-prop needs shuffle|letter|word and a number");
    PlayerDataModule& data = PlayerDataModule::Instance();
    // Props above the wanted number are used up first, and the loop also ends if UseProp returns
    // false. AddProp then gets what is still missing: with 1 held and 4 wanted the loop does
    // nothing and 3 are added.
    while (data.GetPropNum(*type) > *n && data.UseProp(*type)) {}
    data.AddProp(*type, *n - data.GetPropNum(*type), true);
    return CommandResult::Ok();
  });
  // Waits for the play screen to reach a state (at most 20 s of game time).
  Automation::RegisterCommand("wait-state", [](auto& args, auto&, bool first) {
    // Set on the first call and kept for the ones that follow. The state is compared before the
    // deadline, so reaching it on the last call still passes. A play screen that does not exist
    // yet counts as waiting and not as a failure, so the command can follow open-game directly.
    static double deadline = 0;
    auto want = args.empty() ? std::nullopt : GameStateFromName(args[0]);
    if (!want) return CommandResult::Fail("wait-state needs a state name");
    if (first) deadline = Time::unscaledTime() + 20;
    if (Play() && Play()->CurState == *want) return CommandResult::Ok();
    return Time::unscaledTime() > deadline ? CommandResult::Fail("the play screen never reached " + args[0])
                                           : CommandResult::Pending();
  });
  Automation::RegisterCommand("app-pause", [](auto&, auto&, bool) {
    World::BroadcastApplicationPause(true);
    return CommandResult::Ok();
  });
  Automation::RegisterCommand("app-resume", [](auto&, auto&, bool) {
    World::BroadcastApplicationPause(false);
    return CommandResult::Ok();
  });
  // Dies at once, as a killed process would (tests of what survives a kill).
  Automation::RegisterCommand("crash", [](auto&, auto&, bool) {
    // SIGKILL cannot be caught or ignored, so no destructor, exit handler or late save runs. Only
    // what was already written out is there at the next start.
    std::raise(SIGKILL);
    return CommandResult::Ok();
  });
  Automation::RegisterCommand("clear-sounds", [](auto&, auto&, bool) {
    // Gives the sound checks a fresh start, so a later "expect sound" cannot be met by something
    // played earlier in the script. Without a play screen there is nothing to clear and the
    // command still passes.
    if (Play()) Play()->PlayedSounds.clear();
    return CommandResult::Ok();
  });

  Automation::RegisterCommand("expect found", [](auto& args, auto&, bool) {
    if (!Play()) return NeedScene();
    if (args.empty()) return CommandResult::Fail("expect found needs a word");
    const auto& found = Play()->LevelHistory.AnswerList;
    return Contains(found, args[0]) ? CommandResult::Ok()
                                    : CommandResult::Fail(args[0] + " is not found; found: " + Join(found));
  });
  Automation::RegisterCommand("expect not-found", [](auto& args, auto&, bool) {
    if (!Play()) return NeedScene();
    if (args.empty()) return CommandResult::Fail("expect not-found needs a word");
    return !Contains(Play()->LevelHistory.AnswerList, args[0]) ? CommandResult::Ok()
                                                                : CommandResult::Fail(args[0] + " is found");
  });
  Automation::RegisterCommand("expect extra", [](auto& args, auto&, bool) {
    if (!Play()) return NeedScene();
    if (args.empty()) return CommandResult::Fail("expect extra needs a word");
    const auto& extra = Play()->LevelHistory.ExtraList;
    return Contains(extra, args[0]) ? CommandResult::Ok()
                                    : CommandResult::Fail(args[0] + " is no extra word; extras: " + Join(extra));
  });
  Automation::RegisterCommand("expect extras", [](auto& args, auto&, bool) {
    if (!Play()) return NeedScene();
    // Counts the extra words, while "expect extra" above looks for one of them by name.
    return ExpectInt("the extra-word count", static_cast<int>(Play()->LevelHistory.ExtraList.size()), args);
  });
  Automation::RegisterCommand("expect coins", [](auto& args, auto&, bool) {
    return ExpectInt("coins", PlayerDataModule::Instance().Coin(), args);
  });
  Automation::RegisterCommand("expect prop", [](auto& args, auto&, bool) {
    auto type = args.empty() ? std::nullopt : PropByName(args[0]);
    if (!type) return CommandResult::Fail("expect prop needs shuffle|letter|word and a number");
    // Drops the prop's name so that ExpectInt finds the number first. `args` has at least one
    // entry here, because an empty list gave no type and has already failed.
    std::vector<std::string> rest(args.begin() + 1, args.end());
    return ExpectInt(args[0] + " props", PlayerDataModule::Instance().GetPropNum(*type), rest);
  });
  Automation::RegisterCommand("expect level", [](auto& args, auto&, bool) {
    return ExpectInt("CurrentLevel", PlayerDataModule::Instance().CurrentLevel(), args);
  });
  Automation::RegisterCommand("expect state", [](auto& args, auto&, bool) {
    if (!Play()) return NeedScene();
    const std::string now(GameStateName(Play()->CurState));
    if (args.empty()) return CommandResult::Fail("expect state needs a name");
    return now == args[0] ? CommandResult::Ok() : CommandResult::Fail("state is " + now + ", not " + args[0]);
  });
  Automation::RegisterCommand("expect swipe", [](auto& args, auto&, bool) {
    if (!Play()) return NeedScene();
    std::string traced;
    // Builds text such as "0,0 0,1 0,2" from the traced cells and compares it whole, so the order
    // counts as well as the cells. With no arguments the expected text is empty, which checks that
    // no swipe is in progress.
    for (const LetterCell* c : Play()->TracedCells())
      traced += (traced.empty() ? "" : " ") + std::to_string(c->Row) + "," + std::to_string(c->Col);
    std::string want;
    for (const auto& a : args) want += (want.empty() ? "" : " ") + a;
    return traced == want ? CommandResult::Ok() : CommandResult::Fail("the swipe holds \"" + traced + "\", not \"" + want + "\"");
  });
  Automation::RegisterCommand("expect hint-word", [](auto& args, auto&, bool) {
    if (!Play()) return NeedScene();
    // "none" and a missing argument both stand for the empty string, which is how the record marks
    // that no word is hinted.
    const std::string want = args.empty() || args[0] == "none" ? "" : args[0];
    const std::string& now = Play()->LevelHistory.CurHintZadaAnswer;
    return now == want ? CommandResult::Ok() : CommandResult::Fail("the hint word is \"" + now + "\"");
  });
  Automation::RegisterCommand("expect hint-letter", [](auto& args, auto&, bool) {
    if (!Play()) return NeedScene();
    const std::string want = args.empty() || args[0] == "none" ? "" : args[0];
    const std::string& now = Play()->LevelHistory.CurHintLetterAnswer;
    return now == want ? CommandResult::Ok() : CommandResult::Fail("the hint-letter word is \"" + now + "\"");
  });
  Automation::RegisterCommand("expect sound", [](auto& args, auto&, bool) {
    if (!Play()) return NeedScene();
    if (args.empty()) return CommandResult::Fail("expect sound needs a name");
    return Contains(Play()->PlayedSounds, args[0])
               ? CommandResult::Ok()
               : CommandResult::Fail(args[0] + " was not played; played: " + Join(Play()->PlayedSounds));
  });
  Automation::RegisterCommand("expect no-sound", [](auto& args, auto&, bool) {
    if (!Play()) return NeedScene();
    if (args.empty()) return CommandResult::Fail("expect no-sound needs a name");
    return !Contains(Play()->PlayedSounds, args[0]) ? CommandResult::Ok()
                                                     : CommandResult::Fail(args[0] + " was played");
  });
  // Every cell view stands where the record puts it and shows the record's state.
  Automation::RegisterCommand("expect board-matches-record", [](auto&, auto&, bool) {
    if (!Play()) return NeedScene();
    GameScene& s = *Play();
    // Walks the record and looks up the view for each entry, so the record is the reference. The
    // first difference ends the check and its message names the cell.
    for (const auto& entry : s.LevelHistory.LetterDataDict)
      for (const LetterData& d : entry.second) {
        LetterCell* v = s.CellAt(d.Row, d.Col);
        const std::string at = std::to_string(d.Row) + "," + std::to_string(d.Col);
        if (!v) return CommandResult::Fail("no view at " + at);
        if (v->Answer != d.Answer || v->Letter != d.Letter || v->State() != d.State)
          return CommandResult::Fail("the view at " + at + " differs from the record");
        // Both sides are bools, so != means exactly one holds: a Normal cell that is colored
        // fails, and so does a cell in another state that is not.
        if ((d.State != LetterState::Normal) != v->IsColored())
          return CommandResult::Fail("the view at " + at + " has the wrong look");
      }
    return CommandResult::Ok();
  });
}
