// The launcher: the seeded colour draw, scripted balls, the swap, move accounting and the way input
// reaches the board (pointer events, the interface test, scripts).

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptRunner.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/board/MyLine.h"
#include "tests/support/BoardHarness.h"

#include <gtest/gtest.h>

using namespace game;
using namespace game::test;

namespace {

// Loads small boards in a headless harness and checks which ball the launcher offers next, when a
// shot or a swap costs a move, and which pointer presses get as far as the board. The draw tests
// go through DrawColours, which asks the board for balls directly, so no shot is fired and no move
// is spent. Each colour is read before its ball is despawned, and no drawn ball is kept. The later
// tests press, release or run a script, then compare the board with what the recording HUD, popups
// and level flow saw.
std::vector<int> DrawColours(BoardHarness& h, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
        Ball* b = h.Board().GetNewBall(false);
        out.push_back(b->Config.C);
        b->Despawn();
    }
    return out;
}

// Only 2 and 4 are ever in view here, so after two equal draws the other colour has to follow.
const std::vector<std::string> kTwoColours{"2 2 4 4 2 2 4 4 2 2 4", "4 4 2 2 4 4 2 2 4 4"};

TEST(LauncherTest, ColourDrawRepeatsExactlyFromTheSeed) {
    std::vector<int> first, second, other;
    {
        // Each harness lives in its own block, so one board is gone before the next is built and
        // only the seed can link the runs.
        BoardHarness h({7});
        ASSERT_TRUE(h.Load(BoardHarness::MakeLevel({"0 1 2 3 4 5 6 0 1 2 3"})));
        first = DrawColours(h, 40);
    }
    {
        BoardHarness h({7});
        ASSERT_TRUE(h.Load(BoardHarness::MakeLevel({"0 1 2 3 4 5 6 0 1 2 3"})));
        second = DrawColours(h, 40);
    }
    {
        // Same level, different seed: a changed sequence can only come from the seed.
        BoardHarness h({8});
        ASSERT_TRUE(h.Load(BoardHarness::MakeLevel({"0 1 2 3 4 5 6 0 1 2 3"})));
        other = DrawColours(h, 40);
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    for (int c : first) EXPECT_TRUE(c >= 0 && c <= 6);
}

TEST(LauncherTest, NoColourComesThreeTimesInARowWhileAnotherIsInView) {
    BoardHarness h({3});
    ASSERT_TRUE(h.Load(BoardHarness::MakeLevel(kTwoColours)));
    std::vector<int> colours = DrawColours(h, 400);
    // The first draw is already a run of one, so the loop starts at the second. Draws 2 2 4 give
    // runs 1, 2, 1; a third 2 in a row would give 3 and stop the test at that draw.
    int run = 1, twos = 0;
    for (size_t i = 1; i < colours.size(); ++i) {
        ASSERT_TRUE(colours[i] == 2 || colours[i] == 4) << colours[i];
        run = colours[i] == colours[i - 1] ? run + 1 : 1;
        ASSERT_LE(run, 2) << "at draw " << i;
        twos += colours[i] == 2;
    }
    // Neither colour may crowd out the other. Even the most lopsided sequence the run limit
    // allows, 4 4 2 repeated over 400 draws, still holds 133 twos.
    EXPECT_GT(twos, 100);
    EXPECT_LT(twos, 300);
}

TEST(LauncherTest, CandidatesAreTheMatchableColoursInViewInBoardOrder) {
    BoardHarness h;
    ASSERT_TRUE(h.Load(BoardHarness::MakeLevel({"4 0:1 2 4 . . . . . . .", ". 0:9"})));
    // The second 4 adds nothing, the 0:1 and 0:9 balls offer no colour, and 4 stays ahead of 2
    // because it is met first.
    EXPECT_EQ(h.Board().GetListIds(), (std::vector<int>{4, 2}));
    // Nothing matchable in view: the colours still counted on the board, in ascending order
    // (here rows far above the view hold them).
    std::vector<std::string> rows{"3 . . . . . . . . . 0"};
    for (int r = 1; r < 30; ++r) rows.push_back(r % 2 ? "0:1" : "0:1");
    ASSERT_TRUE(h.Load(BoardHarness::MakeLevel(rows)));
    // The top row reads 3 then 0, so 0 before 3 shows ascending order rather than board order.
    EXPECT_EQ(h.Board().GetListIds(), (std::vector<int>{0, 3}));
}

TEST(LauncherTest, ScriptedBallsComeFirstAndUnknownOnesAreDrawnFromView) {
    BoardHarness h;
    // 5 comes as scripted though no 5 is in view; 9 has no plain ball and is replaced by a colour
    // in view.
    ASSERT_TRUE(h.Load(BoardHarness::MakeLevel({"2 2 4 4 2 2 4 4 2 2 4"}, 11, 30, {{5, 0}, {9, 0}, {3, 0}})));
    EXPECT_EQ(h.Board().Ball1->Config.C, 5);
    int second = h.Board().Ball2->Config.C;
    EXPECT_TRUE(second == 2 || second == 4) << second;
    // The first two scripted entries went to the launcher, the replaced 9 using up its turn, so
    // the next draw is the third entry.
    std::vector<int> next = DrawColours(h, 1);
    EXPECT_EQ(next.front(), 3);
}

TEST(LauncherTest, TapOnTheLauncherSwapsAndATapWithOneMoveDoesNothing) {
    BoardHarness h;
    ASSERT_TRUE(h.Load(BoardHarness::MakeLevel(kTwoColours, 11, 5, {{2, 0}, {4, 0}})));
    LevelManager& b = h.Board();
    Ball* first = b.Ball1;
    Ball* second = b.Ball2;
    // The harness's shot gesture is aimed at the waiting ball, so it must swap the two balls and
    // leave the 5 moves alone.
    h.Shoot(b.NextBallPoint());  // a tap on the next ball
    EXPECT_EQ(b.Ball1, second);
    EXPECT_EQ(b.Ball2, first);
    EXPECT_EQ(b.MoveLeft, 5);
    EXPECT_NEAR(engine::Vec2::Distance(b.Ball1->transform().Position(), b.LauncherPoint()), 0.0f, 1e-3f);
    // The ball that moved back to waiting is shown at 0.8 scale.
    EXPECT_NEAR(b.Ball2->transform().LocalScale().x, 0.8f, 1e-3f);

    ASSERT_TRUE(h.Load(BoardHarness::MakeLevel(kTwoColours, 11, 1)));
    // With a single move left there is no shot for a second ball, so none is made.
    ASSERT_EQ(b.Ball2, nullptr);
    Ball* only = b.Ball1;
    h.Press(b.LauncherPoint());
    h.Step();
    h.Release(b.LauncherPoint());
    h.Step();
    // No next ball to swap with, and no direction to shoot in.
    EXPECT_EQ(b.Ball1, only);
    EXPECT_EQ(b.MoveLeft, 1);
}

TEST(LauncherTest, MovesCountDownWithTheirPopupAndOfferOnce) {
    BoardHarness h;
    // Starts one above the mark: the shot takes 11 moves to 10, where the popup is due. The whole
    // list is compared, so a repeated popup fails too.
    ASSERT_TRUE(h.Load(BoardHarness::MakeLevel({"1 . . . . . . . . . 5"}, 11, 11)));
    h.ShootInto({0, 5});
    EXPECT_EQ(h.Board().MoveLeft, 10);
    EXPECT_EQ(h.popups.pushed, (std::vector<std::string>{"Popup/MoveLeftPopup"}));

    ASSERT_TRUE(h.Load(BoardHarness::MakeLevel({"1 . . . . . . . . . 5"}, 11, 5)));
    h.ShootInto({0, 3});
    // The offer has been shown once by the time 4 moves are left; the next shot, down to 3, must
    // not show it again.
    EXPECT_EQ(h.hud.threeMovesShown, 1);
    h.ShootInto({0, 7});
    EXPECT_EQ(h.hud.threeMovesShown, 1);
    EXPECT_EQ(h.Board().MoveLeft, 3);
    EXPECT_EQ(h.hud.moves.back(), 3);
}

TEST(LauncherTest, OutOfMovesHandsOverToTheLevelFlow) {
    BoardHarness h;
    ASSERT_TRUE(h.Load(BoardHarness::MakeLevel({"1 . . . . . . . . . 5"}, 11, 1)));
    ShotTrace s = h.ShootInto({0, 5});
    EXPECT_TRUE(s.fired);
    EXPECT_EQ(h.Board().MoveLeft, 0);
    EXPECT_EQ(h.flow.outcome, RecordingFlow::Outcome::OutOfMoves);
    EXPECT_EQ(h.Board().Ball1, nullptr);
    // Nothing can be fired any more, whatever arrives.
    EXPECT_FALSE(h.Board().ShotBall({0, 1}));
}

TEST(LauncherTest, PressesDuringTheFirstSlideAreDroppedAndHurryIt) {
    BoardHarness h;
    // Loads through the board itself, so the test can step in while the first slide is still
    // running.
    ASSERT_TRUE(h.Board().LoadLevel(BoardHarness::MakeLevel({"1 1 1 1 1 . 1 1 1 1 1"})));
    ASSERT_TRUE(h.RunUntil([&] { return h.Board().BoardState == BoardState::BoardMoving; }, 10));
    h.Press({0, 2});
    h.Step();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 2.0f);
    h.Release({0, 2});
    h.Step();
    // The release belongs to a dropped press, so it must not fire: all 30 moves remain.
    EXPECT_EQ(h.Board().MoveLeft, 30);
    ASSERT_TRUE(h.RunUntilIdle());
    // The doubled speed ends with the slide and must not carry over into play.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(h.Board().MoveLeft, 30);
}

TEST(LauncherTest, PressOnTheInterfaceStartsNoAim) {
    BoardHarness h;
    ASSERT_TRUE(h.Load(BoardHarness::MakeLevel({"1 1 1 1 1 . 1 1 1 1 1"})));
    // A full-screen interface image over the board takes every pointer.
    engine::GameObject* canvasObject = engine::ui::CreateUIObject(h.App().GetScene(), "Canvas");
    canvasObject->AddComponent<engine::ui::Canvas>();
    engine::ui::EventSystem::Current();
    engine::GameObject* panel = engine::ui::CreateUIObject(h.App().GetScene(), "Panel", canvasObject);
    panel->GetComponent<engine::ui::RectTransform>()->Stretch();
    panel->AddComponent<engine::ui::Image>();
    h.Step();
    ShotTrace s = h.Shoot({0, 3});
    EXPECT_FALSE(s.fired);
    EXPECT_EQ(h.Board().MoveLeft, 30);
    panel->SetActive(false);
    h.Step();
    // The same aim fires once the panel is inactive, so the panel alone was stopping it.
    EXPECT_TRUE(h.Shoot({0, 3}).fired);
}

TEST(LauncherTest, ScriptTapsReachTheBoardThroughTheCamera) {
    BoardHarness h;
    ASSERT_TRUE(h.Load(BoardHarness::MakeLevel({"1 2 3 4 5 . 1 2 3 4 5"})));
    // A tap straight above the launcher, in reference-canvas pixels.
    engine::Camera* cam = engine::Camera::Main();
    engine::Vec2 screen = cam->WorldToScreen(h.Board().LauncherPoint() + engine::Vec2{0, 4});
    // Scales by the share of the screen: a point halfway across the window lands halfway across
    // the reference canvas, whatever the window size.
    float x = screen.x * engine::ScriptRunner::kReferenceWidth / float(engine::Screen::Width());
    float y = screen.y * engine::ScriptRunner::kReferenceHeight / float(engine::Screen::Height());
    engine::ScriptRunner runner;
    ASSERT_TRUE(runner.LoadText(fmt::format("tap {} {}\n", x, y), "shot.txt"));
    runner.Start();
    // The wait's result is not checked here; the next line reports the actual move count if the
    // tap never fired.
    h.RunUntil([&] { return h.Board().MoveLeft == 29; }, 30);
    EXPECT_EQ(h.Board().MoveLeft, 29);
    ASSERT_TRUE(h.RunUntilIdle());
    // Column 5 of an 11-cell row is its centre, x = -5 + 5 = 0, and the row's only gap, so a shot
    // straight up fills it.
    EXPECT_NE(h.At({0, 5}), nullptr) << "board:\n" << h.Snapshot() << h.Board().Board().Balls().size();
}

}  // namespace
