// The board: arming and taking back a booster, paying for one that went off, and the laser's beam.

#include "state/GameConfig.h"
#include "state/GameData.h"
#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "framework/helpers/GameHelper.h"
#include "framework/sound/SoundController.h"
#include "gameplay/balls/BallKinds.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/board/MyLine.h"
#include "gameplay/boosters/BoosterSearch.h"

#include <algorithm>

namespace game {
namespace {

using BS = game::BoardState;

// The second dot colour whenever no ball lends its own: while a booster is armed, and when the
// dots are restored with Ball1 empty.
const engine::Color kDotGrey{0.75f, 0.75f, 0.75f, 1.0f};
constexpr int kBeamOrder = 30;
constexpr float kBeamWidth = 0.9f;

// The booster buttons follow the catalogue: button i is the booster of type i + 1.
int ButtonOf(game::BoosterType type) { return int(type) - 1; }

bool Has(const std::vector<Ball*>& list, const Ball* b) { return std::find(list.begin(), list.end(), b) != list.end(); }

}  // namespace

// Gives the T under which the catalogue files the booster's ball. The -1 for other types lets
// SpawnBooster refuse them before it has touched the board.
int LevelManager::BoosterBallKind(game::BoosterType type) {
    switch (type) {
        case game::BoosterType::Bomb: return BallKind::BombBooster;
        case game::BoosterType::Rainbow: return BallKind::RainbowBooster;
        case game::BoosterType::Thunder: return BallKind::ThunderBooster;
        case game::BoosterType::Laser: return BallKind::LaserBooster;
        default: return -1;
    }
}

// ---- arming -------------------------------------------------------------------------------------

bool LevelManager::SpawnBooster(const BoosterConfigItem& item) {
    // Every refusal that leaves the board as it was has to come before the launcher balls start to
    // shrink below.
    if (BoosterBall) {
        engine::Log::Warning("board: a booster is already armed");
        return false;
    }
    if (!IsPlaying || !CanPlay || BoardState != BS::None) return false;
    int kind = BoosterBallKind(item.Type);
    // A negative kind never reaches the catalogue; it ends in the same error as a kind the
    // catalogue lacks.
    const BallConfigItem* config = kind >= 0 ? GetBall(kind, 0) : nullptr;
    if (!config) {
        engine::Log::Error("board: booster {} has no ball in the ball catalogue", int(item.Type));
        return false;
    }
    // Both launcher balls shrink to nothing but stay in their slots, so EnableBalls can grow the
    // same two back. The pairs mirror the ones there; the scale is not needed here.
    for (auto [ball, scale] : {std::pair{Ball1, 1.0f}, std::pair{Ball2, 0.8f}}) {
        (void)scale;
        if (!ball) continue;
        // An earlier tween on the ball is ended first, or two tweens would write its scale at
        // once.
        engine::Tweens::Kill(ball->gameObject());
        engine::Tweens::Scale(ball->gameObject(), 0.0f, kArmTime);
    }
    Ball* ball = SpawnBall(config->Template, LauncherPoint(), StartBalls);
    if (!ball) return false;
    if (auto* booster = dynamic_cast<BallBooster*>(ball))
        booster->Arm(item.Type, *config);
    else {
        // A catalogue that gives the booster ball another template still plays it as a booster.
        ball->Init(*config);
        // The type must be set by hand on a plain ball: the dot lookup below and the payment for a
        // fired laser both read it from the ball.
        ball->BoosterType = item.Type;
        ball->SetPhysicsLayer(BallLayers::Launcher);
    }
    ball->PlaceAt(LauncherPoint());
    // Starts at zero so the booster grows in over the same 0.1 seconds in which the launcher balls
    // shrink away.
    ball->transform().SetLocalScale(0.0f);
    engine::Tweens::Scale(ball->gameObject(), 1.0f, kArmTime);
    BoosterBall = ball;

    switch (item.Type) {
        case game::BoosterType::Bomb: PlaySound(int(SoundSlot::item_fire)); break;
        case game::BoosterType::Rainbow:
        case game::BoosterType::Thunder: PlaySound(int(SoundSlot::item_rainbow)); break;
        case game::BoosterType::Laser: PlaySound(int(SoundSlot::item_lightning)); break;
        default: break;
    }

    const auto& catalogue = GameConfig::Values().BoosterConfig.Boosters;
    // Button numbers start at 0 and types at 1. A type of 0 would give -1, which turns into a huge
    // size_t, fails the range test and leaves the name empty.
    size_t entry = size_t(ButtonOf(ball->BoosterType));
    std::string dot = entry < catalogue.size() ? catalogue[entry].DotSprite : std::string();
    // The look is settled in three steps: the catalogue entry, then the item passed in, then the
    // line's default sprite.
    if (dot.empty()) dot = item.DotSprite;
    engine::SpritePtr sprite = dot.empty() ? Line->DefaultSprite : engine::Art::Sprite(dot);
    Line->ChangeDotSprite(sprite, engine::Color::White(), kDotGrey);
    return true;
}

// Takes nothing from the player, since payment happens only when a booster goes off. BoosterBall
// is emptied before the ball is despawned, so the field never points at a returned ball.
void LevelManager::RemoveBooster() {
    if (!BoosterBall) return;
    Ball* ball = BoosterBall;
    BoosterBall = nullptr;
    RestoreAimDots();
    ball->Despawn();
    EnableBalls();
}

// Only lets go of the booster ball and does not despawn it, because a fired one is still in use.
// RemoveBooster despawns it itself.
void LevelManager::EnableBalls() {
    BoosterBall = nullptr;
    // Fired or taken back: nothing is aimed any more, so nothing stays marked.
    ClearBoosterPreview();
    // 1 and 0.8 are the resting sizes of the current and the next ball. An empty slot, such as
    // Ball1 after a shot, is skipped.
    for (auto [ball, scale] : {std::pair{Ball1, 1.0f}, std::pair{Ball2, 0.8f}}) {
        if (!ball) continue;
        engine::Tweens::Kill(ball->gameObject());
        engine::Tweens::Scale(ball->gameObject(), scale, kArmTime);
    }
}

void LevelManager::RestoreAimDots() {
    if (Ball1)
        Line->ChangeDotSprite(Line->DefaultSprite, Ball1->Config.MainColorValue, Ball1->Config.ColorValue);
    else
        Line->ChangeDotSprite(Line->DefaultSprite, engine::Color::White(), kDotGrey);
}

// ---- payment ------------------------------------------------------------------------------------

BoosterPayment LevelManager::BoosterPaymentFor(game::BoosterType type) {
    // Collects all the ways to pay and leaves the order of preference to ChooseBoosterPayment.
    // Without game data or a saved entry the stock keeps the purse's default.
    BoosterPurse purse;
    purse.freeReady = Hud().IsBoosterFree(ButtonOf(type));
    purse.newBoosterUi = IsNewBoosterUi();
    purse.rainbowPrePlay = UseRainbowPrePlay;
    purse.thunderPrePlay = UseThunderPrePlay;
    if (GameData* data = GameData::I())
        if (const BoosterDataSave* stock = data->GetBoosterDataSave(type)) purse.stock = stock->Amount;
    return ChooseBoosterPayment(type, purse);
}

BoosterPayment LevelManager::PayForBooster(game::BoosterType type) {
    // The choice is made afresh when the booster goes off, so it reflects the purse at that moment
    // and not when the ball was armed.
    BoosterPayment how = BoosterPaymentFor(type);
    GameData* data = GameData::I();
    switch (how) {
        // LevelIndex counts from zero, so the test below first holds at index 2, which the player
        // sees as level 3.
        case BoosterPayment::Free:
            // The first free bomb and laser of a player past the first levels are remembered (the
            // display stops pointing at the button).
            if (data && LevelIndex > 1 && (type == game::BoosterType::Laser || type == game::BoosterType::Bomb)) {
                // A reference into the saved data, so setting it changes the record itself. The
                // save runs only on the first such use.
                bool& first = type == game::BoosterType::Laser ? data->Data.IsFirstUseLaserBooster
                                                               : data->Data.IsFirstUseBombBooster;
                if (!first) {
                    first = true;
                    data->Save();
                }
            }
            // Runs for every free use, whatever the type or level, so that the meter has to fill
            // again.
            Hud().ResetBoosterMeter(ButtonOf(type));
            break;
        case BoosterPayment::PrePlay:
            if (type == game::BoosterType::Thunder)
                UseThunderPrePlay = false;
            else
                UseRainbowPrePlay = false;
            // The button shows the choice as "1": it redraws without it.
            GameData::OnBoosterChanged.Invoke(type);
            break;
        case BoosterPayment::Stock:
            if (data) data->AddBooster(type, -1);
            break;
        case BoosterPayment::Refused:
            engine::Log::Warning("board: booster {} went off with nothing to pay for it; nothing was taken", int(type));
            break;
    }
    return how;
}

// ---- the laser ----------------------------------------------------------------------------------

void LevelManager::CheckClearForLaserBooster(Ball* laser, engine::Vec2 direction) {
    if (!laser) return;
    // Paid before the beam starts, while the laser ball is certain to exist and its type can be
    // read.
    PayForBooster(laser->BoosterType);
    StartCoroutine(RunBoosterLaser(laser, direction));
}

engine::Task LevelManager::RunBoosterLaser(Ball* laser, engine::Vec2 direction) {
    // The ball may be gone after the wait below, and a raw pointer would not show it. The handle
    // tests false then. Position and direction are read now for the same reason.
    engine::Handle<Ball> laserHandle(laser);
    engine::Vec2 dir = direction.Normalized();
    engine::Vec2 from = laser->transform().Position();
    float length = GameConfig::Values().LaserLength;
    // The beam is a resolution like any clear: nothing else starts until it is over.
    _swapTime = kLaserLock;
    BoardState = BS::BoardClear;
    // Made once as a child of the board's object and reused by later shots; size, place and turn
    // are set anew each time.
    if (!ObjBeam) {
        ObjBeam = gameObject()->GetScene().CreateObject("Beam", gameObject());
        auto* render = ObjBeam->AddComponent<engine::SpriteRenderer>();
        render->sprite = engine::Art::Sprite("glow");
        render->sortingOrder = kBeamOrder;
    }
    if (auto* render = ObjBeam->GetComponent<engine::SpriteRenderer>()) {
        render->size = engine::Vec2{kBeamWidth, length};
        render->color = engine::Color{0.55f, 0.95f, 1.0f, 0.95f};
    }
    // The sprite is placed by its middle, so half a length along the aim puts its near end at the
    // laser ball. With a length of 10 the middle lies 5 units out.
    ObjBeam->transform().SetPosition(from + dir * (length * 0.5f));
    // The beam's length runs along its local y axis, so a direction of 90 degrees, straight up,
    // needs no turn.
    ObjBeam->transform().SetRotation(GameHelper::GetAngleInDegree(dir) - 90.0f);
    ObjBeam->transform().SetLocalScale(engine::Vec2{0.2f, 1.0f});
    ObjBeam->SetActive(true);
    // Also ends a hide still pending from an earlier shot, which would otherwise switch off the
    // new beam.
    engine::Tweens::Kill(ObjBeam);
    engine::Tweens::Scale(ObjBeam, engine::Vec2{1.0f, 1.0f}, 0.1f);
    // The beam thins out and goes by itself, even when the level ends and stops this task.
    engine::GameObject* beam = ObjBeam;
    // The delay counts from the shot: full width at 0.1 seconds, thinning from 0.5, gone at 0.6.
    engine::Tweens::Scale(ObjBeam, engine::Vec2{0.0f, 1.0f}, 0.1f)
        .SetDelay(0.5f)
        .OnComplete([beam] { beam->SetActive(false); });
    PlaySound(int(SoundSlot::bubble_beam));
    co_await engine::WaitSeconds(0.1);

    // With the ball still there, ClearBalls takes over the BoardClear state. Otherwise no clear
    // runs, so the state must be set back here or the board would stay closed to input.
    if (laserHandle) {
        // The search casts against colliders, which follow their objects only once per frame.
        SyncColliders();
        std::vector<Ball*> found = BoosterSearch::Laser(from, dir, length, TopPositionY);
        // The laser ball leads the list and nothing enters twice: a find of A, laser, B gives
        // laser, A, B.
        BallsWillBeClear.assign(1, laser);
        for (Ball* b : found)
            if (!Has(BallsWillBeClear, b)) BallsWillBeClear.push_back(b);
        // Only matchable balls that stand on the board are uncounted; the laser ball was never on
        // it.
        for (Ball* b : BallsWillBeClear)
            if (b->Config.IsMatchedBall && b->IsOnBoard()) map_.UncountAll(b);
        // Observers get the full list before the clearing task starts on it.
        OnClearStarted.Invoke(BallsWillBeClear);
        StartCoroutine(ClearBalls(laser, from, 0.0f));
        // The laser ball never joined the board: it bursts where it stands.
        laser->SpawnExplosiveFx();
    } else {
        // Taken away meanwhile (the level ended): nothing to clear.
        BoardState = BS::None;
    }
    // 0.1 plus 0.5 seconds brings the task to the moment the thinning tween ends.
    co_await engine::WaitSeconds(0.5);
    ObjBeam->SetActive(false);
}

}  // namespace game
