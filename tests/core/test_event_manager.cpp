/*
 * Exercises the event bus through registration, raising and removal by name. Callbacks are
 * compared by value, so a listener is removed by binding the same object and method, or the same
 * object and key, once more. Raising runs the listeners in registration order over the set that
 * stood when the raise began, handing them one shared info object. Each test gets a fresh bus from
 * the fixture, and most read the call order from a log.
 */
#include <gtest/gtest.h>

#include <memory>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/AdEventNames.h"
#include "core/EventManager.h"
#include "core/EventName.h"

namespace {

constexpr const char* kName = "TEST_EVENT";

// The log is borrowed and must outlive the listener. OnConst appends a "c" to the tag so that the
// log tells which of the two methods ran.
struct Listener {
  std::vector<std::string>* log;
  std::string tag;
  void OnEvent(EventInfo&) { log->push_back(tag); }
  void OnConst(const EventInfo&) const { log->push_back(tag + "c"); }
};

class EventManagerTest : public ::testing::Test {
 protected:
  EventManager& bus() { return *m_Bus; }
  // The fixture owns the instance, so registrations vanish with it and cannot leak into the next
  // test.
  std::unique_ptr<EventManager> m_Bus = MakeSingleton<EventManager>();
  std::vector<std::string> log;
};

TEST_F(EventManagerTest, CallbacksOfSameObjectAndMethodAreEqual) {
  Listener a{&log, "a"}, b{&log, "b"};
  EXPECT_EQ(EventDelegateCallback::Bind(&a, &Listener::OnEvent), EventDelegateCallback::Bind(&a, &Listener::OnEvent));
  EXPECT_FALSE(EventDelegateCallback::Bind(&a, &Listener::OnEvent) == EventDelegateCallback::Bind(&b, &Listener::OnEvent));
  // Two methods of one object must stay distinct, or removing one would take away the other.
  EXPECT_FALSE(EventDelegateCallback::Bind(&a, &Listener::OnEvent) == EventDelegateCallback::Bind(&a, &Listener::OnConst));
  // Lambdas cannot be compared with each other, so a key given with the object serves as the
  // identity.
  auto keyed = [&](const char* key) { return EventDelegateCallback::Bind(&a, key, [](EventInfo&) {}); };
  EXPECT_EQ(keyed("OnBack"), keyed("OnBack"));
  EXPECT_FALSE(keyed("OnBack") == keyed("OnOther"));
  EXPECT_FALSE(static_cast<bool>(EventDelegateCallback()));
}

// Registration does not filter duplicates: two entries need two removals.
TEST_F(EventManagerTest, SameCallbackTwiceRunsTwiceAndOneRemovalLeavesOne) {
  Listener a{&log, "a"};
  bus().RegisterEvent(kName, EventDelegateCallback::Bind(&a, &Listener::OnEvent));
  bus().RegisterEvent(kName, EventDelegateCallback::Bind(&a, &Listener::OnEvent));
  bus().TriggerEvent(kName);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a"}));
  bus().RemoveEvent(kName, EventDelegateCallback::Bind(&a, &Listener::OnEvent));
  log.clear();
  bus().TriggerEvent(kName);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(EventManagerTest, RemoveTakesTheLastOccurrence) {
  Listener a{&log, "a"}, b{&log, "b"};
  auto ca = EventDelegateCallback::Bind(&a, &Listener::OnEvent);
  auto cb = EventDelegateCallback::Bind(&b, &Listener::OnEvent);
  for (const auto& cb_ : {ca, cb, ca}) bus().RegisterEvent(kName, cb_);
  // From the order a, b, a the final a goes, leaving a, b. Taking the first one instead would log
  // b, a.
  bus().RemoveEvent(kName, ca);
  bus().TriggerEvent(kName);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventManagerTest, ListenerRemovedDuringDispatchStillRunsThenIsGone) {
  Listener second{&log, "second"};
  auto secondCb = EventDelegateCallback::Bind(&second, &Listener::OnEvent);
  bus().RegisterEvent(kName, EventDelegateCallback::Bind(this, "remover", [&](EventInfo&) {
    log.push_back("remover");
    // Removing the next listener in mid-raise must not disturb the raise under way: second still
    // runs this time and is missing only from the following one.
    bus().RemoveEvent(kName, secondCb);
  }));
  bus().RegisterEvent(kName, secondCb);
  bus().TriggerEvent(kName);
  EXPECT_EQ(log, (std::vector<std::string>{"remover", "second"}));
  log.clear();
  bus().TriggerEvent(kName);
  EXPECT_EQ(log, (std::vector<std::string>{"remover"}));
}

TEST_F(EventManagerTest, ListenerAddedDuringDispatchRunsFromNextRaise) {
  Listener late{&log, "late"};
  // The flag keeps the second raise from registering another copy of the late listener.
  bool added = false;
  bus().RegisterEvent(kName, EventDelegateCallback::Bind(this, "adder", [&](EventInfo&) {
    log.push_back("adder");
    if (!added) bus().RegisterEvent(kName, EventDelegateCallback::Bind(&late, &Listener::OnConst));
    added = true;
  }));
  bus().TriggerEvent(kName);
  // The newcomer is absent here although it was registered before the raise finished.
  EXPECT_EQ(log, (std::vector<std::string>{"adder"}));
  log.clear();
  bus().TriggerEvent(kName);
  EXPECT_EQ(log, (std::vector<std::string>{"adder", "latec"}));
}

TEST_F(EventManagerTest, RemovingOnlyListenerRemovesNameAndRaiseDoesNothing) {
  Listener a{&log, "a"};
  bus().RegisterEvent(kName, EventDelegateCallback::Bind(&a, &Listener::OnEvent));
  EXPECT_TRUE(bus().HasEvent(kName));
  bus().RemoveEvent(kName, EventDelegateCallback::Bind(&a, &Listener::OnEvent));
  // Removing the last listener drops the name itself, so no empty list stays behind.
  EXPECT_FALSE(bus().HasEvent(kName));
  bus().TriggerEvent(kName);
  EXPECT_TRUE(log.empty());
  // Removing an unregistered callback or from an absent name changes nothing.
  bus().RemoveEvent(kName, EventDelegateCallback::Bind(&a, &Listener::OnEvent));
  bus().RegisterEvent(kName, EventDelegateCallback::Bind(&a, &Listener::OnEvent));
  // Same object but another method: nothing matches, and the registered entry has to survive.
  bus().RemoveEvent(kName, EventDelegateCallback::Bind(&a, &Listener::OnConst));
  EXPECT_EQ(bus().ListenerCount(kName), 1u);
}

// Neither an empty name nor an unbound callback may create an entry, so a raise never reaches an
// empty callback.
TEST_F(EventManagerTest, EmptyNameOrCallbackIsIgnored) {
  Listener a{&log, "a"};
  bus().RegisterEvent("", EventDelegateCallback::Bind(&a, &Listener::OnEvent));
  bus().RegisterEvent(kName, EventDelegateCallback());
  EXPECT_FALSE(bus().HasEvent(""));
  EXPECT_FALSE(bus().HasEvent(kName));
}

TEST_F(EventManagerTest, EveryListenerSeesTheSameInfoWithValue) {
  std::vector<const EventInfo*> seen;
  // Different keys make these two separate listeners even though both are bound to the fixture.
  for (const char* key : {"one", "two"}) {
    bus().RegisterEvent(EventName::UI_EVENT_EFFECTLAYER_STATE, EventDelegateCallback::Bind(this, key, [&](EventInfo& e) {
      seen.push_back(&e);
      EXPECT_EQ(e.Name, EventName::UI_EVENT_EFFECTLAYER_STATE);
      EXPECT_TRUE(std::any_cast<bool>(e.Value));
      EXPECT_FALSE(e.ValueList.has_value());
    }));
  }
  bus().TriggerEvent(EventName::UI_EVENT_EFFECTLAYER_STATE, true);
  // Stops the test here if a call is missing, since the next line indexes both elements.
  ASSERT_EQ(seen.size(), 2u);
  // The same address twice shows that listeners share one object and not copies. The pointers are
  // only compared, as the object need not outlive the raise.
  EXPECT_EQ(seen[0], seen[1]);
}

TEST_F(EventManagerTest, ArrayFormDeliversValueListAndNoValue) {
  bool called = false;
  bus().RegisterEvent(EventName::NET_DRAWALBALANCE_STATE, EventDelegateCallback::Bind(this, "k", [&](EventInfo& e) {
    called = true;
    EXPECT_FALSE(e.Value.has_value());
    // A failing ASSERT leaves only this lambda, so it protects the accesses below but does not end
    // the test.
    ASSERT_TRUE(e.ValueList.has_value());
    ASSERT_EQ(e.ValueList->size(), 2u);
    EXPECT_EQ(std::any_cast<int>((*e.ValueList)[0]), 0);
    EXPECT_EQ(std::any_cast<std::string>((*e.ValueList)[1]), "ok");
  }));
  // Passing a vector of any fills ValueList and leaves Value empty, so listeners must know which
  // form their event uses.
  bus().TriggerEvent(EventName::NET_DRAWALBALANCE_STATE, std::vector<std::any>{0, std::string("ok")});
  // Without this check the test would pass even if the listener never ran.
  EXPECT_TRUE(called);
}

TEST_F(EventManagerTest, ListenerFailureStopsTheRaiseAndReachesTheCaller) {
  Listener after{&log, "after"};
  bus().RegisterEvent(kName, EventDelegateCallback::Bind(this, "bad", [](EventInfo& e) {
    (void)std::any_cast<bool>(e.Value);  // a bool listener raised without payload
  }));
  bus().RegisterEvent(kName, EventDelegateCallback::Bind(&after, &Listener::OnEvent));
  // Casting an empty any throws, and the bus lets the exception through to whoever raised the
  // event.
  EXPECT_THROW(bus().TriggerEvent(kName), std::bad_any_cast);
  // The log stays empty because listeners registered behind the failing one are skipped.
  EXPECT_TRUE(log.empty());
}

TEST_F(EventManagerTest, TextPayloadArrivesAsString) {
  std::string got;
  bus().RegisterEvent(kName, EventDelegateCallback::Bind(this, "k", [&](EventInfo& e) {
    got = std::any_cast<std::string>(e.Value);
  }));
  // The literal has to be stored as std::string; kept as a char pointer, the cast in the listener
  // would throw.
  bus().TriggerEvent(kName, "hello");
  EXPECT_EQ(got, "hello");
}

TEST_F(EventManagerTest, NamesAreCaseSensitive) {
  Listener a{&log, "a"};
  bus().RegisterEvent(kName, EventDelegateCallback::Bind(&a, &Listener::OnEvent));
  bus().TriggerEvent("test_event");
  EXPECT_TRUE(log.empty());
}

// Names are the only key for delivery, so two constants with the same text would wake each other's
// listeners. The set drops repeats and would then hold fewer than 26.
TEST(EventNameTest, CatalogueHasDistinctNames) {
  const std::vector<std::string> names = {
      EventName::UI_EVENT_BACK_ESCAPE, EventName::UI_EVENT_EFFECTLAYER_STATE, EventName::UI_EVENT_PLAY_HOME_ANI,
      EventName::UI_EVENT_REFRESH_MONEY_NUM, EventName::UI_EVENT_REFRESH_PROP_NUM, EventName::UI_EVENT_COIN_ANIMATION,
      EventName::UI_EVENT_BALANCE_ANIMATION, EventName::UI_EVENT_CASH_UPDATE, EventName::UI_EVENT_EXIST_SHOW_DIALOG,
      EventName::UI_EVENT_CLOSE_ALL_DIALOG, EventName::NET_LOGIN_SUCCESS, EventName::NET_DRAWALBALANCE_STATE,
      EventName::GAME_PLAY_CAN_CLICK_BUTTON, EventName::GAME_TRUNTABLE_CLOSE, EventName::GAME_TRUNTABLE_SPIN,
      EventName::LUCKYPLATE_UPDATE_NUM, EventName::REMOTESETTING_CALLBACK, AdsWrapperEvents::ADS_VIDEO_LOAD_READY,
      AdsWrapperEvents::ADS_INTERSTITAL_LOAD_READY, AdsWrapperEvents::ADS_INTERSTITAL_LOAD_FAIL,
      AdsWrapperEvents::ADS_INTERSTITAL_SHOW_FAIL, AdsWrapperEvents::ADS_INTERSTITAL_OPEN,
      AdsWrapperEvents::ADS_INTERSTITAL_CLOSE, AdsWrapperEvents::ADS_REWARD_OPEN, AdsWrapperEvents::ADS_REWARD_CLOSE,
      AdsWrapperEvents::ADS_REWARD_SHOW_FAIL};
  EXPECT_EQ(names.size(), 26u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 26u);
}

}  // namespace
