/*
 * Builds a mock video ad and plays it against the unscaled clock. Build creates the letter tiles,
 * the progress bar and the controls, then fills in the view's fields. Update moves the tiles and
 * the bar and, once the length has passed, swaps skip for close and calls onRewarded a single
 * time. Skip, close and the back key all end in onClose, and destroying the view is left to the
 * owner.
 */
#include "sdk/ads/RewardedAdView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include "engine/Time.h"
#include "engine/UiBuild.h"

using namespace engine;
using namespace engine::UiBuild;

namespace sdk {
namespace {
constexpr float kTileSize = 150;
// Rest height of the tiles. Update sets y from it afresh each frame instead of adding to the last
// value, so the bobbing cannot drift.
constexpr float kTileBaseY = 260;
constexpr float kPi = 3.14159265f;
}  // namespace

RewardedAdView* RewardedAdView::Build(GameObject* parent, const AdCreatives::HouseAd& ad, double length,
                                      std::function<void()> onClick, std::function<void()> onRewarded,
                                      std::function<void()> onClose) {
  GameObject* root = Fill("AdRewardedVideo", parent);
  AddImage(root, Color::FromHex(0x0b0a14));  // takes every touch

  GameObject* video = Node("Video", root, {0, 90}, {1080, 1240});
  Image* face = AddImage(video, ad.top);
  face->gradient = true;
  face->gradientBottom = ad.bottom;
  auto* videoButton = video->AddComponent<Button>();
  videoButton->transition = Transition::None;
  videoButton->AddListener(onClick);
  for (auto [x, y, size] : {std::tuple{-380.0f, 470.0f, 360.0f}, std::tuple{400.0f, -60.0f, 460.0f},
                            std::tuple{-300.0f, -470.0f, 240.0f}}) {
    GameObject* disc = Node("Glow", video, {x, y}, {size, size});
    // Decoration takes no touches itself, which leaves them to the video's button.
    AddImage(disc, Color(1, 1, 1, 0.09f), ImageShape::Circle)->raycastTarget = false;
  }

  // Letter tiles that bob like a game's idle animation.
  auto* view = root->AddComponent<RewardedAdView>();
  const size_t letters = std::strlen(ad.tiles);
  for (size_t i = 0; i < letters; ++i) {
    // Centres the row with 180 between tiles: three letters sit at -180, 0 and 180, four at -270,
    // -90, 90 and 270. Each byte becomes a tile, so the text must consist of single-byte
    // characters.
    const float x = (static_cast<float>(i) - (letters - 1) / 2.0f) * (kTileSize + 30);
    GameObject* tile = Node("Tile", video, {x, kTileBaseY}, {kTileSize, kTileSize});
    GameObject* shadow = Node("Shadow", tile, {0, -10}, {kTileSize, kTileSize});
    AddImage(shadow, Color(0, 0, 0, 0.22f), ImageShape::RoundedRect, 30)->raycastTarget = false;
    GameObject* tileFace = Fill("Face", tile);
    AddImage(tileFace, i % 2 == 0 ? Color::White() : ad.accent, ImageShape::RoundedRect, 30)->raycastTarget = false;
    GameObject* letter = Fill("Letter", tile);
    AddText(letter, std::string(1, ad.tiles[i]), 96, i % 2 == 0 ? ad.top : Color::White());
    view->tiles_.push_back(tile);
  }

  GameObject* name = Node("Name", video, {0, -20}, {900, 110});
  Text* n = AddText(name, ad.name, 96, Color::White());
  n->shadowColor = Color(0, 0, 0, 0.25f);
  n->shadowOffset = {0, -6};
  GameObject* tagline = Node("Tagline", video, {0, -140}, {820, 120});
  AddText(tagline, ad.tagline, 44, Color(1, 1, 1, 0.92f), false);
  GameObject* headline = Node("Headline", video, {0, -330}, {900, 90});
  AddText(headline, ad.headline, 50, ad.accent)->shadowColor = Color(0, 0, 0, 0.2f);

  AdCreatives::Badge(root, {0, 1}, {40, -60});

  GameObject* countdown = Node("AdCountdown", root, {0, 0}, {360, 80});
  Anchor(countdown, {1, 1}, {-250, -60});
  AddImage(countdown, Color(0, 0, 0, 0.45f), ImageShape::RoundedRect, 40)->raycastTarget = false;
  GameObject* countdownLabel = Fill("Text", countdown);
  Text* countdownText = AddText(countdownLabel, "", 36, Color::White(), false);

  Button* skip = AdCreatives::Pill("AdSkipBtn", root, "Skip", {0, 0}, {180, 80}, Color(1, 1, 1, 0.18f),
                                   Color::White(), 38);
  Anchor(skip->gameObject(), {1, 1}, {-40, -60});
  // Visible from the start and wired to the same onClose as the close button; leaving early
  // differs only in that the reward has not been given.
  skip->AddListener(onClose);

  Button* close = AdCreatives::CloseButton("AdCloseBtn", root, {0, 0}, 96);
  // Takes the corner of the skip button, which Update hides in the same step that shows this one.
  Anchor(close->gameObject(), {1, 1}, {-40, -52});
  close->AddListener(onClose);
  view->onClose_ = onClose;
  close->gameObject()->SetActive(false);

  GameObject* earned = Node("AdRewardEarned", root, {0, 0}, {460, 80});
  Anchor(earned, {1, 1}, {-160, -60});
  AddImage(earned, Color::FromHex(0x35c26b), ImageShape::RoundedRect, 40)->raycastTarget = false;
  GameObject* earnedLabel = Fill("Text", earned);
  AddText(earnedLabel, "Reward earned!", 38, Color::White());
  earned->SetActive(false);

  GameObject* track = Node("AdProgress", root, {0, -560}, {960, 18});
  AddImage(track, Color(1, 1, 1, 0.2f), ImageShape::RoundedRect, 9)->raycastTarget = false;
  GameObject* fill = Fill("Fill", track);
  Image* fillImage = AddImage(fill, ad.accent, ImageShape::RoundedRect, 9);
  fillImage->fillMethod = FillMethod::Horizontal;
  fillImage->fillAmount = 0;
  fillImage->raycastTarget = false;

  GameObject* appRow = Node("AppRow", root, {0, -720}, {960, 150});
  AdCreatives::Icon(appRow, ad, {-400, 0}, 140);
  GameObject* appName = Node("AppName", appRow, {-70, 22}, {480, 60});
  AddText(appName, ad.name, 46, Color::White(), true, TextAnchor::MiddleLeft);
  GameObject* appInfo = Node("AppInfo", appRow, {-70, -30}, {480, 50});
  AddText(appInfo, "Free  |  4.8 rating", 32, Color(1, 1, 1, 0.7f), false, TextAnchor::MiddleLeft);
  Button* cta = AdCreatives::Pill("AdInstallBtn", appRow, "INSTALL", {340, 0}, {280, 110}, ad.accent,
                                  Color::FromHex(0x3b3054), 46);
  cta->AddListener(onClick);

  view->startTime_ = Time::unscaledTime();
  // A negative length counts as 0, and such a video completes on its first Update.
  view->length_ = std::max(0.0, length);
  view->onRewarded_ = std::move(onRewarded);
  view->progress_ = fillImage;
  view->countdown_ = countdownText;
  view->skip_ = skip->gameObject();
  view->close_ = close->gameObject();
  view->earned_ = earned;
  // Build does not call Update, which could already give the reward, so the first label is written
  // here. A length of 5 reads "Reward in 5s".
  view->countdown_->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(view->length_))) + "s";
  return view;
}

// The back key is no way to skip: until the video has ended it is taken without effect.
bool RewardedAdView::OnBack() {
  if (completed_ && onClose_) onClose_();
  return true;
}

void RewardedAdView::Update() {
  const double elapsed = Time::unscaledTime() - startTime_;
  const float phase = static_cast<float>(elapsed);
  for (size_t i = 0; i < tiles_.size(); ++i) {
    // The offset per tile makes the motion run along the row. Heights swing 36 either way, from
    // 224 to 296, at 0.9 cycles a second; the tilt has its own slower rhythm.
    const float wave = std::sin(2 * kPi * (phase * 0.9f + i * 0.18f));
    tiles_[i]->rect().anchoredPosition.y = kTileBaseY + 36 * wave;
    tiles_[i]->rect().localRotationZ = 7 * std::sin(2 * kPi * (phase * 0.6f + i * 0.25f));
  }
  // Placed after the loop, so the tiles keep moving once the video is over.
  if (completed_) return;
  const double left = length_ - elapsed;
  // A length of 0 would divide by zero, so it counts as full.
  progress_->fillAmount = length_ > 0 ? static_cast<float>(std::clamp(elapsed / length_, 0.0, 1.0)) : 1;
  if (left > 1e-9) {
    // With a length of 5 and 1.3 s gone, 3.7 s are left: the label reads 4 and the bar stands at
    // 0.26.
    countdown_->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(left - 1e-9))) + "s";
    return;
  }
  // Set before the callback below, so a further Update returns early and the reward is not given
  // twice.
  completed_ = true;
  // countdown_ is only the label; its parent carries the background, so hiding the parent removes
  // both.
  countdown_->gameObject()->parent()->SetActive(false);
  skip_->SetActive(false);
  close_->SetActive(true);
  earned_->SetActive(true);
  if (onRewarded_) onRewarded_();
}

}  // namespace sdk
