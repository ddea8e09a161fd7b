/*
 * Plays ClickName through AudioModule, or nothing when the module does not exist.
 */
#include "services/audio/ClickAudio.h"

#include "services/audio/AudioModule.h"

void ClickAudio::OnPointerClick(engine::PointerEventData&) {
  if (playAudio && AudioModule::CheckInstance()) AudioModule::Instance().PlayAudioEffect(ClickName);
}
