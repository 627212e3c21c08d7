// One frame of a busy interface screen: 300 sprites, 60 texts and 20 labelled buttons on a
// 1080 x 1920 canvas in a 540 x 960 target, with a pointer moving over it (and a tap every
// thirtieth frame). BM_UiFrame is the canvas's own work (layout, pointer events with hit tests,
// the draw list); BM_UiFrameRasterized is a whole offscreen app frame, pixels included.

#include "engine/art/Art.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace engine;
using namespace engine::ui;

// What Build hands back. The canvas is a plain pointer that this struct never frees, so it is good
// only while the scene lives. The click counter is shared with the button handlers, so it stays
// valid even when the caller drops the struct, as BM_UiFrameRasterized does.
struct BusyScreen {
    Canvas* canvas = nullptr;
    std::shared_ptr<int> clicks = std::make_shared<int>(0);
};

// Art::Init must have run first, since the sprites are looked up here by name and the icon loop
// divides by the number of names.
BusyScreen Build(Scene& scene) {
    BusyScreen out;
    Scene::Batch batch(scene);
    GameObject* root = CreateUIObject(scene, "Busy");
    out.canvas = root->AddComponent<Canvas>();
    const auto& names = Art::Names();
    // 300 sprites: a sliced panel, 279 icons in a grid and the 20 buttons below.
    GameObject* panel = CreateUIObject("Panel", root);
    RectOf(panel)->Stretch({20, 20}, {-20, -20});
    panel->AddComponent<Image>()->SetSprite(Art::Sprite("panel"));
    panel->GetComponent<Image>()->SetType(ImageType::Sliced);
    GameObject* grid = CreateUIObject("Grid", panel);
    RectOf(grid)->Stretch({20, 300}, {-20, -20});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->SetCellSize({60, 60});
    layout->SetSpacing({4, 4});
    // Fifteen columns take 15 * 60 + 14 * 4 = 956 units; 279 icons make 18 full rows and a last
    // one of 9.
    layout->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 15);
    for (int i = 0; i < 279; ++i) {
        GameObject* g = CreateUIObject("Icon", grid);
        auto* image = g->AddComponent<Image>();
        const std::string& name = names[size_t(i) % names.size()];
        image->SetSprite(Art::Sprite(name));
        if (image->GetSprite()->HasBorder()) image->SetType(ImageType::Sliced);
        image->SetPreserveAspect(i % 3 == 0);
        // This comes after the border check on purpose: the last SetType wins, so a bordered
        // sprite at one of these 40 indices ends up Filled, not Sliced.
        if (i % 7 == 0) {
            image->SetType(ImageType::Filled);
            image->SetFillMethod(FillMethod::Radial360);
            image->SetFillAmount(0.7f);
        }
    }
    for (int i = 0; i < 60; ++i) {
        GameObject* g = CreateUIObject("Text", panel);
        // Integer division picks the row. Rows are 16 units apart but boxes are 40 high, so
        // neighbouring rows overlap; text 59 lands at (790, 264).
        RectOf(g)->Place({0, 0}, {40.0f + (i % 4) * 250, 40.0f + (i / 4) * 16}, {240, 40});
        auto* t = g->AddComponent<Text>();
        // Odd texts are plain, even ones carry a colour tag: 1 gives "Level 2", 2 gives a coloured
        // "250" before " coins".
        t->SetText(i % 2 ? "Level " + std::to_string(i + 1) : "<color=#FFD54A>" + std::to_string(i * 125) + "</color> coins");
        t->SetFontSize(28);
        t->SetBestFit(i % 5 == 0);
        t->SetBestFitRange(12, 28);
    }
    const char* buttons[] = {"button_green", "button_blue", "button_orange", "button_red", "button_grey"};
    for (int i = 0; i < 20; ++i) {
        GameObject* g = CreateUIObject("Button", root);
        // Column and sprite both follow i % 5, so each column has one colour. Its four buttons sit
        // 10 units apart and overlap heavily.
        RectOf(g)->Place({0, 0}, {40.0f + (i % 5) * 205, 1500.0f - (i / 5) * 10}, {190, 100});
        auto* image = g->AddComponent<Image>();
        image->SetSprite(Art::Sprite(buttons[i % 5]));
        image->SetType(ImageType::Sliced);
        auto* b = g->AddComponent<Button>();
        b->SetPressScale(0.95f);
        b->OnClick().Add([clicks = out.clicks] { ++*clicks; });
        GameObject* label = CreateUIObject("Label", g);
        RectOf(label)->Stretch();
        auto* t = label->AddComponent<Text>();
        t->SetText("Play " + std::to_string(i + 1));
        t->SetFontSize(36);
        t->SetAlignment(Alignment::MiddleCenter);
        // The label covers the whole button, so it is kept out of hit tests and the pointer meets
        // the button's image instead.
        t->SetRaycastTarget(false);
    }
    return out;
}

// The pointer's path: sweeping over the screen, pressing now and then.
void FeedPointer(int64_t frame) {
    // Positions are in target pixels, not canvas units. Each axis wraps on its own, so the path
    // repeats after 8640 frames.
    float x = float(frame * 7 % 540), y = float(frame * 13 % 960);
    int beat = int(frame % 30);
    // Press and release fall on consecutive frames at slightly different points: frame 30 presses
    // at (210, 390), frame 31 releases at (217, 403).
    if (beat == 0) Input::InjectPointer(0, PointerPhase::Down, {x, y});
    else if (beat == 1) Input::InjectPointer(0, PointerPhase::Up, {x, y});
    else Input::InjectPointer(0, PointerPhase::Move, {x, y});
}

void BM_UiFrame(benchmark::State& state) {
    AppOptions o;
    o.headless = true;
    App app(o);
    Renderer::I().Init(RenderMode::Null, 540, 960);
    Art::Init();
    BusyScreen screen = Build(app.GetScene());
    // One full step before timing keeps first-frame work out of the measured loop.
    app.Step(1.0 / 60);
    EventSystem* events = EventSystem::Current();
    DrawList list;
    int64_t frame = 0;
    for (auto _ : state) {
        FeedPointer(frame++);
        Input::BeginFrame();
        events->Process();
        // The list is reused, so without clearing it vertices would pile up and the counters below
        // would no longer describe a single frame.
        list.Clear();
        screen.canvas->Draw(list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    state.counters["vertices"] = double(list.Vertices().size());
    state.counters["batches"] = double(list.Batches().size());
    // The renderer is shared by the whole process, and the library may call this function several
    // times, so each call ends what its Init began.
    Renderer::I().Shutdown();
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

void BM_UiFrameRasterized(benchmark::State& state) {
    AppOptions o;
    o.headless = true;
    App app(o);
    Renderer::I().Init(RenderMode::Offscreen, 540, 960);
    Art::Init();
    Build(app.GetScene());
    app.Step(1.0 / 60);
    int64_t frame = 0;
    for (auto _ : state) {
        FeedPointer(frame++);
        // Nothing invalidates the rasterizer here, so a full redraw is not forced each frame as it
        // is in BM_RenderFrame with change 0.
        app.Step(1.0 / 60);
    }
    Renderer::I().Shutdown();
}
BENCHMARK(BM_UiFrameRasterized)->Unit(benchmark::kMicrosecond);

}  // namespace
