// Panels, buttons and bars (nine-slice), effect shapes, the tutorial hand, map pieces and
// backgrounds.

#include "engine/art/ArtStyle.h"
#include "engine/art/SpriteCatalogue.h"

#include <cmath>
#include <cstdint>

namespace engine::art::detail {

using namespace style;

namespace {

// Builds an ordinary recipe and then sets its four nine-slice borders. Mind the argument order:
// left, bottom, right, top. What the borders leave over is the stretching middle: 160 by 160 with
// 60, 60, 60, 56 leaves 40 by 44. Corners and other details that must keep their form have to lie
// inside the borders.
SpriteRecipe Sliced(std::string name, int w, int h, float left, float bottom, float right, float top,
                  std::function<void(Canvas&)> draw) {
    SpriteRecipe s = Recipe(std::move(name), w, h, std::move(draw));
    s.borderLeft = left;
    s.borderBottom = bottom;
    s.borderRight = right;
    s.borderTop = top;
    return s;
}

// Deterministic scatter for decorations.
struct Scatter {
    // Holds both the seed and the running state. The same start value gives the same sequence, so
    // decorations land in the same places on each drawing.
    uint32_t state;
    float Next() {
        // A linear congruential step. It relies on unsigned arithmetic wrapping modulo 2^32, which
        // the language defines; a signed type would overflow here.
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator are its weakest, so eight are dropped. The remaining 24
        // fit a float exactly, and dividing by 2^24 gives a value from 0 up to but not including
        // 1.
        return float(state >> 8) / float(1u << 24);
    }
};

void Panel(Canvas& cv, Color top, Color bottom, Color outline, Color innerLine) {
    // Leaves 10 pixels at each side, 8 above and 14 below. The larger gap at the bottom makes room
    // for the shadow, which is shifted down by 6.
    Rect body{10, 8, float(cv.Width()) - 20, float(cv.Height()) - 22};
    Shape s = RoundRect(body, 40);
    cv.Shadow(s, {0, 6}, 12, Rgb(0x1A1030, 0.35f));
    // Painted before the body, which then covers all but a rim 4 pixels wide. Filling in the other
    // order would hide the body under the outline colour.
    cv.Fill(Grow(s, 4), outline);
    cv.Fill(s, Vertical(body, top, bottom));
    // The line sits 7 pixels inside the body and its corner radius is 40 - 7 = 33, which keeps its
    // curves concentric with the outer corners.
    cv.Fill(Outline(RoundRect({body.x + 7, body.y + 7, body.w - 14, body.h - 14}, 33), 2.5f), innerLine);
}

struct ButtonColours {
    uint32_t top, bottom, slab, outline;
};

// Gets its raised look from two equal rounded rectangles: the slab lies 10 pixels lower than the
// face, and the face painted over it leaves a darker lip along the bottom edge.
void Button(Canvas& cv, const ButtonColours& c) {
    float w = float(cv.Width()), h = float(cv.Height());
    Rect face{6, 5, w - 12, h - 24};
    Rect slab{6, 15, w - 12, h - 24};
    cv.Shadow(RoundRect(slab, 42), {0, 5}, 8, Rgb(0x000000, 0.3f));
    // The outline has to enclose face and slab together, so its rectangle runs from the face's top
    // to the slab's bottom. On a canvas 150 high that is y 5 to 141, before growing by 3.5.
    cv.Fill(Grow(RoundRect(Rect{slab.x, face.y, slab.w, slab.YMax() - face.y}, 42), 3.5f), Rgb(c.outline));
    cv.Fill(RoundRect(slab, 42), Rgb(c.slab));
    Shape f = RoundRect(face, 42);
    cv.Fill(f, Vertical(face, Rgb(c.top), Rgb(c.bottom)));
    // Gloss on the upper half, inset from the rim.
    Rect gloss{face.x + 12, face.y + 7, face.w - 24, std::min(face.h * 0.42f, 44.0f)};
    // At height 150 the face is 126 tall and 42 percent of it would be 52.92, so the cap of 44
    // applies. The gloss then ends at y 56, inside the 60-pixel top border the button sprites use,
    // and is not stretched vertically.
    cv.Fill(RoundRect(gloss, gloss.h * 0.5f), Vertical(gloss, Rgb(0xFFFFFF, 0.55f), Rgb(0xFFFFFF, 0.12f)), 1.5f);
    cv.Fill(Circle({face.x + 26, face.y + 20}, 5), Rgb(0xFFFFFF, 0.7f), 2);
}

void Hand(Canvas& cv) {
    Color outline = kOutlineNavy;
    Paint glove = Linear({40, 20}, {130, 150}, {{0.0f, Rgb(0xFFFFFF)}, {1.0f, Rgb(0xDDE4F0)}});
    Shape finger = Segment({64, 22}, {64, 104}, 30);
    Shape palm = RoundRect({46, 84, 82, 70}, 26);
    Shape thumb = Segment({58, 124}, {34, 102}, 25);
    Shape hand = Union({finger, palm, thumb});
    Shape cuff = RoundRect({54, 146, 78, 34}, 10);
    // The three curled fingers, each a knuckle of its own so the folds read.
    std::vector<Shape> knuckles{RoundRect({78, 80, 34, 28}, 14), RoundRect({96, 88, 32, 28}, 14), RoundRect({104, 104, 28, 26}, 13)};
    // One shadow for the union of all parts, painted first. Separate shadows would darken the
    // neighbouring pieces of the same hand.
    cv.Shadow(Union({hand, cuff, knuckles[0], knuckles[1], knuckles[2]}), {4, 6}, 10, Rgb(0x000000, 0.3f));
    cv.Fill(Grow(cuff, 4), outline);
    cv.Fill(cuff, Vertical(cuff.bounds, Rgb(0x8FD0FF), Rgb(0x4A9AE8)));
    cv.Fill(RoundRect({60, 152, 66, 6}, 3), Rgb(0xFFFFFF, 0.45f));
    cv.Fill(Grow(hand, 4), outline);
    cv.Fill(hand, glove);
    // Runs backwards so that the first knuckle, the one beside the pointing finger, is painted
    // last and overlaps the others. Outline and fill alternate per knuckle, since each outline
    // must show on top of the knuckle before it.
    for (auto it = knuckles.rbegin(); it != knuckles.rend(); ++it) {
        cv.Fill(Grow(*it, 3.5f), outline);
        cv.Fill(*it, glove);
    }
    cv.Fill(Segment({56, 112}, {70, 120}, 2.5f), Rgb(0x2D3A66, 0.45f));
    cv.Fill(RoundRect({56, 30, 8, 50}, 4), Rgb(0xFFFFFF, 0.9f));
}

void Arrow(Canvas& cv) {
    // The tip at (48, 104) is repeated in the pivot set for this sprite in AddInterfaceSprites, so
    // the two have to change together.
    Shape a = Polygon({{30, 8}, {66, 8}, {66, 54}, {88, 54}, {48, 104}, {8, 54}, {30, 54}}, 6);
    cv.Shadow(a, {0, 4}, 7, Rgb(0x000000, 0.3f));
    Object(cv, a, Rgb(0xFFEC6A), Rgb(0xFF9A1A), Rgb(0x9A4A00), 4.5f);
    cv.Fill(RoundRect({36, 14, 8, 40}, 4), Rgb(0xFFFFFF, 0.55f));
}

// Stacks concentric discs from large to small, each leaving a ring of the one beneath: radii 56,
// 52, 43 and 40 give a 4-pixel rim, a 9-pixel white ring and a 3-pixel inner line. The gradient
// rectangles repeat the discs' vertical extent, for instance y 22 to 102 for the coloured centre
// at 62 with radius 40.
void MapNode(Canvas& cv, uint32_t top, uint32_t bottom, uint32_t outline) {
    Vec2 c{64, 62};
    cv.Shadow(Circle(c, 52), {0, 6}, 10, Rgb(0x000000, 0.35f));
    cv.Fill(Circle(c, 56), Rgb(outline));
    cv.Fill(Circle(c, 52), Vertical({0, 10, 1, 104}, Rgb(0xFFFFFF), Rgb(0xD8E0F0)));
    cv.Fill(Circle(c, 43), Rgb(outline));
    cv.Fill(Circle(c, 40), Vertical({0, 22, 1, 80}, Rgb(top), Rgb(bottom)));
    cv.Fill(Rotate(Ellipse(c + Vec2{-12, -18}, 22, 11), c + Vec2{-12, -18}, -20), Rgb(0xFFFFFF, 0.5f), 3);
}

// The level backgrounds: one painting in three moods (sky, sunset, lagoon), so the block of levels
// the player has reached shows in the board behind the balls.
struct BoardPalette {
    // The first three colours are the stops of the full-height gradient at 0, 0.45 and 1. The
    // floor pair tints the lowest 120 pixels, with floorTop used at zero opacity so that the band
    // starts without a visible edge.
    std::uint32_t top, middle, bottom, floorTop, floorBottom;
};

void BoardBackground(Canvas& cv, const BoardPalette& pal) {
    float w = float(cv.Width()), h = float(cv.Height());
    // The rectangle overshoots the canvas by 2 pixels on each side, so any softening of its edges
    // falls outside the picture.
    cv.Fill(RoundRect({-2, -2, w + 4, h + 4}, 0),
            Linear({0, 0}, {0, h}, {{0.0f, Rgb(pal.top)}, {0.45f, Rgb(pal.middle)}, {1.0f, Rgb(pal.bottom)}}));
    // Soft beams of light from the top.
    for (int i = 0; i < 4; ++i) {
        // At width 540 the beams start at x 54, 205.2, 356.4 and 507.6. The last one leaves the
        // canvas on the right, as the beams slant that way.
        float x = w * (0.1f + 0.28f * float(i));
        cv.Fill(Polygon({{x, -10}, {x + 60, -10}, {x + 220, h * 0.8f}, {x + 120, h * 0.8f}}), Rgb(0xFFFFFF, 0.06f), 40);
    }
    // The fixed seed gives the three palettes the same arrangement of circles; they differ in
    // colour alone.
    Scatter rnd{7};
    for (int i = 0; i < 26; ++i) {
        // Braced initialisation evaluates its parts from left to right, so x takes the first
        // number and y the second. Each circle uses four numbers in all; adding or removing a draw
        // moves every circle after it.
        Vec2 p{rnd.Next() * w, rnd.Next() * h};
        float r = 10 + rnd.Next() * 40;
        // Opacity stays between 0.05 and 0.12, and the soft edge widens with the radius, from 9
        // pixels at radius 10 to about 21 at radius 50.
        cv.Fill(Circle(p, r), Rgb(0xFFFFFF, 0.05f + 0.07f * rnd.Next()), 6 + r * 0.3f);
    }
    cv.Fill(RoundRect({-2, h - 120, w + 4, 122}, 0),
            Linear({0, h - 120}, {0, h}, {{0.0f, Rgb(pal.floorTop, 0.0f)}, {1.0f, Rgb(pal.floorBottom, 0.35f)}}));
}

constexpr BoardPalette kBoardSky{0x6FC3F5, 0x98B4F2, 0xBFA2E8, 0x7A4AC8, 0x5A2A9A};
constexpr BoardPalette kBoardSunset{0xF7A46B, 0xF28CA0, 0xB57FD6, 0xC84A7A, 0x8A2A6A};
constexpr BoardPalette kBoardLagoon{0x5FD8C8, 0x6FB8E8, 0x7C8FE0, 0x2A7A9A, 0x1A4A7A};

// Paints from back to front: sky, sun, clouds, far hills, near hill. Positions are fractions of
// the canvas, but the sun's radii and the cloud sizes are in pixels and do not follow a change of
// size.
void MenuBackground(Canvas& cv) {
    float w = float(cv.Width()), h = float(cv.Height());
    cv.Fill(RoundRect({-2, -2, w + 4, h + 4}, 0),
            Linear({0, 0}, {0, h}, {{0.0f, Rgb(0x3DB4F2)}, {0.55f, Rgb(0x9ADCFA)}, {1.0f, Rgb(0xDFF5FF)}}));
    Vec2 sun{w * 0.8f, h * 0.12f};
    cv.Fill(Circle(sun, 220), Radial(sun, 220, {{0.0f, Rgb(0xFFF6C0, 0.8f)}, {0.3f, Rgb(0xFFF0A0, 0.35f)}, {1.0f, Rgb(0xFFF0A0, 0.0f)}}));
    cv.Fill(Circle(sun, 46), Rgb(0xFFF8D8), 3);
    Scatter rnd{11};
    for (int i = 0; i < 6; ++i) {
        // Keeps cloud centres between 8 and 53 percent of the height, which is y 76.8 to 508.8 on
        // a canvas 960 high, well above the hills.
        Vec2 p{rnd.Next() * w, h * (0.08f + 0.45f * rnd.Next())};
        float s = 26 + rnd.Next() * 26;
        // Puffs and base are sized so that their undersides nearly agree: the middle and left
        // puffs and the base end at s below p, the right puff at 1.05 s. This gives the cloud its
        // flat bottom.
        Shape cloud = Union({Circle(p, s), Circle(p + Vec2{s * 1.0f, s * 0.25f}, s * 0.8f), Circle(p + Vec2{-s * 1.0f, s * 0.3f}, s * 0.7f),
                             RoundRect({p.x - s * 1.7f, p.y + s * 0.1f, s * 3.4f, s * 0.9f}, s * 0.45f)});
        cv.Fill(cloud, Vertical(cloud.bounds, Rgb(0xFFFFFF, 0.95f), Rgb(0xE6F2FF, 0.9f)), 2);
    }
    // Rolling hills.
    cv.Fill(Union(Ellipse({w * 0.15f, h * 0.98f}, w * 0.7f, h * 0.2f), Ellipse({w * 0.95f, h * 1.0f}, w * 0.6f, h * 0.24f)),
            Linear({0, h * 0.76f}, {0, h}, {{0.0f, Rgb(0x9AE070)}, {1.0f, Rgb(0x5ABF48)}}), 2);
    // The centre lies below the canvas, so just the crown of the ellipse shows. Its top is at 1.08
    // - 0.2 = 0.88 of the height, which is where the gradient starts.
    cv.Fill(Ellipse({w * 0.55f, h * 1.08f}, w * 0.8f, h * 0.2f), Linear({0, h * 0.88f}, {0, h}, {{0.0f, Rgb(0x6FD05A)}, {1.0f, Rgb(0x3FA83A)}}), 2);
}

// Uses the width for both directions and therefore needs a square canvas; it is registered as 256
// by 256.
void Spotlight(Canvas& cv) {
    float w = float(cv.Width());
    cv.Fill(RoundRect({-2, -2, w + 4, w + 4}, 0), Rgb(0x000000, 0.7f));
    // Erase takes away what is already painted, so the dark fill must come first. The white is no
    // visible colour here: its opacity decides how much is removed. At width 256 the radius is
    // about 87 and the soft edge about 41.
    cv.Fill(Circle({w * 0.5f, w * 0.5f}, w * 0.34f), Color::White(), w * 0.16f, Blend::Erase);
}

}  // namespace

void AddInterfaceSprites(std::vector<SpriteRecipe>& out) {
    out.push_back(Sliced("panel", 160, 160, 60, 60, 60, 56, [](Canvas& cv) {
        Panel(cv, kCream, kCreamDark, Rgb(0xB88A5A), Rgb(0xFFFFFF, 0.8f));
    }));
    out.push_back(Sliced("panel_dark", 160, 160, 60, 60, 60, 56, [](Canvas& cv) {
        Panel(cv, Rgb(0x5A4CB0), Rgb(0x3C2F88), Rgb(0x1E1650), Rgb(0xFFFFFF, 0.22f));
    }));
    out.push_back(Sliced("panel_inset", 96, 96, 28, 28, 28, 28, [](Canvas& cv) {
        Shape s = RoundRect({4, 4, 88, 88}, 22);
        cv.Fill(s, Rgb(0xE8D2AE));
        // The shape minus a copy of itself moved down by 5 leaves a thin crescent along the top,
        // which reads as an inner shadow. Atop confines its soft edge to pixels already painted.
        cv.Fill(Subtract(s, Translate(s, {0, 5})), Rgb(0xB8946A, 0.7f), 3, Blend::Atop);
        cv.Fill(Outline(s, 2), Rgb(0xFFFFFF, 0.6f));
    }));
    // With no top or bottom border the header is sliced in width only: the ends keep 96 pixels
    // each and the middle 128 stretch.
    out.push_back(Sliced("panel_header", 320, 112, 96, 0, 96, 0, [](Canvas& cv) {
        Color outline = Rgb(0x8E1B33);
        for (float side : {-1.0f, 1.0f}) {
            // The coordinate pairs mirror each other about x 160, so each pair adds up to 320,
            // such as 58 and 262. A change on one side needs its counterpart on the other.
            float x0 = side < 0 ? 4.0f : 316.0f, x1 = side < 0 ? 58.0f : 262.0f, notch = side < 0 ? 22.0f : 298.0f;
            Shape tail = Polygon({{x0, 34}, {x1, 34}, {x1, 98}, {x0, 98}, {notch, 66}}, 3);
            Object(cv, tail, Rgb(0xE0485E), Rgb(0xB82840), outline, 3.5f);
            float fx = side < 0 ? 58.0f : 262.0f, fx2 = side < 0 ? 34.0f : 286.0f;
            cv.Fill(Polygon({{fx, 84}, {fx2, 84}, {fx, 100}}), Rgb(0x7A1028));
        }
        // Painted after the tails and folds so that it hides their inner ends. The folds reach y
        // 100 and so still show below the band, which ends at y 86.
        Shape band = RoundRect({30, 10, 260, 76}, 16);
        cv.Shadow(band, {0, 5}, 8, Rgb(0x000000, 0.3f));
        Object(cv, band, Rgb(0xFF6F7D), Rgb(0xE03A52), outline, 4);
        cv.Fill(RoundRect({42, 16, 236, 26}, 12), Vertical({0, 16, 1, 26}, Rgb(0xFFFFFF, 0.45f), Rgb(0xFFFFFF, 0.08f)));
        cv.Fill(Segment({36, 80}, {284, 80}, 2.5f), Rgb(0xFFFFFF, 0.25f));
    }));
    const std::pair<const char*, ButtonColours> buttons[] = {
        {"button_green", {0x86E860, 0x38B336, 0x23822A, 0x16601E}},
        {"button_blue", {0x6CC0FF, 0x2A78E6, 0x1C55B5, 0x123E88}},
        {"button_orange", {0xFFC850, 0xFF881C, 0xCC620C, 0x944606}},
        {"button_red", {0xFF8080, 0xE8374A, 0xAE2133, 0x7E1626}},
        {"button_grey", {0xE2E6EE, 0xA8B0C0, 0x7C8498, 0x545B6C}},
    };
    for (const auto& [name, colours] : buttons) {
        // The array is local to this function while the lambda is kept in the recipe, so the
        // colours are copied and captured by value. A reference would dangle by the time the
        // button is drawn.
        ButtonColours c = colours;
        out.push_back(Sliced(name, 160, 150, 56, 72, 56, 60, [c](Canvas& cv) { Button(cv, c); }));
    }
    out.push_back(Recipe("button_close", 96, 96, [](Canvas& cv) {
        Vec2 c{48, 46};
        cv.Shadow(Circle(c, 40), {0, 4}, 6, Rgb(0x000000, 0.3f));
        cv.Fill(Circle(c + Vec2{0, 3}, 42), Rgb(0x7E1626));
        cv.Fill(Circle(c + Vec2{0, 3}, 39), Rgb(0xAE2133));
        cv.Fill(Circle(c, 39), Vertical({0, 7, 1, 78}, Rgb(0xFF8080), Rgb(0xE8374A)));
        cv.Fill(Ellipse(c + Vec2{0, -18}, 26, 12), Rgb(0xFFFFFF, 0.35f), 3);
        Glyph(cv, Union(Segment({34, 32}, {62, 60}, 11), Segment({62, 32}, {34, 60}, 11)), 64);
    }));
    // Borders of 30 on a 64-pixel canvas leave a 4-pixel middle, so a wide badge is two round ends
    // joined by a stretched strip.
    out.push_back(Sliced("badge", 64, 64, 30, 30, 30, 30, [](Canvas& cv) {
        Vec2 c{32, 31};
        cv.Shadow(Circle(c, 27), {0, 2}, 4, Rgb(0x000000, 0.35f));
        cv.Fill(Circle(c, 28), Rgb(0xFFFFFF));
        cv.Fill(Circle(c, 24), Vertical({0, 7, 1, 48}, Rgb(0xFF6A6A), Rgb(0xE0243C)));
        cv.Fill(Ellipse(c + Vec2{0, -11}, 15, 7), Rgb(0xFFFFFF, 0.35f), 2);
    }));
    out.push_back(Sliced("bar_bg", 96, 56, 27, 27, 27, 27, [](Canvas& cv) {
        Shape s = RoundRect({2, 2, 92, 52}, 26);
        cv.Fill(s, Rgb(0x2A1E5A, 0.75f));
        cv.Fill(Subtract(s, Translate(s, {0, 5})), Rgb(0x000000, 0.35f), 3, Blend::Atop);
        cv.Fill(Outline(s, 2.5f), Rgb(0xFFFFFF, 0.5f));
    }));
    out.push_back(Sliced("bar_fill", 96, 44, 21, 21, 21, 21, [](Canvas& cv) {
        Shape s = RoundRect({2, 2, 92, 40}, 20);
        cv.Fill(s, Vertical({0, 2, 1, 40}, Rgb(0xB8F060), Rgb(0x3FB83A)));
        cv.Fill(RoundRect({12, 7, 72, 12}, 6), Rgb(0xFFFFFF, 0.5f), 2);
        cv.Fill(Outline(s, 2.5f), Rgb(0x1E7A24, 0.8f));
    }));
    // Returns the drawing function for one set of colours. The inner lambda must capture by value
    // because the three parameters are gone once this call returns.
    auto tab = [](uint32_t top, uint32_t bottom, uint32_t outline) {
        return [=](Canvas& cv) {
            // The square rectangle fills in the lower rounded corners and runs to y 100, past the
            // canvas height of 96. The tab is thus cut off flat, with no outline along its bottom.
            Shape s = Union(RoundRect({6, 6, 116, 90}, 28), RoundRect({6, 56, 116, 44}, 0));
            cv.Fill(Grow(s, 3.5f), Rgb(outline));
            cv.Fill(s, Vertical({0, 6, 1, 90}, Rgb(top), Rgb(bottom)));
            cv.Fill(RoundRect({20, 12, 88, 18}, 9), Rgb(0xFFFFFF, 0.35f), 2);
        };
    };
    out.push_back(Sliced("tab", 128, 96, 40, 8, 40, 40, tab(0x9AB0E8, 0x6F84C8, 0x3F4E8A)));
    out.push_back(Sliced("tab_selected", 128, 96, 40, 8, 40, 40, tab(0xFFFDF5, 0xFFF2DA, 0xB88A5A)));
    out.push_back(Sliced("tooltip", 128, 128, 40, 44, 40, 40, [](Canvas& cv) {
        Shape s = RoundRect({8, 6, 112, 110}, 28);
        cv.Shadow(s, {0, 5}, 9, Rgb(0x000000, 0.3f));
        cv.Fill(Grow(s, 3), Rgb(0x7C88B8));
        cv.Fill(s, Vertical({0, 6, 1, 110}, Rgb(0xFFFFFF), Rgb(0xEEF2FF)));
    }));

    // Overshoots the 8 by 8 canvas by a pixel all round so that the edge pixels are fully covered
    // too.
    out.push_back(Recipe("white", 8, 8, [](Canvas& cv) { cv.Fill(RoundRect({-1, -1, 10, 10}, 0), Color::White()); }));
    out.push_back(Recipe("circle", 64, 64, [](Canvas& cv) { cv.Fill(Circle({32, 32}, 31), Color::White()); }));
    out.push_back(Recipe("glow", 128, 128, [](Canvas& cv) {
        cv.Fill(Circle({64, 64}, 64), Radial({64, 64}, 64, {{0.0f, Rgb(0xFFFFFF, 1.0f)}, {0.3f, Rgb(0xFFFFFF, 0.6f)}, {0.65f, Rgb(0xFFFFFF, 0.18f)}, {1.0f, Rgb(0xFFFFFF, 0.0f)}}));
    }));
    out.push_back(Recipe("shadow", 128, 48, [](Canvas& cv) { cv.Fill(Ellipse({64, 24}, 52, 14), Rgb(0x000000, 0.45f), 16); }));
    out.push_back(Recipe("aim_dot", 24, 24, [](Canvas& cv) { cv.Fill(Circle({12, 12}, 9.5f), Color::White(), 2.0f); }));
    out.push_back(Recipe("landing_mark", 96, 96, [](Canvas& cv) {
        cv.Fill(Circle({48, 48}, 40), Rgb(0xFFFFFF, 0.18f));
        cv.Fill(Ring({48, 48}, 40, 6), Rgb(0xFFFFFF, 0.95f));
    }));
    out.push_back(Recipe("sparkle", 64, 64, [](Canvas& cv) {
        cv.Fill(Circle({32, 32}, 30), Radial({32, 32}, 30, {{0.0f, Rgb(0xFFFFFF, 0.7f)}, {1.0f, Rgb(0xFFFFFF, 0.0f)}}));
        cv.Fill(Star({32, 32}, 4, 30, 5), Color::White());
    }));
    out.push_back(Recipe("confetti", 16, 10, [](Canvas& cv) { cv.Fill(RoundRect({1, 1, 14, 8}, 2.5f), Color::White()); }));
    out.push_back(Recipe("spotlight", 256, 256, Spotlight));
    SpriteRecipe hand = Recipe("hand", 160, 192, Hand);
    // The pivot is a fraction of the size with y counted from the bottom, while drawing counts y
    // from the top. 10 pixels below the top of 192 becomes about 0.948, and x 64 of 160 becomes
    // 0.4, the middle of the finger.
    hand.pivot = {64.0f / 160.0f, 1.0f - 10.0f / 192.0f};  // the fingertip
    out.push_back(hand);
    SpriteRecipe arrow = Recipe("arrow", 96, 112, Arrow);
    // The tip is 8 pixels above the bottom edge, so y is 8 / 112, about 0.071.
    arrow.pivot = {0.5f, 1.0f - 104.0f / 112.0f};  // the tip, pointing down
    out.push_back(arrow);

    out.push_back(Recipe("dot_on", 32, 32, [](Canvas& cv) {
        Vec2 c{16, 15};
        cv.Shadow(Circle(c, 11), {0, 2}, 3, Rgb(0x000000, 0.3f));
        cv.Fill(Circle(c, 12.5f), kOutlineNavy);
        cv.Fill(Circle(c, 10), Vertical({0, 5, 1, 20}, Rgb(0xFFFFFF), Rgb(0xD6E0F2)));
        cv.Fill(Ellipse(c + Vec2{-3, -4}, 4, 2.5f), Rgb(0xFFFFFF), 1.5f);
    }));
    out.push_back(Recipe("dot_off", 32, 32, [](Canvas& cv) {
        Vec2 c{16, 15};
        cv.Fill(Circle(c, 8.5f), Rgb(0x2D3A66, 0.45f));
        cv.Fill(Ring(c, 8.5f, 2), Rgb(0xFFFFFF, 0.6f));
        cv.Fill(Subtract(Circle(c, 7.5f), Translate(Circle(c, 7.5f), {0, 2})), Rgb(0x000000, 0.3f), 1.5f, Blend::Atop);
    }));

    out.push_back(Recipe("map_node", 128, 128, [](Canvas& cv) { MapNode(cv, 0x6FA8FF, 0x3A5CE0, 0x22307A); }));
    // One colour for each run of twenty levels on the home map.
    out.push_back(Recipe("map_node_green", 128, 128, [](Canvas& cv) { MapNode(cv, 0x7FE07A, 0x2FA64A, 0x16582A); }));
    out.push_back(Recipe("map_node_orange", 128, 128, [](Canvas& cv) { MapNode(cv, 0xFFC36B, 0xF07A22, 0x7A3410); }));
    out.push_back(Recipe("map_node_purple", 128, 128, [](Canvas& cv) { MapNode(cv, 0xC59BFF, 0x7B45E0, 0x3A1A7A); }));
    out.push_back(Recipe("map_node_teal", 128, 128, [](Canvas& cv) { MapNode(cv, 0x6FE6E0, 0x1FA8B0, 0x0E5058); }));
    out.push_back(Recipe("map_node_red", 128, 128, [](Canvas& cv) { MapNode(cv, 0xFF8A8A, 0xE0384A, 0x701522); }));
    out.push_back(Recipe("map_node_current", 128, 128, [](Canvas& cv) {
        // The glow goes under the node, whose outline covers everything up to radius 56. What
        // remains is a halo from 56 to 64, fading from roughly a third opacity to nothing.
        cv.Fill(Circle({64, 62}, 64), Radial({64, 62}, 64, {{0.7f, Rgb(0xFFF0A0, 0.8f)}, {1.0f, Rgb(0xFFF0A0, 0.0f)}}));
        MapNode(cv, 0xFFB0D8, 0xF0509A, 0x7A1A50);
    }));
    out.push_back(Recipe("map_node_grey", 128, 128, [](Canvas& cv) { MapNode(cv, 0xC8CCD8, 0x8A90A2, 0x4A5060); }));
    out.push_back(Recipe("map_node_locked", 128, 128, [](Canvas& cv) {
        MapNode(cv, 0xC8CCD8, 0x8A90A2, 0x4A5060);
        Shape lock = Union({Arc({64, 56}, 12, 7, 180, 360), Segment({52, 56}, {52, 62}, 7), Segment({76, 56}, {76, 62}, 7),
                            RoundRect({46, 60, 36, 28}, 6)});
        Glyph(cv, lock, 64);
    }));
    out.push_back(Recipe("map_path_dot", 32, 32, [](Canvas& cv) {
        cv.Shadow(Circle({16, 15}, 10), {0, 2}, 4, Rgb(0x000000, 0.3f));
        cv.Fill(Circle({16, 15}, 11), Rgb(0xFFFFFF));
        cv.Fill(Circle({16, 15}, 7), Vertical({0, 8, 1, 14}, Rgb(0xFFF3B0), Rgb(0xFFC21F)));
    }));

    const std::pair<const char*, BoardPalette> boards[] = {
        {"background_board", kBoardSky}, {"background_board_2", kBoardSunset}, {"background_board_3", kBoardLagoon}};
    for (const auto& [name, palette] : boards) {
        // The init-capture gives the lambda its own copy of the palette, since the array it comes
        // from ends with this function.
        SpriteRecipe board = Recipe(name, 540, 960, [palette = palette](Canvas& cv) { BoardBackground(cv, palette); });
        board.ownTexture = true;
        out.push_back(board);
    }
    SpriteRecipe menu = Recipe("background_menu", 540, 960, MenuBackground);
    menu.ownTexture = true;
    out.push_back(menu);
}

}  // namespace engine::art::detail
