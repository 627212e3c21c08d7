// The touch blocker: the plain form around online work, and the tip form that lifts a bubble and
// closes on the next tap after its delay.

#include "tests/framework/screens/ScreenFixture.h"

#include "framework/screens/BlockRaycastMenu.h"
#include "framework/widgets/PopupKit.h"

namespace screentest {
namespace {

class BlockRaycastMenuTest : public ScreenFixture {
protected:
    static int OpenBlockers() {
        int n = 0;
        for (BaseUIMenu* m : CanvasManager::GetAllOpenedUI())
            if (m->UIIdentifier == GlobalInfo::UIBlockRaycastMenu) ++n;
        return n;
    }
    BlockRaycastMenu* PushTip(GameObject* lifted, float delay, std::function<void()> before,
                              std::function<void()> after) {
        return CanvasManager::PushAs<BlockRaycastMenu>(std::string(GlobalInfo::UIBlockRaycastMenu),
                                                       UIParams{UIParamList{lifted, delay, before, after}});
    }
};

TEST_F(BlockRaycastMenuTest, ShowTwiceOpensOneBlockerAndHideWithoutOneDoesNothing) {
    BlockRaycastMenu::Hide();
    EXPECT_EQ(OpenBlockers(), 0);
    BlockRaycastMenu::Show();
    BlockRaycastMenu::Show();
    EXPECT_EQ(OpenBlockers(), 1);
    ASSERT_NE(BlockRaycastMenu::I(), nullptr);
    EXPECT_EQ(BlockRaycastMenu::I()->UILayer(), eUILayer::AlwaysOnTop);
    BlockRaycastMenu::Hide();
    EXPECT_EQ(OpenBlockers(), 0);
    BlockRaycastMenu::Hide();
    BlockRaycastMenu::Show();
    EXPECT_EQ(OpenBlockers(), 1);
    EXPECT_EQ(CanvasManager::GetCachedCount(std::string(GlobalInfo::UIBlockRaycastMenu)), 0);
}

// Online work under a popup: the popup stays open, and neither taps nor the back key get through
// until the work is over.
TEST_F(BlockRaycastMenuTest, ThePlainBlockerSwallowsEverythingAndKeepsThePopupOpen) {
    auto* popup = CanvasManager::PushAs<ProbeScreen>(kProbePopup);
    BlockRaycastMenu::Show();
    Tap({540, 960});
    Tap({100, 1800});
    Key(engine::Key::Escape);
    EXPECT_EQ(popup->taps, 0);
    EXPECT_EQ(popup->backKeys, 0);
    EXPECT_TRUE(IsOpen(kProbePopup));
    EXPECT_EQ(OpenBlockers(), 1);  // a tap does not close the plain form

    BlockRaycastMenu::Hide();
    Tap({540, 960});
    EXPECT_EQ(popup->taps, 1);
}

TEST_F(BlockRaycastMenuTest, ATipRunsItsActionsAroundTheDelayThenCloses) {
    CanvasManager::Push(kProbePopup);
    GameObject* owner = CanvasManager::GetMenu(kProbePopup)->gameObject();
    GameObject* bubble = kit::AddImage(owner, "Bubble", "tooltip", {0.5f, 0.5f}, {200, 300}, {300, 200},
                                       engine::ui::ImageType::Sliced)
                             ->gameObject();
    engine::Rect before = engine::ui::RectOf(bubble)->CanvasRect();

    std::vector<std::string> log;
    BlockRaycastMenu* tip =
        PushTip(bubble, 0.5f, [&] { log.push_back("before"); }, [&] {
            log.push_back("after");
            bubble->SetParent(owner, true);  // the owner puts its bubble back
        });
    ASSERT_NE(tip, nullptr);
    // Lifted above the blocker, where it was on screen.
    EXPECT_TRUE(bubble->IsChildOf(tip->Container.Get()));
    engine::Rect lifted = engine::ui::RectOf(bubble)->CanvasRect();
    EXPECT_NEAR(lifted.x, before.x, 0.5f);
    EXPECT_NEAR(lifted.y, before.y, 0.5f);
    Seconds(1);
    EXPECT_TRUE(log.empty());

    Tap({900, 200});
    EXPECT_EQ(log, std::vector<std::string>{"before"});
    EXPECT_TRUE(tip->IsClosing());
    Tap({900, 200});  // taps while it closes change nothing
    Seconds(0.3);
    EXPECT_EQ(log, std::vector<std::string>{"before"});
    EXPECT_EQ(OpenBlockers(), 1);
    Seconds(0.3);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(OpenBlockers(), 0);
    EXPECT_TRUE(IsOpen(kProbePopup));
    EXPECT_TRUE(bubble->IsChildOf(owner));
}

TEST_F(BlockRaycastMenuTest, ATipWithNothingToLiftAndNoActionsClosesOnTheNextTap) {
    BlockRaycastMenu* tip = PushTip(nullptr, 0.0f, {}, {});
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->Container->ChildCount(), 0u);
    Tap({540, 960});
    Seconds(0.1);
    EXPECT_EQ(OpenBlockers(), 0);
}

// The owner hides the blocker (its reply came) while the tip still waits out its delay: the
// after-action that puts the owner's bubble back must not be lost.
TEST_F(BlockRaycastMenuTest, HiddenDuringTheDelayTheAfterActionStillRunsOnce) {
    int before = 0, after = 0;
    PushTip(nullptr, 2.0f, [&] { ++before; }, [&] { ++after; });
    Tap({540, 960});
    Seconds(0.5);
    BlockRaycastMenu::Hide();
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(OpenBlockers(), 0);
    Seconds(3);
    EXPECT_EQ(after, 1);
}

// Opening the plain form after a tip forgets the tip's actions and makes the surface untappable.
TEST_F(BlockRaycastMenuTest, ThePlainFormForgetsTheTip) {
    int runs = 0;
    PushTip(nullptr, 0.0f, [&] { ++runs; }, [&] { ++runs; });
    BlockRaycastMenu::Hide();
    BlockRaycastMenu::Show();
    BlockRaycastMenu* plain = BlockRaycastMenu::I();
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->callbackBeforeDelay);
    EXPECT_FALSE(plain->callbackAfterDelay);
    EXPECT_FLOAT_EQ(plain->delayTime, 0);
    Tap({540, 960});
    Seconds(0.5);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(OpenBlockers(), 1);
}

TEST_F(BlockRaycastMenuTest, ATipOverAPopupLooksRight) {
    StartRenderer();
    CanvasManager::Push(kProbeHome);
    Step(2);
    auto home = Photograph("screen-probe-home");
    CanvasManager::Push(std::string(GlobalInfo::UIComingSoonPopup));
    Seconds(0.5);
    GameObject* bubble = kit::AddImage(CanvasManager::GetMenu(kProbeHome)->gameObject(), "Bubble", "tooltip",
                                       {0.5f, 0.5f}, {0, 620}, {640, 200}, engine::ui::ImageType::Sliced)
                             ->gameObject();
    engine::ui::Text* tipText = kit::AddBodyText(bubble, "MessageComingSoon_Name", {0.5f, 0.5f}, {0, 0}, {560, 150}, 50);
    PushTip(bubble, 0.2f, {}, {});
    Step(2);
    auto shot = Photograph("screen-block-raycast-tip");
    ExpectPopupDrawn(home, shot, CanvasManager::GetMenu(std::string(GlobalInfo::UIComingSoonPopup))->gameObject());
    // The tip's bubble is drawn over the dimmed popup, its text inside it.
    const Picture picture = Load(shot);
    const engine::Rect tip = PixelRectOf(bubble);
    const Rgb8 paper = picture.At({tip.x + tip.w * 0.06f, tip.y + tip.h * 0.5f});
    EXPECT_GT(paper.r + paper.g + paper.b, 500) << "the tip's bubble is light";
    EXPECT_GT(picture.CountUnlike(PixelRectOf(tipText->gameObject()), paper, 150), 50) << "no ink in the tip's text";
}

}  // namespace
}  // namespace screentest
