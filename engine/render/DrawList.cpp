/*
 * Collects a frame's triangles in one vertex array and one index array, cut into batches that
 * share a texture and clip. The Add methods get a batch from BatchFor, append to the arrays and
 * raise that batch's count. Only the last batch can grow, which keeps the painter's order.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    clips_.clear();
}

DrawBatch& DrawList::BatchFor(const Texture* texture) {
    auto clip = CurrentClip();
    if (!batches_.empty()) {
        auto& last = batches_.back();
        if (last.texture == texture && last.clip == clip) return last;
    }
    // The batch starts at the current end of indices_, so callers must fetch it before they append
    // indices.
    batches_.push_back({texture, clip, indices_.size(), 0});
    return batches_.back();
}

void DrawList::AddQuad(const Texture* texture, const std::array<Vec2, 4>& c, Rect uv, Color color) {
    auto& batch = BatchFor(texture);
    int base = static_cast<int>(vertices_.size());
    vertices_.push_back({c[0], {uv.x, uv.y}, color});
    vertices_.push_back({c[1], {uv.x + uv.w, uv.y}, color});
    vertices_.push_back({c[2], {uv.x + uv.w, uv.y + uv.h}, color});
    vertices_.push_back({c[3], {uv.x, uv.y + uv.h}, color});
    // With 8 vertices stored beforehand, base is 8 and the triangles are 8, 9, 10 and 8, 10, 11.
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    batch.indexCount += 6;
}

void DrawList::AddRect(const Texture* texture, Rect r, Rect uv, Color color) {
    AddQuad(texture, {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x + r.w, r.y + r.h}, Vec2{r.x, r.y + r.h}}, uv,
            color);
}

void DrawList::AddTriangles(const Texture* texture, const std::vector<DrawVertex>& vertices,
                            const std::vector<int>& indices) {
    auto& batch = BatchFor(texture);
    int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (int i : indices) indices_.push_back(base + i);
    batch.indexCount += indices.size();
}

void DrawList::AddQuads(const Texture* texture, const DrawVertex* vertices, size_t quadCount) {
    // Without this, BatchFor could open a batch that stays empty.
    if (quadCount == 0) return;
    auto& batch = BatchFor(texture);
    int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + quadCount * 4);
    for (size_t q = 0; q < quadCount; ++q, base += 4)
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    batch.indexCount += quadCount * 6;
}

void DrawList::PushClip(Rect r) {
    if (!clips_.empty()) {
        const Rect& o = clips_.back();
        float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        float x1 = std::min(r.XMax(), o.XMax()), y1 = std::min(r.YMax(), o.YMax());
        // Clips that do not overlap end at size zero, not below: x 0..10 inside 20..30 gives x0 =
        // 20, x1 = 10 and width 0.
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(r);
}

void DrawList::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

}  // namespace engine
