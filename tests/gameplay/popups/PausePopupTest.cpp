// The pause popup over a real level: pausing stops play and resuming gives it back, leaving for
// home ends everything the level ran, replaying starts the level again, the weekend-quest
// warning comes first when it applies, and the switches flip the player's sound settings.

#include "tests/support/LevelPopupHarness.h"

#include "game/LevelSession.h"
#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/pool/PoolManager.h"
#include "engine/ui/Button.h"
#include "framework/sound/SoundController.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/ButtonToggle.h"
#include "gameplay/board/BallTemplates.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>

using namespace game;
using testsupport::LevelPopupTest;

namespace {

// Adds up the spawned count of each pool that BallTemplates names, so one ball left in any of them
// makes the total nonzero. The home test expects 0 right after leaving and again three seconds
// later.
int SpawnedBalls() {
    int n = 0;
    for (const std::string& pool : BallTemplates::PoolNames()) n += engine::PoolManager::I().SpawnedCount(pool);
    return n;
}

class PausePopupTest : public LevelPopupTest {
protected:
    PausePopup* Pause() const { return ShownAs<PausePopup>(GlobalInfo::UIPausePopup); }
    // Returns null when the popup did not come up, so callers assert on the result before using
    // it. The check inside is an EXPECT because gtest's ASSERT macros return without a value and
    // cannot stand in a function that returns a pointer.
    PausePopup* OpenPause() {
        EXPECT_TRUE(PausePopup::OpenFromPauseButton());
        game_.Step(2);
        return Pause();
    }
};

TEST_F(PausePopupTest, PauseStopsPlayAndResumeGivesItBack) {
    LevelManager* board = Board();
    // Taken before the pause and compared twice: after the tap on the paused board, and again
    // after resuming, so a tap that was merely put off until play went on would show as well.
    const int moves = board->MoveLeft;
    PausePopup* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(board->IsPlaying);
    EXPECT_FALSE(board->InputReady());
    EXPECT_FALSE(PausePopup::OpenFromPauseButton());  // already paused

    // Time passes and the player taps the board: nothing of the level moves on.
    const float playTime = LevelTrackingBridge::LastPlayTime;
    game_.StepSeconds(1.5);
    game_.Tap({540, 1800});  // below the panel, over the launcher
    // Gives a shot that wrongly got through the pause time to change the move count before it is
    // read.
    game_.StepSeconds(0.5);
    EXPECT_EQ(board->MoveLeft, moves);
    EXPECT_FLOAT_EQ(LevelTrackingBridge::LastPlayTime, playTime);

    // The back key is Resume.
    game_.PressKey(engine::Key::Escape);
    game_.Step(2);
    EXPECT_EQ(Pause(), nullptr);
    EXPECT_TRUE(board->IsPlaying);
    game_.StepSeconds(0.5);
    EXPECT_TRUE(board->InputReady());
    EXPECT_GT(LevelTrackingBridge::LastPlayTime, playTime);
    EXPECT_EQ(board->MoveLeft, moves);
    ASSERT_NE(Flow(), nullptr);
    EXPECT_EQ(Flow()->LastResult(), LevelFlow::Result::None);
}

TEST_F(PausePopupTest, PauseButtonIsIgnoredUntilPlayStarts) {
    GameManager::I()->StopGame();
    GameManager::RequestedLevelIndex = 0;
    GameManager::I()->StartGame();
    // A single frame puts the test in the gap where IsPlaying is already true but CanPlay is not.
    // The assert below holds that precondition; without it a refused pause would prove nothing
    // about the start of a level.
    game_.Step();
    ASSERT_FALSE(Board()->CanPlay);
    EXPECT_FALSE(PausePopup::OpenFromPauseButton());
    EXPECT_EQ(Pause(), nullptr);
    EXPECT_TRUE(Board()->IsPlaying);
}

TEST_F(PausePopupTest, HomeEndsTheLevelOnlyAfterTheAdvertAndLeavesNothingRunning) {
    // With the answer held back, the test can look at the state between the click on Home and the
    // end of the advert. Answered at once, the level would be gone before anything could be
    // checked.
    ads_->HoldAnswers(true);
    PausePopup* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    const int stops = GameManager::StopGameCount();
    pause->ButtonMenu.Get()->Click();
    // The interstitial is up: the level is still there, and the buttons wait.
    ASSERT_EQ(ads_->shown, std::vector<std::string>{"inter:pause_quit"});
    EXPECT_EQ(GameManager::StopGameCount(), stops);
    EXPECT_TRUE(pause->IsLeaving());
    // Resume must have no effect once leaving has begun; otherwise play would go on behind the
    // advert and the level would then be ended under the player.
    pause->ButtonResume.Get()->Click();
    EXPECT_FALSE(Board()->IsPlaying);

    ads_->AnswerNext(true);
    game_.Step(3);
    EXPECT_EQ(GameManager::StopGameCount(), stops + 1);
    EXPECT_EQ(GameManager::CurrentLevelSession(), nullptr);
    EXPECT_EQ(Pause(), nullptr);
    EXPECT_EQ(Shown(GlobalInfo::UIMenuInGame), nullptr);
    EXPECT_NE(Shown(GlobalInfo::UIMenuMain), nullptr);
    EXPECT_FALSE(Board()->IsPlaying);
    EXPECT_FALSE(Board()->CanPlay);
    EXPECT_EQ(SpawnedBalls(), 0);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    // Nothing wakes up later either.
    game_.StepSeconds(3);
    EXPECT_EQ(SpawnedBalls(), 0);
    // Still exactly one stop: a late callback that ended the level a second time would raise the
    // count to stops + 2.
    EXPECT_EQ(GameManager::StopGameCount(), stops + 1);
    EXPECT_NE(Shown(GlobalInfo::UIMenuMain), nullptr);
}

TEST_F(PausePopupTest, ReplayStartsTheSameLevelAgainAndPlays) {
    LevelManager* board = Board();
    const int level = board->LevelIndex;
    // The full count, read before a move is spent. With 30 moves, say, the board is set to 29 and
    // the restart must bring back 30; a popup that only resumed would leave 29 and fail.
    const int moves = board->MoveLeft;
    // One move spent, so the restart shows.
    board->MoveLeft -= 1;
    PausePopup* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    const int starts = GameManager::StartGameCount();
    pause->ButtonReplay.Get()->Click();
    game_.Step(3);
    EXPECT_EQ(GameManager::StartGameCount(), starts + 1);
    EXPECT_EQ(board->LevelIndex, level);
    EXPECT_EQ(board->MoveLeft, moves);
    EXPECT_EQ(Pause(), nullptr);
    EXPECT_TRUE(board->IsPlaying);
    EXPECT_NE(Shown(GlobalInfo::UIMenuInGame), nullptr);
    ASSERT_TRUE(game_.StepUntil([&] { return board->InputReady(); }, 20));
}

// A stand-in weekend-quest warning that records the answers it was given.
struct QuestAlertProbe {
    // Held statically rather than in the popup, so the test can still call the recorded answers
    // after the popup has been popped. Each opening overwrites the previous parameters.
    static inline UIParams last;
    static inline int opened = 0;
};
class ProbeAlert : public BaseUIMenu {
public:
    void Init(const UIParams& p) override {
        BaseUIMenu::Init(p);
        QuestAlertProbe::last = p;
        ++QuestAlertProbe::opened;
    }
};

TEST_F(PausePopupTest, WeekendQuestWarningComesFirstAndNoReturnsToThePause) {
    const std::string path = MenuPath(GlobalInfo::WeekendQuestAlertPopup);
    const bool hadTemplate = engine::Templates::Has(path);
    // The probe goes in only when no template is registered under this path, and only that branch
    // takes it out again at the end, so a real warning is never replaced or removed.
    if (!hadTemplate)
        RegisterMenu(GlobalInfo::WeekendQuestAlertPopup, [](engine::Scene& s, engine::GameObject* parent) {
            return CreateMenuRoot<ProbeAlert>(s, parent, "ProbeAlert", eUILayer::Popup)->gameObject();
        });
    QuestAlertProbe::opened = 0;
    PausePopup::HasWeekendQuestItems = [] { return true; };

    PausePopup* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    pause->ButtonMenu.Get()->Click();
    game_.Step(2);
    if (hadTemplate) {
        engine::Log::Info("a real weekend-quest warning is registered; the answers are its own tests'");
    } else {
        ASSERT_EQ(QuestAlertProbe::opened, 1);
        EXPECT_EQ(Pause(), nullptr);
        // The parameters are read by position: 0 is the kind of alert, 1 the action for yes, 2 the
        // action for no.
        EXPECT_EQ(UIParamOr(QuestAlertProbe::last, 0, 0), PausePopup::kQuestAlert);
        auto no = UIParamAction(QuestAlertProbe::last, 2);
        auto yes = UIParamAction(QuestAlertProbe::last, 1);
        ASSERT_TRUE(no && yes);
        // The probe has no buttons, so the test plays their part: it closes the warning itself and
        // then runs the chosen action.
        CanvasManager::Pop(std::string(GlobalInfo::WeekendQuestAlertPopup));
        no();
        game_.Step(2);
        ASSERT_NE(Pause(), nullptr);  // back to the pause, the level still paused
        EXPECT_NE(GameManager::CurrentLevelSession(), nullptr);
        EXPECT_FALSE(Board()->IsPlaying);
        EXPECT_FALSE(Pause()->IsLeaving());

        // This time "yes": the level ends (after the interstitial, answered at once).
        Pause()->ButtonMenu.Get()->Click();
        // Read again from the probe after the second click, because that opening records its own
        // parameters; the yes taken earlier belongs to the first one.
        UIParamAction(QuestAlertProbe::last, 1)();
        game_.Step(2);
        EXPECT_EQ(GameManager::CurrentLevelSession(), nullptr);
        EXPECT_NE(Shown(GlobalInfo::UIMenuMain), nullptr);
        engine::Templates::Unregister(path);
    }
}

TEST_F(PausePopupTest, MissingQuestWarningDoesNotStopThePlayerLeaving) {
    const std::string path = MenuPath(GlobalInfo::WeekendQuestAlertPopup);
    // The case needs the warning's template to be absent, so with one registered there is nothing
    // to test here.
    if (engine::Templates::Has(path)) GTEST_SKIP() << "the real warning exists";
    PausePopup::HasWeekendQuestItems = [] { return true; };
    PausePopup* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    pause->ButtonMenu.Get()->Click();
    game_.Step(2);
    EXPECT_EQ(GameManager::CurrentLevelSession(), nullptr);
    EXPECT_NE(Shown(GlobalInfo::UIMenuMain), nullptr);
}

TEST_F(PausePopupTest, SwitchesFlipTheSoundSettings) {
    PausePopup* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    struct Case {
        const char* name;
        // A pointer to member picks the switch and a plain function pointer reads its setting, so
        // one loop body serves all three rows.
        engine::Handle<ButtonToggle> PausePopup::*toggle;
        bool (*read)();
    } cases[] = {{"music", &PausePopup::ButtonMusic, &SoundController::IsMusicOn},
                 {"sound", &PausePopup::ButtonSound, &SoundController::IsSoundOn},
                 {"vibration", &PausePopup::ButtonVibration, &SoundController::IsVibration}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parentheses are needed because .Get() binds tighter than ->* and would otherwise
        // apply to the member pointer.
        ButtonToggle* toggle = (pause->*c.toggle).Get();
        ASSERT_NE(toggle, nullptr);
        // The starting value is read, not assumed, so the row works from either state: on goes to
        // off and back to on. The second click also leaves the setting as it was found.
        const bool before = c.read();
        EXPECT_EQ(toggle->State(), before);
        toggle->GetButton()->Click();
        EXPECT_EQ(c.read(), !before);
        EXPECT_EQ(toggle->State(), !before);
        toggle->GetButton()->Click();
        EXPECT_EQ(c.read(), before);
    }
    // The switches pause nothing of their own: the level is still paused, then resumes.
    EXPECT_FALSE(Board()->IsPlaying);
    pause->ButtonResume.Get()->Click();
    EXPECT_TRUE(Board()->IsPlaying);
}

}  // namespace

namespace {

// Pictures of the four popups over level 1, written where ZEPPORINE_POPUP_SHOTS says (a folder),
// when set; the taps go through the real layout.
TEST_F(PausePopupTest, PicturesOfThePopupsAndTheirButtonsByTouch) {
    testsupport::TempDir dir;
    const char* env = std::getenv("ZEPPORINE_POPUP_SHOTS");
    // An empty variable counts as unset; both cases fall back to the temporary folder.
    const std::filesystem::path folder = env && *env ? std::filesystem::path(env) : dir.Path();
    auto shot = [&](const char* name) {
        game_.StepSeconds(0.6);  // the entry effects settle
        const std::string path = (folder / name).string();
        // A failed assert leaves only this lambda, so the test goes on to the next popup. It also
        // keeps file_size from being asked about a picture that was not written.
        ASSERT_TRUE(game_.Screenshot(path));
        // Only rules out an empty or tiny file; what the picture shows is not compared with
        // anything.
        EXPECT_GT(std::filesystem::file_size(path), 1000u);
    };

    ASSERT_NE(OpenPause(), nullptr);
    shot("pause.png");
    // A tap at fixed screen coordinates has to hit the button where the layout puts it, so moving
    // Resume away from this point fails here while the tests that call Click() still pass.
    game_.Tap({540, 955});  // Resume
    game_.Step(2);
    EXPECT_EQ(Pause(), nullptr);
    EXPECT_TRUE(Board()->IsPlaying);

    RunOutOfMoves();
    ASSERT_NE(Shown(GlobalInfo::UIOutOfBubblesPopup), nullptr);
    shot("out-of-moves.png");
    ads_->rewardedReady = false;
    // Pushed directly over the open offer instead of through its advert button, then popped so
    // that the offer is on its own again.
    CanvasManager::Push(std::string(GlobalInfo::UINotifyAdsPopup));
    shot("notify-ads.png");
    CanvasManager::Pop(std::string(GlobalInfo::UINotifyAdsPopup));
    // Game over opens while the offer is still up, and the offer is then removed by name; the
    // assert below checks that game over stays on screen.
    Flow()->ShowGameover();
    CanvasManager::Pop(std::string(GlobalInfo::UIOutOfBubblesPopup));
    ASSERT_NE(Shown(GlobalInfo::UIGameoverPopup), nullptr);
    shot("game-over.png");
}

}  // namespace
