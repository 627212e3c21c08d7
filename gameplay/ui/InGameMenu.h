#pragma once
// The in-level heads-up display: the top panel (pause, level, score with its star bar, moves),
// the four booster buttons with their charge meters and stock badges, the banners (ready,
// combo, clear, tap to skip) and the three-moves offer. The middle of the screen and the
// launcher at the bottom centre stay clear for the board drawn behind it.
//
// It is the board's display (IBoardHud) and the level flow's banners (IFlowDisplay).

#include "state/GameConfigTypes.h"
#include "state/GlobalInfo.h"
#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "framework/ui/BaseUIMenu.h"
#include "gameplay/board/BoardServices.h"
#include "gameplay/flow/LevelFlow.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace game {

class InGameEffects;
class LevelManager;
class OutlinedText;

class InGameMenu : public BaseUIMenu, public IBoardHud, public IFlowDisplay {
public:
    static constexpr int kBoosterCount = 4;
    // How long the combo banner stays up.
    static constexpr float kComboBannerSeconds = 1.2f;
    // The sale popup a tap on an unlocked booster without stock opens, with
    // {BoosterConfigItem*, true (opened from the level), std::function<void()> after a purchase}.
    static constexpr std::string_view kSellBoosterPopup = GlobalInfo::UISellBoosterPopup;

    // Registers the "InGameMenu" template (replacing a placeholder).
    static void Register();
    // Makes the menu the board's display and the flow's banners, and sends the skip button to
    // the flow. Returns `services` with the display and the flow filled in, for SetServices.
    static BoardServices Wire(InGameMenu& menu, LevelFlow& flow, BoardServices services);
    // Level number, star marks and moves of the board's level.
    void ShowLevel(const LevelManager& board);

    // ---- the player's taps ----------------------------------------------------------------------
    engine::Event<> OnPauseTapped;
    engine::Event<> OnSkipTapped;
    engine::Event<> OnThreeMovesTapped;
    engine::Event<int> OnBoosterTapped;
    // The tap-to-skip banner was tapped: the wired flow skips the rest of the win sequence.
    void TapSkip();
    // A tap on booster button i: arms its booster (taking back one armed before) when it has stock,
    // a pre-play choice or a free use; opens the sale popup when it is unlocked but has none of
    // them; does nothing while the board is busy or the button is locked.
    void TapBooster(int index);
    // The Cancel button: the armed booster goes back, the booster row comes back.
    void Cancel();

    // ---- what the level shows ------------------------------------------------------------------
    void SetLevel(int levelView);
    void SetScore(int score);
    // The three star thresholds; the bar spans up to the third.
    void SetStarMarks(const std::vector<int>& marks);
    void SetBoosterUnlocked(int index, bool unlocked);
    void SetBoosterStock(int index, int stock);
    // Redraws button i from the player's stock and progress (lock, badge, pre-play choice, the free
    // use at the Rainbow and Thunder unlock level).
    void UpdateBoosterUi(int index);
    // The meter is full (or the booster is free at its unlock level): one use costs nothing.
    void SetBoosterFree(int index);

    // ---- IBoardHud ----------------------------------------------------------------------------
    void SetMoves(int moves) override;
    void SetPauseInteractable(bool on) override;
    void ShowTopPanel(bool show) override;
    void ShowComboBanner(int count) override;
    bool IsBoosterUnlocked(int index) const override;
    bool IsBoosterFree(int index) const override;
    void AddBoosterCharge(int index, int units) override;
    void ResetBoosterMeter(int index) override;
    void ShowThreeMovesButton() override;
    void HideThreeMovesButton() override;
    void Update() override;
    float StarFillTarget() const { return starFillTarget_; }
    // Pops a banner in, and out again a moment later.
    void ShowTimedBanner(engine::GameObject* banner);
    // The in-level effects the board asks for, drawn by the level's effects object.
    void SetEffects(InGameEffects* effects);
    void CollectToBomb(engine::Vec2 world, const std::string& sprite) override;
    void ShowScore(engine::Vec2 world, int score) override;
    void ShowMoveChange(engine::Vec2 world, int amount, bool atLauncher) override;
    void ShowDropCompliment(engine::Vec2 world, int index, int score) override;
    void ShowPopBurst(engine::Vec2 world, engine::Color colour) override;

    // ---- IFlowDisplay -------------------------------------------------------------------------
    void HideReadyBanner() override;
    void ShowPreComplete() override;
    void ShowSkipBanner(bool show) override;
    void ResetBoosters() override;
    void OnFlowDetached(LevelFlow& flow) override;

    // ---- state, for tests ---------------------------------------------------------------------
    std::string MovesText() const;
    std::string ScoreText() const;
    int StarsLit() const { return starsLit_; }
    float StarFill() const;
    int BoosterCharge(int index) const;
    // Charge that makes a free use: the catalogue entry's collect value (at least 1).
    int MeterMax(int index) const;
    bool IsBannerShown(const std::string& name) const;
    bool IsBoosterRowShown() const;
    bool IsCancelShown() const;
    bool CanArmBooster(int index) const;
    bool IsBoosterInfinite(int index) const;
    // The button whose booster was armed last (-1 before the first).
    int CurrentBooster() const { return currentBooster_; }

    void Init(const UIParams& initParams) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Parts, set by the template.
    struct Booster {
        engine::GameObject* root = nullptr;
        engine::ui::Button* button = nullptr;
        engine::ui::Image* meter = nullptr;
        engine::GameObject* badge = nullptr;
        OutlinedText* stock = nullptr;
        engine::GameObject* lock = nullptr;
        engine::GameObject* infiniteBadge = nullptr;
        BoosterConfigItem config;  // catalogue entry i
        bool unlocked = false;
        bool canUse = false;    // armed from the stock or the pre-play choice
        bool free = false;      // a free use is ready
        bool infinite = false;  // free at its unlock level
        bool prePlay = false;   // the pre-play choice shows as "1"
        int charge = 0;
        int count = 0;
    };
    engine::GameObject* TopPanel = nullptr;
    engine::ui::Button* PauseButton = nullptr;
    OutlinedText* LevelText = nullptr;
    OutlinedText* ScoreLabel = nullptr;
    OutlinedText* MovesLabel = nullptr;
    engine::ui::Image* StarBar = nullptr;
    std::array<engine::ui::Image*, 3> StarIcons{};
    std::array<engine::GameObject*, 3> StarMarks{};
    std::array<Booster, kBoosterCount> Boosters{};
    engine::GameObject* HolderBoosterGroup = nullptr;
    engine::ui::Button* ButtonCancel = nullptr;
    engine::GameObject* ReadyBanner = nullptr;
    engine::GameObject* ComboBanner = nullptr;
    OutlinedText* ComboText = nullptr;
    engine::GameObject* ClearBanner = nullptr;
    engine::GameObject* SkipBanner = nullptr;
    engine::GameObject* ThreeMovesButton = nullptr;
    engine::GameObject* BeamShotText = nullptr;
    engine::GameObject* BubbleDropText = nullptr;

private:
    void RefreshBooster(int index);
    // The Bomb and Laser lessons start from the meter, at the booster's own unlock level.
    void ShowChargeTutorial(int index);
    void RefreshStars();
    void ResetBoosterItem(int index);
    void ShowBoosterRow(bool show);
    void OnShotBooster();
    void OnBoosterChanged(BoosterType type);
    void ResetForLevel();

    std::vector<int> marks_{0, 0, 1};
    int score_ = 0;
    int starsLit_ = 0;
    LevelFlow* flow_ = nullptr;
    engine::Handle<InGameEffects> effects_;
    engine::TaskHandle comboHide_;
    float starFillTarget_ = 0;
    std::array<bool, 3> starState_{};  // marks reached in this level
    int currentBooster_ = -1;
};

}  // namespace game
