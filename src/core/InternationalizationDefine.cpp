/*
 * Reads the settings on every call, and ShareApp is put together from ShareSubject and PlayStore,
 * so a change to either shows in the shared text.
 */
#include "core/InternationalizationDefine.h"

#include "engine/Settings.h"

std::string InternationalizationDefine::ShareApp() { return ShareSubject() + " is so amazing! Try it: " + PlayStore(); }

std::string InternationalizationDefine::ShareSubject() { return engine::Settings::GetString("product_name"); }

std::string InternationalizationDefine::PlayStore() {
  std::string url = engine::Settings::GetString("store_listing_url");
  // An address that already has a query is extended with "&"; otherwise "?" starts one.
  url += url.find('?') == std::string::npos ? "?id=" : "&id=";
  return url + engine::Settings::GetString("package_name");
}

std::string InternationalizationDefine::appLink() { return engine::Settings::GetString("app_link"); }
