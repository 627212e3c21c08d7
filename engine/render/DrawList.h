#pragma once
// What a frame draws: textured, tinted triangles in render-target pixels (origin top-left, y down),
// in painter's order, with optional clip rectangles. World renderers and the canvas fill it; a
// backend turns it into pixels.

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <array>
#include <optional>
#include <vector>

namespace engine {

struct DrawVertex {
    Vec2 position;  // render-target pixels
    Vec2 uv;        // 0..1 of the texture
    Color color;    // multiplied with the texture (or the fill colour when untextured)
};

struct DrawBatch {
    const Texture* texture = nullptr;  // null: solid colour
    std::optional<Rect> clip;          // render-target pixels
    size_t firstIndex = 0;
    size_t indexCount = 0;
};

class DrawList {
public:
    void Clear();

    // A quad by its four corners (top-left, top-right, bottom-right, bottom-left) and its uv rect.
    void AddQuad(const Texture* texture, const std::array<Vec2, 4>& corners, Rect uv, Color color);
    // An axis-aligned rectangle with the whole uv rect.
    void AddRect(const Texture* texture, Rect rect, Rect uv, Color color);
    void AddTriangles(const Texture* texture, const std::vector<DrawVertex>& vertices, const std::vector<int>& indices);
    // Quads by their four vertices each (top-left, top-right, bottom-right, bottom-left), as
    // AddTriangles draws a quad's two triangles.
    void AddQuads(const Texture* texture, const DrawVertex* vertices, size_t quadCount);

    // Clips everything added until the matching PopClip; nested clips intersect.
    void PushClip(Rect rect);
    void PopClip();
    std::optional<Rect> CurrentClip() const { return clips_.empty() ? std::nullopt : std::optional<Rect>(clips_.back()); }

    const std::vector<DrawVertex>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    const std::vector<DrawBatch>& Batches() const { return batches_; }

private:
    DrawBatch& BatchFor(const Texture* texture);

    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawBatch> batches_;
    std::vector<Rect> clips_;
};

}  // namespace engine
