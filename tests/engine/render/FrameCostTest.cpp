// What a frame costs the renderer: a still screen rasterises and presents nothing, a moving
// sprite only its rectangle, offscreen frames are rasterised only when looked at, and the window
// still shows exactly the offscreen pixels.

#include "engine/render/Renderer.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace engine;

namespace {

// The disc is centred between texels: with size 24, x = 0 gives dx = -11.5 and x = 23 gives 11.5,
// and a texel belongs to it when its squared distance is below 12 * 12 = 144. The colour depends
// on both x and y, so a shifted or turned sprite changes pixels. At the largest size used, 32, the
// channels stay in range: 200 - 3 * 31 = 107 and 4 * 31 = 124.
SpritePtr Disc(int size) {
    auto tex = std::make_shared<Texture>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = float(x) - size * 0.5f + 0.5f, dy = float(y) - size * 0.5f + 0.5f;
            bool in = dx * dx + dy * dy < size * size * 0.25f;
            tex->At(x, y) = in ? Pixel{uint8_t(200 - 3 * y), 80, uint8_t(4 * x), 255} : Pixel{};
        }
    auto s = std::make_shared<Sprite>();
    s->texture = tex;
    s->rect = {0, 0, float(size), float(size)};
    // Makes the sprite one world unit wide whatever its size, so 24 or 32 texels both cover 25
    // pixels on this stage and have to be scaled.
    s->pixelsPerUnit = float(size);
    return s;
}

// 120 x 160 pixels showing 4.8 x 6.4 world units (25 pixels per unit): a background of still
// sprites, some tilted and see-through, and one that the test moves.
struct Stage {
    // The objects belong to the App passed in, so a Stage is only good while that App lives; a
    // test that replaces the App builds a new Stage before it moves anything.
    explicit Stage(App& app) {
        auto* cam = app.GetScene().CreateObject("cam")->AddComponent<Camera>();
        // Half the height of the view: 6.4 units over 160 pixels is 25 pixels per unit.
        cam->orthographicSize = 3.2f;
        cam->backgroundColor = Color(0.2f, 0.3f, 0.4f);
        for (int i = 0; i < 12; ++i) {
            auto* go = app.GetScene().CreateObject("still");
            go->transform().SetPosition({-2.0f + 0.37f * float(i), -2.5f + 0.45f * float(i)});
            go->transform().SetLocalRotation(float(i) * 13);
            auto* sr = go->AddComponent<SpriteRenderer>();
            sr->sprite = Disc(24);
            sr->color = Color(1, 1, 1, i % 3 ? 1.0f : 0.6f);
        }
        mover = app.GetScene().CreateObject("mover");
        mover->transform().SetPosition({-1.5f, 0.3f});
        mover->AddComponent<SpriteRenderer>()->sprite = Disc(32);  // 1 unit: 25 pixels
    }
    GameObject* mover;
};

class FrameCost : public ::testing::Test {
protected:
    // The Stage comes last because it needs the App's scene. This is SetUp and not a constructor
    // because ASSERT_TRUE returns from the function on failure, which a constructor does not
    // allow.
    void SetUp() override {
        AppOptions o;
        o.headless = true;
        app = std::make_unique<App>(o);
        ASSERT_TRUE(Renderer::I().Init(RenderMode::Offscreen, 120, 160));
        stage = std::make_unique<Stage>(*app);
    }
    void TearDown() override {
        app.reset();
        // The screen size is static and outlives the App, so it is set again for the tests that
        // follow.
        Screen::SetSize(540, 960);
    }
    void Frame() { app->Step(1.0 / 60); }
    std::unique_ptr<App> app;
    std::unique_ptr<Stage> stage;
};

TEST_F(FrameCost, AStillScreenRasterisesNothingAndAMovingSpriteOnlyItsRectangle) {
    Frame();
    Renderer::I().ReadPixel(0, 0);  // the first frame is drawn whole
    EXPECT_EQ(Renderer::I().PixelsRasterized(), 120 * 160);
    // The pixel has to be read each time: an offscreen frame nobody reads rasterises nothing, and
    // the check below would then say nothing about still screens.
    for (int i = 0; i < 60; ++i) {
        Frame();
        Renderer::I().ReadPixel(60, 80);  // looked at every frame
    }
    EXPECT_EQ(Renderer::I().PixelsRasterized(), 120 * 160) << "a still screen must rasterise nothing";
    EXPECT_EQ(Renderer::I().FramesRendered(), 61);

    // The mover goes 0.2 units (5 pixels) right a frame: drawn are only the pixels it left and
    // entered, in the 25-pixel box it covers, widened by its step.
    for (int i = 0; i < 10; ++i) {
        Vec2 p = stage->mover->transform().Position();
        stage->mover->transform().SetPosition({p.x + 0.2f, p.y});
        // The counter is a running total, so the cost of one frame is the difference across it.
        int64_t before = Renderer::I().PixelsRasterized();
        Frame();
        Renderer::I().ReadPixel(0, 0);
        auto* cam = Camera::Main();
        Vec2 was = cam->WorldToScreen({p.x, p.y}), now = cam->WorldToScreen({p.x + 0.2f, p.y});
        // On the first pass the mover's centre goes from x = 22.5 to 27.5, so the box runs from
        // about 22.5 - 12.5 - 1 = 9 to 27.5 + 12.5 + 1 = 41. The extra pixel on each side takes up
        // rounding in the float positions.
        int left = int(std::floor(was.x - 12.5f)) - 1, right = int(std::ceil(now.x + 12.5f)) + 1;
        int top = int(std::floor(was.y - 12.5f)) - 1, bottom = int(std::ceil(was.y + 12.5f)) + 1;
        const auto& drawn = Renderer::I().LastDrawnRects();
        ASSERT_FALSE(drawn.empty());
        for (const PixelRect& r : drawn) {
            EXPECT_GE(r.x0, left);
            EXPECT_LE(r.x1, right);
            EXPECT_GE(r.y0, top);
            EXPECT_LE(r.y1, bottom);
        }
        EXPECT_LE(Renderer::I().PixelsRasterized() - before, int64_t(right - left) * (bottom - top));
    }
}

TEST_F(FrameCost, OffscreenFramesAreRasterisedOnlyWhenLookedAt) {
    for (int i = 0; i < 60; ++i) {
        stage->mover->transform().SetPosition({-1.5f + 0.05f * float(i), 0.3f});
        Frame();
    }
    EXPECT_EQ(Renderer::I().FramesRendered(), 60);
    EXPECT_EQ(Renderer::I().PixelsRasterized(), 0) << "nobody looked at these frames";
    // Nothing was drawn before, so this first look draws the whole target, and once only, for the
    // last of the 60 frames.
    Texture lazy = Renderer::I().Capture();
    EXPECT_EQ(Renderer::I().PixelsRasterized(), 120 * 160);

    // The same last frame drawn by a renderer that rasterised every frame.
    app.reset();
    AppOptions o;
    o.headless = true;
    app = std::make_unique<App>(o);
    ASSERT_TRUE(Renderer::I().Init(RenderMode::Offscreen, 120, 160));
    stage = std::make_unique<Stage>(*app);
    for (int i = 0; i < 60; ++i) {
        stage->mover->transform().SetPosition({-1.5f + 0.05f * float(i), 0.3f});
        Frame();
        // Reading a pixel forces this frame to be rasterised, so the final image is built up from
        // 60 partial draws instead of one whole one.
        Renderer::I().ReadPixel(0, 0);
    }
    Texture eager = Renderer::I().Capture();
    EXPECT_TRUE(lazy.Pixels() == eager.Pixels());
    // Guards against two equal but empty images. The colour is the background, 0.2, 0.3 and 0.4
    // times 255; still sprites 5 and 6 lie within 0.3 units of the middle and have a radius of
    // 0.5, so they cover this pixel.
    EXPECT_NE(lazy.At(60, 80), (Pixel{51, 77, 102, 255})) << "the stage is drawn";
}

TEST_F(FrameCost, TheWindowShowsTheOffscreenPixelsFrameAfterFrame) {
    // Offscreen first: the frames a window run must show.
    std::vector<Texture> expected;
    // Reads the fixture's stage at each call, so the same lambda drives the new Stage once the
    // window run has replaced the first.
    auto animate = [&](int i) {
        stage->mover->transform().SetPosition({-1.5f + 0.13f * float(i), 0.3f - 0.07f * float(i)});
        stage->mover->transform().SetLocalRotation(float(i) * 9);
    };
    for (int i = 0; i < 12; ++i) {
        animate(i);
        Frame();
        expected.push_back(Renderer::I().Capture());
    }
    app.reset();

    // Must happen before Init starts the video driver. A driver already chosen in the environment
    // is kept.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    AppOptions o;
    o.headless = true;
    app = std::make_unique<App>(o);
    {
        LogCapture quiet;
        ASSERT_TRUE(Renderer::I().Init(RenderMode::Window, 120, 160)) << "no video driver could start";
    }
    EXPECT_FALSE(Renderer::I().PresentsThroughTexture());  // the dummy driver has no GPU
    stage = std::make_unique<Stage>(*app);
    int64_t wholeFrames = 0;
    for (int i = 0; i < 12; ++i) {
        animate(i);
        // Taken before the step because a window frame is rasterised within the step, without
        // anyone reading a pixel.
        int64_t before = Renderer::I().PixelsRasterized();
        Frame();
        if (Renderer::I().PixelsRasterized() - before == 120 * 160) ++wholeFrames;
        Texture shown = Renderer::I().CaptureWindow();
        ASSERT_EQ(shown.Width(), 120);
        ASSERT_EQ(shown.Height(), 160);
        ASSERT_TRUE(shown.Pixels() == expected[size_t(i)].Pixels()) << "frame " << i;
    }
    EXPECT_EQ(wholeFrames, 1) << "after the first frame, only the mover's rectangle is drawn";
}

// A texture is used only if the flag is set and the name is neither empty nor that of a software
// renderer. The last row's name contains LLVM too and still counts as hardware, so matching on
// that word alone would be wrong.
TEST(PresentPath, AGpuTextureOnlyWhereAHardwareRendererExists) {
    struct Case {
        bool node;
        const char* renderer;
        bool texture;
    } cases[] = {
        {false, "", false},
        {true, "", false},  // no OpenGL context could be made
        {true, "llvmpipe (LLVM 15.0.6, 256 bits)", false},
        {true, "softpipe", false},
        {true, "Software Rasterizer", false},
        {false, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true},
        {true, "NVIDIA GeForce GTX 1060/PCIe/SSE2", true},
        {true, "AMD Radeon RX 580 (polaris10, LLVM 15.0.6, DRM 3.49)", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Renderer::UseTexturePresent(c.node, c.renderer), c.texture) << c.renderer;
}

}  // namespace
