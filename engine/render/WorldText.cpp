/*
 * Draws a label from a cached glyph layout. SetText only stores the string; Draw and LocalSize
 * both go through EnsureLayout, which rebuilds the layout when an input differs from the one it
 * was made from. The layout is in pixels, so both scale it back to world units, and Draw then
 * applies the object's transform and the camera.
 */
#include "engine/render/WorldText.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

void WorldText::SetText(std::string_view text) {
    text_ = Utf8::IsValid(text) ? std::string(text) : Utf8::Sanitize(text);
}

bool WorldText::EnsureLayout(const Camera& camera) {
    // Written as !(x > 0) so that NaN is refused as well as zero and negative sizes.
    if (text_.empty() || !(fontSize > 0)) return false;
    const float ppu = camera.PixelsPerUnit();
    if (!(ppu > 0) || !std::isfinite(ppu)) return false;
    // Whole pixel sizes keep slight zoom changes from forcing a new layout: fontSize 0.5 at 100.4
    // pixels per unit is 50.2, laid out at 50.
    const float pixels = std::clamp(std::round(fontSize * ppu), 1.0f, float(TextRenderer::kMaxPixelSize));
    TextRenderer& renderer = TextRenderer::I();
    if (!hasLayout_ || layoutText_ != text_ || layoutPixels_ != pixels || layoutBold_ != bold ||
        layoutLanguage_ != renderer.GetLanguage() || layoutGeneration_ != renderer.FontGeneration()) {
        TextStyle style;
        style.fontSize = pixels;
        style.bold = bold;
        style.color = Color::White();
        style.align = TextAlign::Center;
        style.verticalAlign = TextVerticalAlign::Top;
        style.wrap = false;
        style.richText = false;
        // Measuring first gives a box that fits the text, so the box's centre can serve as the
        // label's centre.
        Vec2 size = renderer.Measure(text_, style);
        layout_ = renderer.Layout(text_, style, {0, 0, size.x, size.y});
        layoutText_ = text_;
        layoutPixels_ = pixels;
        layoutBold_ = bold;
        layoutLanguage_ = renderer.GetLanguage();
        layoutGeneration_ = renderer.FontGeneration();
        hasLayout_ = true;
    }
    // A layout without glyphs stays cached too; callers just get false until an input changes.
    return !layout_.glyphs.empty();
}

Vec2 WorldText::LocalSize(const Camera& camera) {
    if (!EnsureLayout(camera)) return {};
    // Dividing by the size really used cancels the rounding and clamping above: 0.5 over 50 pixels
    // is 0.01 units per pixel, so the label keeps its world size.
    const float unitsPerPixel = fontSize / layoutPixels_;
    return layout_.size * unitsPerPixel;
}

void WorldText::Draw(DrawList& out, const Camera& camera) {
    if (color.a <= 0 || !EnsureLayout(camera)) return;
    const Affine2D m = transform().LocalToWorldMatrix();
    // A label scaled to nothing (the first frame of a pop-in) draws nothing.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-10f) return;

    const float unitsPerPixel = fontSize / layoutPixels_;
    const Vec2 centre = layout_.size * 0.5f;
    // Layout pixels (y down from the box's top-left) to local units (y up, centred).
    auto toScreen = [&](float px, float py, Vec2 offset) {
        // For a 100 x 40 layout at 0.01 units per pixel, the top-left pixel (0, 0) lands at (-0.5,
        // 0.2). The offset is added before the transform, so the outline scales and turns with the
        // text.
        Vec2 local{(px - centre.x) * unitsPerPixel + offset.x, (centre.y - py) * unitsPerPixel + offset.y};
        return camera.WorldToScreen(m.Apply(local));
    };
    auto drawLayout = [&](Vec2 offset, Color tint) {
        for (const TextGlyph& g : layout_.glyphs) {
            if (!g.texture || g.rect.w <= 0 || g.rect.h <= 0) continue;
            const Rect& r = g.rect;
            std::array<Vec2, 4> corners{toScreen(r.x, r.y, offset), toScreen(r.XMax(), r.y, offset),
                                        toScreen(r.XMax(), r.YMax(), offset), toScreen(r.x, r.YMax(), offset)};
            out.AddQuad(g.texture, corners, g.uv, g.color * tint);
        }
    };

    // The outline goes out first so that the text drawn last covers its inner part.
    if (outlineWidth > 0 && outlineColor.a > 0) {
        const Color ring = outlineColor.WithAlpha(outlineColor.a * color.a);
        const float screenWidth = outlineWidth * camera.PixelsPerUnit();
        // Two rings, so a thick outline stays closed round the corners of the letters.
        for (float radius : {outlineWidth, outlineWidth * 0.55f}) {
            // Thicker outlines need more copies to look round. At 100 pixels per unit the default
            // 0.05 is 5 pixels, giving 16 copies per ring and 32 in total. The object's own scale
            // is not counted.
            const int steps = screenWidth > 3 ? 16 : 8;
            for (int i = 0; i < steps; ++i) {
                const float a = float(i) * 2 * kPi / float(steps);
                drawLayout({std::cos(a) * radius, std::sin(a) * radius}, ring);
            }
        }
    }
    drawLayout({0, 0}, color);
}

}  // namespace engine
