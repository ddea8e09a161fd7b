#pragma once
// Drawing state shared by the backend (Render.cpp) and the procedural shapes (RenderShapes.cpp).
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Render.h"

namespace engine::Render::detail {

struct State {
  bool ready = false;
  bool headless = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // headless target
  Vector2 pixels{540, 960};
  float scale = 0.5f;
  std::unordered_map<std::string, SDL_Texture*> textures;
  std::map<std::pair<bool, int>, TTF_Font*> fonts;
  std::vector<SDL_Rect> clips;
  std::vector<SDL_Vertex> vertices;  // reused scratch buffers
  std::vector<int> indices;
  std::vector<Vector2> outline;
  std::unordered_map<uint64_t, SDL_Texture*> shapes;
  // The frame's clear waits for the first draw: a full-screen opaque picture makes it needless.
  bool clearPending = false;
  SDL_Color clearColor{0, 0, 0, 255};
  Stats stats;
};

State& S();
SDL_Color ToSdl(Color c);
SDL_FPoint ToPixel(const Affine& toWorld, Vector2 local);
// Performs the frame's clear if no full-screen opaque picture has made it needless yet.
void FlushClear();
// Draws the scratch vertices and indices.
void Submit(SDL_Texture* texture);
// An unrotated picture as a plain copy; false when the transform rotates it.
bool CopyUpright(SDL_Texture* texture, const Affine& toWorld, const Rect& local, SDL_Color c, const Rect& t);

}  // namespace engine::Render::detail
