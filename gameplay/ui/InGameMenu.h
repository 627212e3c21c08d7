#pragma once
// The in-level heads-up display: the top panel (pause, level, score with its star bar, moves),
// the four booster buttons with their charge meters and stock badges, the banners (ready,
// combo, clear, tap to skip) and the three-moves offer. The middle of the screen and the
// launcher at the bottom centre stay clear for the board drawn behind it.
//
// It is the board's display (IBoardHud) and the level flow's banners (IFlowDisplay).

#include "engine/core/Event.h"
#include "framework/ui/BaseUIMenu.h"
#include "gameplay/board/BoardServices.h"
#include "gameplay/flow/LevelFlow.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace game {

class LevelManager;
class OutlinedText;

class InGameMenu : public BaseUIMenu, public IBoardHud, public IFlowDisplay {
public:
    static constexpr int kBoosterCount = 4;
    // Charge units that fill a booster meter.
    static constexpr int kMeterUnits = 10;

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

    // ---- what the level shows ------------------------------------------------------------------
    void SetLevel(int levelView);
    void SetScore(int score);
    // The three star thresholds; the bar spans up to the third.
    void SetStarMarks(const std::vector<int>& marks);
    void SetBoosterUnlocked(int index, bool unlocked);
    void SetBoosterStock(int index, int stock);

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
    bool IsBannerShown(const std::string& name) const;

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
        bool unlocked = false;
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
    engine::GameObject* ReadyBanner = nullptr;
    engine::GameObject* ComboBanner = nullptr;
    OutlinedText* ComboText = nullptr;
    engine::GameObject* ClearBanner = nullptr;
    engine::GameObject* SkipBanner = nullptr;
    engine::GameObject* ThreeMovesButton = nullptr;

private:
    void RefreshBooster(int index);
    void RefreshStars();

    std::vector<int> marks_{0, 0, 1};
    int score_ = 0;
    int starsLit_ = 0;
    LevelFlow* flow_ = nullptr;
};

}  // namespace game
