// A level asset from any bytes, as a level start reads it: read and checked against the ball
// catalogue, every cell decoded, then laid out on a headless board that plays its opening and
// one shot straight up. Never a crash, a hang or undefined behaviour; a level the reader refuses
// never reaches the board, and one it accepts lays out.

#include "gameplay/board/LevelManager.h"
#include "gameplay/level/BallConfig.h"
#include "gameplay/level/LevelChecker.h"
#include "gameplay/level/LevelConfig.h"
#include "tests/fuzz/FuzzSupport.h"

#include "engine/assets/Resources.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

engine::AppOptions Headless() {
    engine::AppOptions o;
    o.headless = true;
    return o;
}

struct Board {
    engine::PhysicsWorld world;
    std::unique_ptr<engine::App> app;
    game::LevelManager* board = nullptr;
    game::BallConfig catalogue;

    Board() {
        engine::Physics2D::SetWorld(&world);
        engine::Resources::SetRoot(std::string(ZEP_SOURCE_DIR) + "/resources");
        engine::Screen::SetSize(540, 960);
        app = std::make_unique<engine::App>(Headless());
        engine::Input::Install();
        engine::Scene& scene = app->GetScene();
        engine::GameObject* cam = scene.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        board = scene.CreateObject("LevelManager")->AddComponent<game::LevelManager>();
        game::LevelManager::PlayingMode = game::PlayingMode::Normal;
        game::LevelManager::IsVideoMode = false;
        catalogue = game::LoadBallConfig().value_or(game::MakeDefaultBallConfig());
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) app->Step(1.0 / 60.0);
    }
};

Board* board_ = nullptr;

}  // namespace

// The board is built once, before the first input: its first frame draws the art, which takes
// longer than an input may. It lives until the process ends (the engine's own statics go first).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zep::fuzz::QuietLog();
    board_ = new Board;
    board_->Step(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Board& board = *board_;
    game::LevelConfig level;
    if (!game::ReadLevelText(zep::fuzz::Text(data, size), "fuzz", level)) return 0;

    // What the reader accepts holds every cell the layout reads.
    if (level.NumColl < 1 || level.NumRow < 0 || static_cast<int>(level.LevelRowInfo.size()) < level.NumRow) std::abort();
    for (int r = 0; r < level.NumRow; ++r) {
        if (static_cast<int>(level.LevelRowInfo[static_cast<std::size_t>(r)].Cells.size()) < level.CellsInRow(r))
            std::abort();
        for (int c = 0; c < level.CellsInRow(r); ++c) (void)game::DecodeCell(level.CellAt(r, c));
    }
    for (const auto& ball : level.StartBalls) (void)game::DecodeCell(ball);
    (void)game::CheckLevelConfig(level, "fuzz", board.catalogue);
    (void)game::CountFloatingBalls(level);
    (void)game::ScoreUpperBound(level, board.catalogue);
    engine::RandomStream rng(1);
    for (int exclude = -1; exclude <= game::kPlainColourCount; ++exclude) (void)level.GetRandomColor(exclude, rng);

    // The board: the opening, one shot straight up, and the level cleared away again.
    engine::Random::SetSeed(1);
    if (board.board->LoadLevel(level)) {
        board.Step(8);
        board.board->ShotBall({0.0f, 1.0f});
        board.Step(40);
    }
    board.board->ClearLevel();
    board.Step(1);
    return 0;
}
