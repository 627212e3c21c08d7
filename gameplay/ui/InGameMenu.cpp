#include "gameplay/ui/InGameMenu.h"

#include "app/GlobalInfo.h"
#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/PopupKit.h"
#include "framework/widgets/UIButtonScaleOnTouch.h"
#include "gameplay/board/LevelManager.h"

#include <fmt/format.h>

#include <algorithm>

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

const char* const kBoosterIcons[InGameMenu::kBoosterCount] = {"icon_bomb", "icon_rainbow", "icon_thunder",
                                                              "icon_laser"};

OutlinedText* Label(GameObject* parent, std::string_view text, float size, Color top = kWhite, Color bottom = kCream,
                    Color outline = kit::kNavy) {
    return kit::AddLabel(parent, "", text, size, top, bottom, outline, 6);
}

Button* IconButton(GameObject* parent, std::string name, std::string_view sprite, Vec2 anchor, Vec2 pos, Vec2 size) {
    Image* image = kit::AddImage(parent, std::move(name), sprite, anchor, pos, size);
    image->SetRaycastTarget(true);
    GameObject* g = image->gameObject();
    auto* button = g->AddComponent<Button>();
    button->SetTargetGraphic(image);
    g->AddComponent<UIButtonScaleOnTouch>();
    return button;
}

GameObject* Banner(GameObject* root, std::string name, std::string_view text, Vec2 pos, Vec2 size, float font) {
    Image* plate = kit::AddImage(root, std::move(name), "panel_header", {0.5f, 0.5f}, pos, size, ImageType::Sliced);
    Label(plate->gameObject(), text, font, kGold, kGoldDeep, kit::kRibbonInk);
    plate->gameObject()->SetActive(false);
    return plate->gameObject();
}

GameObject* BuildInGameMenu(engine::Scene& scene, GameObject* parent) {
    auto* menu = CreateMenuRoot<InGameMenu>(scene, parent, "InGameMenu", eUILayer::Menu);
    GameObject* root = menu->gameObject();
    engine::Handle<InGameMenu> self(menu);

    // Top panel: pause, level and moves at the sides, the score and its star bar in the middle.
    Image* top = kit::AddImage(root, "TopPanel", "panel_header", {0.5f, 1}, {0, -24}, {1050, 250}, ImageType::Sliced);
    menu->TopPanel = top->gameObject();
    menu->PauseButton = IconButton(menu->TopPanel, "Pause", "button_blue", {0, 0.5f}, {34, 6}, {150, 150});
    kit::AddImage(menu->PauseButton->gameObject(), "Icon", "icon_pause", {0.5f, 0.5f}, {0, 6}, {84, 84});
    menu->PauseButton->OnClick().Add([self] {
        if (auto* m = self.Get()) m->OnPauseTapped.Invoke();
    });

    GameObject* level = kit::Node(menu->TopPanel, "Level", {0.5f, 1}, {0, -22}, {420, 64});
    menu->LevelText = Label(level, "Level 1", 50);
    GameObject* score = kit::Node(menu->TopPanel, "Score", {0.5f, 0.5f}, {0, 8}, {460, 84});
    menu->ScoreLabel = Label(score, "0", 76, kWhite, kCream, kit::kNavy);

    Image* barBack = kit::AddImage(menu->TopPanel, "StarBar", "bar_bg", {0.5f, 0}, {0, 36}, {520, 44}, ImageType::Sliced);
    Image* fill = kit::AddImage(barBack->gameObject(), "Fill", "bar_fill", {0, 0.5f}, {6, 0}, {508, 32}, ImageType::Filled);
    fill->SetFillMethod(engine::ui::FillMethod::Horizontal);
    fill->SetFillAmount(0);
    menu->StarBar = fill;
    for (int i = 0; i < 3; ++i) {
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

    // Boosters: two at each side of the launcher, which sits at the bottom centre.
    const float xs[InGameMenu::kBoosterCount] = {100, 270, 810, 980};
    for (int i = 0; i < InGameMenu::kBoosterCount; ++i) {
        InGameMenu::Booster& b = menu->Boosters[std::size_t(i)];
        b.button = IconButton(root, fmt::format("Booster{}", i), "booster_ring", {0, 0}, {xs[i] - 75, 60}, {150, 150});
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
        b.lock = kit::AddImage(b.root, "Lock", "icon_lock", {0.5f, 0.5f}, {0, 0}, {84, 84})->gameObject();
        b.button->OnClick().Add([self, i] {
            if (auto* m = self.Get()) m->OnBoosterTapped.Invoke(i);
        });
    }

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
    menu->ReadyBanner->SetActive(true);
    menu->ComboBanner = Banner(root, "ComboBanner", "Combo\nx2", {0, 260}, {520, 220}, 70);
    menu->ComboText = menu->ComboBanner->GetComponentInChildren<OutlinedText>();
    menu->ClearBanner = Banner(root, "ClearBanner", "Bubbles Clear!", {0, 120}, {860, 200}, 88);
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

    for (int i = 0; i < InGameMenu::kBoosterCount; ++i) menu->SetBoosterUnlocked(i, false);
    menu->SetStarMarks({0, 0, 1});
    return root;
}

}  // namespace

void InGameMenu::Register() { RegisterMenu(GlobalInfo::UIMenuInGame, BuildInGameMenu); }

BoardServices InGameMenu::Wire(InGameMenu& menu, LevelFlow& flow, BoardServices services) {
    services.hud = &menu;
    services.flow = &flow;
    if (menu.flow_ && menu.flow_ != &flow) menu.flow_->SetDisplay(nullptr);
    menu.flow_ = &flow;
    flow.SetDisplay(&menu);
    return services;
}

void InGameMenu::TapSkip() {
    OnSkipTapped.Invoke();
    if (flow_) flow_->OnSkipFinish();
}

void InGameMenu::OnFlowDetached(LevelFlow& flow) {
    if (flow_ == &flow) flow_ = nullptr;
}

void InGameMenu::OnDestroy() {
    if (LevelFlow* flow = flow_) {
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
    if (ReadyBanner) ReadyBanner->SetActive(true);
    if (ClearBanner) ClearBanner->SetActive(false);
    if (SkipBanner) SkipBanner->SetActive(false);
    if (ComboBanner) ComboBanner->SetActive(false);
    SetScore(LevelManager::Score());
}

void InGameMenu::OnEnable() {
    BaseUIMenu::OnEnable();
    LevelManager::OnScoreChanged.Add([this] { SetScore(LevelManager::Score()); }, this);
    LevelManager::OnLevelLoaded.Add(
        [this] {
            if (LevelManager::IsInstanceValid()) ShowLevel(*LevelManager::I());
        },
        this);
    if (LevelManager::IsInstanceValid()) ShowLevel(*LevelManager::I());
}

void InGameMenu::OnDisable() {
    LevelManager::OnScoreChanged.RemoveOwner(this);
    LevelManager::OnLevelLoaded.RemoveOwner(this);
    BaseUIMenu::OnDisable();
}

// ---- top panel ----------------------------------------------------------------------------------

void InGameMenu::SetLevel(int levelView) {
    if (LevelText) LevelText->SetText(fmt::format("Level {}", levelView));
}

void InGameMenu::SetScore(int score) {
    score_ = score;
    if (ScoreLabel) ScoreLabel->SetText(fmt::format("{}", score));
    RefreshStars();
}

void InGameMenu::SetStarMarks(const std::vector<int>& marks) {
    marks_ = marks;
    marks_.resize(3, 0);
    const float top = float(std::max(1, marks_[2]));
    for (std::size_t i = 0; i < 3; ++i) {
        if (!StarMarks[i]) continue;
        float x = 6 + 508 * std::clamp(float(marks_[i]) / top, 0.0f, 1.0f);
        engine::ui::RectOf(StarMarks[i])->Place({0, 0.5f}, {x, 0}, {1, 1});
    }
    RefreshStars();
}

void InGameMenu::RefreshStars() {
    const float top = float(std::max(1, marks_[2]));
    if (StarBar) StarBar->SetFillAmount(float(score_) / top);
    int lit = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        bool on = marks_[i] > 0 && score_ >= marks_[i];
        if (on) lit = int(i) + 1;
        if (StarIcons[i]) StarIcons[i]->SetSprite(engine::Art::Sprite(on ? "star_full" : "star_empty"));
    }
    starsLit_ = lit;
}

float InGameMenu::StarFill() const { return StarBar ? StarBar->FillAmount() : 0; }

void InGameMenu::SetMoves(int moves) {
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
    if (ComboText) ComboText->SetText(fmt::format("Combo\nx{}", count));
    ComboBanner->SetActive(count > 1);
}

std::string InGameMenu::MovesText() const { return MovesLabel ? MovesLabel->GetText() : std::string(); }
std::string InGameMenu::ScoreText() const { return ScoreLabel ? ScoreLabel->GetText() : std::string(); }

bool InGameMenu::IsBannerShown(const std::string& name) const {
    const GameObject* g = name == "Ready"        ? ReadyBanner
                          : name == "Combo"      ? ComboBanner
                          : name == "Clear"      ? ClearBanner
                          : name == "Skip"       ? SkipBanner
                          : name == "ThreeMoves" ? ThreeMovesButton
                                                 : nullptr;
    return g && g->ActiveSelf();
}

// ---- boosters -----------------------------------------------------------------------------------

void InGameMenu::SetBoosterUnlocked(int index, bool unlocked) {
    if (index < 0 || index >= kBoosterCount) return;
    Boosters[std::size_t(index)].unlocked = unlocked;
    RefreshBooster(index);
}

void InGameMenu::SetBoosterStock(int index, int stock) {
    if (index < 0 || index >= kBoosterCount) return;
    Boosters[std::size_t(index)].count = std::max(0, stock);
    RefreshBooster(index);
}

bool InGameMenu::IsBoosterUnlocked(int index) const {
    return index >= 0 && index < kBoosterCount && Boosters[std::size_t(index)].unlocked;
}

bool InGameMenu::IsBoosterFree(int index) const {
    return IsBoosterUnlocked(index) && Boosters[std::size_t(index)].charge >= kMeterUnits;
}

void InGameMenu::AddBoosterCharge(int index, int units) {
    if (!IsBoosterUnlocked(index) || units <= 0) return;
    Booster& b = Boosters[std::size_t(index)];
    b.charge = std::min(kMeterUnits, b.charge + units);
    RefreshBooster(index);
}

void InGameMenu::ResetBoosterMeter(int index) {
    if (index < 0 || index >= kBoosterCount) return;
    Boosters[std::size_t(index)].charge = 0;
    RefreshBooster(index);
}

int InGameMenu::BoosterCharge(int index) const {
    return index >= 0 && index < kBoosterCount ? Boosters[std::size_t(index)].charge : 0;
}

void InGameMenu::RefreshBooster(int index) {
    Booster& b = Boosters[std::size_t(index)];
    if (b.meter) b.meter->SetFillAmount(float(b.charge) / float(kMeterUnits));
    if (b.lock) b.lock->SetActive(!b.unlocked);
    if (b.badge) b.badge->SetActive(b.unlocked);
    if (b.stock) b.stock->SetText(b.count > 0 ? fmt::format("{}", b.count) : std::string("+"));
    if (b.button) b.button->SetInteractable(b.unlocked);
}

void InGameMenu::ResetBoosters() {
    for (int i = 0; i < kBoosterCount; ++i) RefreshBooster(i);
}

void InGameMenu::ShowThreeMovesButton() {
    if (ThreeMovesButton) ThreeMovesButton->SetActive(true);
}

// ---- banners --------------------------------------------------------------------------------

void InGameMenu::HideReadyBanner() {
    if (ReadyBanner) ReadyBanner->SetActive(false);
}

void InGameMenu::ShowPreComplete() {
    if (ComboBanner) ComboBanner->SetActive(false);
    if (ThreeMovesButton) ThreeMovesButton->SetActive(false);
    if (ClearBanner) ClearBanner->SetActive(true);
}

void InGameMenu::ShowSkipBanner(bool show) {
    if (SkipBanner) SkipBanner->SetActive(show);
}

}  // namespace game
