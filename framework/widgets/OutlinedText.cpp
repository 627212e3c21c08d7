#include "framework/widgets/OutlinedText.h"

#include "engine/render/DrawList.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace game {

using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

float ScaleOf(const engine::Affine2D& m) { return std::sqrt(m.a * m.a + m.b * m.b); }

Color Faded(Color c, float alpha, bool grey) {
    Color out = c.WithAlpha(c.a * alpha);
    return grey ? engine::ui::Desaturate(out) : out;
}

// One glyph as two triangles, coloured from `top` at the line's top to `bottom` at its foot.
void AddGlyph(engine::DrawList& list, const engine::TextGlyph& g, const engine::TextLine& line, Vec2 offset, Color top,
              Color bottom) {
    const Rect r{g.rect.x + offset.x, g.rect.y + offset.y, g.rect.w, g.rect.h};
    auto at = [&](float y) {
        float t = line.height > 0 ? std::clamp((y - offset.y - line.top) / line.height, 0.0f, 1.0f) : 0.0f;
        return Color::Lerp(top, bottom, t) * g.color;
    };
    Color upper = at(r.y), lower = at(r.YMax());
    std::vector<engine::DrawVertex> v{
        {{r.x, r.y}, {g.uv.x, g.uv.y}, upper},
        {{r.XMax(), r.y}, {g.uv.XMax(), g.uv.y}, upper},
        {{r.XMax(), r.YMax()}, {g.uv.XMax(), g.uv.YMax()}, lower},
        {{r.x, r.YMax()}, {g.uv.x, g.uv.YMax()}, lower},
    };
    static const std::vector<int> kQuad{0, 1, 2, 0, 2, 3};
    list.AddTriangles(g.texture, v, kQuad);
}

void DrawLayout(engine::DrawList& list, const engine::TextLayout& layout, Vec2 offset, Color top, Color bottom) {
    if (top.a <= 0 && bottom.a <= 0) return;
    for (const auto& g : layout.glyphs) {
        if (!g.texture || g.rect.w <= 0) continue;
        const engine::TextLine& line = layout.lines[std::min<size_t>(static_cast<size_t>(std::max(g.line, 0)),
                                                                     layout.lines.size() - 1)];
        AddGlyph(list, g, line, offset, top, bottom);
    }
}

}  // namespace

OutlinedText::OutlinedText() { SetRaycastTarget(false); }

void OutlinedText::SetText(std::string_view text) {
    // Shown, never trusted: bad bytes become U+FFFD.
    text_ = engine::Utf8::IsValid(text) ? std::string(text) : engine::Utf8::Sanitize(text);
}

void OutlinedText::Populate(const engine::ui::GraphicDrawContext& ctx) {
    if (text_.empty()) return;
    const float ppu = ScaleOf(ctx.toPixel);
    if (ppu <= 1e-4f) return;
    const Rect& r = ctx.rect;
    const Vec2 center = ctx.toPixel.Apply(r.Center());
    const Rect box{center.x - r.w * ppu * 0.5f, center.y - r.h * ppu * 0.5f, r.w * ppu, r.h * ppu};

    auto& renderer = engine::TextRenderer::I();
    CacheKey key{text_,
                 fontSize_ * ppu,
                 box.w,
                 box.h,
                 bold_,
                 wrap_,
                 richText_,
                 shrinkToFit_,
                 static_cast<int>(align_),
                 static_cast<int>(valign_),
                 renderer.GetLanguage(),
                 renderer.FontGeneration()};
    if (!cached_ || !(key == key_)) {
        engine::TextStyle style;
        style.fontSize = key.pixelSize;
        style.bold = bold_;
        style.color = Color::White();
        style.align = align_;
        style.verticalAlign = valign_;
        style.wrap = wrap_;
        style.richText = richText_;
        if (shrinkToFit_ && box.w > 0) {
            // The outline takes room on both sides too.
            float room = std::max(1.0f, box.w - 2 * outlineWidth_ * ppu);
            Vec2 size = renderer.Measure(text_, style, wrap_ ? room : 0);
            if (size.x > room) style.fontSize = std::max(1.0f, style.fontSize * room / size.x);
        }
        layout_ = renderer.Layout(text_, style, {0, 0, box.w, box.h});
        usedSize_ = style.fontSize / ppu;
        key_ = std::move(key);
        cached_ = true;
    }
    if (layout_.glyphs.empty() || layout_.lines.empty()) return;

    const bool grey = IsGrey();
    const float fade = ctx.alpha * Tint().a * GetColor().a;
    const Vec2 origin{box.x, box.y};

    if (shadow_.a > 0) {
        Vec2 drop{shadowOffset_.x * ppu, -shadowOffset_.y * ppu};
        Color c = Faded(shadow_, fade, grey);
        // A soft shadow: the outline's ring drawn faintly round the dropped copy.
        float soft = std::max(outlineWidth_, 2.0f) * ppu;
        Color ring = c.WithAlpha(c.a * 0.35f);
        for (int i = 0; i < 8; ++i) {
            float a = static_cast<float>(i) * engine::kPi / 4.0f;
            DrawLayout(ctx.list, layout_, origin + drop + Vec2{std::cos(a), std::sin(a)} * soft, ring, ring);
        }
        DrawLayout(ctx.list, layout_, origin + drop, c, c);
    }
    if (outlineWidth_ > 0) {
        Color c = Faded(outline_, fade, grey);
        float w = outlineWidth_ * ppu;
        // Two rings, so thick outlines stay round and closed.
        for (float radius : {w, w * 0.55f}) {
            int steps = radius > 3 ? 16 : 8;
            for (int i = 0; i < steps; ++i) {
                float a = static_cast<float>(i) * 2 * engine::kPi / static_cast<float>(steps);
                DrawLayout(ctx.list, layout_, origin + Vec2{std::cos(a), std::sin(a)} * radius, c, c);
            }
        }
    }
    Color tint = Tint();
    Color top = GetColor() * tint;
    Color bottom = bottom_ * tint;
    DrawLayout(ctx.list, layout_, origin, Faded(top.WithAlpha(1), fade, grey), Faded(bottom.WithAlpha(1), fade, grey));
}

}  // namespace game
