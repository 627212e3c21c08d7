// The real game's costly moments, each in the game booted as main boots it (headless, its own data
// folder, the repository's resources):
//
//   BM_GameFrameHeaviest/0   one whole frame on the heaviest screen: a full board, the heads-up
//                            display, a shot's pops and falls under way, the pause popup dimming
//                            it all; every pixel rasterised (a frame after the window was exposed)
//   BM_GameFrameHeaviest/1   the same frame as the game draws it, only what changed
//   BM_ShotDropsLargeCluster a shot on a full board whose pop frees a cluster of over 100 balls:
//                            flight, pops, falls and the slide, at 60 frames a simulated second
//   BM_BoosterClear          the bomb booster armed and fired into a full board, to the board at
//                            rest again
//   BM_StartUpFullSave/10000 start-up of a long-time player (the full 10,000-level record, every
//                            level played, on disk) to the home screen taking taps
//   BM_ColdStartFirstFrame   a first run from nothing (sprites painted, sounds made) to its first
//                            frame drawn
//   BM_ColdStartFirstTap     the same run to level 1 taking its first shot
//   BM_PaintSprites          painting every sprite into the atlas
//   BM_SynthesiseSounds      every sound effect and music loop synthesised
//
// The frame goals are shares of a 60 fps frame; start-up is judged against the waits the loading
// screen makes anyway (the game_s counter: game seconds stepped to get there).

#include "bench/FullBoard.h"
#include "game/GameBoot.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/board/MyLine.h"
#include "gameplay/tutorial/InGameTutorial.h"
#include "gameplay/ui/popups/PausePopup.h"
#include "framework/save/SaveGameManager.h"
#include "framework/ui/CanvasManager.h"
#include "meta/home/MainMenu.h"
#include "online/AuthenManager.h"
#include "state/GameConfig.h"
#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"

#include "engine/art/Art.h"
#include "engine/assets/Resources.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using game::LevelManager;

constexpr double kDt = 1.0 / 60;
constexpr uint64_t kSeed = 20240315;

fs::path MakeFolder() {
    std::string tmpl = (fs::temp_directory_path() / "zep-bench-game-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}

// What a new process would not know from the run before it.
void ForgetRunState() {
    game::GameManager::ResetStatics();
    game::MainMenu::ResetStatics();
    game::GlobalInfo::ResetCurrentLanguage();
    game::GlobalInfo::SetLinks({});
    game::AuthenManager::ResetStatics();
    game::SaveGameManager::I().Reset();
}

// One run of the game on a data folder, stepped by hand at 60 frames a second.
class Run {
public:
    explicit Run(const fs::path& folder) {
        engine::Resources::SetRoot(fs::path(ZEP_SOURCE_DIR) / "resources");
        ForgetRunState();
        engine::AppOptions o;
        o.headless = true;
        o.dataDir = folder.string();
        o.seed = kSeed;
        o.settings = {{"ads_fill_rate", "0"}};
        engine::Random::SetSeed(kSeed);
        app_ = std::make_unique<engine::App>(o);
        booted_ = game::Boot(*app_);
    }
    ~Run() {
        if (game::GameManager* manager = game::GameManager::I())
            if (game::GameManager::CurrentLevelSession()) manager->StopGame();
        app_.reset();
        ForgetRunState();
        engine::Resources::SetRoot({});
    }
    bool Booted() const { return booted_; }
    engine::App& App() { return *app_; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            app_->Step(kDt);
            ++frames_;
        }
    }
    // Steps until the condition holds (checked before each frame); false after maxSeconds.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < int(maxSeconds / kDt); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    int64_t Frames() const { return frames_; }

private:
    std::unique_ptr<engine::App> app_;
    bool booted_ = false;
    int64_t frames_ = 0;
};

LevelManager* Board() { return LevelManager::I(); }
bool BoardAtRest() {
    LevelManager* b = Board();
    return b && b->InputReady() && b->FallingBallCount() == 0;
}

// The first run goes straight to level 1: booted to its board taking shots, past its lesson.
bool IntoLevel(Run& run) {
    if (!run.Booted()) return false;
    if (!run.StepUntil([] { return game::GameManager::CurrentLevelSession() && BoardAtRest(); }, 30)) return false;
    if (game::InGameTutorial::IsShown()) game::InGameTutorial::I()->HideTutorial();
    run.Step(30);
    return BoardAtRest();
}

using bench::FullBoard;

// Four full rows at the top, and under them a mass of nine rows held by nothing but a neck of
// two balls of colour 1 on row 4; a channel four cells wide down the right side lets a shot reach
// the neck. A colour-1 shot landing beside the neck pops it, and the whole mass falls.
constexpr int kNeckRow = 4;
constexpr game::RowCol kNeckLanding{kNeckRow, 7};
game::LevelConfig HangingMass() {
    game::LevelConfig level;
    level.NumColl = 11;
    level.NumRow = 14;
    level.MoveLeft = 1000;
    level.Colors = {1};
    level.StartBalls = {{1, 0}, {1, 0}};
    for (int r = 0; r < level.NumRow; ++r) {
        game::LevelRowInfo row;
        const int massEnd = (r & 1) ? 5 : 6;  // the last column of the mass; the channel is beyond
        for (int c = 0; c < level.CellsInRow(r); ++c) {
            game::BallInfo cell = game::BallInfo::Empty();
            if (r < kNeckRow) cell = {0, 0};
            else if (r == kNeckRow) cell = (c == 5 || c == 6) ? game::BallInfo{1, 0} : game::BallInfo::Empty();
            else if (c <= massEnd) cell = {2 + (r + c) % 3, 0};
            row.Cells.push_back(cell);
        }
        level.LevelRowInfo.push_back(row);
    }
    return level;
}

bool LoadBoard(Run& run, const game::LevelConfig& level) {
    if (!Board() || !Board()->LoadLevel(level)) return false;
    return run.StepUntil(BoardAtRest, 20);
}

// A direction from the launcher whose shot lands on the cell; a zero vector when none does.
engine::Vec2 AimAt(game::RowCol cell) {
    LevelManager& b = *Board();
    for (float a = 20.0f; a <= 160.0f; a += 0.05f) {
        engine::Vec2 d{std::cos(a * engine::kDeg2Rad), std::sin(a * engine::kDeg2Rad)};
        b.Line->UpdateLine(b.LauncherPoint(), d);
        if (b.Line->HasLanding && b.Line->LandingCell == cell) return d;
    }
    return {};
}

engine::Vec2 Angle(float degrees) { return {std::cos(degrees * engine::kDeg2Rad), std::sin(degrees * engine::kDeg2Rad)}; }

void BM_GameFrameHeaviest(benchmark::State& state) {
    const bool wholeFrame = state.range(0) == 0;
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    fs::path folder = MakeFolder();
    {
        Run run(folder);
        if (!IntoLevel(run) || !LoadBoard(run, FullBoard())) {
            state.SkipWithError("level 1 never took a shot");
            return;
        }
        // A shot into the full board, its pops and falls under way, then the pause popup over it.
        Board()->ShotBall(Angle(80));
        run.Step(40);
        game::PausePopup::OpenFromPauseButton();
        if (!run.StepUntil([] { return game::CanvasManager::IsSpecificUIShown("Popup/PausePopup") != nullptr; }, 5)) {
            state.SkipWithError("the pause popup never opened");
            return;
        }
        run.Step(30);
        engine::Renderer& r = engine::Renderer::I();
        r.ReadPixel(0, 0);  // from here on every frame is drawn
        int64_t pixels = 0;
        for (auto _ : state) {
            if (wholeFrame) r.Rasterizer().Invalidate();
            const int64_t before = r.PixelsRasterized();
            run.Step();
            benchmark::DoNotOptimize(r.ReadPixel(270, 480));
            pixels += r.PixelsRasterized() - before;
        }
        state.counters["px/frame"] = benchmark::Counter(double(pixels) / double(std::max<int64_t>(1, state.iterations())));
        state.counters["prims"] = double(r.LastDrawList().Batches().size());
    }
    fs::remove_all(folder);
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
}
BENCHMARK(BM_GameFrameHeaviest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Plays shots through the frame loop until the board is at rest again: prepare sets the board up
// (untimed) and returns the direction to shoot, or a zero vector when it could not.
template <typename Prepare>
void PlayShots(benchmark::State& state, Prepare prepare) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    fs::path folder = MakeFolder();
    {
        Run run(folder);
        if (!IntoLevel(run)) {
            state.SkipWithError("level 1 never took a shot");
            return;
        }
        int64_t frames = 0, dropped = 0;
        int shots = 0;
        for (auto _ : state) {
            state.PauseTiming();
            engine::Vec2 direction = prepare(run);
            const int before = Board() ? int(Board()->Board().Balls().size()) : 0;
            state.ResumeTiming();
            if (direction.x == 0 && direction.y == 0) {
                state.SkipWithError("the board could not be set up");
                return;
            }
            if (!Board()->ShotBall(direction)) {
                state.SkipWithError("the shot was not fired");
                return;
            }
            const int64_t start = run.Frames();
            run.Step();
            run.StepUntil(BoardAtRest, 10);
            frames += run.Frames() - start;
            dropped += before + 1 - int(Board()->Board().Balls().size());  // the shot joined the board
            ++shots;
        }
        state.counters["frames/shot"] = benchmark::Counter(double(frames) / double(std::max(1, shots)));
        state.counters["cleared/shot"] = benchmark::Counter(double(dropped) / double(std::max(1, shots)));
    }
    fs::remove_all(folder);
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
}

void BM_ShotDropsLargeCluster(benchmark::State& state) {
    engine::Vec2 aim;
    PlayShots(state, [&](Run& run) -> engine::Vec2 {
        if (!LoadBoard(run, HangingMass())) return {};
        if (aim.x == 0 && aim.y == 0) aim = AimAt(kNeckLanding);
        return aim;
    });
}
BENCHMARK(BM_ShotDropsLargeCluster)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BoosterClear(benchmark::State& state) {
    PlayShots(state, [](Run& run) -> engine::Vec2 {
        if (!LoadBoard(run, FullBoard())) return {};
        game::GameData::I()->GetBoosterDataSave(game::BoosterType::Bomb)->Amount = 100;
        const auto& item = game::GameConfig::I()->BoosterConfig.Boosters[size_t(int(game::BoosterType::Bomb) - 1)];
        if (!Board()->SpawnBooster(item)) return {};
        run.Step(10);  // armed
        return Angle(75);
    });
}
BENCHMARK(BM_BoosterClear)->Unit(benchmark::kMillisecond)->Iterations(10);

// A player's data folder: that many levels played with stars and scores, some rewards taken.
bool MakeSave(const fs::path& folder, int levels) {
    Run run(folder);
    if (!IntoLevel(run)) return false;
    auto& data = *game::GameData::I();
    for (int i = 0; i < levels; ++i) {
        data.UnlockNextLevel(i);
        data.UpdateLevelStar(i, 1 + i % 3);
        data.UpdateLevelScore(i, 12000 + i * 37);
        if (i % 8 == 3) data.SetLevelRewarded(i);
    }
    data.Data.IsFirstPlay = false;
    return game::SaveGameManager::I().Save(true, true, true);
}

void BM_StartUpFullSave(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    fs::path root = MakeFolder();
    const fs::path saved = root / "saved", folder = root / "run";
    fs::create_directories(saved);
    const int levels = int(state.range(0));
    if (!MakeSave(saved, levels)) {
        state.SkipWithError("the save could not be made");
        return;
    }
    std::error_code ec;
    const auto bytes = fs::file_size(saved / game::SaveGameManager::MANDATORY_SAVE_NAME, ec);
    state.counters["save_kb"] = ec ? 0.0 : double(bytes) / 1024.0;
    engine::Art::Init();  // painted once, as in every run after this process's first
    double gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder);
        fs::copy(saved, folder, fs::copy_options::recursive);
        state.ResumeTiming();
        auto run = std::make_unique<Run>(folder);
        const bool home = run->Booted() && run->StepUntil([] {
            game::MainMenu* m = game::MainMenu::I();
            return m && m->IsOpen();
        }, 30);
        gameSeconds += double(run->Frames()) * kDt;
        state.PauseTiming();  // the run's shutdown is not start-up
        run.reset();
        state.ResumeTiming();
        if (!home) {
            state.SkipWithError("the home screen never opened");
            break;
        }
    }
    state.counters["game_s"] = benchmark::Counter(gameSeconds / double(std::max<int64_t>(1, state.iterations())));
    fs::remove_all(root);
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
}
BENCHMARK(BM_StartUpFullSave)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

// A first run from nothing: nothing painted or synthesised yet, an empty data folder.
void ColdStart(benchmark::State& state, bool toFirstTap) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    double gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::path folder = MakeFolder();
        engine::Art::Reset();
        state.ResumeTiming();
        {
            Run run(folder);
            bool reached = run.Booted();
            if (reached) {
                if (toFirstTap)
                    reached = run.StepUntil([] { return game::GameManager::CurrentLevelSession() && BoardAtRest(); }, 30);
                else
                    run.Step();
                reached = reached && engine::Renderer::I().FramesRendered() > 0;
            }
            gameSeconds += double(run.Frames()) * kDt;
            state.PauseTiming();
            if (!reached) {
                state.SkipWithError(toFirstTap ? "level 1 never took a shot" : "no frame was drawn");
                fs::remove_all(folder);
                break;
            }
        }
        fs::remove_all(folder);
        state.ResumeTiming();
    }
    state.counters["game_s"] = benchmark::Counter(gameSeconds / double(std::max<int64_t>(1, state.iterations())));
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
}
void BM_ColdStartFirstFrame(benchmark::State& state) { ColdStart(state, false); }
void BM_ColdStartFirstTap(benchmark::State& state) { ColdStart(state, true); }
BENCHMARK(BM_ColdStartFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ColdStartFirstTap)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PaintSprites(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    for (auto _ : state) {
        engine::Art::Reset();
        engine::Art::Init();
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
}
BENCHMARK(BM_PaintSprites)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SynthesiseSounds(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    double seconds = 0;
    for (auto _ : state) {
        engine::Art::Reset();
        std::set<const void*> made;
        seconds = 0;
        for (const auto* names : {&engine::Art::SoundNames(), &engine::Art::MusicNames()})
            for (const auto& name : *names)
                if (auto clip = engine::Art::Sound(name); clip && made.insert(clip.get()).second) seconds += clip->Length();
    }
    state.counters["audio_s"] = seconds;
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
}
BENCHMARK(BM_SynthesiseSounds)->Unit(benchmark::kMillisecond);

}  // namespace
