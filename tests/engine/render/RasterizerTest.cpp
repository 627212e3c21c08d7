/*
 * Draws small lists into in-memory targets and checks the resulting pixels, mostly for exact
 * equality. The simpler tests use a Canvas, which pairs a cleared texture with its own rasterizer,
 * and compare with values worked out by hand. The later ones render one seeded, busy list in
 * several ways (thread counts, cached filtered copies, straight or premultiplied textures) and
 * require identical images. Rasterizers keep converted textures and filtered copies between draws,
 * so the order of Draw, MarkChanged and EndFrame calls matters in the cache tests. The thread
 * count is shared by all rasterizers, and the test that changes it sets it back to 0.
 */
#include "engine/render/SoftwareRasterizer.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace engine;

namespace {

// A small target that starts filled with one opaque colour.
struct Canvas {
    explicit Canvas(int w = 64, int h = 64, Color bg = Color::Black()) : tex(w, h) {
        SoftwareRasterizer::Clear(Target(), bg);
    }
    // Built anew for each call, so it points at the pixels tex holds now; it owns nothing and must
    // not outlive the Canvas.
    RasterTarget Target() { return {tex.Pixels().data(), tex.Width(), tex.Height(), tex.Width()}; }
    Pixel At(int x, int y) const { return tex.At(x, y); }
    // Draws over what is already there, without clearing. It does not call EndFrame either, so
    // cached textures do not age until a test ends frames itself.
    void Draw(const DrawList& list) { raster.Draw(Target(), list); }
    int Count(Pixel p) const {
        int n = 0;
        for (const auto& q : tex.Pixels()) n += q == p;
        return n;
    }
    Texture tex;
    SoftwareRasterizer raster;
};

constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kRed{255, 0, 0, 255};

// The tolerance holds for each channel by itself, alpha included. The subtraction is done in int,
// so a negative difference does not wrap.
bool Near(Pixel a, Pixel b, int tol = 1) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}

TEST(RasterizerTest, RectCoversPixelsWhoseCentresAreInside) {
    struct Case {
        Rect rect;
        int x0, y0, x1, y1;  // covered pixels, exclusive end
    } cases[] = {
        {{10, 20, 30, 15}, 10, 20, 40, 35},
        {{10.4f, 20.4f, 5, 5}, 10, 20, 15, 25},   // centres 10.5 .. 14.5 are inside
        {{10.6f, 20.6f, 5, 5}, 11, 21, 16, 26},   // 10.5 is left of 10.6
        {{-5, -5, 8, 8}, 0, 0, 3, 3},             // clipped by the target
        {{60, 60, 10, 10}, 60, 60, 64, 64},
        {{30, 30, 0.2f, 10}, 30, 30, 30, 30},     // thinner than a pixel, misses every centre
    };
    // The fourth column and row are exclusive: a left edge at 10.4 with width 5 ends at 15.4,
    // which takes in the centres 10.5 to 14.5, pixels 10 to 14. In the last case the range is
    // empty, so the whole canvas must stay black.
    for (const auto& c : cases) {
        Canvas cv;
        DrawList dl;
        dl.AddRect(nullptr, c.rect, {0, 0, 1, 1}, Color(1, 0, 0));
        cv.Draw(dl);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                ASSERT_EQ(cv.At(x, y), inside ? kRed : kBlack)
                    << "rect " << c.rect.x << "," << c.rect.y << " pixel " << x << "," << y;
            }
    }
}

// Each texel has its own red and green pair, so a row or column read from the wrong place cannot
// pass unnoticed.
TEST(RasterizerTest, TextureAtOneTexelPerPixelIsCopiedExactlyAndMirrors) {
    Texture t(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) t.At(x, y) = Pixel{uint8_t(x * 60), uint8_t(y * 100), 7, 255};
    Canvas cv;
    DrawList dl;
    dl.AddRect(&t, {5, 6, 4, 3}, {0, 0, 1, 1}, Color::White());
    // The texture rectangle starts at the right edge and has a negative width, so the
    // destination's x = 0 reads texel 3 and x = 3 reads texel 0.
    dl.AddRect(&t, {20, 6, 4, 3}, {1, 0, -1, 1}, Color::White());  // mirrored in x
    dl.AddRect(&t, {30, 6, 4, 3}, {0, 1, 1, -1}, Color::White());  // mirrored in y
    cv.Draw(dl);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(cv.At(5 + x, 6 + y), t.At(x, y));
            EXPECT_EQ(cv.At(20 + x, 6 + y), t.At(3 - x, y));
            EXPECT_EQ(cv.At(30 + x, 6 + y), t.At(x, 2 - y));
        }
    // The pixels just past the right edge (5 + 4 = 9) and just before the left one must not be
    // touched.
    EXPECT_EQ(cv.At(9, 6), kBlack);
    EXPECT_EQ(cv.At(4, 6), kBlack);
}

TEST(RasterizerTest, WideRowsUseTheSameArithmeticAsNarrowOnes) {
    // Rows of every length from 1 to 19 (vector body plus leftover pixels, both directions) must
    // agree pixel for pixel with single-pixel draws.
    Texture t(19, 1);
    // The blue channel wraps from x = 16 on (18 * 18 = 324 is stored as 68). That does no harm,
    // since both canvases read the same texels. Alpha runs from 40 to 238, so blending is always
    // involved.
    for (int x = 0; x < 19; ++x) t.At(x, 0) = Pixel{uint8_t(13 * x), uint8_t(200 - 9 * x), uint8_t(x * x), uint8_t(40 + 11 * x)};
    Color tint(0.9f, 0.5f, 0.7f, 0.8f);
    for (int n = 1; n <= 19; ++n) {
        for (bool mirrored : {false, true}) {
            Canvas whole(32, 2, Color(0.2f, 0.6f, 0.4f));
            Canvas single(32, 2, Color(0.2f, 0.6f, 0.4f));
            DrawList a, b;
            // For n = 5 mirrored, u starts at 5/19 and runs back to 0, so the first pixel takes
            // texel 4. The single draws below pick the same one with n - 1 - k.
            float u0 = mirrored ? float(n) / 19 : 0, du = mirrored ? -float(n) / 19 : float(n) / 19;
            a.AddRect(&t, {3, 0, float(n), 1}, {u0, 0, du, 1}, tint);
            for (int k = 0; k < n; ++k) {
                int texel = mirrored ? n - 1 - k : k;
                b.AddRect(&t, {float(3 + k), 0, 1, 1}, {float(texel) / 19, 0, 1.0f / 19, 1}, tint);
            }
            whole.Draw(a);
            single.Draw(b);
            // Compares the full 32 pixels, beyond the end of the drawn row at 3 + n, so a wide
            // write that spills over its end is caught as well.
            for (int x = 0; x < 32; ++x) ASSERT_EQ(whole.At(x, 0), single.At(x, 0)) << "n=" << n << " x=" << x;
        }
    }
}

// Expected values follow from texel times tint, laid over the background by the product of both
// alphas. In the second case red is 255 * 0.5 = 127.5 and the blue left over is 127.5 too, hence
// 128 and 127; the last keeps 255 * 0.75 = 191 of the white. Near allows the one step that
// rounding may take either way.
TEST(RasterizerTest, TintAndAlphaBlendSourceOver) {
    struct Case {
        Pixel texel;  // what the texture holds (straight alpha)
        Color tint;
        Color background;
        Pixel expected;
    } cases[] = {
        {{255, 255, 255, 255}, Color(1, 0, 0), Color(0, 0, 1), {255, 0, 0, 255}},
        {{255, 255, 255, 255}, Color(1, 0, 0, 0.5f), Color(0, 0, 1), {128, 0, 127, 255}},
        {{255, 255, 255, 128}, Color(0, 1, 0), Color(1, 0, 0), {127, 128, 0, 255}},
        {{200, 100, 50, 255}, Color(0.5f, 0.5f, 0.5f), Color::Black(), {100, 50, 25, 255}},
        {{255, 255, 255, 0}, Color::White(), Color(0, 1, 0), {0, 255, 0, 255}},
        {{255, 255, 255, 255}, Color(1, 1, 1, 0), Color(0, 1, 0), {0, 255, 0, 255}},
        {{0, 0, 0, 255}, Color(1, 1, 1, 0.25f), Color::White(), {191, 191, 191, 255}},
    };
    for (const auto& c : cases) {
        Texture t(8, 8);
        for (auto& p : t.Pixels()) p = c.texel;
        Canvas cv(16, 16, c.background);
        DrawList dl;
        dl.AddRect(&t, {4, 4, 8, 8}, {0, 0, 1, 1}, c.tint);
        cv.Draw(dl);
        for (int y = 4; y < 12; ++y)
            for (int x = 4; x < 12; ++x) {
                // The channels are bytes, which a stream would print as characters, so the message
                // casts them to int.
                Pixel got = cv.At(x, y);
                ASSERT_TRUE(Near(got, c.expected)) << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                                   << int(got.a) << " expected " << int(c.expected.r) << ","
                                                   << int(c.expected.g) << "," << int(c.expected.b);
            }
    }
}

TEST(RasterizerTest, TrianglesSharingAnEdgeBlendEachPixelOnce) {
    // A rotated half-transparent quad: any pixel drawn by both triangles would come out darker.
    Canvas cv(64, 64, Color::White());
    DrawList dl;
    Vec2 c{32, 32};
    std::array<Vec2, 4> corners;
    // The corners lie 20 pixels from the centre at 37, 127, 217 and 307 degrees, so no edge runs
    // along a pixel row or column.
    for (int i = 0; i < 4; ++i) corners[size_t(i)] = c + Vec2::Rotate({20, 0}, 37.0f + 90.0f * float(i));
    dl.AddQuad(nullptr, corners, {0, 0, 1, 1}, Color(0, 0, 0, 0.5f));
    cv.Draw(dl);
    int covered = 0;
    for (const auto& p : cv.tex.Pixels()) {
        if (p == Pixel{255, 255, 255, 255}) continue;
        // One blend of half-transparent black over white leaves 128; a second one would leave
        // about 64 and fail here.
        ASSERT_TRUE(Near(p, Pixel{128, 128, 128, 255})) << int(p.r);
        ++covered;
    }
    // The quad's area is (20 * sqrt 2)^2 = 800 pixels.
    EXPECT_NEAR(covered, 800, 40);
}

TEST(RasterizerTest, ClipsIntersectAndEndWithPop) {
    Canvas cv;
    DrawList dl;
    dl.PushClip({10, 10, 20, 20});
    // The first clip covers x 10..30 and y 10..30, this one x 20..60 and y 0..25. Each push
    // narrows what is in force rather than replacing it.
    dl.PushClip({20, 0, 40, 25});  // intersection: x 20..30, y 10..25
    dl.AddRect(nullptr, {0, 0, 64, 64}, {0, 0, 1, 1}, Color(1, 0, 0));
    dl.PopClip();
    dl.PopClip();
    // Lies outside both clips, so it appears only if the two pops really ended them. The loop
    // below stops at row 60 to leave it out.
    dl.AddRect(nullptr, {0, 60, 4, 4}, {0, 0, 1, 1}, Color(1, 0, 0));
    cv.Draw(dl);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 64; ++x) {
            bool inside = x >= 20 && x < 30 && y >= 10 && y < 25;
            ASSERT_EQ(cv.At(x, y), inside ? kRed : kBlack) << x << "," << y;
        }
    EXPECT_EQ(cv.At(1, 61), kRed);
}

TEST(RasterizerTest, ScaledTexturesAreFilteredWithoutDarkFringes) {
    // White disc on transparent black, drawn three times larger over white: a filter working on
    // straight alpha would pull black into the edge.
    Texture t(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            float dx = float(x) - 7.5f, dy = float(y) - 7.5f;
            // A disc of radius 6 texels. The texels around it are black under zero alpha, and that
            // black is what must not leak into the edge.
            t.At(x, y) = dx * dx + dy * dy < 36 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 0};
        }
    Canvas cv(64, 64, Color::White());
    DrawList dl;
    dl.AddRect(&t, {8, 8, 48, 48}, {0, 0, 1, 1}, Color::White());
    cv.Draw(dl);
    // Halfway between a white and a transparent texel, straight filtering would give grey 127 at
    // half alpha, which over white comes to about 191. Weighting colour by alpha keeps it at 255,
    // with one step allowed for rounding.
    for (const auto& p : cv.tex.Pixels()) ASSERT_GE(p.r, 254);

    // And the filter really blends: a red disc on a blue background has in-between edge pixels.
    for (auto& p : t.Pixels())
        if (p.a) p = Pixel{255, 0, 0, 255};
    t.MarkChanged();
    Canvas blue(64, 64, Color(0, 0, 1));
    // The list built for the first canvas is drawn again and has to show the red pixels written
    // since, so the texture is read when drawing, not when it is added.
    blue.Draw(dl);
    int mixed = 0;
    // Plain background has red 0 and the inside of the disc 255, so values in between can only
    // come from the filtered edge.
    for (const auto& p : blue.tex.Pixels()) mixed += p.r > 20 && p.r < 235;
    EXPECT_GT(mixed, 20);
}

TEST(RasterizerTest, VertexColoursAreInterpolated) {
    Canvas cv(64, 64);
    DrawList dl;
    std::vector<DrawVertex> v{{{0, 0}, {}, Color(1, 0, 0)}, {{64, 0}, {}, Color(0, 0, 1)}, {{64, 64}, {}, Color(0, 0, 1)},
                              {{0, 64}, {}, Color(1, 0, 0)}};
    // Two triangles that share the diagonal from the top left to the bottom right corner. The
    // middle pixel tested below lies on that diagonal.
    dl.AddTriangles(nullptr, v, {0, 1, 2, 0, 2, 3});
    cv.Draw(dl);
    Pixel left = cv.At(0, 32), mid = cv.At(32, 32), right = cv.At(63, 32);
    EXPECT_GT(left.r, 245);
    EXPECT_LT(left.b, 10);
    // Colours are taken at the pixel's centre: 32.5 / 64 = 0.508 of the way from red to blue,
    // which gives about 125 red and 130 blue.
    EXPECT_NEAR(mid.r, 125, 4);
    EXPECT_NEAR(mid.b, 130, 4);
    EXPECT_GT(right.b, 245);
}

TEST(RasterizerTest, TextureCacheFollowsVersionAndIdentity) {
    Texture t(2, 2);
    for (auto& p : t.Pixels()) p = Pixel{255, 0, 0, 255};
    Canvas cv(8, 8);
    DrawList dl;
    dl.AddRect(&t, {0, 0, 2, 2}, {0, 0, 1, 1}, Color::White());
    cv.Draw(dl);
    cv.Draw(dl);
    // Two draws, one conversion: the second draw found the texture in the cache.
    EXPECT_EQ(cv.raster.Conversions(), 1u);
    EXPECT_EQ(cv.At(0, 0), kRed);

    // Changed pixels are used once marked.
    for (auto& p : t.Pixels()) p = Pixel{0, 255, 0, 255};
    // Writing through Pixels() alone does not tell the rasterizer; the mark is what makes the next
    // draw convert the texture again.
    t.MarkChanged();
    cv.Draw(dl);
    EXPECT_EQ(cv.raster.Conversions(), 2u);
    EXPECT_EQ(cv.At(0, 0), (Pixel{0, 255, 0, 255}));

    // A different texture in the same place (as after a texture dies and another takes its
    // memory) is never mistaken for the old one, even at the same version.
    Texture other(2, 2);
    for (auto& p : other.Pixels()) p = Pixel{0, 0, 255, 255};
    uint64_t oldId = t.Id();
    // The list still holds the address of t, which now has other contents and a new id. A cache
    // that went by address would draw the old green.
    t = other;
    EXPECT_NE(t.Id(), oldId);
    cv.Draw(dl);
    EXPECT_EQ(cv.At(1, 1), (Pixel{0, 0, 255, 255}));

    // Unused textures leave the cache after a while.
    EXPECT_EQ(cv.raster.CachedTextureCount(), 1u);
    // Ends one frame more than the limit with no draw in between. The earlier draws ended no
    // frame, so they all fall into the first one closed here.
    for (int i = 0; i <= SoftwareRasterizer::kEvictAfterFrames; ++i) cv.raster.EndFrame();
    EXPECT_EQ(cv.raster.CachedTextureCount(), 0u);
}

// A busy list: opaque, tinted and half-transparent sprites at and off their size, rotated quads,
// gradient triangles and clipped runs.
DrawList BusyList(const Texture& tex) {
    DrawList dl;
    // The seed is fixed, so each call with a texture of the same size gives the same list. The
    // tests that compare two separately built lists rest on this.
    RandomStream rng(7);
    for (int i = 0; i < 400; ++i) {
        float x = rng.Range(-20.0f, 250.0f), y = rng.Range(-20.0f, 490.0f), size = rng.Range(8.0f, 90.0f);
        Color c(rng.Range(0.2f, 1.0f), rng.Range(0.2f, 1.0f), rng.Range(0.2f, 1.0f), i % 3 ? 1.0f : 0.6f);
        switch (i % 5) {
            // Whole-pixel positions at 32 x 32 draw the ball texture at exactly one texel per
            // pixel; the next case stretches the middle half of it to a random size.
            case 0: dl.AddRect(&tex, {std::floor(x), std::floor(y), 32, 32}, {0, 0, 1, 1}, c); break;
            case 1: dl.AddRect(&tex, {x, y, size, size * 0.7f}, {0.25f, 0, 0.5f, 1}, c); break;
            case 2: {
                std::array<Vec2, 4> q;
                for (int k = 0; k < 4; ++k) q[size_t(k)] = Vec2{x, y} + Vec2::Rotate({size * 0.5f, 0}, float(i) + 90.0f * float(k));
                dl.AddQuad(&tex, q, {0, 0, 1, 1}, c);
                break;
            }
            case 3: {
                std::vector<DrawVertex> v{{{x, y}, {}, c}, {{x + size, y + 5}, {}, Color(0, 0, 1, 0.5f)},
                                          {{x + 3, y + size}, {}, Color(1, 1, 0, 1)}};
                dl.AddTriangles(nullptr, v, {0, 1, 2});
                break;
            }
            default:
                // Both rectangles reach past the clip on all four sides (the second spans 70 x 50
                // around a 60 x 40 clip), so the clip makes their edges. The pop must match the
                // push, or later primitives would be cut as well.
                dl.PushClip({x, y, 60, 40});
                dl.AddRect(nullptr, {x - 10, y - 10, 100, 100}, {0, 0, 1, 1}, c.WithAlpha(0.5f));
                dl.AddRect(&tex, {x - 5, y - 5, 70, 50}, {0, 0, 1, 1}, c);
                dl.PopClip();
        }
    }
    return dl;
}

// A ball with a rim about one texel wide: alpha is full up to 15 texels from the centre and zero
// from 16. Texel (0, 15) is 15.51 away and gets alpha 125. The partly transparent rim is what
// brings out differences in filtering and blending.
Texture BallTexture() {
    Texture t(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            float dx = float(x) - 15.5f, dy = float(y) - 15.5f;
            float d = std::sqrt(dx * dx + dy * dy);
            t.At(x, y) = Pixel{uint8_t(8 * x), uint8_t(255 - 8 * y), 128, uint8_t(std::clamp(16.0f - d, 0.0f, 1.0f) * 255)};
        }
    return t;
}

TEST(RasterizerTest, PixelsDoNotDependOnThreadsOrCachedCopies) {
    Texture tex = BallTexture();
    DrawList dl = BusyList(tex);
    auto render = [&](int threads, SoftwareRasterizer& raster) {
        // The count is static and holds for all rasterizers, so it is set on each render and put
        // back at the end of the test.
        SoftwareRasterizer::SetThreadCount(threads);
        Texture out(270, 480);
        RasterTarget rt{out.Pixels().data(), 270, 480, 270};
        SoftwareRasterizer::Clear(rt, Color(0.1f, 0.2f, 0.3f));
        raster.Draw(rt, dl);
        // Closes the frame, so the next render with the same rasterizer counts as a repeat and can
        // use filtered copies.
        raster.EndFrame();
        return out;
    };
    SoftwareRasterizer a, b;
    Texture first = render(1, a);   // filtered directly
    Texture second = render(1, a);  // repeated sizes now come from filtered copies
    EXPECT_GT(a.ResampledCount(), 0u);
    Texture threaded = render(4, b);
    // Rasterizer b has seen the list before, so this run joins another thread count with filtered
    // copies.
    Texture threadedAgain = render(3, b);
    SoftwareRasterizer::SetThreadCount(0);
    EXPECT_GE(SoftwareRasterizer::ThreadCount(), 1);
    EXPECT_LE(SoftwareRasterizer::ThreadCount(), 4);
    // Exact equality, with no tolerance: a filtered copy or a split between threads may not change
    // even one step of a channel.
    EXPECT_TRUE(first.Pixels() == second.Pixels());
    EXPECT_TRUE(first.Pixels() == threaded.Pixels());
    EXPECT_TRUE(first.Pixels() == threadedAgain.Pixels());
}

// A texture held premultiplied (as the painted sprites are) is read where it is: the same pixels
// as its straight twin, no converted copy, and still drawable by a tracked frame after its owner
// let it go.
TEST(RasterizerTest, PremultipliedTexturesDrawInPlaceWithTheSamePixels) {
    Texture straight = BallTexture();
    // Held by a shared_ptr so that the rasterizer can share ownership and read the pixels in
    // place; the loose texture at the end has no such owner and is copied.
    auto held = std::make_shared<Texture>(BallTexture());
    held->Premultiply();
    ASSERT_TRUE(held->IsPremultiplied());
    // An opaque texel is chosen because multiplying by a smaller alpha in 8 bits loses precision,
    // so a see-through one need not come back the same.
    EXPECT_EQ(held->StraightAt(16, 16), straight.At(16, 16));  // an opaque texel comes back as it was

    auto render = [](const DrawList& dl, SoftwareRasterizer& raster) {
        Texture out(270, 480);
        RasterTarget rt{out.Pixels().data(), 270, 480, 270};
        SoftwareRasterizer::Clear(rt, Color(0.1f, 0.2f, 0.3f));
        raster.Draw(rt, dl);
        raster.EndFrame();
        return out;
    };
    SoftwareRasterizer a, b;
    Texture fromStraight = render(BusyList(straight), a);
    Texture fromPremultiplied = render(BusyList(*held), b);
    render(BusyList(*held), b);  // filtered copies of repeated sizes come from the texture itself
    // The straight texture is converted once for its 8-bit premultiplied copy, while the
    // premultiplied one needs no conversion even after two renders.
    EXPECT_EQ(a.Conversions(), 1u);
    EXPECT_EQ(b.Conversions(), 0u);
    EXPECT_TRUE(fromStraight.Pixels() == fromPremultiplied.Pixels());

    // Tracked, then the owner lets go before the damage is drawn.
    b.ClearCache();
    // The cache of b was emptied just before, so from here on only this rasterizer can keep the
    // texture alive once its owner lets go.
    SoftwareRasterizer c;
    Texture out(270, 480);
    RasterTarget rt{out.Pixels().data(), 270, 480, 270};
    // The list is a temporary and is gone after this statement, so what c needs for the later draw
    // it must hold itself.
    c.TrackFrame(270, 480, BusyList(*held), Color(0.1f, 0.2f, 0.3f));
    std::weak_ptr<Texture> watch = held;
    held.reset();
    EXPECT_FALSE(watch.expired());  // the rasterizer still holds it
    // The first tracked frame is drawn whole over its background, so out needs no clearing and can
    // be compared with a full render.
    c.DrawDamage(rt);
    EXPECT_TRUE(out.Pixels() == fromStraight.Pixels());
    c.ClearCache();
    EXPECT_TRUE(watch.expired());

    // A premultiplied texture that no shared_ptr owns is copied as it is, not converted twice.
    Texture loose = BallTexture();
    loose.Premultiply();
    SoftwareRasterizer d;
    Texture fromLoose = render(BusyList(loose), d);
    // Making the private copy counts as a conversion, although the pixels are already
    // premultiplied.
    EXPECT_EQ(d.Conversions(), 1u);
    EXPECT_TRUE(fromLoose.Pixels() == fromStraight.Pixels());
}

TEST(RasterizerTest, ClippingAScaledRectangleKeepsItsPixels) {
    Texture tex = BallTexture();
    Canvas whole(100, 100), clipped(100, 100);
    DrawList a, b;
    a.AddRect(&tex, {10.3f, 12.6f, 71.4f, 53.2f}, {0, 0, 1, 1}, Color(1, 0.8f, 0.6f));
    b.PushClip({30, 20, 25, 70});
    // The filter has to be placed by the rectangle's own left edge, not by the clip's. Pixel 30
    // reads (30.5 - 10.3) / 71.4 * 32, about texel 9.05, whether the clip is there or not;
    // starting afresh at the clip would shift the picture.
    b.AddRect(&tex, {10.3f, 12.6f, 71.4f, 53.2f}, {0, 0, 1, 1}, Color(1, 0.8f, 0.6f));
    whole.Draw(a);
    clipped.Draw(b);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            bool inside = x >= 30 && x < 55 && y >= 20 && y < 90;
            ASSERT_EQ(clipped.At(x, y), inside ? whole.At(x, y) : kBlack) << x << "," << y;
        }
}

TEST(RasterizerTest, DamagedInputDrawsNothingAndDoesNotCrash) {
    Canvas cv(16, 16);
    DrawList dl;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    dl.AddRect(nullptr, {nan, 0, 5, 5}, {0, 0, 1, 1}, Color(1, 0, 0));
    dl.AddQuad(nullptr, {Vec2{0, 0}, Vec2{inf, 0}, Vec2{inf, inf}, Vec2{0, 3}}, {0, 0, 1, 1}, Color(1, 0, 0));
    // These coordinates are finite but far beyond what an int holds, and casting such a float to
    // int is undefined in C++.
    dl.AddRect(nullptr, {-1e30f, -1e30f, 2e30f, 1e30f}, {0, 0, 1, 1}, Color(1, 0, 0, nan));
    std::vector<DrawVertex> v{{{0, 0}, {}, Color(1, 0, 0)}, {{10, 0}, {}, Color(1, 0, 0)}};
    // There are only two vertices, so each of the two triangles has one index that points outside
    // the list, one too high and one negative.
    dl.AddTriangles(nullptr, v, {0, 1, 7, -3, 0, 1});  // out-of-range indices
    Texture broken(4, 4);
    broken.Pixels().resize(3);  // fewer pixels than its size says
    dl.AddRect(&broken, {0, 0, 4, 4}, {0, 0, 1, 1}, Color::White());
    Texture empty(0, 0);
    dl.AddRect(&empty, {0, 0, 4, 4}, {0, 0, 1, 1}, Color::White());
    Texture t(2, 2);
    for (auto& p : t.Pixels()) p = Pixel{255, 255, 255, 255};
    dl.AddRect(&t, {0, 0, 4, 4}, {nan, 0, 1, 1}, Color::White());
    dl.AddQuad(&t, {Vec2{0, 0}, Vec2{9, 1}, Vec2{8, 9}, Vec2{0, 8}}, {0, inf, 1, 1}, Color::White());
    cv.Draw(dl);
    // The damaged primitives are all in one list, so a single pixel changed by any of them fails
    // the count.
    EXPECT_EQ(cv.Count(kBlack), 16 * 16);
}

}  // namespace
