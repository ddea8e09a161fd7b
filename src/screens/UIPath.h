/*
 * Holds the panel paths as compile-time strings. UIManager uses the same string to load a prefab
 * and to key its open panels, so show and close calls must pass identical text.
 */
#pragma once
// Resource paths of the panels.
struct UIPath {
  static constexpr const char* ThemePanel = "Prefabs/ThemePanel";
  static constexpr const char* SettingPanel = "Prefabs/SettingPanel";
  static constexpr const char* AdRewardPanel = "Prefabs/AdRewardPanel";
  static constexpr const char* TurnTablePanel = "Prefabs/TurnTablePanel";
  static constexpr const char* DailyRewardPanel = "Prefabs/DailyRewardPanel";
  static constexpr const char* DictionaryPanel = "Prefabs/DictionaryPanel";
  static constexpr const char* DictionaryLicencePanel = "Prefabs/DictionaryLicencePanel";
  static constexpr const char* MakeMoneyPanel = "Prefabs/MakeMoneyPanel";
  static constexpr const char* FreeCoinsPanel = "Prefabs/FreeCoinsPanel";
  static constexpr const char* ExtraZadaPanel = "Prefabs/BonusZadaPanel";
  static constexpr const char* LoadingPanel = "Prefabs/LoadingPanel";
  static constexpr const char* CashOutPanel = "Prefabs/CashOutPanel";
  static constexpr const char* GDPRDialog = "GDPRDialog";
  // UIManager loads its toast from this same path written as a literal, so change both together.
  static constexpr const char* MessagePanel = "Prefabs/MessagePanel";
};
