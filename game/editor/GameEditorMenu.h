#pragma once
// "GameEditorMenu": the testers' menu, opened by the tester button (only with the preference
// "IsTestMode" = 1). It tunes the ball physics (numbers read and written with a point, whatever
// the system's language), jumps to a level, grants coins, unlocks levels, re-opens the daily
// bonus, forces a win, cuts the moves, feeds the weekend quest, resets data, and switches the
// frame-rate readout, the recording mode and the log console. While it is open the W key
// unmarks the top balls.

#include "framework/ui/BaseUIMenu.h"

#include "engine/core/Object.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::ui {
class Button;
class InputField;
}  // namespace engine::ui

namespace game {

class GameEditorMenu : public BaseUIMenu {
public:
    static constexpr std::string_view kIdentifier = "GameEditorMenu";
    static constexpr int kUnlockAllCount = 10000;
    static constexpr int kLastLevelPlayedCap = 9999;
    static constexpr int kCheatCoins = 1000;
    static constexpr int kCheatMoves = 2;

    engine::Handle<engine::ui::InputField> SpeedMoveOnShotInputField;
    engine::Handle<engine::ui::InputField> ClearOnMatchSpeedInputField;
    engine::Handle<engine::ui::InputField> DropGravityInputField;
    engine::Handle<engine::ui::InputField> PushOnHitInputField;
    engine::Handle<engine::ui::InputField> DragSpeedInputField;
    engine::Handle<engine::ui::InputField> InputLevel;
    engine::Handle<engine::ui::Button> ButtonApplyGameConfig;
    engine::Handle<engine::ui::Button> ButtonApplyAndUploadGameConfig;
    engine::Handle<engine::ui::Button> ButtonQuit;
    engine::Handle<engine::ui::Button> ButtonRemoveAllBall;
    engine::Handle<engine::ui::Button> ButtonAdd1000Coins;
    engine::Handle<engine::ui::Button> ButtonUnlockAllLevel;
    engine::Handle<engine::ui::Button> ButtonEnableDailyBonus;
    engine::Handle<engine::ui::Button> ButtonUnlockNextLevel;
    engine::Handle<engine::ui::Button> ButtonSetWin;
    engine::Handle<engine::ui::Button> Button1MoveLeft;
    engine::Handle<engine::ui::Button> ButtonResetQuest;
    engine::Handle<engine::ui::Button> ButtonAdd10Quest;
    engine::Handle<engine::ui::Button> ButtonAdd20Quest;
    engine::Handle<engine::ui::Button> ButtonAdd50Quest;
    engine::Handle<engine::ui::Button> ShowHideFPS;
    engine::Handle<engine::ui::Button> OnOffVideoMode;
    engine::Handle<engine::ui::Button> OnOffLockViewer;
    engine::Handle<engine::ui::Button> ButtonResetData;
    engine::Handle<engine::ui::Button> ButtonResetChallenge;
    engine::Handle<engine::ui::Button> ButtonSetCoin0;

    // A float as the shortest text that reads back to it, with a point.
    static std::string FormatInvariant(float value);
    // A number written with a point (blanks around it allowed); nullopt for anything else.
    static std::optional<float> ParseInvariant(std::string_view text);

    void Init(const UIParams& initParams) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void HandleSafeChoice() override { Pop(); }

    // The actions, as the buttons run them.
    void ApplyGameConfig();
    void JumpToLevel(const std::string& text);
    static void AddCoins();
    static void UnlockAllLevels();
    static void EnableDailyBonus();
    static void UnlockNextLevel();
    static void SetWin();
    static void SetMoves();
    static void SetComplete();
    static void AddQuest(int amount);
    static void ToggleFps();
    // The frame-rate readout when it is on (on the main camera, or the game manager before the
    // first level made one).
    static class HUDFPS* FindFps();
    static void ToggleVideoMode();
    static void ToggleLogConsole();

private:
    void Wire(engine::ui::Button* button, void (*action)());
};

engine::GameObject* BuildGameEditorMenu(engine::Scene& scene, engine::GameObject* parent);
// The menu's template and the log console's.
void RegisterGameEditorMenu();

}  // namespace game
