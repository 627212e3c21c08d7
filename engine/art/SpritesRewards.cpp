// Stars, coins, chests and the other rewards and objects of the menus.

#include "engine/art/ArtStyle.h"
#include "engine/art/SpriteCatalogue.h"

#include <cmath>

namespace engine::art::detail {

using namespace style;

namespace {

// Blends Atop, so the highlight appears only where something is already painted; call it after
// filling the object. The soft edge is 30 percent of ry but at least 1.5 pixels: ry 9 gives 2.7,
// ry 5 gives 1.5.
void Shine(Canvas& cv, Vec2 c, float rx, float ry, float angle, float alpha) {
    cv.Fill(Rotate(Ellipse(c, rx, ry), c, angle), Rgb(0xFFFFFF, alpha), std::max(1.5f, ry * 0.3f), Blend::Atop);
}

void Twinkle(Canvas& cv, Vec2 c, float r) {
    cv.Fill(Circle(c, r), Radial(c, r, {{0.0f, Rgb(0xFFFFFF, 0.6f)}, {1.0f, Rgb(0xFFFFFF, 0.0f)}}));
    cv.Fill(Star(c, 4, r, r * 0.22f), Rgb(0xFFFFFF));
}

// Every offset, radius and outline is a fraction of R, so one routine serves the large star and
// the small one: the outline is 5.4 pixels at R 72 and 2.1 at R 28.
void StarShape(Canvas& cv, Vec2 c, float R, bool full) {
    Shape s = Star(c, 5, R, R * 0.5f, R * 0.09f);
    cv.Shadow(s, {0, R * 0.07f}, R * 0.1f, Rgb(0x3A1A00, full ? 0.3f : 0.2f));
    if (full) {
        cv.Fill(Grow(s, R * 0.075f), Rgb(0xB85A00));
        // The gradient ends at 0.8 R because a five-pointed star standing on two points reaches
        // only about 0.81 R below its centre. Ending it at R would cut off the darkest tone.
        cv.Fill(s, Linear(c - Vec2{0, R}, c + Vec2{0, R * 0.8f},
                          {{0.0f, Rgb(0xFFF47E)}, {0.5f, Rgb(0xFFC21A)}, {1.0f, Rgb(0xFF9500)}}));
        cv.Fill(Star(c + Vec2{0, -R * 0.05f}, 5, R * 0.58f, R * 0.29f, R * 0.05f), Rgb(0xFFF7B8, 0.45f));
        Shine(cv, c + Vec2{-R * 0.3f, -R * 0.22f}, R * 0.22f, R * 0.1f, -35, 0.7f);
    } else {
        cv.Fill(Grow(s, R * 0.075f), Rgb(0x3C3160));
        cv.Fill(s, Linear(c - Vec2{0, R}, c + Vec2{0, R * 0.8f}, {{0.0f, Rgb(0x5C4E86)}, {1.0f, Rgb(0x8A7DB4)}}));
        // Inner shadow along the top makes the slot look carved in.
        cv.Fill(Subtract(s, Translate(s, {0, R * 0.08f})), Rgb(0x2A2048, 0.5f), 1.5f, Blend::Atop);
    }
}

// Paints from the rim inwards and adds no shadow, because coins are also drawn inside other
// pictures. A caller that wants a shadow paints it first, as the coin sprites do.
void Coin(Canvas& cv, Vec2 c, float r) {
    cv.Fill(Circle(c, r), Rgb(0xA85E00));
    cv.Fill(Circle(c, r * 0.91f), Linear(c - Vec2{0, r}, c + Vec2{0, r}, {{0.0f, Rgb(0xFFEA7A)}, {0.55f, Rgb(0xFFC21F)}, {1.0f, Rgb(0xE88A00)}}));
    cv.Fill(Ring(c, r * 0.7f, r * 0.06f), Rgb(0xC87400, 0.8f));
    cv.Fill(Circle(c, r * 0.67f), Linear(c - Vec2{0, r}, c + Vec2{0, r}, {{0.0f, Rgb(0xFFD84A)}, {1.0f, Rgb(0xFFB21A)}}));
    Shape star = Star(c + Vec2{0, r * 0.03f}, 5, r * 0.42f, r * 0.2f, r * 0.04f);
    // A pale copy shifted up and to the left goes under the darker star, leaving a thin light edge
    // that makes the emblem look embossed.
    cv.Fill(Translate(star, {-r * 0.03f, -r * 0.04f}), Rgb(0xFFF3B0));
    cv.Fill(star, Rgb(0xE58A00));
    // The glint is a slanted bar 2.4 r long, longer than the coin is wide. Atop keeps its ends
    // from being painted on empty canvas.
    cv.Fill(Rotate(RoundRect({c.x - r * 0.12f, c.y - r * 1.2f, r * 0.24f, r * 2.4f}, 0), c, 35), Rgb(0xFFFFFF, 0.3f), 2.0f, Blend::Atop);
}

// A coin seen from above at an angle: an edge and a face.
void FlatCoin(Canvas& cv, Vec2 c, float rx) {
    // The vertical radius and the thickness follow from rx: 36 gives about 15.1 and 7.2. Insets of
    // 2.5 are subtracted from ry further down, so rx has to stay above about 6.
    float ry = rx * 0.42f, edge = rx * 0.2f;
    // The side of the coin is a lower ellipse plus a rectangle that joins it to the face. The
    // rectangle is needed because the two ellipses alone would leave notches at the left and
    // right.
    cv.Fill(Union(Ellipse(c + Vec2{0, edge}, rx, ry), RoundRect({c.x - rx, c.y, 2 * rx, edge}, 0)), Rgb(0xA85E00));
    cv.Fill(Union(Ellipse(c + Vec2{0, edge}, rx - 2.5f, ry - 2.5f), RoundRect({c.x - rx + 2.5f, c.y, 2 * rx - 5, edge}, 0)),
            Rgb(0xE08A00));
    cv.Fill(Ellipse(c, rx, ry), Rgb(0xA85E00));
    cv.Fill(Ellipse(c, rx - 2.5f, ry - 2.5f), Linear(c - Vec2{0, ry}, c + Vec2{0, ry}, {{0.0f, Rgb(0xFFEA7A)}, {1.0f, Rgb(0xFFC21F)}}));
    cv.Fill(Ellipse(c, rx * 0.62f, ry * 0.58f), Rgb(0xE59A10, 0.5f));
}

struct Wood {
    // The first two colours shade the body from top to bottom. Both woods give plank an opacity of
    // 0.6, so the grooves darken the wood instead of replacing its colour.
    Color top, bottom, outline, plank;
};

void ChestBody(Canvas& cv, const Wood& w, float top) {
    // The bottom edge is fixed at y 150 and top sets the height: 78, as both chests pass, gives 72
    // pixels. A value of 150 or more would leave no body.
    Shape body = RoundRect({22, top, 148, 150 - top}, 12);
    cv.Shadow(body, {0, 6}, 10, Rgb(0x000000, 0.3f));
    Object(cv, body, w.top, w.bottom, w.outline, 4);
    for (float x : {60.0f, 96.0f, 132.0f})
        cv.Fill(Segment({x, top + 4}, {x, 146}, 2.5f), w.plank, 1.0f, Blend::Atop);
    // The straps lie symmetrically about x 96, from 30 to 44 and from 148 to 162. ChestClosed
    // repeats these positions on the lid so that the straps run on without a step.
    for (float x : {30.0f, 148.0f}) {
        Shape band = RoundRect({x, top, 14, 150 - top}, 4);
        cv.Fill(Grow(band, 2), kGoldOutline);
        cv.Fill(band, GoldPaint(band.bounds));
    }
}

void ChestLock(Canvas& cv, Vec2 c, bool star) {
    Shape plate = RoundRect({c.x - 15, c.y - 16, 30, 34}, 7);
    cv.Fill(Grow(plate, 2.5f), kGoldOutline);
    cv.Fill(plate, GoldPaint(plate.bounds));
    if (star) {
        cv.Fill(Star(c + Vec2{0, 1}, 5, 11, 5, 1), Rgb(0xFFF7C0));
        cv.Fill(Outline(Star(c + Vec2{0, 1}, 5, 11, 5, 1), 1.5f), Rgb(0xC87400));
    } else {
        cv.Fill(Union(Circle(c + Vec2{0, -2}, 5), Polygon({c + Vec2{-4, 0}, c + Vec2{4, 0}, c + Vec2{2.5f, 10}, c + Vec2{-2.5f, 10}})),
                Rgb(0x5A3200));
    }
}

void ChestClosed(Canvas& cv, const Wood& w, bool star) {
    ChestBody(cv, w, 78);
    // The second rectangle has a small radius and squares off the lower corners, leaving the large
    // curve of 26 on the upper edge alone.
    Shape lid = Union(RoundRect({16, 34, 160, 50}, 26), RoundRect({16, 60, 160, 24}, 6));
    Object(cv, lid, Lighten(w.top, 0.12f), w.top, w.outline, 4);
    cv.Fill(Segment({24, 50}, {168, 50}, 2.5f), w.plank, 1.0f, Blend::Atop);
    for (float x : {30.0f, 148.0f}) {
        Shape band = RoundRect({x, 34, 14, 50}, 4);
        cv.Fill(Grow(band, 2), kGoldOutline);
        cv.Fill(band, GoldPaint(band.bounds));
    }
    // The rim covers y 76 to 88 and so hides the seam, where the lid ends at 84 over a body that
    // begins at 78. It therefore comes after both, with the lock on top.
    Shape rim = RoundRect({14, 76, 164, 12}, 5);
    cv.Fill(Grow(rim, 2), kGoldOutline);
    cv.Fill(rim, GoldPaint(rim.bounds));
    cv.Fill(RoundRect({30, 40, 110, 8}, 4), Rgb(0xFFFFFF, 0.22f));
    ChestLock(cv, {96, 92}, star);
}

// Relies on painting from back to front: lid, glow, dark opening, coins, and then the body, which
// hides the lower parts of the coins so that they seem to lie inside.
void ChestOpen(Canvas& cv, const Wood& w) {
    // The lid tipped back, seen from inside.
    Shape lid = Polygon({{26, 12}, {166, 12}, {176, 66}, {16, 66}}, 10);
    Object(cv, lid, Shade(w.bottom, 0.7f), Shade(w.bottom, 0.5f), w.outline, 4);
    cv.Fill(Circle({96, 70}, 80), Radial({96, 70}, 80, {{0.0f, Rgb(0xFFF4A0, 0.95f)}, {0.5f, Rgb(0xFFE060, 0.5f)}, {1.0f, Rgb(0xFFE060, 0.0f)}}));
    cv.Fill(Ellipse({96, 78}, 72, 14), Rgb(0x3A1A08));
    for (auto p : std::vector<Vec2>{{60, 70}, {84, 62}, {110, 64}, {132, 72}, {96, 74}, {72, 76}, {120, 78}}) Coin(cv, p, 13);
    for (auto p : std::vector<Vec2>{{40, 30}, {150, 24}, {96, 14}}) Twinkle(cv, p, 10);
    // Has to follow the coins. A coin centred at y 78 with radius 13 loses its lower half behind
    // the body, and the rim then covers a little more.
    ChestBody(cv, w, 78);
    Shape rim = RoundRect({14, 74, 164, 12}, 5);
    cv.Fill(Grow(rim, 2), kGoldOutline);
    cv.Fill(rim, GoldPaint(rim.bounds));
    // Placed 10 pixels lower than on the closed chest. The plate then starts at y 86, exactly
    // where the rim ends, and does not cover it.
    ChestLock(cv, {96, 102}, false);
}

const Wood kBrownWood{Rgb(0xD08040), Rgb(0x9A5224), Rgb(0x5A2C12), Rgb(0x7A3A16, 0.6f)};
const Wood kPurpleWood{Rgb(0x8F62E8), Rgb(0x5A32B0), Rgb(0x2E1670), Rgb(0x3A1E88, 0.6f)};

void Gift(Canvas& cv) {
    Color red = Rgb(0xFF5078), redDark = Rgb(0xD62C5A), outline = Rgb(0x8A1238);
    Shape body = RoundRect({28, 72, 104, 76}, 8);
    cv.Shadow(body, {0, 6}, 10, Rgb(0x000000, 0.3f));
    Object(cv, body, red, redDark, outline, 4);
    Shape lid = RoundRect({18, 54, 124, 30}, 8);
    Object(cv, lid, Lighten(red, 0.15f), red, outline, 4);
    // Spans lid and body in one piece, from y 54 to 148, so it must be painted after both.
    Shape ribbonV = RoundRect({68, 54, 24, 94}, 3);
    cv.Fill(Grow(ribbonV, 2.5f), Rgb(0xB07000));
    cv.Fill(ribbonV, Vertical(ribbonV.bounds, Rgb(0xFFE870), Rgb(0xFFB81C)));
    // Redraws the lid's lower edge at y 84, which the ribbon has just covered, so that the lid
    // still reads as a separate part.
    cv.Fill(Segment({20, 84}, {140, 84}, 3), Rgb(0x8A1238, 0.5f), 1.0f, Blend::Atop);
    // Bow: two loops and a knot.
    for (float side : {-1.0f, 1.0f}) {
        Vec2 lc{80 + side * 24, 40};
        // Side flips the offset of the hole and the angle, making the loops mirror images. Both
        // turn about (80, 50), the centre of the knot painted later over their inner ends.
        Shape loop = Rotate(Subtract(Ellipse(lc, 26, 15), Ellipse(lc + Vec2{side * 2, 0}, 13, 6)), {80, 50}, side * -18);
        cv.Fill(Grow(loop, 2.5f), Rgb(0xB07000));
        cv.Fill(loop, Vertical(loop.bounds, Rgb(0xFFE870), Rgb(0xFFB81C)));
    }
    Shape knot = Circle({80, 50}, 11);
    cv.Fill(Grow(knot, 2.5f), Rgb(0xB07000));
    cv.Fill(knot, Vertical(knot.bounds, Rgb(0xFFF0A0), Rgb(0xFFC21F)));
    cv.Fill(RoundRect({30, 60, 30, 8}, 4), Rgb(0xFFFFFF, 0.35f));
}

// Ears, legs and tail go first and the body covers their joins. The body's shadow is painted in
// between, so it also falls on the legs and sets them back.
void Piggy(Canvas& cv) {
    Color pink = Rgb(0xFFA8CC), pinkDark = Rgb(0xF06AA6), outline = Rgb(0xA83A6E);
    Vec2 c{78, 88};
    Shape ear = Polygon({{58, 56}, {66, 30}, {84, 50}}, 4);
    Shape ear2 = Polygon({{90, 50}, {104, 28}, {110, 58}}, 4);
    Object(cv, Union(ear, ear2), pinkDark, pinkDark, outline, 3.5f);
    Shape legs = Union({RoundRect({42, 112, 20, 30}, 8), RoundRect({96, 112, 20, 30}, 8)});
    Object(cv, legs, pinkDark, Shade(pinkDark, 0.9f), outline, 3.5f);
    Shape tail = Arc({24, 80}, 9, 4.5f, 100, 380);
    cv.Fill(Grow(tail, 2), outline);
    cv.Fill(tail, pinkDark);
    Shape body = Ellipse(c, 60, 46);
    cv.Shadow(body, {0, 6}, 10, Rgb(0x000000, 0.25f));
    Object(cv, body, Lighten(pink, 0.2f), pinkDark, outline, 4);
    Shape snout = Ellipse({134, 94}, 14, 17);
    Object(cv, snout, Rgb(0xFF8CBC), Rgb(0xE8588F), outline, 3);
    cv.Fill(Ellipse({130, 90}, 2.8f, 4.5f), Rgb(0x8A2A55));
    cv.Fill(Ellipse({139, 97}, 2.8f, 4.5f), Rgb(0x8A2A55));
    cv.Fill(Circle({108, 74}, 6), Rgb(0x2A1830));
    cv.Fill(Circle({110, 72}, 2), Rgb(0xFFFFFF));
    cv.Fill(Ellipse({112, 98}, 9, 5), Rgb(0xFF6FA8, 0.55f));
    cv.Fill(Segment({62, 50}, {90, 48}, 6), Rgb(0x6A1A40));
    Shine(cv, {56, 66}, 22, 9, -25, 0.5f);
    // The coin ends at y 44, just above the slot drawn at about y 49, so it looks ready to drop
    // in.
    Coin(cv, {76, 26}, 18);
}

void HeartShape(Canvas& cv, Vec2 c, float size) {
    Shape h = Heart(c, size);
    cv.Shadow(h, {0, size * 0.05f}, size * 0.08f, Rgb(0x400010, 0.3f));
    // The outline grows with the heart: 5 percent of the size, so 4.2 pixels at 84.
    Object(cv, h, Rgb(0xFF7890), Rgb(0xE0244A), Rgb(0x9A1030), size * 0.05f);
    Shine(cv, c + Vec2{-size * 0.22f, -size * 0.2f}, size * 0.12f, size * 0.07f, -40, 0.75f);
}

void Trophy(Canvas& cv) {
    Color outline = kGoldOutline;
    Shape handles = Union(Arc({42, 58}, 20, 10, 90, 270), Arc({118, 58}, 20, 10, -90, 90));
    cv.Fill(Grow(handles, 3), outline);
    cv.Fill(handles, Rgb(0xFFC21F));
    // The bowl is the lower half of a circle, kept by intersecting it with a rectangle that starts
    // at the centre's y 38. Its diameter of 92 equals the width of the lip, so both share the
    // edges x 34 and 126.
    Shape cup = Union(RoundRect({34, 20, 92, 22}, 6), Intersect(Circle({80, 38}, 46), RoundRect({30, 38, 100, 60}, 0)));
    Shape stem = Union(RoundRect({70, 80, 20, 32}, 4), Polygon({{62, 108}, {98, 108}, {106, 122}, {54, 122}}, 3));
    Shape base = RoundRect({40, 120, 80, 26}, 6);
    cv.Shadow(Union({cup, stem, base}), {0, 5}, 9, Rgb(0x000000, 0.3f));
    // The order from base to cup lets each upper part overlap the one below, and its own outline
    // keeps the joint visible. Pointers avoid copying the shapes.
    for (const Shape* s : {&base, &stem, &cup}) {
        cv.Fill(Grow(*s, 3.5f), outline);
        cv.Fill(*s, GoldPaint(s->bounds));
    }
    cv.Fill(RoundRect({54, 128, 52, 10}, 3), Rgb(0x9A5600, 0.45f));
    cv.Fill(Star({80, 54}, 5, 17, 8, 1.5f), Rgb(0xFFF3B0));
    cv.Fill(Outline(Star({80, 54}, 5, 17, 8, 1.5f), 2), Rgb(0xD88400));
    cv.Fill(RoundRect({46, 26, 12, 48}, 6), Rgb(0xFFFFFF, 0.4f), 2.0f, Blend::Atop);
}

void Crown(Canvas& cv) {
    std::vector<Vec2> pts{{22, 104}, {16, 40}, {50, 72}, {80, 24}, {110, 72}, {144, 40}, {138, 104}};
    Shape crown = Polygon(pts, 5);
    cv.Shadow(crown, {0, 5}, 9, Rgb(0x000000, 0.3f));
    Object(cv, crown, kGoldLight, kGoldDark, kGoldOutline, 4);
    // The balls sit 2 pixels above the points of the polygon and hide them. These centres are
    // written out again here, so they must follow any change to pts.
    for (Vec2 tip : {Vec2{16, 38}, Vec2{80, 22}, Vec2{144, 38}}) {
        cv.Fill(Circle(tip, 10), kGoldOutline);
        cv.Fill(Circle(tip, 7.5f), Vertical({tip.x, tip.y - 8, 1, 16}, Rgb(0xFFF3B0), kGold));
    }
    // Covers the lower edge of the crown, which ends at y 104 inside the band's 92 to 114. The
    // gems at y 103 are on the band's centre line.
    Shape band = RoundRect({20, 92, 120, 22}, 6);
    cv.Fill(Grow(band, 3.5f), kGoldOutline);
    cv.Fill(band, GoldPaint(band.bounds));
    const std::pair<Vec2, uint32_t> gems[] = {{{48, 103}, 0x3F8CFF}, {{80, 103}, 0xFF3F5F}, {{112, 103}, 0x3FCB5A}};
    for (const auto& [p, colour] : gems) {
        Shape g = Circle(p, 7);
        cv.Fill(Grow(g, 2), Shade(Rgb(colour), 0.5f));
        // The centre of the gradient is moved up and to the left of the gem, which places the
        // light spot off centre and makes the disc look round.
        cv.Fill(g, Radial(p + Vec2{-2, -2}, 9, {{0.0f, Lighten(Rgb(colour), 0.6f)}, {1.0f, Rgb(colour)}}));
    }
    cv.Fill(Star({80, 70}, 4, 9, 3), Rgb(0xFFFFFF, 0.8f));
}

// Everything scales with s. The point c is not the middle of the picture: it lies just below the
// top of the body, which runs from 0.02 s above c to 0.48 s below it.
void Lock(Canvas& cv, Vec2 c, float s) {
    // The legs end 0.05 s below c while the body starts 0.02 s above it. Painting the body
    // afterwards hides the rounded ends, about 6.7 pixels at size 96.
    Shape shackle = Union({Arc({c.x, c.y - 0.1f * s}, 0.2f * s, 0.11f * s, 180, 360),
                           Segment({c.x - 0.2f * s, c.y - 0.1f * s}, {c.x - 0.2f * s, c.y + 0.05f * s}, 0.11f * s),
                           Segment({c.x + 0.2f * s, c.y - 0.1f * s}, {c.x + 0.2f * s, c.y + 0.05f * s}, 0.11f * s)});
    cv.Fill(Grow(shackle, s * 0.04f), Rgb(0x3A3F4A));
    cv.Fill(shackle, Vertical(shackle.bounds, Rgb(0xF4F6FA), Rgb(0x8D95A5)));
    Shape body = RoundRect({c.x - 0.34f * s, c.y - 0.02f * s, 0.68f * s, 0.5f * s}, 0.1f * s);
    cv.Shadow(body, {0, s * 0.03f}, s * 0.06f, Rgb(0x000000, 0.3f));
    cv.Fill(Grow(body, s * 0.045f), kGoldOutline);
    cv.Fill(body, GoldPaint(body.bounds));
    cv.Fill(Union(Circle({c.x, c.y + 0.17f * s}, 0.075f * s), Segment({c.x, c.y + 0.18f * s}, {c.x, c.y + 0.32f * s}, 0.07f * s)),
            Rgb(0x5A3200));
    cv.Fill(RoundRect({c.x - 0.27f * s, c.y + 0.03f * s, 0.54f * s, 0.07f * s}, 0.035f * s), Rgb(0xFFFFFF, 0.45f));
}

void Calendar(Canvas& cv) {
    Shape page = RoundRect({14, 24, 100, 92}, 14);
    cv.Shadow(page, {0, 5}, 8, Rgb(0x000000, 0.25f));
    Object(cv, page, Rgb(0xFFFFFF), Rgb(0xE8EDF7), Rgb(0x4A5578), 3.5f);
    // Intersecting with the page keeps its rounded upper corners and cuts the red header flat at y
    // 50, where the next line covers the cut.
    cv.Fill(Intersect(page, RoundRect({10, 20, 108, 30}, 0)), Vertical({0, 24, 1, 26}, Rgb(0xFF7A7A), Rgb(0xE8384A)));
    cv.Fill(Segment({16, 50}, {112, 50}, 2.5f), Rgb(0x4A5578));
    for (float x : {40.0f, 88.0f}) {
        Shape ringShape = RoundRect({x - 5, 12, 10, 24}, 5);
        cv.Fill(Grow(ringShape, 2.5f), Rgb(0x3A3F4A));
        cv.Fill(ringShape, Vertical(ringShape.bounds, Rgb(0xF0F3F8), Rgb(0x8D95A5)));
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Columns fall at x 30, 52.7, 75.4 and 98.1, rows at y 66, 83 and 100.
            Vec2 p{30 + 22.7f * float(col), 66 + 17 * float(row)};
            cv.Fill(RoundRect({p.x - 7, p.y - 5.5f, 14, 11}, 3), Rgb(0xC3CCE0));
        }
    }
    // Marks the third column of the second row. The position is a literal copy of that grid point,
    // so a change of spacing has to be repeated here and in the tick.
    cv.Fill(Circle({75.4f, 83}, 11), Rgb(0x45C43F));
    cv.Fill(Polyline({{69, 83}, {74, 88}, {82, 78}}, 3.5f), Rgb(0xFFFFFF));
}

void Scroll(Canvas& cv) {
    Color paper = Rgb(0xFFF1C9), paperDark = Rgb(0xF0D28E), outline = Rgb(0x8A5A22);
    Shape sheet = RoundRect({26, 22, 76, 86}, 4);
    cv.Shadow(sheet, {0, 5}, 8, Rgb(0x000000, 0.25f));
    Object(cv, sheet, paper, paperDark, outline, 3.5f);
    for (int i = 0; i < 4; ++i) {
        float y = 44 + 13 * float(i);
        // The last line stops at x 70 instead of 90, like the end of a paragraph, and so stays
        // clear of the seal, whose left edge is at x 76.
        cv.Fill(Segment({38, y}, {i == 3 ? 70.0f : 90.0f, y}, 4), Rgb(0xA8804A, 0.7f));
    }
    // The rolls are painted after the sheet because they cover its upper and lower edges, at y 22
    // and 108.
    for (float y : {18.0f, 106.0f}) {
        Shape roll = RoundRect({16, y - 9, 96, 18}, 9);
        Object(cv, roll, Rgb(0xF0C878), Rgb(0xC8924A), outline, 3.5f);
        cv.Fill(RoundRect({22, y - 6, 84, 4}, 2), Rgb(0xFFFFFF, 0.35f));
    }
    cv.Fill(Circle({88, 92}, 12), Rgb(0x8A1A28));
    cv.Fill(Circle({88, 92}, 10), Radial({85, 89}, 12, {{0.0f, Rgb(0xFF6A6A)}, {1.0f, Rgb(0xD02838)}}));
    cv.Fill(Star({88, 92}, 5, 6, 2.8f), Rgb(0xFFD0C0, 0.8f));
}

void Wheel(Canvas& cv) {
    Vec2 c{256, 256};
    float R = 236;
    cv.Shadow(Circle(c, R), {0, 10}, 18, Rgb(0x000000, 0.35f));
    cv.Fill(Circle(c, R), Vertical({0, c.y - R, 1, 2 * R}, Rgb(0x7A4BD8), Rgb(0x4A2898)));
    cv.Fill(Outline(Circle(c, R), 5), Rgb(0x2A1260));
    const uint32_t colours[] = {0xFF5A6E, 0xFFD23A, 0x3FA8FF, 0x52D45A, 0xB46CF5, 0xFF9A2E, 0xFF7AC8, 0x3FD8E8};
    // Leaves a rim 30 pixels wide for the bulbs, which are centred on it at R - 15.
    float inner = R - 30;
    // One pass for all segments: the colour follows the angle; the white spokes hide the joins.
    std::vector<Color> segment;
    for (uint32_t hex : colours) segment.push_back(Rgb(hex));
    // The fill is a function that computes a colour for each point. It captures by value, so it
    // does not depend on this function's locals.
    cv.Fill(Circle(c, inner), [c, inner, segment](Vec2 p) {
        Vec2 q = p - c;
        // With y pointing down, straight up is -90 degrees. Adding 90 makes it zero, and a further
        // 22.5, half a segment, centres the first colour at the top: up gives 22.5 and index 0,
        // right gives 112.5 and index 2.
        float ang = std::atan2(q.y, q.x) * kRad2Deg + 90.0f + 22.5f;
        int i = int(std::floor(ang / 45.0f)) % 8;
        // The angle can be as low as -67.5, and % keeps the sign in C++. An angle of -57.5 gives
        // -2, which becomes 6, the same segment that 292.5 gives on the other side of the atan2
        // jump.
        if (i < 0) i += 8;
        // Blends from a lighter tone at the centre to the full colour at the inner edge, where the
        // length divided by inner reaches 1.
        return Mix(Lighten(segment[size_t(i)], 0.35f), segment[size_t(i)], q.Length() / inner);
    });
    for (int i = 0; i < 8; ++i) {
        // Starts at -112.5 degrees, the left border of the top segment, so each spoke lies on a
        // join between two colours. It has to use the same half-segment offset as the fill above.
        float a = (-90.0f - 22.5f + 45.0f * float(i)) * kDeg2Rad;
        cv.Fill(Segment(c, c + Vec2{std::cos(a), std::sin(a)} * inner, 6), Rgb(0xFFFFFF, 0.9f));
    }
    cv.Fill(Ring(c, inner, 7), Rgb(0xFFFFFF, 0.9f));
    for (int i = 0; i < 16; ++i) {
        float a = (-90.0f + 22.5f * float(i)) * kDeg2Rad;
        Vec2 p = c + Vec2{std::cos(a), std::sin(a)} * (R - 15);
        // The bulbs are 22.5 degrees apart, starting at the top. Even ones therefore stand at the
        // middle of a segment and are lit; odd ones stand at the joins.
        bool lit = i % 2 == 0;
        cv.Fill(Circle(p, 9), lit ? Rgb(0xFFF6C0, 0.55f) : Rgb(0xFFD23A, 0.2f), 6);
        cv.Fill(Circle(p, 6.5f), lit ? Rgb(0xFFFBE0) : Rgb(0xFFC21F));
    }
    // Covers the point where the eight spokes meet, so it comes after them.
    Shape hub = Circle(c, 38);
    cv.Shadow(hub, {0, 4}, 8, Rgb(0x000000, 0.35f));
    cv.Fill(Grow(hub, 4), kGoldOutline);
    cv.Fill(hub, Radial(c + Vec2{-10, -12}, 50, {{0.0f, Rgb(0xFFF3B0)}, {1.0f, kGoldDark}}));
    cv.Fill(Star(c, 5, 20, 9, 2), Rgb(0xFFFFFF, 0.9f));
    // Gloss over the upper half.
    cv.Fill(Intersect(Circle(c, inner), Ellipse(c + Vec2{-30, -90}, 170, 120)), Rgb(0xFFFFFF, 0.13f), 20.0f, Blend::Atop);
}

void WheelPointer(Canvas& cv) {
    Shape pin = Union(Circle({48, 40}, 30), Polygon({{24, 56}, {72, 56}, {48, 120}}, 4));
    cv.Shadow(pin, {0, 4}, 8, Rgb(0x000000, 0.35f));
    Object(cv, pin, Rgb(0xFF7A7A), Rgb(0xD62C40), Rgb(0x7A1020), 4);
    cv.Fill(Circle({48, 40}, 12), Rgb(0x7A1020));
    cv.Fill(Circle({48, 40}, 9), Radial({45, 37}, 12, {{0.0f, Rgb(0xFFF3B0)}, {1.0f, kGoldDark}}));
    Shine(cv, {34, 28}, 10, 5, -40, 0.6f);
}

}  // namespace

void AddRewardSprites(std::vector<SpriteRecipe>& out) {
    out.push_back(Recipe("star_full", 160, 160, [](Canvas& cv) { StarShape(cv, {80, 82}, 72, true); }));
    out.push_back(Recipe("star_empty", 160, 160, [](Canvas& cv) { StarShape(cv, {80, 82}, 72, false); }));
    out.push_back(Recipe("star_small", 64, 64, [](Canvas& cv) { StarShape(cv, {32, 33}, 28, true); }));
    out.push_back(Recipe("coin", 96, 96, [](Canvas& cv) {
        // The shadow is added here because Coin does not draw one.
        cv.Shadow(Circle({48, 48}, 42), {0, 3}, 6, Rgb(0x000000, 0.25f));
        Coin(cv, {48, 47}, 42);
    }));
    out.push_back(Recipe("coin_stack", 128, 128, [](Canvas& cv) {
        cv.Fill(Ellipse({60, 112}, 46, 10), Rgb(0x000000, 0.2f), 8);
        // Builds the stack upwards from y 96 to 44, so each coin overlaps the one below. The step
        // of 13 is larger than the coin's thickness of 7.2, which leaves a strip of each lower
        // face visible.
        for (int i = 0; i < 5; ++i) FlatCoin(cv, {52, 96 - 13.0f * float(i)}, 36);
        cv.Shadow(Circle({92, 82}, 30), {0, 3}, 6, Rgb(0x000000, 0.25f));
        Coin(cv, {92, 80}, 30);
    }));
    out.push_back(Recipe("chest_closed", 192, 160, [](Canvas& cv) { ChestClosed(cv, kBrownWood, false); }));
    out.push_back(Recipe("chest_open", 192, 160, [](Canvas& cv) { ChestOpen(cv, kBrownWood); }));
    out.push_back(Recipe("chest_star", 192, 160, [](Canvas& cv) { ChestClosed(cv, kPurpleWood, true); }));
    out.push_back(Recipe("gift", 160, 160, Gift));
    out.push_back(Recipe("piggy_bank", 160, 160, Piggy));
    out.push_back(Recipe("heart", 96, 96, [](Canvas& cv) { HeartShape(cv, {48, 48}, 84); }));
    out.push_back(Recipe("trophy", 160, 160, Trophy));
    out.push_back(Recipe("crown", 160, 128, Crown));
    out.push_back(Recipe("icon_lock", 96, 96, [](Canvas& cv) { Lock(cv, {48, 44}, 96); }));
    out.push_back(Recipe("icon_calendar", 128, 128, Calendar));
    out.push_back(Recipe("icon_quest", 128, 128, Scroll));
    out.push_back(Recipe("spin_wheel", 512, 512, Wheel));
    SpriteRecipe pointer = Recipe("spin_wheel_pointer", 96, 128, WheelPointer);
    // Places the pivot at the centre of the round head, 40 pixels from the top, and not at the
    // tip. Counted from the bottom that is 0.6875.
    pointer.pivot = {0.5f, 1.0f - 40.0f / 128.0f};
    out.push_back(pointer);
}

}  // namespace engine::art::detail
