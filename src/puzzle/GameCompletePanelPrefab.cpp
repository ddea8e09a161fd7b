// The level-complete panel's look. The middle of the screen stays free for the medium
// rectangle; the bars sit in a card above it and the next button below it.
#include "engine/UiBuild.h"
#include "puzzle/GameColors.h"
#include "puzzle/GameCompletePanel.h"
#include "rewards/ThemeCompleteUI.h"
#include "screens/Theme.h"

using namespace engine;
using namespace engine::UiBuild;

namespace {

constexpr Color kChapterFill = Color::FromHex(0xff8a3d);
constexpr Color kThemeFill = Color::FromHex(0x8b5cf6);
constexpr Color kTrack = Color::FromHex(0xe9e3f5);
constexpr Color kNextGreen = Color::FromHex(0x35b566);
constexpr Color kGold = Color::FromHex(0xffc83d);

// Where the next theme's small preview sits on the theme bar, and its size.
constexpr Vector2 kPreviewPlace{-330, -10};  // on the theme bar
constexpr Vector2 kPreviewSize{84, 150};
constexpr Vector2 kUnlockCardSize{432, 768};
constexpr Vector2 kUnlockCardShow{0, 80};
// The card with the bars, above the medium rectangle (600 x 500 in the middle of the screen).
constexpr Vector2 kCardPlace{0, 480};

Text* Label(GameObject* parent, const std::string& name, const std::string& text, Vector2 position, Vector2 size,
            float fontSize, Color colour) {
  GameObject* o = Node(name, parent, position, size);
  Text* t = AddText(o, text, fontSize, colour);
  t->wrap = false;
  t->bestFit = true;
  t->raycastTarget = false;
  return t;
}

Text* ShadowLabel(GameObject* parent, const std::string& name, const std::string& text, Vector2 position, Vector2 size,
                  float fontSize) {
  Text* t = Label(parent, name, text, position, size, fontSize, Color::White());
  t->shadowColor = GameColors::TitleShadow;
  t->shadowOffset = {0, -6};
  return t;
}

struct Bar {
  Slider* slider;
  Text* progress;
};

// A rounded progress bar with its "n/N" text on it.
Bar MakeBar(GameObject* parent, const std::string& name, Vector2 size, Color fillColour) {
  GameObject* bar = Node(name, parent, {0, 0}, size);
  Image* track = AddImage(bar, kTrack, ImageShape::RoundedRect, size.y / 2);
  track->raycastTarget = false;
  GameObject* area = Node("FillArea", bar);
  area->rect().Stretch();
  area->rect().sizeDelta = {-10, -10};
  GameObject* fill = Node("Fill", area);
  AddImage(fill, fillColour, ImageShape::RoundedRect, size.y / 2 - 5)->raycastTarget = false;
  auto* slider = bar->AddComponent<Slider>();
  slider->fillRect = fill;
  Text* progress = ShadowLabel(bar, name + "Progress", "0/10", {0, 0}, {size.x - 40, size.y}, size.y * 0.72f);
  return {slider, progress};
}

GameObject* Glow(GameObject* parent, const std::string& name, Vector2 position, float size) {
  GameObject* glow = Node(name, parent, position, {size, size});
  AddImage(glow, kGold.WithAlpha(0.28f), ImageShape::Circle)->raycastTarget = false;
  GameObject* core = Node("Core", glow, {0, 0}, {size * 0.62f, size * 0.62f});
  AddImage(core, Color(1, 0.96f, 0.75f, 0.45f), ImageShape::Circle)->raycastTarget = false;
  return glow;
}

GameObject* StarBurst(GameObject* parent, const std::string& name, Vector2 position) {
  GameObject* burst = Node(name, parent, position, {360, 360});
  const Vector2 places[] = {{-150, 60}, {150, 70}, {-110, -110}, {120, -100}, {0, 160}, {-175, -20}, {180, -10}};
  const float sizes[] = {54, 62, 40, 46, 50, 34, 36};
  for (size_t i = 0; i < std::size(places); ++i) {
    GameObject* star = Node("Star", burst, places[i], {sizes[i], sizes[i]});
    AddSprite(star, "ui/star.png")->raycastTarget = false;
    star->rect().localRotationZ = static_cast<float>(i * 23);
  }
  return burst;
}

}  // namespace

GameObject* GameCompletePanel::Build(GameObject* parent) {
  GameObject* root = Fill("GameCompletePanel", parent);
  auto* panel = root->AddComponent<GameCompletePanel>();
  panel->m_CanvasGroup = root->AddComponent<CanvasGroup>();
  // Catches taps on the empty parts so nothing under the panel hears them.
  AddImage(root, Color(0.08f, 0.06f, 0.2f, 0.18f));

  // ---- title, under the top row ----
  panel->m_Title = ShadowLabel(root, "CompleteTitle", "LEVEL 1 COMPLETED", {0, 770}, {1000, 120}, 84);

  // ---- the card with the chapter bar and the theme bar ----
  GameObject* card = Node("ProgressCard", root, kCardPlace, {980, 420});
  Image* cardFace = AddImage(card, Theme::Panel, ImageShape::RoundedRect, 48);
  cardFace->outlineWidth = 6;
  cardFace->outlineColor = Color(1, 1, 1, 0.9f);
  GameObject* progress = Node("Progress", card, {0, 120}, {0, 0});

  GameObject* chapter = Node("ChapterBar", progress, {-32, -21.5f}, {560, 130});
  panel->m_ChapterCG = chapter->AddComponent<CanvasGroup>();
  Label(chapter, "ChapterLabel", "CHAPTER REWARD", {0, 42}, {540, 46}, 38, Theme::TextDark);
  Bar chapterBar = MakeBar(chapter, "ChapterSlider", {520, 52}, kChapterFill);
  chapterBar.slider->gameObject()->rect().anchoredPosition = {0, -22};
  panel->m_ChapterSlider = chapterBar.slider;
  panel->m_ChapterProgress = chapterBar.progress;

  // The chapter box: where the gift lands, and the coins it holds.
  GameObject* reward = Node("RewardBox", progress, {-32, -21.5f}, {560, 150});
  panel->m_RewardCG = reward->AddComponent<CanvasGroup>();
  panel->m_GiftLightParticle = Glow(reward, "GiftLight", {-150, 0}, 260);
  panel->m_GiftParticle = StarBurst(reward, "GiftStars", {-150, 0});
  GameObject* pile = Node("CoinPile", reward, {-150, 0}, {170, 150});
  const Vector2 coins[] = {{-44, -28}, {44, -28}, {0, -28}, {-22, 12}, {22, 12}, {0, 50}};
  for (const Vector2& at : coins) AddSprite(Node("Coin", pile, at, {86, 86}), "ui/coin.png")->raycastTarget = false;
  panel->m_ChapterRewardAni = pile;
  panel->m_RewardNum = Label(reward, "RewardNum", "+ 20coins", {90, 0}, {320, 100}, 64, Theme::AccentDark);

  GameObject* gift = Node("Gift", progress, {270, -30}, {150, 150});
  AddSprite(gift, "ui/gift_box.png")->raycastTarget = false;
  panel->m_GiftObj = gift;

  GameObject* themeBar = Node("ThemeBar", progress, {-32, -261.5f}, {560, 130});
  Label(themeBar, "ThemeLabel", "NEXT THEME", {0, 42}, {540, 46}, 38, Theme::TextDark);
  Bar nextTheme = MakeBar(themeBar, "ThemeSlider", {520, 52}, kThemeFill);
  nextTheme.slider->gameObject()->rect().anchoredPosition = {0, -22};
  panel->m_ThemeBar = themeBar;
  panel->m_ThemeSlider = nextTheme.slider;
  panel->m_ThemeProgress = nextTheme.progress;
  GameObject* preview = Node("NextThemeImage", themeBar, kPreviewPlace, kPreviewSize);
  AddImage(preview, Color::White(), ImageShape::RoundedRect, 14)->raycastTarget = false;
  GameObject* previewPicture = Node("Picture", preview, {0, 0}, kPreviewSize - Vector2{10, 10});
  panel->m_NextThemeImage = AddSprite(previewPicture, "ui/theme_bg_2.png");
  panel->m_NextThemeImage->raycastTarget = false;
  GameObject* gate = Node("ThemeGift", themeBar, {302, -22}, {110, 110});
  AddSprite(gate, "ui/star.png")->raycastTarget = false;

  // ---- next button, under the medium rectangle's place ----
  Button* next = MakeButton("m_NextBtn", root, "LEVEL 2", {0, -560}, {600, 180}, kNextGreen, Color::White(), 76);
  if (GameObject* text = next->gameObject()->FindChild("Text")) {
    text->SetName("NextLevelText");
    panel->m_NextLevel = text->GetComponent<Text>();
  }
  panel->m_NextBtn = next;

  // ---- the theme unlock: the overlay with its collect button, and the card that flies in ----
  GameObject* overlay = Fill("ThemeCollect", root);
  panel->m_ThemeCollectCG = overlay->AddComponent<CanvasGroup>();
  AddImage(overlay, Color(0.05f, 0.03f, 0.15f, 0.62f));
  panel->m_ThemeCollectBtn =
      MakeButton("m_ThemeCollectBtn", overlay, "COLLECT", {0, -560}, {600, 180}, Theme::Accent, Color::White(), 76);

  GameObject* unlock = Fill("ThemeCompleteUI", root);
  auto* view = unlock->AddComponent<ThemeCompleteUI>();
  GameObject* unlockCard = Node("ThemeCard", unlock, kUnlockCardShow, kUnlockCardSize + Vector2{28, 28});
  Image* cardFrame = AddImage(unlockCard, Color::White(), ImageShape::RoundedRect, 40);
  cardFrame->raycastTarget = false;
  GameObject* cardPicture = Node("Picture", unlockCard, {0, 0}, kUnlockCardSize);
  Image* picture = AddSprite(cardPicture, "ui/theme_bg_2.png");
  picture->raycastTarget = false;
  // The ribbon rides on the card, so it grows with it.
  GameObject* ribbon = Node("Ribbon", unlockCard, {0, 390}, {820, 120});
  AddImage(ribbon, Theme::Accent, ImageShape::RoundedRect, 34)->raycastTarget = false;
  ShadowLabel(ribbon, "RibbonText", "NEW THEME UNLOCKED!", {0, 0}, {760, 96}, 64);
  view->m_Rect = unlockCard;
  view->m_ThemeRect = ribbon;
  // The card starts exactly over the bar's small preview and lifts off from there.
  const Vector2 previewOnScreen = kCardPlace + Vector2{0, 120} + Vector2{-32, -261.5f} + kPreviewPlace;
  view->m_RectStartPos = previewOnScreen;
  view->m_RectStartScale = kPreviewSize.y / (kUnlockCardSize.y + 28);
  view->m_RectShowPos = kUnlockCardShow;
  view->m_RectShowScale = 1;
  view->m_ThemeStartPos = {0, 250};
  view->m_ThemeStartEuler = {0, 0, -30};
  view->m_ThemeShowPos = {0, 390};
  view->m_ThemeShowEuler = {0, 0, 0};
  panel->m_UnlockThemeImage = picture;
  panel->m_ThemeCompleteUI = view;
  return root;
}
