/*
 * Paints shapes into small in-memory canvases and reads single pixels or the summed alpha back, so
 * coverage, blending, softness and gradients are checked by number. Pixel (x, y) has its centre at
 * (x + 0.5, y + 0.5), and many expected values depend on that half pixel. Shapes and paints can
 * also be called directly with a point, which gives a signed distance or a colour without any
 * canvas. The tests share no state.
 */
#include "engine/art/Painter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace engine::art;

namespace {

// Under opaque paint a pixel's alpha is the share of it that is covered, so the sum is the painted
// area in square pixels.
float AlphaSum(const Canvas& cv) {
    float sum = 0;
    for (int y = 0; y < cv.Height(); ++y)
        for (int x = 0; x < cv.Width(); ++x) sum += cv.At(x, y).a;
    return sum;
}

TEST(Painter, CircleCoverageMatchesItsArea) {
    Canvas cv(64, 64);
    // The centre lies off the pixel grid, so the rim crosses pixels at many different offsets
    // instead of repeating one symmetric pattern.
    cv.Fill(Circle({32.3f, 31.7f}, 20), Color::White());
    EXPECT_NEAR(AlphaSum(cv), kPi * 400.0f, kPi * 400.0f * 0.01f);
}

TEST(Painter, EdgesAreAntiAliasedOverOnePixel) {
    Canvas cv(64, 64);
    cv.Fill(Circle({32, 32}, 20), Color::White());
    EXPECT_FLOAT_EQ(cv.At(32, 32).a, 1.0f);
    EXPECT_FLOAT_EQ(cv.At(32, 8).a, 0.0f);
    // The pixel centred 0.2 px inside the rim is partly covered.
    float rim = cv.At(51, 32).a;  // centre at x = 51.5, 19.5 from the middle
    EXPECT_GT(rim, 0.8f);
    // The row's centre is at y = 32.5, so the true distance is sqrt(19.5² + 0.5²), about 19.506.
    // That is just under half a pixel inside the rim, which keeps the value below 1.
    EXPECT_LT(rim, 1.0f);
    float outside = cv.At(52, 32).a;  // centre 20.5 away
    EXPECT_NEAR(outside, 0.0f, 0.01f);
}

TEST(Painter, PixelAlignedRectangleIsExact) {
    Canvas cv(32, 32);
    cv.Fill(RoundRect({4, 6, 10, 8}, 0), Rgb(0x336699));
    // The rectangle is given as x, y, width, height: 10 * 8 = 80 whole pixels, with no partly
    // covered ones.
    EXPECT_NEAR(AlphaSum(cv), 80.0f, 1e-3f);
    Color c = cv.At(8, 8);
    EXPECT_NEAR(c.r, 0x33 / 255.0f, 1e-4f);
    EXPECT_NEAR(c.b, 0x99 / 255.0f, 1e-4f);
}

TEST(Painter, RoundedPolygonKeepsItsEdgesAndRoundsItsCorners) {
    std::vector<Vec2> square{{16, 16}, {48, 16}, {48, 48}, {16, 48}};
    Canvas sharp(64, 64), round(64, 64);
    sharp.Fill(Polygon(square), Color::White());
    round.Fill(Polygon(square, 8), Color::White());
    // Mid-edge pixels agree; the corner pixel is only painted without rounding.
    EXPECT_NEAR(round.At(32, 16).a, sharp.At(32, 16).a, 0.02f);
    EXPECT_NEAR(round.At(47, 32).a, sharp.At(47, 32).a, 0.02f);
    EXPECT_FLOAT_EQ(sharp.At(16, 16).a, 1.0f);
    // The pixel's centre is (16.5, 16.5). The corner arc of radius 8 is centred at (24, 24), about
    // 10.6 away, so the pixel lies some 2.6 outside the rounded shape.
    EXPECT_LT(round.At(16, 16).a, 0.05f);
}

TEST(Painter, BooleanShapes) {
    Canvas cv(64, 64);
    cv.Fill(Subtract(Circle({32, 32}, 24), Circle({32, 32}, 12)), Color::White());
    EXPECT_FLOAT_EQ(cv.At(32, 32).a, 0.0f);   // the hole
    EXPECT_FLOAT_EQ(cv.At(32, 14).a, 1.0f);   // the ring
    Canvas both(64, 64);
    both.Fill(Intersect(Circle({24, 32}, 16), Circle({40, 32}, 16)), Color::White());
    EXPECT_FLOAT_EQ(both.At(32, 32).a, 1.0f);
    // The pixel is 11.5 from the first centre but 27.5 from the second, so it is inside one circle
    // and outside the intersection.
    EXPECT_FLOAT_EQ(both.At(12, 32).a, 0.0f);
}

TEST(Painter, AtopPaintsOnlyWherePaintedAndEraseRemoves) {
    Canvas cv(32, 32);
    cv.Fill(RoundRect({0, 0, 16, 32}, 0), Rgb(0xFF0000));
    // The third argument is the edge softness in pixels; it has to be spelled out to reach the
    // blend mode behind it.
    cv.Fill(RoundRect({0, 0, 32, 32}, 0), Rgb(0x0000FF), 1.0f, Blend::Atop);
    EXPECT_NEAR(cv.At(4, 4).b, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(cv.At(4, 4).a, 1.0f);
    EXPECT_FLOAT_EQ(cv.At(24, 4).a, 0.0f);  // Atop never adds coverage
    cv.Fill(RoundRect({0, 0, 8, 32}, 0), Color::White(), 1.0f, Blend::Erase);
    EXPECT_FLOAT_EQ(cv.At(4, 4).a, 0.0f);
    EXPECT_FLOAT_EQ(cv.At(12, 4).a, 1.0f);
}

TEST(Painter, TranslucentLayersCompositeWithoutDarkFringes) {
    Canvas cv(8, 8);
    cv.Fill(RoundRect({0, 0, 8, 8}, 0), Rgb(0xFFFFFF, 0.5f));
    cv.Fill(RoundRect({0, 0, 8, 8}, 0), Rgb(0xFFFFFF, 0.5f));
    Color c = cv.At(3, 3);
    // The second layer covers half of what the first left open: 0.5 + 0.5 * (1 - 0.5) = 0.75.
    EXPECT_NEAR(c.a, 0.75f, 1e-4f);
    EXPECT_NEAR(c.r, 1.0f, 1e-4f);  // still white, not grey
}

TEST(Painter, SoftnessWidensTheEdge) {
    Canvas crisp(64, 8), soft(64, 8);
    // The rectangle spans x from -10 to 32 and y from -10 to 18, so its right edge at x = 32 is
    // the one edge that crosses the canvas.
    crisp.Fill(RoundRect({-10, -10, 42, 28}, 0), Color::White());
    soft.Fill(RoundRect({-10, -10, 42, 28}, 0), Color::White(), 16.0f);
    auto partial = [](const Canvas& cv) {
        int n = 0;
        for (int x = 0; x < cv.Width(); ++x) {
            float a = cv.At(x, 4).a;
            if (a > 0.02f && a < 0.98f) ++n;
        }
        return n;
    };
    EXPECT_LE(partial(crisp), 1);
    EXPECT_GE(partial(soft), 10);
    // Pixel 31 is centred half a pixel inside the edge at x = 32, so it sits close to the middle
    // of the 16 pixel ramp.
    EXPECT_NEAR(soft.At(31, 4).a, 0.5f, 0.1f);  // the edge stays where it was
}

TEST(Painter, CopyToBleedsColourIntoTransparentNeighbours) {
    Canvas cv(8, 8);
    cv.Fill(RoundRect({0, 0, 4, 8}, 0), Rgb(0xFF0000));
    Texture t(8, 8);
    cv.CopyTo(t, 0, 0);
    EXPECT_EQ(t.At(2, 2), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(t.At(4, 2).a, 0);
    // Bilinear filtering mixes neighbouring texels, so a black transparent texel here would darken
    // the edge when the texture is drawn scaled.
    EXPECT_EQ(t.At(4, 2).r, 255);  // neighbour's colour, still transparent
    EXPECT_EQ(t.At(7, 2), Pixel{});
}

TEST(Painter, ArcAndWedgeFollowTheAngleConvention) {
    // 0 degrees points right, 90 down.
    Canvas arc(64, 64);
    arc.Fill(Arc({32, 32}, 20, 6, 45, 135), Color::White());
    EXPECT_FLOAT_EQ(arc.At(32, 52).a, 1.0f);  // straight down
    EXPECT_FLOAT_EQ(arc.At(32, 12).a, 0.0f);  // straight up
    Canvas wedge(64, 64);
    wedge.Fill(Wedge({32, 32}, 24, -90, 0), Color::White());
    EXPECT_FLOAT_EQ(wedge.At(40, 24).a, 1.0f);  // upper right quarter
    EXPECT_FLOAT_EQ(wedge.At(24, 40).a, 0.0f);
}

TEST(Painter, RosetteWavesBetweenItsInnerAndOuterRadius) {
    Canvas cv(128, 128);
    Vec2 c{64, 64};
    cv.Fill(Rosette(c, 40, 6, 8), Color::White());
    // Lobes point straight up (and every 45 degrees from there); the dips lie between.
    for (int k = 0; k < 8; ++k) {
        // Eight lobes stand 45 degrees apart, so the dip after a lobe is 22.5 degrees further on.
        // The outline's radius runs from 40 - 6 = 34 in a dip to 40 + 6 = 46 at a lobe, so 44.5 is
        // inside, while 47 and 36 (at a dip) are outside.
        Vec2 lobe = Vec2::Rotate({0, -1}, 45.0f * float(k)), dip = Vec2::Rotate(lobe, 22.5f);
        Vec2 in = c + lobe * 44.5f, out = c + lobe * 47.0f, dipOut = c + dip * 36.0f;
        EXPECT_GT(cv.At(int(in.x), int(in.y)).a, 0.9f) << k;
        EXPECT_LT(cv.At(int(out.x), int(out.y)).a, 0.1f) << k;
        EXPECT_LT(cv.At(int(dipOut.x), int(dipOut.y)).a, 0.1f) << k;
    }
    // Its area is that of the circle it waves around (plus a little for the wave).
    float a = AlphaSum(cv), area = kPi * (40 * 40 + 6 * 6 * 0.5f);
    EXPECT_NEAR(a, area, area * 0.01f);
    // The edge stays one pixel soft where it slants: a pixel on the rim is partly covered.
    Shape r = Rosette(c, 40, 6, 8);
    // A quarter of the way from one lobe to the next the wave crosses its mean, so the radius is
    // 40 and the outline is at its steepest.
    Vec2 slant = c + Vec2::Rotate({0, -1}, 11.25f) * 40.0f;
    EXPECT_NEAR(r(slant), 0.0f, 0.05f);
    // Three pixels outwards along the radius is less than three from a slanted edge. The slope is
    // 6 * 8 / 40 = 1.2, about 50 degrees, so the distance is near 3 * 0.64 = 1.92.
    EXPECT_NEAR(r(slant + Vec2::Rotate({0, -1}, 11.25f) * 3.0f), 3.0f * std::cos(std::atan(6.0f * 8.0f / 40.0f)), 0.4f);
}

TEST(Painter, GradientsInterpolateTheirStops) {
    Paint p = Linear({0, 0}, {10, 0}, {{0.0f, Rgb(0x000000)}, {1.0f, Rgb(0xFFFFFF)}});
    // The point is projected onto the axis, so y = 3 changes nothing and x = 5 of 10 is halfway.
    EXPECT_NEAR(p({5, 3}).r, 0.5f, 1e-4f);
    EXPECT_NEAR(p({-5, 0}).r, 0.0f, 1e-4f);
    EXPECT_NEAR(p({50, 0}).r, 1.0f, 1e-4f);
    Paint r = Radial({0, 0}, 10, {{0.0f, Rgb(0xFF0000)}, {0.5f, Rgb(0x00FF00)}, {1.0f, Rgb(0x0000FF)}});
    EXPECT_NEAR(r({0, 5}).g, 1.0f, 1e-4f);
    // 7.5 of 10 is position 0.75, halfway between the stops at 0.5 and 1.
    EXPECT_NEAR(r({0, 7.5f}).b, 0.5f, 1e-4f);
}

TEST(Painter, ShapesOutsideTheCanvasAreHarmless) {
    Canvas cv(16, 16);
    cv.Fill(Circle({-100, -100}, 10), Color::White());
    cv.Fill(Circle({8, 8}, 1000), Color::White(), 50.0f);
    cv.Fill(Polygon({}), Color::White());
    cv.Fill(Polyline({}, 2), Color::White());
    // The empty polygon and polyline must also leave the earlier paint alone.
    EXPECT_GT(cv.At(8, 8).a, 0.99f);
}

}  // namespace
