// The home map in the real game: the pool laid out around the level played last, the buttons'
// looks, the routing of a tap on a level, recycling over a fling across the whole map, the focus
// button, the side panels and dragging with one and two fingers.

#include "tests/meta/home/HomeTestSupport.h"

#include "gameplay/board/LevelManager.h"
#include "framework/widgets/OutlinedText.h"
#include "services/remoteconfig/GameRemoteConfig.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptRunner.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <cmath>
#include <vector>

using namespace game;
using hometest::HomeTest;

namespace {

bool Open(testsupport::GameHarness& g, std::string_view id) { return g.Screen(std::string(id)) != nullptr; }

TEST(LevelItemRulesTest, GiftLevelsAndBackgroundRuns) {
    for (int i : {3, 11, 19, 27, 9995}) EXPECT_TRUE(LevelItem::IsGiftLevel(i)) << i;
    for (int i : {0, 4, 5, 12, 9999}) EXPECT_FALSE(LevelItem::IsGiftLevel(i)) << i;
    const std::pair<int, int> backgrounds[] = {{0, 0}, {19, 0}, {20, 1}, {99, 4}, {100, 5}, {119, 5}, {120, 0}, {245, 0}};
    for (auto [level, bg] : backgrounds) EXPECT_EQ(LevelItem::BackgroundIndex(level), bg) << level;
    EXPECT_EQ(MainMenu::BasePage(0), 0);
    EXPECT_EQ(MainMenu::BasePage(23), 0);
    EXPECT_EQ(MainMenu::BasePage(24), 1);
    EXPECT_EQ(MainMenu::BasePage(9999), 832);
}

TEST_F(HomeTest, ThePoolIsLaidOutAroundTheLevelPlayedLast) {
    UnlockUpTo(40);
    std::vector<std::pair<int, int>> cases;  // last played, first page of the pool
    for (int last = 0; last < 24; ++last) cases.push_back({last, 0});
    cases.push_back({24, 1});
    cases.push_back({9999, 832});
    for (auto [last, base] : cases) {
        MainMenu* home = ShowHome(last);
        ASSERT_NE(home, nullptr);
        ASSERT_EQ(home->PageControllers.size(), 5u);
        for (int j = 0; j < 5; ++j) {
            PageController* page = home->PageControllers[size_t(j)].Get();
            EXPECT_EQ(page->PageIndex, base + j) << "last " << last << " slot " << j;
            EXPECT_FLOAT_EQ(page->RectPage->AnchoredPosition().y, home->PageY(base + j)) << last;
            EXPECT_FLOAT_EQ(home->PageLines[size_t(j)]->AnchoredPosition().y, home->PageY(base + j)) << last;
            EXPECT_EQ(page->ItemAt(0)->LevelIndex, (base + j) * 12);
        }
        LevelItem* item = ItemOf(last);
        ASSERT_NE(item, nullptr) << last;
        EXPECT_EQ(home->levelItem.Get(), engine::ui::RectOf(item->gameObject())) << last;
        // The level sits half-way up the map's view, or where it is when the map is at its start.
        const float natural = WorldOf(item).y - home->Scroll->Content()->AnchoredPosition().y;
        const float viewBottom = ViewBottom(home);
        EXPECT_NEAR(WorldOf(item).y - viewBottom, std::min(natural - viewBottom, MainMenu::kLevelViewY), 0.5f) << last;
    }
    // Past the last level the buttons exist and show locked, without stars.
    LevelItem* past = ItemOf(10003);
    ASSERT_NE(past, nullptr);
    EXPECT_FALSE(past->IsUnlocked);
    for (auto& star : past->Stars) EXPECT_FALSE(star->Enabled());
    EXPECT_FALSE(past->Gift->ActiveSelf());
    EXPECT_EQ(MainMenu::MaxLevelPlayed, 40);
}

TEST_F(HomeTest, ButtonsShowStarsGiftsLocksAndTheirBackgroundRun) {
    UnlockUpTo(130);
    data_->Data.Levels[0].Stars = 0;
    data_->Data.Levels[1].Stars = 3;
    data_->Data.Levels[2].Stars = 2;
    MainMenu* home = ShowHome(0);
    const LevelItemLooks& looks = LevelItemLooks::Get();
    auto starSprites = [](LevelItem* item) {
        std::vector<engine::SpritePtr> s;
        for (auto& star : item->Stars) s.push_back(star->GetSprite());
        return s;
    };
    EXPECT_EQ(starSprites(ItemOf(0)), (std::vector{looks.starOff, looks.starOff, looks.starOff}));
    EXPECT_EQ(starSprites(ItemOf(1)), (std::vector{looks.starOn, looks.starOn, looks.starOn}));
    EXPECT_EQ(starSprites(ItemOf(2)), (std::vector{looks.starOn, looks.starOn, looks.starOff}));
    for (auto& star : ItemOf(1)->Stars) EXPECT_TRUE(star->Enabled());
    // The gift of level 4 shows instead of its stars until it is taken; level 5 has none.
    EXPECT_TRUE(ItemOf(3)->Gift->ActiveSelf());
    for (auto& star : ItemOf(3)->Stars) EXPECT_FALSE(star->Enabled());
    EXPECT_FALSE(ItemOf(4)->Gift->ActiveSelf());
    data_->SetLevelRewarded(3);
    home->UpdateLevel();
    EXPECT_FALSE(ItemOf(3)->Gift->ActiveSelf());
    EXPECT_TRUE(ItemOf(3)->Stars[0]->Enabled());
    // Locked levels: the locked picture, no stars.
    EXPECT_EQ(ItemOf(0)->ImgBackground->GetSprite(), looks.bgUnlocked[0]);
    EXPECT_EQ(ItemOf(20)->ImgBackground->GetSprite(), looks.bgUnlocked[1]);
    EXPECT_NE(looks.bgUnlocked[0], looks.bgUnlocked[1]);
    home = ShowHome(130);
    EXPECT_EQ(ItemOf(131)->ImgBackground->GetSprite(), looks.bgLock);
    EXPECT_FALSE(ItemOf(131)->IsUnlocked);
    for (auto& star : ItemOf(131)->Stars) EXPECT_FALSE(star->Enabled());
    home = ShowHome(108);
    EXPECT_EQ(ItemOf(100)->ImgBackground->GetSprite(), looks.bgUnlocked[5]);
    EXPECT_EQ(ItemOf(119)->ImgBackground->GetSprite(), looks.bgUnlocked[5]);
    EXPECT_EQ(ItemOf(120)->ImgBackground->GetSprite(), looks.bgUnlocked[0]);
    EXPECT_EQ(home->TextTotalStars->GetText(), "5");
}

TEST_F(HomeTest, ATapOnALevelOpensWhatItsStateCallsFor) {
    UnlockUpTo(6);
    GameManager::RequestedLevelIndex = 42;
    struct Case {
        int level;
        bool newUi;
        std::string_view popup;
        int requested;  // the level the pre-play popup would start
    } cases[] = {
        {10000, false, GlobalInfo::UIComingSoonPopup, 42},
        {10007, false, GlobalInfo::UIComingSoonPopup, 42},
        {7, false, GlobalInfo::UIUnlockPreviousLevelPopup, 42},
        {9999, false, GlobalInfo::UIUnlockPreviousLevelPopup, 42},
        {6, false, GlobalInfo::UIPrePlayPopup, 6},
        {2, true, GlobalInfo::UIPrePlayNewPopup, 2},
    };
    for (const Case& c : cases) {
        GameRemoteConfig::I()->SetData(c.newUi ? R"({"NewBoosterUI":true})" : "{}");
        LevelManager::PlayingMode = PlayingMode::Challenge;
        MainMenu::OnLevelItemClick(c.level);
        EXPECT_TRUE(Open(game_, c.popup)) << c.level;
        EXPECT_EQ(data_->LastLevelPlayed(), c.level);
        EXPECT_EQ(LevelManager::PlayingMode, PlayingMode::Normal);
        EXPECT_EQ(GameManager::RequestedLevelIndex, c.requested) << c.level;
        CanvasManager::PopAllLayer(eUILayer::Popup);
        game_.Step();
    }
    GameRemoteConfig::I()->SetData("{}");
    // A real tap on the button of level 6.
    ShowHome(0);
    game_.StepSeconds(0.5);
    LevelItem* item = ItemOf(5);
    ASSERT_NE(item, nullptr);
    game_.Tap(TapPoint(WorldOf(item)));
    game_.Step();
    EXPECT_TRUE(Open(game_, GlobalInfo::UIPrePlayPopup));
    EXPECT_EQ(GameManager::RequestedLevelIndex, 5);
    // Quick play: the highest unlocked level.
    CanvasManager::PopAllLayer(eUILayer::Popup);
    game_.Step();
    ASSERT_TRUE(game_.TapNamed(std::string(GlobalInfo::UIMenuMain), "ButtonQuickPlay"));
    EXPECT_TRUE(Open(game_, GlobalInfo::UIPrePlayPopup));
    EXPECT_EQ(GameManager::RequestedLevelIndex, 6);
}

// The pool must cover the screen, with no page below page 0.
void ExpectPoolCoversScreen(MainMenu* home, const char* when, int frame) {
    float low = 1e30f, high = -1e30f;
    for (auto& h : home->PageControllers) {
        PageController* page = h.Get();
        ASSERT_GE(page->PageIndex, 0) << when << " frame " << frame;
        const float y = page->transform().Position().y;
        low = std::min(low, y);
        high = std::max(high, y + home->PageHeight());
    }
    // Below page 0 lies only the map's start.
    const float start = home->Scroll->Content()->gameObject()->transform().Position().y + home->BottomOffset;
    EXPECT_LE(low, std::max(0.0f, start) + 0.5f) << when << " frame " << frame;
    EXPECT_GE(high, 1920.0f) << when << " frame " << frame;
}

TEST_F(HomeTest, AFlingAcrossTheWholeMapAndBackMakesNoObjectAndNeverGoesBelowPageZero) {
    UnlockUpTo(20);
    MainMenu* home = ShowHome(0);
    game_.StepSeconds(0.5);
    engine::Scene& scene = home->scene();
    const size_t components = scene.ComponentCount();
    // Towards the top of the map, far faster than any finger.
    Scroll()->SetVelocity({0, -4.0e6f});
    int frame = 0;
    for (; frame < 60 * 8 && (frame == 0 || Scroll()->Velocity().y != 0); ++frame) {
        game_.Step();
        ExpectPoolCoversScreen(home, "up", frame);
        if (HasFatalFailure() || HasFailure()) return;
    }
    EXPECT_NEAR(Scroll()->VerticalNormalizedPosition(), 1.0f, 1e-4f);
    ASSERT_NE(ItemOf(9999), nullptr);
    EXPECT_GT(WorldOf(ItemOf(9999)).y, 0);
    EXPECT_LT(WorldOf(ItemOf(9999)).y, 1920);
    EXPECT_EQ(Scroll()->MovementType(), engine::ui::ScrollRect::Movement::Clamped);
    // And all the way back.
    Scroll()->SetVelocity({0, 4.0e6f});
    for (frame = 0; frame < 60 * 8 && (frame == 0 || Scroll()->Velocity().y != 0); ++frame) {
        game_.Step();
        ExpectPoolCoversScreen(home, "down", frame);
        if (HasFailure()) return;
    }
    EXPECT_NEAR(Scroll()->VerticalNormalizedPosition(), 0.0f, 1e-4f);
    ASSERT_NE(ItemOf(0), nullptr);
    EXPECT_NEAR(WorldOf(ItemOf(0)).y - ViewBottom(home), home->PageY(0) + 160, 1.0f);
    EXPECT_EQ(scene.ComponentCount(), components);
}

TEST_F(HomeTest, TheFocusButtonShowsBeyondItsDistanceAndScrollsBackToTheCurrentLevel) {
    UnlockUpTo(300);
    MainMenu* home = ShowHome(0);
    game_.Step(2);
    engine::ui::Button* focus = home->ButtonFocus.Get();
    // The marker stands on level 301, far above: the button shows, pointing up.
    EXPECT_TRUE(focus->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(home->IconFocus->transform().LocalRotation(), 0.0f);
    // Its distance, both ways.
    engine::GameObject* marker = home->Indicator->gameObject();
    const float menuY = home->transform().Position().y;
    const engine::Vec2 keep = marker->transform().Position();
    const std::pair<float, bool> distances[] = {{1199, false}, {1200, true}, {-1199, false}, {-1200, true}};
    for (auto [dy, shown] : distances) {
        marker->transform().SetPosition({keep.x, menuY + dy});
        game_.Step();
        EXPECT_EQ(focus->gameObject()->ActiveSelf(), shown) << dy;
        if (shown) {
            EXPECT_FLOAT_EQ(home->IconFocus->transform().LocalRotation(), dy < 0 ? 180.0f : 0.0f) << dy;
        }
    }
    marker->transform().SetPosition(keep);
    game_.Step();
    ASSERT_TRUE(focus->gameObject()->ActiveSelf());
    focus->Click();
    EXPECT_EQ(data_->LastLevelPlayed(), 300);
    game_.StepSeconds(0.6);
    // The current level is on screen, the button gone, and the pool around it.
    LevelItem* current = ItemOf(300);
    ASSERT_NE(current, nullptr);
    EXPECT_GT(WorldOf(current).y, 200);
    EXPECT_LT(WorldOf(current).y, 1700);
    EXPECT_NEAR(WorldOf(home->Indicator.Get()).y, WorldOf(current).y, 1.0f);
    EXPECT_FALSE(focus->gameObject()->ActiveSelf());
    EXPECT_EQ(home->PageControllers[0]->PageIndex, MainMenu::BasePage(300));
}

TEST_F(HomeTest, TheSidePanelsGoWhileTheMapFliesUnderAFingerAndComeBackAfterIt) {
    UnlockUpTo(300);
    MainMenu* home = ShowHome(150);
    game_.StepSeconds(0.5);
    engine::ui::Animator* panels = home->Animator.Get();
    EXPECT_EQ(panels->CurrentState(), "Normal");
    // A held finger (outside the map's buttons) and a fast map.
    engine::Input::InjectPointer(3, engine::PointerPhase::Down, engine::ScriptRunner::ToScreen({540, 40}));
    game_.Step();
    Scroll()->SetVelocity({0, -3000});
    game_.Step();
    EXPECT_EQ(panels->CurrentState(), "Hide");
    EXPECT_FALSE(home->IsMenuShowed);
    engine::Input::InjectPointer(3, engine::PointerPhase::Up, engine::ScriptRunner::ToScreen({540, 40}));
    Scroll()->StopMovement();
    game_.Step(2);
    EXPECT_FALSE(home->IsMenuShowed);  // still waiting
    game_.StepSeconds(0.5);
    EXPECT_EQ(panels->CurrentState(), "Show");
    EXPECT_TRUE(home->IsMenuShowed);
    // Without a finger a glide does not hide them.
    Scroll()->SetVelocity({0, -3000});
    game_.Step();
    EXPECT_TRUE(home->IsMenuShowed);
}

// Pixels of the render target for a reference point.
engine::Vec2 Px(engine::Vec2 reference) { return engine::ScriptRunner::ToScreen(reference); }

TEST_F(HomeTest, OneFingerDragsTheMapTwoFollowTheirMidpointAndAThirdChangesNothing) {
    UnlockUpTo(300);
    MainMenu* home = ShowHome(150);
    game_.StepSeconds(0.5);
    auto* content = Scroll()->Content();
    using engine::Input;
    using engine::PointerPhase;
    // Empty map between the buttons, at the screen's edge.
    const float x = 1040;
    auto contentY = [&] { return content->AnchoredPosition().y; };
    Input::InjectPointer(1, PointerPhase::Down, Px({x, 1000}));
    game_.Step();
    float y0 = contentY();
    for (int k = 1; k <= 10; ++k) {
        Input::InjectPointer(1, PointerPhase::Move, Px({x, 1000 - 20.0f * k}));
        game_.Step();
    }
    EXPECT_EQ(Scroll()->pointerId, 1);
    EXPECT_NEAR(contentY() - y0, 200, 2);  // the finger went up 200, so did the map
    // A second finger: the map follows the midpoint, half of that finger's travel.
    Input::InjectPointer(2, PointerPhase::Down, Px({x, 1400}));
    game_.Step();
    y0 = contentY();
    for (int k = 1; k <= 10; ++k) {
        Input::InjectPointer(2, PointerPhase::Move, Px({x, 1400 - 20.0f * k}));
        Input::InjectPointer(1, PointerPhase::Move, Px({x, 800}));
        game_.Step();
    }
    EXPECT_NEAR(contentY() - y0, 100, 2);
    // A third finger is not in the average.
    Input::InjectPointer(3, PointerPhase::Down, Px({x, 300}));
    game_.Step();
    y0 = contentY();
    for (int k = 1; k <= 10; ++k) {
        Input::InjectPointer(3, PointerPhase::Move, Px({x, 300 + 30.0f * k}));
        game_.Step();
    }
    EXPECT_NEAR(contentY() - y0, 0, 1);
    for (int id : {3, 2, 1}) Input::InjectPointer(id, PointerPhase::Up, Px({x, 800}));
    game_.Step(2);
    EXPECT_EQ(Scroll()->pointerId, MultiTouchScrollRect::kNoPointer);
    EXPECT_EQ(home->PageControllers.size(), 5u);
}

}  // namespace
