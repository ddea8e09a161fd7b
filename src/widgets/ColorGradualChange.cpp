/*
 * Rewrites the mesh it is handed in one of two ways. With isMid set, each quad gains two vertices
 * in the target colour, halfway along its top and bottom edges, so the corners keep their own
 * colours and blend towards the middle. Otherwise the mesh is expanded to a triangle stream, and
 * each vertex is recoloured by its place within the bounds of the whole mesh.
 */
#include "widgets/ColorGradualChange.h"

#include <algorithm>
#include <vector>

using namespace engine;

namespace {

UIVertex Midpoint(const UIVertex& a, const UIVertex& b, const UIVertex& rest, Color color) {
  UIVertex v = rest;
  v.position = (a.position + b.position) * 0.5f;
  v.uv0 = (a.uv0 + b.uv0) * 0.5f;
  v.color = color;
  return v;
}

Color Blend(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void ColorGradualChange::ModifyMesh(VertexHelper& vh) {
  if (!IsActiveAndEnabled() || vh.currentVertCount() == 0) return;
  if (isMid) {
    // Quads of bottom-left, top-left, top-right, bottom-right become six vertices each.
    std::vector<UIVertex> quads = vh.Vertices();
    vh.Clear();
    for (size_t q = 0; q + 3 < quads.size(); q += 4) {
      const UIVertex &bl = quads[q], &tl = quads[q + 1], &tr = quads[q + 2], &br = quads[q + 3];
      const int base = vh.currentVertCount();
      vh.AddVert(bl);
      vh.AddVert(tl);
      vh.AddVert(Midpoint(tl, tr, bl, color));
      vh.AddVert(tr);
      vh.AddVert(br);
      vh.AddVert(Midpoint(bl, br, bl, color));
      // The midpoints are base + 2 (top) and base + 5 (bottom): two triangles cover the left half,
      // two the right.
      vh.AddTriangle(base + 0, base + 1, base + 2);
      vh.AddTriangle(base + 0, base + 2, base + 5);
      vh.AddTriangle(base + 2, base + 3, base + 4);
      vh.AddTriangle(base + 2, base + 4, base + 5);
    }
    return;
  }
  std::vector<UIVertex> stream;
  vh.GetUIVertexStream(stream);
  if (stream.empty()) return;
  float minX = stream[0].position.x, maxX = minX, minY = stream[0].position.y, maxY = minY;
  for (const UIVertex& v : stream) {
    minX = std::min(minX, v.position.x);
    maxX = std::max(maxX, v.position.x);
    minY = std::min(minY, v.position.y);
    maxY = std::max(maxY, v.position.y);
  }
  const Color start = stream[0].color;
  const bool vertical = mDirection == Direction::Vertical;
  const float span = vertical ? maxY - minY : maxX - minX;
  for (UIVertex& v : stream) {
    // A mesh flat along the gradient keeps the start colour.
    const float t = span > 0 ? ((vertical ? v.position.y - minY : v.position.x - minX) / span) : 0;
    // Only the first vertex's colour survives as the start. With x running from 10 to 110, a
    // vertex at 60 gets t = 0.5, an even mix.
    v.color = Blend(start, color, t);
  }
  vh.Clear();
  vh.AddUIVertexTriangleStream(stream);
}
