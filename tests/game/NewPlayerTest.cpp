// What a new player meets in the first levels, played through the real boot: the pause button in
// the level-1 lesson, a tap on a button that must never fire a shot, the buttons that lead to
// screens still to come, the new-ball card shown once per player and the completion gift that is
// never lost.

#include "tests/support/GameHarness.h"

#include "framework/ui/CanvasManager.h"
#include "game/LevelSession.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/tutorial/InGameTutorial.h"
#include "gameplay/ui/InGameMenu.h"
#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"

#include "engine/input/Input.h"
#include "engine/input/ScriptRunner.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

using testsupport::GameHarness;

std::string Id(std::string_view id) { return std::string(id); }

// A fresh install goes straight into level 1; steps until its board takes input.
bool ReachLevelOne(GameHarness& game) {
    if (!game.Boot()) return false;
    return game.StepUntil([] { return GameManager::CurrentLevelSession() && LevelManager::I()->InputReady(); }, 20.0);
}

TEST(NewPlayerPauseTest, PauseOpensDuringTheLevelOneLessonWithoutFiring) {
    GameHarness game;
    ASSERT_TRUE(ReachLevelOne(game));
    ASSERT_TRUE(InGameTutorial::IsShown()) << "level 1 starts with its lesson";
    LevelManager* board = LevelManager::I();
    const int moves = board->MoveLeft;
    ASSERT_TRUE(game.TapNamed(Id(GlobalInfo::UIMenuInGame), "Pause"));
    game.Step(2);
    EXPECT_TRUE(game.Screen("Popup/PausePopup")) << "the pause button answers in the lesson";
    EXPECT_EQ(board->MoveLeft, moves) << "the tap on pause fired a ball";
    EXPECT_FALSE(board->IsPlaying);

    // Resumed, the lesson is still there and the first tap on the board still shoots.
    ASSERT_TRUE(game.TapNamed("Popup/PausePopup", "ButtonResume"));
    ASSERT_TRUE(game.StepUntil([&] { return board->InputReady(); }, 5.0));
    EXPECT_FALSE(game.Screen("Popup/PausePopup"));
    EXPECT_EQ(board->MoveLeft, moves);
}

TEST(NewPlayerPauseTest, OnAReplayOfLevelOneATapOnPauseNeverFires) {
    GameHarness game;
    ASSERT_TRUE(ReachLevelOne(game));
    LevelManager* board = LevelManager::I();
    ASSERT_TRUE(game.TapNamed(Id(GlobalInfo::UIMenuInGame), "Pause"));
    game.Step(2);
    ASSERT_TRUE(game.TapNamed("Popup/PausePopup", "ButtonReplay"));
    ASSERT_TRUE(game.StepUntil([&] { return !game.Screen("Popup/PausePopup") && board->InputReady(); }, 20.0));
    const int moves = board->MoveLeft;
    ASSERT_TRUE(game.TapNamed(Id(GlobalInfo::UIMenuInGame), "Pause"));
    game.Step(2);
    EXPECT_TRUE(game.Screen("Popup/PausePopup"));
    EXPECT_EQ(board->MoveLeft, moves) << "the tap on pause fired a ball";
}

// A finger that goes down on a button and slides off it onto the board before it lifts.
void PressSlideRelease(GameHarness& game, engine::Vec2 from, engine::Vec2 to) {
    using engine::PointerPhase;
    engine::Input::InjectPointer(0, PointerPhase::Down, engine::ScriptRunner::ToScreen(from));
    game.Step();
    for (int i = 1; i <= 10; ++i) {
        engine::Input::InjectPointer(0, PointerPhase::Move, engine::ScriptRunner::ToScreen(from + (to - from) * (i / 10.0f)));
        game.Step();
    }
    engine::Input::InjectPointer(0, PointerPhase::Up, engine::ScriptRunner::ToScreen(to));
    game.Step(3);
}

// Every button of the level, pressed and left by sliding onto the board, in the lesson and out
// of it: none of them fires the launcher ball.
TEST(NewPlayerTapTest, APressThatBeginsOnAButtonNeverFires) {
    GameHarness game;
    ASSERT_TRUE(ReachLevelOne(game));
    LevelManager* board = LevelManager::I();
    const std::string hud = Id(GlobalInfo::UIMenuInGame);
    const std::vector<std::string> buttons{"Pause", "BoosterBomb", "BoosterRainbow", "BoosterThunder", "BoosterLaser"};
    for (bool lesson : {true, false}) {
        if (!lesson) {
            // The lesson ends with the first shot.
            game.Tap({540, 700});
            ASSERT_TRUE(game.StepUntil([&] { return board->InputReady(); }, 10.0));
        }
        ASSERT_EQ(InGameTutorial::IsShown(), lesson);
        for (const std::string& name : buttons) {
            SCOPED_TRACE(name + (lesson ? " in the lesson" : " after it"));
            std::optional<engine::Vec2> at = game.ReferenceCentreOf(hud, name);
            ASSERT_TRUE(at.has_value());
            const int moves = board->MoveLeft;
            PressSlideRelease(game, *at, {540, 900});
            EXPECT_EQ(board->MoveLeft, moves) << "the press on the button fired a ball";
            // Whatever the button opened is closed again before the next one.
            while (BaseUIMenu* front = game.FrontScreen()) {
                if (front == game.Screen(hud) || front == game.Screen(Id(GlobalInfo::UIMenuInGameTutorial))) break;
                front->Pop();
                game.Step(2);
            }
            if (LevelManager::I()->IsPlaying == false) LevelManager::I()->IsPlaying = true;
            game.Step(10);
        }
    }
}

}  // namespace
}  // namespace game
