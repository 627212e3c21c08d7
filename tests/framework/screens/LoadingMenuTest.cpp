// The loading screen: its bar, when the completion action runs (once), when it comes to the front
// and when it closes.

#include "tests/framework/screens/ScreenFixture.h"

#include "framework/screens/LoadingMenu.h"

#include "engine/ui/Image.h"

namespace screentest {
namespace {

class LoadingMenuTest : public ScreenFixture {
protected:
    void TearDown() override {
        LoadingMenu::SetRunActionFirst(true);
        ScreenFixture::TearDown();
    }
    LoadingMenu* PushLoading(std::function<void()> action) {
        return CanvasManager::PushAs<LoadingMenu>(std::string(GlobalInfo::UILoading),
                                                  UIParams{UIParamList{std::move(action)}});
    }
    static float Fill(LoadingMenu* menu) { return menu->ImgProgressBar->FillAmount(); }
};

TEST_F(LoadingMenuTest, WithoutParametersItOnlyShows) {
    auto* menu = CanvasManager::PushAs<LoadingMenu>(std::string(GlobalInfo::UILoading));
    ASSERT_NE(menu, nullptr);
    Seconds(5);
    EXPECT_TRUE(IsOpen(GlobalInfo::UILoading));
    EXPECT_FLOAT_EQ(Fill(menu), 0);
    EXPECT_FALSE(menu->IsLoading());
}

TEST_F(LoadingMenuTest, BarFillsThenTheActionRunsOnceAndTheScreenStaysInFrontUntilItCloses) {
    int runs = 0;
    LoadingMenu* menu = PushLoading([&] {
        ++runs;
        // What the game's action does: open the next full screen on the same layer.
        CanvasManager::Push(kProbeHome);
    });
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->UILayer(), eUILayer::Menu);

    Seconds(0.45);
    EXPECT_GT(Fill(menu), 0.7f);
    EXPECT_LT(Fill(menu), 1.0f);
    Seconds(0.15);  // 0.6 s: the bar reached its end long before the tween does
    EXPECT_FLOAT_EQ(Fill(menu), 1.0f);
    Seconds(0.1);  // 0.7 s
    EXPECT_EQ(runs, 0);

    Seconds(0.2);  // 0.9 s: the action ran and opened the home screen in front of the loading screen
    EXPECT_EQ(runs, 1);
    GameObject* home = CanvasManager::GetMenu(kProbeHome)->gameObject();
    EXPECT_GT(home->SiblingIndex(), menu->gameObject()->SiblingIndex());

    Seconds(0.3);  // 1.2 s: 0.25 s after the action the loading screen covers it again
    EXPECT_GT(menu->gameObject()->SiblingIndex(), home->SiblingIndex());
    EXPECT_TRUE(IsOpen(GlobalInfo::UILoading));

    Seconds(1.75);  // 2.95 s
    EXPECT_TRUE(IsOpen(GlobalInfo::UILoading));
    Seconds(0.2);  // 3.15 s: 2.25 s after the action
    EXPECT_FALSE(IsOpen(GlobalInfo::UILoading));
    EXPECT_TRUE(IsOpen(kProbeHome));

    Seconds(5);
    EXPECT_EQ(runs, 1);
}

TEST_F(LoadingMenuTest, WithoutTheSubscriptionFeatureTheActionRunsAsItCloses) {
    LoadingMenu::SetRunActionFirst(false);
    int runs = 0;
    PushLoading([&] { ++runs; });
    Seconds(2.7);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(IsOpen(GlobalInfo::UILoading));
    Seconds(0.2);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(IsOpen(GlobalInfo::UILoading));
    Seconds(3);
    EXPECT_EQ(runs, 1);
}

// Closed by someone else before it finished (a full screen closing the menu layer, the manager's
// Pop): whoever waits for the end of loading still hears of it, once, and a later opening runs
// only its own action.
TEST_F(LoadingMenuTest, ClosedEarlyTheActionStillRunsOnceAndTheNextOpeningKeepsItsOwn) {
    int first = 0, second = 0;
    PushLoading([&] { ++first; });
    Seconds(0.3);
    ASSERT_TRUE(CanvasManager::Pop(std::string(GlobalInfo::UILoading)));
    EXPECT_EQ(first, 0);  // not from inside the closing
    Step(2);
    EXPECT_EQ(first, 1);

    LoadingMenu* again = PushLoading([&] { ++second; });
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ(Fill(again), 0);
    Seconds(0.7);
    EXPECT_EQ(second, 0);
    Seconds(0.2);
    EXPECT_EQ(second, 1);
    Seconds(4);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(IsOpen(GlobalInfo::UILoading));
}

TEST_F(LoadingMenuTest, LooksLikeTheGame) {
    StartRenderer();
    LoadingMenu* menu = PushLoading([] {});
    Seconds(0.4);
    auto shot = Photograph("screen-loading");
    const Picture picture = Load(shot);
    ASSERT_GT(picture.w, 0);
    GameObject* root = menu->gameObject();
    // The sky at the top of the screen.
    const Rgb8 sky = picture.At({picture.w * 0.1f, 6});
    EXPECT_GT(sky.b, sky.r + 40) << "sky " << sky.r << "," << sky.g << "," << sky.b;
    // The title's golden letters inside its box.
    const engine::Rect title = PixelRectOf(root->Find("Title"));
    int gold = 0;
    for (int y = int(title.y); y < int(title.y + title.h); ++y)
        for (int x = int(title.x); x < int(title.x + title.w); ++x) {
            const Rgb8 c = picture.At({float(x), float(y)});
            if (c.r > 220 && c.g > 170 && c.b < 140) ++gold;
        }
    EXPECT_GT(gold, 500) << "the title's letters";
    // The bar's filled part differs from its empty trough.
    const engine::Rect trough = PixelRectOf(root->Find("ProgressBar"));
    EXPECT_GT(Fill(menu), 0.05f);
    const Rgb8 filled = picture.At({trough.x + trough.w * 0.04f, trough.y + trough.h * 0.5f});
    const Rgb8 empty = picture.At({trough.x + trough.w * 0.93f, trough.y + trough.h * 0.5f});
    EXPECT_GT(filled.Distance(empty), 90) << "filled " << filled.r << "," << filled.g << "," << filled.b;
}

}  // namespace
}  // namespace screentest
