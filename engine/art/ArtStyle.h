#pragma once
// The shared look of the procedural art: the palette and the recurring pieces (glossy spheres,
// white symbols with a navy outline, gold, wood) that keep every sprite in one style.

#include "engine/art/Painter.h"

namespace engine::art::style {

inline const Color kOutlineNavy = Rgb(0x2D3A66);
inline const Color kGoldLight = Rgb(0xFFE36B);
inline const Color kGold = Rgb(0xFFC21F);
inline const Color kGoldDark = Rgb(0xE58A00);
inline const Color kGoldOutline = Rgb(0x9A5600);
inline const Color kCream = Rgb(0xFFF7E8);
inline const Color kCreamDark = Rgb(0xF6E2C0);

// Colour of each ball colour id (0 red, 1 green, 2 blue, 3 orange, 4 pink, 5 sky, 6 yellow).
Color BallColour(int id);

// Shading of a lit sphere whose unlit colour comes from base (so stripes and splashes shade too).
Paint SpherePaint(Vec2 centre, float radius, Paint base);
// A glossy ball: shaded body, darker rim, specular highlight.
void Ball(Canvas& cv, Vec2 centre, float radius, Color base);
void Ball(Canvas& cv, Vec2 centre, float radius, Paint base, Color outline);
// The specular highlight alone (also laid over special balls).
void Highlight(Canvas& cv, Vec2 centre, float radius, float strength = 1.0f);
// A white symbol with a navy outline and a soft drop shadow; size is the icon's width.
void Glyph(Canvas& cv, const Shape& shape, float size, Color fill = Rgb(0xFFFFFF));
// A coloured object with a darker outline and a vertical gradient.
void Object(Canvas& cv, const Shape& shape, Color top, Color bottom, Color outline, float outlineWidth);
// Gold surfaces (coins, trims, trophies).
Paint GoldPaint(const Rect& area);

}  // namespace engine::art::style
