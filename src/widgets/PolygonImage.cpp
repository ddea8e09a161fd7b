/*
 * Replaces an image's four-vertex quad with the sprite's own mesh, scaled from the sprite's bounds
 * to the quad's corners. The image is looked up on first use, and the quad stays untouched if a
 * check fails.
 */
#include "widgets/PolygonImage.h"

using namespace engine;

void PolygonImage::ModifyMesh(VertexHelper& vh) {
  if (!image) image = gameObject()->GetComponent<Image>();
  if (!IsActiveAndEnabled() || !image || image->fillMethod != FillMethod::None || image->sprite.empty()) return;
  const SpriteMesh* mesh = image->spriteMesh.get();
  if (!mesh || mesh->triangles.size() == 6 || vh.currentVertCount() != 4) return;
  // Guards the divisions by the bounds and the lookup of one uv per vertex below.
  if (mesh->bounds.width <= 0 || mesh->bounds.height <= 0 || mesh->uv.size() != mesh->vertices.size()) return;
  // Corner 0 is the bottom-left, corner 2 the top-right.
  const Vector2 c0 = vh.Vertex(0).position, c2 = vh.Vertex(2).position;
  const Vector2 centre{mesh->bounds.x + mesh->bounds.width / 2, mesh->bounds.y + mesh->bounds.height / 2};
  const Color color = image->color;
  vh.Clear();
  for (size_t i = 0; i < mesh->vertices.size(); ++i) {
    const Vector2 v = mesh->vertices[i];
    // Maps the bounds to 0..1: with x = 10 and width 40, a vertex at 20 gives 0.25.
    const float tx = (v.x - centre.x) / mesh->bounds.width + 0.5f;
    const float ty = (v.y - centre.y) / mesh->bounds.height + 0.5f;
    vh.AddVert({{c0.x + (c2.x - c0.x) * tx, c0.y + (c2.y - c0.y) * ty}, color, mesh->uv[i]});
  }
  for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3)
    vh.AddTriangle(mesh->triangles[t], mesh->triangles[t + 1], mesh->triangles[t + 2]);
}
