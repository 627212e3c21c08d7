#pragma once
// Stand-in screens for identifiers whose real screens belong to parts of the game still to come:
// a plain home screen ("MainMenu"), a plain level screen ("InGameMenu") with a way back home,
// and the two level-end popups ("Popup/CompletePopup", "Popup/GameoverPopup") that start-up makes
// ahead of time. Each is registered only when no other template holds its identifier, so the real screens replace them simply by registering
// first.

#include "framework/ui/BaseUIMenu.h"

namespace engine::ui {
class Text;
}

namespace game {

void RegisterPlaceholderScreens();

// The plain home screen: the game's title over the menu background, the player's coins and a
// Play button for the highest unlocked level.
class PlaceholderHomeMenu : public BaseUIMenu {
public:
    void Init(const UIParams& initParams) override;
    // The coins follow every change (a purchase can land while the screen is open).
    void OnEnable() override;
    void OnDisable() override;
    // A tap on a level: normal play; the coming-soon notice past the last level, the unlock
    // notice for a locked level, otherwise that level's pre-play popup.
    static void OnLevelItemClick(int levelIndex);
    // The highest unlocked level (index from 0).
    static int HighestUnlockedLevel();
    engine::ui::Text* PlayText = nullptr;
    engine::ui::Text* CoinText = nullptr;
};

// The plain level screen: the level's number and a Home button (the back key does the same):
// the level stops and the home screen opens.
class PlaceholderInGameMenu : public BaseUIMenu {
public:
    void Init(const UIParams& initParams) override;
    void HandleSafeChoice() override { GoHome(); }
    void GoHome();
    engine::ui::Text* LevelText = nullptr;
};

// A titled panel with a close button (the back key closes it too).
class PlaceholderPopup : public BaseUIMenu {
public:
    void HandleSafeChoice() override { Pop(); }
};

}  // namespace game
