/*
 * Supplies the string keys under which game events are raised and listened for on the bus. The
 * text is what the bus matches, so two constants with equal text would share one listener chain. A
 * type noted beside a name is the payload that goes with it.
 */
#pragma once
// Names of the game's own bus events. The ad events are in AdEventNames.h.

class EventName {
 public:
  static constexpr const char* UI_EVENT_BACK_ESCAPE = "UI_EVENT_BACK_ESCAPE";
  // any_cast matches the exact type: a listener reading bool throws std::bad_any_cast if the raise
  // passed an int.
  static constexpr const char* UI_EVENT_EFFECTLAYER_STATE = "UI_EVENT_EFFECTLAYER_STATE";  // bool
  static constexpr const char* UI_EVENT_PLAY_HOME_ANI = "UI_EVENT_PLAY_HOME_ANI";
  static constexpr const char* UI_EVENT_REFRESH_MONEY_NUM = "UI_EVENT_REFRESH_MONEY_NUM";
  static constexpr const char* UI_EVENT_REFRESH_PROP_NUM = "UI_EVENT_REFRESH_PROP_NUM";  // PropType
  static constexpr const char* UI_EVENT_COIN_ANIMATION = "UI_EVENT_COIN_ANIMATION";      // AddCoinInfo
  static constexpr const char* UI_EVENT_BALANCE_ANIMATION = "UI_EVENT_BALANCE_ANIMATION";  // AddBalanceInfo
  static constexpr const char* UI_EVENT_CASH_UPDATE = "UI_EVENT_CASH_UPDATE";
  static constexpr const char* UI_EVENT_EXIST_SHOW_DIALOG = "UI_EVENT_EXIST_SHOW_DIALOG";
  static constexpr const char* UI_EVENT_CLOSE_ALL_DIALOG = "UI_EVENT_CLOSE_ALL_DIALOG";
  static constexpr const char* NET_LOGIN_SUCCESS = "NET_LOGIN_SUCCESS";
  // Array form: [0] status code (int), [1] message (std::string).
  static constexpr const char* NET_DRAWALBALANCE_STATE = "NET_DRAWALBALANCE_STATE";
  // Pass a real bool here; a 0 or 1 literal would travel as int.
  static constexpr const char* GAME_PLAY_CAN_CLICK_BUTTON = "GAME_PLAY_CAN_CLICK_BUTTON";  // bool
  static constexpr const char* GAME_TRUNTABLE_CLOSE = "GAME_TRUNTABLE_CLOSE";
  static constexpr const char* GAME_TRUNTABLE_SPIN = "GAME_TRUNTABLE_SPIN";
  static constexpr const char* LUCKYPLATE_UPDATE_NUM = "LUCKYPLATE_UPDATE_NUM";
  static constexpr const char* REMOTESETTING_CALLBACK = "REMOTESETTING_CALLBACK";
};
