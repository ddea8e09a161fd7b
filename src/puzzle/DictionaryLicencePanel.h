#pragma once
// The notice that travels with the dictionary's definitions: where they come from and the
// licence they are used under, read from the content database itself.
#include "screens/UIBase.h"

class DictionaryLicencePanel : public UIBase {
 public:
  static constexpr const char* LicenceKey = "definitions_licence_text";
  static constexpr const char* SourceKey = "definitions_source";

  engine::Text* m_Message = nullptr;
  engine::Button* m_CloseBtn = nullptr;

  DictionaryLicencePanel();
  void Start() override;
  void OnShow(const UIParams& Parm) override;

  static engine::GameObject* Build(engine::GameObject* parent);
};

void RegisterDictionaryLicencePanel();
