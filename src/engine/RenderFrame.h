#pragma once
// The frame as a list of draw commands. Drawing code queues commands; Present compares the list
// with the previous frame's and rasterises only what changed: nothing when the two are equal
// (the last frame stays on screen), and on a software target only the changed rectangle.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine::Render::detail {

struct Command {
  enum Kind : uint8_t { kCopy, kCopyEx, kGeometry, kFill };
  SDL_Texture* texture = nullptr;
  SDL_Rect src{0, 0, 0, 0};
  SDL_FRect dst{0, 0, 0, 0};
  SDL_Rect clip{0, 0, 0, 0};
  int32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
  uint8_t kind = kCopy;
  uint8_t blend = SDL_BLENDMODE_BLEND;
  uint8_t flip = 0;
  uint8_t hasClip = 0;
  uint8_t r = 255, g = 255, b = 255, a = 255;  // colour modulation, or the fill colour
};

class FrameList {
 public:
  void Begin();
  // Queued with the current clip. A texture copy's colour is its modulation.
  void Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color color, SDL_BlendMode blend,
            int flip = 0);
  void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);
  void Fill(const SDL_FRect& rect, SDL_Color color, SDL_BlendMode blend);
  void SetClip(const SDL_Rect* clip);

  // Rasterises the frame. `preserved`: the target still holds the previous frame's pixels.
  // Returns false when nothing changed and nothing was drawn.
  bool Execute(SDL_Renderer* renderer, SDL_Surface* target, int width, int height, bool preserved);
  // The next frame is drawn in full (a texture was destroyed, the target was resized).
  void Invalidate() { m_valid = false; }
  size_t Size() const { return m_frames[m_current].commands.size(); }

 private:
  struct Frame {
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  };
  bool Same(const Frame& a, const Command& x, const Frame& b, const Command& y) const;
  SDL_Rect Bounds(const Frame& f, const Command& c) const;
  void Run(SDL_Renderer* renderer, SDL_Surface* target, const Frame& f, const Command& c, const SDL_Rect* damage);

  Frame m_frames[2];
  int m_current = 0;
  bool m_valid = false;  // the previous frame was drawn from m_frames[1 - m_current]
  bool m_hasClip = false;
  SDL_Rect m_clip{0, 0, 0, 0};
  int m_width = 0, m_height = 0;
};

// A translucent fill of a 32-bit surface, several times faster than SDL's blended fill.
void BlendFill(SDL_Surface* target, const SDL_Rect& rect, SDL_Color color);

}  // namespace engine::Render::detail
