// Drawing only what changed: a tracked frame must leave exactly the pixels of a full redraw, a
// still frame must rasterise nothing, and a moving thing only the rectangle it covers.

#include "engine/core/Random.h"
#include "engine/render/SoftwareRasterizer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

Texture Ball(int size, uint8_t tone) {
    Texture t(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = float(x) - size * 0.5f + 0.5f, dy = float(y) - size * 0.5f + 0.5f;
            float edge = std::clamp(size * 0.5f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            t.At(x, y) = Pixel{uint8_t(7 * x), tone, uint8_t(255 - 5 * y), uint8_t(edge * 255)};
        }
    return t;
}

// A frame of a busy scene at time f: a still background of many kinds of primitive, and things
// that move, turn, fade, come and go, change order, change their texture or their clip.
struct Scene {
    Texture ball = Ball(32, 90), sheet = Ball(64, 200), changing = Ball(16, 10);

    DrawList Frame(int f) {
        if (f == 20) {  // the texture's pixels change in place
            for (auto& p : changing.Pixels()) p.g = 250;
            changing.MarkChanged();
        }
        DrawList dl;
        RandomStream rng(11);
        for (int i = 0; i < 120; ++i) {
            float x = rng.Range(-30.0f, 250.0f), y = rng.Range(-30.0f, 300.0f), s = rng.Range(6.0f, 70.0f);
            Color c(rng.Range(0.2f, 1.0f), rng.Range(0.2f, 1.0f), rng.Range(0.2f, 1.0f), i % 3 ? 1.0f : 0.55f);
            switch (i % 4) {
                case 0: dl.AddRect(&ball, {std::floor(x), std::floor(y), 32, 32}, {0, 0, 1, 1}, c); break;
                case 1: dl.AddRect(&sheet, {x, y, s, s * 0.8f}, {0.25f, 0, 0.5f, 1}, c); break;
                case 2: {
                    std::vector<DrawVertex> v{{{x, y}, {}, c}, {{x + s, y + 4}, {}, Color(0, 0, 1, 0.5f)},
                                              {{x + 2, y + s}, {}, Color(1, 1, 0, 1)}};
                    dl.AddTriangles(nullptr, v, {0, 1, 2});
                    break;
                }
                default: dl.AddRect(nullptr, {x, y, s, s * 0.5f}, {0, 0, 1, 1}, c.WithAlpha(0.4f));
            }
        }
        const float t = float(f);
        // Still, at almost one texel per pixel, and crossed by the moving rectangle below.
        dl.AddRect(&sheet, {60, 30, 64, 64}, {0.008f, 0, 0.9992f, 1}, Color::White());
        // Moving by fractions of a pixel, scaled and filtered.
        dl.AddRect(&sheet, {20 + t * 2.7f, 40 + t * 0.9f, 41.3f, 37.9f}, {0, 0, 1, 1}, Color(1, 0.9f, 0.8f));
        // Turning.
        std::array<Vec2, 4> q;
        for (int k = 0; k < 4; ++k) q[size_t(k)] = Vec2{150, 200} + Vec2::Rotate({26, 0}, t * 7 + 90.0f * float(k));
        dl.AddQuad(&ball, q, {0, 0, 1, 1}, Color::White());
        // Fading.
        dl.AddRect(nullptr, {60, 230, 90, 30}, {0, 0, 1, 1}, Color(1, 0, 0, 0.05f + 0.02f * float(f % 30)));
        // Coming and going.
        if (f % 7 < 3) dl.AddRect(&ball, {200, 20, 32, 32}, {0, 0, 1, 1}, Color::White());
        // Two overlapping rectangles that swap order.
        Rect a{100, 120, 40, 40}, b{115, 135, 40, 40};
        if (f % 5 < 2) std::swap(a, b);
        dl.AddRect(nullptr, a, {0, 0, 1, 1}, Color(0, 1, 0, 0.7f));
        dl.AddRect(nullptr, b, {0, 0, 1, 1}, Color(0, 0, 1, 0.7f));
        // A scroll view: its clip and content move, with a rectangle drawn at almost one texel
        // per pixel and a rotated one cut by the clip.
        dl.PushClip({30 + t, 260, 120, 50});
        dl.AddRect(&sheet, {10.0f - t * 1.5f, 255, 64, 64}, {0.008f, 0, 0.9992f, 1}, Color::White());
        for (int k = 0; k < 4; ++k) q[size_t(k)] = Vec2{90 + t * 0.5f, 280} + Vec2::Rotate({40, 0}, 30 + 90.0f * float(k));
        dl.AddQuad(&ball, q, {0, 0, 1, 1}, Color(1, 1, 1, 0.8f));
        dl.PopClip();
        // Off the left edge.
        dl.AddRect(&sheet, {-40 + t, 150, 64, 64}, {0, 0, 1, 1}, Color::White());
        dl.AddRect(&changing, {230, 280, 16, 16}, {0, 0, 1, 1}, Color::White());
        return dl;
    }
};

constexpr int kW = 250, kH = 320;

Texture FullRedraw(const DrawList& dl, Color background) {
    Texture out(kW, kH);
    SoftwareRasterizer fresh;
    fresh.Draw({out.Pixels().data(), kW, kH, kW}, dl, background);
    return out;
}

TEST(DamageTest, TrackedFramesGiveThePixelsOfAFullRedraw) {
    for (int threads : {1, 4}) {
        SoftwareRasterizer::SetThreadCount(threads);
        Scene scene;
        SoftwareRasterizer raster;
        Texture target(kW, kH);
        RasterTarget rt{target.Pixels().data(), kW, kH, kW};
        int64_t partial = 0;
        for (int f = 0; f < 45; ++f) {
            Color background = f < 30 ? Color(0.1f, 0.2f, 0.3f) : Color(0.3f, 0.2f, 0.1f);
            DrawList dl = scene.Frame(f);
            raster.TrackFrame(kW, kH, dl, background);
            raster.EndFrame();
            // Some frames are never drawn: their damage adds up for the next one drawn.
            if (f % 4 == 3) continue;
            raster.DrawDamage(rt);
            if (raster.LastDrawnPixels() < int64_t(kW) * kH) ++partial;
            Texture expected = FullRedraw(dl, background);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    ASSERT_EQ(target.At(x, y), expected.At(x, y)) << "frame " << f << " at " << x << "," << y
                                                                  << " with " << threads << " threads";
        }
        EXPECT_GT(partial, 20) << "most frames should be drawn in part";
    }
    SoftwareRasterizer::SetThreadCount(0);
}

TEST(DamageTest, AStillFrameRasterisesNothingAndAMovingSpriteOnlyItsRectangle) {
    Scene scene;
    DrawList still = scene.Frame(0);
    SoftwareRasterizer raster;
    Texture target(kW, kH);
    RasterTarget rt{target.Pixels().data(), kW, kH, kW};
    const Color background(0.1f, 0.2f, 0.3f);
    raster.TrackFrame(kW, kH, still, background);
    ASSERT_EQ(raster.DrawDamage(rt).size(), 1u);
    EXPECT_EQ(raster.LastDrawnPixels(), int64_t(kW) * kH);  // the first frame is drawn whole
    for (int f = 0; f < 60; ++f) {
        DrawList again = scene.Frame(0);  // built anew, equal
        raster.TrackFrame(kW, kH, again, background);
        raster.EndFrame();
        EXPECT_FALSE(raster.HasDamage());
        EXPECT_TRUE(raster.DrawDamage(rt).empty());
        EXPECT_EQ(raster.LastDrawnPixels(), 0);
    }

    // One sprite moves 3 pixels a frame over the still scene: only the pixels it covered and
    // covers are drawn.
    for (int f = 0; f < 30; ++f) {
        DrawList dl = scene.Frame(0);
        auto sprite = [](int n) { return Rect{float(40 + 3 * n), 90, 32, 32}; };
        dl.AddRect(&scene.ball, sprite(f), {0, 0, 1, 1}, Color::White());
        raster.TrackFrame(kW, kH, dl, background);
        raster.EndFrame();
        const auto& drawn = raster.DrawDamage(rt);
        Rect was = sprite(f > 0 ? f - 1 : f), now = sprite(f);
        PixelRect allowed{int(was.x), 90, int(now.x + now.w), 122};
        ASSERT_FALSE(drawn.empty());
        for (const PixelRect& r : drawn) {
            EXPECT_GE(r.x0, allowed.x0);
            EXPECT_GE(r.y0, allowed.y0);
            EXPECT_LE(r.x1, allowed.x1);
            EXPECT_LE(r.y1, allowed.y1);
        }
        EXPECT_LE(raster.LastDrawnPixels(), allowed.Area());
        Texture expected = FullRedraw(dl, background);
        ASSERT_TRUE(target.Pixels() == expected.Pixels()) << "frame " << f;
    }
}

// Frames laid out alike (the same number of everything, in the same order) are compared vertex
// by vertex. What changes there must still give a full redraw's pixels: a quad that lines up
// with the pixels and turns away again, one hidden by a clear colour or off the target that
// comes into view, a filtered rectangle left still long enough for its filtered copy to be
// dropped and then drawn over, and a texture whose pixels change in place.
TEST(DamageTest, FramesLaidOutAlikeGiveThePixelsOfAFullRedraw) {
    Texture sheet = Ball(64, 200), ball = Ball(32, 90), changing = Ball(16, 10);
    auto frame = [&](int f) {
        DrawList dl;
        dl.AddRect(&sheet, {10, 10, 45.5f, 41.0f}, {0, 0, 1, 1}, Color::White());  // filtered, still
        // Upright on even frames of each ten, turned otherwise.
        const float angle = f % 10 < 5 ? 0.0f : 20.0f + float(f);
        std::array<Vec2, 4> q;
        for (int k = 0; k < 4; ++k) q[size_t(k)] = Vec2{120, 120} + Vec2::Rotate({-20, -20}, angle + 90.0f * float(k));
        dl.AddQuad(&ball, q, {0, 0, 1, 1}, Color::White());
        // Clear, then shown.
        dl.AddRect(nullptr, {150, 40, 30, 30}, {0, 0, 1, 1}, Color(1, 0, 0, f % 6 < 3 ? 0.0f : 0.8f));
        // Off the target, then on it.
        dl.AddRect(&ball, {f % 8 < 4 ? -100.0f : 180.0f, 200, 32, 32}, {0, 0, 1, 1}, Color::White());
        // A small thing moving all the time, away from the still rectangle.
        dl.AddRect(nullptr, {float(20 + f), 280, 8, 8}, {0, 0, 1, 1}, Color(0, 1, 0, 0.6f));
        // From frame 45 a rectangle crosses the still filtered one, so that it is drawn again.
        dl.AddRect(nullptr, {f >= 45 ? float(f - 30) : -50.0f, 20, 10, 10}, {0, 0, 1, 1}, Color(0, 0, 1, 0.5f));
        dl.AddRect(&changing, {200, 100, 16, 16}, {0, 0, 1, 1}, Color::White());
        return dl;
    };
    SoftwareRasterizer raster;
    Texture target(kW, kH);
    RasterTarget rt{target.Pixels().data(), kW, kH, kW};
    const Color background(0.2f, 0.2f, 0.2f);
    int64_t partial = 0;
    for (int f = 0; f < 60; ++f) {
        if (f == 33) {
            for (auto& p : changing.Pixels()) p.r = 240;
            changing.MarkChanged();
        }
        DrawList dl = frame(f);
        raster.TrackFrame(kW, kH, dl, background);
        raster.EndFrame();
        raster.DrawDamage(rt);
        if (f > 0 && raster.LastDrawnPixels() < int64_t(kW) * kH / 4) ++partial;
        Texture expected = FullRedraw(dl, background);
        ASSERT_TRUE(target.Pixels() == expected.Pixels()) << "frame " << f;
    }
    EXPECT_GT(partial, 50) << "frames laid out alike should be drawn in part";
}

// A filtered rectangle drawn twice in a row gets a filtered copy; left still while other things
// move, long enough for that copy to be dropped, it must be drawn from a good one when something
// crosses it again.
TEST(DamageTest, AFilteredRectangleLeftStillIsDrawnRightLongAfter) {
    Texture sheet = Ball(64, 200);
    SoftwareRasterizer raster;
    Texture target(kW, kH);
    RasterTarget rt{target.Pixels().data(), kW, kH, kW};
    const Color background(0.2f, 0.2f, 0.2f);
    const int64_t drop = SoftwareRasterizer::kResampleEvictAfterFrames;
    for (int f = 0; f < drop + 12; ++f) {
        DrawList dl;
        dl.AddRect(&sheet, {10, 10, 45.5f, 41.0f}, {0, 0, 1, 1}, Color::White());
        dl.AddRect(nullptr, {float(20 + f % 50), 280, 8, 8}, {0, 0, 1, 1}, Color(0, 1, 0, 0.6f));
        const bool crossing = f == 1 || f == 2 || f > drop + 5;
        dl.AddRect(nullptr, {crossing ? float(15 + f % 7) : -50.0f, 20, 10, 10}, {0, 0, 1, 1}, Color(0, 0, 1, 0.5f));
        raster.TrackFrame(kW, kH, dl, background);
        raster.EndFrame();
        raster.DrawDamage(rt);
        if (f == 2) {
            EXPECT_EQ(raster.ResampledCount(), 1u);
        }
        ASSERT_TRUE(target.Pixels() == FullRedraw(dl, background).Pixels()) << "frame " << f;
    }
}

TEST(DamageTest, ANewSizeOrLostPixelsDrawTheWholeTarget) {
    Scene scene;
    DrawList dl = scene.Frame(3);
    SoftwareRasterizer raster;
    Texture target(kW, kH);
    RasterTarget rt{target.Pixels().data(), kW, kH, kW};
    raster.TrackFrame(kW, kH, dl, Color::Black());
    raster.DrawDamage(rt);
    raster.Invalidate();  // as after a new surface
    raster.TrackFrame(kW, kH, dl, Color::Black());
    raster.DrawDamage(rt);
    EXPECT_EQ(raster.LastDrawnPixels(), int64_t(kW) * kH);

    // A target of another size than the tracked frame is left alone; the next frame tracked at
    // its size draws it whole.
    Texture small(100, 100);
    RasterTarget rs{small.Pixels().data(), 100, 100, 100};
    EXPECT_TRUE(raster.DrawDamage(rs).empty());
    raster.TrackFrame(100, 100, dl, Color::Black());
    raster.DrawDamage(rs);
    EXPECT_EQ(raster.LastDrawnPixels(), 100 * 100);
}

TEST(DamageTest, ManySmallChangesStayAFewRectangles) {
    SoftwareRasterizer raster;
    Texture target(kW, kH);
    RasterTarget rt{target.Pixels().data(), kW, kH, kW};
    for (int f = 0; f < 3; ++f) {
        DrawList dl;
        // Fifty particles scattered over the target, each moving a pixel a frame.
        RandomStream rng(5);
        for (int i = 0; i < 50; ++i)
            dl.AddRect(nullptr, {rng.Range(0.0f, 240.0f) + float(f), rng.Range(0.0f, 310.0f), 4, 4}, {0, 0, 1, 1},
                       Color(1, 1, 1, 0.5f));
        raster.TrackFrame(kW, kH, dl, Color::Black());
        const auto& drawn = raster.DrawDamage(rt);
        EXPECT_LE(drawn.size(), SoftwareRasterizer::kMaxDamageRects);
        ASSERT_TRUE(target.Pixels() == FullRedraw(dl, Color::Black()).Pixels());
    }
}

}  // namespace
