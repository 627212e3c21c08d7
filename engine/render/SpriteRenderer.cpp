/*
 * Builds textured quads for world sprites: a rectangle laid out around the pivot in local units
 * goes through the object's matrix, then through the camera to the screen.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace engine {

Vec2 SpriteRenderer::LocalSize() const {
    if (size) return *size;
    return sprite ? sprite->WorldSize() : Vec2{};
}

void SpriteRenderer::Draw(DrawList& out, const Camera& camera) {
    if (!sprite) return;
    AddSprite(out, camera, *sprite, transform().LocalToWorldMatrix(), LocalSize(), color, flipX, flipY);
}

void SpriteRenderer::AddSprite(DrawList& out, const Camera& camera, const Sprite& sprite, const Affine2D& m, Vec2 size,
                               Color color, bool flipX, bool flipY) {
    if (size.x == 0 || size.y == 0 || color.a <= 0) return;
    float left = -sprite.pivot.x * size.x, right = left + size.x;
    float bottom = -sprite.pivot.y * size.y, top = bottom + size.y;
    // Swapping the edges while the uv order stays put mirrors the image about the pivot: pivot
    // 0.25 and width 4 give edges -1 and 3, which become 1 and -3.
    if (flipX) {
        left = -left;
        right = -right;
    }
    if (flipY) {
        top = -top;
        bottom = -bottom;
    }
    auto corner = [&](float x, float y) { return camera.WorldToScreen(m.Apply({x, y})); };
    std::array<Vec2, 4> corners{corner(left, top), corner(right, top), corner(right, bottom), corner(left, bottom)};
    const Texture* tex = sprite.texture.get();
    Rect uv{0, 0, 1, 1};
    // Without a usable texture size the division is skipped and uv stays the full 0 to 1.
    if (tex && tex->Width() > 0 && tex->Height() > 0) {
        float w = float(tex->Width()), h = float(tex->Height());
        uv = {sprite.rect.x / w, sprite.rect.y / h, sprite.rect.w / w, sprite.rect.h / h};
    }
    out.AddQuad(tex, corners, uv, color);
}

}  // namespace engine
