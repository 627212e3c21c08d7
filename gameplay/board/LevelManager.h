#pragma once
// The board: the one scene component that owns a level while it is played. It lays the level
// out on the hexagonal grid, fits the camera and the walls to the screen, slides the board into
// place, reads the player's aim, fires the launcher ball along the aim line, snaps it into its
// cell, clears matched groups, drops what lost its hold and keeps the score.
//
// The board builds its own scene objects when it awakes (container, walls, top, launcher points,
// aim line, background). Everything the rest of the game provides — display, popups, quest,
// adverts, tracking, remote values, the level flow — comes through BoardServices.
//
// Randomness comes from three named streams so that one kind of draw never shifts another:
// "board.logic" (colours), "board.physics" (fall velocities), "board.cosmetic" (sounds).

#include "engine/core/App.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Task.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "framework/singleton/Singleton.h"
#include "gameplay/board/Ball.h"
#include "gameplay/board/BoardMap.h"
#include "gameplay/board/BoardServices.h"
#include "gameplay/board/HexGrid.h"
#include "gameplay/boosters/BoosterPayment.h"
#include "gameplay/level/BallConfig.h"
#include "gameplay/level/LevelConfig.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

class InputController;
class MyLine;
struct BoosterConfigItem;

enum class PlayingMode : int { Normal = 0, Challenge = 1, SubScription = 2, SpecialLevel = 3 };

enum class BoardState : int {
    None = 0,              // idle: the player may aim, shoot, swap
    BallMoving = 1,        // a shot is flying
    BoardNeedMoving = 2,   // the board must slide to its new height
    BoardMoving = 3,       // the board is sliding
    BallSwap = 4,          // from the load until the board starts its first slide
    BoardClear = 5,        // a clear is running
    WaitToCheckMatch = 6,  // a shot has landed; its resolution is running
    AutoPlay = 7,          // the subscription showcase takes the shots
};

// The bonus run's fireworks: a burst of sparks at a random point of the sky every moment.
class FireworkShow : public engine::Component {
public:
    static constexpr int kRockets = 4;
    static constexpr float kInterval = 0.32f;
    void OnEnable() override;
    void Update() override;

private:
    std::vector<engine::ParticleSystem*> rockets_;
    std::size_t next_ = 0;
    float wait_ = 0;
};

class LevelManager : public ManualSingletonMono<LevelManager> {
public:
    static constexpr std::string_view ShortName() { return "LevelManager"; }

    // ---- class-wide --------------------------------------------------------------------------
    static inline game::PlayingMode PlayingMode = game::PlayingMode::Normal;
    static inline engine::Event<> OnLevelLoaded;
    static inline engine::Event<> OnReady;
    static inline engine::Event<> OnShotBooster;
    static inline engine::Event<> OnScoreChanged;
    static inline engine::Event<> OnVideoModeOnOff;
    static inline bool IsVideoMode = false;
    // Rainbow and Thunder chosen before the level (new booster display); cleared by their first use.
    static inline bool UseRainbowPrePlay = false;
    static inline bool UseThunderPrePlay = false;
    static constexpr float DefaultAspect = 0.5625f;
    static constexpr float AspectIpadMin = 0.5633803f;
    static constexpr float AspectIpadMax = 0.75f;

    // The level score; every change raises OnScoreChanged.
    static int Score() { return score_; }
    static void SetScore(int value);
    static void AddScore(int points) { SetScore(score_ + points); }

    // Background picture for the highest level played: blocks of 20 levels show 0, 1, 2, 1.
    static int BackgroundIndex(int maxLevelPlayed);

    // ---- tuning (the board's editor values) --------------------------------------------------
    static constexpr float ballSize = 1.0f;  // the whole board is built for cells one unit wide
    static constexpr float kLaunchSpeedSpecial = 1.5f;
    static constexpr float kSlideSpeed = 9.0f;
    static constexpr float kSwapTime = 0.2f;
    static constexpr float kLowestBallLift = 0.366f;  // the lowest ball rests this far above Bottom
    static constexpr float kWallX = 5.5f;              // inner faces of the side walls
    static constexpr float kTopFaceY = -0.2f;          // the top's lower face in Content space
    static constexpr float kTopPanelGap = 0.1f;        // air between the top row and the top panel
    static constexpr float kMinMaxHeight = 1.0f;       // the board keeps some room on any screen
    static constexpr engine::Vec2 kBall2Offset{-1.6f, -0.4f};  // next-ball point from the launcher

    // ---- state -----------------------------------------------------------------------------
    game::BoardState BoardState = game::BoardState::None;
    LevelConfig Level;
    int LevelIndex = 0;
    int LevelView() const { return LevelIndex + 1; }
    int MoveLeft = 0;
    bool IsPlaying = false;
    bool CanPlay = false;
    bool IsFirst = false;
    bool IsOdd = false;
    float cellHeight = HexGrid::kRowHeight;
    float boardHeight = 0;
    float MaxHeight = 0;
    float TopPositionY = 0;
    float Offset = 6.0f;
    float DistanceFormBottomBallToStartBall = 0;
    std::vector<int> StarScore{0, 0, 1};
    int CountMatchCombo = 0;
    int CountDropCombo = 0;
    int CountDestroy = 0;
    int CountSequenceDestroy = 0;
    bool isActiveIngameUI = true;

    // Launcher (Ball1 is empty from the moment it is fired until the next ball arrives).
    Ball* Ball1 = nullptr;
    Ball* Ball2 = nullptr;
    Ball* BoosterBall = nullptr;  // armed booster (boosters arm it; none in plain play)
    bool IsUseBooster = false;
    // A booster tutorial was shown in this level (at most one per level).
    bool IsTutorialCollected = false;
    std::vector<BallInfo> StartBall;
    std::pair<int, int> lastBallId{-1, 0};
    bool CanRandomBallColor = false;
    float _swapTime = 0;
    engine::Vec2 mousePos;
    engine::Vec2 OldMousePosition;
    bool IsMouseDown = false;
    int CurRow = -1;
    int CurCol = -1;
    std::vector<bool> BoundHits;
    bool CanAdd3MoveLeft = false;

    // The resolution in progress.
    std::vector<Ball*> BallsWillBeClear;
    std::vector<Ball*> _tempBalls;

    BallConfig BallCatalogue;

    // ---- scene parts (built in Awake) --------------------------------------------------------
    engine::GameObject* Content = nullptr;
    engine::GameObject* Bottom = nullptr;
    engine::GameObject* StartBalls = nullptr;
    engine::GameObject* Ball1Position = nullptr;
    engine::GameObject* Ball2Position = nullptr;
    engine::GameObject* Left = nullptr;
    engine::GameObject* Right = nullptr;
    engine::GameObject* TopCollider = nullptr;
    engine::GameObject* BottomCollider2D = nullptr;
    engine::SpriteRenderer* InGameBackground = nullptr;
    // The ribbon behind a flying shot, and the celebration shown during the bonus run.
    engine::TrailRenderer* Trail = nullptr;
    engine::GameObject* Firework = nullptr;
    // The trail follows the shot until it lands or is lost.
    void AttachTrail(Ball* ball);
    void DetachTrail();
    void ShowFirework(bool show);
    std::vector<std::string> SpriteBgs{"background_board", "background_board_2", "background_board_3"};
    MyLine* Line = nullptr;
    game::InputController* InputController = nullptr;

    // ---- events for observers (tests, tools) --------------------------------------------------
    engine::Event<Ball*> OnBallLanded;                         // joined the board
    engine::Event<const std::vector<Ball*>&> OnClearStarted;   // the balls of a clear, in pop order
    engine::Event<const std::vector<Ball*>&> OnBallsDropped;   // before they leave the board
    engine::Event<Ball*> OnShotLost;                           // flew out above the top

    // ---- services ----------------------------------------------------------------------------
    void SetServices(const BoardServices& services) { services_ = services; }
    IBoardHud& Hud();
    IBoardPopups& Popups();
    IBoardQuest& Quest();
    IBoardAds& Ads();
    IBoardTracking& Tracking();
    IBoardRemote& Remote();
    ILevelFlow& Flow();

    // ---- lifecycle -----------------------------------------------------------------------------
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // ---- level ----------------------------------------------------------------------------------
    // Loads the level for PlayingMode and LevelIndex (or Level in challenge mode) and lays it out.
    // False (logged) when the level cannot be loaded or laid out.
    bool LoadLevel();
    // Lays out the given level in place of the asset.
    bool LoadLevel(const LevelConfig& level);
    // Ends the level: stops every task, returns every ball to the pool.
    void ClearLevel();

    // ---- grid ---------------------------------------------------------------------------------
    BoardMap& Board() { return map_; }
    const BoardMap& Board() const { return map_; }
    engine::Vec2 GetPositionByRowCol(int row, int col) const;
    // The cell whose centre is nearest to a world point.
    RowCol GetRowCol(engine::Vec2 world) const;
    engine::Vec2 CellWorldPosition(RowCol rc) const;
    std::vector<Ball*> GetNeighbor(const Ball* ball) const { return map_.Neighbours(ball); }
    const BallConfigItem* GetBall(int type, int id) const { return BallCatalogue.GetBall(type, id); }
    const BallConfigItem* GetRandomBall(int type);
    // Colliders follow their objects once per frame; a cast right after moving balls calls this.
    void SyncColliders();

    // ---- aim, launcher, shot -------------------------------------------------------------------
    void MouseMove(engine::Vec2 p);
    void SpawnStartBalls();
    void SpawnNewBall();
    // False when nothing was fired.
    bool ShotBall(engine::Vec2 direction);
    void SwitchBall(engine::Vec2 p);
    static std::vector<engine::Vec2> GetPath(engine::Vec2 start, engine::Vec2 end, int sign);
    std::vector<int> GetListIds() const;
    void RandomColor();
    Ball* GetNewBall(bool isRandom);
    // Launcher balls whose colour left the board are replaced after a booster clear.
    void CheckSpawnBallAfterUseBooster();
    float BallMoveSpeed() const;

    // ---- resolution ------------------------------------------------------------------------------
    void CheckClear(Ball* shot);
    // A landed Bomb, Rainbow or Thunder: clears what its search finds, at a tenth of the stagger.
    void CheckClearForBooster(Ball* booster);
    std::vector<Ball*> GetCloudNeighbors(const Ball* ball) const;
    void GetAllNeighbors(Ball* ball, int colour);
    engine::Task ClearBalls(Ball* origin, engine::Vec2 start, float timeScale);
    void GetAllBallHasConnect(Ball* root, std::vector<Ball*>& connected);
    // The drop pass's search: takes out of candidates every ball an anchor still holds.
    void RemoveConnected(std::vector<Ball*>& candidates);
    engine::Task DelaySpawnNewBall();
    bool CheckLevelComplete() const;
    int GetTargetBallRemain() const;
    float GetDelayTime(engine::Vec2 a, engine::Vec2 b) const;
    void CheckMoveBoard();
    // The tester's "complete now".
    void CheatComplete();

    // ---- boosters ------------------------------------------------------------------------------
    // Arms a booster: the launcher balls shrink, the booster ball grows at the launcher point and
    // the aim dots take the booster's look. False (nothing changed) while the board is not taking
    // input, while another booster is armed, or when the catalogue has no ball for it.
    bool SpawnBooster(const BoosterConfigItem& item);
    // Takes the armed booster back (nothing when none is armed).
    void RemoveBooster();
    // Forgets the armed booster and brings the launcher balls back to their sizes (1 and 0.8).
    void EnableBalls();
    // A fired laser: pays for it, then runs the beam at once (it never flies).
    void CheckClearForLaserBooster(Ball* laser, engine::Vec2 direction);
    engine::Task RunBoosterLaser(Ball* laser, engine::Vec2 direction);
    // Pays for a booster that went off: the free use of its button, else (Rainbow and Thunder
    // under the new booster display) the choice made before the level, else one from the stock.
    // Refused (nothing taken) when none of them is there, so the stock never goes below zero.
    BoosterPayment PayForBooster(game::BoosterType type);
    // What paying for the booster would use now (nothing changes).
    BoosterPayment BoosterPaymentFor(game::BoosterType type);
    // The aim dots back to their default sprite, in the launcher ball's colours.
    void RestoreAimDots();
    // The ball kind (T) of a booster's ball; -1 for a type that has none.
    static int BoosterBallKind(game::BoosterType type);
    bool IsBoosterArmed() const { return BoosterBall != nullptr; }
    engine::GameObject* ObjBeam = nullptr;  // the laser's beam, made on first use
    static constexpr float kArmTime = 0.1f;
    static constexpr float kLaserLock = 0.5f;

    // ---- booster preview -------------------------------------------------------------------------
    // While an armed booster is aimed, the board marks what it would clear: the balls its search
    // finds (the same searches the resolution runs, so what the player is shown is what pops)
    // and, for the bomb and the thunder, the cells of their reach with a faint ring.
    std::vector<Ball*> ListBallsOnNotification;
    // Cells of the bomb's reach as (row, column) offsets from the landing cell: for a landing cell
    // on an odd row, and on an even row (odd rows sit half a cell to the right, so the columns of
    // the rows above and below shift with the parity).
    static std::vector<RowCol> DefaultBombReach(bool oddRow);
    std::vector<RowCol> ListRowColForBombs = DefaultBombReach(true);
    std::vector<RowCol> ListRowColForBombs2 = DefaultBombReach(false);
    // The pool of the empty-cell marks.
    static constexpr std::string_view EmptyNotification = "Preview/EmptyCell";
    // The cells that carry an empty-cell mark now, in the order they were marked.
    std::vector<RowCol> EmptyNotificationCells;
    // The aim update's preview: refreshes the marks for the armed booster along direction d from
    // the launcher (the landing cell is CurRow, CurCol); clears them when nothing is armed or the
    // line is hidden. cellChanged: the landing cell moved since the last update.
    void UpdateBoosterPreview(engine::Vec2 d, bool cellChanged);
    // Every mark goes: balls drop theirs and the empty-cell marks go back to their pool.
    void ClearBoosterPreview();
    bool HasBoosterPreview() const { return !ListBallsOnNotification.empty() || !EmptyNotificationCells.empty(); }

private:
    void MarkEmptyCell(RowCol cell);
    // The booster the marks were made for (None when there are none).
    game::BoosterType previewBooster_ = game::BoosterType::None;

public:
    // ---- view ---------------------------------------------------------------------------------
    float ViewHalfHeight() const;
    float ScreenAspect() const;
    engine::Rect ViewArea() const;

    // ---- queries for the harness and the display ---------------------------------------------
    // Input is taken now.
    bool InputReady() const;
    // The moves ran out while paused; the flow is told once play resumes.
    bool IsOutOfMovesPending() const { return outOfMovesPending_; }
    // Nothing is moving, popping or falling.
    bool IsSettled() const;
    int FallingBallCount() const { return falling_; }
    engine::Vec2 LauncherPoint() const;
    engine::Vec2 NextBallPoint() const;
    float BottomY() const;
    engine::RandomStream& LogicRandom() const { return engine::Random::Stream("board.logic"); }
    engine::RandomStream& PhysicsRandom() const { return engine::Random::Stream("board.physics"); }
    engine::RandomStream& CosmeticRandom() const { return engine::Random::Stream("board.cosmetic"); }

    // Called by balls.
    void NoteFallStarted() { ++falling_; }
    void NoteFallEnded() {
        if (falling_ > 0) --falling_;
    }
    void RemoveFromBoard(Ball* ball);
    void PlaySound(int slot);
    void PlaySoundOne(int slot, float delay);

private:
    void BuildScene();
    void PlaceCamera();
    void PlaceView();
    // MaxHeight, TopPositionY and the bottom collider for the current view.
    void PlaceHeights();
    // The highest the board's top may stand (above Bottom) without hiding under the top panel.
    float TopPanelLimit() const;
    // A resized screen mid-level: camera, heights, launcher and board follow at once.
    void FollowScreen();
    bool LayOut();
    void StartSlide();
    void BoardReady();
    engine::Task SetPlayingState();
    engine::Task DelayUpdateNeighbors();
    engine::Task Swallow(Ball* shot, Ball* hole);
    void ResetForLoad();
    void ReturnAllBalls();
    void HandlePress();
    void HandleHold();
    void HandleRelease();
    void ReplaceLauncherBall(Ball*& slot, engine::GameObject* at, float scale);
    int DrawColour(const std::vector<int>& candidates);
    Ball* SpawnBall(const std::string& templateName, engine::Vec2 world, engine::GameObject* parent);

    static inline int score_ = 0;
    BoardMap map_;
    BoardServices services_;
    engine::Camera* camera_ = nullptr;
    int viewWidth_ = 0, viewHeight_ = 0;  // the screen the view was placed for
    int falling_ = 0;
    // The moves ran out while the level was paused: the level flow hears of it on resume.
    bool outOfMovesPending_ = false;
};

}  // namespace game
