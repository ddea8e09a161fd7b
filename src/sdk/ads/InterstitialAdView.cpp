/*
 * Builds the interstitial's object tree and then runs its countdown. Build wires the taps, fills
 * in the view's fields and calls Update once, so label and scale are right before the first frame.
 * Later Updates ease the card in and swap the countdown for the close button when the delay is
 * over. Closing only calls onClose; destroying the view is left to the owner.
 */
#include "sdk/ads/InterstitialAdView.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/Time.h"
#include "engine/UiBuild.h"

using namespace engine;
using namespace engine::UiBuild;

namespace sdk {

InterstitialAdView* InterstitialAdView::Build(GameObject* parent, const AdCreatives::HouseAd& ad, double closeDelay,
                                              std::function<void()> onClick, std::function<void()> onClose) {
  GameObject* root = Fill("AdInterstitial", parent);
  // Opaque like a phone's full-screen ad, and a raycast target: nothing under it can be touched.
  AddImage(root, Color::FromHex(0x17142b));

  GameObject* card = AdCreatives::Card("Card", root, {0, 20}, {900, 1420}, 56, ad.top, ad.bottom);
  auto* cardButton = card->AddComponent<Button>();
  cardButton->transition = Transition::None;
  cardButton->AddListener(onClick);

  // Soft light discs behind the icon give the card some depth.
  for (auto [pos, size, alpha] : {std::tuple{Vector2{-230, 450}, 380.0f, 0.10f},
                                  std::tuple{Vector2{280, 200}, 300.0f, 0.08f},
                                  std::tuple{Vector2{-220, -420}, 260.0f, 0.07f}}) {
    GameObject* disc = Node("Glow", card, pos, {size, size});
    AddImage(disc, Color(1, 1, 1, alpha), ImageShape::Circle)->raycastTarget = false;
  }

  AdCreatives::Badge(card, {0, 1}, {36, -36});
  AdCreatives::Icon(card, ad, {0, 330}, 360);

  GameObject* headline = Node("Headline", card, {0, 20}, {780, 200});
  Text* h = AddText(headline, ad.headline, 78, Color::White());
  h->shadowColor = Color(0, 0, 0, 0.25f);
  h->shadowOffset = {0, -5};
  h->bestFit = true;

  GameObject* name = Node("Name", card, {0, -130}, {780, 80});
  AddText(name, ad.name, 56, ad.accent)->shadowColor = Color(0, 0, 0, 0.2f);
  GameObject* tagline = Node("Tagline", card, {0, -230}, {720, 110});
  AddText(tagline, ad.tagline, 40, Color(1, 1, 1, 0.9f), false);
  GameObject* rating = Node("Rating", card, {0, -325}, {720, 60});
  AddText(rating, "4.8 rating  |  1M+ players", 34, Color(1, 1, 1, 0.75f), false);

  Button* cta = AdCreatives::Pill("AdInstallBtn", card, ad.callToAction, {0, -500}, {620, 170}, Color::White(),
                                  ad.top, 64);
  cta->AddListener(onClick);

  GameObject* countdown = Node("AdCountdown", card, {0, 0}, {96, 96});
  Anchor(countdown, {1, 1}, {-36, -36});
  AddImage(countdown, Color(0, 0, 0, 0.35f), ImageShape::Circle)->raycastTarget = false;
  GameObject* countdownLabel = Fill("Text", countdown);
  Text* countdownText = AddText(countdownLabel, "", 44, Color::White());

  // The close button has the size and corner of the countdown, so only one of the two may be
  // active at a time.
  Button* close = AdCreatives::CloseButton("AdCloseBtn", card, {0, 0}, 96);
  Anchor(close->gameObject(), {1, 1}, {-36, -36});
  // Copied here and moved only below, since the button and the back key both need it.
  close->AddListener(onClose);
  close->gameObject()->SetActive(false);

  auto* view = root->AddComponent<InterstitialAdView>();
  view->startTime_ = Time::unscaledTime();
  view->closeDelay_ = closeDelay;
  view->card_ = card;
  view->countdown_ = countdown;
  view->countdownText_ = countdownText;
  view->closeButton_ = close->gameObject();
  view->onClose_ = std::move(onClose);
  // Needs the fields above, which Update dereferences. With a closeDelay of 0 the close button is
  // up at once.
  view->Update();
  return view;
}

bool InterstitialAdView::OnBack() {
  // Until the button is there the key is taken without effect, so it does not reach what lies
  // below.
  if (closeShown_ && onClose_) onClose_();
  return true;
}

void InterstitialAdView::Update() {
  const double elapsed = Time::unscaledTime() - startTime_;
  // A short pop as the card arrives.
  const float t = static_cast<float>(std::clamp(elapsed / 0.25, 0.0, 1.0));
  // Eases out over a quarter second: halfway, at t = 0.5, the scale is already 0.92 + 0.08 * 0.75
  // = 0.98.
  const float scale = 0.92f + 0.08f * (1 - (1 - t) * (1 - t));
  card_->rect().localScale = {scale, scale, 1};
  if (closeShown_) return;
  if (elapsed + 1e-9 >= closeDelay_) {
    closeShown_ = true;
    countdown_->SetActive(false);
    closeButton_->SetActive(true);
    return;
  }
  // Rounded up, so 0 is not shown: with a delay of 3 and 0.4 s gone, 2.6 reads as 3.
  countdownText_->text = std::to_string(static_cast<int>(std::ceil(closeDelay_ - elapsed - 1e-9)));
}

}  // namespace sdk
