/*
 * Works out the resource and data folders and remembers them in function-local statics. The
 * resource folder is settled on first access, the data folder on the first DataDir call that finds
 * it empty; the setters replace either.
 */
#include "engine/Paths.h"

#include <SDL.h>

#include <cstdlib>

namespace engine::Paths {
namespace {

std::filesystem::path& ResourceDirStorage() {
  static std::filesystem::path dir = [] {
    // A variable that is set but empty counts as unset, leaving the compiled-in path.
    if (const char* env = std::getenv("ZQ_RESOURCE_DIR"); env && *env) return std::filesystem::path(env);
    return std::filesystem::path(ZQ_RESOURCE_DIR);
  }();
  return dir;
}

std::filesystem::path& DataDirStorage() {
  static std::filesystem::path dir;
  return dir;
}

struct AppFolder {
  std::string organisation = "engine", application = "app";
};
AppFolder& Folder() {
  static AppFolder folder;
  return folder;
}

}  // namespace

const std::filesystem::path& ResourceDir() { return ResourceDirStorage(); }
void SetResourceDir(const std::filesystem::path& dir) { ResourceDirStorage() = dir; }

const std::filesystem::path& DataDir() {
  auto& dir = DataDirStorage();
  // Once filled, the folder is not worked out again, so a later SetAppFolder has no effect on it.
  if (dir.empty()) {
    if (const char* env = std::getenv("ZQ_DATA_DIR"); env && *env) {
      dir = env;
    } else if (char* pref = SDL_GetPrefPath(Folder().organisation.c_str(), Folder().application.c_str())) {
      dir = pref;
      SDL_free(pref);
    } else {
      dir = std::filesystem::temp_directory_path() / Folder().application;
    }
    std::error_code ec;
    // With an error_code a failure does not throw, and the path is returned regardless.
    std::filesystem::create_directories(dir, ec);
  }
  return dir;
}

void SetAppFolder(const std::string& organisation, const std::string& application) {
  Folder() = {organisation, application};
}

void SetDataDir(const std::filesystem::path& dir) {
  // A non-empty path here makes DataDir skip its own lookup.
  DataDirStorage() = dir;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
}

std::filesystem::path Resource(const std::string& relative) { return ResourceDir() / relative; }

}  // namespace engine::Paths
