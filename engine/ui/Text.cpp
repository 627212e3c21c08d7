/*
 * Measures, fits and draws a block of text by handing the text engine pixel sizes and converting
 * its answers back to canvas units. Drawing, layout and the caret all build their style through
 * StyleFor, so they agree on size and wrapping. Measure, FitSize and Populate each keep their last
 * result beside its inputs and redo the work when one differs. Populate also records the pixel
 * scale, which PixelsPerUnit then gives to later measurements.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/text/Utf8.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/TextBackend.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
// Rotation leaves this length unchanged: a quarter turn at scale 2 has a = 0 and b = 2 or -2, and
// still gives 2. One factor serves both axes, so the scale is taken to be uniform.
float ScaleOf(const Affine2D& m) { return std::sqrt(m.a * m.a + m.b * m.b); }

detail::TextStyle StyleFor(float size, float ppu, float wrapWidth, bool richText, float lineSpacing, Alignment a) {
    detail::TextStyle s;
    s.size = size * ppu;
    s.wrapWidth = wrapWidth > 0 ? wrapWidth * ppu : 0;
    s.richText = richText;
    s.lineSpacing = lineSpacing;
    // The enumerators must stay in rows of three: value 5 gives hAlign 2 and vAlign 1.
    int v = static_cast<int>(a);
    s.hAlign = v % 3;
    s.vAlign = v / 3;
    return s;
}
}  // namespace

struct Text::Cache {
    struct Measured {
        std::string text;
        detail::TextStyle style;
        Language language = Language::English;
        Vec2 size;
        bool valid = false;
    };
    Measured measured[3];  // unwrapped width, wrapped height, best-fit trials and extents
    std::string drawnText;
    detail::TextStyle drawnStyle;
    Rect drawnRect;
    detail::PreparedText prepared;
    bool drawnValid = false;
};

Text::Text() : cache_(std::make_unique<Cache>()) {}
// Defined here because the unique_ptr needs the complete Cache type to delete it.
Text::~Text() = default;

Vec2 Text::Measure(float size, float ppu, float wrapWidth, int slot) {
    detail::TextStyle style = StyleFor(size, ppu, wrapWidth, richText_, lineSpacing_, alignment_);
    // Each slot remembers one measurement, so the width and height passes of a layout don't push
    // each other out.
    auto& m = cache_->measured[slot];
    Language language = TextRenderer::I().GetLanguage();
    if (!m.valid || m.style != style || m.text != text_ || m.language != language) {
        m.text = text_;
        m.style = style;
        m.language = language;
        m.size = detail::TextEngine().Measure(text_, style);
        m.valid = true;
    }
    return m.size / ppu;
}

void Text::SetText(std::string_view text) {
    // Text from files and players is shown, never trusted: bad bytes become U+FFFD.
    text_ = Utf8::IsValid(text) ? std::string(text) : Utf8::Sanitize(text);
}

void Text::SetBestFitRange(float minSize, float maxSize) {
    minSize_ = std::max(1.0f, minSize);
    maxSize_ = std::max(minSize_, maxSize);
}

float Text::PixelsPerUnit() const {
    // The scale of the last drawing, else worked out from the tree.
    if (lastPixelsPerUnit_ > 0) return lastPixelsPerUnit_;
    RectTransform* rt = GetRectTransform();
    float s = rt ? ScaleOf(rt->LocalToPixelMatrix()) : 1.0f;
    // Measure divides by this value, so a collapsed scale falls back to 1.
    return s > 1e-4f ? s : 1.0f;
}

float Text::FitSize(Vec2 rectSize, float ppu) {
    if (!bestFit_) return fontSize_;
    int language = static_cast<int>(TextRenderer::I().GetLanguage());
    if (fit_.text == text_ && fit_.language == language && fit_.rectSize == rectSize && fit_.ppu == ppu && fit_.minSize == minSize_ &&
        fit_.maxSize == maxSize_ && fit_.wrap == wrap_ && fit_.richText == richText_ && fit_.lineSpacing == lineSpacing_)
        return fit_.result;
    auto fits = [&](float size) {
        Vec2 m = Measure(size, ppu, wrap_ ? rectSize.x : 0, 2);
        return m.x <= rectSize.x + 0.5f && m.y <= rectSize.y + 0.5f;
    };
    // Whole sizes; the largest that fits, the minimum when none does.
    int lo = static_cast<int>(std::ceil(minSize_)), hi = static_cast<int>(std::floor(maxSize_));
    // Binary search, relying on a larger size not fitting once a smaller one fails. For 10 to 40
    // it tries 25; if that fits, 33; if that fails, 29.
    int best = lo;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        if (fits(static_cast<float>(mid))) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    fit_ = {text_, language, rectSize, ppu, minSize_, maxSize_, lineSpacing_, wrap_, richText_, static_cast<float>(best)};
    return fit_.result;
}

float Text::UsedFontSize() {
    RectTransform* rt = GetRectTransform();
    if (!bestFit_ || !rt) return fontSize_;
    return FitSize(rt->Size(), PixelsPerUnit());
}

Vec2 Text::TextExtent() {
    RectTransform* rt = GetRectTransform();
    float ppu = PixelsPerUnit();
    float width = rt && wrap_ ? rt->Size().x : 0;
    // Best-fit trials share slot 2, but they finish before this measurement starts, so the slot
    // ends up holding the size used.
    return Measure(UsedFontSize(), ppu, width, 2);
}

Rect Text::CaretRect() {
    RectTransform* rt = GetRectTransform();
    if (!rt) return {};
    Affine2D toPixel = rt->LocalToPixelMatrix();
    float ppu = ScaleOf(toPixel);
    if (ppu <= 1e-4f) return {};
    Rect local = rt->LocalRect();
    // The same upright pixel rectangle the drawing uses, then back to local space.
    Vec2 center = toPixel.Apply(local.Center());
    Rect pixelRect{center.x - local.w * ppu * 0.5f, center.y - local.h * ppu * 0.5f, local.w * ppu, local.h * ppu};
    detail::TextStyle style = StyleFor(UsedFontSize(), ppu, wrap_ ? local.w : 0, richText_, lineSpacing_, alignment_);
    Rect caret = detail::TextEngine().CaretAtEnd(text_, style, pixelRect);
    // Pixel (top-left, y down) to local (lower-left, y up).
    float x = local.x + (caret.x - pixelRect.x) / ppu;
    // With the local top at 50 and a scale of 2, a caret 20 pixels down has its top at 40; if it
    // is 30 pixels tall, h is 15 and the returned corner is at y = 25.
    float top = local.YMax() - (caret.y - pixelRect.y) / ppu;
    float h = caret.h / ppu;
    return {x, top - h, caret.w / ppu, h};
}

void Text::Populate(const GraphicDrawContext& ctx) {
    if (text_.empty()) return;
    Color color = DrawColor(ctx.alpha);
    if (color.a <= 0) return;
    float ppu = ScaleOf(ctx.toPixel);
    if (ppu <= 1e-4f) return;
    lastPixelsPerUnit_ = ppu;
    const Rect& r = ctx.rect;
    Vec2 center = ctx.toPixel.Apply(r.Center());
    Rect pixelRect{center.x - r.w * ppu * 0.5f, center.y - r.h * ppu * 0.5f, r.w * ppu, r.h * ppu};
    float size = bestFit_ ? FitSize(r.Size(), ppu) : fontSize_;
    detail::TextStyle style = StyleFor(size, ppu, wrap_ ? r.w : 0, richText_, lineSpacing_, alignment_);
    // The block is laid out in opaque colour and faded by the tint, so fades keep the layout.
    style.color = color.WithAlpha(1);
    auto& engine = detail::TextEngine();
    Cache& c = *cache_;
    // The engine can drop a prepared block even when nothing here changed. It is asked last, so it
    // is not queried about a block that was never prepared.
    if (!c.drawnValid || c.drawnStyle != style || c.drawnRect != pixelRect || c.drawnText != text_ ||
        !engine.StillValid(c.prepared)) {
        engine.Prepare(text_, style, pixelRect, c.prepared);
        c.drawnText = text_;
        c.drawnStyle = style;
        c.drawnRect = pixelRect;
        c.drawnValid = true;
    }
    // The glyph colours are already in the block, so the tint is white and carries just the fade.
    engine.Draw(ctx.list, c.prepared, {1, 1, 1, color.a});
}

void Text::CalculateLayoutInputs(int axis) {
    RectTransform* rt = GetRectTransform();
    float ppu = PixelsPerUnit();
    if (axis == 0) {
        // Both axes use fontSize_, not the fitted size, which depends on the very rectangle the
        // layout is working out. The height wraps at the current width, so the width must be
        // settled before axis 1 is asked for.
        preferred_[0] = Measure(fontSize_, ppu, 0, 0).x;
    } else {
        float width = rt && wrap_ ? rt->Size().x : 0;
        preferred_[1] = Measure(fontSize_, ppu, width, 1).y;
    }
}

}  // namespace engine::ui
