#pragma once
// Pixels the game draws with: RGBA8 images kept on the CPU (the renderer uploads them on demand),
// and sprites that cut a rectangle out of a texture.

#include "engine/core/Math.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// RGBA, 8 bits each, row-major from the top-left; straight (not premultiplied) unless the texture
// says otherwise.
struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

// x / 255 rounded, exact for 0 <= x <= 65535.
inline uint32_t DivideBy255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// A straight pixel with its colour multiplied by its alpha, as the rasterizer reads textures.
inline Pixel Premultiplied(Pixel p) {
    if (p.a == 255) return p;
    const uint32_t a = p.a;
    return {uint8_t(DivideBy255(p.r * a)), uint8_t(DivideBy255(p.g * a)), uint8_t(DivideBy255(p.b * a)), p.a};
}

// Textures are usually held by shared_ptr; the rasterizer keeps a premultiplied one alive while it
// reads it in place.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    Texture(int width, int height)
        : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height), pixels_(size_t(width_) * size_t(height_)) {}
    // A copy is a different texture to the renderer: it gets its own id.
    Texture(const Texture& o)
        : enable_shared_from_this(), name(o.name), width_(o.width_), height_(o.height_), pixels_(o.pixels_),
          version_(o.version_), premultiplied_(o.premultiplied_) {}
    Texture(Texture&& o) noexcept
        : enable_shared_from_this(), name(std::move(o.name)), width_(o.width_), height_(o.height_),
          pixels_(std::move(o.pixels_)), version_(o.version_), premultiplied_(o.premultiplied_) {
        o.Emptied();
    }
    Texture& operator=(const Texture& o) {
        if (this != &o) Assign(o.name, o.width_, o.height_, o.pixels_, o.version_, o.premultiplied_);
        return *this;
    }
    Texture& operator=(Texture&& o) noexcept {
        if (this != &o) {
            Assign(std::move(o.name), o.width_, o.height_, std::move(o.pixels_), o.version_, o.premultiplied_);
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

    // Whether the pixels hold premultiplied colour. The rasterizer reads such a texture where it
    // is instead of keeping a converted copy, so it suits pictures that never change once made
    // (the painted sprites): a full copy of a large atlas is a lot of memory on a phone.
    bool IsPremultiplied() const { return premultiplied_; }
    // Converts straight pixels to premultiplied ones, exactly as the rasterizer would on reading.
    void Premultiply() {
        if (premultiplied_) return;
        for (Pixel& p : pixels_) p = Premultiplied(p);
        premultiplied_ = true;
        MarkChanged();
    }
    // Says how the pixels are held, converting nothing (for pixels made premultiplied already).
    void SetPremultiplied(bool premultiplied) {
        if (premultiplied_ == premultiplied) return;
        premultiplied_ = premultiplied;
        MarkChanged();
    }
    // The straight colour of a pixel whichever way the texture holds it (premultiplied colour
    // comes back to within rounding).
    Pixel StraightAt(int x, int y) const {
        Pixel p = At(x, y);
        if (!premultiplied_ || p.a == 255) return p;
        if (p.a == 0) return {0, 0, 0, 0};
        auto un = [a = uint32_t(p.a)](uint8_t c) { return uint8_t(std::min<uint32_t>(255, (uint32_t(c) * 255 + a / 2) / a)); };
        return {un(p.r), un(p.g), un(p.b), p.a};
    }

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
        premultiplied_ = false;
        ++version_;
    }
    template <typename N, typename P>
    void Assign(N&& n, int w, int h, P&& p, uint64_t version, bool premultiplied) {
        name = std::forward<N>(n);
        width_ = w;
        height_ = h;
        pixels_ = std::forward<P>(p);
        version_ = version + 1;
        premultiplied_ = premultiplied;
        id_ = NextId();
    }

    int width_, height_;
    std::vector<Pixel> pixels_;
    uint64_t version_ = 1;
    uint64_t id_ = NextId();
    bool premultiplied_ = false;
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
