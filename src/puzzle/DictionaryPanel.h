#pragma once
// The dictionary: one word per page on a carousel of five recycled pages that wraps around,
// dragged or flicked sideways or stepped with the arrows, with a page counter. Definitions come
// from the content database in one query; a word without one shows a spinner.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "screens/UIBase.h"

class DicPage;

class DictionaryPanel : public UIBase {
 public:
  static constexpr int PageCount = 5;
  static constexpr float PageWidth = 820, PageHeight = 1000, PageSpacing = 60;
  static constexpr float SnapSeconds = 0.2f;
  static constexpr const char* Credit = "Definitions from WordNet 3.0";
  // Smaller than the senses: the credit is a footnote, not a heading.
  static constexpr int CreditSize = 34;

  // ---- set by the builder ----
  engine::GameObject* m_PageParent = nullptr;  // the strip holding the pages
  std::vector<DicPage*> m_DicPageList;         // left to right; index 2 is the centre page
  engine::Text* m_PageNumText = nullptr;
  engine::Button* m_LeftBtn = nullptr;
  engine::Button* m_RightBtn = nullptr;
  engine::Button* m_CloseBtn = nullptr;
  engine::Button* m_LicenceBtn = nullptr;

  // ---- state ----
  std::vector<std::string> m_ZadaList;  // most recently found first
  std::map<std::string, std::string> m_DifDictionary;
  int m_Index = 0;
  float m_PageSpacingX = PageWidth + PageSpacing;
  bool m_CanMoveX = false;
  bool m_IsTouchPage = false;
  bool m_IsAutoMove = false;
  int m_DragPassNum = 0;
  engine::Vector2 m_TouchPos{0, 0};
  double m_DragStartTime = 0;
  float m_CanMoveSpeed = 1250;

  DictionaryPanel();
  void Start() override;
  void OnShow(const UIParams& Parm) override;
  void ShowPage();
  std::optional<std::string> GetDifinition(const std::string& word) const;
  void UpdatePagePoint();
  void OnClickLeftBtn();
  void OnClickRightBtn();
  void OnClickCloseBtn();
  void OnDragStart();
  void OnDragKeep(float moveX);
  void OnDragEnd(float moveX);

  // The page text of a word and its definition (senses separated by "###").
  static std::string FormatMessage(const std::string& word, const std::string& definition);

  static engine::GameObject* Build(engine::GameObject* parent);

 private:
  int Wrap(int index) const;
  void ShowWord(DicPage* page, int index);
  void LayoutPages();
  void FollowDrag(float moveX);
  void UpdatePage();
  void StartSnap(float distance);
  engine::Routine Snap(float distance);
  float StripX() const;
  void SetStripX(float x);

  engine::RoutineHandle m_SnapRoutine;
  bool m_SnapCut = false;
};

void RegisterDictionaryPanel();
