/*
 * Builds the canvas object and, on each Update, hands the unscaled time to its owner's Tick. Once
 * Detach has cleared the owner, Update does nothing, so the stage may outlive it.
 */
#include "sdk/ads/AdStage.h"

#include "engine/Time.h"
#include "engine/World.h"
#include "sdk/ads/DesktopAdMediation.h"

namespace sdk {

AdStage* AdStage::Create(DesktopAdMediation* owner) {
  auto* object = engine::GameObject::Create("AdMediationStage", engine::World::PersistentRoot());
  object->rect().Stretch();
  auto* canvas = object->AddComponent<engine::Canvas>();
  canvas->sortingLayer = engine::SortingLayer::UpDialog;
  canvas->sortingOrder = kSortingOrder;
  auto* stage = object->AddComponent<AdStage>();
  stage->owner_ = owner;
  return stage;
}

void AdStage::Update() {
  if (owner_) owner_->Tick(engine::Time::unscaledTime());
}

}  // namespace sdk
