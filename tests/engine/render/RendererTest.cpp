/*
 * Drives the renderer singleton through whole App frames and checks the pixels it leaves behind.
 * The usual path is to build a headless App, call Init on the renderer, add a camera and sprites
 * to the scene, run a Step, then read pixels back. The renderer, the sorting layers, the input
 * queue and the screen size outlive a single test, so fixtures and guards put back what they
 * change. The later tests run the same path on the Null and Window backends, compare window pixels
 * with offscreen ones and send SDL events through to Input.
 */
#include "engine/render/Renderer.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// The sprite's rect spans the whole texture. World size is pixels over pixels per unit, so the
// defaults give 100 / 100 = 1 unit a side, and 30 pixels at 10 per unit give 3.
SpritePtr SolidSprite(Pixel p, int w = 100, int h = 100, float ppu = 100) {
    auto tex = std::make_shared<Texture>(w, h);
    for (auto& q : tex->Pixels()) q = p;
    auto s = std::make_shared<Sprite>();
    s->texture = tex;
    s->rect = {0, 0, float(w), float(h)};
    s->pixelsPerUnit = ppu;
    return s;
}

// The render target size is global; tests that change it put the window's size back.
struct ScreenGuard {
    ~ScreenGuard() { Screen::SetSize(540, 960); }
};

// A headless app with an offscreen target of 200 x 400 and a camera showing 4 x 8 world units
// (50 pixels per unit) centred on the origin.
class RenderFixture : public ::testing::Test {
protected:
    // The App has to exist before Init, because destroying an App also ends the renderer. Init is
    // checked with EXPECT since the ASSERT macros return from the function and cannot be used in a
    // constructor.
    RenderFixture() {
        AppOptions o;
        o.headless = true;
        app = std::make_unique<App>(o);
        SortingLayers::Reset();
        EXPECT_TRUE(Renderer::I().Init(RenderMode::Offscreen, 200, 400));
        cameraObject = app->GetScene().CreateObject("camera");
        camera = cameraObject->AddComponent<Camera>();
        // This is half the visible height: 2 * 4 = 8 units over 400 pixels gives 50 pixels per
        // unit, and 200 / 50 = 4 units across.
        camera->orthographicSize = 4;
        // Matches kBlue once drawn, so a pixel that reads kBlue was covered by nothing.
        camera->backgroundColor = Color(0, 0, 1);
    }
    // The App goes first, while the layers its sprites refer to are still set. The members are
    // destroyed after this body, when app is already null.
    ~RenderFixture() override {
        app.reset();
        SortingLayers::Reset();
    }
    // Adds a square sprite of the given side in world units, centred on position. The scene keeps
    // the object, so the returned pointer is good only until the object is destroyed or app is
    // reset.
    SpriteRenderer* AddSprite(const std::string& name, Pixel colour, Vec2 position, float size = 1) {
        auto* go = app->GetScene().CreateObject(name);
        go->transform().SetPosition(position);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = SolidSprite(colour);
        sr->size = Vec2{size, size};
        return sr;
    }
    // Drawing happens inside Step, so a change to the scene shows in At only after another Frame.
    void Frame() { app->Step(1.0 / 60); }
    // Reads the last rendered frame in target pixels, with (0, 0) at the top left and y growing
    // downwards, opposite to world y.
    Pixel At(int x, int y) { return Renderer::I().ReadPixel(x, y); }

    // Declared before app, so it is destroyed after it and the default size is the last one set.
    ScreenGuard screenGuard;
    std::unique_ptr<App> app;
    // This pointer and camera point into the scene of app and dangle once app is reset.
    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
};

constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kWhite{255, 255, 255, 255};

TEST_F(RenderFixture, ClearsWithTheCameraBackgroundAndSetsTheScreenSize) {
    Frame();
    EXPECT_EQ(Screen::Width(), 200);
    EXPECT_EQ(Screen::Height(), 400);
    // Opposite corners are read, so a clear that stops a row or a column short is noticed.
    EXPECT_EQ(At(0, 0), kBlue);
    EXPECT_EQ(At(199, 399), kBlue);
    // A count of 1 means that the single Step rendered once and that Init did not count a frame of
    // its own.
    EXPECT_EQ(Renderer::I().FramesRendered(), 1);
}

TEST_F(RenderFixture, SpriteLandsWhereTheCameraPutsIt) {
    // One unit square at (1, 2): 50 pixels wide, centred at (100 + 50, 200 - 100).
    AddSprite("s", kRed, {1, 2});
    Frame();
    EXPECT_EQ(At(150, 100), kRed);
    // The square covers x 125 to 174 and y 75 to 124. The checks read its two extreme corners and
    // the first pixel beyond each side, so a shift of one pixel fails.
    EXPECT_EQ(At(125, 75), kRed);
    EXPECT_EQ(At(174, 124), kRed);
    EXPECT_EQ(At(124, 100), kBlue);
    EXPECT_EQ(At(175, 100), kBlue);
    EXPECT_EQ(At(150, 74), kBlue);
    EXPECT_EQ(At(150, 125), kBlue);

    // Moving the camera moves the view the other way.
    cameraObject->transform().SetPosition({1, 2});
    Frame();
    // World (1, 2) is now the centre of the view, so the sprite sits at (100, 200) and its old
    // place shows the background.
    EXPECT_EQ(At(100, 200), kRed);
    EXPECT_EQ(At(150, 100), kBlue);
}

TEST_F(RenderFixture, CameraMapsWorldAndScreenBothWays) {
    // Pixels per unit are 400 / (2 * size), and screen y runs against world y. With size 8 that is
    // 25, so (1, 1) lands at (100 + 25, 200 - 25) = (125, 175). With the camera at (1, 1) and size
    // 2 it is 100, so the origin lands at (0, 300).
    struct Case {
        Vec2 cameraPos;
        float size;
        Vec2 world;
        Vec2 screen;
    } cases[] = {
        {{0, 0}, 4, {0, 0}, {100, 200}},
        {{0, 0}, 4, {2, 4}, {200, 0}},
        {{0, 0}, 4, {-2, -4}, {0, 400}},
        {{3, -1}, 4, {3, -1}, {100, 200}},
        {{0, 0}, 8, {1, 1}, {125, 175}},
        {{1, 1}, 2, {0, 0}, {0, 300}},
    };
    for (const auto& c : cases) {
        cameraObject->transform().SetPosition(c.cameraPos);
        camera->orthographicSize = c.size;
        Vec2 s = camera->WorldToScreen(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        // Starts from the expected screen point and not from s, so an error in one direction
        // cannot cancel the same error in the other.
        Vec2 w = camera->ScreenToWorld(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
    }
    // The loop leaves the last case's camera behind; the numbers below need size 4 at the origin.
    camera->orthographicSize = 4;
    cameraObject->transform().SetPosition({0, 0});
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.5f);
    EXPECT_FLOAT_EQ(camera->PixelsPerUnit(), 50.0f);
    // The rect is in world units and starts at its lowest corner: height 2 * 4 = 8, width 8 * 0.5
    // = 4, hence (-2, -4).
    Rect view = camera->ViewRect();
    EXPECT_FLOAT_EQ(view.x, -2);
    EXPECT_FLOAT_EQ(view.y, -4);
    EXPECT_FLOAT_EQ(view.w, 4);
    EXPECT_FLOAT_EQ(view.h, 8);
}

TEST_F(RenderFixture, MainCameraPrefersTheTaggedOne) {
    // A second camera without the tag does not displace the first one.
    auto* other = app->GetScene().CreateObject("other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera);
    other->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), other);
    // A disabled component loses its claim even with the tag, and the choice falls back to the
    // untagged camera.
    other->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), camera);
    // Deactivating the object counts like disabling the component, so now neither camera
    // qualifies.
    cameraObject->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // Without a camera the frame is black and no world is drawn.
    AddSprite("s", kRed, {0, 0});
    Frame();
    EXPECT_EQ(At(100, 200), (Pixel{0, 0, 0, 255}));
}

TEST_F(RenderFixture, SortingLayersThenOrderThenCreation) {
    // The list runs from back to front, and a layer outranks any order value.
    SortingLayers::Set({"Background", "Default", "Ball", "Effect"});
    struct Entry {
        const char* layer;
        int order;
        Pixel colour;
    };
    // Both sprites of a case cover the same square, so the centre pixel tells which was drawn
    // last. Effect at order -10 still beats Ball at order 100, as the layer is compared first.
    struct Case {
        std::vector<Entry> entries;  // in creation order
        Pixel top;
    } cases[] = {
        {{{"Ball", 0, kRed}, {"Background", 5, kGreen}}, kRed},
        {{{"Background", 0, kGreen}, {"Ball", 0, kRed}}, kRed},
        {{{"Ball", 3, kRed}, {"Ball", 1, kGreen}}, kRed},
        {{{"Ball", 1, kRed}, {"Ball", 3, kGreen}}, kGreen},
        {{{"Effect", -10, kWhite}, {"Ball", 100, kRed}}, kWhite},
        {{{"Ball", 0, kRed}, {"Ball", 0, kGreen}}, kGreen},         // same place: the later one on top
        {{{"Default", 0, kRed}, {"NoSuchLayer", 0, kGreen}}, kGreen},  // unknown sorts as Default
        {{{"NoSuchLayer", 0, kGreen}, {"Background", 9, kRed}}, kGreen},
    };
    // Has to be alive before the frames run, since the warning about the unknown layer comes up
    // during the loop.
    LogCapture log;
    for (const auto& c : cases) {
        std::vector<GameObject*> made;
        for (const auto& e : c.entries) {
            auto* sr = AddSprite("s", e.colour, {0, 0});
            sr->sortingLayer = e.layer;
            sr->sortingOrder = e.order;
            made.push_back(sr->gameObject());
        }
        Frame();
        EXPECT_EQ(At(100, 200), c.top) << c.entries[0].layer << " vs " << c.entries[1].layer;
        // Removed at once and not at the end of a frame, so the next case starts with only its own
        // two sprites.
        for (auto* g : made) app->GetScene().DestroyImmediate(g);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NoSuchLayer"));
}

TEST_F(RenderFixture, OnlyActiveAndEnabledRenderersDraw) {
    auto* sr = AddSprite("s", kRed, {0, 0});
    Frame();
    EXPECT_EQ(At(100, 200), kRed);
    sr->SetEnabled(false);
    Frame();
    EXPECT_EQ(At(100, 200), kBlue);
    // Enabled again before the object is deactivated, so the next frame tests the inactive object
    // alone.
    sr->SetEnabled(true);
    sr->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(At(100, 200), kBlue);
    sr->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(At(100, 200), kRed);
    app->GetScene().Destroy(sr->gameObject());
    Frame();  // destroyed at the end of this frame
    Frame();
    EXPECT_EQ(At(100, 200), kBlue);
}

TEST_F(RenderFixture, SpriteTintFlipAndPivot) {
    // Left half red, right half green; pivot at the left edge.
    auto tex = std::make_shared<Texture>(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) tex->At(x, y) = x < 50 ? kRed : kGreen;
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = tex;
    sprite->rect = {0, 0, 100, 100};
    // The pivot is a fraction of the rect: 0 is its left edge and 0.5 half its height, so the
    // square extends to the right of the object's position.
    sprite->pivot = {0, 0.5f};
    auto* go = app->GetScene().CreateObject("s");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = sprite;  // 1 x 1 unit from x = 0 to 1, i.e. pixels 100..150
    Frame();
    // Red fills x 100 to 124 and green 125 to 149, while 90 lies left of the pivot.
    EXPECT_EQ(At(110, 200), kRed);
    EXPECT_EQ(At(140, 200), kGreen);
    EXPECT_EQ(At(90, 200), kBlue);

    sr->flipX = true;  // mirrored about the pivot: now x from -1 to 0, green on the left
    Frame();
    EXPECT_EQ(At(60, 200), kGreen);
    EXPECT_EQ(At(90, 200), kRed);
    EXPECT_EQ(At(110, 200), kBlue);

    sr->flipX = false;
    sr->color = Color(1, 1, 1, 0.5f);
    Frame();
    // Half of red over opaque blue: the sprite's share of 128 and the background's 127 add up to
    // 255, and the target stays opaque.
    EXPECT_EQ(At(110, 200), (Pixel{128, 0, 127, 255}));

    // The transform's scale and rotation apply: 2x wide, turned a quarter so it points down.
    sr->color = Color::White();
    go->transform().SetLocalScale({2, 1});
    go->transform().SetLocalRotation(-90);
    Frame();
    // Scaled to 100 pixels long and turned clockwise, the sprite runs from y 200 to 300 with red
    // in the upper half. It is 50 pixels wide, x 75 to 125, so x = 140 misses it.
    EXPECT_EQ(At(100, 210), kRed);
    EXPECT_EQ(At(100, 290), kGreen);
    EXPECT_EQ(At(140, 200), kBlue);
}

TEST_F(RenderFixture, OverlaysDrawOverTheWorldInOrder) {
    AddSprite("s", kRed, {0, 0});
    // The callbacks hold this by reference, so no frame may run after the test body ends.
    std::vector<int> calls;
    auto& r = Renderer::I();
    // Registered first but with the higher order, so being called last shows that order decides
    // and not registration.
    auto high = r.AddOverlay(10, [&](DrawList& dl) {
        calls.push_back(10);
        dl.AddRect(nullptr, {90, 190, 20, 20}, {0, 0, 1, 1}, Color(1, 1, 1));
    });
    r.AddOverlay(5, [&](DrawList& dl) {
        calls.push_back(5);
        dl.AddRect(nullptr, {80, 180, 40, 40}, {0, 0, 1, 1}, Color(0, 1, 0));
        dl.PushClip({0, 0, 1, 1});  // left pushed: must not clip the next overlay
    });
    Frame();
    // The rects are in target pixels. (85, 200) lies in the green square only, and (100, 177) is
    // above its top edge at 180 but still inside the sprite, which starts at y 175.
    EXPECT_EQ(calls, (std::vector<int>{5, 10}));
    EXPECT_EQ(At(100, 200), kWhite);
    EXPECT_EQ(At(85, 200), kGreen);
    EXPECT_EQ(At(100, 177), kRed);

    r.RemoveOverlay(high);
    calls.clear();
    Frame();
    EXPECT_EQ(calls, (std::vector<int>{5}));
    // With the white square gone, the green one beneath it shows at the centre.
    EXPECT_EQ(At(100, 200), kGreen);
}

TEST_F(RenderFixture, ScreenshotRoundTripsThroughPng) {
    AddSprite("a", kRed, {-1, 1});
    auto* sr = AddSprite("b", kGreen, {0.5f, -0.5f}, 1.3f);
    // A partly transparent tint gives blended colours, so the file has to keep more than pure 0
    // and 255 channels.
    sr->color = Color(1, 1, 1, 0.6f);
    Frame();
    testsupport::TempDir dir;
    std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(Renderer::I().SaveScreenshot(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, which the cast to Pixel
    // below relies on. The call returns a new surface, so both have to be freed.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    Texture frame = Renderer::I().Capture();
    ASSERT_EQ(rgba->w, frame.Width());
    ASSERT_EQ(rgba->h, frame.Height());
    int differing = 0;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond width * 4.
        const auto* row = reinterpret_cast<const Pixel*>(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) differing += !(row[x] == frame.At(x, y));
    }
    SDL_FreeSurface(rgba);
    EXPECT_EQ(differing, 0);

    LogCapture log;
    // A missing folder is not created: the save returns false and logs an error.
    EXPECT_FALSE(Renderer::I().SaveScreenshot((dir / "no-such-folder" / "x.png").string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "screenshot"));
}

TEST_F(RenderFixture, AppShutdownEndsTheRendererButKeepsTheLastFrame) {
    AddSprite("s", kRed, {0, 0});
    int overlayCalls = 0;
    Renderer::I().AddOverlay(0, [&](DrawList&) { ++overlayCalls; });
    Frame();
    app.reset();
    EXPECT_FALSE(Renderer::I().IsInitialized());
    EXPECT_EQ(Renderer::I().OverlayCount(), 0u);
    // The renderer is shut down by now, yet the finished frame can still be read.
    EXPECT_EQ(Renderer::I().ReadPixel(100, 200), kRed);

    // A new app starts cleanly, and its frames are drawn by the new hooks only once.
    AppOptions o;
    o.headless = true;
    // Goes back into the fixture's member so that the destructor cleans it up. The camera pointers
    // still refer to the first scene and are not used from here on.
    app = std::make_unique<App>(o);
    ASSERT_TRUE(Renderer::I().Init(RenderMode::Offscreen, 50, 60));
    int64_t before = Renderer::I().FramesRendered();
    app->Step(1.0 / 60);
    // An old hook that still drew would raise the count by more than one.
    EXPECT_EQ(Renderer::I().FramesRendered(), before + 1);
    EXPECT_EQ(Screen::Width(), 50);
    // Still 1 from the first app, so the old overlay did not run in the new app's frame.
    EXPECT_EQ(overlayCalls, 1);
}

TEST(RendererModes, NullBackendDrawsNothing) {
    // Declared before the App, so the size is put back after the App is gone.
    ScreenGuard guard;
    AppOptions o;
    o.headless = true;
    App app(o);
    ASSERT_TRUE(Renderer::I().Init(RenderMode::Null, 300, 500));
    bool called = false;
    Renderer::I().AddOverlay(0, [&](DrawList&) { called = true; });
    app.Step(1.0 / 60);
    EXPECT_EQ(Renderer::I().Mode(), RenderMode::Null);
    EXPECT_FALSE(Renderer::I().HasFrame());
    EXPECT_FALSE(called);
    // Init sets the screen size even though this backend produces no frame, so code that depends
    // on the size still works.
    EXPECT_EQ(Screen::Width(), 300);
    EXPECT_EQ(Renderer::I().ReadPixel(0, 0), (Pixel{}));
    LogCapture log;
    EXPECT_FALSE(Renderer::I().SaveScreenshot("/tmp/never-written.png"));
}

TEST(RendererModes, BadSizesFallBackToThePortraitWindow) {
    ScreenGuard guard;
    AppOptions o;
    o.headless = true;
    App app(o);
    LogCapture log;
    // A negative width and a height of 1048576 are refused, yet Init succeeds: the pair is
    // replaced by 540 x 960 and an error is logged.
    EXPECT_TRUE(Renderer::I().Init(RenderMode::Offscreen, -5, 1 << 20));
    EXPECT_EQ(Renderer::I().Width(), 540);
    EXPECT_EQ(Renderer::I().Height(), 960);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad size"));
}

// The window backend under the dummy video driver: same pixels as offscreen, and events reach the
// app and the input queue.
class WindowBackend : public ::testing::Test {
protected:
    void SetUp() override {
        // A driver chosen from outside is kept. This must come before Init, which starts the video
        // system.
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
        AppOptions o;
        o.headless = true;
        app = std::make_unique<App>(o);
        LogCapture quiet;
        if (!Renderer::I().Init(RenderMode::Window, 120, 160)) {
            // TearDown runs after a skip as well; resetting the empty pointer again does nothing.
            app.reset();
            GTEST_SKIP() << "no video driver could start";
        }
    }
    void TearDown() override {
        app.reset();
        Screen::SetSize(540, 960);
    }
    std::unique_ptr<App> app;
};

TEST_F(WindowBackend, PresentsTheSamePixelsAsOffscreen) {
    ASSERT_EQ(Renderer::I().Mode(), RenderMode::Window);
    EXPECT_EQ(Screen::Width(), 120);
    EXPECT_EQ(Screen::Height(), 160);
    // Both backends must get the identical scene, so one function builds it for each.
    auto build = [](App& a) {
        auto* cam = a.GetScene().CreateObject("cam")->AddComponent<Camera>();
        cam->backgroundColor = Color(0.2f, 0.3f, 0.4f);
        auto* go = a.GetScene().CreateObject("s");
        go->transform().SetPosition({0.3f, -0.7f});
        go->transform().SetLocalRotation(20);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = SolidSprite(kRed, 30, 30, 10);
        sr->color = Color(1, 1, 1, 0.7f);
    };
    build(*app);
    // The scene does not move, so three frames must look like one. If a frame were drawn over the
    // last without clearing, the 0.7 alpha sprite would grow more opaque.
    for (int i = 0; i < 3; ++i) app->Step(1.0 / 60);
    Texture windowFrame = Renderer::I().Capture();
    // Ends the window renderer before the offscreen one starts; windowFrame is a texture of its
    // own and survives this.
    app.reset();

    AppOptions o;
    o.headless = true;
    app = std::make_unique<App>(o);
    ASSERT_TRUE(Renderer::I().Init(RenderMode::Offscreen, 120, 160));
    build(*app);
    app->Step(1.0 / 60);
    Texture offscreenFrame = Renderer::I().Capture();
    ASSERT_EQ(windowFrame.Width(), offscreenFrame.Width());
    EXPECT_TRUE(windowFrame.Pixels() == offscreenFrame.Pixels());
    // The tilted half-transparent sprite covers the centre.
    Pixel centre = offscreenFrame.At(60, 80);
    // Red comes to about 0.7 * 255 + 0.3 * 51 = 194 and green to about 0.3 * 77 = 23, so the
    // bounds leave room for rounding.
    EXPECT_GT(centre.r, 150);
    EXPECT_LT(centre.g, 60);
}

TEST_F(WindowBackend, EventsReachTheAppAndInput) {
    // SDL_PushEvent copies the event and returns 1 when it was queued, 0 when it was filtered out.
    // A failed ASSERT leaves only this lambda.
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 30;
    e.button.y = 40;
    push(e);
    // SDL_Event is a union, so it is zeroed to keep fields of the last event from being read as
    // fields of the next.
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    push(e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
    app->Step(1.0 / 60);  // pumped during this frame ...
    app->Step(1.0 / 60);  // ... and current in the next
    // Only the mouse press counts as a pointer event; the key and focus events take other routes.
    ASSERT_EQ(Input::PointerEvents().size(), 1u);
    EXPECT_EQ(Input::PointerEvents()[0].phase, PointerPhase::Down);
    EXPECT_FLOAT_EQ(Input::PointerEvents()[0].position.x, 30);
    EXPECT_FLOAT_EQ(Input::PointerEvents()[0].position.y, 40);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(app->IsFocused());

    e = {};
    e.type = SDL_MOUSEMOTION;  // hovering, no button held
    e.motion.x = 70;
    e.motion.y = 80;
    push(e);
    e = {};
    e.type = SDL_FINGERDOWN;
    // SDL finger ids can be any large number, and Input has to map them to small pointer ids.
    e.tfinger.fingerId = 987654321;
    // SDL gives touch positions as fractions of the window: 0.5 * 120 = 60 and 0.25 * 160 = 40.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    push(e);
    e = {};
    e.type = SDL_QUIT;
    push(e);
    app->Step(1.0 / 60);
    app->Step(1.0 / 60);
    EXPECT_TRUE(app->QuitRequested());
    ASSERT_EQ(Input::PointerEvents().size(), 2u);
    // The mouse is pointer 0 and reports a Move without a button held. The events keep the order
    // in which they were pushed.
    EXPECT_EQ(Input::PointerEvents()[0].id, 0);
    EXPECT_EQ(Input::PointerEvents()[0].phase, PointerPhase::Move);
    EXPECT_FLOAT_EQ(Input::PointerEvents()[0].position.x, 70);
    EXPECT_EQ(Input::PointerEvents()[1].id, 1);  // the first finger is pointer 1
    EXPECT_EQ(Input::PointerEvents()[1].phase, PointerPhase::Down);
    EXPECT_FLOAT_EQ(Input::PointerEvents()[1].position.x, 60);
    EXPECT_FLOAT_EQ(Input::PointerEvents()[1].position.y, 40);
}

}  // namespace
