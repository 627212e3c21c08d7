// One shot's resolution on a full board (14 rows of 11 columns, five colours, so most shots
// join a group): the aim path with its casts and landing cell, the shot joining the board, the
// colour fill, the pops leaving the board and the drop pass's anchor walk.
//
// BM_ShotResolution times that work as it runs inside one frame; BM_ShotResolutionFrames plays the
// whole shot through the frame loop (flight, staggered pops, falls and the slide) at 60 frames a
// simulated second, so it shows what a shot costs the game in total.

#include "bench/FullBoard.h"

#include "engine/assets/Resources.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/board/MyLine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace {

using game::Ball;
using game::LevelManager;

using bench::FullBoard;

// A headless board, loaded and ready for input.
struct BoardFixture {
    engine::PhysicsWorld world;
    std::unique_ptr<engine::App> app;
    LevelManager* board = nullptr;

    BoardFixture() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        engine::Physics2D::SetWorld(&world);
        // The source tree's resources, when this file's path leads to them (the built-in ball
        // catalogue is the same otherwise).
        std::filesystem::path resources = std::filesystem::path(__FILE__).parent_path().parent_path() / "resources";
        if (std::filesystem::is_directory(resources)) engine::Resources::SetRoot(resources);
        engine::Random::SetSeed(11);
        engine::Screen::SetSize(540, 960);
        engine::AppOptions o;
        o.headless = true;
        app = std::make_unique<engine::App>(o);
        engine::Input::Install();
        engine::GameObject* cam = app->GetScene().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        board = app->GetScene().CreateObject("LevelManager")->AddComponent<LevelManager>();
    }
    ~BoardFixture() {
        app.reset();
        engine::Physics2D::SetWorld(nullptr);
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    }
    void Step() { app->Step(1.0 / 60.0); }
    bool Load() {
        if (!board->LoadLevel(FullBoard())) return false;
        for (int i = 0; i < 1200 && !Ready(); ++i) Step();
        return Ready();
    }
    bool Ready() const { return board->InputReady() && board->FallingBallCount() == 0; }
};

engine::Vec2 AimDirection(int i) {
    float a = 55.0f + float((i * 37) % 70);
    return {std::cos(a * engine::kDeg2Rad), std::sin(a * engine::kDeg2Rad)};
}

void BM_ShotResolution(benchmark::State& state) {
    BoardFixture f;
    if (!f.Load()) {
        state.SkipWithError("the board did not load");
        return;
    }
    LevelManager& b = *f.board;
    game::BoardMap& map = b.Board();
    Ball* shot = b.Ball1;
    int i = 0, popped = 0, dropped = 0;
    for (auto _ : state) {
        // Aim: casts, bounces, landing cell.
        b.Line->UpdateLine(b.LauncherPoint(), AimDirection(i++));
        if (!b.Line->HasLanding) continue;
        game::RowCol cell = b.Line->LandingCell;
        // Landing and the colour fill.
        map.Join(shot, cell);
        b.BallsWillBeClear.clear();
        b.GetAllNeighbors(shot, shot->Config.C);
        std::vector<Ball*> group = b.BallsWillBeClear;
        std::vector<game::RowCol> cells;
        if (group.size() < 3) group.clear();
        for (Ball* g : group) cells.push_back(g->Cell());
        // The pops leave the board; the drop pass finds what nothing holds.
        for (Ball* g : group) map.Leave(g);
        std::vector<Ball*> falling = map.Balls();
        b.RemoveConnected(falling);
        popped += int(group.size());
        dropped += int(falling.size());
        benchmark::DoNotOptimize(falling.data());
        // Put the board back as it was for the next shot.
        for (size_t k = 0; k < group.size(); ++k)
            if (group[k] != shot) map.Join(group[k], cells[k]);
        map.Leave(shot);
    }
    state.counters["popped/shot"] = benchmark::Counter(double(popped) / double(std::max(1, i)));
    state.counters["dropped/shot"] = benchmark::Counter(double(dropped) / double(std::max(1, i)));
}
BENCHMARK(BM_ShotResolution)->Unit(benchmark::kMicrosecond);

void BM_ShotResolutionFrames(benchmark::State& state) {
    BoardFixture f;
    int i = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bool loaded = f.Load();
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError("the board did not load");
            return;
        }
        LevelManager& b = *f.board;
        b.ShotBall(AimDirection(i++));
        int n = 0;
        while (n < 600 && !f.Ready()) {
            f.Step();
            ++n;
        }
        frames += n;
    }
    state.counters["frames/shot"] = benchmark::Counter(double(frames) / double(std::max(1, i)));
}
BENCHMARK(BM_ShotResolutionFrames)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
