#include "framework/widgets/OutlinedText.h"

#include "engine/render/DrawList.h"
#include "engine/render/SoftwareRasterizer.h"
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

// One glyph's quad, coloured from `top` at the line's top to `bottom` at its foot.
void AddGlyph(OutlinedText::Quads& out, const engine::TextGlyph& g, const engine::TextLine& line, Vec2 offset,
              Color top, Color bottom) {
    const Rect r{g.rect.x + offset.x, g.rect.y + offset.y, g.rect.w, g.rect.h};
    auto at = [&](float y) {
        float t = line.height > 0 ? std::clamp((y - offset.y - line.top) / line.height, 0.0f, 1.0f) : 0.0f;
        return Color::Lerp(top, bottom, t) * g.color;
    };
    Color upper = at(r.y), lower = at(r.YMax());
    out.textures.push_back(g.texture);
    out.vertices.push_back({{r.x, r.y}, {g.uv.x, g.uv.y}, upper});
    out.vertices.push_back({{r.XMax(), r.y}, {g.uv.XMax(), g.uv.y}, upper});
    out.vertices.push_back({{r.XMax(), r.YMax()}, {g.uv.XMax(), g.uv.YMax()}, lower});
    out.vertices.push_back({{r.x, r.YMax()}, {g.uv.x, g.uv.YMax()}, lower});
}

void DrawLayout(OutlinedText::Quads& out, const engine::TextLayout& layout, Vec2 offset, Color top,
                Color bottom) {
    if (top.a <= 0 && bottom.a <= 0) return;
    for (const auto& g : layout.glyphs) {
        if (!g.texture || g.rect.w <= 0) continue;
        const engine::TextLine& line = layout.lines[std::min<size_t>(static_cast<size_t>(std::max(g.line, 0)),
                                                                     layout.lines.size() - 1)];
        AddGlyph(out, g, line, offset, top, bottom);
    }
}

// Quads of four vertices each; a run on one texture goes in as one batch, as quad by quad.
void AddRuns(engine::DrawList& list, const std::vector<const engine::Texture*>& textures,
             const std::vector<engine::DrawVertex>& vertices) {
    const size_t count = textures.size();
    for (size_t i = 0; i < count;) {
        size_t j = i + 1;
        while (j < count && textures[j] == textures[i]) ++j;
        list.AddQuads(textures[i], &vertices[i * 4], j - i);
        i = j;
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
        ++layoutSerial_;
    }
    if (layout_.glyphs.empty() || layout_.lines.empty()) return;

    const bool grey = IsGrey();
    const float fade = ctx.alpha * Tint().a * GetColor().a;
    const Vec2 origin{box.x, box.y};
    // Most frames draw a label exactly as the last one did: its quads are made again only when
    // something they depend on changed.
    const DrawKey draw{layoutSerial_, origin.x, origin.y, ppu,     fade,          grey,
                       GetColor(),    Tint(),   bottom_,  outline_, outlineWidth_, shadow_,
                       shadowOffset_};
    if (!quadsMade_ || !(draw == drawKey_)) {
        MakeQuads(origin, ppu, fade, grey);
        drawKey_ = draw;
        quadsMade_ = true;
        composed_ = false;
    }
    if (quads_.textures.empty()) return;
    // A label wholly outside what can be seen adds nothing (the map holds many of them).
    if (engine::ui::OutsideView(ctx.list, {bounds_.x0, bounds_.y0, bounds_.x1 - bounds_.x0, bounds_.y1 - bounds_.y0}))
        return;
    // The copies of the outline and the shadow are laid on each other once, into a picture of
    // their own at the same pixel phase, and the frame draws that picture one texel per pixel.
    if (!composed_) Compose();
    if (composed_) {
        ctx.list.AddRect(composite_.get(), compositeRect_, {0, 0, 1, 1}, Color::White());
        return;
    }
    // Too large to hold as a picture: the quads themselves.
    AddRuns(ctx.list, quads_.textures, quads_.vertices);
}

void OutlinedText::Compose() {
    const int x0 = int(std::floor(bounds_.x0)) - 1, y0 = int(std::floor(bounds_.y0)) - 1;
    const int x1 = int(std::ceil(bounds_.x1)) + 1, y1 = int(std::ceil(bounds_.y1)) + 1;
    const int64_t w = int64_t(x1) - x0, h = int64_t(y1) - y0;
    if (w <= 0 || h <= 0 || w * h > kMaxComposedPixels) {
        composite_.reset();
        return;
    }
    // Only whole pixels apart, so every copy covers and filters exactly as it would in the frame.
    engine::DrawList list;
    std::vector<engine::DrawVertex> moved(quads_.vertices);
    for (auto& v : moved) v.position = {v.position.x - float(x0), v.position.y - float(y0)};
    AddRuns(list, quads_.textures, moved);
    // Made again in place while its size holds: the frame reads it only after the canvas has
    // drawn, and a changed version tells it to look again.
    if (!composite_ || composite_->Width() != int(w) || composite_->Height() != int(h)) {
        composite_ = std::make_shared<engine::Texture>(int(w), int(h));
        composite_->name = "label";
    } else {
        std::fill(composite_->Pixels().begin(), composite_->Pixels().end(), engine::Pixel{0, 0, 0, 0});
    }
    static engine::SoftwareRasterizer composer;
    composer.Draw({composite_->Pixels().data(), int(w), int(h), int(w)}, list);
    composer.EndFrame();
    composite_->SetPremultiplied(true);
    composite_->MarkChanged();
    compositeRect_ = {float(x0), float(y0), float(w), float(h)};
    composed_ = true;
}

void OutlinedText::MakeQuads(Vec2 origin, float ppu, float fade, bool grey) {
    quads_.textures.clear();
    quads_.vertices.clear();
    MakeQuadList(origin, ppu, fade, grey);
    bounds_ = {0, 0, -1, -1};
    for (size_t k = 0; k < quads_.vertices.size(); ++k) {
        const Vec2 p = quads_.vertices[k].position;
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            // Nothing sensible to draw from.
            quads_.textures.clear();
            quads_.vertices.clear();
            return;
        }
        if (k == 0) bounds_ = {p.x, p.y, p.x, p.y};
        bounds_ = {std::min(bounds_.x0, p.x), std::min(bounds_.y0, p.y), std::max(bounds_.x1, p.x),
                   std::max(bounds_.y1, p.y)};
    }
}

void OutlinedText::MakeQuadList(Vec2 origin, float ppu, float fade, bool grey) {
    if (shadow_.a > 0) {
        Vec2 drop{shadowOffset_.x * ppu, -shadowOffset_.y * ppu};
        Color c = Faded(shadow_, fade, grey);
        // A soft shadow: the outline's ring drawn faintly round the dropped copy.
        float soft = std::max(outlineWidth_, 2.0f) * ppu;
        Color ring = c.WithAlpha(c.a * 0.35f);
        for (int i = 0; i < 8; ++i) {
            float a = static_cast<float>(i) * engine::kPi / 4.0f;
            DrawLayout(quads_, layout_, origin + drop + Vec2{std::cos(a), std::sin(a)} * soft, ring, ring);
        }
        DrawLayout(quads_, layout_, origin + drop, c, c);
    }
    if (outlineWidth_ > 0) {
        Color c = Faded(outline_, fade, grey);
        float w = outlineWidth_ * ppu;
        // Two rings, so thick outlines stay round and closed.
        for (float radius : {w, w * 0.55f}) {
            int steps = radius > 3 ? 16 : 8;
            for (int i = 0; i < steps; ++i) {
                float a = static_cast<float>(i) * 2 * engine::kPi / static_cast<float>(steps);
                DrawLayout(quads_, layout_, origin + Vec2{std::cos(a), std::sin(a)} * radius, c, c);
            }
        }
    }
    Color tint = Tint();
    Color top = GetColor() * tint;
    Color bottom = bottom_ * tint;
    DrawLayout(quads_, layout_, origin, Faded(top.WithAlpha(1), fade, grey), Faded(bottom.WithAlpha(1), fade, grey));
}

}  // namespace game
