/*
 * Runs the extra-words button: its count badge, its entrance and exit, and the effects for new and
 * repeated words. Init supplies the level history that the count and the opened list are read
 * from. A found word sends copies of its letters flying to the button, and the last to land sets
 * off the sparks and refreshes the count. A repeated word only makes the button pulse.
 */
#include "puzzle/ExtraZadaBtn.h"

#include <any>
#include <cmath>
#include <memory>
#include <string>

#include "engine/UiBuild.h"
#include "puzzle/LetterCell.h"
#include "puzzle/LevelHistory.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"
#include "widgets/ButtonTouchEffect.h"

using namespace engine;
using namespace engine::UiBuild;

namespace {

constexpr int kSparks = 8;
constexpr float kSparkDistance = 120;

}  // namespace

ExtraZadaBtn* ExtraZadaBtn::Build(GameObject* parent) {
  GameObject* root = Node("ExtraZadaBtn", parent, {ButtonX, m_ExtraZadaAniY}, {Size, Size});
  root->rect().anchorMin = root->rect().anchorMax = {0.5f, 0};
  auto* button = root->AddComponent<ExtraZadaBtn>();
  button->m_ExtraZadaRect = root;

  // Holds the shadow, face and badge so that they pulse together; the sparks and flying letters
  // hang from the root and keep their own scale.
  GameObject* shake = Fill("ShakeRect", root);
  GameObject* shadow = Node("Shadow", shake, {0, -9}, {Size - 10, Size - 10});
  AddImage(shadow, Color(0, 0, 0, 0.18f), ImageShape::Circle)->raycastTarget = false;
  GameObject* face = Fill("Icon", shake);
  AddSprite(face, "ui/extra_words.png");
  button->m_ShakeRect = shake;

  GameObject* badge = Node("NumBadge", shake, {58, 58}, {78, 78});
  Image* badgeImage = AddImage(badge, Color::FromHex(0xe5484d), ImageShape::Circle);
  badgeImage->outlineWidth = 5;
  badgeImage->outlineColor = Color::White();
  badgeImage->raycastTarget = false;
  GameObject* num = Fill("NumText", badge);
  button->m_NumText = AddText(num, "0", 42, Color::White());
  button->m_NumText->wrap = false;
  button->m_NumText->bestFit = true;
  button->m_NumText->raycastTarget = false;

  GameObject* particle = Node("ParticleEffect", root, {0, 0}, {10, 10});
  for (int i = 0; i < kSparks; ++i) {
    GameObject* spark = Node("Spark", particle, {0, 0}, {26, 26});
    AddSprite(spark, "ui/star.png")->raycastTarget = false;
  }
  particle->SetActive(false);
  button->m_ParticleEffect = particle;

  // Last child: copies fly above the button's face.
  GameObject* effect = Node("EffectRect", root, {0, 0}, {0, 0});
  button->m_EffectRect = effect;
  // The button sits on the face, whose image fills the root's square.
  button->m_Btn = ButtonTouchEffect::Get(face->AddComponent<Button>());
  return button;
}

void ExtraZadaBtn::Start() {
  Ref<ExtraZadaBtn> self(this);
  if (m_Btn) m_Btn->AddListener([self] {
      if (self) self->OnClickExtraBtn();
    });
  // Puts the button and the piggy bank at their hidden ends, where the entrance starts and the
  // exit finishes.
  gameObject()->rect().anchoredPosition.y = m_ExtraZadaAniY;
  if (m_PiggyBankRect) m_PiggyBankRect->rect().anchoredPosition.x = m_PiggyBankAniX;
}

// Keeps the pointer, not a copy, so the history must stay alive while the button uses it.
void ExtraZadaBtn::Init(const LevelHistory* levelHistory) {
  m_LevelHistory = levelHistory;
  UpdateExtraNum(-1);
  if (m_ShakeRect) m_ShakeRect->rect().localScale = {1, 1, 1};
}

// -1 means count the words in the history, or 0 without one; other values are shown as given.
void ExtraZadaBtn::UpdateExtraNum(int extraNum) {
  if (extraNum == -1) extraNum = m_LevelHistory ? static_cast<int>(m_LevelHistory->ExtraList.size()) : 0;
  m_Shown = extraNum;
  if (m_NumText) m_NumText->text = std::to_string(extraNum);
}

void ExtraZadaBtn::ShowEnterAni(float delayTime, float aniTime) {
  // Drops an entrance still waiting or running, so that two never drive the same position.
  Tweens().Kill("ExtraOpenAni");
  auto seq = DOSequence(gameObject()).SetId("ExtraOpenAni");
  seq.AppendInterval(delayTime);
  seq.Append(DOAnchorPosY(gameObject(), m_ExtraZadaDefaultY, aniTime));
  // A bank already within 0.1 of its place is left alone, which avoids replaying the overshoot of
  // its easing.
  if (m_PiggyBankRect && std::fabs(m_PiggyBankRect->rect().anchoredPosition.x - m_PiggyBankDefaultX) > 0.1f)
    seq.Join(DOAnchorPosX(m_PiggyBankRect, m_PiggyBankDefaultX, aniTime).SetEase(Ease::OutBack));
}

void ExtraZadaBtn::ShowExistAni(float delayTime, float aniTime, bool piggyBank) {
  Tweens().Kill("ExtraCloseAni");
  auto seq = DOSequence(gameObject()).SetId("ExtraCloseAni");
  seq.AppendInterval(delayTime);
  seq.Append(DOAnchorPosY(gameObject(), m_ExtraZadaAniY, aniTime));
  // Joined to the button's move, so both leave together after the delay; with piggyBank false the
  // bank stays where it is.
  if (piggyBank && m_PiggyBankRect)
    seq.Join(DOAnchorPosX(m_PiggyBankRect, m_PiggyBankAniX, aniTime).SetEase(Ease::InBack));
}

// Copies leave 0.2 seconds apart and fly for 0.3, so the third starts at 0.4 and lands at 0.7. A
// null cell is skipped but keeps its place in the timing. An empty list has no last landing, so
// neither sparks nor a new count follow.
void ExtraZadaBtn::ShowFindExtra(const std::vector<LetterCell*>& list) {
  if (!m_EffectRect) return;
  Ref<ExtraZadaBtn> self(this);
  // Shared by the callbacks, which run after this method has returned. It counts this word's
  // letters only, while m_Flying counts those of all words in flight.
  auto left = std::make_shared<int>(0);
  for (size_t i = 0; i < list.size(); ++i) {
    const LetterCell* cell = list[i];
    if (!cell) continue;
    // A look-alike of the cell, on the default layer and without a hit shape, so the swipe's
    // hit test never finds it.
    GameObject* copy = LetterCell::Build(m_EffectRect);
    copy->SetName("ExtraLetterCopy");
    copy->SetLayer(0);
    if (auto* collider = copy->GetComponent<Collider>()) GameObject::Destroy(collider);
    auto* look = copy->GetComponent<LetterCell>();
    look->Letter = cell->Letter;
    look->LetterText->text = cell->LetterText->text;
    look->RefreshColor(cell->IsColored(), cell->CurrentColor());
    look->Background->raycastTarget = false;
    look->LetterText->raycastTarget = false;
    look->CellBtn->interactable = false;
    const float scale = cell->gameObject()->rect().localScale.x;
    copy->rect().localScale = {scale, scale, scale};
    // Starts the copy over the real cell; the move to {0, 0} then ends at the effect node in the
    // button's centre.
    copy->SetWorldPosition(cell->gameObject()->WorldPosition());

    ++*left;
    ++m_Flying;
    auto seq = DOSequence(copy);
    seq.AppendInterval(static_cast<float>(i) * 0.2f);
    seq.Append(DOScale(copy, scale * 0.5f, 0.3f));
    seq.Join(DOAnchorPos(copy, {0, 0}, 0.3f));
    seq.OnComplete([self, left, ref = Ref<GameObject>(copy)] {
      // The copy is removed even if the button is already gone; the counters are touched only
      // while it exists.
      if (ref) GameObject::Destroy(ref.Get());
      if (!self) return;
      --self->m_Flying;
      if (--*left > 0) return;
      self->PlayParticle();
      self->UpdateExtraNum(-1);
    });
  }
}

// Restarts the burst from the centre, even if the previous one is still running.
void ExtraZadaBtn::PlayParticle() {
  if (!m_ParticleEffect) return;
  // Finishing the old burst can run its callback, which hides the sparks, so they are switched on
  // after this.
  DOKill(m_ParticleEffect, true);
  m_ParticleEffect->SetActive(true);
  auto seq = DOSequence(m_ParticleEffect);
  for (int i = 0; i < m_ParticleEffect->childCount(); ++i) {
    GameObject* spark = m_ParticleEffect->GetChild(i);
    // Spreads the sparks evenly: with eight they stand 45 degrees apart, and the third flies to
    // (0, 120).
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(m_ParticleEffect->childCount());
    spark->rect().anchoredPosition = {0, 0};
    spark->rect().localScale = {1.4f, 1.4f, 1.4f};
    seq.Insert(0, DOAnchorPos(spark, {std::cos(angle) * kSparkDistance, std::sin(angle) * kSparkDistance}, 0.45f)
                      .SetEase(Ease::OutCubic));
    // Starts at 0.1 and takes 0.35, so each spark vanishes just as its 0.45 flight ends.
    seq.Insert(0.1f, DOScale(spark, 0.0f, 0.35f));
  }
  seq.OnComplete([ref = Ref<GameObject>(m_ParticleEffect)] {
    if (ref) ref->SetActive(false);
  });
}

void ExtraZadaBtn::ShowExtraRepeat() {
  if (!m_ShakeRect) return;
  m_Seq.Kill();
  // A pulse that was cut off can leave the scale between 1 and 1.2, so the next one starts from 1
  // again.
  m_ShakeRect->rect().localScale = {1, 1, 1};
  auto seq = DOSequence(m_ShakeRect);
  seq.Append(DOScale(m_ShakeRect, 1.2f, 0.3f)).Append(DOScale(m_ShakeRect, 1.0f, 0.3f));
  m_Seq = seq;
}

void ExtraZadaBtn::OnClickExtraBtn() {
  if (!m_LevelHistory) return;
  // The list is copied into the parameter, so the panel does not follow words found later.
  UIManager::Instance().ShowUI(UIPath::ExtraZadaPanel, {std::any(m_LevelHistory->ExtraList)});
}

// The world position of the node the letters fly to, or the zero point when there is none.
Vector2 ExtraZadaBtn::CoinOrigin() const { return m_EffectRect ? m_EffectRect->WorldPosition() : Vector2{0, 0}; }
