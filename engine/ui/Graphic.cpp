/*
 * Holds what the graphics share when they draw: a test that skips those out of view, the final
 * colour, and grey copies of textures. A graphic blends its colour, tint and group alpha into one
 * draw colour, and a grey one also swaps its texture for a cached grey copy. The cache is one
 * static map keyed by texture address, so graphics showing the same texture share a single copy.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <unordered_map>

namespace engine::ui {

void Graphic::Awake() { AttachPart(this); }
void Graphic::OnDestroy() { DetachPart(this); }

RectTransform* Graphic::GetRectTransform() const { return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr; }

bool OutsideView(const DrawList& list, const Rect& b) {
    const std::optional<Rect> clip = list.CurrentClip();
    const Rect view = clip ? *clip : Rect{0, 0, float(Screen::Width()), float(Screen::Height())};
    // A pixel is drawn when its centre is covered: a pixel's breadth of margin keeps it safe.
    return !(b.XMax() >= view.x - 1 && b.YMax() >= view.y - 1 && b.x <= view.XMax() + 1 && b.y <= view.YMax() + 1);
}

Rect PixelBoundsOf(const Affine2D& m, const Rect& r) {
    // All four corners are mapped, so a turned rectangle gets its enclosing box: a 10 x 10 square
    // turned by 45 degrees gives about 14.1 x 14.1.
    const Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.YMax()}), m.Apply({r.XMax(), r.YMax()}), m.Apply({r.XMax(), r.y})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

engine::Color Desaturate(engine::Color c) {
    float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {l, l, l, c.a};
}

engine::Color Graphic::DrawColor(float groupAlpha) const {
    engine::Color c = color_ * tint_;
    c.a *= groupAlpha;
    // Desaturating comes after the tint, so a coloured tint turns grey as well.
    return IsGrey() ? Desaturate(c) : c;
}

bool Graphic::HitTest(Vec2 localPoint) const {
    RectTransform* rt = GetRectTransform();
    return rt && rt->LocalRect().Contains(localPoint);
}

namespace {
// The weak pointer lets the source be freed while its entry is still in the map.
struct GreyEntry {
    std::weak_ptr<Texture> source;
    uint64_t version = 0;
    std::shared_ptr<Texture> grey;
};
std::unordered_map<const Texture*, GreyEntry>& GreyCache() {
    static std::unordered_map<const Texture*, GreyEntry> cache;
    return cache;
}
}  // namespace

const Texture* GreyTextureOf(const std::shared_ptr<Texture>& source) {
    if (!source) return nullptr;
    auto& cache = GreyCache();
    auto it = cache.find(source.get());
    if (it != cache.end()) {
        // The address alone proves nothing, since a new texture may reuse a freed one's address;
        // the locked pointer must match as well as the version.
        auto alive = it->second.source.lock();
        if (alive == source && it->second.version == source->Version()) return it->second.grey.get();
    }
    // Drop entries whose textures are gone, so the cache never outgrows the live textures.
    std::erase_if(cache, [](const auto& kv) { return kv.second.source.expired(); });
    auto grey = std::make_shared<Texture>(source->Width(), source->Height());
    grey->name = source->name + "#grey";
    const auto& src = source->Pixels();
    auto& dst = grey->Pixels();
    for (size_t i = 0; i < src.size(); ++i) {
        const Pixel& p = src[i];
        // Integer weights add up to 1000 and the 500 rounds to nearest: pure red 255 gives 76,
        // white stays 255.
        auto l = static_cast<uint8_t>((299 * p.r + 587 * p.g + 114 * p.b + 500) / 1000);
        dst[i] = {l, l, l, p.a};
    }
    // Grey is a weighted sum of the channels, so the grey of premultiplied colour is premultiplied.
    grey->SetPremultiplied(source->IsPremultiplied());
    auto& entry = cache[source.get()];
    // The entry owns the copy, so the plain pointer returned lasts until the entry is rebuilt or
    // erased.
    entry = {source, source->Version(), grey};
    return grey.get();
}

}  // namespace engine::ui
