// The board: the per-frame input driver, the aim, the launcher and the shot.

#include "state/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "framework/sound/SoundController.h"
#include "gameplay/board/InputController.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/board/MyLine.h"
#include "gameplay/tutorial/InGameTutorial.h"

#include <algorithm>

namespace game {
namespace {

using BS = game::BoardState;

bool Contains(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

// Does a ball of the board's radius at centre touch the rectangle?
bool Touches(const engine::Rect& r, engine::Vec2 centre, float radius) {
    // Clamping gives the point of the rectangle nearest to the centre. With radius 0.5, a left
    // edge at 0 and a centre at x = -0.4 level with the rectangle, the squared distance 0.16 is
    // within 0.25, so the ball counts. Exact contact counts as well.
    float cx = std::clamp(centre.x, r.x, r.XMax());
    float cy = std::clamp(centre.y, r.y, r.YMax());
    return (engine::Vec2{cx, cy} - centre).SqrLength() <= radius * radius;
}

}  // namespace

float LevelManager::BallMoveSpeed() const {
    float speed = GameConfig::Values().BallMoveSpeed;
    return PlayingMode == game::PlayingMode::SpecialLevel ? speed * kLaunchSpeedSpecial : speed;
}

// ---- the per-frame driver -----------------------------------------------------------------------

void LevelManager::Update() {
    // Screen and input are followed even while play is paused, so neither is stale on resume.
    FollowScreen();
    InputController->Poll();
    if (!IsPlaying) return;
    if (outOfMovesPending_) {
        // The flag is cleared before the call, so the news is delivered once. The flow may stop
        // play in answer, hence the second test of IsPlaying.
        outOfMovesPending_ = false;
        Flow().OnOutOfMoves(*this);
        if (!IsPlaying) return;
    }
    float dt = engine::Time::DeltaTime();
    // While this timer runs the launcher balls are still travelling, and presses, holds and
    // releases are all ignored.
    if (_swapTime > 0) _swapTime -= dt;
    if (BoardState == BS::BoardMoving) {
        // A tap during the first slide hurries it along.
        if (IsFirst && InputController->IsMouseDown()) engine::Time::SetTimeScale(2.0f);
    } else if (BoardState == BS::BoardNeedMoving) {
        StartSlide();
    }
    if (!CanPlay) return;
    Tracking().PlayTime(dt);
    if (BoardState != BS::None) return;
    // Presses while the board is busy or locked are dropped, never queued.
    const bool onBoard = !InputController->PressBeganOverUI();
    if (InputController->IsMouseDown() && _swapTime <= 0)
        HandlePress();
    else if (InputController->IsHeld() && onBoard && _swapTime <= 0 && !InGameTutorial::IsShown())
        HandleHold();
    // IsMouseDown demands an aim in progress: a finger that slid onto the interface has cleared
    // it, so lifting it there fires nothing. This is a separate test, so a press and release
    // within one frame are both handled.
    if (InputController->IsMouseUp() && onBoard && _swapTime <= 0 && IsMouseDown) {
        InGameTutorial::OnBoardRelease(*this);
        HandleRelease();
    }
}

void LevelManager::HandlePress() {
    // Two positions start out equal: OldMousePosition then trails the finger as the smoothed aim,
    // while mousePos keeps the press point for SwitchBall to tell a tap from a drag.
    OldMousePosition = mousePos = InputController->DownPosition();
    IsMouseDown = true;
    Hud().ShowTopPanel(false);
    InGameTutorial::OnBoardPress(*this);
}

void LevelManager::HandleHold() {
    if (InputController->IsOverUI()) {
        // The finger slid onto the interface: the aim stops.
        if (IsMouseDown) {
            IsMouseDown = false;
            Line->HideLine();
            ClearBoosterPreview();
        }
        return;
    }
    // Reached when the finger comes back from the interface, or was already down when the board
    // became free. The aim starts at the finger itself, not at the old point, so the line does not
    // sweep across the board.
    if (!IsMouseDown) {
        OldMousePosition = InputController->GetMousePosition();
        IsMouseDown = true;
        Hud().ShowTopPanel(false);
    }
    MouseMove(InputController->GetMousePosition());
}

void LevelManager::HandleRelease() {
    IsMouseDown = false;
    Hud().ShowTopPanel(true);
    // The swap comes before the shot. If the tap exchanged the balls, _swapTime is now 0.22 and
    // the test below refuses to fire, so one release never does both.
    SwitchBall(OldMousePosition);
    engine::Vec2 dir = (OldMousePosition - LauncherPoint()).Normalized();
    Line->UpdateLine(LauncherPoint(), dir);
    BoundHits = Line->PathBounces;
    // A release that fires nothing leaves no marks behind.
    if (!(dir.y > 0.1f && _swapTime <= 0 && ShotBall(dir))) ClearBoosterPreview();
}

void LevelManager::MouseMove(engine::Vec2 p) {
    // The aim closes a share of the gap each frame: 0.02 s at a DragSpeed of 10 gives 0.2, so a
    // finger 5 units away moves it by 1. The clamp keeps a long frame from overshooting the
    // finger.
    float t = std::clamp(engine::Time::DeltaTime() * GameConfig::Values().DragSpeed, 0.0f, 1.0f);
    OldMousePosition = OldMousePosition + (p - OldMousePosition) * t;
    if (!IsMouseDown) return;
    engine::Vec2 d = (OldMousePosition - LauncherPoint()).Normalized();
    Line->UpdateLine(LauncherPoint(), d);
    RowCol cell = Line->HasLanding ? Line->LandingCell : RowCol{};
    bool moved = cell.Row != CurRow || cell.Col != CurCol;
    // The cell is stored before the preview call, because UpdateBoosterPreview reads CurRow and
    // CurCol to place its marks.
    CurRow = cell.Row;
    CurCol = cell.Col;
    UpdateBoosterPreview(d, moved);
}

// ---- the launcher -------------------------------------------------------------------------------

std::vector<engine::Vec2> LevelManager::GetPath(engine::Vec2 start, engine::Vec2 end, int sign) {
    // The sign picks the side the arc bends to, so two balls changing places do not cross the same
    // midpoint. From (-2, 0) to (0, 0) it is (-0.75, 0.5) for 1 and (-1.25, -0.5) for -1.
    engine::Vec2 mid = (start + end) * 0.5f + engine::Vec2{0.25f, 0.5f} * float(sign);
    return {start, mid, end};
}

// Lists the colours the launcher may offer, each once, from the balls touching the view. The scan
// goes by row and column, so the same board gives the same order, which matters because DrawColour
// picks by index.
std::vector<int> LevelManager::GetListIds() const {
    std::vector<int> ids;
    engine::Rect view = ViewArea();
    const HexGrid& grid = map_.Grid();
    int rows = map_.RowsInUse();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < grid.CellsInRow(r); ++c)
            for (Ball* b : {map_.At({r, c}), map_.Under({r, c})}) {
                // Balls on another physics layer, such as those in the launcher, are not counted
                // as board colours.
                if (!b || b->PhysicsLayer() != BallLayers::OnBoard || !b->Config.IsMatchedBall) continue;
                if (!Touches(view, b->transform().Position(), Ball::kColliderRadius)) continue;
                // Only real colours are offered: a ball still marked "random" never is.
                auto plainColour = [](int id) { return id >= 0 && id < kPlainColourCount; };
                if (b->isDouble) {
                    for (int id : {b->DoubleId1, b->DoubleId2})
                        if (plainColour(id) && !Contains(ids, id)) ids.push_back(id);
                } else if (plainColour(b->Config.C) && !Contains(ids, b->Config.C)) {
                    ids.push_back(b->Config.C);
                }
            }
    // With no usable colour in view, the counts of the whole board decide. The result can still be
    // empty, and callers must handle that.
    if (!ids.empty()) return ids;
    for (int id = 0; id < kPlainColourCount; ++id)
        if (map_.CountOf(id) > 0) ids.push_back(id);
    return ids;
}

// Candidates must not be empty. lastBallId holds the last drawn colour and the length of its run.
int LevelManager::DrawColour(const std::vector<int>& candidates) {
    engine::RandomStream& rng = LogicRandom();
    int colour;
    // After red, red with red, blue and green possible, the draw is between blue and green. If red
    // is the only candidate it is drawn again. The candidates hold no duplicates, so with two or
    // more of them the reduced list cannot be empty.
    if (candidates.size() >= 2 && lastBallId.second >= 2 && Contains(candidates, lastBallId.first)) {
        // The same colour a third time in a row only when nothing else is possible.
        std::vector<int> others;
        for (int c : candidates)
            if (c != lastBallId.first) others.push_back(c);
        colour = others[size_t(rng.Range(0, int(others.size())))];
    } else {
        colour = candidates[size_t(rng.Range(0, int(candidates.size())))];
    }
    if (colour != lastBallId.first)
        lastBallId = {colour, 1};
    else
        ++lastBallId.second;
    return colour;
}

// Picks the item in order of preference: a random catalogue entry if asked, else the next scripted
// ball, else a colour drawn from the board. Returns null when the catalogue is empty or the spawn
// fails, so every caller checks the result.
Ball* LevelManager::GetNewBall(bool isRandom) {
    std::vector<int> candidates = GetListIds();
    const auto& items = BallCatalogue.Balls;
    const BallConfigItem* item = nullptr;
    if (isRandom) {
        // Picks from indices 1 to 6. A shorter catalogue leaves item null and the draw below takes
        // over.
        size_t index = size_t(LogicRandom().Range(1, 7));
        if (index < items.size()) item = &items[index];
    } else if (!StartBall.empty()) {
        BallInfo info = StartBall.front();
        // The script entry is used up even if the catalogue lacks it or another ball takes its
        // place.
        StartBall.erase(StartBall.begin());
        item = GetBall(info.T, info.C);
        if (!item)
            engine::Log::Warning("board: the scripted launcher ball (C {}, T {}) is not in the ball catalogue", info.C,
                                 info.T);
        // A scripted ball with C of 7 or more whose C is not on offer is exchanged for a drawn
        // colour. Lower values are kept as scripted.
        if (item && item->C >= 7 && !candidates.empty() && !Contains(candidates, item->C))
            item = BallCatalogue.FirstWithC(DrawColour(candidates));
    }
    // With no candidates colour 0 is used, since DrawColour cannot draw from an empty list.
    if (!item) item = BallCatalogue.FirstWithC(candidates.empty() ? 0 : DrawColour(candidates));
    if (!item) {
        if (items.empty()) {
            engine::Log::Error("board: the ball catalogue is empty");
            return nullptr;
        }
        engine::Log::Error("board: no plain ball in the catalogue for the launcher; using its first item");
        item = &items.front();
    }
    // The object comes from the first item with the same C, while Init below applies the item
    // actually chosen.
    const BallConfigItem* templateItem = BallCatalogue.FirstWithC(item->C);
    Ball* ball = SpawnBall(templateItem ? templateItem->Template : item->Template, LauncherPoint(), StartBalls);
    if (!ball) return nullptr;
    engine::Tweens::Kill(ball->gameObject());
    ball->State = BallState::None;
    ball->Init(*item);
    // This layer is what SwitchBall searches to find a tapped ball, and it keeps the ball out of
    // GetListIds.
    ball->SetPhysicsLayer(BallLayers::Launcher);
    if (ball->Render) ball->Render->color = engine::Color::White();
    return ball;
}

void LevelManager::SpawnStartBalls() {
    // A continue lays the launcher out again: what it held goes back first.
    if (Ball1) Ball1->Despawn();
    if (Ball2) Ball2->Despawn();
    Ball1 = Ball2 = nullptr;
    // Ball1 is filled first, so the script's entries reach the player in order.
    Ball1 = GetNewBall(false);
    if (Ball1) {
        Ball1->PlaceAt(LauncherPoint());
        Line->SetColor(Ball1->Config.MainColorValue, Ball1->Config.ColorValue);
    }
    // The second ball appears only if a move would be left for it: with one move the launcher
    // holds Ball1 alone.
    if (MoveLeft > 1) {
        Ball2 = GetNewBall(false);
        if (Ball2) {
            Ball2->PlaceAt(NextBallPoint());
            Ball2->transform().SetLocalScale(0.8f);
        }
    }
}

// Moves the waiting ball up to the launcher and refills the place behind it. With no moves left it
// reports that instead and touches neither ball.
void LevelManager::SpawnNewBall() {
    if (MoveLeft <= 0) {
        // Paused meanwhile (a popup): the flow would drop the news, so it waits for the resume.
        if (IsPlaying)
            Flow().OnOutOfMoves(*this);
        else
            outOfMovesPending_ = true;
        return;
    }
    Ball* next = Ball2;
    Ball2 = nullptr;
    // The waiting ball was chosen before the last clear. If its colour has since left the board it
    // is useless and a new one is drawn.
    if (!next || map_.CountOf(next->Config.C) <= 0) {
        if (next) next->Despawn();
        next = GetNewBall(false);
        // The substitute starts at the waiting place, so the arc below fits either ball.
        if (next) next->PlaceAt(NextBallPoint());
    }
    Ball1 = next;
    if (Ball1) {
        engine::Tweens::Kill(Ball1->gameObject());
        std::vector<engine::Vec2> arc = GetPath(NextBallPoint(), LauncherPoint(), 1);
        // The tween starts from where the ball stands, so the arc's first point is dropped.
        arc.erase(arc.begin());
        engine::Tweens::Path(Ball1->gameObject(), arc, kSwapTime, engine::PathType::CatmullRom);
        engine::Tweens::Scale(Ball1->gameObject(), 1.0f, kSwapTime);
        Line->SetColor(Ball1->Config.MainColorValue, Ball1->Config.ColorValue);
    }
    // ShotBall has already taken its move off: with 1 left, the ball just moved up is the last and
    // nothing waits behind it.
    if (MoveLeft >= 2) {
        Ball2 = GetNewBall(false);
        if (Ball2) {
            Ball2->PlaceAt(NextBallPoint());
            Ball2->transform().SetLocalScale(0.0f);
            engine::Tweens::Scale(Ball2->gameObject(), 0.8f, kSwapTime);
        }
    }
    Line->ParkMarker();
    _swapTime = 0.22f;
}

// Exchanges a launcher ball whose colour is gone from the board. The slot is a reference, so Ball1
// or Ball2 itself changes; an empty slot stays empty, and a failed spawn leaves it null.
void LevelManager::ReplaceLauncherBall(Ball*& slot, engine::GameObject* at, float scale) {
    if (!slot || map_.CountOf(slot->Config.C) > 0) return;
    slot->Despawn();
    slot = GetNewBall(false);
    if (!slot) return;
    slot->PlaceAt(at->transform().Position());
    slot->transform().SetLocalScale(0.0f);
    engine::Tweens::Scale(slot->gameObject(), scale, kSwapTime);
}

void LevelManager::CheckSpawnBallAfterUseBooster() {
    ReplaceLauncherBall(Ball1, Ball1Position, 1.0f);
    ReplaceLauncherBall(Ball2, Ball2Position, 0.8f);
    // Ball1 may have changed colour, and the aim line has to match it.
    if (Ball1) Line->SetColor(Ball1->Config.MainColorValue, Ball1->Config.ColorValue);
}

void LevelManager::SwitchBall(engine::Vec2 p) {
    if (BoosterBall || !Ball1 || !Ball2) return;
    // The smoothed aim must have stayed within 0.1 units of the press point; anything further is
    // an aiming drag, not a tap.
    if (engine::Vec2::Distance(p, mousePos) > 0.1f) return;
    // The launcher balls move by tweens, so their colliders are updated before the point test.
    SyncColliders();
    engine::ColliderId hit = engine::Physics2D::World().OverlapPoint(OldMousePosition, engine::LayerBit(BallLayers::Launcher));
    engine::Collider2D* collider =
        hit ? static_cast<engine::Collider2D*>(engine::Physics2D::World().GetUserData(hit)) : nullptr;
    Ball* touched = collider ? collider->gameObject()->GetComponent<Ball>() : nullptr;
    if (touched != Ball1 && touched != Ball2) return;
    // The pointers change first, so below Ball1 is the ball coming in and Ball2 the one going out,
    // each on its own side of the arc.
    std::swap(Ball1, Ball2);
    for (Ball* b : {Ball1, Ball2}) engine::Tweens::Kill(b->gameObject());
    std::vector<engine::Vec2> in = GetPath(NextBallPoint(), LauncherPoint(), 1);
    in.erase(in.begin());
    engine::Tweens::Path(Ball1->gameObject(), in, kSwapTime, engine::PathType::CatmullRom);
    engine::Tweens::Scale(Ball1->gameObject(), 1.0f, kSwapTime);
    std::vector<engine::Vec2> out = GetPath(LauncherPoint(), NextBallPoint(), -1);
    out.erase(out.begin());
    engine::Tweens::Path(Ball2->gameObject(), out, kSwapTime, engine::PathType::CatmullRom);
    engine::Tweens::Scale(Ball2->gameObject(), 0.8f, kSwapTime);
    Line->SetColor(Ball1->Config.MainColorValue, Ball1->Config.ColorValue);
    _swapTime = 0.22f;
    PlaySoundOne(int(SoundSlot::bubble_switch), 0.1f);
}

// ---- the shot ---------------------------------------------------------------------------------------

bool LevelManager::ShotBall(engine::Vec2 direction) {
    engine::Vec2 v = direction.Normalized();
    // The vector has length 1, so 0.1 refuses aims below about 5.7 degrees above the horizontal.
    if (v.y <= 0.1f) return false;
    if (BoosterBall) {
        // A booster costs no move: it is paid for when it goes off.
        Ball* booster = BoosterBall;
        bool laser = booster->BoosterType == game::BoosterType::Laser;
        engine::Tweens::Kill(booster->gameObject());
        booster->transform().SetLocalScale(1.0f);
        booster->PlaceAt(LauncherPoint());
        // The line is traced again from the launcher point, so the flight uses this exact
        // direction. The laser goes on without a landing cell because it follows the aim and does
        // not settle.
        bool hasPath = Line->UpdateLine(LauncherPoint(), v) && Line->HasLanding;
        if (!laser && !hasPath) {
            engine::Log::Warning("board: the aim has no landing cell; the booster was not fired");
            Line->HideLine();
            ClearBoosterPreview();
            return false;
        }
        Tracking().BoosterUsed(booster->BoosterType, int(map_.Balls().size()));
        Quest().Collect(booster->Config.T, booster->Config.C);
        // DelaySpawnNewBall reads this flag to keep the launcher balls in place after the
        // booster's clear.
        IsUseBooster = true;
        if (laser) {
            CheckClearForLaserBooster(booster, v);
        } else {
            BoundHits = Line->PathBounces;
            booster->MoveOnShot(Line->Path, Line->LandingPoint, true, Line->IsHitTop);
        }
        // A booster shot does not reach the ghosts' toggle of a landed shot: they change here.
        for (Ball* g : std::vector<Ball*>(map_.GhostBalls())) {
            g->IsShow = !g->IsShow;
            g->UpdateGhost(true);
        }
        EnableBalls();
        OnShotBooster.Invoke();
        RestoreAimDots();
        // Reset only after MoveOnShot has received the value, so the flight still knows whether it
        // ends at the top.
        Line->IsHitTop = false;
        Line->HideLine();
        // Forgets the aimed cell, so the next aim at a real cell counts as a change and the
        // preview is searched afresh.
        CurRow = CurCol = -1;
        return true;
    }
    if (!Ball1) return false;
    if (MoveLeft <= 0) {
        engine::Log::Warning("board: a shot with no moves left was refused");
        return false;
    }
    engine::Tweens::Kill(Ball1->gameObject());
    Ball1->transform().SetLocalScale(1.0f);
    Ball1->PlaceAt(LauncherPoint());
    if (!Line->UpdateLine(LauncherPoint(), v) || !Line->HasLanding) {
        engine::Log::Warning("board: the aim has no landing cell; nothing was fired");
        Line->HideLine();
        return false;
    }
    MoveLeft = std::max(0, MoveLeft - 1);
    Hud().SetMoves(MoveLeft);
    Ball* shot = Ball1;
    // From here on the shot belongs to the board; the launcher waits for the next ball.
    Ball1 = nullptr;
    BoundHits = Line->PathBounces;
    shot->MoveOnShot(Line->Path, Line->LandingPoint, true, Line->IsHitTop);
    if (MoveLeft == 10) Popups().Push("Popup/MoveLeftPopup");
    // The flag lets the offer through once, at the first shot that leaves 4 moves or fewer.
    if (MoveLeft <= 4 && CanAdd3MoveLeft) {
        CanAdd3MoveLeft = false;
        Hud().ShowThreeMovesButton();
    }
    Tracking().MoveUsed(MoveLeft);
    Line->IsHitTop = false;
    Line->HideLine();
    CurRow = CurCol = -1;
    return true;
}

// Gives question balls below TopPositionY a new colour, drawn separately for each. The colours are
// listed once before the loop, so one ball's change does not affect the choice for the next.
void LevelManager::RandomColor() {
    if (!CanRandomBallColor) return;
    std::vector<int> ids = GetListIds();
    // With no colour to offer the balls keep their look; drawing an index from an empty list would
    // be invalid.
    if (ids.empty()) return;
    for (Ball* b : std::vector<Ball*>(map_.Balls())) {
        if (!b->IsQuestion || b->transform().Position().y >= TopPositionY) continue;
        int colour = ids[size_t(LogicRandom().Range(0, int(ids.size())))];
        const BallConfigItem* item = GetBall(BallKind::Plain, colour);
        if (!item) {
            engine::Log::Warning("board: no plain ball of colour {} for a question ball", colour);
            continue;
        }
        b->RandomColor(*item, true);
    }
}

}  // namespace game
