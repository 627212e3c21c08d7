/*
 * Sets up the engine's global state around one board, drives it frame by frame with injected
 * pointer events, and records what each shot did. The board's callbacks write through recording_,
 * which points at a trace entry only while Shoot runs. Load has to come before shooting, and the
 * aim helpers only query the line without firing. TraceToJson and Snapshot turn the results into
 * data that tests can compare.
 */
#include "tests/support/BoardHarness.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "gameplay/board/MyLine.h"

#include <cmath>

#include <fstream>
#include <sstream>

namespace game::test {

BoardHarness::BoardHarness() : BoardHarness(Options{}) {}

BoardHarness::BoardHarness(Options options) {
    // The world is installed before the app and the board exist, so physics work done while they
    // are built already has this world to use.
    engine::Physics2D::SetWorld(&world_);
    engine::Resources::SetRoot(std::string(ZEP_SOURCE_DIR) + "/resources");
    engine::Random::SetSeed(options.seed);
    engine::Screen::SetSize(options.width, options.height);
    engine::Screen::SetSafeArea({});
    engine::AppOptions o;
    o.headless = true;
    app_ = std::make_unique<engine::App>(o);
    engine::Input::Install();
    engine::Scene& scene = app_->GetScene();
    engine::GameObject* cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    board_ = scene.CreateObject("LevelManager")->AddComponent<LevelManager>();
    LevelManager::PlayingMode = PlayingMode::Normal;
    LevelManager::IsVideoMode = false;
    Attach();
}

BoardHarness::~BoardHarness() {
    // The app goes first, while the world its objects used is still installed. The global pointer
    // is cleared next because world_ dies with the harness, and the time scale is reset so a
    // slowed test does not affect the one after it.
    app_.reset();
    engine::Physics2D::SetWorld(nullptr);
    engine::Time::SetTimeScale(1.0f);
}

void BoardHarness::Attach() {
    BoardServices s;
    s.hud = &hud;
    s.popups = &popups;
    s.quest = &quest;
    s.ads = &ads;
    s.tracking = &tracking;
    s.remote = &remote;
    s.flow = &flow;
    board_->SetServices(s);
    // Subscribed once for the harness's life. Events outside a shot, such as those while a level
    // loads, find recording_ null and are ignored.
    board_->OnBallLanded.Add([this](Ball* b) {
        if (recording_) recording_->landed = b->Cell();
    });
    board_->OnClearStarted.Add([this](const std::vector<Ball*>& balls) {
        if (!recording_) return;
        for (Ball* b : balls) recording_->cleared.push_back(b->Cell());
    });
    board_->OnBallsDropped.Add([this](const std::vector<Ball*>& balls) {
        if (!recording_) return;
        for (Ball* b : balls) recording_->dropped.push_back(b->Cell());
    });
    board_->OnShotLost.Add([this](Ball*) {
        if (recording_) recording_->lost = true;
    });
}

// Rows shorter than numColl are padded with empty cells, while longer ones are kept as they are. A
// token that does not start with a number makes std::stoi throw.
LevelConfig BoardHarness::MakeLevel(const std::vector<std::string>& rows, int numColl, int moves,
                                    std::vector<BallInfo> startBalls) {
    LevelConfig level;
    level.NumColl = numColl;
    level.NumRow = int(rows.size());
    level.MoveLeft = moves;
    level.StartBalls = std::move(startBalls);
    for (size_t r = 0; r < rows.size(); ++r) {
        LevelRowInfo row;
        std::istringstream in(rows[r]);
        std::string token;
        while (in >> token) {
            if (token == ".") {
                row.Cells.push_back(BallInfo::Empty());
                continue;
            }
            BallInfo cell;
            size_t colon = token.find(':');
            // For "9:13" the colon is at 1, giving C 9 and T 13. For "7" find returns npos, so
            // substr takes the whole token and T is 0.
            cell.C = std::stoi(token.substr(0, colon));
            cell.T = colon == std::string::npos ? 0 : std::stoi(token.substr(colon + 1));
            row.Cells.push_back(cell);
        }
        while (int(row.Cells.size()) < numColl) row.Cells.push_back(BallInfo::Empty());
        level.LevelRowInfo.push_back(row);
    }
    return level;
}

bool BoardHarness::Load(const LevelConfig& level, int maxFrames) {
    // Only the shot trace and the outcome start afresh; the lists in hud, popups and quest go on
    // growing from one level to the next. Both are reset before LoadLevel, so an outcome reported
    // during loading is kept.
    trace_.clear();
    flow.outcome = RecordingFlow::Outcome::Playing;
    if (!board_->LoadLevel(level)) return false;
    return RunUntilIdle(maxFrames);
}

// A file that cannot be opened yields empty text, and ReadLevelText then decides whether that is a
// level.
bool BoardHarness::LoadFixture(const std::string& jsonPath, int maxFrames) {
    std::ifstream in(jsonPath);
    std::stringstream text;
    text << in.rdbuf();
    LevelConfig level;
    if (!ReadLevelText(text.str(), jsonPath, level)) return false;
    return Load(level, maxFrames);
}

void BoardHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) app_->Step(kFrame);
}

// The condition is tested before each step and once more after the last, so one that already holds
// costs no frames and a limit of 0 still tests it once.
bool BoardHarness::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

bool BoardHarness::IsIdle() const {
    const LevelManager& b = *board_;
    if (b.FallingBallCount() > 0 || b.CountDestroy > 0) return false;
    // A level that ended (won or out of moves) is idle once nothing is popping or falling.
    if (!b.IsPlaying) return true;
    return b.InputReady();
}

bool BoardHarness::RunUntilIdle(int maxFrames) {
    return RunUntil([this] { return IsIdle(); }, maxFrames);
}

static engine::Vec2 ToScreen(engine::Vec2 world) {
    engine::Camera* cam = engine::Camera::Main();
    return cam ? cam->WorldToScreen(world) : world;
}

void BoardHarness::Press(engine::Vec2 world) { engine::Input::InjectPointer(0, engine::PointerPhase::Down, ToScreen(world)); }
void BoardHarness::MoveTo(engine::Vec2 world) { engine::Input::InjectPointer(0, engine::PointerPhase::Move, ToScreen(world)); }
void BoardHarness::Release(engine::Vec2 world) { engine::Input::InjectPointer(0, engine::PointerPhase::Up, ToScreen(world)); }

ShotTrace BoardHarness::Shoot(engine::Vec2 world, int maxFrames) {
    trace_.emplace_back();
    // This reference and recording_ point into trace_, so nothing may be added to trace_ until the
    // shot is over, or both would dangle. The caller gets a copy.
    ShotTrace& shot = trace_.back();
    shot.aim = world;
    recording_ = &shot;
    // Press and release each get their own frame, so the input code sees them as two events in
    // time. The count below starts at 2 for these frames, which are part of maxFrames.
    Press(world);
    Step();
    Release(world);
    Step();
    int frames = 2;
    while (frames < maxFrames && !IsIdle()) {
        Step();
        ++frames;
    }
    // An ended level leaves its last pops a moment to go back to the pool.
    if (!board_->IsPlaying) Step(20);
    shot.frames = frames;
    // Worked out from the callbacks: a shot counts as fired once a landing or a loss was reported
    // within the frames run here.
    shot.fired = !shot.landed.IsNone() || shot.lost;
    shot.score = LevelManager::Score();
    shot.moveLeft = board_->MoveLeft;
    recording_ = nullptr;
    return shot;
}

// The ball may stop short of the cell if something is in the way; landed tells where it settled.
ShotTrace BoardHarness::ShootAtCell(RowCol cell, int maxFrames) { return Shoot(board_->CellWorldPosition(cell), maxFrames); }

std::optional<engine::Vec2> BoardHarness::AimPointFor(RowCol cell) {
    MyLine* line = board_->Line;
    engine::Vec2 from = board_->LauncherPoint();
    // Sweep the launcher's angles; keep the longest run of angles that settle in the cell.
    constexpr float kStep = 0.05f;
    // Starting at -1 lets a run of length 0, one that begins on the last angle, still beat having
    // no run; a value still below 0 after the sweep means no angle hit.
    float bestStart = 0, bestLength = -1, runStart = 0;
    bool inRun = false;
    for (float a = 6.0f; a <= 174.0f + kStep * 0.5f; a += kStep) {
        engine::Vec2 dir{std::cos(a * engine::kDeg2Rad), std::sin(a * engine::kDeg2Rad)};
        bool hits = line->UpdateLine(from, dir) && line->HasLanding && line->LandingCell == cell;
        if (hits && !inRun) {
            runStart = a;
            inRun = true;
        }
        // A run ends at the first miss or at the last angle. Without the second test, a run
        // reaching the end of the sweep would never be measured.
        if ((!hits || a + kStep > 174.0f + kStep * 0.5f) && inRun) {
            float length = a - runStart;
            if (length > bestLength) {
                bestLength = length;
                bestStart = runStart;
            }
            inRun = false;
        }
    }
    line->HideLine();
    if (bestLength < 0) return std::nullopt;
    // The run was measured up to the first miss, one step past the last hit. Hits from 80.00 to
    // 81.00 with a miss at 81.05 give length 1.05, and taking the step off puts the middle at
    // 80.5.
    float a = (bestStart + bestStart + bestLength - kStep) * 0.5f;
    return from + engine::Vec2{std::cos(a * engine::kDeg2Rad), std::sin(a * engine::kDeg2Rad)} * 3.0f;
}

ShotTrace BoardHarness::ShootInto(RowCol cell, int maxFrames) {
    std::optional<engine::Vec2> aim = AimPointFor(cell);
    if (!aim) {
        ShotTrace none;
        // An unreachable cell still adds an entry, so the trace keeps one per requested shot.
        trace_.push_back(none);
        return none;
    }
    return Shoot(*aim, maxFrames);
}

// ordered_json keeps the keys in the order they are set, so equal traces give equal text. Cells
// are written as [row, col]; aim and frames are left out.
nlohmann::ordered_json BoardHarness::TraceToJson(const std::vector<ShotTrace>& trace) {
    auto cells = [](const std::vector<RowCol>& list) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const RowCol& rc : list) out.push_back({rc.Row, rc.Col});
        return out;
    };
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const ShotTrace& s : trace) {
        nlohmann::ordered_json j;
        j["fired"] = s.fired;
        j["lost"] = s.lost;
        j["landed"] = {s.landed.Row, s.landed.Col};
        j["cleared"] = cells(s.cleared);
        j["dropped"] = cells(s.dropped);
        j["score"] = s.score;
        j["moveLeft"] = s.moveLeft;
        out.push_back(j);
    }
    return out;
}

Ball* BoardHarness::At(RowCol rc) const { return board_->Board().At(rc); }

std::string BoardHarness::Snapshot() const {
    const BoardMap& map = board_->Board();
    std::string out;
    int rows = map.RowsInUse();
    for (int r = 0; r < rows; ++r) {
        // Odd rows are shifted by one space to show the hex offset. MakeLevel skips extra spaces,
        // so it can read these rows back.
        if (r & 1) out += ' ';
        for (int c = 0; c < map.Grid().CellsInRow(r); ++c) {
            if (c) out += ' ';
            Ball* b = map.At({r, c});
            if (!b)
                out += '.';
            else if (b->Config.T == 0)
                out += std::to_string(b->Config.C);
            else
                out += std::to_string(b->Config.C) + ":" + std::to_string(b->Config.T);
        }
        out += '\n';
    }
    return out;
}

}  // namespace game::test
