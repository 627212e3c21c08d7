#pragma once
// Turns a DrawList into pixels on the CPU. The window and the offscreen backends both draw through
// this one path, so a frame is the same pixels whichever way it is shown.
//
// Rules, so that results are exact and repeatable:
//   - a pixel is covered when its centre is inside a triangle (top-left rule: spans are [left,
//     right) and rows [top, bottom) at pixel centres), so two triangles sharing an edge never
//     blend a pixel twice;
//   - an axis-aligned textured rectangle is stretched over the whole pixels it covers (so it is
//     pixel-snapped); at one texel per pixel it is copied texel for texel (crisp text and
//     sprites), otherwise filtered bilinearly, as is anything rotated;
//   - textures are read premultiplied (so filtering never darkens transparent edges) and blended
//     source-over: out = src + dst * (1 - src.a), with the vertex colour multiplied in;
//   - the target is drawn in horizontal bands, each replaying the list in order, so bands can be
//     drawn side by side on several threads with the same result.

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// RGBA8 pixels in engine::Pixel byte order, row-major from the top-left.
struct RasterTarget {
    Pixel* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // pixels from the start of one row to the next
};

class SoftwareRasterizer {
public:
    // Fills the whole target with an opaque colour (a frame always starts opaque).
    static void Clear(const RasterTarget& target, Color color);

    // Draws every batch in order, on an opaque fill of clearFirst when given. Textures must stay
    // alive for the call.
    void Draw(const RasterTarget& target, const DrawList& list, std::optional<Color> clearFirst = std::nullopt);

    // Ends a frame: textures not drawn for kEvictAfterFrames frames leave the cache.
    void EndFrame();
    void ClearCache();
    size_t CachedTextureCount() const { return cache_.size(); }
    // How many times a texture was converted for drawing (for tests of the cache).
    uint64_t Conversions() const { return conversions_; }
    // Scaled rectangles drawn again at the same size reuse a filtered copy (the pixels are the
    // same either way; this only saves the filtering).
    size_t ResampledCount() const { return resampled_.size(); }

    // Bands of the target are drawn on up to this many threads (the calling one included); the
    // pixels do not depend on it. 0 (the default) means the processor count, at most 4.
    static void SetThreadCount(int threads);
    static int ThreadCount();

    static constexpr int64_t kEvictAfterFrames = 300;
    static constexpr int64_t kResampleEvictAfterFrames = 30;
    static constexpr size_t kResampleBudgetBytes = size_t(48) << 20;

    // A texture as the rasterizer reads it: premultiplied RGBA8 in Pixel byte order.
    struct Prepared {
        uint64_t id = 0;
        uint64_t version = 0;
        int width = 0;
        int height = 0;
        std::vector<uint32_t> texels;
        int64_t lastUsed = 0;
    };

    // A scaled rectangle's texture filtered to the pixels it covers, premultiplied.
    struct ResampleKey {
        uint64_t texture = 0, version = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texel coordinates at the left, top, right, bottom edges
        int width = 0, height = 0;
        bool operator==(const ResampleKey&) const = default;
    };
    struct ResampleKeyHash {
        size_t operator()(const ResampleKey& k) const;
    };
    struct Resampled {
        std::vector<uint32_t> texels;
        int width = 0, height = 0;
        int64_t lastUsed = 0;
    };

private:
    const Prepared* Prepare(const Texture* texture);
    const Resampled* FindOrResample(const ResampleKey& key, const Prepared& texture);

    std::unordered_map<const Texture*, Prepared> cache_;
    std::unordered_map<ResampleKey, Resampled, ResampleKeyHash> resampled_;
    std::unordered_set<ResampleKey, ResampleKeyHash> seen_, seenBefore_;
    size_t resampledBytes_ = 0;
    int64_t frame_ = 0;
    uint64_t conversions_ = 0;
};

}  // namespace engine
