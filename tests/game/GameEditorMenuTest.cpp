// The tester menu through the real game: its button only in test mode, its actions, the
// frame-rate readout, the log console and the debug actions.
#include "tests/services/remoteconfig/CommaDecimalLocale.h"
#include "tests/game/ReturningPlayer.h"
#include "tests/support/GameHarness.h"

#include "game/editor/GameEditorMenu.h"
#include "game/editor/HUDFPS.h"
#include "gameplay/board/Ball.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/ui/InGameMenu.h"
#include "kits/console/LogConsole.h"
#include "state/GameConfig.h"
#include "state/GameData.h"
#include "state/GameManager.h"
#include "framework/ui/CanvasManager.h"
#include "framework/utility/Utility.h"
#include "framework/widgets/ButtonShowEditorMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace game {
namespace {

using testsupport::BootToHome;
using testsupport::GameHarness;
const std::string kMenu(GameEditorMenu::kIdentifier);

// Opens the menu the way a tester does, through the home screen's button. The result is null when
// the button cannot be tapped and also when the screen found is not this menu, so the same helper
// serves the test that expects no menu.
GameEditorMenu* OpenMenu(GameHarness& game) {
    if (!game.TapNamed("MainMenu", "ButtonShowEditorMenu")) return nullptr;
    game.Step(2);
    return dynamic_cast<GameEditorMenu*>(game.Screen(kMenu));
}

TEST(TesterMenuTest, TheButtonExistsOnlyInTestMode) {
    GameHarness game;
    BootToHome(game, false);
    EXPECT_FALSE(game.ReferenceCentreOf("MainMenu", "ButtonShowEditorMenu"));
    EXPECT_FALSE(OpenMenu(game));

    // The home screen already on show was made without the flag. The restart makes a new one, and
    // the flag is still there because it is kept as a preference.
    ButtonShowEditorMenu::SetIsTestMode(true);
    game.Restart();
    ASSERT_TRUE(game.StepUntil([&] { return game.Screen("MainMenu") != nullptr; }, 10));
    ASSERT_TRUE(OpenMenu(game));
    EXPECT_TRUE(game.TapNamed(kMenu, "ButtonQuit"));
    game.Step(2);
    EXPECT_FALSE(game.Screen(kMenu));
}

TEST(TesterMenuTest, NumbersRoundTripWithAPointOnACommaDecimalSystem) {
    // Set up before the game and, being declared first, undone after it, so the whole run from
    // boot to shutdown sees the comma locale.
    testsupport::CommaDecimalLocale comma;
    ASSERT_TRUE(comma.Active()) << "the comma-decimal locale could not be set up";
    GameHarness game;
    BootToHome(game, true);
    GameConfig* config = GameConfig::I();
    // Copies only the values part of the shared config, for the comparisons below and for putting
    // it back at the end.
    const GameConfigValues before = *config;
    GameEditorMenu* menu = OpenMenu(game);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->ClearOnMatchSpeedInputField.Get()->GetText(), "0.11");
    EXPECT_EQ(menu->PushOnHitInputField.Get()->GetText(), "0.08");
    // Applies the fields untouched. The checks that follow compare floats exactly, so turning a
    // number into text and back must lose nothing.
    ASSERT_TRUE(game.TapNamed(kMenu, "ButtonApplyGameConfig"));
    EXPECT_EQ(config->BallMoveSpeed, before.BallMoveSpeed);
    EXPECT_EQ(config->ClearOnMatchSpeed, before.ClearOnMatchSpeed);
    EXPECT_EQ(config->DropGravity, before.DropGravity);
    EXPECT_EQ(config->PushOnHit, before.PushOnHit);
    EXPECT_EQ(config->DragSpeed, before.DragSpeed);

    // One apply covers three cases: a valid number is taken, a bad one leaves its old value
    // without stopping the others, and spaces around a number are ignored.
    menu->DropGravityInputField.Get()->SetText("6.25");
    menu->PushOnHitInputField.Get()->SetText("0,5");  // not a number here: kept
    menu->DragSpeedInputField.Get()->SetText(" 12 ");
    engine::LogCapture log;
    ASSERT_TRUE(game.TapNamed(kMenu, "ButtonApplyAndUploadGameConfig"));
    EXPECT_EQ(config->DropGravity, 6.25f);
    EXPECT_EQ(config->PushOnHit, before.PushOnHit);
    EXPECT_EQ(config->DragSpeed, 12.f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "PushOnHit is not a number"));
    // The config is a singleton that other tests read too, so the edited values are put back.
    // Assigning through the base touches the values and nothing else of the object.
    static_cast<GameConfigValues&>(*config) = before;
}

TEST(TesterMenuTest, InvariantNumbersTable) {
    // Equality is exact, so the text needs enough digits for the very same float. 123456.78f, for
    // instance, is really 123456.78125, and 1e-7f must not be flattened to zero.
    for (float v : {0.11f, 30.f, 4.5f, 1e-7f, 123456.78f, -0.08f})
        EXPECT_EQ(GameEditorMenu::ParseInvariant(GameEditorMenu::FormatInvariant(v)), v) << v;
    // The whole text has to be a finite number: empty text, trailing characters, spelled-out nan
    // or inf and a value too large for a float are each refused with an empty result.
    for (const char* bad : {"", "1,5", "abc", "1.5x", "nan", "inf", "1e999"})
        EXPECT_FALSE(GameEditorMenu::ParseInvariant(bad)) << bad;
    EXPECT_EQ(GameEditorMenu::ParseInvariant("+2.5"), 2.5f);
}

TEST(TesterMenuTest, UnlockNextLevelStopsAtTheLastLevel) {
    GameHarness game;
    BootToHome(game, true);
    GameData* data = GameData::I();
    // Unlocking from level 5 rewards index 5, unlocks index 6 and makes 6 the last level played.
    data->SetLastLevelPlayed(5);
    GameEditorMenu::UnlockNextLevel();
    EXPECT_EQ(data->LastLevelPlayed(), 6);
    EXPECT_TRUE(data->Data.Levels[5].IsRewarded);
    EXPECT_TRUE(data->Data.Levels[6].IsUnlocked);

    // At the last index the step still rewards the level but has nowhere to go. The second call
    // shows that repeating it stays put as well.
    data->SetLastLevelPlayed(9999);
    GameEditorMenu::UnlockNextLevel();
    EXPECT_EQ(data->LastLevelPlayed(), 9999);
    GameEditorMenu::UnlockNextLevel();
    EXPECT_EQ(data->LastLevelPlayed(), 9999);
    EXPECT_TRUE(data->Data.Levels[9999].IsRewarded);
}

TEST(TesterMenuTest, CoinsLevelsAndTheDailyBonusFromTheButtons) {
    GameHarness game;
    BootToHome(game, true);
    GameData* data = GameData::I();
    ASSERT_TRUE(OpenMenu(game));
    const int coins = data->Coin();
    ASSERT_TRUE(game.TapNamed(kMenu, "ButtonAdd1000Coins"));
    EXPECT_EQ(data->Coin(), coins + 1000);
    ASSERT_TRUE(game.TapNamed(kMenu, "ButtonSetCoin0"));
    EXPECT_EQ(data->Coin(), 0);

    ASSERT_TRUE(game.TapNamed(kMenu, "ButtonUnlockAllLevel"));
    EXPECT_TRUE(std::all_of(data->Data.Levels.begin(), data->Data.Levels.end(),
                            [](const auto& l) { return l.IsUnlocked && l.IsRewarded; }));

    ASSERT_TRUE(game.TapNamed(kMenu, "ButtonEnableDailyBonus"));
    // The button works by storing yesterday's local date in place of the real one.
    EXPECT_EQ(data->Data.DailyBonusTime, Utility::ToShortDate(Utility::GetCurrentLocalTime().AddDays(-1)));

    // The level field: a number jumps (the pre-play popup of that level); anything else stays.
    engine::ui::InputField* level = dynamic_cast<GameEditorMenu*>(game.Screen(kMenu))->InputLevel.Get();
    // Activating, setting the text and deactivating imitate a finished edit. The menu's reaction
    // is looked for only after the field is left and a frame has run.
    level->ActivateInputField();
    level->SetText("abc");
    level->DeactivateInputField();
    game.Step();
    EXPECT_TRUE(game.Screen(kMenu));
    level->ActivateInputField();
    level->SetText("3");
    level->DeactivateInputField();
    game.Step(2);
    EXPECT_FALSE(game.Screen(kMenu));
}

TEST(TesterMenuTest, InALevelMovesWinAndTheWKey) {
    GameHarness game;
    ASSERT_TRUE(game.Boot());  // the first run plays level 1
    ButtonShowEditorMenu::SetIsTestMode(true);  // before the level's screen is made
    LevelManager* board = LevelManager::I();
    ASSERT_TRUE(game.StepUntil([&] { return board->InputReady(); }, 20));
    ASSERT_TRUE(game.TapNamed("InGameMenu", "ButtonShowEditorMenu"));
    game.Step(2);
    ASSERT_TRUE(game.Screen(kMenu));

    ASSERT_TRUE(game.TapNamed(kMenu, "Button1MoveLeft"));
    // The button leaves two moves, whatever the 1 in its name suggests.
    EXPECT_EQ(board->MoveLeft, 2);

    ASSERT_FALSE(board->Board().RootBalls().empty());
    // Remembered before the key press: afterwards these balls are no longer roots, so asking the
    // board again would not give the ones to check.
    const std::vector<Ball*> roots = board->Board().RootBalls();
    game.PressKey(engine::Key::W);
    for (Ball* ball : roots) EXPECT_FALSE(ball->IsRoot);
}

TEST(TesterMenuTest, TheFrameRateReadout) {
    // The second argument is the number of decimals, held between 0 and 10: -3 acts as 0 and
    // rounds 59.84 to 60, while 12 gives ten decimals.
    EXPECT_EQ(HUDFPS::FormatFps(59.84f, 1), "59.8");
    EXPECT_EQ(HUDFPS::FormatFps(59.84f, -3), "60");
    EXPECT_EQ(HUDFPS::FormatFps(1.5f, 12), "1.5000000000");
    struct C {
        float fps;
        engine::Color colour;
    };
    // The rows sit on the limits: 30 and above is green, below 30 but above 10 is red, and 10 or
    // less is yellow. Alpha is not compared.
    for (const C& c : {C{60, {0, 1, 0, 1}}, C{30, {0, 1, 0, 1}}, C{29.9f, {1, 0, 0, 1}}, C{10.1f, {1, 0, 0, 1}},
                       C{10, {1, 0.92f, 0.016f, 1}}, C{0, {1, 0.92f, 0.016f, 1}}}) {
        const engine::Color got = HUDFPS::ColourFor(c.fps);
        EXPECT_TRUE(got.r == c.colour.r && got.g == c.colour.g && got.b == c.colour.b) << c.fps;
    }

    GameHarness game;
    BootToHome(game, true);
    ASSERT_TRUE(OpenMenu(game));
    ASSERT_TRUE(game.TapNamed(kMenu, "ShowHideFPS"));
    // The same button switches the readout on and off, and this lookup tells which: it finds the
    // readout while it is on and gives null once it is off.
    HUDFPS* fps = GameEditorMenu::FindFps();
    ASSERT_TRUE(fps);
    game.StepSeconds(1.1);
    EXPECT_EQ(fps->ShownText(), "60.0 FPS");  // the harness steps at 1/60 s
    EXPECT_TRUE(fps->Window() && fps->Window()->ActiveInHierarchy());
    ASSERT_TRUE(game.TapNamed(kMenu, "ShowHideFPS"));
    game.Step();
    EXPECT_FALSE(GameEditorMenu::FindFps());
}

TEST(TesterMenuTest, TheLogConsoleIsHiddenAtStartAndNeverShowsASecret) {
    GameHarness game;
    BootToHome(game, true);
    EXPECT_FALSE(kits::LogConsole::I().IsVisible());
    ASSERT_TRUE(OpenMenu(game));
    ASSERT_TRUE(game.TapNamed(kMenu, "OnOffLockViewer"));
    engine::GameObject* console = GameManager::I()->InGameDebugConsole();
    ASSERT_TRUE(console);
    EXPECT_TRUE(console->ActiveInHierarchy());
    // One line carries three forms of secret: a name with an equals sign, a name with a colon and
    // a query parameter inside an address.
    engine::Log::Info("sign-in with token=abc123 and password: hunter2 at https://x.test/p?key=v");
    game.Step(2);
    const std::string shown = console->GetComponentInChildren<engine::ui::Text>()->GetText();
    // The mask keeps the name and hides the value. Finding it first proves the line did reach the
    // console, so the absence checks below cannot pass on an empty text.
    EXPECT_NE(shown.find("token=***"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("abc123"), std::string::npos);
    EXPECT_EQ(shown.find("hunter2"), std::string::npos);
    EXPECT_EQ(shown.find("key=v"), std::string::npos);
    ASSERT_TRUE(game.TapNamed(kMenu, "OnOffLockViewer"));
    EXPECT_FALSE(console->ActiveInHierarchy());
    EXPECT_FALSE(kits::LogConsole::I().IsVisible());
}

TEST(TesterMenuTest, TheResetActionsDeleteTheirPreferences) {
    GameHarness game;
    BootToHome(game, true);
    auto& prefs = engine::PreferenceStore::Main();
    // The key "other" belongs to neither the quest nor the challenge reset. It shows that those
    // two delete only their own keys, while the data reset clears it too.
    for (const char* key : {"QUEST", "QUEST_INDEX", "CHALLENGE_REWARD", "FIRST_CHALLENGE", "other"}) prefs.SetInt(key, 1);
    ASSERT_TRUE(OpenMenu(game));
    ASSERT_TRUE(game.TapNamed(kMenu, "ButtonResetQuest"));
    EXPECT_FALSE(prefs.HasKey("QUEST"));
    EXPECT_FALSE(prefs.HasKey("QUEST_INDEX"));
    EXPECT_TRUE(prefs.HasKey("CHALLENGE_REWARD"));
    ASSERT_TRUE(game.TapNamed(kMenu, "ButtonResetChallenge"));
    EXPECT_FALSE(prefs.HasKey("CHALLENGE_REWARD"));
    EXPECT_FALSE(prefs.HasKey("FIRST_CHALLENGE"));
    EXPECT_TRUE(prefs.HasKey("other"));
    // This reset also removes the test-mode flag, so the mode that made the tester menu available
    // is no longer stored.
    ASSERT_TRUE(game.TapNamed(kMenu, "ButtonResetData"));
    EXPECT_FALSE(prefs.HasKey("other"));
    EXPECT_FALSE(prefs.HasKey(ButtonShowEditorMenu::kTestModeKey));
}

}  // namespace
}  // namespace game
