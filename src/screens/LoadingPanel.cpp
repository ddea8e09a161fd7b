/*
 * Shows a turning ring of dots over a dimmed screen, with a button to dismiss it. Build makes the
 * ring and wires the component, Start sets the ring turning without end, and OnDestroy stops that
 * tween.
 */
#include "screens/LoadingPanel.h"

#include <cmath>

#include "engine/Resources.h"
#include "engine/UiBuild.h"
#include "screens/Theme.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"
#include "services/audio/ClickAudio.h"

using namespace engine;
using namespace engine::UiBuild;

namespace {
constexpr int kSpinnerDots = 10;
constexpr float kSpinnerRadius = 84;
}  // namespace

LoadingPanel::LoadingPanel() {
  // The spinner stands alone on the dimmed screen: no card to grow.
  ShowType = PanelShowType::None;
}

void LoadingPanel::Start() {
  // Closes by path and captures nothing, so this listener needs no Ref to the panel.
  if (CloseButton) CloseButton->AddListener([] { UIManager::Instance().CloseUI(UIPath::LoadingPanel); });
  if (loading) {
    // Each loop adds one full clockwise turn. Linear easing keeps the speed even, so the seam
    // between two loops does not show.
    DOLocalRotateZ(loading, -360, kTurnSeconds).SetRelative().SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
  }
}

void LoadingPanel::OnDestroy() {
  // The tween loops for ever and would not end by itself, so it is killed along with the panel.
  if (loading) DOKill(loading);
}

GameObject* LoadingPanel::Build(GameObject* parent) {
  GameObject* root = Fill("LoadingPanel", parent);
  AddImage(root, Color(0.08f, 0.06f, 0.16f, 0.6f));
  GameObject* disc = Node("Disc", root, {0, 0}, {300, 300});
  AddImage(disc, Color(0.13f, 0.11f, 0.2f, 0.85f), ImageShape::RoundedRect, 60)->raycastTarget = false;
  // A ring of dots fading round the circle: turning, it reads as a spinner.
  GameObject* spinner = Node("loading", root, {0, 0}, {220, 220});
  for (int i = 0; i < kSpinnerDots; ++i) {
    // Sine for x and cosine for y start the ring at the top and run clockwise. Dot 0 is 22 wide
    // with alpha 0.25; dot 5 sits at the bottom, 29 wide with alpha 0.625. The biggest, brightest
    // dots therefore lead the turn.
    const float angle = static_cast<float>(i) / kSpinnerDots * 6.2831853f;
    const float size = 22 + 14 * static_cast<float>(i) / kSpinnerDots;
    GameObject* dot = Node("Dot", spinner, {std::sin(angle) * kSpinnerRadius, std::cos(angle) * kSpinnerRadius},
                           {size, size});
    AddImage(dot, Color(1, 1, 1, 0.25f + 0.75f * static_cast<float>(i) / kSpinnerDots), ImageShape::Circle)
        ->raycastTarget = false;
  }
  GameObject* close = Node("CloseButton", root, {0, -260}, {110, 110});
  AddSprite(close, "ui/close.png");
  auto* panel = root->AddComponent<LoadingPanel>();
  panel->loading = spinner;
  panel->CloseButton = close->AddComponent<Button>();
  close->AddComponent<ClickAudio>();
  return root;
}

void RegisterLoadingPanel() { Resources::RegisterPrefab(UIPath::LoadingPanel, &LoadingPanel::Build); }
