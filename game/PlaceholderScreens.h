#pragma once
// Stand-in screens for identifiers whose real screens belong to parts of the game still to come:
// a plain level screen ("InGameMenu") with a way back home,
// and the two level-end popups ("Popup/CompletePopup", "Popup/GameoverPopup") that start-up makes
// ahead of time. Each is registered only when no other template holds its identifier, so the real screens replace them simply by registering
// first.

#include "framework/ui/BaseUIMenu.h"

namespace engine::ui {
class Text;
}

namespace game {

void RegisterPlaceholderScreens();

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
