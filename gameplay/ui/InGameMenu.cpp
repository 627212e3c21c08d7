/*
 * Builds the in-level display and keeps its score, stars, moves, boosters and banners in step with
 * the board. While enabled it listens to LevelManager and GameData events; on enabling it reads
 * the current values again to catch up on what it missed. Booster state lives in the Boosters
 * slots: charging, stock and taps change a slot, and RefreshBooster then draws it. A tap arms a
 * booster through LevelManager, and cancelling or firing it brings the booster row back. Wire
 * links the display and the level flow in both directions, and OnDestroy undoes that link.
 */
#include "gameplay/ui/InGameMenu.h"

#include "state/GameConfig.h"
#include "state/GameData.h"
#include "state/GlobalInfo.h"
#include "gameplay/effects/InGameEffects.h"
#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "framework/sound/SoundController.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/PopupKit.h"
#include "framework/widgets/UIButtonScaleOnTouch.h"
#include "gameplay/board/LevelManager.h"
#include "framework/utility/Utility.h"
#include "engine/core/Time.h"
#include "gameplay/boosters/BoosterPayment.h"
#include "gameplay/tutorial/InGameTutorial.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::ImageType;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kCream{1.0f, 0.95f, 0.80f, 1};
constexpr Color kGold{1.0f, 0.84f, 0.30f, 1};
constexpr Color kGoldDeep{1.0f, 0.62f, 0.12f, 1};
constexpr Color kMeter{0.45f, 0.85f, 1.0f, 0.85f};

// Indexed by slot, not by booster type, so the catalogue has to list its boosters in this same
// order for picture and effect to agree.
const char* const kBoosterIcons[InGameMenu::kBoosterCount] = {"icon_bomb", "icon_rainbow", "icon_thunder",
                                                              "icon_laser"};

OutlinedText* Label(GameObject* parent, std::string_view text, float size, Color top = kWhite, Color bottom = kCream,
                    Color outline = kit::kNavy) {
    return kit::AddLabel(parent, "", text, size, top, bottom, outline, 6);
}

// The image serves as both the tap area and the button's target graphic, so it has to accept
// raycasts.
Button* IconButton(GameObject* parent, std::string name, std::string_view sprite, Vec2 anchor, Vec2 pos, Vec2 size) {
    Image* image = kit::AddImage(parent, std::move(name), sprite, anchor, pos, size);
    image->SetRaycastTarget(true);
    GameObject* g = image->gameObject();
    auto* button = g->AddComponent<Button>();
    button->SetTargetGraphic(image);
    g->AddComponent<UIButtonScaleOnTouch>();
    return button;
}

// Returns the plate hidden; a banner that should be visible from the start has to be switched on
// by the caller.
GameObject* Banner(GameObject* root, std::string name, std::string_view text, Vec2 pos, Vec2 size, float font) {
    Image* plate = kit::AddImage(root, std::move(name), "panel_header", {0.5f, 0.5f}, pos, size, ImageType::Sliced);
    Label(plate->gameObject(), text, font, kGold, kGoldDeep, kit::kRibbonInk);
    plate->gameObject()->SetActive(false);
    return plate->gameObject();
}

GameObject* BuildInGameMenu(engine::Scene& scene, GameObject* parent) {
    auto* menu = CreateMenuRoot<InGameMenu>(scene, parent, "InGameMenu", eUILayer::Menu);
    GameObject* root = menu->gameObject();
    // The click handlers capture this weak handle instead of the raw pointer, so a click that
    // arrives after the menu is gone finds null and does nothing.
    engine::Handle<InGameMenu> self(menu);

    // Top panel: pause, level and moves at the sides, the score and its star bar in the middle.
    Image* top = kit::AddImage(root, "TopPanel", "panel_header", {0.5f, 1}, {0, -24}, {1050, 250}, ImageType::Sliced);
    menu->TopPanel = top->gameObject();
    menu->PauseButton = IconButton(menu->TopPanel, "Pause", "button_blue", {0, 0.5f}, {34, 6}, {150, 150});
    kit::AddImage(menu->PauseButton->gameObject(), "Icon", "icon_pause", {0.5f, 0.5f}, {0, 6}, {84, 84});
    menu->PauseButton->OnClick().Add([self] {
        // No pause while the tutorial teaches: the tap belongs to the lesson.
        if (auto* m = self.Get(); m && !InGameTutorial::IsShown()) m->OnPauseTapped.Invoke();
    });

    GameObject* level = kit::Node(menu->TopPanel, "Level", {0.5f, 1}, {0, -22}, {420, 64});
    menu->LevelText = Label(level, "Level 1", 50);
    GameObject* score = kit::Node(menu->TopPanel, "Score", {0.5f, 0.5f}, {0, 8}, {460, 84});
    menu->ScoreLabel = Label(score, "0", 76, kWhite, kCream, kit::kNavy);

    Image* barBack = kit::AddImage(menu->TopPanel, "StarBar", "bar_bg", {0.5f, 0}, {0, 36}, {520, 44}, ImageType::Sliced);
    // The fill is inset by 6 on both sides of the 520-wide bar, which leaves 508. SetStarMarks
    // uses the same 6 and 508 to place the marks, so these numbers must change together.
    Image* fill = kit::AddImage(barBack->gameObject(), "Fill", "bar_fill", {0, 0.5f}, {6, 0}, {508, 32}, ImageType::Filled);
    fill->SetFillMethod(engine::ui::FillMethod::Horizontal);
    fill->SetFillAmount(0);
    menu->StarBar = fill;
    for (int i = 0; i < 3; ++i) {
        // The marks start at the bar's left end; SetStarMarks moves them to their places once the
        // thresholds are known.
        GameObject* mark = kit::Node(barBack->gameObject(), fmt::format("Mark{}", i + 1), {0, 0.5f}, {0, 0}, {1, 1});
        menu->StarMarks[std::size_t(i)] = mark;
        menu->StarIcons[std::size_t(i)] = kit::AddImage(mark, "Star", "star_empty", {0.5f, 0.5f}, {0, 4}, {74, 74});
    }

    Image* moves = kit::AddImage(menu->TopPanel, "Moves", "circle", {1, 0.5f}, {-30, 4}, {190, 190});
    moves->SetColor({0.36f, 0.62f, 1.0f, 1});
    GameObject* movesNumber = kit::Node(moves->gameObject(), "Number", {0.5f, 0.5f}, {0, 14}, {170, 100});
    menu->MovesLabel = Label(movesNumber, "0", 86);
    GameObject* movesCaption = kit::Node(moves->gameObject(), "Caption", {0.5f, 0}, {0, 22}, {170, 44});
    Label(movesCaption, "Moves", 34);

    // Boosters: two at each side of the launcher, which sits at the bottom centre. The row hides
    // while a booster is armed.
    menu->HolderBoosterGroup = kit::FillNode(root, "HolderBoosterGroup");
    const float xs[InGameMenu::kBoosterCount] = {100, 270, 810, 980};
    const auto& catalogue = GameConfig::Values().BoosterConfig.Boosters;
    for (int i = 0; i < InGameMenu::kBoosterCount; ++i) {
        InGameMenu::Booster& b = menu->Boosters[std::size_t(i)];
        if (std::size_t(i) < catalogue.size()) {
            // The slot keeps its own copy of the entry; later code reads the unlock level, meter
            // size and type from it.
            b.config = catalogue[std::size_t(i)];
        } else {
            engine::Log::Warning("in-level display: the booster catalogue has no entry {}", i);
            // The slot still needs a type for its name and for matching stock changes, so it is
            // numbered from its position: slot 0 gets type 1.
            b.config.Type = BoosterType(i + 1);
        }
        std::string name = fmt::format("Booster{}", BoosterTypeName(b.config.Type));
        // The table holds button centres, and half the width of 150 is taken off: 100 becomes an
        // offset of 25, and 980 becomes 905.
        b.button = IconButton(menu->HolderBoosterGroup, name, "booster_ring", {0, 0}, {xs[i] - 75, 60}, {150, 150});
        b.root = b.button->gameObject();
        Image* meter = kit::AddImage(b.root, "Meter", "circle", {0.5f, 0.5f}, {0, 0}, {128, 128}, ImageType::Filled);
        meter->SetFillMethod(engine::ui::FillMethod::Radial360);
        meter->SetColor(kMeter);
        meter->SetFillAmount(0);
        b.meter = meter;
        kit::AddImage(b.root, "Icon", kBoosterIcons[i], {0.5f, 0.5f}, {0, 0}, {92, 92});
        Image* badge = kit::AddImage(b.root, "Badge", "badge", {1, 1}, {10, 10}, {64, 64});
        b.badge = badge->gameObject();
        b.stock = Label(b.badge, "0", 36);
        Image* infinite = kit::AddImage(b.root, "Infinite", "badge", {1, 1}, {10, 10}, {64, 64});
        infinite->SetColor({0.55f, 1.0f, 0.6f, 1});
        Label(infinite->gameObject(), "\u221E", 40);
        b.infiniteBadge = infinite->gameObject();
        b.infiniteBadge->SetActive(false);
        b.lock = kit::AddImage(b.root, "Lock", "icon_lock", {0.5f, 0.5f}, {0, 0}, {84, 84})->gameObject();
        // The index is captured by value because the loop variable is gone when the click comes.
        // Listeners hear of the tap first, even if TapBooster then refuses it.
        b.button->OnClick().Add([self, i] {
            if (auto* m = self.Get()) {
                m->OnBoosterTapped.Invoke(i);
                m->TapBooster(i);
            }
        });
    }

    // Cancel takes a paid booster back; it stands where the right-hand boosters were.
    Button* cancel = IconButton(root, "Cancel", "button_red", {1, 0}, {-40, 75}, {300, 120});
    GameObject* cancelText = kit::Node(cancel->gameObject(), "Text", {0.5f, 0.5f}, {0, 6}, {280, 90});
    Label(cancelText, "Cancel", 56);
    cancel->OnClick().Add([self] {
        if (auto* m = self.Get()) m->Cancel();
    });
    menu->ButtonCancel = cancel;
    cancel->gameObject()->SetActive(false);

    // The three-moves offer waits at the right, above the boosters and out of the aim.
    Button* three = IconButton(root, "ThreeMoves", "button_green", {1, 0}, {-24, 250}, {230, 120});
    kit::AddImage(three->gameObject(), "Video", "icon_video", {0, 0.5f}, {16, 4}, {64, 64});
    GameObject* threeText = kit::Node(three->gameObject(), "Text", {1, 0.5f}, {-14, 6}, {140, 80});
    Label(threeText, "+3", 60);
    three->OnClick().Add([self] {
        if (auto* m = self.Get()) m->OnThreeMovesTapped.Invoke();
    });
    menu->ThreeMovesButton = three->gameObject();
    menu->ThreeMovesButton->SetActive(false);

    // Banners in the middle of the board, over it for a moment.
    menu->ReadyBanner = Banner(root, "ReadyBanner", "Ready?", {0, 60}, {760, 200}, 96);
    // Banner returns its plate hidden, but a level opens with this one showing.
    menu->ReadyBanner->SetActive(true);
    menu->ComboBanner = Banner(root, "ComboBanner", "Combo\nx2", {0, 260}, {520, 220}, 70);
    menu->ComboText = menu->ComboBanner->GetComponentInChildren<OutlinedText>();
    menu->ClearBanner = Banner(root, "ClearBanner", "Bubbles Clear!", {0, 120}, {860, 200}, 88);
    // A full meter says which free shot is ready.
    menu->BeamShotText = Banner(root, "BeamShotText", "Laser charged!", {0, -260}, {760, 170}, 70);
    menu->BubbleDropText = Banner(root, "BubbleDropText", "Bomb charged!", {0, -260}, {760, 170}, 70);
    Image* skip = kit::AddImage(root, "SkipBanner", "", {0.5f, 0}, {0, 330}, {560, 90});
    skip->SetColor({0.06f, 0.04f, 0.16f, 0.45f});
    skip->SetRaycastTarget(true);
    auto* skipButton = skip->gameObject()->AddComponent<Button>();
    skipButton->SetTargetGraphic(skip);
    Label(skip->gameObject(), "Tap to skip", 50);
    skipButton->OnClick().Add([self] {
        if (auto* m = self.Get()) m->TapSkip();
    });
    menu->SkipBanner = skip->gameObject();
    menu->SkipBanner->SetActive(false);

    // The boosters start out padlocked; UpdateBoosterUi opens them once the saved data can be
    // read.
    for (int i = 0; i < InGameMenu::kBoosterCount; ++i) menu->SetBoosterUnlocked(i, false);
    // Gives marks_ its three entries before any score arrives, since RefreshStars indexes all
    // three. The zeros count as unset marks, so no star lights.
    menu->SetStarMarks({0, 0, 1});
    return root;
}

}  // namespace

void InGameMenu::Register() { RegisterMenu(GlobalInfo::UIMenuInGame, BuildInGameMenu); }

// Fills in the display and the flow and returns the other services as they came. A menu moved to
// another flow first tells the old one to drop it, so that two flows do not drive one display.
BoardServices InGameMenu::Wire(InGameMenu& menu, LevelFlow& flow, BoardServices services) {
    services.hud = &menu;
    services.flow = &flow;
    if (menu.flow_ && menu.flow_ != &flow) menu.flow_->SetDisplay(nullptr);
    menu.flow_ = &flow;
    flow.SetDisplay(&menu);
    return services;
}

void InGameMenu::TapSkip() {
    // Listeners are told before the flow acts on the skip.
    OnSkipTapped.Invoke();
    if (flow_) flow_->OnSkipFinish();
}

void InGameMenu::OnFlowDetached(LevelFlow& flow) {
    // A flow that was already replaced must not cut the link to its successor, so only the current
    // one is cleared.
    if (flow_ == &flow) flow_ = nullptr;
}

void InGameMenu::OnDestroy() {
    if (LevelFlow* flow = flow_) {
        // The link is cleared before the flow is told, so a call back into OnFlowDetached would
        // find nothing left to undo.
        flow_ = nullptr;
        flow->SetDisplay(nullptr);
    }
    BaseUIMenu::OnDestroy();
}

void InGameMenu::ShowLevel(const LevelManager& board) {
    SetLevel(board.LevelView());
    SetStarMarks(board.StarScore);
    SetMoves(board.MoveLeft);
    SetScore(LevelManager::Score());
}

void InGameMenu::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    // Puts the banners back to the start of a level, since the menu object can be opened again
    // with the last level's "Clear" banner still on.
    if (ReadyBanner) ReadyBanner->SetActive(true);
    if (ClearBanner) ClearBanner->SetActive(false);
    if (SkipBanner) SkipBanner->SetActive(false);
    if (ComboBanner) ComboBanner->SetActive(false);
    SetScore(LevelManager::Score());
}

void InGameMenu::OnEnable() {
    BaseUIMenu::OnEnable();
    // Each handler is registered with this menu as owner, and OnDisable removes them by that
    // owner. The pairs must match, or enabling the menu again would add a second set of handlers.
    LevelManager::OnScoreChanged.Add([this] { SetScore(LevelManager::Score()); }, this);
    LevelManager::OnLevelLoaded.Add(
        [this] {
            // The level's numbers are shown first, then the boosters are emptied and read again
            // for the new level.
            if (LevelManager::IsInstanceValid()) ShowLevel(*LevelManager::I());
            ResetForLevel();
        },
        this);
    LevelManager::OnShotBooster.Add([this] { OnShotBooster(); }, this);
    GameData::OnBoosterChanged.Add([this](BoosterType type) { OnBoosterChanged(type); }, this);
    if (LevelManager::IsInstanceValid()) ShowLevel(*LevelManager::I());
    // Stock may have changed while the display was hidden (a purchase between levels).
    for (int i = 0; i < kBoosterCount; ++i) UpdateBoosterUi(i);
}

void InGameMenu::OnDisable() {
    LevelManager::OnScoreChanged.RemoveOwner(this);
    LevelManager::OnLevelLoaded.RemoveOwner(this);
    LevelManager::OnShotBooster.RemoveOwner(this);
    GameData::OnBoosterChanged.RemoveOwner(this);
    BaseUIMenu::OnDisable();
}

// ---- top panel ----------------------------------------------------------------------------------

void InGameMenu::SetLevel(int levelView) {
    if (LevelText) LevelText->SetText(fmt::format("Level {}", levelView));
}

void InGameMenu::SetScore(int score) {
    // The score is stored even when the label is missing, because the stars and the bar are worked
    // out from it.
    score_ = score;
    if (ScoreLabel) ScoreLabel->SetText(Utility::GroupThousands(score));
    RefreshStars();
}

void InGameMenu::SetStarMarks(const std::vector<int>& marks) {
    marks_ = marks;
    // The rest of the display indexes three marks, so a shorter list is padded with zeros and a
    // longer one is cut.
    marks_.resize(3, 0);
    // The only place where reached stars are forgotten: a score that drops within a level does not
    // take one back.
    starState_ = {};
    for (engine::ui::Image* icon : StarIcons)
        if (icon) icon->SetSprite(engine::Art::Sprite("star_empty"));
    // The third mark is the full length of the bar. The minimum of 1 keeps the division valid when
    // it is 0.
    const float top = float(std::max(1, marks_[2]));
    for (std::size_t i = 0; i < 3; ++i) {
        if (!StarMarks[i]) continue;
        // With marks 1000, 2000 and 4000 the shares are 0.25, 0.5 and 1, so the marks stand at x =
        // 133, 260 and 514.
        float x = 6 + 508 * std::clamp(float(marks_[i]) / top, 0.0f, 1.0f);
        engine::ui::RectOf(StarMarks[i])->Place({0, 0.5f}, {x, 0}, {1, 1});
    }
    RefreshStars();
}

// Works out the bar's target and starts the show for stars newly reached. starState_ remembers
// which have been handled, so repeated score changes do not play a star twice.
void InGameMenu::RefreshStars() {
    const float top = float(std::max(1, marks_[2]));
    // The bar eases toward the score (Update); a score of 0 empties it at once.
    starFillTarget_ = std::clamp(float(score_) / top, 0.0f, 1.0f);
    if (score_ <= 0 && StarBar) StarBar->SetFillAmount(0);
    static constexpr std::array<SoundSlot, 3> kArrive{SoundSlot::clear_star1, SoundSlot::clear_star2,
                                                      SoundSlot::clear_star3};
    int lit = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        // A mark of 0 means there is no threshold; without that test a score of 0 would already
        // earn the star.
        bool reached = marks_[i] > 0 && score_ >= marks_[i];
        if (reached && !starState_[i]) {
            // The star counts when it is reached; its mark lights when the flying star arrives.
            starState_[i] = true;
            SoundExt::PlaySound(SoundSlot::play_star1);
            engine::Handle<engine::ui::Image> icon(StarIcons[i]);
            // This may run after a flight, when the display could be gone, so it holds the icon
            // weakly and its own copy of the sound slot.
            auto light = [icon, slot = kArrive[i]] {
                engine::ui::Image* image = icon.Get();
                if (!image) return;
                image->SetSprite(engine::Art::Sprite("star_full"));
                engine::GameObject* g = image->gameObject();
                engine::Tweens::Kill(g);
                // The old tween is stopped and the scale reset first, so an interrupted pulse
                // cannot leave the star enlarged. Two yoyo loops take it to 1.2 and back.
                g->transform().SetLocalScale(1.0f);
                engine::Tweens::Scale(g, 1.2f, 0.2f).SetLoops(2, engine::LoopType::Yoyo);
                SoundExt::PlaySound(slot);
            };
            InGameEffects* effects = effects_.Get();
            // Without effects or a mark to fly to, the star lights at once.
            if (effects && StarMarks[i])
                effects->FlyStarTo(StarMarks[i], light);
            else
                light();
        }
        // Ends as the number of the highest star reached: with the first two reached, lit is 2. It
        // does not wait for the flying star.
        if (starState_[i]) lit = int(i) + 1;
    }
    starsLit_ = lit;
}

float InGameMenu::StarFill() const { return StarBar ? StarBar->FillAmount() : 0; }

void InGameMenu::Update() {
    if (!StarBar) return;
    const float fill = StarBar->FillAmount();
    if (fill == starFillTarget_) return;
    // Closes a share of the remaining gap per frame: with a frame of 0.02 s and a target of 0.5,
    // an empty bar goes to 0.05. The cap of 1 prevents overshoot on frames longer than 0.2 s.
    const float next = fill + (starFillTarget_ - fill) * std::min(1.0f, engine::Time::DeltaTime() * 5.0f);
    // Easing alone only creeps closer, so the last 0.02 is jumped. The exact value also makes the
    // equality test above stop further work.
    StarBar->SetFillAmount(std::abs(next - starFillTarget_) <= 0.02f ? starFillTarget_ : next);
}

void InGameMenu::SetMoves(int moves) {
    // A count below zero is shown as 0.
    if (MovesLabel) MovesLabel->SetText(fmt::format("{}", std::max(0, moves)));
}

void InGameMenu::SetPauseInteractable(bool on) {
    if (PauseButton) PauseButton->SetInteractable(on);
}

void InGameMenu::ShowTopPanel(bool show) {
    if (TopPanel) TopPanel->SetActive(show);
}

void InGameMenu::ShowComboBanner(int count) {
    if (!ComboBanner) return;
    // The hide still waiting from an earlier combo is stopped, or it would cut the new banner
    // short.
    comboHide_.Stop();
    if (ComboText) ComboText->SetText(fmt::format("Combo\nx{}", count));
    // A count of 1 or less is no combo and takes down a banner that is still up.
    ComboBanner->SetActive(count > 1);
    if (count <= 1) return;
    // The banner pops in, stays a moment and goes; it must not hang over the next aim.
    engine::Tweens::Kill(ComboBanner);
    ComboBanner->transform().SetLocalScale(0.3f);
    engine::Tweens::Scale(ComboBanner, 1.0f, 0.2f);
    comboHide_ = StartCoroutine([](engine::GameObject* banner) -> engine::Task {
        co_await engine::WaitSeconds(kComboBannerSeconds);
        banner->SetActive(false);
    }(ComboBanner));
}

// Pops a banner in and hides it after the same time as the combo banner. The wait holds a weak
// handle because the banner may be destroyed meanwhile.
void InGameMenu::ShowTimedBanner(engine::GameObject* banner) {
    if (!banner) return;
    engine::Tweens::Kill(banner);
    banner->SetActive(true);
    banner->transform().SetLocalScale(0.3f);
    engine::Tweens::Scale(banner, 1.0f, 0.2f);
    StartCoroutine([](engine::Handle<engine::GameObject> shown) -> engine::Task {
        co_await engine::WaitSeconds(kComboBannerSeconds);
        if (engine::GameObject* g = shown.Get()) g->SetActive(false);
    }(engine::Handle<engine::GameObject>(banner)));
}

std::string InGameMenu::MovesText() const { return MovesLabel ? MovesLabel->GetText() : std::string(); }
std::string InGameMenu::ScoreText() const { return ScoreLabel ? ScoreLabel->GetText() : std::string(); }

bool InGameMenu::IsBannerShown(const std::string& name) const {
    const GameObject* g = name == "Ready"        ? ReadyBanner
                          : name == "Combo"      ? ComboBanner
                          : name == "Clear"      ? ClearBanner
                          : name == "Skip"       ? SkipBanner
                          : name == "ThreeMoves" ? ThreeMovesButton
                          : name == "BeamShot"   ? BeamShotText
                          : name == "BubbleDrop" ? BubbleDropText
                                                 : nullptr;
    // Reads the object's own active flag, so a banner can count as shown while a parent is hidden.
    // An unknown name gives false.
    return g && g->ActiveSelf();
}

// ---- boosters -----------------------------------------------------------------------------------

void InGameMenu::SetBoosterUnlocked(int index, bool unlocked) {
    if (index < 0 || index >= kBoosterCount) return;
    // Does not recompute canUse, so when both values are set by hand the lock must come before the
    // stock.
    Boosters[std::size_t(index)].unlocked = unlocked;
    RefreshBooster(index);
}

void InGameMenu::SetBoosterStock(int index, int stock) {
    if (index < 0 || index >= kBoosterCount) return;
    Booster& b = Boosters[std::size_t(index)];
    b.count = std::max(0, stock);
    // Negative stock counts as 0, and stock on a locked booster cannot be used.
    b.canUse = b.count > 0 && b.unlocked;
    RefreshBooster(index);
}

bool InGameMenu::IsBoosterUnlocked(int index) const {
    return index >= 0 && index < kBoosterCount && Boosters[std::size_t(index)].unlocked;
}

bool InGameMenu::IsBoosterFree(int index) const {
    return IsBoosterUnlocked(index) && Boosters[std::size_t(index)].free;
}

bool InGameMenu::IsBoosterInfinite(int index) const {
    return index >= 0 && index < kBoosterCount && Boosters[std::size_t(index)].infinite;
}

bool InGameMenu::CanArmBooster(int index) const {
    if (index < 0 || index >= kBoosterCount) return false;
    const Booster& b = Boosters[std::size_t(index)];
    // A free use needs no stock, so it is enough on its own.
    return b.free || b.canUse;
}

// The effects are held weakly; the calls below that pass through to them do nothing when there are
// none.
void InGameMenu::SetEffects(InGameEffects* effects) { effects_.Reset(effects); }

void InGameMenu::CollectToBomb(engine::Vec2 world, const std::string& sprite) {
    if (InGameEffects* e = effects_.Get()) e->CollectToBomb(world, sprite);
}

void InGameMenu::ShowScore(engine::Vec2 world, int score) {
    if (InGameEffects* e = effects_.Get()) e->ShowScore(world, score);
}

void InGameMenu::ShowMoveChange(engine::Vec2 world, int amount, bool atLauncher) {
    if (InGameEffects* e = effects_.Get()) e->ShowMoveChange(world, amount, atLauncher);
}

void InGameMenu::ShowDropCompliment(engine::Vec2 world, int index, int score) {
    if (InGameEffects* e = effects_.Get()) e->ShowDropCompliment(world, index, score);
}

void InGameMenu::ShowPopBurst(engine::Vec2 world, engine::Color colour) {
    if (InGameEffects* e = effects_.Get()) e->ShowPopBurst(world, colour);
}

void InGameMenu::AddBoosterCharge(int index, int units) {
    if (!IsBoosterUnlocked(index) || units <= 0) return;
    // Balls still flying to the button after the level ended charge nothing.
    if (LevelManager* board = LevelManager::I(); board && !board->IsPlaying) return;
    Booster& b = Boosters[std::size_t(index)];
    // The surplus is lost: with a meter of 20, a charge of 18 plus 5 units stops at 20.
    b.charge = std::min(MeterMax(index), b.charge + units);
    if (b.charge >= MeterMax(index))
        SetBoosterFree(index);
    else
        RefreshBooster(index);
    // Comes after the charge is stored, because the tutorial is chosen by the new value.
    ShowChargeTutorial(index);
}

int InGameMenu::MeterMax(int index) const {
    if (index < 0 || index >= kBoosterCount) return 1;
    // Never below 1, because RefreshBooster divides by it and a slot without a catalogue entry may
    // carry no useful value.
    return std::max(1, Boosters[std::size_t(index)].config.CollectValue);
}

// Shows the laser or bomb lesson while its meter fills on the level that unlocks it.
// IsTutorialCollected limits this to one lesson per board state, and it is set even when no
// tutorial object exists.
void InGameMenu::ShowChargeTutorial(int index) {
    LevelManager* board = LevelManager::I();
    if (!board || board->IsTutorialCollected) return;
    if (LevelManager::PlayingMode == PlayingMode::Challenge || LevelManager::PlayingMode == PlayingMode::SpecialLevel)
        return;
    const Booster& b = Boosters[std::size_t(index)];
    // LevelIndex counts from zero and LevelUnlock from one: index 11 matches an unlock level of
    // 12.
    if (board->LevelIndex + 1 != b.config.LevelUnlock) return;
    InGameTutorial* tutorial = InGameTutorial::I();
    if (b.config.Type == BoosterType::Laser && b.charge == 1) {
        board->IsTutorialCollected = true;
        if (tutorial) tutorial->ShowLaserTutorial();
    } else if (b.config.Type == BoosterType::Bomb && b.charge == 10) {
        board->IsTutorialCollected = true;
        if (tutorial) tutorial->ShowBombTutorial();
    }
}

void InGameMenu::SetBoosterFree(int index) {
    if (index < 0 || index >= kBoosterCount) return;
    Booster& b = Boosters[std::size_t(index)];
    // A booster that is already free stops here, so tracking, banner and sound happen once per
    // filled meter.
    if (b.free) return;
    b.free = true;
    if (LevelManager* board = LevelManager::I()) board->Tracking().BoosterCharged(b.config.Type, int(board->Board().Balls().size()));
    if (b.config.Type == BoosterType::Laser) ShowTimedBanner(BeamShotText);
    if (b.config.Type == BoosterType::Bomb) ShowTimedBanner(BubbleDropText);
    if (SoundController::IsInstanceValid()) SoundExt::PlaySoundOne(SoundSlot::charging_Booster_max, 0.1f);
    RefreshBooster(index);
}

// Clears the slot without drawing it and without checking the index; callers pass a valid one and
// refresh afterwards.
void InGameMenu::ResetBoosterItem(int index) {
    Booster& b = Boosters[std::size_t(index)];
    b.charge = 0;
    b.free = false;
}

void InGameMenu::ResetBoosterMeter(int index) {
    if (index < 0 || index >= kBoosterCount) return;
    ResetBoosterItem(index);
    RefreshBooster(index);
    // A spent free use shows the stock again (and, at its unlock level, the next free one).
    UpdateBoosterUi(index);
}

int InGameMenu::BoosterCharge(int index) const {
    return index >= 0 && index < kBoosterCount ? Boosters[std::size_t(index)].charge : 0;
}

// Rebuilds a slot from the saved data: stock, lock, pre-play choice and the free use at its unlock
// level. Until the data is loaded the slot stays as it was. The charge is not touched.
void InGameMenu::UpdateBoosterUi(int index) {
    if (index < 0 || index >= kBoosterCount) return;
    GameData* data = GameData::I();
    if (!data || !data->IsLoaded()) return;
    Booster& b = Boosters[std::size_t(index)];
    const BoosterType type = b.config.Type;
    const BoosterDataSave* stock = nullptr;
    for (const BoosterDataSave& s : data->Data.Boosters)
        if (s.Type == type) {
            stock = &s;
            break;
        }
    // A type with no saved record counts as an empty stock.
    const int amount = stock ? std::max(0, stock->Amount) : 0;
    const int unlockLevel = b.config.LevelUnlock;
    const LevelManager* board = LevelManager::I();
    const int levelView = board ? board->LevelView() : 0;
    // In Challenge mode, or with an unlock level of 1 or less, the booster is open without looking
    // at the saved levels. This also keeps the subtraction below from going under zero.
    bool open = LevelManager::PlayingMode == PlayingMode::Challenge || unlockLevel <= 1;
    if (!open && std::size_t(unlockLevel - 1) < data->Data.Levels.size())
        open = data->Data.Levels[std::size_t(unlockLevel - 1)].IsUnlocked;
    b.count = amount;
    b.canUse = amount > 0 && open;
    b.prePlay = false;
    b.infinite = false;
    bool look = open;
    const bool choosable = type == BoosterType::Rainbow || type == BoosterType::Thunder;
    if (choosable && IsNewBoosterUi()) {
        // Chosen before the level, never taken from the stock in play.
        bool chosen = type == BoosterType::Thunder ? LevelManager::UseThunderPrePlay : LevelManager::UseRainbowPrePlay;
        b.prePlay = chosen;
        // For these two the stock no longer decides: they are usable if chosen before the level,
        // or on the level that introduces them. Otherwise the padlock shows, even with stock left.
        b.canUse = (open && chosen) || levelView == unlockLevel;
        look = b.canUse;
    }
    b.unlocked = look;
    if (choosable && levelView == unlockLevel) {
        // Free from the start at the level that brings it.
        b.infinite = true;
        SetBoosterFree(index);
    }
    // Still needed after SetBoosterFree, which returns without drawing when the slot was free
    // already.
    RefreshBooster(index);
}

void InGameMenu::RefreshBooster(int index) {
    Booster& b = Boosters[std::size_t(index)];
    // A charge of 5 out of 20 fills a quarter. A free use shows a full meter whatever the charge,
    // as it can be granted with nothing collected.
    float fill = b.free ? 1.0f : float(b.charge) / float(MeterMax(index));
    if (b.meter) b.meter->SetFillAmount(fill);
    if (b.lock) b.lock->SetActive(!b.unlocked);
    // A free use shows no badge; the pre-play choice shows as one.
    bool badge = b.unlocked && !b.free;
    if (b.badge) b.badge->SetActive(badge);
    if (b.infiniteBadge) b.infiniteBadge->SetActive(b.unlocked && b.infinite);
    // A pre-play choice reads "1", a stock of 3 reads "3", and an empty stock reads "+".
    if (b.stock) b.stock->SetText(b.prePlay ? std::string("1") : b.count > 0 ? fmt::format("{}", b.count) : std::string("+"));
    // Follows the lock, not the stock: a booster with none left must stay tappable so that
    // TapBooster can open the sell popup.
    if (b.button) b.button->SetInteractable(b.unlocked);
}

// Empties charges and free uses without reading the saved data, so unlike ResetForLevel it does
// not grant the free use of an unlock level.
void InGameMenu::ResetBoosters() {
    for (int i = 0; i < kBoosterCount; ++i) {
        ResetBoosterItem(i);
        RefreshBooster(i);
    }
}

void InGameMenu::ResetForLevel() {
    ShowBoosterRow(true);
    for (int i = 0; i < kBoosterCount; ++i) {
        ResetBoosterItem(i);
        // Runs after the reset, because it may grant a free use that the reset would wipe out.
        UpdateBoosterUi(i);
        // Covers the case where UpdateBoosterUi left early for lack of loaded data and the emptied
        // meter was not drawn.
        RefreshBooster(i);
    }
}

void InGameMenu::ShowBoosterRow(bool show) {
    if (HolderBoosterGroup) HolderBoosterGroup->SetActive(show);
    // The row and Cancel exclude each other here. Hiding the row does not show Cancel; TapBooster
    // decides that.
    if (show && ButtonCancel) ButtonCancel->gameObject()->SetActive(false);
}

bool InGameMenu::IsBoosterRowShown() const { return HolderBoosterGroup && HolderBoosterGroup->ActiveSelf(); }
bool InGameMenu::IsCancelShown() const { return ButtonCancel && ButtonCancel->gameObject()->ActiveSelf(); }

// Arms a booster, takes it back, or offers it for sale. Taps are ignored unless the board is idle
// and can be played.
void InGameMenu::TapBooster(int index) {
    if (index < 0 || index >= kBoosterCount) return;
    LevelManager* board = LevelManager::I();
    if (!board || board->BoardState != BoardState::None || !board->CanPlay) return;
    // A tap during the tutorial ends it; only a free booster goes on to be armed (unless the
    // tutorial's end already armed this one for the player).
    if (InGameTutorial::IsShown()) {
        InGameTutorial::I()->HideTutorial();
        if (!Boosters[std::size_t(index)].free || (board->IsBoosterArmed() && currentBooster_ == index)) return;
    }
    if (SoundController::IsInstanceValid()) SoundExt::PlaySound(SoundSlot::common_button);
    Booster& b = Boosters[std::size_t(index)];
    // currentBooster_ keeps its value after a booster is fired or cancelled, so it means something
    // only while the board reports one armed.
    if (board->IsBoosterArmed() && currentBooster_ == index) {
        Cancel();
        return;
    }
    if (CanArmBooster(index)) {
        if (!board->IsPlaying) return;
        // A different booster may still be armed; it is removed before the new one is spawned.
        if (board->IsBoosterArmed()) board->RemoveBooster();
        if (!board->SpawnBooster(b.config)) {
            // Spawning can fail after the earlier booster was removed, so the row is brought back
            // for another choice.
            ShowBoosterRow(true);
            return;
        }
        currentBooster_ = index;
        ShowBoosterRow(false);
        // A free booster cannot be taken back: it is used or kept until fired.
        if (ButtonCancel) ButtonCancel->gameObject()->SetActive(!b.free);
        return;
    }
    // The padlock says the booster is not there yet: nothing to sell either.
    if (!b.unlocked) return;
    engine::Handle<InGameMenu> self(this);
    // The purchase may finish after this menu is gone, so the callback holds a weak handle. On
    // success the slot reads its new stock.
    std::function<void()> onBuySucceed = [self, index] {
        if (InGameMenu* m = self.Get()) m->UpdateBoosterUi(index);
    };
    // Reached by an unlocked booster that is neither free nor in stock. The popup receives a
    // pointer to this slot's config, not a copy, so it depends on this menu staying alive.
    CanvasManager::Push(std::string(kSellBoosterPopup),
                        UIParams{UIParamList{std::any(&b.config), std::any(true), std::any(std::move(onBuySucceed))}});
}

void InGameMenu::Cancel() {
    if (LevelManager* board = LevelManager::I()) board->RemoveBooster();
    if (ButtonCancel) ButtonCancel->gameObject()->SetActive(false);
    ShowBoosterRow(true);
}

// The booster has already been fired, so unlike Cancel nothing is taken off the board; only the
// buttons change back.
void InGameMenu::OnShotBooster() {
    if (ButtonCancel) ButtonCancel->gameObject()->SetActive(false);
    ShowBoosterRow(true);
}

void InGameMenu::OnBoosterChanged(BoosterType type) {
    for (int i = 0; i < kBoosterCount; ++i)
        if (Boosters[std::size_t(i)].config.Type == type) {
            UpdateBoosterUi(i);
            // Stops at the first match, since a type is expected in one slot only.
            return;
        }
}

void InGameMenu::ShowThreeMovesButton() {
    if (ThreeMovesButton) ThreeMovesButton->SetActive(true);
}

void InGameMenu::HideThreeMovesButton() {
    if (ThreeMovesButton) ThreeMovesButton->SetActive(false);
}

// ---- banners --------------------------------------------------------------------------------

void InGameMenu::HideReadyBanner() {
    if (ReadyBanner) ReadyBanner->SetActive(false);
}

// Clears away the combo banner and the three-moves offer before announcing the cleared board. The
// clear banner then stays until Init hides it.
void InGameMenu::ShowPreComplete() {
    if (ComboBanner) ComboBanner->SetActive(false);
    if (ThreeMovesButton) ThreeMovesButton->SetActive(false);
    if (ClearBanner) ClearBanner->SetActive(true);
}

void InGameMenu::ShowSkipBanner(bool show) {
    if (SkipBanner) SkipBanner->SetActive(show);
}

}  // namespace game
