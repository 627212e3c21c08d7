#pragma once
// Pixels the game draws with: RGBA8 images kept on the CPU (the renderer uploads them on demand),
// and sprites that cut a rectangle out of a texture.

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Straight (not premultiplied) RGBA, 8 bits each, row-major from the top-left.
struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

class Texture {
public:
    Texture(int width, int height) : width_(width), height_(height), pixels_(size_t(width) * size_t(height)) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    Pixel& At(int x, int y) { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    const Pixel& At(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    std::vector<Pixel>& Pixels() { return pixels_; }
    const std::vector<Pixel>& Pixels() const { return pixels_; }

    // Bumped after the pixels change, so that the renderer uploads them again.
    uint64_t Version() const { return version_; }
    void MarkChanged() { ++version_; }

    std::string name;

private:
    int width_, height_;
    std::vector<Pixel> pixels_;
    uint64_t version_ = 1;
};

struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect rect;                 // in texture pixels, y down from the top-left
    Vec2 pivot{0.5f, 0.5f};    // 0..1 of the rect, y up
    float pixelsPerUnit = 100; // world size = rect size / pixelsPerUnit
    // Nine-slice borders in texture pixels (left, bottom, right, top); all 0 = plain stretch.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    std::string name;

    bool HasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }
    Vec2 WorldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
