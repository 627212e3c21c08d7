#pragma once
// A headless board for tests: an App without a window, its own physics world, a fixed seed,
// recording fakes for everything the board asks of the rest of the game, and helpers to load a
// level, aim at a world point and shoot through the real input path (pointer events converted
// by the main camera), step frames until the board is idle, and read a per-shot trace.

#include "engine/core/App.h"
#include "engine/physics/Physics2D.h"
#include "gameplay/board/BoardServices.h"
#include "gameplay/board/LevelManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game::test {

struct RecordingHud : IBoardHud {
    std::vector<int> moves;
    std::vector<int> comboBanners;
    std::vector<std::pair<int, int>> charges;  // (button, units)
    std::vector<int> meterResets;
    std::vector<int> dropCompliments;  // scores
    std::vector<int> moveChanges;      // amounts at the launcher
    int threeMovesShown = 0;
    int collectsToBomb = 0;
    bool laserUnlocked = true;
    bool bombUnlocked = true;

    void SetMoves(int m) override { moves.push_back(m); }
    void ShowComboBanner(int count) override { comboBanners.push_back(count); }
    bool IsBoosterUnlocked(int index) const override { return index == 3 ? laserUnlocked : index == 0 ? bombUnlocked : false; }
    void AddBoosterCharge(int index, int units) override { charges.emplace_back(index, units); }
    void ResetBoosterMeter(int index) override { meterResets.push_back(index); }
    void CollectToBomb(engine::Vec2, const std::string&) override { ++collectsToBomb; }
    void ShowThreeMovesButton() override { ++threeMovesShown; }
    void ShowMoveChange(engine::Vec2, int amount, bool atLauncher) override {
        if (atLauncher) moveChanges.push_back(amount);
    }
    void ShowDropCompliment(engine::Vec2, int, int score) override { dropCompliments.push_back(score); }
};

struct RecordingPopups : IBoardPopups {
    std::vector<std::string> pushed;
    // The parameter lists of PushWith, by popup.
    std::vector<std::pair<std::string, std::vector<std::any>>> withParams;
    // Popups reported as not opened (no template).
    std::vector<std::string> missing;
    // A popup whose first parameter is an action runs it at once, as one closed straight away would.
    bool runActions = true;
    void Push(std::string_view id) override { pushed.emplace_back(id); }
    bool PushWith(std::string_view id, std::vector<std::any> params) override {
        if (std::find(missing.begin(), missing.end(), id) != missing.end()) return false;
        pushed.emplace_back(id);
        withParams.emplace_back(std::string(id), params);
        if (runActions && !params.empty())
            if (auto* action = std::any_cast<std::function<void()>>(&params.front())) (*action)();
        return true;
    }
};

struct RecordingQuest : IBoardQuest {
    std::vector<std::pair<int, int>> collected;  // (T, C)
    void Collect(int t, int c) override { collected.emplace_back(t, c); }
};

struct RecordingFlow : ILevelFlow {
    enum class Outcome { Playing, Won, OutOfMoves };
    Outcome outcome = Outcome::Playing;
    void OnOutOfMoves(LevelManager& board) override {
        outcome = Outcome::OutOfMoves;
        ILevelFlow::OnOutOfMoves(board);
    }
    void OnLevelComplete(LevelManager& board) override {
        outcome = Outcome::Won;
        ILevelFlow::OnLevelComplete(board);
    }
};

// What one shot did.
struct ShotTrace {
    engine::Vec2 aim;
    bool fired = false;
    bool lost = false;
    RowCol landed;
    std::vector<RowCol> cleared;  // in pop order
    std::vector<RowCol> dropped;  // in board order
    int score = 0;                // after every pop and fall of the shot
    int moveLeft = 0;
    int frames = 0;               // until the board was idle again
};

class BoardHarness {
public:
    struct Options {
        uint64_t seed = 1;
        int width = 540;
        int height = 960;
    };
    BoardHarness();
    explicit BoardHarness(Options options);
    ~BoardHarness();
    BoardHarness(const BoardHarness&) = delete;
    BoardHarness& operator=(const BoardHarness&) = delete;

    engine::App& App() { return *app_; }
    LevelManager& Board() { return *board_; }
    engine::PhysicsWorld& World() { return world_; }

    static constexpr double kFrame = 1.0 / 60.0;

    // Loads and waits until the board takes input. False when the load fails or it never does.
    bool Load(const LevelConfig& level, int maxFrames = 1200);
    bool LoadFixture(const std::string& jsonPath, int maxFrames = 1200);
    // Builds a level from rows of cell codes: "0 1 . 2" (C with T 0), "9:13" (C 9, T 13), ". " empty.
    static LevelConfig MakeLevel(const std::vector<std::string>& rows, int numColl = 11, int moves = 30,
                                 std::vector<BallInfo> startBalls = {});

    void Step(int frames = 1);
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    // Input taken, nothing moving or falling (or the level over, with nothing left moving).
    bool IsIdle() const;
    bool RunUntilIdle(int maxFrames = 1200);

    // Pointer 0 through engine::Input, at the screen point of a world point.
    void Press(engine::Vec2 world);
    void MoveTo(engine::Vec2 world);
    void Release(engine::Vec2 world);
    // Press one frame, release the next (the shot flies toward the press point), then run until
    // the board is idle and record the shot.
    ShotTrace Shoot(engine::Vec2 world, int maxFrames = 1200);
    // A shot at a cell's centre.
    ShotTrace ShootAtCell(RowCol cell, int maxFrames = 1200);
    // A press point that makes the aim line settle in the cell (the middle of the widest range of
    // launcher angles that do), or nothing when no aim reaches it.
    std::optional<engine::Vec2> AimPointFor(RowCol cell);
    // Shoots so the ball settles in the cell; a trace with fired false when no aim reaches it.
    ShotTrace ShootInto(RowCol cell, int maxFrames = 1200);

    const std::vector<ShotTrace>& Trace() const { return trace_; }
    static nlohmann::ordered_json TraceToJson(const std::vector<ShotTrace>& trace);

    // The board as text, one line per row: "C" for a plain ball, "C:T" otherwise, "." empty.
    std::string Snapshot() const;
    // The ball at a cell, or null.
    Ball* At(RowCol rc) const;

    RecordingHud hud;
    RecordingPopups popups;
    RecordingQuest quest;
    RecordingFlow flow;
    IBoardAds ads;
    IBoardTracking tracking;
    IBoardRemote remote;

private:
    void Attach();

    engine::PhysicsWorld world_;
    std::unique_ptr<engine::App> app_;
    LevelManager* board_ = nullptr;
    std::vector<ShotTrace> trace_;
    ShotTrace* recording_ = nullptr;
    std::vector<uint64_t> listenerIds_;
};

}  // namespace game::test
