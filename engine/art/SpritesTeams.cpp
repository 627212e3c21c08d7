// Teams and competition: banners with their emblems, league badges, place medals and the
// ranking reward boxes, whose lids are separate sprites so that they can fly off.

#include "engine/art/ArtStyle.h"
#include "engine/art/SpriteCatalogue.h"

#include <cmath>
#include <cstdint>

namespace engine::art::detail {

using namespace style;

namespace {

// A metal finish: the gradient of a lit surface and the line around it.
struct Metal {
    // Order matters: the tables below fill these by position, and a swap of light and dark would
    // turn the lighting upside down.
    Color light, mid, dark, outline;
};

const Metal kBronze{Rgb(0xFFC79A), Rgb(0xDC8A50), Rgb(0xA8582C), Rgb(0x5E2A10)};
const Metal kSilver{Rgb(0xFFFFFF), Rgb(0xD2DAE6), Rgb(0x9098B0), Rgb(0x454E68)};
const Metal kGoldMetal{kGoldLight, kGold, kGoldDark, kGoldOutline};
const Metal kDiamond{Rgb(0xE0FCFF), Rgb(0x7ADCF8), Rgb(0x3A88E8), Rgb(0x1A347E)};

// Both ends of the gradient share one x, so it runs straight down and only the top and bottom of
// the rectangle count. GemStud relies on this and passes a rectangle one pixel wide.
Paint MetalPaint(const Metal& m, const Rect& a) {
    return Linear({a.x, a.y}, {a.x, a.YMax()}, {{0.0f, m.light}, {0.5f, m.mid}, {1.0f, m.dark}});
}

// The outline is a grown copy laid underneath, so it adds its width outside the shape and must be
// filled first. The gradient is fitted to the part's own bounds, so a small rivet band and a large
// shield both run from light to dark.
void MetalPart(Canvas& cv, const Shape& s, const Metal& m, float outline) {
    cv.Fill(Grow(s, outline), m.outline);
    cv.Fill(s, MetalPaint(m, s.bounds));
}

// The halo has faded to nothing at 1.3 times the radius, so it leaves no visible rim around the
// star. With r = 10 the halo reaches 13 and the star narrows to 2.4 between its points.
void Glint(Canvas& cv, Vec2 c, float r) {
    cv.Fill(Circle(c, r * 1.3f), Radial(c, r * 1.3f, {{0.0f, Rgb(0xFFFFFF, 0.7f)}, {1.0f, Rgb(0xFFFFFF, 0.0f)}}));
    cv.Fill(Star(c, 4, r, r * 0.24f), Rgb(0xFFFFFF));
}

// ---- team banners and emblems ----

struct BannerColours {
    uint32_t top, bottom, outline;
};

// A hanging banner with a swallowtail, on a gold rod. Its emblem goes at (64, 74).
void Banner(Canvas& cv, const BannerColours& c) {
    Color outline = Rgb(c.outline);
    // The two lower corners hang to y = 146 and the middle point stops at 122, which cuts a
    // swallowtail 24 deep.
    Shape cloth = Polygon({{22, 20}, {106, 20}, {106, 146}, {64, 122}, {22, 146}}, 6);
    cv.Shadow(cloth, {0, 6}, 9, Rgb(0x000000, 0.3f));
    Object(cv, cloth, Rgb(c.top), Rgb(c.bottom), outline, 4);
    // A fold down the middle and a stitched hem.
    cv.Fill(Intersect(cloth, RoundRect({64, 0, 42, 160}, 0)), Rgb(0x000000, 0.08f), 1.0f, Blend::Atop);
    cv.Fill(Outline(Grow(cloth, -8), 2.5f), Rgb(0xFFFFFF, 0.45f), 1.0f, Blend::Atop);
    cv.Fill(Intersect(cloth, RoundRect({30, 24, 12, 104}, 6)), Rgb(0xFFFFFF, 0.22f), 2.0f, Blend::Atop);
    // Shade cast by the rod. It covers y 20 to 34, but the rod drawn next hides it down to about
    // 27, so just a strip below the rod remains.
    cv.Fill(Intersect(cloth, RoundRect({0, 20, 128, 14}, 0)), Rgb(0x000000, 0.18f), 3.0f, Blend::Atop);
    Shape rod = RoundRect({12, 12, 104, 13}, 6.5f);
    cv.Fill(Grow(rod, 2.5f), kGoldOutline);
    cv.Fill(rod, GoldPaint(rod.bounds));
    // The knobs sit on the ends of the rod, x = 12 and 12 + 104, at its mid height 12 + 6.5. With
    // radius 8 and a 2.5 outline they reach from 1.5 to 126.5, which barely fits the 128 px frame;
    // a larger knob would be cut off.
    for (float x : {12.0f, 116.0f}) {
        Shape knob = Circle({x, 18.5f}, 8);
        cv.Fill(Grow(knob, 2.5f), kGoldOutline);
        cv.Fill(knob, Radial({x - 2, 16}, 10, {{0.0f, Rgb(0xFFF8C8)}, {1.0f, kGoldDark}}));
    }
    cv.Fill(RoundRect({20, 14, 88, 4}, 2), Rgb(0xFFFFFF, 0.5f));
}

Shape ShieldShape() {
    return Polygon({{18, 18}, {48, 10}, {78, 18}, {76, 50}, {48, 86}, {20, 50}}, 7);
}

Shape CrownShape() {
    Shape body = Polygon({{18, 66}, {12, 28}, {32, 46}, {48, 18}, {64, 46}, {84, 28}, {78, 66}}, 4);
    Shape band = RoundRect({16, 64, 64, 16}, 5);
    Shape tips = Union({Circle({12, 25}, 6), Circle({48, 15}, 6.5f), Circle({84, 25}, 6)});
    // The body reaches down to y = 66 and would run into the band, which starts at 64. Cutting
    // away y 60 to 66 leaves a gap of 4 between them, so the band reads as a separate piece in a
    // one-colour emblem.
    return Union({Subtract(body, RoundRect({10, 60, 76, 6}, 0)), band, tips});
}

Shape LightningShape() {
    std::vector<Vec2> pts{{54, 8}, {20, 54}, {44, 54}, {36, 88}, {76, 38}, {52, 38}, {64, 8}};
    return Polygon(pts, 3);
}

// Emblems are drawn at the size they take on a banner: centred at the banner's (64, 74), they
// sit inside its hem. The shapes above are laid out on a 96 px square.
constexpr int kEmblem = 72;

// Takes a function rather than a finished shape, so the geometry is built inside the drawing
// callback and not when the recipe is listed. The closure owns the function, since the parameter
// is gone by the time the recipe is drawn.
SpriteRecipe Emblem(std::string name, std::function<Shape()> shape) {
    return Recipe(std::move(name), kEmblem, kEmblem, [shape = std::move(shape)](Canvas& cv) {
        // 72 / 96 = 0.75, scaled about the origin, so the centre of the layout square at (48, 48)
        // lands on (36, 36), the centre of the frame.
        Glyph(cv, Scale(shape(), {0, 0}, float(kEmblem) / 96.0f), float(kEmblem));
    });
}

// ---- league badges ----

// A shield with laurel leaves behind it; the higher leagues get more leaves and a brighter rim.
void LeagueBadge(Canvas& cv, const Metal& m, uint32_t innerTop, uint32_t innerBottom, int tier) {
    Vec2 c{80, 80};
    // Leaves go down before the shield, which then covers their inner parts.
    for (float side : {-1.0f, 1.0f}) {
        // Tier 0 gets two leaves a side and tier 3 gets five, at 112, 138, 164, 190 and 216
        // degrees.
        for (int i = 0; i < 2 + tier; ++i) {
            // From under the point of the shield up its side.
            float a = 112.0f + 26.0f * float(i);
            // The leaves lie on a circle of radius 60 around (80, 84). As y grows downwards, 112
            // degrees is below the centre: the first pair lands near (57.5, 139.6) and (102.5,
            // 139.6). Past 180 degrees the sine turns negative and the leaves climb above the
            // centre.
            Vec2 p = c + Vec2{std::cos(a * kDeg2Rad) * -side, std::sin(a * kDeg2Rad)} * 60.0f + Vec2{0, 4};
            float tilt = side < 0 ? a + 112 : 68 - a;  // along the circle, leaning out, mirrored on the right
            MetalPart(cv, Rotate(Ellipse(p, 15, 7), p, tilt), m, 3);
            cv.Fill(Rotate(Segment(p + Vec2{-9, 0}, p + Vec2{9, 0}, 1.5f), p, tilt), m.outline, 1.0f, Blend::Atop);
        }
    }
    Shape shield = Polygon({{80, 14}, {132, 30}, {128, 92}, {80, 146}, {32, 92}, {28, 30}}, 12);
    cv.Shadow(shield, {0, 6}, 10, Rgb(0x000000, 0.35f));
    MetalPart(cv, shield, m, 4.5f);
    // The field is inset by 11 and its dark border takes back 2.5, which leaves about 8.5 of
    // bright metal as the rim.
    Shape inner = Grow(shield, -11);
    cv.Fill(Grow(inner, 2.5f), Shade(m.dark, 0.8f));
    cv.Fill(inner, Vertical(inner.bounds, Rgb(innerTop), Rgb(innerBottom)));
    // The field minus a copy of itself moved 6 down is a thin sliver along its upper edges.
    // Darkening that makes the field look sunk below the rim.
    cv.Fill(Subtract(inner, Translate(inner, {0, 6})), Rgb(0x000000, 0.3f), 2.0f, Blend::Atop);
    cv.Fill(Intersect(shield, Rotate(Ellipse({58, 40}, 34, 12), {58, 40}, -18)), Rgb(0xFFFFFF, 0.3f), 3.0f, Blend::Atop);
    if (tier < 3) {
        Shape star = Star({80, 80}, 5, 30, 14, 3);
        cv.Shadow(star, {0, 3}, 4, Rgb(0x000000, 0.35f));
        MetalPart(cv, star, m, 3);
        cv.Fill(Star({80, 78}, 5, 16, 8, 1.5f), Rgb(0xFFFFFF, 0.3f));
    } else {
        // A cut diamond: crown facets above the girdle, a pavilion down to the point.
        std::vector<Vec2> gem{{50, 70}, {64, 54}, {96, 54}, {110, 70}, {80, 108}};
        Shape g = Polygon(gem, 2);
        cv.Shadow(g, {0, 3}, 4, Rgb(0x000000, 0.35f));
        cv.Fill(Grow(g, 3), m.outline);
        // A base coat under the facets, so that a seam between two of them shows pale blue and not
        // the dark outline. The facets reuse the corners of the gem and share (72, 70) and (88,
        // 70) on the girdle, so moving a point means changing it in each polygon that uses it.
        cv.Fill(g, Rgb(0x6ACCF8));
        cv.Fill(Polygon({{50, 70}, {64, 54}, {72, 70}}), Rgb(0xB8F2FF));
        cv.Fill(Polygon({{64, 54}, {96, 54}, {88, 70}, {72, 70}}), Rgb(0xE4FCFF));
        cv.Fill(Polygon({{96, 54}, {110, 70}, {88, 70}}), Rgb(0x9AE4FF));
        cv.Fill(Polygon({{50, 70}, {72, 70}, {80, 108}}), Rgb(0x48A8F0));
        cv.Fill(Polygon({{72, 70}, {88, 70}, {80, 108}}), Rgb(0x8ADCFF));
        cv.Fill(Polygon({{88, 70}, {110, 70}, {80, 108}}), Rgb(0x2E7ED8));
        cv.Fill(Outline(g, 1.5f), Rgb(0xFFFFFF, 0.5f));
        Glint(cv, {98, 58}, 9);
    }
    // The tier in pips along the top of the rim.
    for (int i = 0; i < tier + 1; ++i) {
        // The pips are 14 apart and centred on x = 80 for each tier: tier 0 has one at 80, tier 2
        // has three at 66, 80 and 94.
        Vec2 p{80 + (float(i) - float(tier) * 0.5f) * 14, 24};
        cv.Fill(Circle(p, 4.5f), m.outline);
        cv.Fill(Circle(p, 3), Rgb(0xFFFFFF));
    }
    if (tier >= 2) Glint(cv, {122, 30}, 10);
}

// ---- place medals ----

Shape DigitShape(int digit, Vec2 c, float s, float w) {
    // Offsets are fractions of s around the centre c, while the stroke width w is absolute, so a
    // change of s alone also changes how heavy the digit looks.
    if (digit == 1)
        return Union(Polyline({{c.x - 0.16f * s, c.y - 0.2f * s}, {c.x + 0.04f * s, c.y - 0.34f * s}, {c.x + 0.04f * s, c.y + 0.34f * s}}, w),
                     Segment({c.x - 0.14f * s, c.y + 0.34f * s}, {c.x + 0.2f * s, c.y + 0.34f * s}, w));
    if (digit == 2) {
        Vec2 hook{c.x, c.y - 0.15f * s};
        float r = 0.19f * s;
        // The arc below stops at 385 degrees, a full turn plus 25, so this is the point where it
        // ends. The diagonal starts here; if one angle changes, the other must follow or the
        // stroke breaks.
        Vec2 end = hook + Vec2{std::cos(25 * kDeg2Rad), std::sin(25 * kDeg2Rad)} * r;
        return Union(Arc(hook, r, w, 195, 385), Polyline({end, {c.x - 0.2f * s, c.y + 0.33f * s}, {c.x + 0.22f * s, c.y + 0.33f * s}}, w));
    }
    // Any digit other than 1 and 2 is drawn as a 3. The upper arc ends at 450 degrees, its lowest
    // point, and the lower one starts at 270, its highest. These lie at 0.01 s and 0.02 s above
    // the centre, so the two strokes merge there.
    return Union(Arc({c.x, c.y - 0.17f * s}, 0.16f * s, w, 200, 450), Arc({c.x, c.y + 0.16f * s}, 0.18f * s, w, 270, 520));
}

void Medal(Canvas& cv, const Metal& m, uint32_t ribbon, int place) {
    Color rib = Rgb(ribbon), ribDark = Shade(rib, 0.7f), ribLine = Shade(rib, 0.4f);
    for (float side : {-1.0f, 1.0f}) {
        // Each strap runs 4 past the middle at its lower end, so the two cross. The right one is
        // drawn second and in the darker colour, which puts it in front. The rosette later hides
        // where they end.
        Shape strap = Polygon({{64 + side * 44, 4}, {64 + side * 20, 4}, {64 + side * -4, 78}, {64 + side * 22, 84}}, 3);
        Object(cv, strap, side < 0 ? rib : ribDark, ribDark, ribLine, 3);
        // The stripe follows the middle of the strap: 32 is halfway between 44 and 20 at the top,
        // and 9 is halfway between -4 and 22 at the bottom.
        cv.Fill(Intersect(strap, Segment({64 + side * 32, 0}, {64 + side * 9, 84}, 6)), Rgb(0xFFFFFF, 0.8f), 1.0f, Blend::Atop);
    }
    Vec2 c{64, 100};
    Shape rosette = Rosette(c, 49.5f, 3, 18);
    cv.Shadow(rosette, {0, 5}, 8, Rgb(0x000000, 0.35f));
    MetalPart(cv, rosette, m, 3.5f);
    cv.Fill(Circle(c, 38), m.outline);
    // This gradient runs the other way, dark at the top and light at the bottom, so the ring left
    // between radius 31 and 36 looks like a groove around the raised face.
    cv.Fill(Circle(c, 36), Linear(c - Vec2{0, 36}, c + Vec2{0, 36}, {{0.0f, m.dark}, {1.0f, m.light}}));
    cv.Fill(Circle(c, 31), MetalPaint(m, {c.x - 31, c.y - 31, 62, 62}));
    Shape digit = DigitShape(place, c + Vec2{0, 1}, 58, 11);
    cv.Fill(Translate(Grow(digit, 3), {0, 2}), Rgb(0x000000, 0.25f), 2);
    cv.Fill(Grow(digit, 3), m.outline);
    cv.Fill(digit, Vertical(digit.bounds, Rgb(0xFFFFFF), Lighten(m.mid, 0.4f)));
    cv.Fill(Intersect(Circle(c, 50), Rotate(Ellipse(c + Vec2{-18, -24}, 26, 10), c + Vec2{-18, -24}, -35)), Rgb(0xFFFFFF, 0.4f), 3.0f, Blend::Atop);
    if (place == 1) Glint(cv, {100, 68}, 11);
}

// ---- ranking reward boxes ----

// A box and its lid share one 192 x 160 frame: drawn at the same place they make the closed box.
struct BoxLook {
    // Face covers the body and the lid; band covers the straps, rim, plate and the knob or handle.
    Metal face;
    Metal band;
    // As 0 is the marker, pure black cannot serve as a gem colour. It also picks the lid's
    // fitting: a knob with a gem, or an arched handle without one.
    uint32_t gem;  // 0: a keyhole plate instead of a gem
    bool planks;
};

// The metals are copied in, so kGoldMetal, kSilver and kBronze must stay defined above these
// tables; namespace-scope objects in one source file are initialised from top to bottom.
const BoxLook kGoldBox{kGoldMetal, {Rgb(0xFF7A8A), Rgb(0xE8384E), Rgb(0xB01E36), Rgb(0x6A0E20)}, 0xFF2A4A, false};
const BoxLook kSilverBox{kSilver, {Rgb(0x8CC8FF), Rgb(0x3A8AF0), Rgb(0x2258C0), Rgb(0x12307A)}, 0x3A8CFF, false};
const BoxLook kBronzeBox{kBronze, {Rgb(0x9AE88A), Rgb(0x45B83F), Rgb(0x2A8A2E), Rgb(0x145018)}, 0x2FD07A, false};
const BoxLook kWoodBox{{Rgb(0xE09A58), Rgb(0xC07436), Rgb(0x8E4E20), Rgb(0x4E2410)},
                       {Rgb(0xE8ECF2), Rgb(0xB0B8C6), Rgb(0x7A8294), Rgb(0x3A404E)},
                       0,
                       true};

void Rivet(Canvas& cv, Vec2 p, const Metal& m) {
    cv.Fill(Circle(p, 4), m.outline);
    cv.Fill(Circle(p, 3), Radial(p + Vec2{-1, -1}, 4, {{0.0f, m.light}, {1.0f, m.dark}}));
}

// Discs stacked from the largest down, so each leaves a ring of the one before. For r = 10 the
// radii are 15 for the outline, 13.5 for the setting, 10 for the dark edge and 8.8 for the stone.
void GemStud(Canvas& cv, Vec2 p, float r, uint32_t colour, const Metal& setting) {
    cv.Fill(Circle(p, r + 5), setting.outline);
    cv.Fill(Circle(p, r + 3.5f), MetalPaint(setting, {p.x, p.y - r - 4, 1, 2 * r + 8}));
    Color c = Rgb(colour);
    cv.Fill(Circle(p, r), Shade(c, 0.5f));
    cv.Fill(Circle(p, r - 1.2f), Radial(p + Vec2{-r * 0.3f, -r * 0.35f}, r * 1.5f, {{0.0f, Lighten(c, 0.7f)}, {0.45f, c}, {1.0f, Shade(c, 0.7f)}}));
    cv.Fill(Circle(p + Vec2{-r * 0.35f, -r * 0.4f}, r * 0.3f), Rgb(0xFFFFFF, 0.9f), 1.2f);
}

void RankingBox(Canvas& cv, const BoxLook& b) {
    // The open top first: the back wall lit from inside.
    Shape mouth = Polygon({{38, 54}, {154, 54}, {164, 76}, {28, 76}}, 4);
    cv.Fill(Grow(mouth, 3.5f), b.face.outline);
    cv.Fill(mouth, Vertical(mouth.bounds, Shade(b.face.dark, 0.45f), Shade(b.face.dark, 0.25f)));
    cv.Fill(Intersect(mouth, RoundRect({28, 54, 136, 8}, 0)), Shade(b.face.mid, 0.75f));
    cv.Fill(Ellipse({96, 70}, 58, 9), Rgb(0xFFF0A0, 0.4f), 8, Blend::Atop);
    // The front starts at y = 72, above the lower edge of the mouth at 76, and the rim then covers
    // y 70 to 80. These overlaps hide the joint, so the three must be drawn in this order.
    Shape front = RoundRect({26, 72, 140, 80}, 12);
    cv.Shadow(front, {0, 6}, 10, Rgb(0x000000, 0.35f));
    MetalPart(cv, front, b.face, 4);
    if (b.planks)
        for (float y : {98.0f, 124.0f}) cv.Fill(Segment({30, y}, {162, y}, 2.5f), Rgb(0x6A3414, 0.6f), 1.0f, Blend::Atop);
    else
        cv.Fill(RoundRect({40, 80, 112, 8}, 4), Rgb(0xFFFFFF, 0.35f));
    // The lid uses the same two x positions, 52 either side of the middle, so that the straps line
    // up when the box is closed. Change both together.
    for (float x : {44.0f, 148.0f}) {
        Shape band = RoundRect({x - 9, 72, 18, 80}, 4);
        MetalPart(cv, band, b.band, 2.5f);
        for (float y : {82.0f, 142.0f}) Rivet(cv, {x, y}, b.band);
    }
    Shape rim = RoundRect({24, 70, 144, 10}, 4);
    MetalPart(cv, rim, b.band, 2.5f);
    if (b.gem != 0) {
        Shape plate = Star({96, 112}, 4, 30, 18, 4, 45);
        MetalPart(cv, plate, b.band, 3);
        GemStud(cv, {96, 112}, 10, b.gem, b.face);
    } else {
        Shape plate = RoundRect({80, 96, 32, 36}, 8);
        MetalPart(cv, plate, b.band, 3);
        cv.Fill(Union(Circle({96, 110}, 5), Polygon({{92, 112}, {100, 112}, {98.5f, 124}, {93.5f, 124}})), Rgb(0x2A2A34));
    }
}

void RankingLid(Canvas& cv, const BoxLook& b) {
    Shape top = Polygon({{40, 30}, {152, 30}, {170, 60}, {22, 60}}, 8);
    // The lip spans y 56 to 84 and is wider than the box, so at rest the lid hides the whole mouth
    // and the rim. A lid made smaller or shorter would let the lit inside show on a closed box.
    Shape lip = RoundRect({16, 56, 160, 28}, 9);
    Shape lid = Union(top, lip);
    cv.Shadow(lid, {0, 5}, 8, Rgb(0x000000, 0.35f));
    cv.Fill(Grow(lid, 4), b.face.outline);
    cv.Fill(top, Vertical(top.bounds, Lighten(b.face.light, 0.2f), b.face.mid));
    cv.Fill(lip, MetalPaint(b.face, lip.bounds));
    cv.Fill(Segment({22, 58}, {170, 58}, 2.5f), b.face.outline);
    if (b.planks) {
        for (float x : {76.0f, 116.0f}) cv.Fill(Segment({x, 34}, {x + (x - 96) * 0.25f, 56}, 2), Rgb(0x6A3414, 0.5f), 1.0f, Blend::Atop);
    } else {
        cv.Fill(Polygon({{50, 35}, {140, 35}, {146, 44}, {44, 44}}, 3), Rgb(0xFFFFFF, 0.35f));
    }
    for (float x : {44.0f, 148.0f}) {
        // Shifts the top of the strap towards the middle to match the narrowing lid: at x = 44 the
        // lean is -6.24, so the top edge moves right by that much, and at 148 it moves left.
        float lean = (x - 96) * 0.12f;
        // The slanted piece ends at y = 58 and the upright one begins at 56. The overlap joins
        // them into one shape, so no outline runs across the strap.
        Shape band = Union(Polygon({{x - 9 - lean, 30}, {x + 9 - lean, 30}, {x + 9, 58}, {x - 9, 58}}, 2), RoundRect({x - 9, 56, 18, 28}, 4));
        MetalPart(cv, band, b.band, 2.5f);
        Rivet(cv, {x, 72}, b.band);
    }
    cv.Fill(RoundRect({28, 62, 136, 5}, 2.5f), Rgb(0xFFFFFF, 0.35f));
    if (b.gem != 0) {
        GemStud(cv, {96, 70}, 8, b.gem, b.face);
        Shape knob = Ellipse({96, 30}, 16, 9);
        MetalPart(cv, knob, b.band, 2.5f);
        cv.Fill(Ellipse({92, 27}, 7, 3), Rgb(0xFFFFFF, 0.5f), 1.5f);
        Glint(cv, {150, 34}, 9);
    } else {
        // With y pointing down, 180 to 360 degrees is the upper half of the circle. Its ends fall
        // at x = 96 - 14 and 96 + 14, which is where the two rivets go.
        Shape handle = Arc({96, 30}, 14, 5, 180, 360);
        cv.Fill(Grow(handle, 2.5f), b.band.outline);
        cv.Fill(handle, MetalPaint(b.band, handle.bounds));
        for (float x : {82.0f, 110.0f}) Rivet(cv, {x, 31}, b.band);
    }
}

}  // namespace

void AddTeamSprites(std::vector<SpriteRecipe>& out) {
    const BannerColours banners[] = {
        {0xFF6A6A, 0xD82C40, 0x7A1020},  // red
        {0xFFB050, 0xF0700E, 0x8A3A00},  // orange
        {0xFFE870, 0xF0B814, 0x8A5A00},  // yellow
        {0x86E860, 0x38B336, 0x16601E},  // green
        {0x7AE0FF, 0x1EA8E0, 0x0A5078},  // sky
        {0x6C9CFF, 0x2A50D0, 0x102A78},  // blue
        {0xC08AF5, 0x7A3AD0, 0x3A1478},  // purple
    };
    // The count is written out by hand and must match the table above. Names start at 1, so the
    // first row becomes team_flag_1; reordering rows changes which colour a name gives.
    for (int i = 0; i < 7; ++i) {
        // Captured by value, because the table is local and the recipe's callback outlives this
        // function.
        BannerColours c = banners[i];
        out.push_back(Recipe("team_flag_" + std::to_string(i + 1), 128, 160, [c](Canvas& cv) { Banner(cv, c); }));
    }
    out.push_back(Emblem("team_emblem_1", [] { return Subtract(ShieldShape(), Outline(Grow(ShieldShape(), -9), 3)); }));
    out.push_back(Emblem("team_emblem_2", [] { return Star({48, 51}, 5, 40, 18, 4); }));
    out.push_back(Emblem("team_emblem_3", CrownShape));
    out.push_back(Emblem("team_emblem_4", LightningShape));

    out.push_back(Recipe("league_bronze", 160, 160, [](Canvas& cv) { LeagueBadge(cv, kBronze, 0x3AA09A, 0x16585A, 0); }));
    out.push_back(Recipe("league_silver", 160, 160, [](Canvas& cv) { LeagueBadge(cv, kSilver, 0x5A8AD8, 0x2E4E9A, 1); }));
    out.push_back(Recipe("league_gold", 160, 160, [](Canvas& cv) { LeagueBadge(cv, kGoldMetal, 0xE8485E, 0x9A1830, 2); }));
    out.push_back(Recipe("league_diamond", 160, 160, [](Canvas& cv) { LeagueBadge(cv, kDiamond, 0x7A4AD8, 0x3A1A8A, 3); }));

    out.push_back(Recipe("rank_badge_gold", 128, 160, [](Canvas& cv) { Medal(cv, kGoldMetal, 0xF0485A, 1); }));
    out.push_back(Recipe("rank_badge_silver", 128, 160, [](Canvas& cv) { Medal(cv, kSilver, 0x3A8AF0, 2); }));
    out.push_back(Recipe("rank_badge_bronze", 128, 160, [](Canvas& cv) { Medal(cv, kBronze, 0x45C43F, 3); }));

    const std::pair<const char*, const BoxLook*> boxes[] = {
        {"gold", &kGoldBox}, {"silver", &kSilverBox}, {"bronze", &kBronzeBox}, {"wood", &kWoodBox}};
    for (const auto& [name, look] : boxes) {
        // The lambdas copy a plain pointer, as structured bindings cannot be captured before
        // C++20. It stays valid after this function returns because the looks are namespace-scope
        // constants, unlike the local array that lists them.
        const BoxLook* b = look;
        out.push_back(Recipe(std::string("ranking_box_") + name, 192, 160, [b](Canvas& cv) { RankingBox(cv, *b); }));
        out.push_back(Recipe(std::string("ranking_box_") + name + "_lid", 192, 160, [b](Canvas& cv) { RankingLid(cv, *b); }));
    }
}

}  // namespace engine::art::detail
