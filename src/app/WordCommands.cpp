/*
 * Registers script commands that tap, drag and check the extra-word button, its list and the
 * dictionary. Action commands queue pointer events on their first call and then report pending
 * until the queue is empty, so the script moves on only after the input was consumed. The "expect"
 * commands queue nothing: they read the state of the panels and pass or fail at once. Both kinds
 * find their panel through the same few lookups, which give null when it is not open.
 */
#include "app/WordCommands.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/Automation.h"
#include "puzzle/BonusZadaPanel.h"
#include "puzzle/DicPage.h"
#include "puzzle/DictionaryPanel.h"
#include "puzzle/ExtraZadaBtn.h"
#include "puzzle/GameScene.h"
#include "puzzle/LetterCell.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"

using namespace engine;
using engine::Automation::CommandResult;
using engine::Automation::PointerAction;

namespace {

// Null covers four cases: no UI manager, no panel at that path, an inactive one, or one of another
// type. Callers can therefore read null simply as "not open".
template <class Panel>
Panel* OpenPanel(const char* path) {
  if (!UIManager::CheckInstance()) return nullptr;
  UIBase* ui = UIManager::Instance().GetUI(path);
  return ui && ui->gameObject()->activeInHierarchy() ? dynamic_cast<Panel*>(ui) : nullptr;
}
DictionaryPanel* Dictionary() { return OpenPanel<DictionaryPanel>(UIPath::DictionaryPanel); }
BonusZadaPanel* ExtraList() { return OpenPanel<BonusZadaPanel>(UIPath::ExtraZadaPanel); }
ExtraZadaBtn* ExtraButton() { return GameScene::Instance ? GameScene::Instance->m_ExtraZadaBtn : nullptr; }

std::string Joined(const std::vector<std::string>& words, const char* separator = " ") {
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : separator) + w;
  return out;
}

// Serves the first call and the later polls alike, since it looks only at the shared pointer
// queue.
CommandResult WaitPointer() { return Automation::PointerQueueEmpty() ? CommandResult::Ok() : CommandResult::Pending(); }

// The position is fixed when queued; a target that moves before the events are played is not
// followed.
void QueueTap(Vector2 at) {
  Automation::QueuePointer(PointerAction::Press, at);
  Automation::QueuePointer(PointerAction::Release, at);
}

// Press on the centre page, move `dx` sideways over `seconds` (one step a frame), let go.
CommandResult DragPages(float dx, float seconds) {
  DictionaryPanel* panel = Dictionary();
  if (!panel) return CommandResult::Fail("the dictionary is not open");
  const Vector2 from = panel->m_PageParent->parent()->WorldPosition();
  // Counts 60 steps to a second: 0.5 gives 30 moves and 0.1 gives 6. The lower bound of one keeps
  // the division below valid for zero or negative times.
  const int steps = std::max(1, static_cast<int>(std::lround(seconds * 60)));
  Automation::QueuePointer(PointerAction::Press, from);
  // Each point is computed from the start, not from the one before, so rounding does not add up
  // and the last move lands where the release follows. With dx 300 and 30 steps, move 1 is at 10
  // and move 30 at 300.
  for (int i = 1; i <= steps; ++i)
    Automation::QueuePointer(PointerAction::Move, from + Vector2{dx * static_cast<float>(i) / steps, 0});
  Automation::QueuePointer(PointerAction::Release, from + Vector2{dx, 0});
  // The later calls, with first false, go to WaitPointer in the command itself.
  return CommandResult::Pending();
}

std::optional<float> ToFloat(const std::string& s) {
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  // The whole text must be a number: strtof stops at the first character it cannot use, so "12"
  // passes while "12px" and an empty text give nothing.
  if (s.empty() || !end || *end) return std::nullopt;
  return v;
}

}  // namespace

void RegisterWordCommands() {
  // A tap on the first cell of an answer (found, it opens the dictionary at that answer).
  Automation::RegisterCommand("tap-answer", [](auto& args, auto&, bool first) {
    // Queued on the first call only; otherwise each poll would add another tap and the queue would
    // not run dry.
    if (first) {
      GameScene* play = GameScene::Instance;
      if (!play || args.empty()) return CommandResult::Fail("tap-answer needs a word on the play screen");
      const std::vector<LetterCell*> cells = play->AnswerCells(args[0]);
      if (cells.empty()) return CommandResult::Fail(args[0] + " is not an answer of this level");
      QueueTap(cells.front()->gameObject()->WorldPosition());
    }
    return WaitPointer();
  });
  Automation::RegisterCommand("tap-extra-button", [](auto&, auto&, bool first) {
    if (first) {
      if (!ExtraButton() || !ExtraButton()->m_ShakeRect) return CommandResult::Fail("the extra-word button is not on screen");
      QueueTap(ExtraButton()->m_ShakeRect->WorldPosition());
    }
    return WaitPointer();
  });
  // A tap on a word of the open extra-word list; the list first jumps to show it.
  Automation::RegisterCommand("tap-extra-word", [](auto& args, auto&, bool first) {
    if (first) {
      BonusZadaPanel* panel = ExtraList();
      if (!panel || args.empty()) return CommandResult::Fail("tap-extra-word needs a word and the open list");
      const auto& words = panel->m_ExtraList;
      int index = -1;
      // The search does not stop at a match, so the last of several equal words is the one tapped.
      for (size_t i = 0; i < words.size(); ++i)
        if (words[i] == args[0]) index = static_cast<int>(i);
      if (index < 0) return CommandResult::Fail(args[0] + " is not in the list: " + Joined(words));
      // Must come before the loop, which looks for the row only among the list's VisualItems.
      panel->m_Parent->RefreshItemByIndex(index);
      for (LoopScrollRectItem* row : panel->m_Parent->VisualItems)
        if (static_cast<BonusZadaItem*>(row)->Index == index) QueueTap(row->gameObject()->WorldPosition());
    }
    return WaitPointer();
  });
  Automation::RegisterCommand("dict-drag", [](auto& args, auto&, bool first) {
    if (first) {
      auto dx = args.empty() ? std::nullopt : ToFloat(args[0]);
      // Only a missing time falls back to half a second; one that is not a number fails the
      // command.
      auto seconds = args.size() < 2 ? std::optional<float>(0.5f) : ToFloat(args[1]);
      if (!dx || !seconds) return CommandResult::Fail("dict-drag needs DX [SECONDS]");
      return DragPages(*dx, *seconds);
    }
    return WaitPointer();
  });
  Automation::RegisterCommand("dict-flick", [](auto& args, auto&, bool first) {
    if (first) {
      auto dx = args.empty() ? std::nullopt : ToFloat(args[0]);
      if (!dx) return CommandResult::Fail("dict-flick needs DX");
      // A tenth of a second means six moves, so the same distance is covered five times as fast as
      // by the default drag.
      return DragPages(*dx, 0.1f);
    }
    return WaitPointer();
  });
  for (const char* side : {"left", "right"}) {
    // Copied into a string that the lambda captures, because the command runs long after this loop
    // has ended.
    const std::string name = side;
    Automation::RegisterCommand("dict-" + name, [name](auto&, auto&, bool first) {
      if (first) {
        DictionaryPanel* panel = Dictionary();
        if (!panel) return CommandResult::Fail("the dictionary is not open");
        engine::Button* arrow = name == "left" ? panel->m_LeftBtn : panel->m_RightBtn;
        // An arrow that is not active fails here, so no tap is sent to an empty spot.
        if (!arrow->gameObject()->activeInHierarchy()) return CommandResult::Fail("the dictionary shows no arrows");
        QueueTap(arrow->gameObject()->WorldPosition());
      }
      return WaitPointer();
    });
  }

  Automation::RegisterCommand("expect dict-word", [](auto& args, auto&, bool) {
    DictionaryPanel* panel = Dictionary();
    if (!panel || args.empty()) return CommandResult::Fail("expect dict-word needs a word and the open dictionary");
    // Index 2 is the middle of the five pages. The word shown there and the word at m_Index must
    // both match, which catches pages and index drifting apart.
    const std::string& centre = panel->m_DicPageList[2]->m_Word;
    const std::string indexed = panel->m_ZadaList.empty() ? "" : panel->m_ZadaList[static_cast<size_t>(panel->m_Index)];
    if (centre != args[0] || indexed != args[0])
      return CommandResult::Fail("the centre page shows " + centre + " (index at " + indexed + "), not " + args[0]);
    return CommandResult::Ok();
  });
  Automation::RegisterCommand("expect dict-page", [](auto&, const std::string& rest, bool) {
    DictionaryPanel* panel = Dictionary();
    if (!panel) return CommandResult::Fail("the dictionary is not open");
    // Compared with the rest of the line, not with split arguments, so a counter text with spaces
    // can be checked.
    const std::string& shown = panel->m_PageNumText->text;
    return shown == rest ? CommandResult::Ok() : CommandResult::Fail("the counter shows \"" + shown + "\", not \"" + rest + "\"");
  });
  // The five pages' words, left to right.
  Automation::RegisterCommand("expect dict-pages", [](auto& args, auto&, bool) {
    DictionaryPanel* panel = Dictionary();
    if (!panel) return CommandResult::Fail("the dictionary is not open");
    std::vector<std::string> words;
    for (DicPage* page : panel->m_DicPageList) words.push_back(page->m_Word);
    // Number, order and spelling must all agree.
    return words == args ? CommandResult::Ok() : CommandResult::Fail("the pages show " + Joined(words));
  });
  Automation::RegisterCommand("expect dict-open", [](auto&, auto&, bool) {
    return Dictionary() ? CommandResult::Ok() : CommandResult::Fail("the dictionary is not open");
  });
  Automation::RegisterCommand("expect dict-closed", [](auto&, auto&, bool) {
    return !Dictionary() ? CommandResult::Ok() : CommandResult::Fail("the dictionary is open");
  });
  // The open extra-word list, in order ("none" for an empty one).
  Automation::RegisterCommand("expect extra-list", [](auto& args, auto&, bool) {
    BonusZadaPanel* panel = ExtraList();
    if (!panel) return CommandResult::Fail("the extra-word list is not open");
    // No argument at all also asks for an empty list. A list holding just the word "none" cannot
    // be asked for.
    const std::vector<std::string> want = args.size() == 1 && args[0] == "none" ? std::vector<std::string>{} : args;
    return panel->m_ExtraList == want ? CommandResult::Ok()
                                      : CommandResult::Fail("the list holds \"" + Joined(panel->m_ExtraList) + "\"");
  });
  Automation::RegisterCommand("expect extra-list-closed", [](auto&, auto&, bool) {
    return !ExtraList() ? CommandResult::Ok() : CommandResult::Fail("the extra-word list is open");
  });
  // Whether the extra-word button rests on screen or waits below it.
  Automation::RegisterCommand("expect extra-button", [](auto& args, auto&, bool) {
    if (!ExtraButton() || args.empty()) return CommandResult::Fail("expect extra-button needs shown|hidden and the button");
    const float y = ExtraButton()->gameObject()->rect().anchoredPosition.y;
    // Any argument other than "shown" is treated as hidden.
    const float want = args[0] == "shown" ? ExtraZadaBtn::m_ExtraZadaDefaultY : ExtraZadaBtn::m_ExtraZadaAniY;
    // Allows less than one unit of difference, so a button still well on its way between the two
    // places fails.
    return std::fabs(y - want) < 1 ? CommandResult::Ok()
                                   : CommandResult::Fail("the extra-word button is at y " + std::to_string(y));
  });
  // The number the extra-word button shows.
  Automation::RegisterCommand("expect extra-count", [](auto& args, auto&, bool) {
    if (!ExtraButton() || args.empty()) return CommandResult::Fail("expect extra-count needs a number and the button");
    const std::string shown = ExtraButton()->m_NumText->text;
    // Compared as text: "07" does not match a shown "7".
    return shown == args[0] ? CommandResult::Ok() : CommandResult::Fail("the button shows " + shown);
  });
}
