// The consent popups and the tracking-consent flow, through the real game.
#include "tests/game/ReturningPlayer.h"
#include "tests/support/GameHarness.h"

#include "game/LevelSession.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/ui/popups/ConsentPopups.h"
#include "kits/tracking/TrackingPermission.h"
#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "framework/ui/CanvasManager.h"
#include "framework/utility/Utility.h"
#include "services/tracking/TrackingManager.h"

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using testsupport::BootToHome;
using testsupport::GameHarness;

const std::string kPolicy(GlobalInfo::UIPolicyPopup);
const std::string kAllow(GlobalInfo::UIAllowPolicyPopup);
const std::string kReminder(GlobalInfo::UITutorialAllowPolicyPopup);
const std::string kComplete(GlobalInfo::UICompletePopup);

// A button without a Graphic counts as not grey, so a false result alone does not prove that the
// button was drawn in colour.
bool StartLooksGrey(PolicyPopup* popup) {
    auto* graphic = popup->ButtonStartPlaying.Get()->gameObject()->GetComponent<engine::ui::Graphic>();
    return graphic && graphic->Material() == engine::ui::UIMaterial::Grey;
}

TEST(PolicyPopupTest, TheStartButtonWorksOnlyWhileTheSwitchIsOn) {
    GameHarness game;
    BootToHome(game);
    LevelManager* board = LevelManager::I();
    // No level is being played on the home screen, so the flag is set by hand. Without it the
    // check that the popup pauses the board would pass whatever the popup did.
    board->IsPlaying = true;  // opened over a level, it holds the level
    auto* popup = dynamic_cast<PolicyPopup*>(CanvasManager::Push(kPolicy));
    ASSERT_TRUE(popup);
    game.StepSeconds(0.5);
    EXPECT_FALSE(board->IsPlaying);
    EXPECT_TRUE(StartLooksGrey(popup));

    // The tap has to land on the grey button; what is tested is that the popup stays open
    // afterwards.
    ASSERT_TRUE(game.TapNamed(kPolicy, "ButtonStartPlaying"));
    game.StepSeconds(0.3);
    EXPECT_TRUE(game.Screen(kPolicy)) << "the start button works before the policy is accepted";

    // Each tap flips the saved flag and the look of the button together, with no frames stepped by
    // the test in between.
    ASSERT_TRUE(game.TapNamed(kPolicy, "ButtonAccepted"));
    EXPECT_TRUE(GameData::I()->IsPolicyAccepted());
    EXPECT_FALSE(StartLooksGrey(popup));
    ASSERT_TRUE(game.TapNamed(kPolicy, "ButtonAccepted"));  // off again: blocked again
    EXPECT_FALSE(GameData::I()->IsPolicyAccepted());
    EXPECT_TRUE(StartLooksGrey(popup));
    ASSERT_TRUE(game.TapNamed(kPolicy, "ButtonStartPlaying"));
    game.StepSeconds(0.3);
    EXPECT_TRUE(game.Screen(kPolicy));

    ASSERT_TRUE(game.TapNamed(kPolicy, "ButtonAccepted"));
    ASSERT_TRUE(game.TapNamed(kPolicy, "ButtonStartPlaying"));
    game.StepSeconds(0.3);
    EXPECT_FALSE(game.Screen(kPolicy));
    // Closing the popup gives back the playing state it took away on opening.
    EXPECT_TRUE(board->IsPlaying);

    // Kept in the save: the next run shows the switch on and the button usable.
    game.Restart();
    ASSERT_TRUE(game.StepUntil([&] { return game.Screen("MainMenu") != nullptr; }, 10));
    EXPECT_TRUE(GameData::I()->IsPolicyAccepted());
    // The popup from before the restart belongs to the run that ended, so the pointer is fetched
    // anew before it is used.
    popup = dynamic_cast<PolicyPopup*>(CanvasManager::Push(kPolicy));
    ASSERT_TRUE(popup);
    EXPECT_FALSE(StartLooksGrey(popup));
}

TEST(AllowPolicyPopupTest, TextVariantsFollowTheBuildAndTheLanguage) {
    using V = AllowPolicyPopup::Variants;
    // With the first flag set, the second makes no difference: the third variant shows alone. With
    // it unset, the first variant is joined by the second or the fourth, depending on the second
    // flag.
    EXPECT_EQ(AllowPolicyPopup::VariantsFor(false, false), (V{true, true, false, false}));
    EXPECT_EQ(AllowPolicyPopup::VariantsFor(false, true), (V{true, false, false, true}));
    EXPECT_EQ(AllowPolicyPopup::VariantsFor(true, false), (V{false, false, true, false}));
    EXPECT_EQ(AllowPolicyPopup::VariantsFor(true, true), (V{false, false, true, false}));

    testsupport::GameHarnessOptions o;
    // A Japanese locale should match the (false, true) row above: two texts shown and two hidden.
    o.locale = "ja_JP.UTF-8";
    GameHarness game(o);
    BootToHome(game);
    auto* popup = dynamic_cast<AllowPolicyPopup*>(CanvasManager::Push(kAllow));
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->Z_Text.Get()->ActiveSelf());
    EXPECT_TRUE(popup->TM_JP_Text.Get()->ActiveSelf());
    EXPECT_FALSE(popup->TM_Text.Get()->ActiveSelf());
    EXPECT_FALSE(popup->TM_CN_Text.Get()->ActiveSelf());
}

TEST(ConsentFlowTest, ADesktopHasNoTrackingPromptSoNothingOpens) {
    GameHarness game;
    BootToHome(game);
    GameManager::ATTCheck(nullptr);
    game.StepSeconds(0.5);
    EXPECT_FALSE(game.Screen(kAllow));
    // The once-per-player mark is not used up on a system that has no prompt to show.
    EXPECT_FALSE(GameData::I()->AttChecked());
}

// Where the system has a tracking prompt: a won level's popup steps aside for the explanation,
// Close asks, a refusal opens the reminder, and the popup comes back once the prompt is gone.
TEST(ConsentFlowTest, AWonLevelAsksOnceAndARefusalOpensTheReminder) {
    // Declared outside the inner block because the game is handed a plain pointer to it. The
    // harness must be gone before the prompt is unregistered and destroyed.
    kits::ScriptedTrackingPermission prompt;
    // Keeps the prompt up until the test lowers promptUp, so the state between the request and its
    // end can be checked.
    prompt.holdPrompt = true;
    kits::TrackingPermission::SetCurrent(&prompt);
    {
        GameHarness game;
        ASSERT_TRUE(game.Boot());  // the first run plays level 1
        ASSERT_TRUE(game.StepUntil([] { return LevelManager::I()->InputReady(); }, 20));
        // Wins the level without playing any shots.
        LevelManager::I()->CheatComplete();
        ASSERT_TRUE(game.StepUntil([&] { return game.Screen(kAllow) != nullptr; }, 40));
        EXPECT_TRUE(game.Screen(kComplete));
        EXPECT_TRUE(GameData::I()->AttChecked());
        engine::ui::RectTransform* completeRect = engine::ui::RectOf(game.Screen(kComplete)->gameObject());
        // Anchors from 1.1 to 2.1 keep the popup one parent wide but move it 1.1 widths to the
        // right, out of view. It stays open there, which is why the screen lookup above still
        // finds it.
        EXPECT_EQ(completeRect->AnchorMin(), (engine::Vec2{1.1f, 0}));
        EXPECT_EQ(completeRect->AnchorMax(), (engine::Vec2{2.1f, 1}));

        ASSERT_TRUE(game.TapNamed(kAllow, "CloseButton"));
        game.Step(3);
        EXPECT_EQ(prompt.requests, 1);
        EXPECT_TRUE(TrackingManager::I()->HasRequestedATT());
        EXPECT_TRUE(game.Screen(kReminder));
        EXPECT_TRUE(GameData::I()->StatusShowTutorialAtt());
        // Despite its name, the saved value is the moment of the refusal as a file time, not a
        // length of time.
        const std::int64_t refusedAgo = Utility::GetCurrentTime().ToFileTime() - GameData::I()->DurationToReturnAttCheck();
        EXPECT_GE(refusedAgo, 0);
        EXPECT_LT(refusedAgo, 10'000'000LL);  // within the last second (file time counts 100 ns)
        EXPECT_EQ(completeRect->AnchorMin(), (engine::Vec2{1.1f, 0})) << "back while the prompt is still up";
        // From here the prompt counts as gone, and the popup should return to anchors 0 to 1,
        // filling its parent again.
        prompt.promptUp = false;
        game.Step(2);
        EXPECT_EQ(completeRect->AnchorMin(), (engine::Vec2{0, 0}));
        EXPECT_EQ(completeRect->AnchorMax(), (engine::Vec2{1, 1}));

        // Once per player: the next win asks nothing.
        ASSERT_TRUE(game.TapNamed(kReminder, "NotNowButton"));
        game.StepSeconds(0.5);
        EXPECT_FALSE(game.Screen(kReminder));
        // Calls the check directly in place of a second win. The request count has to stay at 1.
        GameManager::ATTCheck(nullptr);
        game.Step();
        EXPECT_FALSE(game.Screen(kAllow));
        EXPECT_EQ(prompt.requests, 1);
    }
    kits::TrackingPermission::SetCurrent(nullptr);
}

TEST(ConsentFlowTest, TheReminderComesBackThreeDaysAfterARefusal) {
    GameHarness game;
    ASSERT_TRUE(game.Boot());
    GameData* data = GameData::I();
    // Without this the restart would go into level 1 as on a fresh install, and the main menu
    // awaited below would not come up.
    data->Data.IsFirstPlay = false;
    // Writes by hand what a refusal leaves behind: a pending reminder and the time it happened.
    // The restart then has to pick both up from the save.
    data->SetStatusShowTutorialAtt(true);
    data->SetDurationToReturnAttCheck(Utility::GetCurrentTime().ToFileTime());
    game.Restart();
    ASSERT_TRUE(game.StepUntil([&] { return game.Screen("MainMenu") != nullptr; }, 10));
    // Three days are 259,200 seconds, and this jumps 259,190. Five more seconds of frames stay
    // short of the limit, and the ten after that cross it. Clock time spent on reaching the menu
    // comes off the five-second margin, so a much slower start would open the reminder too early
    // for the first check.
    game.Clock().AdvanceMs((3LL * 86400 - 10) * 1000);
    game.StepSeconds(5);
    EXPECT_FALSE(game.Screen(kReminder));
    EXPECT_TRUE(GameData::I()->StatusShowTutorialAtt());
    game.StepSeconds(10);
    EXPECT_TRUE(game.Screen(kReminder));
    // Showing the reminder clears the pending flag, and that is what keeps it from opening in the
    // next run, although the three days are still past.
    EXPECT_FALSE(GameData::I()->StatusShowTutorialAtt());
    // Shown once: the next run waits for nothing.
    game.Restart();
    ASSERT_TRUE(game.StepUntil([&] { return game.Screen("MainMenu") != nullptr; }, 10));
    game.StepSeconds(3);
    EXPECT_FALSE(game.Screen(kReminder));
}

}  // namespace
}  // namespace game
