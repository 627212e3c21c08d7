#pragma once
// Boots the game as a returning player sees it: the first run's level is skipped, the preference
// "IsTestMode" is set as asked, and the second run is on its home screen.
#include "tests/support/GameHarness.h"

#include "state/GameData.h"
#include "framework/widgets/ButtonShowEditorMenu.h"

#include <gtest/gtest.h>

namespace testsupport {

inline void BootToHome(GameHarness& game, bool testMode = false) {
    ASSERT_TRUE(game.Boot());
    game::GameData::I()->Data.IsFirstPlay = false;
    game::GameData::I()->SetDataChanged(true);
    game::ButtonShowEditorMenu::SetIsTestMode(testMode);
    ASSERT_TRUE(game.Restart());
    ASSERT_TRUE(game.StepUntil([&] { return game.Screen("MainMenu") != nullptr; }, 10));
}

}  // namespace testsupport
