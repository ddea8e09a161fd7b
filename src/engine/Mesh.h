#pragma once
// Vertex meshes for interface graphics: an image builds its quad as a mesh, and mesh effects on
// the same object (IMeshModifier) rewrite it before it is drawn, in the order they were added.
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct UIVertex {
  Vector2 position;  // local units of the graphic
  Color color = Color::White();
  Vector2 uv0;       // texture coordinate, (0, 0) at the picture's top-left
};

class VertexHelper {
 public:
  int currentVertCount() const { return static_cast<int>(m_Vertices.size()); }
  int currentIndexCount() const { return static_cast<int>(m_Indices.size()); }
  void Clear() {
    m_Vertices.clear();
    m_Indices.clear();
  }
  void AddVert(const UIVertex& v) { m_Vertices.push_back(v); }
  void AddTriangle(int a, int b, int c) { m_Indices.insert(m_Indices.end(), {a, b, c}); }
  UIVertex& Vertex(int i) { return m_Vertices[static_cast<size_t>(i)]; }
  const std::vector<UIVertex>& Vertices() const { return m_Vertices; }
  const std::vector<int>& Indices() const { return m_Indices; }
  // The mesh as a list of triangles, three vertices each.
  void GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    for (int i : m_Indices) stream.push_back(m_Vertices[static_cast<size_t>(i)]);
  }
  // Replaces the mesh by a triangle list.
  void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    for (const UIVertex& v : stream) {
      m_Indices.push_back(currentVertCount());
      m_Vertices.push_back(v);
    }
  }

 private:
  std::vector<UIVertex> m_Vertices;
  std::vector<int> m_Indices;
};

// A component that rewrites the mesh of the graphic beside it each time it is built.
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(VertexHelper& vh) = 0;
};

// A picture's own mesh (its tight outline), in the picture's pixel units with y up.
struct SpriteMesh {
  std::vector<Vector2> vertices;
  std::vector<Vector2> uv;  // one per vertex
  std::vector<int> triangles;
  Rect bounds;
};

}  // namespace engine
