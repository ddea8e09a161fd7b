/*
 * Builds and drives the strip that shows one of three things at the same spot: the theme plate,
 * the hint-word banner or the pill with the traced letters. SetText swaps the pill in while
 * letters are traced, and FadeOut plays the result of the swipe. Its end goes through Reset, which
 * brings back the plate, and then ShowPropHintZadaAnser, which puts the banner in its place if a
 * hint word is set.
 */
#include "puzzle/TextPreview.h"

#include "puzzle/GameColors.h"

#include "core/ExtensionMethod.h"
#include "engine/UiBuild.h"

using namespace engine;
using namespace engine::UiBuild;

namespace {
constexpr float kPillHeight = 116;
constexpr float kPillMinWidth = 150;
}  // namespace

TextPreview* TextPreview::Build(GameObject* parent) {
  GameObject* root = Node("TextPreview", parent, {0, 0}, {1000, 150});
  auto* preview = root->AddComponent<TextPreview>();
  preview->LetterContent = Node("LetterContent", root, {0, 0}, {1000, 150});

  GameObject* theme = Node("GameThemeText", preview->LetterContent, {0, 0}, {520, 76});
  AddImage(theme, Color(0.12f, 0.1f, 0.3f, 0.28f), ImageShape::RoundedRect, 38)->raycastTarget = false;
  GameObject* themeLabel = Node("Label", theme, {0, 1}, {480, 64});
  preview->GameThemeText = AddText(themeLabel, "", 40, Color::White(), true);
  preview->GameThemeText->wrap = false;
  preview->GameThemeText->bestFit = true;

  GameObject* banner = Node("ZadaTipPropGameObject", preview->LetterContent, {0, 0}, {620, 104});
  preview->ZadaTipPropGameObject = banner;
  Image* bannerImage = AddImage(banner, Color(1, 1, 1, 0.95f), ImageShape::RoundedRect, 52);
  bannerImage->outlineWidth = 5;
  bannerImage->outlineColor = Color::FromHex(0xff8a3d);
  bannerImage->raycastTarget = false;
  GameObject* bulb = Node("HintIcon", banner, {-250, 0}, {78, 78});
  AddSprite(bulb, "ui/prop_hint_word.png")->raycastTarget = false;
  GameObject* hintText = Node("ZadaTipPropText", banner, {30, 0}, {480, 90});
  preview->ZadaTipPropText = AddText(hintText, "", 62, Color::FromRgba8(39, 36, 49), true);
  preview->ZadaTipPropText->wrap = false;
  preview->ZadaTipPropText->bestFit = true;

  GameObject* pill = Node("SwipeLetterTip", preview->LetterContent, {0, 0}, {kPillMinWidth, kPillHeight});
  preview->SwipeLetterTip = AddImage(pill, Color::White(), ImageShape::RoundedRect, kPillHeight / 2);
  preview->SwipeLetterTip->raycastTarget = false;
  GameObject* label = Node("TextLabel", pill, {0, 2}, {900, kPillHeight});
  preview->TextLabel = AddText(label, "", 76, Color::White(), true);
  preview->TextLabel->wrap = false;
  preview->TextLabel->shadowColor = Color(0, 0, 0, 0.18f);
  preview->TextLabel->shadowOffset = {0, -3};
  // Comes last because Reset touches the pill, both labels and the plate, so they must all exist
  // by now.
  preview->Reset();
  return preview;
}

// Puts back the scale and position that a killed animation may have left halfway. The hint word
// itself stays in m_HintZadaAnswer, so the banner can be shown again afterwards.
void TextPreview::Reset() {
  GameObject* pill = SwipeLetterTip->gameObject();
  pill->rect().localScale = {1, 1, 1};
  pill->rect().anchoredPosition = {0, 0};
  TextLabel->text.clear();
  ZadaTipPropText->text.clear();
  AniTweener.Kill();
  AniTweener.Reset();
  ZadaTipPropGameObject->SetActive(false);
  pill->SetActive(false);
  GameThemeText->gameObject()->parent()->SetActive(true);
}

// Measures the label, so its text must be set first. A text 60 wide gives 144 and is raised to
// 150; one 200 wide gives 284.
void TextPreview::FitPill() {
  const float width = TextLabel->PreferredSize().x + 84;
  SwipeLetterTip->gameObject()->rect().sizeDelta.x = width < kPillMinWidth ? kPillMinWidth : width;
}

// An empty string hides the pill and brings back the plate, but not the banner; that takes
// ShowPropHintZadaAnser.
void TextPreview::SetText(const std::string& Str, Color Color) {
  TextLabel->text = Str;
  SwipeLetterTip->color = Color;
  TextLabel->color = GameColors::LetterOn(Color);
  const bool shown = !Str.empty();
  SwipeLetterTip->gameObject()->SetActive(shown);
  GameThemeText->gameObject()->parent()->SetActive(!shown);
  if (shown) {
    ZadaTipPropGameObject->SetActive(false);
    FitPill();
  }
}

void TextPreview::FadeOut(bool IsRight, std::function<void()> Callback) {
  AniTweener.Kill();
  AniTweener.Reset();
  // The animation can outlast this component, so the callbacks hold a Ref and test it before
  // touching anything.
  Ref<TextPreview> self(this);
  GameObject* pill = SwipeLetterTip->gameObject();
  auto finish = [self] {
    if (!self) return;
    self->Reset();
    self->ShowPropHintZadaAnser();
  };
  // For a right word Callback waits until the pill has grown and shrunk back. Callback runs before
  // finish, which therefore tests self once more.
  if (IsRight) {
    auto seq = DOSequence(pill);
    seq.Append(DOScale(pill, 1.2f, 0.15f)).Append(DOScale(pill, 1.0f, 0.08f));
    seq.OnComplete([self, finish, Callback = std::move(Callback)] {
      if (!self) return;
      if (Callback) Callback();
      finish();
    });
    AniTweener = seq;
    return;
  }
  // For a wrong word Callback runs at once, before the shake starts; only the return to the plate
  // or banner waits for its end.
  if (Callback) Callback();
  AniTweener = DoShakeLocalPosX(pill, 0.64f, 40, 0.6f, finish);
}

void TextPreview::ShowPropHintZadaAnser() {
  const std::string& w = m_HintZadaAnswer;
  ZadaTipPropGameObject->SetActive(!w.empty());
  if (w.empty()) return;
  // Stops an earlier stretch, so that two tweens don't drive the same scale when the hint is shown
  // twice in quick succession.
  DOKill(ZadaTipPropGameObject);
  ZadaTipPropGameObject->rect().localScale = {0.2f, 1, 1};
  DOScaleX(ZadaTipPropGameObject, 1, 0.3f);
  ZadaTipPropText->text = w;
  GameThemeText->gameObject()->parent()->SetActive(false);
}

void TextPreview::ShowOrCloseAni(bool State) {
  // Ends the previous open or close by its id. The scale then jumps to the new start value, so a
  // reversal midway begins from fully closed or fully open.
  Tweens().Kill("ShowOrCloseAni");
  LetterContent->rect().localScale = State ? Vector3{0, 0, 0} : Vector3{1, 1, 1};
  DOScale(LetterContent, State ? 1.0f : 0.0f, 0.3f).SetId("ShowOrCloseAni");
}

void TextPreview::OnGameComplete() {
  SwipeLetterTip->gameObject()->SetActive(false);
  ZadaTipPropGameObject->SetActive(false);
}
