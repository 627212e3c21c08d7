#pragma once
// A sprite in the world: drawn at its object's transform, tinted, optionally mirrored or stretched
// to a size of its own.

#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldRenderer.h"

#include <optional>

namespace engine {

class SpriteRenderer : public WorldRenderer {
public:
    SpritePtr sprite;
    Color color = Color::White();
    bool flipX = false;  // mirrored about the pivot
    bool flipY = false;
    // World size that replaces the sprite's own (rect / pixelsPerUnit); the transform scales it.
    std::optional<Vec2> size;

    // The drawn size in local units, before the transform's scale.
    Vec2 LocalSize() const;
    void Draw(DrawList& out, const Camera& camera) override;

    // A sprite quad through a transform: pivot and size in local units (y up). A sprite without a
    // texture draws as a plain rectangle of the colour.
    static void AddSprite(DrawList& out, const Camera& camera, const Sprite& sprite, const Affine2D& localToWorld,
                          Vec2 size, Color color, bool flipX = false, bool flipY = false);
};

}  // namespace engine
