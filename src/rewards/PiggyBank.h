#pragma once
// The piggy bank beside the extra-word button: shows what it holds ("+40", or "FULL" with its
// glow at 200), takes the coins that fly in at a level's end and bounces them off when full, and
// on a tap plays a rewarded video whose completion pays the content into the coin counter. The
// content itself is the player data's; every payment is made before it is shown.
#include "core/EventInfo.h"
#include "engine/Object.h"
#include "engine/Tweens.h"
#include "engine/Ui.h"

class ButtonTouchEffect;

class PiggyBank : public engine::Component {
 public:
  static constexpr float m_PiggyBankDefaultX = 440, m_PiggyBankAniX = 690;
  static constexpr engine::Vector2 RestPosition{440, -200};
  // Where the pay-out carries the bank: over the prop bar, towards the coin counter's flight.
  static constexpr engine::Vector2 PayOutPosition{0, 540};
  static constexpr float RestScale = 0.8f, PayOutScale = 1.2f;

  engine::GameObject* m_Rect = nullptr;
  ButtonTouchEffect* m_PiggyBankBtn = nullptr;
  engine::Text* m_PiggyBankText = nullptr;
  engine::GameObject* m_LightObj = nullptr;   // the glow while full
  engine::Image* m_PiggyBankImage = nullptr;  // brightened while full
  engine::GameObject* m_PiggyParticle = nullptr;
  engine::GameObject* m_loadAd = nullptr;     // spinner while a video loads
  engine::GameObject* m_CoinParent = nullptr;
  int m_ShowCoinsNum = 0;
  float m_ShowCoinsValue = 0;
  bool m_IsLoadingAd = false;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  engine::GameObject* GetCoinParent() const { return m_CoinParent; }
  // A pay-in already stored (the level's end stores it with the level): the display counts up
  // from `shownBefore`, the content before it.
  void BeginPayIn(int shownBefore);
  // One arriving coin worth `addNum`; `addNum` <= 0 is the final refresh after the last coin.
  void ShowAddCoinsNum(engine::GameObject* coinObj, float addNum);
  void UpdateCoinsNum(int num);  // -1: the stored content
  void UpdateActive();
  void OnClickPiggyBank();
  void AutoPlayPiggyBankAd(EventInfo& Info);

  // Enter and leave with the play screen's bottom row.
  void ShowEnterAni(float delayTime, float aniTime);
  void ShowExistAni(float delayTime, float aniTime);

  // Builds the bank (inactive until it holds coins) under `parent`, at its resting place.
  static PiggyBank* Build(engine::GameObject* parent);

 private:
  void PlayVideo();
  void AddCoins();
  void BounceCoin(engine::GameObject* coin);
  void PlaySound(const char* name);

  bool m_Subscribed = false;
  engine::TweenHandle m_Spin;
};
