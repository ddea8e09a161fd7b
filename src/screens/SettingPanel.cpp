/*
 * Builds the settings dialog and links its controls to the stored player data and the native
 * share, privacy and terms calls. Build fills the panel's pointers, and Start then reads the saved
 * states and binds one handler to each control. Each handler sends its analytics event before it
 * acts, and the switches write straight to PlayerDataModule, so there is no separate save step.
 */
#include "screens/SettingPanel.h"

#include "engine/Resources.h"
#include "engine/UiBuild.h"
#include "screens/PanelFrame.h"
#include "screens/Theme.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/audio/ClickAudio.h"
#include "services/native/NativeUtil.h"
#include "storage/PlayerDataModule.h"
#include "widgets/ButtonTouchEffect.h"
#include "widgets/SwitchAniButton.h"

using namespace engine;
using namespace engine::UiBuild;

namespace {

constexpr float kRowWidth = 740;
// The knob's radius is 40, so at 52 its edge reaches 92 of the track's half width of 100. The gap
// of 8 matches the one above and below it.
constexpr float kHandleTravel = 52;

// A sliding on/off switch: a grey track, a green fill with "ON" while on, "OFF" while off.
SwitchAniButton* MakeSwitch(GameObject* parent, Vector2 position) {
  GameObject* track = Node("Switch", parent, position, {200, 96});
  AddImage(track, Color(0.78f, 0.76f, 0.82f, 1), ImageShape::RoundedRect, 48);
  GameObject* on = Fill("OnMark", track);
  AddImage(on, Color::FromHex(0x4cc38a), ImageShape::RoundedRect, 48)->raycastTarget = false;
  // The two words sit on opposite sides of the track: ON to the left, clear of a knob that has
  // moved right, and OFF to the right.
  AddText(Node("Label", on, {-40, 0}, {90, 70}), "ON", 36, Color::White())->raycastTarget = false;
  GameObject* off = Node("OffMark", track, {40, 0}, {90, 70});
  AddText(off, "OFF", 36, Color::White())->raycastTarget = false;
  GameObject* handle = Node("Handler", track, {0, 0}, {80, 80});
  Image* knob = AddImage(handle, Color::White(), ImageShape::Circle);
  knob->outlineWidth = 3;
  knob->outlineColor = Color(0, 0, 0, 0.08f);
  knob->raycastTarget = false;
  auto* widget = track->AddComponent<SwitchAniButton>();
  widget->m_Handler = handle;
  widget->m_OnMark = on;
  widget->m_OffMark = off;
  widget->m_HandlerOnPosX = {kHandleTravel, 0};
  return widget;
}

// One row: an icon, a label and the switch on the right.
GameObject* SwitchRow(const std::string& name, GameObject* parent, float y, const std::string& icon,
                      const std::string& label, SwitchAniButton*& widget) {
  GameObject* row = Node(name, parent, {0, y}, {kRowWidth, 124});
  // The row's background takes no taps, so only the switch itself reacts.
  AddImage(row, Color(Theme::Accent.r, Theme::Accent.g, Theme::Accent.b, 0.12f), ImageShape::RoundedRect, 40)
      ->raycastTarget = false;
  // Across the 740 wide row the icon covers x -352 to -248, the label -190 to 110 and the switch
  // 140 to 340.
  AddSprite(Node("Icon", row, {-kRowWidth / 2 + 70, 0}, {104, 104}), icon)->raycastTarget = false;
  AddText(Node("Label", row, {-40, 0}, {300, 90}), label, 52, Theme::TextDark, true, TextAnchor::MiddleLeft)
      ->raycastTarget = false;
  // widget is a reference to the caller's pointer, so the new switch goes straight into the
  // panel's field.
  widget = MakeSwitch(row, {kRowWidth / 2 - 130, 0});
  return row;
}

ButtonTouchEffect* LinkButton(const std::string& name, GameObject* parent, float y, const std::string& label,
                              Color fill, const std::string& icon) {
  Button* button = PanelFrame::RaisedButton(name, parent, label, {0, y}, {600, 116}, fill, icon);
  // Callers get the touch effect and not the Button, and Start adds its listeners to that.
  return ButtonTouchEffect::Get(button);
}

void Report(const char* event) { AnalyticsManager::SendNamed(event); }

}  // namespace

void SettingPanel::Start() {
  PlayerDataModule& data = PlayerDataModule::Instance();
  Ref<SettingPanel> self(this);
  // The binders capture by reference because they run only inside Start. The listeners they create
  // outlive it, so those copy self and the handler pointer.
  auto bindSwitch = [&](SwitchAniButton* widget, bool state, void (SettingPanel::*handler)(bool)) {
    if (!widget) return;
    // The saved state goes in along with the listener, so the switch can start out matching the
    // stored setting.
    widget->AddListener(state, [self, handler](bool on) {
      if (self) (self.Get()->*handler)(on);
    });
  };
  bindSwitch(m_MusicSwitch, data.AudioMusicState(), &SettingPanel::OnMusicSwitch);
  bindSwitch(m_SoundSwitch, data.AudioEffectState(), &SettingPanel::OnSoundSwitch);
  bindSwitch(m_Vibratewitch, data.VibrateState(), &SettingPanel::OnVibrateSwitch);
  auto bindButton = [&](ButtonTouchEffect* button, void (SettingPanel::*handler)()) {
    if (!button) return;
    button->AddListener([self, handler] {
      if (self) (self.Get()->*handler)();
    });
  };
  bindButton(m_ShareBtn, &SettingPanel::OnClickShare);
  bindButton(m_PrivacyPolicyBtn, &SettingPanel::OnClickPrivacy);
  bindButton(m_TermsOfUseBtn, &SettingPanel::OnClickTerms);
  if (m_CloseBtn) m_CloseBtn->AddListener([self] {
      if (self) self->OnClickClose();
    });
  // Hidden only after its switch has been bound, so the vibration row would work as soon as it was
  // shown.
  if (VibrateContent) VibrateContent->SetActive(false);
}

void SettingPanel::OnMusicSwitch(bool on) {
  Report("Click_Setting_MusicSwitch");
  PlayerDataModule::Instance().SetAudioMusicState(on);
}

void SettingPanel::OnSoundSwitch(bool on) {
  // The event says AudioSwitch where the method says Sound; the string is what analytics receives,
  // so renaming the method must not change it.
  Report("Click_Setting_AudioSwitch");
  PlayerDataModule::Instance().SetAudioEffectState(on);
}

void SettingPanel::OnVibrateSwitch(bool on) {
  Report("Click_Setting_VibrateSwitch");
  PlayerDataModule::Instance().SetVibrateState(on);
}

void SettingPanel::OnClickShare() {
  Report("Click_Setting_Share");
  NativeUtil::ShareApp();
}

void SettingPanel::OnClickPrivacy() {
  Report("Click_Setting_Privacy");
  NativeUtil::PrivacyPolicy();
}

void SettingPanel::OnClickTerms() {
  Report("Click_Setting_Terms");
  NativeUtil::TermsOfUse();
}

void SettingPanel::OnClickClose() {
  // Reported first, while the panel is still open.
  Report("Click_Setting_Close");
  UIManager::Instance().CloseUI(this);
}

GameObject* SettingPanel::Build(GameObject* parent) {
  PanelFrame::Parts frame = PanelFrame::Build("SettingPanel", parent, {860, 980}, "SETTINGS");
  GameObject* content = frame.content;
  // The component has to exist before the rows, because SwitchRow writes into its fields.
  auto* panel = frame.root->AddComponent<SettingPanel>();
  SwitchRow("MusicRow", content, 290, "ui/music.png", "Music", panel->m_MusicSwitch);
  SwitchRow("SoundRow", content, 146, "ui/sound.png", "Sound", panel->m_SoundSwitch);
  // Hidden in this version, so it may share its place with the first button.
  panel->VibrateContent = SwitchRow("VibrateContent", content, 2, "ui/vibrate.png", "Vibration", panel->m_Vibratewitch);
  // MakeSwitch names every track "Switch", so each one gets a name of its own here.
  panel->m_MusicSwitch->gameObject()->SetName("m_MusicSwitch");
  panel->m_SoundSwitch->gameObject()->SetName("m_SoundSwitch");
  panel->m_Vibratewitch->gameObject()->SetName("m_Vibratewitch");
  // SHARE covers y 18 to -98 and the hidden vibration row 64 to -60. Showing that row means moving
  // the three buttons down, which stand 146 apart.
  panel->m_ShareBtn = LinkButton("m_ShareBtn", content, -40, "SHARE", Color::FromHex(0x37b4e8), "ui/share.png");
  panel->m_PrivacyPolicyBtn =
      LinkButton("m_PrivacyPolicyBtn", content, -186, "PRIVACY POLICY", Color::FromHex(0x5c6bc0), "ui/privacy.png");
  panel->m_TermsOfUseBtn =
      LinkButton("m_TermsOfUseBtn", content, -332, "TERMS OF USE", Color::FromHex(0x26a69a), "ui/terms.png");
  panel->m_CloseBtn = frame.close;
  // frame.close is set because Build was called with its default of withClose true; without a
  // close button these lines would use a null pointer.
  frame.close->gameObject()->AddComponent<ClickAudio>();
  frame.close->gameObject()->SetName("m_CloseBtn");
  panel->m_Content = content;
  return frame.root;
}

void RegisterSettingPanel() { Resources::RegisterPrefab(UIPath::SettingPanel, &SettingPanel::Build); }
