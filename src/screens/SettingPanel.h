#pragma once
// The settings dialog of the home screen: music, sound and vibration switches that write the
// player's preferences at once, and the share, privacy-policy and terms-of-use buttons.
#include "engine/Ui.h"
#include "screens/UIBase.h"

class ButtonTouchEffect;
class SwitchAniButton;

class SettingPanel : public UIBase {
 public:
  SwitchAniButton* m_MusicSwitch = nullptr;
  SwitchAniButton* m_SoundSwitch = nullptr;
  SwitchAniButton* m_Vibratewitch = nullptr;
  ButtonTouchEffect* m_ShareBtn = nullptr;
  ButtonTouchEffect* m_PrivacyPolicyBtn = nullptr;
  ButtonTouchEffect* m_TermsOfUseBtn = nullptr;
  engine::Button* m_CloseBtn = nullptr;
  // The vibration row: wired, never shown in this version.
  engine::GameObject* VibrateContent = nullptr;

  void Start() override;

  static engine::GameObject* Build(engine::GameObject* parent);

 private:
  void OnMusicSwitch(bool on);
  void OnSoundSwitch(bool on);
  void OnVibrateSwitch(bool on);
  void OnClickShare();
  void OnClickPrivacy();
  void OnClickTerms();
  void OnClickClose();
};

void RegisterSettingPanel();
