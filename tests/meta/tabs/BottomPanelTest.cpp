// The home screen's tab bar through the real boot: the pages side by side after set-up, the
// slide and which pages show during and after it, the ranking dot, taps and the switch event,
// and the special-level chooser (which this build never offers, but which works when opened).

#include "tests/meta/home/HomeTestSupport.h"

#include "framework/ui/TabMenuBase.h"
#include "framework/widgets/LocalizedText.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/level/LevelConfig.h"
#include "meta/tabs/BottomPanel.h"
#include "meta/tabs/SpecialLevelMenu.h"
#include "meta/tabs/TabPages.h"
#include "monetisation/subscriptions/SubScriptionPlayAwake.h"
#include "online/OnlineManager.h"
#include "state/GameDataConstants.h"

#include "engine/art/Art.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SnapCarousel.h"
#include "engine/ui/Text.h"

#include <cstdlib>
#include <set>
#include <utility>

using namespace game;
using Tab = BottomPanel::eTabMenu;

namespace {

// The bar's own page count, so the loops below follow it; they index AreaMenu, ButtonTab, Notify
// and the ListMinX and ListMaxX results with the same numbers.
constexpr int kTabs = BottomPanel::kTabs;
// A tab's enum value doubles as its page index: Subscription is 0, Team 1, Main 2, InBox 3 and
// Ranking 4. The position arithmetic in these tests rests on that order.
int I(Tab t) { return static_cast<int>(t); }

// The helpers look the bar and its pages up afresh on each call instead of keeping pointers, so
// they can be used again after home has been hidden and shown.
class TabBarTest : public hometest::HomeTest {
protected:
    // Null when there is no home screen. Page, Shown and ExpectResting use the result without
    // checking it, so call them only while home is up.
    BottomPanel* Bar() const { return Home() ? Home()->bottomPanel.Get() : nullptr; }
    TabMenuBase* Page(int i) const { return Bar()->AreaMenu[static_cast<size_t>(i)].Get(); }
    engine::ui::RectTransform* RectOfPage(int i) const { return engine::ui::RectOf(Page(i)->gameObject()); }
    // Reads each page's own active flag, not its parents', so the set tells which pages the bar
    // has switched on.
    std::set<int> Shown() const {
        std::set<int> shown;
        for (int i = 0; i < kTabs; ++i)
            if (Page(i)->gameObject()->ActiveSelf()) shown.insert(i);
        return shown;
    }
    // The device reports a network from now on.
    static void OnLine() {
        // Starts from the overrides already in force and changes one field, so whatever else the
        // harness has set stays as it was.
        engine::DeviceOverrides o = engine::Device::Overrides();
        o.reachability = engine::NetworkReachability::ViaLocalArea;
        engine::Device::SetOverrides(o);
    }
    // The page slide is over: every page rests where the chosen tab puts it.
    void Settle() { game_.StepSeconds(0.6); }
    // Positions count in screen widths from the chosen page. With Ranking (4) chosen, page 0 must
    // span -4 to -3 and page 4 must span 0 to 1. Call it after Settle if a slide may be running,
    // because the anchors move over time.
    void ExpectResting(Tab chosen) const {
        for (int i = 0; i < kTabs; ++i) {
            const float left = static_cast<float>(i - I(chosen));
            EXPECT_FLOAT_EQ(RectOfPage(i)->AnchorMin().x, left) << "page " << i;
            EXPECT_FLOAT_EQ(RectOfPage(i)->AnchorMax().x, left + 1) << "page " << i;
            // The two lists hold the whole-number places the pages are bound for, so they are
            // compared exactly and must agree with the anchors once the slide is over.
            EXPECT_EQ(Bar()->ListMinX()[static_cast<size_t>(i)], i - I(chosen));
            EXPECT_EQ(Bar()->ListMaxX()[static_cast<size_t>(i)], i - I(chosen) + 1);
        }
    }
};

TEST_F(TabBarTest, AfterSetUpHomeIsChosenAndOnlyItsPageShows) {
    BottomPanel* bar = Bar();
    ASSERT_NE(bar, nullptr) << "home carries the tab bar with the game server";
    EXPECT_EQ(BottomPanel::mTabMenu, Tab::Main);
    EXPECT_EQ(bar->BackupTabMenu(), Tab::Main);
    EXPECT_EQ(bar->GetMinMax_X(), 0);
    // Home fills the screen; VIP and Team lie two and one widths to the left, InBox and Ranking to
    // the right, and none of them moved on the way (the first choice slides by nothing).
    ExpectResting(Tab::Main);
    EXPECT_EQ(Shown(), (std::set<int>{I(Tab::Main)}));
    // The casts tie each index to its page class. Later tests cast the same slots and would get
    // null if the order changed.
    EXPECT_NE(dynamic_cast<MainAreaMenu*>(Page(I(Tab::Main))), nullptr);
    EXPECT_NE(dynamic_cast<TabSubscriptionMenu*>(Page(I(Tab::Subscription))), nullptr);
    EXPECT_NE(dynamic_cast<TeamMenu*>(Page(I(Tab::Team))), nullptr);
    EXPECT_NE(dynamic_cast<InBoxMenu*>(Page(I(Tab::InBox))), nullptr);
    EXPECT_NE(dynamic_cast<RankingMenu*>(Page(I(Tab::Ranking))), nullptr);
    // The map and its buttons live on the Home page.
    EXPECT_TRUE(Home()->Scroll->gameObject()->IsChildOf(Page(I(Tab::Main))->gameObject()));
    EXPECT_TRUE(Home()->ButtonQuickPlay->gameObject()->IsChildOf(Page(I(Tab::Main))->gameObject()));
    for (int i = 0; i < kTabs; ++i) EXPECT_EQ(Page(i)->ParentMenu(), Home()) << i;
}

// One switch of tab. The shift d is the old index less the new one, so Main (2) to Ranking (4)
// gives -2 and the pages move left; shownDuring holds both ends and the pages between them.
struct SlideCase {
    Tab from, to;
    int d;
    std::set<int> shownDuring;
};

TEST_F(TabBarTest, TheSlideShowsThePagesOnTheWayAndHidesTheRestAtOnceThenAllButTheChosen) {
    // Ranking to Subscription is the longest way: 4 - 0 = 4, and it crosses every page. InBox to
    // InBox shifts by 0 and must show just the one page.
    const SlideCase cases[] = {
        {Tab::Main, Tab::Ranking, -2, {I(Tab::Main), I(Tab::InBox), I(Tab::Ranking)}},
        {Tab::Team, Tab::Ranking, -3, {I(Tab::Team), I(Tab::Main), I(Tab::InBox), I(Tab::Ranking)}},
        {Tab::Ranking, Tab::Subscription, 4, {0, 1, 2, 3, 4}},
        {Tab::InBox, Tab::InBox, 0, {I(Tab::InBox)}},
    };
    // The cases share one boot, so each first goes to its own starting tab and lets that slide
    // finish, whatever the case before left behind.
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << I(c.from) << " -> " << I(c.to));
        BottomPanel* bar = Bar();
        bar->ChooseTabMenu(c.from);
        Settle();
        // Stops here if the start is wrong, since the shifts below are measured from it.
        ASSERT_EQ(Shown(), (std::set<int>{I(c.from)}));
        std::vector<float> before;
        // At rest the left anchors are whole numbers, so turning them into int further down loses
        // nothing. With Main chosen page 0 is at -2, and a shift of -2 must give it the target -4.
        for (int i = 0; i < kTabs; ++i) before.push_back(RectOfPage(i)->AnchorMin().x);

        bar->ChooseTabMenu(c.to);
        EXPECT_EQ(BottomPanel::mTabMenu, c.to);
        EXPECT_EQ(bar->IndexMenu(), I(c.to));
        EXPECT_EQ(bar->BackupTabMenu(), c.to);
        // No frame has been stepped yet, so the pages must be switched on and off inside
        // ChooseTabMenu itself and not by the first frame of the slide.
        EXPECT_EQ(Shown(), c.shownDuring) << "at once";
        for (int i = 0; i < kTabs; ++i) EXPECT_EQ(bar->ListMinX()[size_t(i)], int(before[size_t(i)]) + c.d);

        // Part-way the pages are between where they were and where they go, all by the same amount.
        game_.StepSeconds(0.1);
        // With no shift there is no movement to measure, and the lower bound on the distance could
        // not hold.
        if (c.d != 0) {
            // Page 0 serves as the yardstick for the other pages. For a shift of -2 it must have
            // moved between 0.05 and 1.95 widths, and to the left.
            const float moved = RectOfPage(0)->AnchorMin().x - before[0];
            EXPECT_GT(std::abs(moved), 0.05f);
            EXPECT_LT(std::abs(moved), std::abs(float(c.d)) - 0.05f);
            EXPECT_EQ(moved > 0, c.d > 0);
            for (int i = 0; i < kTabs; ++i) {
                // The same offset for each page, with a width that stays 1, means neighbours
                // neither drift apart nor overlap on the way. The small tolerance is for float
                // rounding.
                EXPECT_NEAR(RectOfPage(i)->AnchorMin().x - before[size_t(i)], moved, 1e-4f) << i;
                EXPECT_NEAR(RectOfPage(i)->AnchorMax().x - RectOfPage(i)->AnchorMin().x, 1.0f, 1e-4f) << i;
            }
            EXPECT_EQ(Shown(), c.shownDuring) << "while sliding";
        }
        Settle();
        ExpectResting(c.to);
        EXPECT_EQ(Shown(), (std::set<int>{I(c.to)})) << "when the slide is over";
    }
}

// The second choice arrives while the pages stand at fractional places. They must still end on
// whole widths, and the end of the first slide must not hide the page chosen last or leave Ranking
// on.
TEST_F(TabBarTest, ANewChoiceMidSlideStillEndsWithOnlyTheChosenPageShown) {
    Bar()->ChooseTabMenu(Tab::Ranking);
    game_.StepSeconds(0.1);
    Bar()->ChooseTabMenu(Tab::Subscription);
    Settle();
    ExpectResting(Tab::Subscription);
    EXPECT_EQ(Shown(), (std::set<int>{I(Tab::Subscription)}));
}

TEST_F(TabBarTest, TheChosenTabLooksSelectedAndCannotBeTappedAgain) {
    // The tap goes through the named button on the home screen and not through ChooseTabMenu, so
    // this also covers the link from button to bar.
    ASSERT_TRUE(game_.TapNamed(std::string(GlobalInfo::UIMenuMain), "TabRanking"));
    EXPECT_EQ(BottomPanel::mTabMenu, Tab::Ranking);
    Settle();
    for (int i = 0; i < kTabs; ++i) {
        // The background is reached as the button's target graphic, and only an Image has a sprite
        // to compare, hence the cast and the check before it is used.
        auto* bg = dynamic_cast<engine::ui::Image*>(Bar()->ButtonTab[size_t(i)]->TargetGraphic());
        ASSERT_NE(bg, nullptr);
        const bool selected = i == I(Tab::Ranking);
        EXPECT_EQ(bg->GetSprite(), engine::Art::Sprite(selected ? "tab_selected" : "tab")) << i;
        // The chosen tab's background stops taking raycasts, which is how a second tap on it is
        // kept out; the other four must still take them.
        EXPECT_EQ(bg->RaycastTarget(), !selected) << i;
        EXPECT_EQ(Bar()->ImageIcon[size_t(i)]->GetSprite(),
                  engine::Art::Sprite(selected ? Bar()->SpriteIconOn[size_t(i)] : Bar()->SpriteIconOff[size_t(i)]));
    }
    // A tap on the chosen tab goes nowhere; a tap on another switches.
    ASSERT_TRUE(game_.TapNamed(std::string(GlobalInfo::UIMenuMain), "TabRanking"));
    // The tap is delivered either way, so the unchanged tab is the evidence that the button did
    // not act on it.
    EXPECT_EQ(BottomPanel::mTabMenu, Tab::Ranking);
    ASSERT_TRUE(game_.TapNamed(std::string(GlobalInfo::UIMenuMain), "TabTeam"));
    EXPECT_EQ(BottomPanel::mTabMenu, Tab::Team);
    Settle();
    EXPECT_EQ(Shown(), (std::set<int>{I(Tab::Team)}));
}

TEST_F(TabBarTest, ChoosingRankingClearsItsDotAndTheSavedFlagAndLeavesTheOtherDots) {
    OnlineManager* online = OnlineManager::I();
    ASSERT_NE(online, nullptr);
    BottomPanel* bar = Bar();
    engine::GameObject* rankingDot = bar->Notify[size_t(I(Tab::Ranking))].Get();
    // Set-up shows the dot as the save has it.
    online->SetIsShowNotifyRanking(false);
    // SetData is what copies the saved flag to the dot, so it is run again after each change of
    // the flag.
    bar->SetData(Home());
    EXPECT_FALSE(rankingDot->ActiveSelf());
    online->SetIsShowNotifyRanking(true);
    bar->SetData(Home());
    EXPECT_TRUE(rankingDot->ActiveSelf());
    // Setting up again must not choose Ranking, as that would clear the dot and spoil the steps
    // below.
    EXPECT_EQ(BottomPanel::mTabMenu, Tab::Main);

    engine::GameObject* teamDot = bar->Notify[size_t(I(Tab::Team))].Get();
    engine::GameObject* inboxDot = bar->Notify[size_t(I(Tab::InBox))].Get();
    // Switched on by hand to have a dot that must outlast both choices below.
    teamDot->SetActive(true);
    bar->ChooseTabMenu(Tab::InBox);
    EXPECT_TRUE(rankingDot->ActiveSelf()) << "only the chosen tab's dot goes";
    EXPECT_FALSE(inboxDot->ActiveSelf());
    // The saved flag has to stay along with the dot, or the next set-up would lose a notice the
    // player has not seen.
    EXPECT_TRUE(online->IsShowNotifyRanking());

    bar->ChooseTabMenu(Tab::Ranking);
    EXPECT_FALSE(rankingDot->ActiveSelf());
    EXPECT_FALSE(online->IsShowNotifyRanking());
    EXPECT_TRUE(teamDot->ActiveSelf());
    // The flag is in the online record that is saved.
    EXPECT_FALSE(online->Record()->IsShowNotifyRanking);
}

TEST_F(TabBarTest, TheSwitchEventWorksWhileHomeIsShownIsDroppedWhileHiddenAndTheTabOutlivesAVisit) {
    // The event is static, so a caller can switch tabs without holding a pointer to the bar.
    BottomPanel::EventOnChangeTabMenu.Invoke(Tab::Team);
    EXPECT_EQ(BottomPanel::mTabMenu, Tab::Team);
    Settle();
    EXPECT_EQ(Shown(), (std::set<int>{I(Tab::Team)}));
    // The same tab again: its page refreshes and nothing moves.
    BottomPanel::EventOnChangeTabMenu.Invoke(Tab::Team);
    Settle();
    // A repeated choice must not shift the targets a second time, so the places are checked again
    // although the tab is the same.
    ExpectResting(Tab::Team);

    CanvasManager::Pop(std::string(GlobalInfo::UIMenuMain));
    game_.Step();
    BottomPanel::EventOnChangeTabMenu.Invoke(Tab::Ranking);
    // The chosen tab is static too and can be read without a bar on screen.
    EXPECT_EQ(BottomPanel::mTabMenu, Tab::Team) << "nobody listens while home is hidden";
    CanvasManager::Push(std::string(GlobalInfo::UIMenuMain), UIParams{UIParamList{1}});
    game_.Step();
    EXPECT_EQ(BottomPanel::mTabMenu, Tab::Team) << "a later visit keeps the last tab";
    // Checked one frame after the push without waiting for a slide: the pages must already be in
    // place on return.
    ExpectResting(Tab::Team);
    EXPECT_EQ(Shown(), (std::set<int>{I(Tab::Team)}));
    // Shows that the bar listens again after the return, and leaves Main as the known tab for the
    // bad values below.
    BottomPanel::EventOnChangeTabMenu.Invoke(Tab::Main);
    EXPECT_EQ(BottomPanel::mTabMenu, Tab::Main);
    // A value that names no tab changes nothing.
    for (Tab bad : {Tab::None, Tab::Length, static_cast<Tab>(99)}) {
        // Used as an index, 99 would reach past the five pages, so such a value has to be turned
        // away before any list is touched.
        BottomPanel::EventOnChangeTabMenu.Invoke(bad);
        EXPECT_EQ(BottomPanel::mTabMenu, Tab::Main) << I(bad);
    }
    // Lets the slide from Team to Main finish, and gives a slide wrongly started by a bad value
    // time to show in the positions.
    Settle();
    ExpectResting(Tab::Main);
}

TEST_F(TabBarTest, TheInboxSendsThePlayerToTheTeamTabOnceTeamsAreOpen) {
    // Must come before the tab is chosen, since a page offline shows its no-connection notice in
    // place of its network content.
    OnLine();
    auto* inbox = dynamic_cast<InBoxMenu*>(Page(I(Tab::InBox)));
    ASSERT_NE(inbox, nullptr);
    // One level short of the threshold first, then the threshold itself further down, so both
    // sides of the limit are covered.
    UnlockUpTo(GameDataConstants::LevelUnlockTeam - 1);
    Bar()->ChooseTabMenu(Tab::InBox);
    Settle();
    EXPECT_FALSE(inbox->ContentJoinTeam->ActiveSelf());
    EXPECT_TRUE(inbox->ContentNotJoinTeam->ActiveSelf());
    UnlockUpTo(GameDataConstants::LevelUnlockTeam);
    // InBox is already chosen, so this refreshes the page without a slide and the new content can
    // be checked at once.
    BottomPanel::EventOnChangeTabMenu.Invoke(Tab::InBox);
    EXPECT_TRUE(inbox->ContentJoinTeam->ActiveSelf());
    EXPECT_FALSE(inbox->ContentNotJoinTeam->ActiveSelf());
    ASSERT_TRUE(game_.TapNamed(std::string(GlobalInfo::UIMenuMain), "ButtonJoin"));
    EXPECT_EQ(BottomPanel::mTabMenu, Tab::Team);
}

TEST_F(TabBarTest, OfflineEveryPageShowsItsNoConnectionNotice) {
    // The harness runs without a network.
    for (Tab t : {Tab::Subscription, Tab::Team, Tab::InBox, Tab::Ranking}) {
        // Choosing the tab is what makes the page look at the network. Main is not among the tabs
        // tried here.
        Bar()->ChooseTabMenu(t);
        Settle();
        TabMenuBase* page = Page(I(t));
        ASSERT_NE(page->ContentNoNetwork, nullptr) << I(t);
        EXPECT_TRUE(page->ContentNoNetwork->ActiveSelf()) << I(t);
        // Both halves count: the notice is on and the content that needs a network is off, so the
        // two are not drawn together.
        for (engine::GameObject* g : page->ContentNetwork) EXPECT_FALSE(g->ActiveSelf()) << I(t);
    }
}

TEST_F(TabBarTest, ARankingRowShowsAPlayersNameAsItIsAndAShortBoardLeavesTheRestEmpty) {
    auto* ranking = dynamic_cast<RankingMenu*>(Page(I(Tab::Ranking)));
    ASSERT_NE(ranking, nullptr);
    Vorn_Server::RankingPlayerInfo hostile;
    hostile.rank = 1;
    // A colour tag and something shaped like a placeholder: if the label treated either as more
    // than plain characters, the name would not appear as the player wrote it.
    hostile.username = "<color=#ff0000>{[LevelView]}</color>";
    hostile.levelMax = 42;
    // The rows are handed over directly, so no server is needed.
    ranking->ShowRows({hostile});
    EXPECT_EQ(ranking->RowsShown(), 1u);
    engine::ui::Text* name = ranking->Rows[0].name.Get();
    EXPECT_EQ(name->GetText(), "1.  " + hostile.username);
    EXPECT_FALSE(name->RichText());
    // The level travels as a parameter of the localized text, so the number is checked there and
    // not in the finished wording.
    EXPECT_EQ(*ranking->Rows[0].level->ParameterValue(GlobalInfo::ParamLevel), "42");
    EXPECT_FALSE(ranking->TextState->gameObject()->ActiveSelf());
    // The second call must undo the first: the count falls from 1 to 0 and the notice comes back.
    ranking->ShowRows({});
    EXPECT_EQ(ranking->RowsShown(), 0u);
    EXPECT_TRUE(ranking->TextState->gameObject()->ActiveSelf());
}

// On every phone shape the five tabs share the screen's width, each whole and on screen.
TEST(TabBarShapeTest, TheTabsShareTheWidthOfEveryShape) {
    // At a height of 960, a width of 540 is 9:16, 411 about 9:21, 443 about 9:19.5 and 720 is 3:4,
    // so narrow and wide shapes are both tried.
    for (auto [w, h] : {std::pair{540, 960}, {411, 960}, {443, 960}, {720, 960}}) {
        SCOPED_TRACE(::testing::Message() << w << " x " << h);
        // The size is an option of the harness, so each shape gets a boot of its own.
        testsupport::GameHarnessOptions o;
        o.width = w;
        o.height = h;
        testsupport::GameHarness game(o);
        ASSERT_TRUE(game.Boot());
        GameData::I()->Data.IsFirstPlay = false;
        ASSERT_TRUE(game.StepUntil([&] { return game.Screen(std::string(GlobalInfo::UIMenuMain)) != nullptr; }, 10));
        game.StepSeconds(0.5);
        auto* home = dynamic_cast<MainMenu*>(game.Screen(std::string(GlobalInfo::UIMenuMain)));
        ASSERT_NE(home, nullptr);
        // The expected places are worked out from home's own canvas rectangle and not from the
        // window's pixels, so they hold whatever scale the canvas uses.
        const engine::Rect screen = engine::ui::RectOf(home->gameObject())->CanvasRect();
        BottomPanel* bar = home->bottomPanel.Get();
        ASSERT_NE(bar, nullptr);
        const float fifth = screen.w / kTabs;
        for (int i = 0; i < kTabs; ++i) {
            const engine::Rect tab = engine::ui::RectOf(bar->ButtonTab[size_t(i)]->gameObject())->CanvasRect();
            // Each tab keeps a margin of 4 on either side of its fifth. On a canvas 540 wide a
            // fifth is 108: the tabs are 100 wide, start at 4, 112 and so on, and the last ends at
            // 536.
            EXPECT_NEAR(tab.x, screen.x + fifth * float(i) + 4, 0.5f) << i;
            EXPECT_NEAR(tab.w, fifth - 8, 0.5f) << i;
            EXPECT_GE(tab.y, screen.y) << i;
        }
        // Pictures are written only when the environment variable names a folder. The width alone
        // keeps the file names apart because the shapes share one height.
        if (const char* root = std::getenv("ZEP_DOC_PICTURES"))
            game.Screenshot(std::string(root) + "/tabs-shape-" + std::to_string(w) + ".png");
        game.Shutdown();
    }
}

// ---- the special-level chooser -------------------------------------------------------------

class SpecialLevelTest : public hometest::HomeTest {
protected:
    // The playing mode is static and outlives a test, and a press in the chooser changes it, so it
    // is put back for whichever test runs next.
    void TearDown() override {
        LevelManager::PlayingMode = PlayingMode::Normal;
        hometest::HomeTest::TearDown();
    }
    // Pushes the chooser by its identifier and gives it half a second to open. The result is null
    // if it is not on screen, so callers assert on it first.
    SpecialLevelMenu* Open() {
        CanvasManager::Push(std::string(GlobalInfo::UISpecialLevelMenu));
        game_.StepSeconds(0.5);
        return dynamic_cast<SpecialLevelMenu*>(game_.Screen(std::string(GlobalInfo::UISpecialLevelMenu)));
    }
    // Reads whether the item's graphic takes raycasts, the same switch the tab buttons use; it
    // does not press anything.
    static bool Pressable(SpecialLevelMenu* m, size_t i) { return m->ItemLevel[i]->TargetGraphic()->RaycastTarget(); }
};

// The tests below open the chooser themselves and leave this flag alone.
TEST_F(SpecialLevelTest, ThisBuildNeverOffersIt) { EXPECT_FALSE(GameManager::SpecialLevel); }

TEST_F(SpecialLevelTest, OnlyTheItemInTheMiddleCanBePressedAndItGrows) {
    SpecialLevelMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    // Later steps index items 3 and 5 directly, so the count is settled before they do.
    ASSERT_EQ(menu->ItemLevel.size(), size_t(kSubscriptionLevelCount));
    // The first opening starts on the first item.
    EXPECT_EQ(menu->currentScaleObj.Get(), menu->ItemLevel[0]->gameObject());
    for (size_t i = 0; i < menu->ItemLevel.size(); ++i) EXPECT_EQ(Pressable(menu, i), i == 0) << i;
    // Of the scale pair Vec2End, y is the size of the item in the middle and x the size of the
    // others.
    EXPECT_NEAR(menu->ItemLevel[0]->gameObject()->transform().LocalScale().x, menu->valueScale.Vec2End.y, 1e-3f);

    menu->SelectionChange(menu->ItemLevel[3]->gameObject());
    // The change of size takes time, so the scales are compared only after this wait.
    game_.StepSeconds(0.5);
    for (size_t i = 0; i < menu->ItemLevel.size(); ++i) EXPECT_EQ(Pressable(menu, i), i == 3) << i;
    EXPECT_NEAR(menu->ItemLevel[0]->gameObject()->transform().LocalScale().x, menu->valueScale.Vec2End.x, 1e-3f);
    EXPECT_NEAR(menu->ItemLevel[3]->gameObject()->transform().LocalScale().x, menu->valueScale.Vec2End.y, 1e-3f);

    // Nothing in the middle: nothing can be pressed.
    menu->SelectionChange(nullptr);
    for (size_t i = 0; i < menu->ItemLevel.size(); ++i) EXPECT_FALSE(Pressable(menu, i)) << i;

    // The carousel reports the item it comes to rest on.
    menu->MagScrollRect->SnapTo(5, false);
    // No frame is stepped after the snap, so the report must arrive within the SnapTo call.
    EXPECT_EQ(menu->currentScaleObj.Get(), menu->ItemLevel[5]->gameObject());
    EXPECT_TRUE(Pressable(menu, 5));
}

TEST_F(SpecialLevelTest, APressOnTheFirstItemPlaysSpecialLevelOne) {
    SpecialLevelMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    // Level files count from 1 while the indices checked below count from 0, so the first item,
    // index 0, belongs to file 1.
    const auto level = LoadLevel(LevelAssetPath(kLevelsSubscriptionFolder, 1));
    ASSERT_TRUE(level.has_value());
    // The count is static and may already be above zero, so the test looks at the difference.
    const int starts = GameManager::StartGameCount();
    ASSERT_TRUE(game_.TapNamed(std::string(GlobalInfo::UISpecialLevelMenu), "ItemLevel"));
    EXPECT_EQ(GameManager::StartGameCount(), starts + 1);
    EXPECT_EQ(LevelManager::PlayingMode, PlayingMode::SpecialLevel);
    EXPECT_EQ(SubScriptionPlayAwake::LevelIndex, 0);
    // The column count must come from the special level's own file, which shows that the right
    // level was set up for play.
    EXPECT_FLOAT_EQ(GlobalInfo::NumColBall, static_cast<float>(level->NumColl));
    EXPECT_FALSE(menu->IsOpen());
    // The level manager is looked up only after a frame has passed, and must then carry the index
    // the press selected.
    game_.Step();
    ASSERT_NE(LevelManager::I(), nullptr);
    EXPECT_EQ(LevelManager::I()->LevelIndex, 0);
}

}  // namespace
