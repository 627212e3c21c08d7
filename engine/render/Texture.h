#pragma once
// Pixels the game draws with: RGBA8 images kept on the CPU (the renderer uploads them on demand),
// and sprites that cut a rectangle out of a texture.

#include "engine/core/Math.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Straight (not premultiplied) RGBA, 8 bits each, row-major from the top-left.
struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

class Texture {
public:
    Texture(int width, int height)
        : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height), pixels_(size_t(width_) * size_t(height_)) {}
    // A copy is a different texture to the renderer: it gets its own id.
    Texture(const Texture& o) : name(o.name), width_(o.width_), height_(o.height_), pixels_(o.pixels_), version_(o.version_) {}
    Texture(Texture&& o) noexcept
        : name(std::move(o.name)), width_(o.width_), height_(o.height_), pixels_(std::move(o.pixels_)), version_(o.version_) {
        o.Emptied();
    }
    Texture& operator=(const Texture& o) {
        if (this != &o) Assign(o.name, o.width_, o.height_, o.pixels_, o.version_);
        return *this;
    }
    Texture& operator=(Texture&& o) noexcept {
        if (this != &o) {
            Assign(std::move(o.name), o.width_, o.height_, std::move(o.pixels_), o.version_);
            o.Emptied();
        }
        return *this;
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    Pixel& At(int x, int y) { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    const Pixel& At(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    std::vector<Pixel>& Pixels() { return pixels_; }
    const std::vector<Pixel>& Pixels() const { return pixels_; }

    // Bumped after the pixels change, so that the renderer uploads them again.
    uint64_t Version() const { return version_; }
    void MarkChanged() { ++version_; }

    // Unique for the life of the process, so that a cache keyed by address can tell a new
    // texture that happens to live where a destroyed one did.
    uint64_t Id() const { return id_; }

    std::string name;

private:
    static uint64_t NextId() {
        static std::atomic<uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
    // What a moved-from texture is left as: no pixels, and a new version so nothing stale is drawn.
    void Emptied() {
        width_ = height_ = 0;
        pixels_.clear();
        ++version_;
    }
    template <typename N, typename P>
    void Assign(N&& n, int w, int h, P&& p, uint64_t version) {
        name = std::forward<N>(n);
        width_ = w;
        height_ = h;
        pixels_ = std::forward<P>(p);
        version_ = version + 1;
        id_ = NextId();
    }

    int width_, height_;
    std::vector<Pixel> pixels_;
    uint64_t version_ = 1;
    uint64_t id_ = NextId();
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
