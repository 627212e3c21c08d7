// One frame of the home screen while the map flies: the whole game booted headless past its
// first run, the level map flung back and forth across its 10000 levels so that pages recycle
// every frame. BM_HomeFlingFrame is the game's side of an app frame (game logic, recycling,
// layout, events and the draw list, with the renderer's null backend); the goal is under a tenth
// of a 60 fps frame. BM_HomeFlingFrameRasterized is the same frame with its pixels drawn
// offscreen.

#include "game/GameBoot.h"
#include "meta/home/MainMenu.h"
#include "meta/home/ScrollRectFaster.h"
#include "state/GameData.h"

#include "engine/assets/Resources.h"
#include "engine/core/App.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void HomeFling(benchmark::State& state, bool pixels) {
    char folder[] = "/tmp/zep-bench-home-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    engine::Resources::SetRoot(std::filesystem::path(ZEP_SOURCE_DIR) / "resources");
    {
        engine::AppOptions o;
        o.headless = true;
        o.dataDir = folder;
        o.seed = 20240315;
        engine::App app(o);
        if (!game::Boot(app)) {
            state.SkipWithError("the game did not boot");
            return;
        }
        constexpr double kDt = 1.0 / 60;
        game::MainMenu* home = nullptr;
        for (int f = 0; f < 60 * 20 && !home; ++f) {
            if (game::GameData::IsInstanceValid()) game::GameData::I()->Data.IsFirstPlay = false;
            app.Step(kDt);
            home = game::MainMenu::I();
            if (home && !home->IsOpen()) home = nullptr;
        }
        if (!home) {
            state.SkipWithError("the home screen never opened");
            return;
        }
        for (int f = 0; f < 30; ++f) app.Step(kDt);
        if (!pixels) {
            engine::Renderer::I().Shutdown();
            engine::Renderer::I().Init(engine::RenderMode::Null, 540, 960);
        }
        game::MultiTouchScrollRect* scroll = home->Scroll.Get();
        float direction = -1;
        for (auto _ : state) {
            // A hard fling, turned round at either end of the map.
            const float p = scroll->VerticalNormalizedPosition();
            if (p > 0.999f) direction = 1;
            if (p < 0.001f) direction = -1;
            scroll->SetVelocity({0, direction * 60000.0f});
            app.Step(kDt);
        }
    }
    std::filesystem::remove_all(folder);
    engine::Resources::SetRoot({});
}
void BM_HomeFlingFrame(benchmark::State& state) { HomeFling(state, false); }
void BM_HomeFlingFrameRasterized(benchmark::State& state) { HomeFling(state, true); }
BENCHMARK(BM_HomeFlingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HomeFlingFrameRasterized)->Unit(benchmark::kMicrosecond);

}  // namespace
