#pragma once
// The extra-word button of the play screen: shows how many extra words this level has found,
// draws each new one into itself (copies of the traced cells fly in, so an extra word looks
// unlike a wrong one), pulses on a repeat and opens the list of the level's extra words.
#include <functional>
#include <vector>

#include "engine/Tweens.h"
#include "engine/Ui.h"

struct LevelHistory;
class LetterCell;
class ButtonTouchEffect;

class ExtraZadaBtn : public engine::Component {
 public:
  static constexpr float m_ExtraZadaDefaultY = 240, m_ExtraZadaAniY = -550;
  static constexpr float m_PiggyBankDefaultX = 440, m_PiggyBankAniX = 690;
  static constexpr float ButtonX = -440;
  static constexpr float Size = 170;

  // ---- set by the builder ----
  engine::GameObject* m_EffectRect = nullptr;  // flying copies and coins; its origin is the target
  engine::GameObject* m_ShakeRect = nullptr;   // the part that pulses
  ButtonTouchEffect* m_Btn = nullptr;
  engine::Text* m_NumText = nullptr;
  engine::GameObject* m_ParticleEffect = nullptr;
  // The piggy bank's view beside the button, moved in and out with it; none until it is placed.
  engine::GameObject* m_PiggyBankRect = nullptr;
  engine::GameObject* m_ExtraZadaRect = nullptr;

  // ---- state ----
  const LevelHistory* m_LevelHistory = nullptr;  // the live record; none after the coins were collected
  engine::SequenceHandle m_Seq;

  void Start() override;

  void Init(const LevelHistory* levelHistory);
  // Shows `extraNum`; -1 stands for the attached record's count (0 without a record).
  void UpdateExtraNum(int extraNum);
  void ShowEnterAni(float delayTime, float aniTime);
  void ShowExistAni(float delayTime, float aniTime, bool piggyBank);
  void ShowFindExtra(const std::vector<LetterCell*>& list);
  void ShowExtraRepeat();
  void OnClickExtraBtn();

  // For the level-end coin count-down: where coins leave from (world position of the effect
  // layer's origin), the layer to draw them in, and the end of the button's tie to the record.
  engine::Vector2 CoinOrigin() const;
  engine::GameObject* EffectLayer() const { return m_EffectRect; }
  void Detach() { m_LevelHistory = nullptr; }

  // Copies in flight (automation waits for them).
  int FlyingCopies() const { return m_Flying; }
  int ShownCount() const { return m_Shown; }

  // The button, hidden below the screen, under `parent` (anchored to its bottom edge).
  static ExtraZadaBtn* Build(engine::GameObject* parent);

 private:
  void PlayParticle();
  int m_Flying = 0;
  int m_Shown = 0;
};
