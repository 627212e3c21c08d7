// Balls of every colour, their special kinds and overlays, and the booster balls and icons.

#include "engine/art/ArtStyle.h"
#include "engine/art/SpriteCatalogue.h"

#include <algorithm>
#include <cmath>

namespace engine::art::detail {

using namespace style;

namespace {

// Ball canvases are 128 pixels square at 128 pixels per unit, so one ball sprite spans exactly one
// unit. The centre is (64, 64) and the radius 61, which leaves 3 pixels between the circle and the
// canvas edge. Anything a ball sprite draws beyond that margin is cut off.
constexpr int kBall = 128;
constexpr float kBallPpu = 128;
const Vec2 kC{64, 64};
constexpr float kR = 61;

// The recipe stores the draw function and does not run it here. A lambda passed in must therefore
// capture by value, because loop variables in the caller are gone by the time it may be called.
SpriteRecipe BallRecipe(std::string name, std::function<void(Canvas&)> draw) {
    SpriteRecipe s;
    s.name = std::move(name);
    s.width = s.height = kBall;
    s.pixelsPerUnit = kBallPpu;
    s.draw = std::move(draw);
    return s;
}

SpriteRecipe IconRecipe(std::string name, int size, std::function<void(Canvas&)> draw) {
    return Recipe(std::move(name), size, size, std::move(draw));
}

// Keeps only the half of the canvas on one side of the vertical centre line.
void KeepHalf(Canvas& cv, bool right) {
    float w = float(cv.Width()), h = float(cv.Height());
    // The rectangle covers the half to remove, so asking for the right half erases the left one.
    // On a 128 pixel canvas it runs from -4 to 64, or from 64 to 132. The 4 pixels of overhang
    // keep its outer edges off the canvas, so no faint rim of the ball survives there.
    Shape other = right ? RoundRect({-4, -4, w * 0.5f + 4, h + 8}, 0) : RoundRect({w * 0.5f, -4, w * 0.5f + 4, h + 8}, 0);
    // Erasing has to come before the seam. The seam is painted Atop, which only colours what is
    // still covered, so the part of the line that falls on the erased side disappears and the cut
    // stays straight.
    cv.Fill(other, Color::White(), 1.0f, Blend::Erase);
    // A light seam where the two colours meet.
    cv.Fill(Segment({w * 0.5f, 0}, {w * 0.5f, h}, 3.0f), Rgb(0xFFFFFF, 0.55f), 1.0f, Blend::Atop);
}

// ---- strokes that spell a few symbols without a font ----

Shape QuestionMark(Vec2 c, float s, float width) {
    // The hook is the centre of the arc, not a point on the stroke. Angles grow clockwise on
    // screen because y points down, so 190 to 440 degrees starts at the left, passes over the top
    // and ends just short of straight down.
    Vec2 hook{c.x, c.y - 0.2f * s};
    float r = 0.2f * s;
    // 80 degrees is 440 minus a full turn, so this is the exact point where the arc stops. The
    // stem starts there; if the arc's end angle changes, this angle must change with it or the
    // stroke breaks apart.
    Vec2 end = hook + Vec2{std::cos(80 * kDeg2Rad), std::sin(80 * kDeg2Rad)} * r;
    return Union({Arc(hook, r, width, 190, 440), Segment(end, {c.x, c.y + 0.12f * s}, width),
                  Circle({c.x, c.y + 0.36f * s}, width * 0.62f)});
}

Shape DigitTwo(Vec2 c, float s, float width) {
    Vec2 hook{c.x, c.y - 0.17f * s};
    float r = 0.2f * s;
    // As in the question mark, the angle here is the arc's end less a full turn: 385 - 360 = 25.
    // The polyline continues from that point down to the bottom left and then along the base to
    // the bottom right.
    Vec2 end = hook + Vec2{std::cos(25 * kDeg2Rad), std::sin(25 * kDeg2Rad)} * r;
    Vec2 bl{c.x - 0.21f * s, c.y + 0.32f * s}, br{c.x + 0.23f * s, c.y + 0.32f * s};
    return Union({Arc(hook, r, width, 195, 385), Polyline({end, bl, br}, width)});
}

Shape PlusMinusTwo(Vec2 c, float s, bool plus) {
    // Sign and digit share this stroke width, although the digit is drawn at 0.95 of the size, so
    // both look equally heavy. The sign sits 0.24 s left of the centre and the digit 0.2 s right
    // of it, which keeps the pair roughly centred.
    float w = 0.13f * s;
    Vec2 sc{c.x - 0.24f * s, c.y + 0.02f * s};
    float arm = 0.15f * s;
    Shape sign = Segment(sc - Vec2{arm, 0}, sc + Vec2{arm, 0}, w);
    if (plus) sign = Union(sign, Segment(sc - Vec2{0, arm}, sc + Vec2{0, arm}, w));
    return Union(sign, DigitTwo({c.x + 0.2f * s, c.y}, s * 0.95f, w));
}

Shape Bolt(Vec2 c, float s) {
    // Corners are in units of the bolt's height, measured from its centre: y runs from -0.5 to
    // 0.5, so s is the full height in pixels. The order of the points is the outline of the zigzag
    // and must be kept. The loop below scales and moves them in place.
    std::vector<Vec2> pts{{0.02f, -0.5f}, {-0.28f, 0.06f}, {-0.03f, 0.06f}, {-0.16f, 0.5f},
                          {0.30f, -0.10f}, {0.05f, -0.10f}, {0.28f, -0.5f}};
    for (auto& p : pts) p = c + p * s;
    return Polygon(pts, s * 0.02f);
}

void DrawBolt(Canvas& cv, Vec2 c, float s) {
    Shape b = Bolt(c, s);
    cv.Shadow(b, {0, s * 0.03f}, s * 0.05f, Rgb(0x402000, 0.35f));
    Object(cv, b, Rgb(0xFFF27A), Rgb(0xFFB000), Rgb(0xA65300), s * 0.045f);
    cv.Fill(Bolt(c + Vec2{-0.02f * s, -0.03f * s}, s * 0.55f), Rgb(0xFFFFFF, 0.45f), 1.5f, Blend::Atop);
}

// One link of a chain: seen from the front it is an oval ring, seen edge-on a bar.
void ChainLink(Canvas& cv, Vec2 c, float angle, float len, float thick, bool front) {
    Shape link;
    if (front) {
        Shape outer = Ellipse(c, len * 0.5f, len * 0.3f);
        // The hole's half-axes are the outer ones less the thickness. For a 30 pixel link 6 thick
        // the outer ellipse is 15 by 9 and the hole 9 by 3. The thickness must stay below 0.3 of
        // the length, or the hole has no height left.
        Shape inner = Ellipse(c, len * 0.5f - thick, len * 0.3f - thick);
        link = Rotate(Subtract(outer, inner), c, angle);
    } else {
        // This is half of the bar, 0.42 of the link length to each side of the centre, so an
        // edge-on link comes out a little shorter than the ring seen from the front.
        Vec2 d = Vec2::Rotate({1, 0}, angle) * (len * 0.42f);
        link = Segment(c - d, c + d, thick * 1.15f);
    }
    cv.Fill(Grow(link, 1.8f), Rgb(0x2C303A));
    // The gradient runs straight down the canvas and is not turned with the link, so links at
    // different angles all look lit from above. The darker, grown copy painted first shows only as
    // an outline.
    cv.Fill(link, Linear(c - Vec2{0, len * 0.3f}, c + Vec2{0, len * 0.3f},
                         {{0.0f, Rgb(0xF2F5FA)}, {0.5f, Rgb(0xB7BFCC)}, {1.0f, Rgb(0x7D8696)}}));
}

void Chain(Canvas& cv, Vec2 from, Vec2 to, float linkLen, float thick) {
    Vec2 d = to - from;
    float len = d.Length();
    float angle = std::atan2(d.y, d.x) * kRad2Deg;
    // Links are spaced at about 0.78 of their length so that neighbours overlap. An overlay chain
    // is about 120.8 pixels long with 30 pixel links: 120.8 / 23.4 gives n = 5, so six links sit
    // 24.2 pixels apart, both ends included. The minimum of 2 also keeps the division by n below
    // valid for a very short chain.
    int n = std::max(2, int(len / (linkLen * 0.78f)));
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i <= n; ++i) {
            // Rings and bars alternate along the chain, starting with a ring at the first end.
            bool front = (i % 2) == 0;
            if ((pass == 0) != front) continue;  // bars under the rings
            ChainLink(cv, Vec2::Lerp(from, to, float(i) / float(n)), angle, linkLen, thick, front);
        }
    }
}

void Padlock(Canvas& cv, Vec2 c, float s) {
    // The legs reach down to 0.02 s below the centre while the body begins 0.04 s above it. The
    // body is painted afterwards and hides their ends, so the shackle seems to go into the lock.
    // Drawing the body first would leave the ends lying on top of it.
    Shape shackle = Union({Arc({c.x, c.y - 0.12f * s}, 0.22f * s, 0.11f * s, 180, 360),
                           Segment({c.x - 0.22f * s, c.y - 0.12f * s}, {c.x - 0.22f * s, c.y + 0.02f * s}, 0.11f * s),
                           Segment({c.x + 0.22f * s, c.y - 0.12f * s}, {c.x + 0.22f * s, c.y + 0.02f * s}, 0.11f * s)});
    cv.Fill(Grow(shackle, s * 0.04f), Rgb(0x3A3F4A));
    cv.Fill(shackle, Vertical(shackle.bounds, Rgb(0xF0F3F8), Rgb(0x8D95A5)));
    Shape body = RoundRect({c.x - 0.34f * s, c.y - 0.04f * s, 0.68f * s, 0.5f * s}, 0.1f * s);
    cv.Shadow(body, {0, s * 0.03f}, s * 0.06f, Rgb(0x000000, 0.3f));
    cv.Fill(Grow(body, s * 0.045f), kGoldOutline);
    cv.Fill(body, GoldPaint(body.bounds));
    Shape hole = Union(Circle({c.x, c.y + 0.16f * s}, 0.07f * s),
                       Segment({c.x, c.y + 0.17f * s}, {c.x, c.y + 0.3f * s}, 0.07f * s));
    cv.Fill(hole, Rgb(0x5A3200));
    cv.Fill(RoundRect({c.x - 0.28f * s, c.y + 0.0f * s, 0.56f * s, 0.08f * s}, 0.04f * s), Rgb(0xFFFFFF, 0.4f));
}

void Sparkle(Canvas& cv, Vec2 c, float r, Color color) {
    // The glow reaches 1.2 r, a little beyond the star's points, and fades to zero alpha so that
    // it has no visible edge. Callers near a canvas edge need to allow for this extra reach.
    cv.Fill(Circle(c, r * 1.2f), Radial(c, r * 1.2f, {{0.0f, color.WithAlpha(0.55f)}, {1.0f, color.WithAlpha(0.0f)}}));
    cv.Fill(Star(c, 4, r, r * 0.22f, 0), color);
}

void Bomb(Canvas& cv, Vec2 c, float r) {
    // Fuse first so that the cap sits over it.
    Vec2 capDir = Vec2{0.62f, -0.78f};
    // The cap direction is very nearly a unit vector, so the cap's centre lies at 0.92 of the
    // radius, just inside the ball's edge. The fuse starts from the same point.
    Vec2 cap = c + capDir * (r * 0.92f);
    std::vector<Vec2> cord{cap, cap + Vec2{0.08f * r, -0.2f * r}, cap + Vec2{0.22f * r, -0.33f * r}, cap + Vec2{0.42f * r, -0.34f * r}};
    Shape fuse = Polyline(cord, r * 0.1f);
    cv.Fill(Grow(fuse, std::max(1.5f, r * 0.03f)), Rgb(0x4A2A10));
    cv.Fill(fuse, Vertical(fuse.bounds, Rgb(0xE8C88A), Rgb(0xB08650)));
    // The ball goes over the start of the fuse and the cap then goes over both, which hides the
    // joint. The cap's 38 degree turn matches the direction above, as atan(0.62 / 0.78) is about
    // 38.5 degrees from the vertical.
    Ball(cv, c, r, Solid(Rgb(0x3A4468)), Rgb(0x151A2E));
    Shape capShape = Rotate(RoundRect({cap.x - r * 0.22f, cap.y - r * 0.14f, r * 0.44f, r * 0.28f}, r * 0.06f), cap, 38);
    cv.Fill(Grow(capShape, 2.0f), Rgb(0x151A2E));
    cv.Fill(capShape, Vertical(capShape.bounds, Rgb(0xB8C0D6), Rgb(0x6A7390)));
    // The spark is tied to the last point of the cord, so reshaping the fuse moves it too.
    Vec2 tip = cord.back();
    Sparkle(cv, tip, r * 0.3f, Rgb(0xFFE066));
    cv.Fill(Star(tip, 6, r * 0.2f, r * 0.07f, 0, 15), Rgb(0xFF8A1C));
    cv.Fill(Circle(tip, r * 0.06f), Rgb(0xFFFBE0));
}

Stops RainbowStops() {
    // Positions must rise from 0 to 1. The first and last colours differ, so the list does not
    // close into a circle by itself; RainbowBall adds the closing stop.
    return {{0.0f, Rgb(0xFF4B4B)}, {0.2f, Rgb(0xFF9A2E)}, {0.38f, Rgb(0xFFE040)}, {0.55f, Rgb(0x52D45A)},
            {0.72f, Rgb(0x3FA8FF)}, {0.88f, Rgb(0x8A5CF0)}, {1.0f, Rgb(0xE05CF0)}};
}

void RainbowBall(Canvas& cv, Vec2 c, float r) {
    // Hue turns around the centre and twists outwards, like a swirl of candy.
    Stops stops = RainbowStops();
    // The extra stop past 1 returns to the first colour. Without it, red would meet the last pink
    // in a hard line where the angle wraps round.
    stops.push_back({1.08f, stops.front().second});
    Paint swirl = [c, r, stops](Vec2 p) {
        Vec2 q = p - c;
        // The angle is mapped to 0..1, and the distance from the centre adds up to 0.35 of a turn
        // at the rim, which makes the twist. Both terms are never negative inside the ball, so
        // fmod wraps into 0..1 before stretching to 1.08. Halfway out to the right: 0.5 + 0.175 =
        // 0.675, times 1.08 is 0.729, just past the blue stop at 0.72.
        float t = (std::atan2(q.y, q.x) * kRad2Deg + 180.0f) / 360.0f + q.Length() / r * 0.35f;
        t = std::fmod(t, 1.0f) * 1.08f;
        return SampleStops(stops, t);
    };
    Ball(cv, c, r, swirl, Rgb(0x3A2270));
}

void LaserBall(Canvas& cv, Vec2 c, float r) {
    Ball(cv, c, r, Solid(Rgb(0x2A3A8C)), Rgb(0x121A48));
    cv.Fill(Circle(c, r * 0.9f), Radial(c, r * 0.9f, {{0.0f, Rgb(0x9FF6FF, 0.9f)}, {0.5f, Rgb(0x28C8F0, 0.45f)}, {1.0f, Rgb(0x28C8F0, 0.0f)}}),
            1.0f, Blend::Atop);
    // The beam ends at 0.95 r and its halo grows by another 0.12 r, so the halo would stick out of
    // the ball. Atop drops that part where nothing lies underneath. All sizes scale with r because
    // LaserIcon draws the same ball smaller.
    Shape beam = Segment(c - Vec2{r * 0.95f, 0}, c + Vec2{r * 0.95f, 0}, r * 0.16f);
    cv.Fill(Grow(beam, r * 0.12f), Rgb(0x6FE8FF, 0.45f), r * 0.16f, Blend::Atop);
    cv.Fill(beam, Rgb(0xE8FFFF), 1.5f, Blend::Atop);
    Sparkle(cv, c, r * 0.42f, Rgb(0xFFFFFF));
    Highlight(cv, c, r, 0.7f);
}

void ThunderBall(Canvas& cv, Vec2 c, float r) {
    Ball(cv, c, r, Radial(c + Vec2{0, -r * 0.2f}, r * 1.2f, {{0.0f, Rgb(0x8A6CFF)}, {1.0f, Rgb(0x3A2A9C)}}), Rgb(0x1A1250));
    DrawBolt(cv, c + Vec2{0, r * 0.04f}, r * 1.25f);
    Highlight(cv, c, r, 0.6f);
}

// Wood: warm rings around a knot off the centre, under the sphere shading.
void WoodBall(Canvas& cv, Vec2 c, float r) {
    Vec2 knot = c + Vec2{r * 0.35f, r * 0.25f};
    Paint grain = [knot, r](Vec2 p) {
        float d = (p - knot).Length() / r;
        // Distance is in radii, so 19 gives a ring about every 0.33 r, or 20 pixels on a full
        // ball. The inner sine makes the rings uneven and works in pixels, so its waves do not
        // scale with r. Squaring narrows the dark bands, and the weight stays within 0 to 0.8: at
        // the knot itself it is 0.5 * 0.5 * 0.8 = 0.2.
        float ring = 0.5f + 0.5f * std::sin(d * 19.0f + std::sin((p.y - knot.y) * 0.08f) * 1.3f);
        return Mix(Rgb(0xD99A55), Rgb(0xA8662E), ring * ring * 0.8f);
    };
    Ball(cv, c, r, grain, Rgb(0x5A2E10));
}

// On a ball the cracks are painted onto its surface; alone they are clipped to the ball's circle.
void Cracks(Canvas& cv, Vec2 c, float r, int count, bool onSurface = true) {
    // Points are in ball radii from the centre, with y down. The tables are built once and only
    // read after that.
    static const std::vector<std::vector<Vec2>> kCracks = {
        {{-0.95f, -0.2f}, {-0.6f, -0.1f}, {-0.45f, 0.12f}, {-0.15f, 0.08f}, {0.02f, 0.3f}},
        {{0.55f, -0.82f}, {0.38f, -0.5f}, {0.48f, -0.28f}, {0.22f, -0.05f}},
        {{0.2f, 0.97f}, {0.15f, 0.66f}, {0.38f, 0.48f}, {0.3f, 0.25f}, {0.5f, 0.1f}},
    };
    // Each branch belongs to the crack with the same index and starts on one of its corners, such
    // as (-0.45, 0.12) for the first. Moving that corner in one table means moving it in the
    // other, or the branch comes loose.
    static const std::vector<std::vector<Vec2>> kBranches = {
        {{-0.45f, 0.12f}, {-0.5f, 0.4f}},
        {{0.38f, -0.5f}, {0.12f, -0.55f}},
        {{0.38f, 0.48f}, {0.62f, 0.55f}},
    };
    // Cracks are added in table order, so a higher count keeps the earlier ones in place and
    // damage only grows. Zero draws nothing, and the limit of 3 is the length of both tables.
    for (int i = 0; i < count && i < 3; ++i) {
        std::vector<Vec2> main, branch;
        for (auto p : kCracks[size_t(i)]) main.push_back(c + p * r);
        for (auto p : kBranches[size_t(i)]) branch.push_back(c + p * r);
        Shape crack = Union(Polyline(main, r * 0.075f), Polyline(branch, r * 0.05f));
        // The light copy is shifted down and right by a fixed pixel offset and painted first. The
        // dark crack covers most of it, leaving a thin lit edge that makes the crack look cut in.
        Shape lit = Translate(crack, {1.2f, 1.6f});
        Blend blend = onSurface ? Blend::Atop : Blend::Over;
        if (!onSurface) {
            // With no ball underneath, Atop would have nothing to paint on, so the shapes are cut
            // to the circle instead and painted with Over. The cut is one pixel inside the rim.
            crack = Intersect(crack, Circle(c, r - 1));
            lit = Intersect(lit, Circle(c, r - 1));
        }
        cv.Fill(lit, Rgb(0xFFE2B0, 0.7f), 1.0f, blend);
        cv.Fill(crack, Rgb(0x3A1C08), 1.0f, blend);
    }
}

void CloudShape(Canvas& cv, Vec2 c, float r) {
    // The overlapping circles reach from -0.96 r to 0.92 r across and from -0.72 r to 0.76 r down,
    // so with its 0.05 r outline the cloud still fits a ball canvas. The gradient below covers
    // about the same height.
    Shape cloud = Union({Circle(c + Vec2{-0.45f * r, 0.18f * r}, 0.42f * r), Circle(c + Vec2{-0.08f * r, -0.22f * r}, 0.5f * r),
                         Circle(c + Vec2{0.42f * r, -0.02f * r}, 0.44f * r), Circle(c + Vec2{0.18f * r, 0.32f * r}, 0.42f * r),
                         Circle(c + Vec2{-0.2f * r, 0.36f * r}, 0.4f * r), Circle(c + Vec2{0.62f * r, 0.34f * r}, 0.3f * r),
                         Circle(c + Vec2{-0.7f * r, 0.4f * r}, 0.26f * r)});
    cv.Fill(Grow(cloud, r * 0.05f), Rgb(0x8C9CC8));
    cv.Fill(cloud, Linear(c + Vec2{0, -0.7f * r}, c + Vec2{0, 0.8f * r},
                          {{0.0f, Rgb(0xFFFFFF)}, {0.6f, Rgb(0xF0F5FF)}, {1.0f, Rgb(0xC8D4F0)}}));
    cv.Fill(Circle(c + Vec2{-0.18f * r, -0.36f * r}, 0.22f * r), Rgb(0xFFFFFF, 0.9f), r * 0.1f);
}

void GhostFace(Canvas& cv, Vec2 c, float r, float alpha) {
    // One alpha fades the whole face together, and the cheeks take half of it. The glints are
    // moved up and right in both eyes, not mirrored, so the light seems to come from one side.
    Color eye = Rgb(0x2C2450, alpha);
    cv.Fill(Ellipse(c + Vec2{-0.26f * r, -0.05f * r}, 0.11f * r, 0.16f * r), eye);
    cv.Fill(Ellipse(c + Vec2{0.26f * r, -0.05f * r}, 0.11f * r, 0.16f * r), eye);
    cv.Fill(Circle(c + Vec2{-0.22f * r, -0.11f * r}, 0.04f * r), Rgb(0xFFFFFF, alpha));
    cv.Fill(Circle(c + Vec2{0.30f * r, -0.11f * r}, 0.04f * r), Rgb(0xFFFFFF, alpha));
    cv.Fill(Ellipse(c + Vec2{0, 0.28f * r}, 0.1f * r, 0.08f * r), eye);
    cv.Fill(Ellipse(c + Vec2{-0.45f * r, 0.18f * r}, 0.1f * r, 0.06f * r), Rgb(0xFF8FC8, 0.5f * alpha));
    cv.Fill(Ellipse(c + Vec2{0.45f * r, 0.18f * r}, 0.1f * r, 0.06f * r), Rgb(0xFF8FC8, 0.5f * alpha));
}

void MorphBall(Canvas& cv, Vec2 c, float r) {
    // A clear crystal ball with a cut gem inside.
    Ball(cv, c, r, Radial(c, r, {{0.0f, Rgb(0xF4FBFF)}, {0.7f, Rgb(0xC9E6FF)}, {1.0f, Rgb(0xA8B8F8)}}), Rgb(0x4A5AA8));
    // Half the width of the gem. The gem's corners and the facets below repeat the same fractions
    // of s, with the widest line at -0.2 s, so they have to be changed together. The upper right
    // corner gets no white facet and stays darker.
    float s = r * 0.62f;
    Vec2 top{c.x, c.y - s * 0.55f};
    std::vector<Vec2> gem{{c.x - s, c.y - s * 0.2f}, {c.x - s * 0.5f, c.y - s * 0.62f}, {c.x + s * 0.5f, c.y - s * 0.62f},
                          {c.x + s, c.y - s * 0.2f}, {c.x, c.y + s * 0.85f}};
    Shape g = Polygon(gem, 2.0f);
    cv.Fill(Grow(g, 2.5f), Rgb(0x2C4AA0));
    cv.Fill(g, Linear(top, {c.x, c.y + s}, {{0.0f, Rgb(0x8FF0FF)}, {0.5f, Rgb(0x3FB4F5)}, {1.0f, Rgb(0x4A5CE8)}}));
    // Facets.
    Color facet = Rgb(0xFFFFFF, 0.45f);
    cv.Fill(Polygon({{c.x - s, c.y - s * 0.2f}, {c.x - s * 0.5f, c.y - s * 0.62f}, {c.x - s * 0.25f, c.y - s * 0.2f}}), facet);
    cv.Fill(Polygon({{c.x - s * 0.25f, c.y - s * 0.2f}, {c.x, c.y - s * 0.62f}, {c.x + s * 0.25f, c.y - s * 0.2f}}),
            Rgb(0xFFFFFF, 0.6f));
    cv.Fill(Polygon({{c.x - s * 0.25f, c.y - s * 0.2f}, {c.x + s * 0.25f, c.y - s * 0.2f}, {c.x, c.y + s * 0.85f}}),
            Rgb(0xFFFFFF, 0.22f));
    cv.Fill(Segment({c.x - s, c.y - s * 0.2f}, {c.x + s, c.y - s * 0.2f}, 1.6f), Rgb(0x2C4AA0, 0.8f));
    Sparkle(cv, c + Vec2{r * 0.5f, -r * 0.45f}, r * 0.22f, Rgb(0xFFFFFF));
    Highlight(cv, c, r, 0.8f);
}

void BlackHole(Canvas& cv, Vec2 c, float r) {
    cv.Fill(Circle(c, r), Radial(c, r, {{0.0f, Rgb(0x050208)}, {0.55f, Rgb(0x1A0C33)}, {0.85f, Rgb(0x5A2AAA)}, {1.0f, Rgb(0x9A6CFF)}}));
    cv.Fill(Outline(Circle(c, r), r * 0.05f), Rgb(0x2A0F55));
    cv.Fill(Ring(c, r * 0.82f, r * 0.08f), Rgb(0xC9A8FF, 0.35f), r * 0.1f);
    Highlight(cv, c, r, 0.45f);
}

void BlackHoleSwirl(Canvas& cv, Vec2 c, float r) {
    // Three arms stand 120 degrees apart, each made of six arcs. Every arc lies 0.1 r further out
    // and starts 28 degrees later than the one before. As each is 60 degrees long, neighbours
    // overlap by 32 degrees and read as one spiral. Outwards they get wider, from 0.08 r to 0.14
    // r, and fainter, from 0.95 to 0.45.
    for (int arm = 0; arm < 3; ++arm) {
        float base = float(arm) * 120.0f;
        for (int k = 0; k < 6; ++k) {
            float rr = r * (0.25f + 0.1f * float(k));
            float a0 = base + float(k) * 28.0f;
            float alpha = 0.95f - 0.1f * float(k);
            cv.Fill(Arc(c, rr, r * (0.08f + 0.012f * float(k)), a0, a0 + 60.0f), Rgb(0xEADCFF, alpha), 2.0f);
        }
    }
    cv.Fill(Circle(c, r * 0.16f), Radial(c, r * 0.16f, {{0.0f, Rgb(0x000000)}, {1.0f, Rgb(0x000000, 0.0f)}}));
}

void PaintBall(Canvas& cv, Vec2 c, float r) {
    Ball(cv, c, r, Solid(Rgb(0xF7F3FF)), Rgb(0x6A6290));
    // Position and size are in ball radii. Blobs are painted in table order, so the one in the
    // middle comes last and lies over the others where they meet.
    struct Blob {
        Vec2 at;
        float size;
        uint32_t colour;
    };
    const Blob blobs[] = {{{-0.42f, -0.28f}, 0.32f, 0xFF4B5C}, {{0.38f, -0.35f}, 0.28f, 0xFFD23A},
                          {{0.42f, 0.36f}, 0.3f, 0x3F8CFF}, {{-0.32f, 0.42f}, 0.26f, 0x4CCB4C},
                          {{0.0f, 0.02f}, 0.22f, 0xB45CF0}};
    for (const auto& b : blobs) {
        Vec2 p = c + b.at * r;
        float s = b.size * r;
        // The three small circles are centred near the edge of the main one and overlap it, so
        // they look like drops still attached to the splash.
        Shape splash = Union({Circle(p, s), Circle(p + Vec2{s * 0.8f, s * 0.5f}, s * 0.35f),
                              Circle(p + Vec2{-s * 0.7f, s * 0.7f}, s * 0.28f), Circle(p + Vec2{s * 0.1f, -s * 1.05f}, s * 0.22f)});
        cv.Fill(splash, Rgb(b.colour, 0.92f), 1.0f, Blend::Atop);
    }
    // Shade the splashes with the sphere again so they sit on the surface.
    cv.Fill(Circle(c, r), Radial(c + Vec2{-0.3f * r, -0.4f * r}, r * 1.6f, {{0.0f, Rgb(0x000000, 0.0f)}, {1.0f, Rgb(0x200A40, 0.45f)}}),
            1.0f, Blend::Atop);
    Highlight(cv, c, r);
}

void DrawOverlayChain(Canvas& cv) {
    Chain(cv, kC + Vec2{-0.7f, -0.7f} * kR, kC + Vec2{0.7f, 0.7f} * kR, 30, 6);
    Chain(cv, kC + Vec2{0.7f, -0.7f} * kR, kC + Vec2{-0.7f, 0.7f} * kR, 30, 6);
    // The padlock is painted last so that it covers the point where the two chains cross.
    Padlock(cv, kC + Vec2{0, 4}, 50);
}

void DrawQuestionOverlay(Canvas& cv, Vec2 c, float r) {
    cv.Fill(Circle(c, r * 0.62f), Radial(c, r * 0.62f, {{0.0f, Rgb(0xFFFFFF, 0.5f)}, {1.0f, Rgb(0xFFFFFF, 0.15f)}}));
    Shape q = QuestionMark(c + Vec2{0, r * 0.02f}, r * 1.1f, r * 0.17f);
    cv.Fill(Grow(q, r * 0.06f), Rgb(0x2D2466));
    cv.Fill(q, Vertical(q.bounds, Rgb(0xFFFFFF), Rgb(0xDCD6FF)));
}

void DrawMoveOverlay(Canvas& cv, Vec2 c, float r, bool plus) {
    // The symbol's own bounds set the gradient below, so the shading fits the sign and digit
    // together whichever sign is drawn.
    Shape t = PlusMinusTwo(c, r * 1.05f, plus);
    cv.Shadow(t, {0, 2}, 3, Rgb(0x000000, 0.35f));
    cv.Fill(Grow(t, r * 0.07f), plus ? Rgb(0x145A1E) : Rgb(0x6A0F1E));
    cv.Fill(t, Vertical(t.bounds, Rgb(0xFFFFFF), plus ? Rgb(0xD8FFD0) : Rgb(0xFFD8DC)));
}

void SwapArrows(Canvas& cv, Vec2 c, float s) {
    float r = s * 0.3f, w = s * 0.12f;
    // Builds an arrow head on the circle, pointing along it. The radius direction turned by +90
    // degrees is the clockwise tangent, since y points down. The tip lies 0.17 s ahead of the
    // anchor and the base 0.034 s behind it.
    auto head = [&](float angDeg, bool clockwise) {
        Vec2 at = c + Vec2{std::cos(angDeg * kDeg2Rad), std::sin(angDeg * kDeg2Rad)} * r;
        Vec2 tangent = Vec2::Rotate({std::cos(angDeg * kDeg2Rad), std::sin(angDeg * kDeg2Rad)}, clockwise ? 90.0f : -90.0f);
        Vec2 normal{std::cos(angDeg * kDeg2Rad), std::sin(angDeg * kDeg2Rad)};
        float h = s * 0.17f;
        return Polygon({at + tangent * h, at + normal * h * 0.95f - tangent * h * 0.2f, at - normal * h * 0.95f - tangent * h * 0.2f},
                       s * 0.02f);
    };
    // The two arrows are half a turn apart. Each head is anchored 5 degrees past the end of its
    // arc so that it covers the stroke's end. The first tip reaches about 4.5 degrees, short of
    // the second arc's start at 20, which keeps a gap between them.
    Shape a = Union({Arc(c, r, w, 200, 330), head(335, true), Arc(c, r, w, 20, 150), head(155, true)});
    cv.Shadow(a, {0, s * 0.03f}, s * 0.05f, Rgb(0x000000, 0.3f));
    cv.Fill(Grow(a, s * 0.04f), Rgb(0x0F4A7A));
    cv.Fill(a, Linear(c - Vec2{0, r}, c + Vec2{0, r}, {{0.0f, Rgb(0x9CF0FF)}, {1.0f, Rgb(0x22A8F0)}}));
}

void LaserIcon(Canvas& cv, Vec2 c, float s) {
    float r = s * 0.3f;
    // Both ends and the ball's centre lie on one rising diagonal, so the beam seems to pass
    // through the ball. The beam is painted first and the ball hides its middle; the sparkle marks
    // the upper right end.
    Vec2 a = c + Vec2{-0.42f * s, 0.42f * s}, b = c + Vec2{0.44f * s, -0.44f * s};
    cv.Fill(Segment(a, b, s * 0.2f), Rgb(0x5FE6FF, 0.35f), s * 0.14f);
    cv.Fill(Segment(a, b, s * 0.07f), Rgb(0xE8FFFF), 1.5f);
    LaserBall(cv, c + Vec2{-0.12f * s, 0.12f * s}, r);
    Sparkle(cv, b, s * 0.16f, Rgb(0xFFFFFF));
}

// Steel: the sphere reflects a bright sky above a dark horizon and a lighter floor, which reads as
// polished metal rather than as a grey colour ball.
Paint SteelPaint(Vec2 c, float r) {
    Stops env{{0.0f, Rgb(0xF4F7FB)}, {0.34f, Rgb(0xB9C2CF)}, {0.52f, Rgb(0x69727F)}, {0.6f, Rgb(0x4E5663)},
              {0.78f, Rgb(0x8C96A4)}, {1.0f, Rgb(0xC3CBD6)}};
    return [c, r, env](Vec2 p) {
        Vec2 q = (p - c) / r;
        // The horizon bends with the surface.
        float t = 0.5f + 0.5f * (q.y + 0.22f * q.x * q.x);
        return SampleStops(env, t);
    };
}

void Rivet(Canvas& cv, Vec2 c, float s) {
    // The soft shadow falls to the lower right and the glint sits at the upper left, in line with
    // the light on the rest of the ball.
    cv.Fill(Circle(c + Vec2{s * 0.25f, s * 0.35f}, s), Rgb(0x1E232C, 0.45f), s * 0.5f);
    cv.Fill(Circle(c, s + 1.0f), Rgb(0x3A414D));
    cv.Fill(Circle(c, s), SpherePaint(c, s, Solid(Rgb(0xC9D0DA))));
    cv.Fill(Circle(c + Vec2{-s * 0.35f, -s * 0.4f}, s * 0.32f), Rgb(0xFFFFFF, 0.9f), 1.2f);
}

void MetalBall(Canvas& cv, Vec2 c, float r) {
    Shape body = Circle(c, r);
    cv.Fill(body, SpherePaint(c, r, SteelPaint(c, r)));
    // A pressed seam around the face, lit on its lower edge, carrying the rivets.
    float seam = r * 0.64f;
    // The light ring is shifted slightly and painted before the dark one, which covers all but a
    // thin sliver at the lower right. In the other order the groove would look raised.
    cv.Fill(Ring(c + Vec2{0.6f, 0.9f}, seam, 2.2f), Rgb(0xFFFFFF, 0.55f), 1.2f, Blend::Atop);
    cv.Fill(Ring(c, seam, 2.2f), Rgb(0x2E3440, 0.7f), 1.2f, Blend::Atop);
    // Rivets start at the top and follow every 60 degrees, centred on the seam. They are painted
    // after it so that the groove does not run across them.
    for (int i = 0; i < 6; ++i) Rivet(cv, c + Vec2::Rotate({seam, 0}, -90.0f + 60.0f * float(i)), r * 0.085f);
    // Hex bolt in the middle.
    std::vector<Vec2> hex;
    // The corners stand at 30, 90, 150 degrees and so on, in line with the rivets, so the bolt has
    // a corner at top and bottom and upright sides.
    for (int i = 0; i < 6; ++i) hex.push_back(c + Vec2::Rotate({r * 0.24f, 0}, 30.0f + 60.0f * float(i)));
    Shape bolt = Polygon(hex, r * 0.03f);
    cv.Shadow(bolt, {r * 0.03f, r * 0.05f}, r * 0.06f, Rgb(0x151A22, 0.5f));
    cv.Fill(Grow(bolt, 1.6f), Rgb(0x2E3440));
    cv.Fill(bolt, Linear(c + Vec2{-r * 0.2f, -r * 0.22f}, c + Vec2{r * 0.2f, r * 0.22f},
                         {{0.0f, Rgb(0xF2F5F9)}, {0.5f, Rgb(0xA9B2BF)}, {1.0f, Rgb(0x666F7C)}}));
    cv.Fill(Circle(c, r * 0.13f), Radial(c + Vec2{r * 0.04f, r * 0.05f}, r * 0.16f, {{0.0f, Rgb(0xDDE3EA)}, {1.0f, Rgb(0x7A8390)}}));
    cv.Fill(Ring(c, r * 0.13f, 1.2f), Rgb(0x3A414D, 0.8f));
    // Bright rim: polished edges catch the light all round, strongest towards the lamp.
    cv.Fill(Ring(c, r * 0.93f, r * 0.05f), Rgb(0xFFFFFF, 0.28f), 1.6f, Blend::Atop);
    cv.Fill(Arc(c, r * 0.92f, r * 0.07f, 195, 285), Rgb(0xFFFFFF, 0.85f), 2.0f, Blend::Atop);
    cv.Fill(Arc(c, r * 0.92f, r * 0.05f, 25, 70), Rgb(0xFFFFFF, 0.5f), 2.0f, Blend::Atop);
    // The outline follows the bright rims so that their soft edges do not wash over it.
    cv.Fill(Outline(body, std::max(1.5f, r * 0.045f)), Rgb(0x272C36), 1.0f, Blend::Over, 0.9f);
    Highlight(cv, c, r, 0.85f);
}

// The ice shell alone: translucent so the ball inside still shows its colour, with a clear
// outline so it reads against the blue board.
void IceShell(Canvas& cv, Vec2 c, float r) {
    Shape shell = Circle(c, r);
    cv.Fill(shell, Radial(c + Vec2{-0.15f * r, -0.2f * r}, r * 1.15f,
                          {{0.0f, Rgb(0xF2FCFF, 0.22f)}, {0.6f, Rgb(0xDAF6FF, 0.36f)}, {1.0f, Rgb(0xA6E6FA, 0.7f)}}));
    // Facets: flat planes of the ice, some catching the light and some in shade.
    struct Facet {
        std::vector<Vec2> pts;
        uint32_t colour;
        float alpha;
    };
    // Corners are in ball radii. Facets that share a corner must spell it with exactly the same
    // numbers, because the edge test below compares points with ==. Some corners lie outside the
    // circle, such as (-1.0, 0.3), so that the planes run right up to the rim.
    const Facet facets[] = {
        {{{-0.95f, -0.25f}, {-0.5f, -0.9f}, {0.02f, -0.55f}, {-0.32f, -0.08f}}, 0xFFFFFF, 0.3f},
        {{{0.02f, -0.55f}, {0.55f, -0.85f}, {0.98f, -0.15f}, {0.42f, 0.02f}}, 0xFFFFFF, 0.16f},
        {{{-0.32f, -0.08f}, {0.42f, 0.02f}, {0.5f, 0.55f}, {-0.12f, 0.95f}, {-0.68f, 0.6f}}, 0xA8E2F5, 0.14f},
        {{{0.42f, 0.02f}, {0.98f, -0.15f}, {0.9f, 0.55f}, {0.5f, 0.55f}}, 0x86CDEB, 0.2f},
        {{{-0.95f, -0.25f}, {-0.32f, -0.08f}, {-0.68f, 0.6f}, {-1.0f, 0.3f}}, 0xDDF7FF, 0.2f},
    };
    // The shell is also drawn alone on an empty canvas, so facets and edges are cut to this circle
    // rather than painted Atop. It stops 2 pixels inside the rim.
    Shape inside = Circle(c, r - 2.0f);
    std::vector<std::pair<Vec2, Vec2>> edges;
    for (const auto& f : facets) {
        std::vector<Vec2> pts;
        for (auto p : f.pts) pts.push_back(c + p * r);
        cv.Fill(Intersect(Polygon(pts), inside), Rgb(f.colour, f.alpha));
        for (size_t i = 0; i < pts.size(); ++i) {
            // The modulo joins the last corner back to the first and closes the facet.
            Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
            // Neighbouring facets share edges; each is drawn once so that it keeps one brightness.
            bool seen = std::any_of(edges.begin(), edges.end(), [&](const auto& e) {
                // Both directions count as the same edge, since neighbours walk round in the same
                // sense and meet a shared side in reverse: the first facet closes from (-0.32,
                // -0.08) to (-0.95, -0.25), the last one opens the other way. Of 21 sides 4 are
                // shared, leaving 17 lines. Drawn twice, a white line at 0.7 would build up to
                // 0.91.
                return (e.first == a && e.second == b) || (e.first == b && e.second == a);
            });
            if (!seen) edges.emplace_back(a, b);
        }
    }
    // Each edge on its own keeps the fills small.
    for (const auto& [a, b] : edges) {
        Shape line = Intersect(Segment(a, b, 1.3f), inside);
        // A blue copy moved down and right goes under the white line and gives the edge some
        // depth. This loop runs after all the facets are filled, so no plane tints a line.
        cv.Fill(Translate(line, {0.8f, 1.0f}), Rgb(0x4AA6D4, 0.35f));
        cv.Fill(line, Rgb(0xFFFFFF, 0.7f));
    }
    // Frost gathers round the rim and thickest at the bottom.
    cv.Fill(Ring(c, r * 0.9f, r * 0.16f), Rgb(0xFFFFFF, 0.22f), r * 0.12f);
    // The arc is centred on 90 degrees, which is straight down.
    cv.Fill(Arc(c, r * 0.84f, r * 0.18f, 35, 145), Rgb(0xF4FDFF, 0.45f), r * 0.14f);
    const Vec2 flecks[] = {{-0.62f, 0.55f}, {0.7f, 0.48f}, {0.15f, 0.82f}, {-0.3f, 0.78f}, {0.82f, -0.3f}, {-0.8f, 0.05f}};
    for (auto f : flecks) cv.Fill(Circle(c + f * r, r * 0.035f), Rgb(0xFFFFFF, 0.85f));
    Sparkle(cv, c + Vec2{0.42f, 0.62f} * r, r * 0.14f, Rgb(0xFFFFFF));
    Sparkle(cv, c + Vec2{0.58f, -0.6f} * r, r * 0.17f, Rgb(0xFFFFFF));
    cv.Fill(Outline(shell, std::max(2.0f, r * 0.05f)), Rgb(0x2F86BE), 1.0f, Blend::Over, 0.9f);
    // The thin light ring sits one pixel inside the outline, so it repeats the outline's width: at
    // radius 61 that is 3.05, which puts the ring at 56.95. Both expressions must change together.
    cv.Fill(Ring(c, r - std::max(2.0f, r * 0.05f) - 1.0f, 1.2f), Rgb(0xFFFFFF, 0.6f));
    // White sheen: a broad glint across the upper left and a thin streak beside it.
    Highlight(cv, c, r, 1.0f);
    cv.Fill(Segment(c + Vec2{-0.42f, 0.08f} * r, c + Vec2{0.06f, -0.4f} * r, r * 0.1f), Rgb(0xFFFFFF, 0.32f), r * 0.08f);
}

void FrozenBall(Canvas& cv, Vec2 c, float r) {
    // Solid pale ice with a deeper blue core frozen inside it.
    Ball(cv, c, r, Solid(Rgb(0xB4E8F8)), Rgb(0x2F86BE));
    // The core fades to zero alpha at its edge and is blurred as well, so it has no border. It
    // must come before the shell, whose facets and frost then lie over it. Using the same shell as
    // the overlay keeps the two looks alike.
    cv.Fill(Circle(c + Vec2{0.04f, 0.06f} * r, r * 0.6f), Radial(c + Vec2{0.04f, 0.06f} * r, r * 0.6f,
                                                                {{0.0f, Rgb(0x3A88CC, 0.85f)}, {0.7f, Rgb(0x56AEE0, 0.6f)}, {1.0f, Rgb(0x8FD6F2, 0.0f)}}),
            r * 0.2f);
    IceShell(cv, c, r);
}

}  // namespace

// Appends to the list and leaves what is already there. Nothing is painted here: each entry holds
// a name, a size and a function to draw it. The "overlay_" entries are drawn without a ball
// underneath, and where a "ball_" twin shares the same helper, a change there alters both.
void AddBallSprites(std::vector<SpriteRecipe>& out) {
    const auto& names = BallColourNames();
    for (size_t i = 0; i < names.size(); ++i) {
        // The same index picks the name and the colour, so both lists must keep the same order.
        Color base = BallColour(int(i));
        out.push_back(BallRecipe("ball_" + names[i], [base](Canvas& cv) { Ball(cv, kC, kR, base); }));
    }
    for (size_t i = 0; i < names.size(); ++i) {
        Color base = BallColour(int(i));
        for (bool right : {false, true}) {
            // Both the colour and the side are copied into the lambda, because they change with
            // every turn of the loops.
            out.push_back(BallRecipe("half_ball_" + names[i] + (right ? "_right" : "_left"), [base, right](Canvas& cv) {
                Ball(cv, kC, kR, base);
                KeepHalf(cv, right);
            }));
        }
    }

    out.push_back(BallRecipe("overlay_chain", DrawOverlayChain));
    out.push_back(BallRecipe("ball_chain", [](Canvas& cv) {
        Ball(cv, kC, kR, Rgb(0xB8BFD0));
        DrawOverlayChain(cv);
    }));
    out.push_back(BallRecipe("ball_morph", [](Canvas& cv) { MorphBall(cv, kC, kR); }));
    out.push_back(BallRecipe("ball_black_hole", [](Canvas& cv) { BlackHole(cv, kC, kR); }));
    out.push_back(BallRecipe("overlay_black_hole", [](Canvas& cv) { BlackHoleSwirl(cv, kC, kR); }));
    out.push_back(BallRecipe("ball_ghost", [](Canvas& cv) {
        Ball(cv, kC, kR, Solid(Rgb(0xE8E4FF, 0.55f)), Rgb(0x8C84C8, 0.7f));
        GhostFace(cv, kC, kR, 0.8f);
    }));
    out.push_back(BallRecipe("overlay_ghost", [](Canvas& cv) {
        // Nearly clear in the middle and denser towards the rim, so whatever lies beneath the
        // overlay stays visible while its edge is veiled.
        cv.Fill(Circle(kC, kR), Radial(kC, kR, {{0.0f, Rgb(0xFFFFFF, 0.05f)}, {0.8f, Rgb(0xFFFFFF, 0.25f)}, {1.0f, Rgb(0xFFFFFF, 0.6f)}}));
        GhostFace(cv, kC, kR, 0.85f);
    }));
    // The number in the name counts what is left, not the damage: 3 has no cracks and 0 has all
    // three.
    for (int hp = 0; hp <= 3; ++hp) {
        out.push_back(BallRecipe("ball_wood_" + std::to_string(hp), [hp](Canvas& cv) {
            WoodBall(cv, kC, kR);
            Cracks(cv, kC, kR, 3 - hp);
        }));
    }
    // Here the number counts cracks, the opposite of the loop above: overlay 1 shows the same
    // crack as ball_wood_2. It starts at 1 because a count of 0 would give an empty sprite.
    for (int n = 1; n <= 3; ++n) {
        out.push_back(BallRecipe("overlay_wood_" + std::to_string(n), [n](Canvas& cv) { Cracks(cv, kC, kR, n, false); }));
    }
    out.push_back(BallRecipe("ball_paint", [](Canvas& cv) { PaintBall(cv, kC, kR); }));
    out.push_back(BallRecipe("ball_cloud", [](Canvas& cv) { CloudShape(cv, kC, kR); }));
    out.push_back(BallRecipe("overlay_question", [](Canvas& cv) { DrawQuestionOverlay(cv, kC, kR); }));
    out.push_back(BallRecipe("ball_question", [](Canvas& cv) {
        Ball(cv, kC, kR, Rgb(0x9A7CE0));
        DrawQuestionOverlay(cv, kC, kR);
    }));
    out.push_back(BallRecipe("overlay_move_plus2", [](Canvas& cv) { DrawMoveOverlay(cv, kC, kR, true); }));
    out.push_back(BallRecipe("overlay_move_minus2", [](Canvas& cv) { DrawMoveOverlay(cv, kC, kR, false); }));
    out.push_back(BallRecipe("ball_move_plus2", [](Canvas& cv) {
        Ball(cv, kC, kR, Rgb(0x52D45A));
        DrawMoveOverlay(cv, kC, kR, true);
    }));
    out.push_back(BallRecipe("ball_move_minus2", [](Canvas& cv) {
        Ball(cv, kC, kR, Rgb(0xF0505A));
        DrawMoveOverlay(cv, kC, kR, false);
    }));
    // The fuse reaches further than the ball, to about 0.99 r right and 1.06 r up. At full size
    // and centred, its tip would land at y = -0.5, off the canvas. Smaller and moved down and
    // left, it lands near (112, 13.5).
    out.push_back(BallRecipe("ball_bomb", [](Canvas& cv) { Bomb(cv, kC + Vec2{-4, 5}, kR * 0.86f); }));
    out.push_back(BallRecipe("ball_rainbow", [](Canvas& cv) { RainbowBall(cv, kC, kR); }));
    out.push_back(BallRecipe("ball_laser", [](Canvas& cv) { LaserBall(cv, kC, kR); }));
    out.push_back(BallRecipe("ball_thunder", [](Canvas& cv) { ThunderBall(cv, kC, kR); }));
    out.push_back(BallRecipe("ball_metal", [](Canvas& cv) { MetalBall(cv, kC, kR); }));
    out.push_back(BallRecipe("ball_frozen", [](Canvas& cv) { FrozenBall(cv, kC, kR); }));
    out.push_back(BallRecipe("overlay_frozen", [](Canvas& cv) { IceShell(cv, kC, kR); }));
    out.push_back(BallRecipe("booster_ring", [](Canvas& cv) {
        cv.Fill(Ring(kC, kR - 3, 10), Rgb(0xFFF2A0, 0.5f), 6);
        cv.Fill(Ring(kC, kR - 3, 3.5f), Rgb(0xFFFFFF, 0.95f));
        for (int i = 0; i < 4; ++i) {
            // The sparkles sit on the diagonals, where the canvas has room. At the top of the
            // ring, 6 pixels from the edge, a sparkle of radius 9 would be cut off.
            Vec2 p = kC + Vec2::Rotate({kR - 3, 0}, -45.0f + 90.0f * float(i));
            Sparkle(cv, p, 9, Rgb(0xFFFFFF));
        }
    }));

    out.push_back(BallRecipe("booster_ring_locked", [](Canvas& cv) {
        cv.Fill(Circle(kC, kR - 3), Rgb(0x3A4050, 0.25f));
        cv.Fill(Ring(kC, kR - 3, 10), Rgb(0xC8CCD6, 0.45f), 6);
        cv.Fill(Ring(kC, kR - 3, 3.5f), Rgb(0xA8AEBC, 0.95f));
        // Sparkles where the lit ring has them, but not at the lower right, where the lock sits.
        for (int i = 1; i < 4; ++i) Sparkle(cv, kC + Vec2::Rotate({kR - 3, 0}, 45.0f + 90.0f * float(i)), 8, Rgb(0xD4D8E0));
        // The lock sits at 45 degrees, the angle the loop above leaves out by starting at 1, and
        // 11 pixels further in than the ring. That puts it near (97, 91) after the shift up, so at
        // size 38 it stays on the canvas.
        Vec2 lockAt = kC + Vec2::Rotate({kR - 14, 0}, 45.0f);
        Padlock(cv, lockAt - Vec2{0, 6}, 38);
    }));

    // Booster icons, larger and with a little more detail than the balls.
    out.push_back(IconRecipe("icon_bomb", 160, [](Canvas& cv) { Bomb(cv, {74, 90}, 56); }));
    // Icons use a 160 pixel canvas with positions written out in pixels, so changing the size
    // means changing these numbers too.
    out.push_back(IconRecipe("icon_rainbow", 160, [](Canvas& cv) {
        RainbowBall(cv, {80, 82}, 62);
        Sparkle(cv, {128, 30}, 16, Rgb(0xFFFFFF));
        Sparkle(cv, {28, 132}, 11, Rgb(0xFFFFFF));
    }));
    out.push_back(IconRecipe("icon_thunder", 160, [](Canvas& cv) {
        cv.Fill(Circle({80, 80}, 70), Radial({80, 80}, 70, {{0.0f, Rgb(0xFFF5A0, 0.7f)}, {1.0f, Rgb(0xFFD040, 0.0f)}}));
        // The bolt's size is its height, so it spans from 14 to 146 and leaves 14 pixels free
        // above and below.
        DrawBolt(cv, {80, 80}, 132);
    }));
    out.push_back(IconRecipe("icon_laser", 160, [](Canvas& cv) { LaserIcon(cv, {80, 80}, 150); }));
    out.push_back(IconRecipe("icon_swap", 160, [](Canvas& cv) { SwapArrows(cv, {80, 80}, 150); }));
}

}  // namespace engine::art::detail
