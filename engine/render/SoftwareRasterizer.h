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
#include <memory>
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

// Target pixels [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    int64_t Area() const { return Empty() ? 0 : int64_t(x1 - x0) * int64_t(y1 - y0); }
    bool operator==(const PixelRect&) const = default;
};

class SoftwareRasterizer {
public:
    SoftwareRasterizer();
    ~SoftwareRasterizer();
    SoftwareRasterizer(const SoftwareRasterizer&) = delete;
    SoftwareRasterizer& operator=(const SoftwareRasterizer&) = delete;

    // Fills the whole target with an opaque colour (a frame always starts opaque).
    static void Clear(const RasterTarget& target, Color color);

    // Draws every batch in order, on an opaque fill of clearFirst when given. Textures must stay
    // alive for the call.
    void Draw(const RasterTarget& target, const DrawList& list, std::optional<Color> clearFirst = std::nullopt);

    // Frame by frame, drawing only what changed. TrackFrame works out what a frame draws and
    // where it differs from the frame tracked before it, and adds those pixels to the damage;
    // it rasterises nothing. DrawDamage then draws the damaged pixels of the last tracked frame
    // into a target that still holds the frame of the previous DrawDamage, so the target ends up
    // exactly as a full Draw on a clear of the background would leave it. Frames tracked without
    // a DrawDamage in between add up. TrackFrame keeps what it needs of the list and its textures,
    // so both may change or go before DrawDamage.
    void TrackFrame(int width, int height, const DrawList& list, Color background);
    // The rectangles drawn (empty when nothing changed). Returns at once when no frame is tracked.
    const std::vector<PixelRect>& DrawDamage(const RasterTarget& target);
    bool HasDamage() const { return tracked_ && (fullDamage_ || !damage_.empty()); }
    // The target's pixels are lost (a new surface or size): the next DrawDamage draws it whole.
    void Invalidate();
    // Pixels rasterised by the last Draw or DrawDamage.
    int64_t LastDrawnPixels() const { return lastDrawnPixels_; }
    // Past this many separate rectangles of damage, the closest ones are merged.
    static constexpr size_t kMaxDamageRects = 12;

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
    static constexpr size_t kResampleBudgetBytes = size_t(16) << 20;

    // A texture as the rasterizer reads it: premultiplied RGBA8 in Pixel byte order. A straight
    // texture is converted into texels; a premultiplied one is read where it is (data points into
    // it) and held alive by held, so a tracked frame can still draw it after its owner let it go.
    struct Prepared {
        uint64_t id = 0;
        uint64_t version = 0;
        int width = 0;
        int height = 0;
        const uint32_t* data = nullptr;
        std::vector<uint32_t> texels;
        std::shared_ptr<const Texture> held;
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
    struct Frame;  // what the first pass found in the list being drawn or tracked
    const Prepared* Prepare(const Texture* texture);
    const Prepared* PrepareLookup(const Texture* texture);
    // The filtered copy for a key, if made; make says whether it should be made when drawn.
    const Resampled* FindResampled(const ResampleKey& key, bool& make);
    const Resampled* Resample(const ResampleKey& key, const Prepared& texture);
    void Collect(int width, int height, const DrawList& list);
    // Brings the collected frame up to a list laid out as it was, noting the primitives worked
    // out again; false when the list is laid out otherwise (the frame is then collected whole).
    bool CollectChanges(int width, int height, const DrawList& list, std::vector<uint32_t>& changed);
    void Rasterize(const RasterTarget& target, const std::vector<PixelRect>& rects, std::optional<Color> fill);
    void AddDamage(PixelRect r);

    std::unique_ptr<Frame> collected_;
    // Tracking: the last tracked frame's signatures and where it differs from the last drawn one.
    std::vector<std::pair<uint64_t, PixelRect>> lastSignatures_;
    std::vector<PixelRect> damage_, drawn_;
    bool tracked_ = false, fullDamage_ = true;
    bool collectedTracked_ = false;  // what is collected is the last tracked frame
    int trackedWidth_ = 0, trackedHeight_ = 0;
    Color trackedBackground_;
    int64_t trackedFrame_ = -1;
    int64_t lastDrawnPixels_ = 0;

    std::unordered_map<const Texture*, Prepared> cache_;
    Prepared* lastPrepared_ = nullptr;  // the entry Prepare found last, for lastTexture_
    const Texture* lastTexture_ = nullptr;
    std::unordered_map<ResampleKey, Resampled, ResampleKeyHash> resampled_;
    std::unordered_set<ResampleKey, ResampleKeyHash> seen_, seenBefore_;
    size_t resampledBytes_ = 0;
    int64_t frame_ = 0;
    uint64_t conversions_ = 0;
};

}  // namespace engine
