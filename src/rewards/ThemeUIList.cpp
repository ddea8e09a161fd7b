/*
 * Holds the sprite paths of each skin and the theme previews, and answers lookups by skin, element
 * kind or preview name. The registered prefab builder only fills the public lists; Init then turns
 * them into the maps that the getters search, so until it has run they return an empty path, white
 * or no preview.
 */
#include "rewards/ThemeUIList.h"

#include "engine/Log.h"
#include "engine/Resources.h"

using namespace engine;

void ThemeItemList::Init() {
  // Copies the paths, so a later change to the fields shows only after another Init.
  m_ThemeItemSpriteDic = {{ThemeUIItem::CommonCircleBtn, m_CommonCircleBtn},
                          {ThemeUIItem::CommonFilletBtn, m_CommonFilletBtn},
                          {ThemeUIItem::ZadaDialogBG, m_ZadaDialogBG}};
  m_ThemeItemColorDic.clear();
}

std::string ThemeItemList::GetSprite(ThemeUIItem themeItem) const {
  auto it = m_ThemeItemSpriteDic.find(themeItem);
  return it == m_ThemeItemSpriteDic.end() ? std::string() : it->second;
}

Color ThemeItemList::GetColor(ThemeUIItem themeItem) const {
  auto it = m_ThemeItemColorDic.find(themeItem);
  return it == m_ThemeItemColorDic.end() ? Color::White() : it->second;
}

void ThemeUIList::Init() {
  m_ThemeTypeCount = kThemeTypeCount;
  m_ThemeItemListDic.clear();
  m_ThemeSmallBGDic.clear();
  // The maps are already cleared here, so a wrong skin count leaves sprites, colours and previews
  // all at their fallbacks.
  if (static_cast<int>(m_ThemeList.size()) != m_ThemeTypeCount) {
    Log::Error("m_ThemeItemList.Count error.");
    return;
  }
  for (int i = 0; i < m_ThemeTypeCount; ++i) {
    m_ThemeList[i].Init();
    // Points into m_ThemeList, so adding or removing skins after Init would leave these pointers
    // dangling; run Init again after such a change.
    m_ThemeItemListDic[static_cast<ThemeType>(i)] = &m_ThemeList[i];
  }
  for (const std::string& sprite : m_ThemeSmallBGList) {
    if (sprite.empty()) continue;
    // Sprites are named by their file: "ui/theme_bg_2.png" is "theme_bg_2".
    std::string name = sprite.substr(sprite.find_last_of('/') + 1);
    // Cuts at the first dot, not the last. If two paths yield the same name, the later one
    // replaces the earlier.
    name = name.substr(0, name.find('.'));
    m_ThemeSmallBGDic[name] = sprite;
  }
}

std::string ThemeUIList::GetSprite(ThemeType themeType, ThemeUIItem themeItem) const {
  auto it = m_ThemeItemListDic.find(themeType);
  return it == m_ThemeItemListDic.end() ? std::string() : it->second->GetSprite(themeItem);
}

Color ThemeUIList::GetColor(ThemeType themeType, ThemeUIItem themeItem) const {
  auto it = m_ThemeItemListDic.find(themeType);
  return it == m_ThemeItemListDic.end() ? Color::White() : it->second->GetColor(themeItem);
}

std::optional<std::string> ThemeUIList::GetThemeSmallBG(const std::string& perviewPath) const {
  auto it = m_ThemeSmallBGDic.find(perviewPath);
  if (it == m_ThemeSmallBGDic.end()) return std::nullopt;
  return it->second;
}

void ThemeUIList::Register() {
  Resources::RegisterPrefab(Path, [](GameObject* parent) {
    GameObject* root = GameObject::Create("ThemeUIList", parent);
    auto* list = root->AddComponent<ThemeUIList>();
    for (int skin = 1; skin <= kThemeTypeCount; ++skin) {
      const std::string base = "ui/skin/skin" + std::to_string(skin) + "_";
      ThemeItemList items;
      items.m_CommonCircleBtn = base + "circle_btn.png";
      items.m_CommonFilletBtn = base + "fillet_btn.png";
      items.m_ZadaDialogBG = base + "dialog_bg.png";
      list->m_ThemeList.push_back(items);
    }
    for (int theme = 1; theme <= 10; ++theme)
      list->m_ThemeSmallBGList.push_back("ui/theme_bg_" + std::to_string(theme) + ".png");
    return root;
  });
}
