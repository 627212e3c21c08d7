/*
 * Builds shaded, outlined pictures by stacking fills on a canvas, so the order of the calls
 * decides what ends up on top. A ball given a plain colour derives its outline from that colour
 * and hands over to the version that takes a paint, which shades the body point by point, rings it
 * and lays the highlight last. Most widths are fractions of the radius or size, many with a floor
 * so that small pictures keep a visible edge. No state is kept between calls.
 */
#include "engine/art/ArtStyle.h"

#include <cmath>

namespace engine::art::style {

Color BallColour(int id) {
    switch (id) {
        case 0: return Rgb(0xF23B3B);  // red
        case 1: return Rgb(0x45C43F);  // green
        case 2: return Rgb(0x2F66E6);  // blue
        case 3: return Rgb(0xFF7A18);  // orange
        case 4: return Rgb(0xF05BC6);  // pink
        case 5: return Rgb(0x2FCBF0);  // sky
        case 6: return Rgb(0xFFD42E);  // yellow
        default: return Rgb(0xB0B0B0);
    }
}

Paint SpherePaint(Vec2 c, float r, Paint base) {
    // Light from the upper left, slightly in front.
    const float lx = -0.48f, ly = -0.66f, lz = 0.58f;
    // Everything is captured by value, because the paint is evaluated after this function has
    // returned.
    return [c, r, base = std::move(base), lx, ly, lz](Vec2 p) {
        Color b = base(p);
        Color dark = Mix(Shade(b, 0.48f), Rgb(0x2A1050), 0.22f);
        Color light = Lighten(b, 0.45f);
        Vec2 q = (p - c) / r;
        // Points on the soft edge can lie just outside the circle; capping d2 at 1 keeps the root
        // for z real there.
        float d2 = std::min(Vec2::Dot(q, q), 1.0f);
        float d = std::sqrt(d2);
        float z = std::sqrt(1.0f - d2);
        float diff = q.x * lx + q.y * ly + z * lz;
        // Light begins at diff -0.35 and is full at 0.95. At the centre diff is 0.58, so t is 0.72
        // and the smoothing lifts it to 0.80: the whole base colour, then about 16% of the light
        // tone.
        float t = Clamp01((diff + 0.35f) / 1.3f);
        t = t * t * (3 - 2 * t);
        Color col = Mix(dark, b, std::min(1.0f, t * 1.5f));
        col = Mix(col, light, std::max(0.0f, t - 0.72f) / 0.28f * 0.55f);
        // Light bounced back from below keeps the dark side from going muddy.
        float bounce = Clamp01((q.y * 0.8f + q.x * 0.35f - 0.15f) / 0.7f) * Clamp01((d - 0.5f) / 0.4f);
        col = Mix(col, Lighten(b, 0.12f), bounce * 0.5f);
        float rim = Clamp01((d - 0.84f) / 0.16f);
        col = Mix(col, dark, rim * rim * 0.55f);
        col.a = b.a;
        return col;
    };
}

void Highlight(Canvas& cv, Vec2 c, float r, float strength) {
    Vec2 hc = c + Vec2{-0.28f * r, -0.45f * r};
    Shape h = Rotate(Ellipse(hc, 0.42f * r, 0.22f * r), hc, -30);
    cv.Fill(h,
            Linear(hc + Vec2{0, -0.22f * r}, hc + Vec2{0, 0.26f * r},
                   {{0.0f, Rgb(0xFFFFFF, 0.92f * strength)}, {1.0f, Rgb(0xFFFFFF, 0.05f * strength)}}),
            std::max(1.0f, r * 0.04f));
    cv.Fill(Circle(c + Vec2{-0.6f * r, -0.05f * r}, 0.07f * r), Rgb(0xFFFFFF, 0.75f * strength), 1.2f);
    cv.Fill(Arc(c, 0.8f * r, 0.09f * r, 25, 75), Rgb(0xFFFFFF, 0.25f * strength), std::max(1.0f, 0.07f * r));
}

void Ball(Canvas& cv, Vec2 c, float r, Paint base, Color outline) {
    Shape body = Circle(c, r);
    cv.Fill(body, SpherePaint(c, r, std::move(base)));
    cv.Fill(Outline(body, std::max(1.5f, r * 0.045f)), outline, 1.0f, Blend::Over, 0.9f);
    Highlight(cv, c, r);
}

void Ball(Canvas& cv, Vec2 c, float r, Color base) {
    Color outline = Mix(Shade(base, 0.42f), Rgb(0x200A40), 0.3f);
    Ball(cv, c, r, Solid(base), outline);
}

void Glyph(Canvas& cv, const Shape& shape, float size, Color fill) {
    // At size 100 the outline is 4.5 wide; below about 44 the floor of 2 takes over.
    float ow = std::max(2.0f, size * 0.045f);
    Shape outer = Grow(shape, ow);
    cv.Shadow(outer, {0, size * 0.035f}, size * 0.05f, Rgb(0x141B33, 0.35f));
    cv.Fill(outer, kOutlineNavy);
    Rect b = shape.bounds;
    cv.Fill(shape, Vertical(b, fill, Mix(fill, Rgb(0xC9D6EE), 0.6f)));
}

void Object(Canvas& cv, const Shape& shape, Color top, Color bottom, Color outline, float ow) {
    cv.Fill(Grow(shape, ow), outline);
    cv.Fill(shape, Vertical(shape.bounds, top, bottom));
}

Paint GoldPaint(const Rect& a) {
    return Linear({a.x, a.y}, {a.x, a.YMax()}, {{0.0f, kGoldLight}, {0.5f, kGold}, {1.0f, kGoldDark}});
}

}  // namespace engine::art::style
