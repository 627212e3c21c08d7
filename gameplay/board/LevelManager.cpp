// The board: statics, services, scene objects, the level load and the view (camera, walls, slide).

#include "gameplay/board/LevelManager.h"

#include "state/GameConfig.h"
#include "state/GameData.h"
#include "state/GlobalInfo.h"
#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "framework/sound/SoundController.h"
#include "gameplay/board/BallTemplates.h"
#include "gameplay/board/InputController.h"
#include "gameplay/board/MyLine.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

using BS = game::BoardState;
using PM = game::PlayingMode;

constexpr float kWallHalfWidth = 0.5f;
constexpr float kWallHalfHeight = 60.0f;
constexpr float kTopHalfHeight = 0.5f;
constexpr float kTopHalfWidth = 8.0f;
constexpr int kBackgroundOrder = -1000;
// Where the launcher stands in the scene as built, before any level places it.
constexpr float kLauncherRestY = -4.64f;

// Does-nothing services for whatever the game did not provide.
IBoardHud& NoHud() {
    // One shared instance is enough, since the default methods keep no state. The same holds for
    // the other fallbacks below.
    static IBoardHud s;
    return s;
}
IBoardPopups& NoPopups() {
    static IBoardPopups s;
    return s;
}
IBoardQuest& NoQuest() {
    static IBoardQuest s;
    return s;
}
IBoardAds& NoAds() {
    static IBoardAds s;
    return s;
}
IBoardTracking& NoTracking() {
    static IBoardTracking s;
    return s;
}
IBoardRemote& NoRemote() {
    static IBoardRemote s;
    return s;
}
ILevelFlow& DefaultFlow() {
    static ILevelFlow s;
    return s;
}

}  // namespace

// ---- the default level flow ---------------------------------------------------------------------

void ILevelFlow::OnOutOfMoves(LevelManager& board) {
    // Clearing IsPlaying is what ends the level here: InputReady turns false, while the balls stay
    // on the board until ClearLevel or the next load.
    engine::Log::Info("board: out of moves at level {}", board.LevelView());
    board.IsPlaying = false;
}

void ILevelFlow::OnLevelComplete(LevelManager& board) {
    engine::Log::Info("board: level {} complete with {} points", board.LevelView(), LevelManager::Score());
    board.IsPlaying = false;
}

// ---- statics --------------------------------------------------------------------------------------

void LevelManager::SetScore(int value) {
    // The value is stored before the event fires, so listeners that read the score see the new
    // one. The event fires even when the value has not changed.
    score_ = value;
    OnScoreChanged.Invoke();
}

// Pictures change every 20 levels in a cycle of 80, in the order 0, 1, 2, 1. Level 45 gives 45 /
// 20 = 2; level 65 gives 65 / 20 = 3, and 3 % 2 = 1. The double remainder keeps a negative input
// in range.
int LevelManager::BackgroundIndex(int maxLevelPlayed) {
    int k = ((maxLevelPlayed % 80) + 80) % 80;
    return k < 60 ? k / 20 : (k / 20) % 2;
}

// The accessors look at the pointer on every call and fall back when it is null, so callers need
// no null check and a service may be set or cleared at any time.
IBoardHud& LevelManager::Hud() { return services_.hud ? *services_.hud : NoHud(); }
IBoardPopups& LevelManager::Popups() { return services_.popups ? *services_.popups : NoPopups(); }
IBoardQuest& LevelManager::Quest() { return services_.quest ? *services_.quest : NoQuest(); }
IBoardAds& LevelManager::Ads() { return services_.ads ? *services_.ads : NoAds(); }
IBoardTracking& LevelManager::Tracking() { return services_.tracking ? *services_.tracking : NoTracking(); }
IBoardRemote& LevelManager::Remote() { return services_.remote ? *services_.remote : NoRemote(); }
ILevelFlow& LevelManager::Flow() { return services_.flow ? *services_.flow : DefaultFlow(); }

void LevelManager::PlaySound(int slot) {
    // The board never creates the sound manager; without one the level plays silently.
    if (SoundController::IsInstanceValid()) SoundExt::PlaySound(SoundSlot(slot));
}

void LevelManager::PlaySoundOne(int slot, float delay) {
    if (SoundController::IsInstanceValid()) SoundExt::PlaySoundOne(SoundSlot(slot), delay);
}

// ---- lifecycle --------------------------------------------------------------------------------------

void LevelManager::Awake() {
    // The singleton is registered first. The scene must be built before the distances below are
    // measured, because they read the objects BuildScene creates.
    ManualSingletonMono<LevelManager>::Awake();
    if (auto catalogue = LoadBallConfig()) {
        BallCatalogue = std::move(*catalogue);
    } else {
        engine::Log::Warning("board: using the built-in ball catalogue");
        BallCatalogue = MakeDefaultBallConfig();
    }
    BuildScene();
    engine::PhysicsScene::Install();
    // Measured once from the scene as built. PlaceView later moves the launcher but goes on using
    // this resting gap, so it must not be measured again after a load.
    DistanceFormBottomBallToStartBall = Bottom->transform().Position().y - StartBalls->transform().Position().y;
    // Only a starting value: PlaceView replaces MaxHeight and TopPositionY for each level from the
    // height of the view.
    MaxHeight = Content->transform().Position().y - Bottom->transform().Position().y;
    TopPositionY = MaxHeight + 2.5f;
    // The board shows only while a level is played; LoadLevel switches it on.
    gameObject()->SetActive(false);
}

void LevelManager::OnDestroy() {
    ManualSingletonMono<LevelManager>::OnDestroy();
}

// Builds the fixed objects the board needs, once, from Awake. What hangs under Content moves when
// the board slides; the walls, the launcher and the aim line hang under the root and do not.
void LevelManager::BuildScene() {
    engine::Scene& scene = gameObject()->GetScene();
    engine::GameObject* root = gameObject();

    engine::GameObject* bg = scene.CreateObject("InGameBackground", root);
    InGameBackground = bg->AddComponent<engine::SpriteRenderer>();
    InGameBackground->sprite = engine::Art::Sprite(SpriteBgs.front());
    InGameBackground->sortingOrder = kBackgroundOrder;

    Content = scene.CreateObject("Content", root);
    Content->transform().SetLocalPosition({0, 0});
    // The top's lower face sits where a shot's centre touches it on row 0's centre line.
    TopCollider = scene.CreateObject("Top", Content);
    TopCollider->SetTag("Top");
    TopCollider->SetLayer(BallLayers::Top);
    // The box is placed by its centre, so half its height is added to bring its lower face to
    // kTopFaceY.
    TopCollider->transform().SetLocalPosition({0, kTopFaceY + kTopHalfHeight});
    TopCollider->AddComponent<engine::BoxCollider2D>(engine::Vec2{kTopHalfWidth * 2, kTopHalfHeight * 2});

    Left = scene.CreateObject("Left", root);
    Right = scene.CreateObject("Right", root);
    for (engine::GameObject* wall : {Left, Right}) {
        wall->SetTag("Wall");
        wall->SetLayer(BallLayers::Wall);
        wall->AddComponent<engine::BoxCollider2D>(engine::Vec2{kWallHalfWidth * 2, kWallHalfHeight * 2});
    }
    // Half the wall's width is added so that the inner faces stand at -kWallX and kWallX.
    // PlaceCamera sets them again on each load.
    Left->transform().SetLocalPosition({-(kWallX + kWallHalfWidth), 0});
    Right->transform().SetLocalPosition({kWallX + kWallHalfWidth, 0});

    Bottom = scene.CreateObject("Bottom", root);
    BottomCollider2D = scene.CreateObject("BottomCollider2D", root);
    BottomCollider2D->transform().SetLocalPosition({0, kLauncherRestY - 0.14f});
    StartBalls = scene.CreateObject("StartBalls", root);
    StartBalls->transform().SetLocalPosition({0, kLauncherRestY});
    // Both ball places are children of the launcher, so LauncherPoint and NextBallPoint follow it
    // while it slides.
    Ball1Position = scene.CreateObject("Ball1Position", StartBalls);
    Ball2Position = scene.CreateObject("Ball2Position", StartBalls);
    Ball2Position->transform().SetLocalPosition(kBall2Offset);

    engine::GameObject* trail = scene.CreateObject("Trail", root);
    Trail = trail->AddComponent<engine::TrailRenderer>();
    Trail->time = 0.22f;
    Trail->startWidth = 0.62f;
    Trail->endWidth = 0.05f;
    Trail->sortingOrder = -1;
    Trail->emitting = false;
    Firework = scene.CreateObject("Firework", root);
    Firework->AddComponent<FireworkShow>();
    Firework->SetActive(false);

    engine::GameObject* lineObject = scene.CreateObject("Line", root);
    Line = lineObject->AddComponent<MyLine>();
    // The aim line's mask holds the balls on the board, the walls and the top. A new layer that
    // should stop the line has to be added here.
    Line->Settings.MaskCheck = engine::LayerBit(BallLayers::OnBoard) | engine::LayerBit(BallLayers::Wall) |
                               engine::LayerBit(BallLayers::Top);
    Line->Build(this);

    InputController = root->AddComponent<game::InputController>();
    // A default grid of 11 columns, so that cell queries have a grid before the first level;
    // ResetForLoad sets the real width.
    map_.Reset(11);
}

// ---- trail and firework -------------------------------------------------------------------------------

void LevelManager::AttachTrail(Ball* ball) {
    // The single trail object is shared: it is hung under the ball in flight and moves with it.
    if (!Trail || !ball) return;
    Trail->gameObject()->SetParent(ball->gameObject(), false);
    Trail->transform().SetLocalPosition({0, 0});
    // Cleared after the move, or the trail would draw a streak from its last place to the new
    // ball.
    Trail->Clear();
    // A ball whose main colour is fully transparent has no tint of its own and gets a white trail.
    const engine::Color tint = ball->Config.MainColorValue.a > 0 ? ball->Config.MainColorValue : engine::Color::White();
    Trail->startColor = tint.WithAlpha(0.55f);
    Trail->endColor = tint.WithAlpha(0.0f);
    Trail->emitting = true;
}

void LevelManager::DetachTrail() {
    if (!Trail) return;
    Trail->emitting = false;
    Trail->Clear();
    // The trail goes back under the root so that it is not carried off, or switched off, with a
    // ball that returns to its pool.
    if (Trail->gameObject()->Parent() != gameObject()) Trail->gameObject()->SetParent(gameObject(), false);
}

void LevelManager::ShowFirework(bool show) {
    // Acts only on a change, so calling it again with the same value does not disturb a running
    // show.
    if (Firework && Firework->ActiveSelf() != show) Firework->SetActive(show);
}

void FireworkShow::OnEnable() {
    // Burst points above the board, in the sky the camera shows.
    for (int i = 0; i < kRockets; ++i) {
        // The emitters are made the first time only and reused whenever the show is switched on
        // again.
        if (rockets_.size() <= std::size_t(i)) {
            auto* burst = gameObject()->GetScene().CreateObject("Rocket", gameObject())->AddComponent<engine::ParticleSystem>();
            burst->sprite = engine::Art::Sprite("sparkle");
            burst->playOnEnable = false;
            burst->burstCount = 40;
            burst->lifetime = {0.7f, 1.2f};
            burst->speed = {1.5f, 3.6f};
            burst->startSize = 0.75f;
            burst->gravity = 2.2f;
            burst->randomColor = true;
            burst->sortingOrder = 20;
            rockets_.push_back(burst);
        }
    }
    next_ = 0;
    // With no wait left, the first burst comes on the first update.
    wait_ = 0;
}

// Every kInterval seconds the next emitter in turn is moved and fired, so bursts can overlap up to
// the number of emitters.
void FireworkShow::Update() {
    wait_ -= engine::Time::DeltaTime();
    if (wait_ > 0 || rockets_.empty()) return;
    wait_ = kInterval;
    LevelManager* lm = LevelManager::I();
    // The show draws from a stream of its own and not from LogicRandom, which decides the balls.
    engine::RandomStream& rng = engine::Random::Stream("firework");
    engine::ParticleSystem* burst = rockets_[next_++ % rockets_.size()];
    const engine::Vec2 centre = lm ? lm->ViewArea().Center() : engine::Vec2{};
    // Up to 4 units to either side of the view's centre and 0.5 to 6 units above it.
    burst->transform().SetPosition(centre + engine::Vec2{rng.Range(-4.0f, 4.0f), rng.Range(0.5f, 6.0f)});
    static const engine::Color kColours[] = {engine::Color::Hex(0xFFD34D), engine::Color::Hex(0xFF6FA8),
                                             engine::Color::Hex(0x6FD8FF), engine::Color::Hex(0x9CFF6F)};
    const engine::Color c = kColours[std::size_t(rng.Range(0, 4))];
    burst->startColor = c;
    burst->startColorMax = engine::Color::White();
    burst->Play();
}

// ---- view -------------------------------------------------------------------------------------------

float LevelManager::ScreenAspect() const {
    // A screen height of 0 would divide by zero, so the default aspect stands in.
    return engine::Screen::Height() > 0 ? float(engine::Screen::Width()) / float(engine::Screen::Height()) : DefaultAspect;
}

// On narrow screens, and in special levels on any screen, the width must fit n columns of one
// unit, so half the height is n / aspect / 2: 11 columns at an aspect of 0.5 give 11. Wider
// screens use a fixed 9.7. The allowance for a notch is made in PlaceCamera and is not part of
// this value.
float LevelManager::ViewHalfHeight() const {
    float aspect = ScreenAspect();
    bool special = PlayingMode == PM::SpecialLevel;
    float n = special ? GlobalInfo::NumColBall : 11.0f;
    if (special || aspect <= DefaultAspect) return n / aspect * 0.5f;
    return 9.7f;
}

engine::Rect LevelManager::ViewArea() const {
    float h = ViewHalfHeight();
    engine::Vec2 c = camera_ ? camera_->transform().Position() : engine::Vec2{};
    return {-kWallX, c.y - h, kWallX * 2, h * 2};
}

float LevelManager::BottomY() const { return BottomCollider2D->transform().Position().y; }
engine::Vec2 LevelManager::LauncherPoint() const { return Ball1Position->transform().Position(); }
engine::Vec2 LevelManager::NextBallPoint() const { return Ball2Position->transform().Position(); }

// Finds or makes the camera, sizes it to the level's columns and fits the walls and background to
// it. PlayingMode must be set beforehand, since it decides both the zoom and the wall distance.
void LevelManager::PlaceCamera() {
    camera_ = engine::Camera::Main();
    if (!camera_) {
        engine::GameObject* cam = gameObject()->GetScene().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        camera_ = cam->AddComponent<engine::Camera>();
    }
    camera_->transform().SetPosition({0, 0});
    float aspect = ScreenAspect();
    bool special = PlayingMode == PM::SpecialLevel;
    bool columnMode = special || aspect <= DefaultAspect;
    if (columnMode) {
        float n = special ? GlobalInfo::NumColBall : 11.0f;
        camera_->orthographicSize = n / aspect * 0.5f;
    } else {
        // A notch lowers the safe frame's top; the view grows to keep the board below it.
        engine::Rect safe = engine::Screen::SafeArea();
        // A safe frame that starts 100 pixels down a 2000 pixel screen gives an anchor of 0.95,
        // and the half height becomes (0.05 * 2 + 1) * 9.7 = 10.67.
        float topAnchor = engine::Screen::Height() > 0 ? 1.0f - safe.y / float(engine::Screen::Height()) : 1.0f;
        camera_->orthographicSize = ((1.0f - topAnchor) * 2.0f + 1.0f) * 9.7f;
    }
    // In a special level the walls follow the column count: 9 columns put the inner faces at 4.5
    // and the wall centres at 5.
    float wall = special ? GlobalInfo::NumColBall * 0.5f : kWallX;
    Left->transform().SetLocalPosition({-(wall + kWallHalfWidth), 0});
    Right->transform().SetLocalPosition({wall + kWallHalfWidth, 0});
    // The background covers the whole view.
    engine::Rect view = camera_->ViewRect();
    // Done last, because the view rectangle depends on the camera size chosen above.
    InGameBackground->gameObject()->transform().SetPosition(view.Center());
    InGameBackground->size = engine::Vec2{view.w, view.h};
}

// Sets the heights the slide works with and starts the launcher's own slide into place. It reads
// Level, cellHeight and Content's position, so LoadLevel calls it after ResetForLoad has put
// Content at its start.
void LevelManager::PlaceView() {
    float h = ViewHalfHeight();
    float m = 2.0f;
    if (PlayingMode == PM::SpecialLevel) {
        if (LevelIndex >= 2 && LevelIndex <= 4)
            m = 3.75f;
        else if (LevelIndex < 5)
            m = 2.0f;
        else
            m = 4.0f;
    }
    // The margin m is taken off the half view to give the least height the board is treated as
    // having. Special levels pick it by zero-based index: 2 for the first two, 3.75 for 2 to 4,
    // then 4.
    MaxHeight = h - m;
    boardHeight = cellHeight * float(Level.NumRow);
    TopPositionY = MaxHeight + 2.5f;
    // The launcher starts below the whole layout: under Content by the board's height, or
    // MaxHeight if that is larger, plus the resting gap. A tall level therefore starts it further
    // down.
    float startY = -(Content->transform().Position().y + std::max(boardHeight, MaxHeight) + 2.0f * Offset +
                     DistanceFormBottomBallToStartBall);
    StartBalls->transform().SetPosition({0, startY});
    engine::Tweens::Kill(StartBalls);
    // Speed-based, so kSlideSpeed is a speed and not a duration, and a longer way takes longer.
    // With h = 9.7 the launcher ends at -4.85 + 0.25 = -4.6.
    engine::Tweens::Move(StartBalls, {0, -h * 0.5f + 0.25f}, kSlideSpeed).SetSpeedBased();
    BottomCollider2D->transform().SetPosition({BottomCollider2D->transform().Position().x, -(h - 5.0f)});
    // A level with few rows, or none, still counts as MaxHeight tall, so the slide does not pull
    // its top row down towards the launcher.
    boardHeight = std::max(boardHeight, MaxHeight);
}

// Works out how high the board must stand for its lowest ball and asks for a slide. With no ball
// left, boardHeight keeps its last value.
void LevelManager::CheckMoveBoard() {
    BoardState = BS::BoardNeedMoving;
    if (Ball* lowest = map_.Lowest()) {
        float localY = map_.Grid().LocalPosition(lowest->Cell()).y;
        // Local y is negative below the top, so subtracting it adds the ball's depth. After the
        // slide that ball stands kLowestBallLift above Bottom, unless MaxHeight holds the board
        // higher.
        boardHeight = std::max(kLowestBallLift - localY, MaxHeight);
    }
}

void LevelManager::StartSlide() {
    BoardState = BS::BoardMoving;
    engine::Vec2 at = Content->transform().LocalPosition();
    // An earlier slide is dropped first, so that two tweens do not pull Content to different
    // heights.
    engine::Tweens::Kill(Content);
    // Content and Bottom share the root as parent, so their local heights can be added directly.
    engine::Tweens::LocalMove(Content, {at.x, Bottom->transform().LocalPosition().y + boardHeight}, kSlideSpeed)
        .SetSpeedBased()
        .OnComplete([this] { BoardReady(); });
}

// Runs at the end of every slide. The state is released each time, but the start of play below
// happens once per load, as ResetForLoad sets IsFirst again.
void LevelManager::BoardReady() {
    BoardState = BS::None;
    if (!IsFirst) return;
    Hud().SetPauseInteractable(true);
    IsFirst = false;
    engine::Time::SetTimeScale(1.0f);
    PlaySound(int(SoundSlot::play_ready));
    OnReady.Invoke();
    _swapTime = 0.04f;
    StartCoroutine(SetPlayingState());
}

// Holds input back while the level opens. ResetForLoad and ClearLevel stop all coroutines, so a
// level left during the wait does not start playing afterwards.
engine::Task LevelManager::SetPlayingState() {
    // Set 0.04 longer than the wait below. InputReady needs this lock to have run out as well as
    // CanPlay.
    _swapTime = 1.84f;
    co_await engine::WaitSeconds(1.8);
    // Called while CanPlay is still false, so an offer shown here does not compete with a shot.
    Flow().OnPlayStarting(*this);
    IsPlaying = true;
    CanPlay = true;
    Flow().OnPlayStarted(*this);
}

// ---- grid -------------------------------------------------------------------------------------------

engine::Vec2 LevelManager::GetPositionByRowCol(int row, int col) const { return map_.Grid().LocalPosition({row, col}); }

// Valid only for the moment: the result changes while Content slides, unlike the local position
// above.
engine::Vec2 LevelManager::CellWorldPosition(RowCol rc) const {
    return Content->transform().TransformPoint(map_.Grid().LocalPosition(rc));
}

// Gives a valid cell even for a point far outside the board, and does not check whether a ball is
// already there.
RowCol LevelManager::GetRowCol(engine::Vec2 world) const {
    return map_.Grid().NearestCell(Content->transform().InverseTransformPoint(world));
}

const BallConfigItem* LevelManager::GetRandomBall(int type) { return BallCatalogue.GetRandomBall(type, Level, LogicRandom()); }

// Brings the physics bodies to where the balls are now, for queries made before the next physics
// step. The loops cover balls on the board and at the launcher; a missing ball or one without a
// body is skipped.
void LevelManager::SyncColliders() {
    engine::PhysicsScene::SyncTransforms();
    engine::PhysicsWorld& world = engine::Physics2D::World();
    auto sync = [&](Ball* b) {
        if (b && b->Rigid && b->Rigid->Id()) world.SetBodyPosition(b->Rigid->Id(), b->transform().Position());
    };
    for (Ball* b : map_.Balls()) sync(b);
    sync(Ball1);
    sync(Ball2);
    sync(BoosterBall);
}

// ---- the load -----------------------------------------------------------------------------------------

void LevelManager::ResetForLoad() {
    // Level must already hold the new layout, because the map takes its width from it. The preview
    // is cleared and the balls returned before the lists and pointers that refer to them are
    // emptied.
    ClearBoosterPreview();
    ReturnAllBalls();
    // Waits left from the last level would otherwise resume and change the state of this one.
    StopAllCoroutines();
    engine::Tweens::Kill(Content);
    map_.Reset(Level.NumColl);
    BallsWillBeClear.clear();
    _tempBalls.clear();
    BoosterBall = nullptr;
    IsUseBooster = false;
    IsTutorialCollected = false;
    // A full experience bar was paid out by the gift popup of the last win; it starts again.
    if (GameData* data = GameData::IsInstanceValid() ? GameData::I() : nullptr; data && data->Exp() >= 1.0f)
        data->SetExp(0.0f);
    CurRow = CurCol = -1;
    CanPlay = false;
    CountMatchCombo = 0;
    CountDropCombo = 0;
    CountDestroy = 0;
    CanRandomBallColor = false;
    CanAdd3MoveLeft = true;
    // Goes through the setter so that score listeners go back to 0 too.
    SetScore(0);
    CountSequenceDestroy = 0;
    IsFirst = true;
    // The starting height for the slide; PlaceView reads it to place the launcher.
    Content->transform().SetLocalPosition({0, -Offset});
    // Any state but None keeps InputReady false until the opening slide ends in BoardReady.
    // IsPlaying is already true here, so it cannot be used alone to tell that input is open.
    BoardState = BS::BallSwap;
    IsPlaying = true;
    lastBallId = {-1, 0};
    IsMouseDown = false;
    _swapTime = 0;
    falling_ = 0;
    outOfMovesPending_ = false;
    engine::Time::SetTimeScale(1.0f);
}

// Picks the layout by mode and passes it on. If none can be read it returns false before touching
// the current board.
bool LevelManager::LoadLevel() {
    if (PlayingMode == PM::Challenge) {
        // A challenge layout must be placed in Level beforehand. The member itself is passed on,
        // so the parameter there refers to the same object.
        return LoadLevel(Level);
    }
    std::optional<LevelConfig> level;
    if (PlayingMode == PM::SubScription || PlayingMode == PM::SpecialLevel) {
        // LevelIndex counts from 0 and the level files from 1, so index 0 reads level 1.
        level = game::LoadLevel(LevelAssetPath(kLevelsSubscriptionFolder, LevelIndex + 1));
    } else {
        int m = GameConfig::GetLevelMappingIndex(LevelIndex + 1);
        if (Remote().UseNewLevel() && LevelExists(LevelAssetPath(kLevelsNewFolder, m)))
            level = game::LoadLevel(LevelAssetPath(kLevelsNewFolder, m));
        // Also reached when the new version exists but could not be read, so the plain folder
        // covers both cases.
        if (!level) level = game::LoadLevel(LevelAssetPath(kLevelsFolder, m));
    }
    if (!level) {
        engine::Log::Error("board: level {} could not be loaded", LevelIndex + 1);
        return false;
    }
    return LoadLevel(*level);
}

bool LevelManager::LoadLevel(const LevelConfig& level) {
    // Awake leaves the object inactive, and it must be active before coroutines are started on it.
    if (!gameObject()->ActiveSelf()) gameObject()->SetActive(true);
    // Refused before the old balls are cleared. Odd rows hold one cell fewer, so one column would
    // leave them empty; zero rows is accepted and gives an empty board.
    if (level.NumColl < 2 || level.NumRow < 0) {
        engine::Log::Error("board: level {} has an unusable layout ({} rows of {} columns)", level.LevelNumber,
                           level.NumRow, level.NumColl);
        return false;
    }
    Hud().SetPauseInteractable(false);
    Hud().HideThreeMovesButton();
    Ads().ShowBanner(true);
    PlaceCamera();
    // Must come before tracking and the view, which both use LevelIndex.
    if (PlayingMode == PM::Challenge) LevelIndex = level.LevelNumber;
    Tracking().LevelStart(LevelIndex + 1, PlayingMode);
    Line->HideLine();
    Quest().RefreshForLevel();
    Line->ChangeDotSprite(engine::Art::Sprite("aim_dot"), engine::Color::White(), engine::Color{0.75f, 0.75f, 0.75f, 1});
    int bg = BackgroundIndex(Remote().MaxLevelPlayed());
    if (size_t(bg) < SpriteBgs.size()) InGameBackground->sprite = engine::Art::Sprite(SpriteBgs[size_t(bg)]);

    Level = level;
    ResetForLoad();
    // A third threshold of 0 is raised to 1; the first two are taken as they are.
    StarScore = {Level.NumStar1, Level.NumStar2, Level.NumStar3 == 0 ? 1 : Level.NumStar3};
    StartBall = Level.StartBalls;
    // The remote bonus is added after the factor and is not multiplied: 20 moves with a bonus of 2
    // give 22 in normal play, and 82 in video mode.
    MoveLeft = Level.MoveLeft * (IsVideoMode ? 4 : 1);
    if (PlayingMode == PM::Normal) MoveLeft += Remote().MoveLeftPlus(LevelIndex);
    // A damaged level or a negative remote bonus must still leave the player a shot (the pre-play
    // popup shows the same floor).
    if (MoveLeft < 1) {
        engine::Log::Warning("board: level {} would start with {} moves; it gets 1", LevelView(), MoveLeft);
        MoveLeft = 1;
    }
    Hud().SetMoves(MoveLeft);

    IsOdd = Level.NumColl % 2 == 0;
    // Rows of round balls nest, so a row is sqrt(3)/2 of a ball high. PlaceView multiplies this by
    // the row count, so it has to be set first.
    cellHeight = ballSize * 1.7320508f * 0.5f;
    PlaceView();
    // A failed layout may have placed some balls already. They go back to the pools, and the flags
    // ResetForLoad set for a running level are undone.
    if (!LayOut()) {
        ReturnAllBalls();
        map_.Reset(Level.NumColl);
        IsPlaying = false;
        BoardState = BS::None;
        return false;
    }
    SpawnStartBalls();
    Tracking().LauncherReady(Ball1 ? Ball1->Config.Name : std::string());
    // This starts the chain to play: it asks for the board to move, and the end of the slide opens
    // the level through BoardReady.
    StartCoroutine(DelayUpdateNeighbors());
    OnLevelLoaded.Invoke();
    RandomColor();
    Tracking().LevelLoaded(MoveLeft, int(map_.Balls().size()));
    return true;
}

// Fills the board cell by cell from the top left. Random draws follow this order, so changing it
// changes the board that a given random sequence produces. Returns false at the first cell it
// cannot build and leaves the clean-up to LoadLevel.
bool LevelManager::LayOut() {
    struct PendingDouble {
        Ball* ball;
    };
    std::vector<PendingDouble> randomDoubles;
    for (int r = 0; r < Level.NumRow; ++r) {
        for (int c = 0; c < Level.CellsInRow(r); ++c) {
            BallInfo info = Level.CellAt(r, c);
            // Done before the empty check, so the colour value of an empty cell gets its key as
            // well.
            map_.EnsureKey(info.C);
            DecodedCell cell = DecodeCell(info);
            if (cell.Shape == CellShape::Empty) continue;
            const BallConfigItem* item = GetBall(cell.T, cell.LookupC);
            if (!item) {
                engine::Log::Error("board: level {} cell ({}, {}) has the kind (C {}, T {}) the ball catalogue lacks",
                                   Level.LevelNumber, r, c, cell.LookupC, cell.T);
                return false;
            }
            Ball* ball = SpawnBall(cell.UsesDoubleTemplate ? std::string("BallDouble") : item->Template,
                                   CellWorldPosition({r, c}), Content);
            if (!ball) return false;
            if (cell.UsesDoubleTemplate) {
                ball->isDouble = true;
                // Fixed colours are set before Init runs. A random double gets its pair in the
                // second pass.
                if (cell.Shape == CellShape::Double) {
                    ball->DoubleId1 = cell.Colour1;
                    ball->DoubleId2 = cell.Colour2;
                }
            }
            ball->IsRoot = r == 0;
            ball->Init(*item);
            ball->SetBallInfo(info);
            ball->State = BallState::OnBoard;
            // Spawning took a world position; the exact local centre is set again so that the ball
            // sits on its cell whatever Content's transform.
            ball->transform().SetLocalPosition(GetPositionByRowCol(r, c));
            map_.Join(ball, {r, c});
            if (cell.Shape == CellShape::RandomDouble) {
                randomDoubles.push_back({ball});
                continue;
            }
            // The colour book counts the ball as it now is (a random colour is already drawn).
            if (ball->isDouble) {
                // A double ball belongs to two colours and is counted under each. Balls that
                // cannot be matched are not counted at all.
                map_.Count(ball, ball->DoubleId1);
                map_.Count(ball, ball->DoubleId2);
            } else if (ball->Config.IsMatchedBall) {
                map_.Count(ball, ball->Config.C);
            }
        }
    }
    // Random doubles draw their colours only after every cell is placed, so their draws come last
    // in the random sequence. The second draw takes the first colour as input, so the two must
    // stay in this order.
    for (auto& d : randomDoubles) {
        Ball* ball = d.ball;
        ball->DoubleId1 = Level.GetRandomColor(-1, LogicRandom());
        ball->DoubleId2 = Level.GetRandomColor(ball->DoubleId1, LogicRandom());
        // The ball takes the settings and look of a plain ball of its first colour. If the
        // catalogue has none, it keeps what Init gave it.
        if (const BallConfigItem* plain = GetBall(BallKind::Plain, ball->DoubleId1)) {
            ball->Config = *plain;
            ball->SetSprite(plain->PlaySprite);
        }
        ball->countColor = 2;
        ball->InitMore();
        map_.Count(ball, ball->DoubleId1);
        map_.Count(ball, ball->DoubleId2);
    }
    return true;
}

// Lets two frames end after the load before asking for the opening slide, which replaces the
// BallSwap state from ResetForLoad.
engine::Task LevelManager::DelayUpdateNeighbors() {
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    // Neighbours are read from the board's cells when needed; nothing to rebuild here.
    for (Ball* b : map_.Balls()) b->needUpdate = false;
    BoardState = BS::BoardNeedMoving;
}

// Null means the pool gave no object or one without a Ball, so callers must check the result.
Ball* LevelManager::SpawnBall(const std::string& templateName, engine::Vec2 world, engine::GameObject* parent) {
    engine::GameObject* object = engine::PoolManager::I().Spawn(BallTemplates::PoolName(templateName), world, parent);
    Ball* ball = object ? object->GetComponent<Ball>() : nullptr;
    if (!ball) {
        engine::Log::Error("board: the ball pool for \"{}\" made no ball", templateName);
        return nullptr;
    }
    return ball;
}

// Takes the ball out of the map but does not return it to its pool. A ball that was not on the
// board may be passed.
void LevelManager::RemoveFromBoard(Ball* ball) {
    if (!ball) return;
    bool wasOnBoard = map_.Leave(ball);
    if (ball->IsGhost) {
        // A running fade would go on changing the ghost after it has been set to show, so it is
        // stopped first.
        if (ball->Render) engine::Tweens::Kill(ball->Render);
        ball->IsShow = true;
        if (wasOnBoard) ball->UpdateGhost(true);
    }
    if (ball->IsQuestion) {
        ball->IsQuestion = false;
        ball->RefreshOverlay();
    }
}

void LevelManager::ReturnAllBalls() {
    // Walks a copy, because Leave changes the list being read. The pools are then emptied as a
    // whole, which also takes back balls that are in no cell, such as falling or launcher balls.
    for (Ball* b : std::vector<Ball*>(map_.Balls())) map_.Leave(b);
    for (const std::string& pool : BallTemplates::PoolNames())
        if (engine::PoolManager::I().HasPool(pool)) engine::PoolManager::I().DespawnAll(pool);
    // These balls are in the pools now and may be handed out again, so the pointers must not
    // outlive them.
    Ball1 = Ball2 = BoosterBall = nullptr;
    falling_ = 0;
}

// Leaves an empty, idle board. The trail is detached before the balls go back, since it may hang
// under one of them.
void LevelManager::ClearLevel() {
    DetachTrail();
    ShowFirework(false);
    BoardState = BS::None;
    IsPlaying = false;
    CanPlay = false;
    outOfMovesPending_ = false;
    // Stops a pending SetPlayingState, which would otherwise set IsPlaying and CanPlay again after
    // they were cleared above.
    StopAllCoroutines();
    ClearBoosterPreview();
    ReturnAllBalls();
    map_.Reset(Level.NumColl);
    Line->HideLine();
    engine::Tweens::Kill(Content);
    engine::Tweens::Kill(StartBalls);
    engine::Time::SetTimeScale(1.0f);
}

// Every lock must be open at once: the level running, the opening wait over, no slide or swap
// under way, and a ball ready to shoot.
bool LevelManager::InputReady() const {
    return IsPlaying && CanPlay && BoardState == BS::None && _swapTime <= 0 && Ball1 != nullptr;
}

// Asks only whether everything has come to rest, not whether the level is being played, so it can
// be true after the level has ended. Unlike InputReady it also waits for balls being destroyed or
// falling.
bool LevelManager::IsSettled() const {
    return BoardState == BS::None && CountDestroy <= 0 && falling_ == 0 && _swapTime <= 0;
}

}  // namespace game
