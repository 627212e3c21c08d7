/*
 * Shows the tutorial overlay in a level and turns presses on the board into the action being
 * taught. BuildInGameTutorial assembles the parts and Awake prepares them. CheckTutorial and
 * OnPlayStarting then pick a tutorial by level, and it runs either as a sweeping hand (ShowHand)
 * or as a pointing step (ShowPointing). IsTutorial is the shared switch: the Show methods raise
 * it, the press, release and back-key handlers read it, and HideTutorial or EndQuietly lowers it.
 * The hand feeds its position to the board on each tween update, so the tween has to be stopped
 * whenever a tutorial ends.
 */
#include "gameplay/tutorial/InGameTutorial.h"

#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/LocalizedText.h"
#include "framework/widgets/PopupKit.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/board/MyLine.h"
#include "services/remoteconfig/GameRemoteConfig.h"
#include "services/tracking/GameTracking.h"

#include <fmt/format.h>

#include <array>

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::ui::RectOf;
using Step = GameTracking::eTutorialStep;

namespace {

// One handle shared by the static methods. It sits inside a function so that it is constructed on
// first use, whatever the order of static initialisation.
engine::Handle<InGameTutorial>& Slot() {
    static engine::Handle<InGameTutorial> slot;
    return slot;
}

// The display's booster buttons in catalogue order; the display names them "Booster" + the
// booster's name (earlier builds numbered them).
constexpr std::array<const char*, 4> kBoosterNames{"Bomb", "Rainbow", "Thunder", "Laser"};
// Index into kBoosterNames, so it must move with "Rainbow" if that list is reordered.
constexpr int kRainbowButton = 1;

constexpr engine::Color kSpotDim{0, 0, 0, 0.7f};
constexpr float kSpotSize = 420;
constexpr float kSpotReach = 2400;

// Null when the display is not shown, so callers check the result before using it.
BaseUIMenu* Display() { return CanvasManager::IsSpecificUIShown(std::string(GlobalInfo::UIMenuInGame)); }

// Depth-first search below the object, which is not itself tested. With duplicate names the first
// in child order wins, and a match nested in an earlier child comes before a later direct child.
GameObject* FindNamed(GameObject* object, std::string_view name) {
    for (std::size_t i = 0; i < object->ChildCount(); ++i) {
        GameObject* child = object->Child(i);
        if (child->Name() == name) return child;
        if (GameObject* deeper = FindNamed(child, name)) return deeper;
    }
    return nullptr;
}

// The index must be 0 to 3, as the array access is unchecked. Index 1 looks for "BoosterRainbow"
// first and falls back to "Booster1".
GameObject* BoosterObject(BaseUIMenu& display, int index) {
    GameObject* root = display.gameObject();
    if (GameObject* named = FindNamed(root, fmt::format("Booster{}", kBoosterNames[std::size_t(index)]))) return named;
    return FindNamed(root, fmt::format("Booster{}", index));
}

// Presses a booster button of the display as the player would.
void ClickBooster(int index) {
    BaseUIMenu* display = Display();
    GameObject* booster = display ? BoosterObject(*display, index) : nullptr;
    // A missing display, object or Button component all end in the warning below, so ending a
    // tutorial still completes without the button.
    auto* button = booster ? booster->GetComponent<engine::ui::Button>() : nullptr;
    if (!button) {
        engine::Log::Warning("tutorial: the display has no booster button {}", index);
        return;
    }
    button->Click();
}

void OpenCard(std::string_view item) {
    CanvasManager::Push(std::string(GlobalInfo::UINewItemPopup), UIParams{UIParamList{std::string(item)}});
}

// The press that a tutorial consumed (a shot, a swap) is over: no aim runs on from it.
void EndAim(LevelManager& board) {
    board.IsMouseDown = false;
    board.Hud().ShowTopPanel(true);
}

// The picture name is empty because the strip is just a rectangle tinted with kSpotDim.
GameObject* DimRect(GameObject* parent, Vec2 centre, Vec2 size) {
    auto* image = kit::AddImage(parent, "Dim", "", {0.5f, 0.5f}, centre, size);
    image->SetColor(kSpotDim);
    return image->gameObject();
}

GameObject* BuildInGameTutorial(engine::Scene& scene, GameObject* parent) {
    auto* t = CreateMenuRoot<InGameTutorial>(scene, parent, "InGameTutorial", eUILayer::Menu);
    GameObject* root = t->gameObject();

    GameObject* holder = kit::FillNode(root, "Holder");
    t->Holder = RectOf(holder);

    // The spotlight: a soft hole in a dimmed screen. The hole's picture is ringed by four dark
    // strips reaching past any screen edge, so the hole can go anywhere.
    GameObject* masked = kit::Node(holder, "Masked", {0.5f, 0.5f}, {0, 0}, {kSpotSize, kSpotSize});
    kit::AddImage(masked, "Spot", "spotlight", {0.5f, 0.5f}, {0, 0}, {kSpotSize, kSpotSize});
    // Here h is 210 and r is 2400, so the left strip is centred at x = -1410 and covers -2610 to
    // -210, ending exactly at the picture's edge. The side strips are 5220 tall and fill the
    // corners; the top and bottom ones are only 420 wide, so no two strips overlap and darken
    // twice.
    const float h = kSpotSize * 0.5f, r = kSpotReach;
    DimRect(masked, {-(h + r * 0.5f), 0}, {r, 2 * r + kSpotSize});
    DimRect(masked, {h + r * 0.5f, 0}, {r, 2 * r + kSpotSize});
    DimRect(masked, {0, h + r * 0.5f}, {kSpotSize, r});
    DimRect(masked, {0, -(h + r * 0.5f)}, {kSpotSize, r});
    // The strips are children of this node, so moving or hiding it carries the whole dimmed screen
    // along.
    t->Masked = masked;

    // The hint box.
    auto* box = kit::AddImage(holder, "PopupContent", "panel", {0.5f, 0.5f}, {0, 0}, {920, 250},
                              engine::ui::ImageType::Sliced);
    box->SetPixelsPerUnitMultiplier(0.8f);
    t->PopupContent = box->GetRectTransform();
    t->TextTutorialInfo = kit::AddBodyText(box->gameObject(), "", {0.5f, 0.5f}, {0, 4}, {840, 200}, 56);
    t->TextTutorialInfo->gameObject()->SetName("TextTutorialInfo");

    // The arrow bobs above the point it shows.
    GameObject* arrow = kit::Node(holder, "Arrow", {0.5f, 0.5f}, {0, 0}, {1, 1});
    auto* arrowImage = kit::AddImage(arrow, "Image", "arrow", {0.5f, 0}, {0, 10}, {120, 140});
    arrowImage->SetPreserveAspect(true);
    // The bob runs on the inner image, leaving the outer node's position free for ShowPointing to
    // set.
    kit::AddIdleBob(arrowImage->gameObject(), {0, 28}, 0.9f);
    t->Arrow = arrow;

    // The hand, placed by its fingertip.
    GameObject* hand = kit::Node(holder, "Hand", {0.5f, 0.5f}, {0, 0}, {160, 192});
    // The fingertip is 64 units from the left and 10 from the top of the 160 by 192 picture, which
    // gives a pivot of about (0.4, 0.948). Placing the hand at a point then puts the fingertip
    // there, not the picture's centre.
    RectOf(hand)->SetPivot({64.0f / 160.0f, 1.0f - 10.0f / 192.0f});
    auto* handImage = kit::AddImage(hand, "Image", "hand", {0.5f, 0.5f}, {0, 0}, {160, 192});
    engine::ui::RectOf(handImage->gameObject())->Stretch();
    t->Hand = hand;

    root->SetActive(false);
    return root;
}

}  // namespace

// ---- the instance ---------------------------------------------------------------------------

InGameTutorial* InGameTutorial::I() { return Slot().Get(); }

bool InGameTutorial::IsShown() {
    InGameTutorial* t = I();
    return t && t->IsTutorial;
}

void InGameTutorial::Register() { RegisterMenu(GlobalInfo::UIMenuInGameTutorial, BuildInGameTutorial); }

void InGameTutorial::Awake() {
    // The first live instance keeps the slot; a later one does not replace it.
    if (!Slot()) Slot().Reset(this);
    // The table is loaded only when empty, so entries set beforehand are kept.
    if (TutorialConfig.Tutorials.empty()) TutorialConfig = LoadTutorialConfig();
    if (!localizeTextTutorialInfo && TextTutorialInfo) {
        localizeTextTutorialInfo = TextTutorialInfo->gameObject()->GetComponent<LocalizedText>();
        if (!localizeTextTutorialInfo)
            localizeTextTutorialInfo = TextTutorialInfo->gameObject()->AddComponent<LocalizedText>();
    }
    if (Holder) Holder->gameObject()->SetActive(false);
    if (Hand) Hand->SetActive(false);
    if (Arrow) Arrow->SetActive(false);
    // A tutorial still shown when a level loads ends with the level it belonged to.
    LevelManager::OnLevelLoaded.Add([this] { HideTutorial(); }, this);
}

// Goes through EndQuietly because HideTutorial could press a booster or open a card while the
// overlay is closing.
void InGameTutorial::OnDisable() {
    EndQuietly();
    BaseUIMenu::OnDisable();
}

void InGameTutorial::OnDestroy() {
    // The listener added in Awake captures this, so it must be removed before the object goes
    // away.
    LevelManager::OnLevelLoaded.RemoveOwner(this);
    StopHand();
    // Only the registered instance clears the slot; destroying another one leaves I() intact.
    if (Slot().Get() == this) Slot().Reset();
    BaseUIMenu::OnDestroy();
}

void InGameTutorial::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    // A tutorial already running keeps its holder visible when the menu is initialised again.
    if (!IsTutorial && Holder) Holder->gameObject()->SetActive(false);
}

void InGameTutorial::HandleSafeChoice() {
    if (IsTutorial) return;
    // The comparison with this prevents the call from recursing into itself.
    if (BaseUIMenu* display = Display(); display && display != this) display->HandleSafeChoice();
}

std::string InGameTutorial::HintTerm() const {
    return localizeTextTutorialInfo ? localizeTextTutorialInfo->Term() : std::string();
}

bool InGameTutorial::IsHandShown() const { return IsTutorial && Hand && Hand->ActiveInHierarchy(); }
bool InGameTutorial::IsArrowShown() const { return IsTutorial && Arrow && Arrow->ActiveInHierarchy(); }
bool InGameTutorial::IsSpotlightShown() const { return IsTutorial && Masked && Masked->ActiveInHierarchy(); }

Vec2 InGameTutorial::SpotlightPosition() const { return Masked ? RectOf(Masked.Get())->AnchoredPosition() : Vec2{}; }
Vec2 InGameTutorial::HintPosition() const { return PopupContent ? PopupContent->AnchoredPosition() : Vec2{}; }

// ---- pieces -----------------------------------------------------------------------------------

void InGameTutorial::SetHint(const std::string& term, Vec2 position) {
    if (localizeTextTutorialInfo) localizeTextTutorialInfo->SetTerm(term);
    if (PopupContent) PopupContent->SetAnchoredPosition(position);
}

void InGameTutorial::StopHand() {
    if (handTween_.IsActive()) handTween_.Kill();
    handTween_ = {};
}

// Converts the board point through the main camera to a screen pixel and then into Holder's space.
// Without a camera, or when the conversion fails, it assumes 100 canvas units per board unit, so
// (-3.5, 0) lands at (-350, 0).
void InGameTutorial::PlaceAtBoardPoint(GameObject* object, Vec2 boardPoint) {
    if (!object || !Holder) return;
    Vec2 local = boardPoint * 100.0f;
    if (engine::Camera* cam = engine::Camera::Main()) {
        Vec2 projected;
        if (Holder->PixelToLocal(cam->WorldToScreen(boardPoint), projected)) local = projected;
    }
    RectOf(object)->SetAnchoredPosition(local);
}

void InGameTutorial::FollowHand() {
    const Vec2 point = handLocal_ / 100.0f;
    PlaceAtBoardPoint(Hand.Get(), point);
    // The hand is still placed when no tutorial runs, but the board's aim is left alone.
    if (!IsTutorial) return;
    if (LevelManager* board = LevelManager::I()) board->MouseMove(point);
}

void InGameTutorial::EndQuietly() {
    step_.Stop();
    StopHand();
    IsTutorial = false;
    if (Holder) Holder->gameObject()->SetActive(false);
    if (Hand) Hand->SetActive(false);
}

// ---- the hand ---------------------------------------------------------------------------------

void InGameTutorial::ShowHand(Vec2 start, bool horizontal, float end, float seconds, int trackingStep) {
    // Ends a pointing step that may still be running, then clears its state and parts, so that the
    // hand appears alone.
    step_.Stop();
    currentStep_.reset();
    if (Arrow) Arrow->SetActive(false);
    if (Masked) {
        RectOf(Masked.Get())->SetAnchoredPosition(kMaskedParked);
        Masked->SetActive(false);
    }
    // Any step other than Tap gets the bounce text.
    SetHint(trackingStep == int(Step::Tap) ? "TutorialTapDescription_Name" : "TutorialBounceDescription_Name",
            kHandHintPosition);
    LevelManager* board = LevelManager::I();
    // The board is put in its pressed state so the hand's MouseMove calls act as a held aim;
    // EndAim clears this once a press has been used.
    if (board) board->IsMouseDown = true;
    // Has to be set before the first FollowHand call, which otherwise returns without moving the
    // aim.
    IsTutorial = true;
    if (Holder) Holder->gameObject()->SetActive(true);
    if (Hand) Hand->SetActive(true);

    StopHand();
    handLocal_ = start;
    // The aim starts where the hand is, so the line never swings in from somewhere else.
    if (board) board->OldMousePosition = start / 100.0f;
    FollowHand();
    // Only one axis is animated and the other keeps its start value. For the tap, x runs from -350
    // to 350 in 3 seconds and back in another 3, so the aim sweeps between -3.5 and 3.5 board
    // units until the tween is killed.
    handTween_ = engine::Tweens::To(
                     [this, horizontal] { return horizontal ? handLocal_.x : handLocal_.y; },
                     [this, horizontal](float v) { (horizontal ? handLocal_.x : handLocal_.y) = v; }, end, seconds)
                     .SetEase(engine::Ease::Linear)
                     .SetLoops(-1, engine::LoopType::Yoyo)
                     .SetTarget(this)
                     .OnUpdate([this] { FollowHand(); });
    GameTracking::TrackingTutorialStep(static_cast<Step>(trackingStep));
}

void InGameTutorial::ShowTutorialTap() { ShowHand(kTapHandStart, true, kTapHandEndX, kTapSweepSeconds, int(Step::Tap)); }

void InGameTutorial::ShowTutorialBounce() {
    ShowHand(kBounceHandStart, false, kBounceHandEndY, kBounceSweepSeconds, int(Step::Bounce));
}

// ---- pointing steps -----------------------------------------------------------------------------

void InGameTutorial::ShowBombTutorial() {
    // Raised here because ShowPointing does not set it; the other pointing tutorials below follow
    // the same pattern.
    IsTutorial = true;
    step_ = StartCoroutine(StartUITutorial(TutorialState::BoosterBomb));
    GameTracking::TrackingTutorialStep(Step::Bomb);
}

void InGameTutorial::ShowRainbowTutorial() {
    IsTutorial = true;
    step_ = StartCoroutine(StartUITutorial(TutorialState::BoosterRainbow));
    GameTracking::TrackingTutorialStep(Step::Rainbow);
}

void InGameTutorial::ShowRemoveTutorial() {
    IsTutorial = true;
    step_ = StartCoroutine(StartUITutorial(TutorialState::BoosterThunder));
    GameTracking::TrackingTutorialStep(Step::Lightning);
}

void InGameTutorial::ShowLaserTutorial() {
    IsTutorial = true;
    step_ = StartCoroutine(StartUITutorial(TutorialState::BoosterLaser));
    GameTracking::TrackingTutorialStep(Step::Laser);
}

void InGameTutorial::ShowSwapBallTutorial() {
    IsTutorial = true;
    step_ = StartCoroutine(StartUITutorial(TutorialState::SwapBall));
    GameTracking::TrackingTutorialStep(Step::SwapBall);
}

// The step is set up in one go and nothing waits for the player here; HideTutorial ends it later.
engine::Task InGameTutorial::StartUITutorial(TutorialState state) {
    ShowPointing(state);
    co_await engine::NextFrame{};
}

// Tags booster buttons so TargetPoint can find them by state. Existing tags are kept, which makes
// repeated calls harmless. The cast relies on the first four TutorialState values following the
// order of kBoosterNames.
void InGameTutorial::EnsureTutorialItems(BaseUIMenu& display) {
    for (int i = 0; i < int(kBoosterNames.size()); ++i) {
        GameObject* booster = BoosterObject(display, i);
        if (!booster || booster->GetComponent<TutorialItem>()) continue;
        booster->AddComponent<TutorialItem>()->State = static_cast<TutorialState>(i);
    }
}

// Returns the target in Holder's local space, or nothing when it can't be found or converted. The
// swap step points at the launcher's balls in the world, the others at a button on the display.
std::optional<Vec2> InGameTutorial::TargetPoint(const TutorialConfigItem& entry, TutorialState state) {
    if (!Holder) return std::nullopt;
    if (state == TutorialState::SwapBall) {
        LevelManager* board = LevelManager::I();
        if (!board || !board->StartBalls) return std::nullopt;
        Vec2 local = board->StartBalls->transform().Position() * 100.0f;
        if (engine::Camera* cam = engine::Camera::Main()) {
            Vec2 projected;
            if (Holder->PixelToLocal(cam->WorldToScreen(board->StartBalls->transform().Position()), projected))
                local = projected;
        }
        return local;
    }
    BaseUIMenu* display = Display();
    if (!display) return std::nullopt;
    EnsureTutorialItems(*display);
    // The item the entry names; an item of the same state when the display names it otherwise.
    TutorialItem* found = nullptr;
    TutorialItem* sameState = nullptr;
    for (TutorialItem* item : display->gameObject()->GetComponentsInChildren<TutorialItem>(true)) {
        if (item->gameObject()->Name() == entry.ButtonName) {
            found = item;
            break;
        }
        // Only the first item with a matching state is remembered, and the search goes on because
        // a later item may match by name.
        if (!sameState && item->State == state) sameState = item;
    }
    if (!found) found = sameState;
    if (!found) return std::nullopt;
    auto* rect = RectOf(found->gameObject());
    if (!rect) return std::nullopt;
    Vec2 local;
    // There is no rough fallback as for world points: a failed conversion counts as no target.
    if (!Holder->PixelToLocal(rect->PixelRect().Center(), local)) return std::nullopt;
    return local;
}

void InGameTutorial::ShowPointing(TutorialState state) {
    currentStep_ = state;
    StopHand();
    if (Hand) Hand->SetActive(false);
    if (Holder) Holder->gameObject()->SetActive(true);
    const TutorialConfigItem* entry = TutorialConfig.Find(state);
    // Without a table entry the arrow and spotlight are switched off, so they can't stay on an
    // earlier step's target.
    if (!entry) {
        engine::Log::Error("tutorial: no step for state {} in the tutorial table", int(state));
        if (Arrow) Arrow->SetActive(false);
        if (Masked) Masked->SetActive(false);
        return;
    }
    // An entry named "SwapBall", for example, gives the term "TutorialSwapBallDescription_Name".
    SetHint("Tutorial" + entry->Name + "Description_Name", {0, float(entry->AnchorPositionY)});
    // An entry that uses no arrow shows the hint alone, and without the warning below.
    std::optional<Vec2> target = entry->UseArrow ? TargetPoint(*entry, state) : std::nullopt;
    if (entry->UseArrow && !target)
        engine::Log::Warning("tutorial: nothing on screen for step '{}' to point at", entry->Name);
    // Spotlight and arrow appear together or not at all.
    if (target && Masked && Arrow) {
        RectOf(Masked.Get())->SetAnchoredPosition(*target);
        Masked->SetActive(true);
        RectOf(Arrow.Get())->SetAnchoredPosition(*target + Vec2{0, kArrowAbove});
        Arrow->SetActive(true);
    } else {
        if (Arrow) Arrow->SetActive(false);
        if (Masked) Masked->SetActive(false);
    }
}

// ---- the end ------------------------------------------------------------------------------------

void InGameTutorial::HideTutorial() {
    // Makes repeated calls harmless, and keeps the level-loaded listener from opening cards when
    // no tutorial is showing.
    if (!IsTutorial) return;
    LevelManager* board = LevelManager::I();
    if (board) board->_swapTime = kHideInputLock;
    // Lowered before the booster click and the card below, so code they trigger sees IsShown() as
    // false.
    IsTutorial = false;
    step_.Stop();
    if (Holder) Holder->gameObject()->SetActive(false);
    StopHand();
    if (Hand) Hand->SetActive(false);
    if (!board) return;
    if (board->LevelView() == 12) {
        ClickBooster(kRainbowButton);
        OpenCard("Rainbow");
    } else if (board->LevelView() == 19) {
        OpenCard("Lightning");
    }
}

// ---- when tutorials show --------------------------------------------------------------------------

namespace {

// The overlay, when it is open over the level.
InGameTutorial* OpenOverlay() {
    InGameTutorial* t = InGameTutorial::I();
    if (!t || !t->IsOpen()) {
        engine::Log::Info("tutorial: the tutorial overlay is not open; the level's tutorial is skipped");
        return nullptr;
    }
    return t;
}

}  // namespace

void InGameTutorial::OnPlayStarting(LevelManager& board) {
    // LevelIndex counts from zero, so 2 is the third level.
    if (LevelManager::PlayingMode == PlayingMode::SpecialLevel || board.LevelIndex != 2) return;
    if (InGameTutorial* t = OpenOverlay()) t->ShowSwapBallTutorial();
}

void InGameTutorial::CheckTutorial(LevelManager& board, bool firstPlay) {
    if (LevelManager::PlayingMode != PlayingMode::Normal) return;
    int n = board.LevelView();
    // The remote offset shifts only the checks made on n: level 3 with an offset of 1 gives n = 4
    // and shows the bounce. The checks on LevelIndex ignore it.
    if (GameManager::UseEvalUser && GameRemoteConfig::IsInstanceValid())
        n += GameRemoteConfig::I()->GetSkipLevelNum(board.LevelView());
    if (n == 4 || n == 1 || board.LevelIndex == 18 || board.LevelIndex == 11) {
        InGameTutorial* t = OpenOverlay();
        if (!t) return;
        // The order decides ties: if the offset makes n 1 or 4 on a level whose index is 11 or 18,
        // the hand tutorial wins.
        if (n == 4)
            t->ShowTutorialBounce();
        else if (n == 1)
            t->ShowTutorialTap();
        else if (board.LevelIndex == 18)
            t->ShowRemoveTutorial();
        else
            t->ShowRainbowTutorial();
        // A level that shows a tutorial never goes on to the new-ball card.
        return;
    }
    // A card introduces its ball once per player, not on every retry or replay.
    if (std::string_view item = NewItemNameForLevel(n); !item.empty() && firstPlay) OpenCard(item);
}

void InGameTutorial::OnBoardPress(LevelManager& board) {
    if (LevelManager::PlayingMode == PlayingMode::SpecialLevel) return;
    InGameTutorial* t = I();
    if (!t || !t->IsTutorial) return;
    // Hiding first stops the hand's tween, so it no longer moves the aim while this press is
    // handled.
    t->HideTutorial();
    if (board.LevelIndex == 2) {
        // A changed Ball1 is the sign that the swap happened. If it is unchanged, the press was
        // not used and the aim is left running.
        Ball* before = board.Ball1;
        board.SwitchBall(board.OldMousePosition);
        if (board.Ball1 != before) EndAim(board);
    } else if (board.LevelIndex == 0) {
        // The unit direction from launcher to press: a launcher at (0, -4) and a press at (3, 0)
        // differ by (3, 4), of length 5, giving (0.6, 0.8). The aim line and the shot both use it.
        const Vec2 dir = (board.OldMousePosition - board.LauncherPoint()).Normalized();
        if (board.Line) board.Line->UpdateLine(board.LauncherPoint(), dir);
        // The aim ends only if the ball was really fired; a refused shot leaves the press active.
        if (board.ShotBall(dir)) EndAim(board);
    }
}

void InGameTutorial::OnBoardRelease(LevelManager& board) {
    InGameTutorial* t = I();
    // Ordinary releases leave here, so the board's input timing is changed only while a tutorial
    // shows.
    if (!t || !t->IsTutorial) return;
    if (board.LevelIndex == 11) ClickBooster(kRainbowButton);
    board._swapTime = 0.06f;
    t->HideTutorial();
}

}  // namespace game
