// Extra words and the dictionary on the real game: the button, the list, and the carousel's
// drags, flicks and arrows (board of level 0 in test_play_harness.h: TAG, DIG and WIG are extra
// words).
#include "test_play_harness.h"

namespace zqplay {
namespace {

class PlayWords : public PlayTest {
 protected:
  // Level 86 of the catalogue ("Rainy day": MUD, CAPE, HOOD, STORM), on a board the generator lays.
  void UseFourAnswerLevel() {
    SetInt("CurrentLevel", 85);
    SetString("GuideGameSuccess", "1");
  }
};

TEST_F(PlayWords, AnExtraWordFliesIntoTheButtonAndARepeatOnlyPulses) {
  UseKnownBoard();
  const GameRun run = Play(std::string(kOpenLevel) +
                           "expect extra-button shown\nexpect extra-count 0\n"
                           // The count changes when the copies arrive, not when the word is judged.
                           "swipe-cells 1,3 1,2 1,1\nframes 2\nexpect extras 1\nexpect extra-count 0\n"
                           "wait 1\nexpect extra-count 1\n"
                           "clear-sounds\nswipe-cells 1,3 1,2 1,1\nwait 1\nexpect sound bonus_zada_again\n"
                           "expect extras 1\nexpect extra-count 1\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayWords, AnEmptyListCannotOpenTheDictionary) {
  UseKnownBoard();
  const GameRun run = Play(std::string(kOpenLevel) +
                           "tap-extra-button\nwait 0.6\nexpect extra-list none\nexpect active EmptyTip\n"
                           "tap-on DictionaryBtn\nwait 1\nexpect extra-list none\nexpect dict-closed\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayWords, TheListOpensTheDictionaryAtAWordOnceItHasClosed) {
  UseKnownBoard();
  const std::string twoExtras = std::string(kOpenLevel) + "swipe-cells 1,3 1,2 1,1\nwait 1\n"
                                                          "swipe-cells 0,2 0,1 1,1\nwait 1\nexpect extras 2\n"
                                                          "tap-extra-button\nwait 0.6\nexpect extra-list TAG DIG\n";
  struct Case {
    const char* tap;
    const char* word;
    const char* page;  // the dictionary lists the newest first: DIG, TAG
  };
  for (const Case c : {Case{"tap-extra-word DIG", "DIG", "1 / 2"}, Case{"tap-on DictionaryBtn", "TAG", "2 / 2"}}) {
    SCOPED_TRACE(c.tap);
    fs::remove_all(DataDir());
    fs::create_directories(DataDir());
    UseKnownBoard();
    const GameRun run = Play(twoExtras + c.tap +
                             // Still closing: the dictionary waits for the list to be gone.
                             "\nframes 3\nexpect dict-closed\nwait 1\nexpect extra-list-closed\nexpect dict-open\n"
                             "expect dict-word " + c.word + "\nexpect dict-page " + c.page + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
  }
}

TEST_F(PlayWords, ATappedAnswerOpensTheDictionaryAtItsPlaceNewestFirst) {
  UseFourAnswerLevel();
  const GameRun run = Play(std::string(kOpenLevel) +
                           "swipe MUD\nwait 1\nswipe CAPE\nwait 1\nswipe HOOD\nwait 1\n"
                           "tap-answer HOOD\nwait 1\nexpect dict-word HOOD\nexpect dict-page 1 / 3\n"
                           "tap-on CloseBtn\nwait 1\nexpect dict-closed\n"
                           "tap-answer MUD\nwait 1\nexpect dict-word MUD\nexpect dict-page 3 / 3\n"
                           // The dictionary button opens at the newest.
                           "tap-on CloseBtn\nwait 1\ntap-on ZadaOnlineBtn\nwait 1\nexpect dict-word HOOD\n"
                           // A cell of a word not yet found opens nothing.
                           "tap-on CloseBtn\nwait 1\ntap-answer STORM\nwait 1\nexpect dict-closed\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayWords, FlicksDragsAndArrowsStepTheCarousel) {
  UseFourAnswerLevel();
  // Pages are 880 apart. The list is HOOD, CAPE, MUD (newest first), opened at HOOD.
  const GameRun run = Play(std::string(kOpenLevel) +
                           "swipe MUD\nwait 1\nswipe CAPE\nwait 1\nswipe HOOD\nwait 1\n"
                           "tap-on ZadaOnlineBtn\nwait 1\nexpect dict-page 1 / 3\n"
                           "expect dict-pages CAPE MUD HOOD CAPE MUD\n"
                           // A fast flick of a third of a page moves one page.
                           "dict-flick -300\nwait 0.5\nexpect dict-word CAPE\nexpect dict-page 2 / 3\n"
                           // The same distance dragged slowly snaps back.
                           "dict-drag -300 1\nwait 0.5\nexpect dict-word CAPE\nexpect dict-page 2 / 3\n"
                           "dict-drag 300 1\nwait 0.5\nexpect dict-word CAPE\n"
                           // More than half a page (counted from where the drag turned sideways, about
                           // 60 units in) moves a page however slowly.
                           "dict-drag 600 1\nwait 0.5\nexpect dict-word HOOD\nexpect dict-page 1 / 3\n"
                           // Two whole pages at once, then the pages are in carousel order again.
                           "dict-drag -1760 1\nwait 0.5\nexpect dict-word MUD\nexpect dict-page 3 / 3\n"
                           "expect dict-pages HOOD CAPE MUD HOOD CAPE\n"
                           // The arrows wrap around.
                           "dict-right\nwait 0.5\nexpect dict-word HOOD\nexpect dict-page 1 / 3\n"
                           "dict-left\nwait 0.5\nexpect dict-word MUD\nexpect dict-pages HOOD CAPE MUD HOOD CAPE\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayWords, OneWordHasNoArrowsAndDoesNotMoveTwoWordsShowTheOtherOnBothSides) {
  UseKnownBoard();
  const GameRun run = Play(std::string(kOpenLevel) +
                           "swipe FIG\nwait 1\ntap-answer FIG\nwait 1\nexpect dict-word FIG\nexpect dict-page 1 / 1\n"
                           "expect inactive LeftBtn\nexpect inactive RightBtn\n"
                           "dict-flick -400\nwait 0.5\nexpect dict-word FIG\nexpect dict-page 1 / 1\n"
                           "tap-on CloseBtn\nwait 1\n"
                           "swipe DATE\nwait 1\ntap-answer FIG\nwait 1\nexpect dict-page 2 / 2\n"
                           "expect dict-pages FIG DATE FIG DATE FIG\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayWords, TheButtonStaysForTheCoinsOnlyWhenTheLevelHasExtraWords) {
  // The closing animation starts 1.2 s after the last answer and lasts 0.3 s; the coins would
  // fly once it has ended.
  struct Case {
    bool extra;
    const char* wait;
    const char* button;
  };
  for (const Case c : {Case{true, "1.45", "shown"}, Case{false, "1.55", "hidden"}}) {
    SCOPED_TRACE(c.extra);
    fs::remove_all(DataDir());
    fs::create_directories(DataDir());
    UseKnownBoard();
    const std::string extra = c.extra ? "swipe-cells 1,3 1,2 1,1\nwait 1\n" : "";
    const GameRun run = Play(std::string(kOpenLevel) + extra +
                             "swipe FIG\nwait 1\nswipe DATE\nwait 1\nswipe KIWI\nwait-state GameComplete\n"
                             "wait " + c.wait + "\nexpect extra-button " + c.button + "\n"
                             // The next level brings it back in.
                             "wait-state Start\nexpect level 1\nexpect extra-button shown\nexpect extra-count 0\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
  }
}

}  // namespace
}  // namespace zqplay
