// Extra words and the dictionary on the real game: the button, the list, and the carousel's
// drags, flicks and arrows (scripts words_*.zqs; the known board of scenario_files.h has the
// extra words TAG, DIG and WIG).
#include "test_play_harness.h"

namespace zqplay {
namespace {

class PlayWords : public PlayTest {
 protected:
  // Level 86 of the catalogue ("Animal coverings": DOWN, HAIR, HIDE, SCALE) on a board the generator lays.
  void UseFourAnswerLevel() {
    SetInt("CurrentLevel", 85);
    SetString("GuideGameSuccess", "1");
  }
  void Fresh() {
    fs::remove_all(DataDir());
    fs::create_directories(DataDir());
  }
};

TEST_F(PlayWords, AnExtraWordFliesIntoTheButtonAndARepeatOnlyPulses) {
  UseKnownBoard();
  const GameRun run = Play("words_extra_flight.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayWords, AnEmptyListCannotOpenTheDictionary) {
  UseKnownBoard();
  const GameRun run = Play("words_empty_list.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayWords, TheListOpensTheDictionaryAtAWordOnceItHasClosed) {
  struct Case {
    const char* tap;
    const char* word;
    const char* page;
  };
  for (const Case c : {Case{"tap-extra-word DIG", "DIG", "1 / 2"}, Case{"tap-on DictionaryBtn", "TAG", "2 / 2"}}) {
    SCOPED_TRACE(c.tap);
    Fresh();
    UseKnownBoard();
    const GameRun run = Play("words_list_opens_dictionary.zqs", {{"TAP", c.tap}, {"WORD", c.word}, {"PAGE", c.page}});
    ASSERT_EQ(run.exitCode, 0) << run.output;
  }
}

TEST_F(PlayWords, ATappedAnswerOpensTheDictionaryAtItsPlaceNewestFirst) {
  UseFourAnswerLevel();
  const GameRun run = Play("words_found_answers.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayWords, FlicksDragsAndArrowsStepTheCarousel) {
  UseFourAnswerLevel();
  const GameRun run = Play("words_carousel.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayWords, OneWordHasNoArrowsAndDoesNotMoveTwoWordsShowTheOtherOnBothSides) {
  UseKnownBoard();
  const GameRun run = Play("words_one_and_two_words.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayWords, TheButtonStaysForTheCoinsOnlyWhenTheLevelHasExtraWords) {
  struct Case {
    const char* extra;
    const char* wait;
    const char* button;
  };
  const Case cases[] = {{"swipe-cells 1,3 1,2 1,1", "1.45", "shown"}, {"log no extra word", "1.55", "hidden"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    Fresh();
    UseKnownBoard();
    const GameRun run = Play("words_button_at_level_end.zqs", {{"EXTRA", c.extra}, {"WAIT", c.wait}, {"BUTTON", c.button}});
    ASSERT_EQ(run.exitCode, 0) << run.output;
  }
}

}  // namespace
}  // namespace zqplay
