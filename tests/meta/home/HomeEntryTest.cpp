// The home visit in the real game: a return from a level rolls its offer with scripted dice, the
// offers queue one after another once the screen is quiet, the one-pack rotation's cursor moves
// across visits, the side buttons follow their rules, the countdowns run on the manual clock, and
// hiding the screen stops its listeners and its server calls.

#include "tests/meta/home/HomeTestSupport.h"

#include "framework/ui/MenuTemplate.h"
#include "framework/utility/Utility.h"
#include "framework/widgets/LocalizedText.h"
#include "framework/widgets/OutlinedText.h"
#include "meta/challenge/ChallengeHelper.h"
#include "meta/piggybank/PiggyBankManager.h"
#include "meta/quest/QuestHelper.h"
#include "monetisation/subscriptions/SubScriptionManager.h"
#include "online/UWRManager.h"
#include "services/evaluate/EvaluateUserManager.h"
#include "services/remoteconfig/GameRemoteConfig.h"

#include "engine/assets/Templates.h"
#include "engine/ui/Button.h"

#include <any>
#include <type_traits>
#include <deque>
#include <memory>
#include <string>
#include <vector>

using namespace game;

namespace {

// A popup standing in for one still to come: it records every opening with its parameters.
class StandInPopup : public BaseUIMenu {
public:
    static inline std::vector<std::pair<std::string, UIParams>> opened;
    void Init(const UIParams& params) override {
        BaseUIMenu::Init(params);
        opened.emplace_back(UIIdentifier, params);
    }
};

// Registers stand-ins for the test's length.
struct StandIns {
    std::vector<std::string> paths;
    explicit StandIns(std::initializer_list<std::string_view> ids) {
        StandInPopup::opened.clear();
        for (std::string_view id : ids) {
            // A real screen is never replaced: its template could not be put back.
            if (engine::Templates::Has(MenuPath(id))) {
                ADD_FAILURE() << id << " is a real screen now";
                continue;
            }
            paths.push_back(MenuPath(id));
            RegisterMenu(id, [name = std::string(id)](engine::Scene& scene, engine::GameObject* parent) {
                return CreateMenuRoot<StandInPopup>(scene, parent, name, eUILayer::Popup)->gameObject();
            });
        }
    }
    ~StandIns() {
        for (const std::string& p : paths) engine::Templates::Unregister(p);
    }
};

std::vector<std::string> OpenedIds() {
    std::vector<std::string> ids;
    for (auto& [id, params] : StandInPopup::opened) ids.push_back(id);
    return ids;
}

class HomeEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::GameHarnessOptions o;
        o.reachability = engine::NetworkReachability::ViaLocalArea;
        game_ = std::make_unique<testsupport::GameHarness>(o);
        ASSERT_TRUE(game_->Boot());
        data_ = GameData::I();
        data_->Data.IsFirstPlay = false;
        ASSERT_TRUE(game_->StepUntil([&] { return Home() != nullptr; }, 10));
        game_->StepSeconds(0.5);
        QuestHelper::Reset();
        ChallengeHelper::Reset();
    }
    void TearDown() override {
        MainMenu::SetOfferRoll(nullptr);
        QuestHelper::Reset();
        ChallengeHelper::Reset();
        if (GameManager* manager = GameManager::I())
            if (GameManager::CurrentLevelSession()) manager->StopGame();
    }
    MainMenu* Home() const { return dynamic_cast<MainMenu*>(game_->Screen(std::string(GlobalInfo::UIMenuMain))); }
    // The home screen opened again, as coming back from a level with these parameters does.
    MainMenu* ShowHome(UIParams params) {
        CanvasManager::Pop(std::string(GlobalInfo::UIMenuMain));
        CanvasManager::Push(std::string(GlobalInfo::UIMenuMain), std::move(params));
        return Home();
    }
    void UnlockUpTo(int highest) {
        auto& levels = data_->Data.Levels;
        for (size_t i = 0; i < levels.size(); ++i) levels[i].IsUnlocked = static_cast<int>(i) <= highest;
    }
    bool Open(std::string_view id) const { return game_->Screen(std::string(id)) != nullptr; }
    template <typename T>
    static bool Shown(const engine::Handle<T>& handle) {
        if constexpr (std::is_same_v<T, engine::GameObject>)
            return handle && handle->ActiveSelf();
        else
            return handle && handle->gameObject()->ActiveSelf();
    }

    std::unique_ptr<testsupport::GameHarness> game_;
    GameData* data_ = nullptr;
};

// Dice that answer a script and count the rolls.
struct Dice {
    std::shared_ptr<std::deque<int>> script = std::make_shared<std::deque<int>>();
    std::shared_ptr<int> rolls = std::make_shared<int>(0);
    void Install(std::initializer_list<int> values) {
        script->assign(values);
        *rolls = 0;
        MainMenu::SetOfferRoll([s = script, r = rolls] {
            ++*r;
            if (s->empty()) return 99;
            const int v = s->front();
            s->pop_front();
            return v;
        });
    }
};

TEST_F(HomeEntryTest, AReturnWithTheWheelReadyQueuesItAfterSixEndsOfFrame) {
    StandIns popups{GlobalInfo::UICasinoPopup};
    UnlockUpTo(25);
    data_->SetNextCasinoTime(Utility::GetCurrentTime().AddHours(-1));
    Dice dice;
    dice.Install({79});
    ASSERT_NE(ShowHome(UIParamList{1}), nullptr);
    EXPECT_EQ(*dice.rolls, 1);
    game_->Step(6);
    EXPECT_FALSE(Open(GlobalInfo::UICasinoPopup)) << "too early";
    game_->Step(3);
    EXPECT_TRUE(Open(GlobalInfo::UICasinoPopup));
    ASSERT_EQ(StandInPopup::opened.size(), 1u);
    EXPECT_FALSE(StandInPopup::opened[0].second) << "the wheel popup takes no parameters";
}

TEST_F(HomeEntryTest, OnlyTheIntegerOneRollsTheReturnOffers) {
    StandIns popups{GlobalInfo::UICasinoPopup, GlobalInfo::UIFreeCoinPopup, GlobalInfo::UIRemoveAdsPopup};
    UnlockUpTo(25);
    data_->SetNextCasinoTime(Utility::GetCurrentTime().AddHours(-1));
    Dice dice;
    for (UIParams params : {UIParams{}, UIParams{UIParamList{true}}, UIParams{UIParamList{false, false}},
                            UIParams{UIParamList{1.0}}}) {
        dice.Install({0, 0, 0});
        ShowHome(params);
        game_->Step(20);
        EXPECT_EQ(*dice.rolls, 0);
    }
    EXPECT_TRUE(StandInPopup::opened.empty());
    // The wheel cooling down: its roll is not drawn, and the free-coin roll wins.
    data_->SetNextCasinoTime(Utility::GetCurrentTime().AddHours(2));
    dice.Install({0});
    ShowHome(UIParamList{1});
    game_->Step(10);
    EXPECT_EQ(*dice.rolls, 1);
    ASSERT_EQ(OpenedIds(), std::vector<std::string>{std::string(GlobalInfo::UIFreeCoinPopup)});
    ASSERT_NE(UIParam<int>(StandInPopup::opened[0].second, 0), nullptr);
    EXPECT_EQ(*UIParam<int>(StandInPopup::opened[0].second, 0), 1);
}

TEST_F(HomeEntryTest, QueuedOffersOpenOneAfterAnotherAndWaitForAQuietScreen) {
    StandIns popups{GlobalInfo::UIFreeCoinPopup, GlobalInfo::UIDailyOfferAdsPopup};
    UnlockUpTo(5);  // the wheel is locked: no wheel roll
    data_->Data.IsDailyBonusReady = true;
    Dice dice;
    dice.Install({0});
    MainMenu* home = ShowHome(UIParamList{1});
    ASSERT_TRUE(Shown(home->ButtonDailyOfferAds));
    game_->Step(30);
    // The daily bonus first (no wait), then the free coins (2 ends of frame), then the daily
    // offer (8): each waits in the queue until the one before it closes.
    EXPECT_TRUE(Open(GlobalInfo::UIDailyBonusPopup));
    EXPECT_TRUE(StandInPopup::opened.empty());
    CanvasManager::Pop(std::string(GlobalInfo::UIDailyBonusPopup));
    game_->Step(3);
    ASSERT_EQ(OpenedIds(), std::vector<std::string>{std::string(GlobalInfo::UIFreeCoinPopup)});
    CanvasManager::Pop(std::string(GlobalInfo::UIFreeCoinPopup));
    game_->Step(3);
    ASSERT_EQ(OpenedIds().size(), 2u);
    EXPECT_EQ(OpenedIds()[1], GlobalInfo::UIDailyOfferAdsPopup);
    const MainMenu* const* owner = UIParam<MainMenu*>(StandInPopup::opened[1].second, 0);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(*owner, home);
}

TEST_F(HomeEntryTest, TheOnePackCursorMovesOnAcrossVisits) {
    StandIns popups{GlobalInfo::UISingleBundlePopup, GlobalInfo::UISingleBundleCoinPopup};
    GameRemoteConfig::I()->SetData(R"({"ShowPopupMain":"starter;pack2"})");
    GameRemoteConfig::I()->OnAllDataLoaded();
    ASSERT_EQ(GameRemoteConfig::I()->ShowPopupMainList(), (std::vector<std::string>{"Starter Bundle", "Coin Pack 2"}));
    data_->Data.IsStarterPackBought = true;
    MainMenu* home = ShowHome(std::nullopt);
    const int before = home->curBundleIndex;
    game_->Step(12);
    ASSERT_EQ(StandInPopup::opened.size(), 1u);
    EXPECT_EQ(StandInPopup::opened[0].first, GlobalInfo::UISingleBundleCoinPopup);
    EXPECT_EQ(std::any_cast<std::string>((*StandInPopup::opened[0].second)[0]), "Coin Pack 2");
    EXPECT_EQ(home->curBundleIndex, before + 2);
    CanvasManager::Pop(std::string(GlobalInfo::UISingleBundleCoinPopup));
    // Next visit, with the starter pack on offer again, the cursor stands on it.
    data_->Data.IsStarterPackBought = false;
    home = ShowHome(std::nullopt);
    game_->Step(12);
    ASSERT_EQ(StandInPopup::opened.size(), 2u);
    EXPECT_EQ(StandInPopup::opened[1].first, GlobalInfo::UISingleBundlePopup);
    EXPECT_EQ(std::any_cast<std::string>((*StandInPopup::opened[1].second)[0]), "Starter Bundle");
    EXPECT_EQ(home->curBundleIndex, before + 3);
}

TEST_F(HomeEntryTest, SideButtonsFollowTheirRules) {
    // Saturday 26 December 2026, noon.
    game_->Clock().SetUtcMs(1798286400000);
    ASSERT_EQ(Utility::GetCurrentLocalTime().DayOfWeek(), 6);
    struct Case {
        const char* name;
        int maxLevel, coinAds;
        bool weekend, bought;
        bool freeCoin, starter, weekendShown;
    };
    const Case cases[] = {
        {"4 coin adverts", 10, 4, false, false, true, false, false},
        {"5 coin adverts", 10, 5, false, false, false, false, false},
        {"level 16", 15, 0, false, false, true, false, false},
        {"level 17", 16, 0, false, false, true, false, false},
        {"level 18", 17, 0, false, false, true, true, false},
        {"starter bought", 17, 0, false, true, true, false, false},
        {"weekend pack", 17, 0, true, false, true, false, true},
    };
    for (const Case& c : cases) {
        UnlockUpTo(c.maxLevel);
        data_->Data.NumCoinAds = c.coinAds;
        data_->Data.IsWeekendPackReady = c.weekend;
        data_->Data.IsStarterPackBought = c.bought;
        MainMenu* home = ShowHome(std::nullopt);
        ASSERT_NE(home, nullptr) << c.name;
        EXPECT_EQ(Shown(home->ButtonFreeCoin), c.freeCoin) << c.name;
        EXPECT_EQ(Shown(home->ButtonStarterPack), c.starter) << c.name;
        EXPECT_EQ(Shown(home->ButtonWeekendPack), c.weekendShown) << c.name;
        if (c.weekendShown) {
            EXPECT_EQ(home->TextWeekendPackCountdown->Term(), "2Days_Name");
        }
        // The shop joins the left column while it holds fewer than four others: the account,
        // the daily offer, the free coins and the starter pack make four.
        const int others = 2 + int(c.freeCoin) + int(c.starter) + int(c.weekendShown);
        EXPECT_EQ(Shown(home->ButtonShop), others < 4) << c.name;
    }
    // Sunday reads one day left.
    game_->Clock().AdvanceMs(86400000);
    data_->Data.IsWeekendPackReady = true;
    EXPECT_EQ(ShowHome(std::nullopt)->TextWeekendPackCountdown->Term(), "1Day_Name");
}

TEST_F(HomeEntryTest, TheRemoveAdsButtonNeedsRoomInTheRightColumn) {
    UnlockUpTo(10);  // the wheel's group shows while the wheel is locked
    MainMenu* home = ShowHome(std::nullopt);
    EXPECT_TRUE(Shown(home->CasinoGroup));
    EXPECT_TRUE(Shown(home->ButtonRemoveAds)) << "one other button";
    QuestHelper::isShowWeekendQuest = true;
    QuestHelper::endTimeWeekendQuest = Utility::GetCurrentLocalTime().AddDays(1);
    home = ShowHome(std::nullopt);
    EXPECT_TRUE(Shown(home->ButtonQuest));
    EXPECT_TRUE(Shown(home->ButtonRemoveAds)) << "two other buttons";
    ChallengeHelper::showWeekdaysChallenge = true;
    ChallengeHelper::endTimeWeekdayChallenge = Utility::GetCurrentLocalTime().AddDays(1);
    home = ShowHome(std::nullopt);
    EXPECT_TRUE(Shown(home->ButtonChallenge));
    EXPECT_FALSE(Shown(home->ButtonRemoveAds)) << "three other buttons";
    // A quest with every stage done leaves its button hidden, and the room comes back.
    QuestHelper::questNumber = 3;
    home = ShowHome(std::nullopt);
    EXPECT_FALSE(Shown(home->ButtonQuest));
    EXPECT_TRUE(Shown(home->ButtonRemoveAds));
}

TEST_F(HomeEntryTest, TheQuestCountdownCountsADayIntoTheHoursAndHidesItsButtonAtTheEnd) {
    QuestHelper::isShowWeekendQuest = true;
    QuestHelper::endTimeWeekendQuest = Utility::GetCurrentLocalTime().AddDays(1).AddSeconds(0.4);
    MainMenu* home = ShowHome(std::nullopt);
    EXPECT_EQ(home->TextQuestTime->GetText(), "24:00:00");
    game_->StepSeconds(1.05);
    EXPECT_EQ(home->TextQuestTime->GetText(), "23:59:59");
    EXPECT_TRUE(Shown(home->ButtonQuest));
    game_->Clock().AdvanceMs(86400000);
    game_->StepSeconds(2.1);
    EXPECT_EQ(home->TextQuestTime->GetText(), "00:00:00");
    EXPECT_FALSE(Shown(home->ButtonQuest));
}

TEST_F(HomeEntryTest, TheDailyOfferCountdownKeepsWholeDays) {
    GameRemoteConfig::I()->SetData(R"({"DailyOfferTime":48})");
    MainMenu* home = ShowHome(std::nullopt);
    ASSERT_TRUE(Shown(home->ButtonDailyOfferAds));
    const DateTime end = EvaluateUserManager::I()->GetDailyOfferTimeEnd();
    EXPECT_NEAR((end - Utility::GetCurrentTime()).TotalHours(), 48, 0.01);
    EXPECT_EQ(home->TextDailyOfferAdsTime->GetText(), "47:59:59");
    // Right after a tick, the clock jumps to a whole day and 1.4 s before the end: the next tick
    // reads 24 hours with 0.4 s over, and the one after keeps the button.
    const std::string before = home->TextDailyOfferAdsTime->GetText();
    ASSERT_TRUE(game_->StepUntil([&] { return home->TextDailyOfferAdsTime->GetText() != before; }, 2));
    game_->Clock().SetUtcMs(end.AddSeconds(-86401.4).ToUnixMs());
    const std::string jumped = home->TextDailyOfferAdsTime->GetText();
    ASSERT_TRUE(game_->StepUntil([&] { return home->TextDailyOfferAdsTime->GetText() != jumped; }, 2));
    EXPECT_EQ(home->TextDailyOfferAdsTime->GetText(), "24:00:00");
    ASSERT_TRUE(game_->StepUntil([&] { return home->TextDailyOfferAdsTime->GetText() != "24:00:00"; }, 2));
    EXPECT_TRUE(Shown(home->ButtonDailyOfferAds));
    EXPECT_EQ(home->TextDailyOfferAdsTime->GetText(), "23:59:59");
    // The window's end hides the button.
    game_->Clock().SetUtcMs(end.AddSeconds(0.5).ToUnixMs());
    game_->StepSeconds(2.1);
    EXPECT_FALSE(Shown(home->ButtonDailyOfferAds));
    EXPECT_EQ(home->TextDailyOfferAdsTime->GetText(), "00:00:00");
}

TEST_F(HomeEntryTest, EachSideButtonOpensItsScreen) {
    StandIns popups{GlobalInfo::UIShopPopup,         GlobalInfo::UISingleBundlePopup, GlobalInfo::UICasinoPopup,
                    GlobalInfo::UICasinoUnlockPopup, GlobalInfo::UIQuestPopup,        GlobalInfo::UISettingPopup,
                    GlobalInfo::UIDailyOfferAdsPopup, GlobalInfo::UIFreeCoinPopup,    GlobalInfo::UIRemoveAdsPopup};
    UnlockUpTo(10);
    MainMenu* home = ShowHome(std::nullopt);
    // The visit's own offer (the daily offer) first.
    game_->Step(20);
    CanvasManager::PopAllLayer(eUILayer::Popup);
    game_->Step(2);
    ASSERT_TRUE(GameManager::ListPopup().empty());
    struct Case {
        engine::ui::Button* button;
        std::string_view popup;
    };
    const Case cases[] = {
        {home->ButtonShop.Get(), GlobalInfo::UIShopPopup},
        {home->ButtonStarterPack.Get(), GlobalInfo::UISingleBundlePopup},
        {home->ButtonWeekendPack.Get(), GlobalInfo::UISingleBundlePopup},
        {home->ButtonCasino.Get(), GlobalInfo::UICasinoUnlockPopup},
        {home->ButtonQuest.Get(), GlobalInfo::UIQuestPopup},
        {home->ButtonSetting.Get(), GlobalInfo::UISettingPopup},
        {home->ButtonDailyOfferAds.Get(), GlobalInfo::UIDailyOfferAdsPopup},
        {home->ButtonFreeCoin.Get(), GlobalInfo::UIFreeCoinPopup},
        {home->ButtonRemoveAds.Get(), GlobalInfo::UIRemoveAdsPopup},
    };
    for (const Case& c : cases) {
        StandInPopup::opened.clear();
        ASSERT_NE(c.button, nullptr) << c.popup;
        c.button->Click();
        game_->Step(2);
        ASSERT_EQ(OpenedIds(), std::vector<std::string>{std::string(c.popup)}) << c.button->gameObject()->Name();
        CanvasManager::PopAllLayer(eUILayer::Popup);
        game_->Step();
    }
    // The packs name themselves; the wheel opens once level 19 is won.
    StandInPopup::opened.clear();
    home->ButtonWeekendPack->Click();
    ASSERT_EQ(StandInPopup::opened.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>((*StandInPopup::opened[0].second)[0]), "Weekend Sale");
    CanvasManager::PopAllLayer(eUILayer::Popup);
    UnlockUpTo(19);
    StandInPopup::opened.clear();
    home->ButtonCasino->Click();
    EXPECT_EQ(OpenedIds(), std::vector<std::string>{std::string(GlobalInfo::UICasinoPopup)});
    CanvasManager::PopAllLayer(eUILayer::Popup);
    // The free-coin popup's close action keeps the button only below five coin adverts.
    StandInPopup::opened.clear();
    home->ButtonFreeCoin->Click();
    ASSERT_EQ(StandInPopup::opened.size(), 1u);
    const auto onClose = UIParamAction(StandInPopup::opened[0].second, 0);
    ASSERT_TRUE(onClose);
    data_->Data.NumCoinAds = 5;
    onClose();
    EXPECT_FALSE(Shown(home->ButtonFreeCoin));
}

TEST_F(HomeEntryTest, TheChallengeButtonLeavesHomeOnlyForAChallengeScreen) {
    ChallengeHelper::showWeekdaysChallenge = true;
    ChallengeHelper::endTimeWeekdayChallenge = Utility::GetCurrentLocalTime().AddDays(1);
    MainMenu* home = ShowHome(std::nullopt);
    ASSERT_TRUE(Shown(home->ButtonChallenge));
    home->ButtonChallenge->Click();
    game_->Step(2);
    EXPECT_NE(Home(), nullptr) << "no challenge screen yet: home stays";
    const std::string menu(GlobalInfo::ChallengeMenu);
    RegisterMenu(menu, [](engine::Scene& scene, engine::GameObject* parent) {
        return CreateMenuRoot<BaseUIMenu>(scene, parent, "ChallengeMenu", eUILayer::Menu)->gameObject();
    });
    struct Forget {
        ~Forget() { engine::Templates::Unregister(MenuPath(GlobalInfo::ChallengeMenu)); }
    } forget;
    home->ButtonChallenge->Click();
    game_->Step(2);
    EXPECT_EQ(Home(), nullptr);
    EXPECT_TRUE(Open(GlobalInfo::ChallengeMenu));
}

TEST_F(HomeEntryTest, TheColumnsMakeRoomForTheBannerAndFollowTheSubscriptionEvent) {
    MainMenu* home = ShowHome(std::nullopt);
    // Adverts on, no subscription: the banner's strip under the content, the columns closer.
    EXPECT_FLOAT_EQ(home->Holder->OffsetMin().y, 1080 * 5 * 0.03125f - 70);
    EXPECT_FLOAT_EQ(home->LeftLayout->Spacing(), MainMenu::kOriginSpacing * 0.75f);
    EXPECT_FLOAT_EQ(home->RightLayout->Spacing(), MainMenu::kOriginSpacing * 0.75f);
    EXPECT_TRUE(Shown(home->ButtonRemoveAds));
    // The switches change and the subscription event arrives: the plain layout, no remove-ads.
    GlobalInfo* info = GlobalInfo::I();
    info->IsStatusBanerAndAdsInter = false;
    info->IsStatusPackRemoveAds = false;
    SubScriptionManager::EventOnUpdateUISubScription.Invoke();
    EXPECT_FLOAT_EQ(home->Holder->OffsetMin().y, 0);
    EXPECT_FLOAT_EQ(home->LeftLayout->Spacing(), MainMenu::kOriginSpacing);
    EXPECT_FALSE(Shown(home->ButtonRemoveAds));
    info->IsStatusBanerAndAdsInter = true;
    info->IsStatusPackRemoveAds = true;
}

TEST_F(HomeEntryTest, HidingTheScreenAbortsServerCallsAndStopsItsListeners) {
    bool answered = false;
    UWRManager::I()->GetJsonData(
        "http://127.0.0.1:9/api/user", [&](const std::string&) { answered = true; }, [&] { answered = true; }, false, 0,
        5);
    ASSERT_EQ(UWRManager::I()->InFlightCount(), 1u);
    // Shown, the piggy bank's "play next" reaches the quick-play button.
    PiggyBankManager::UpdatePlayNextLevel.Invoke();
    game_->Step();
    EXPECT_TRUE(Open(GlobalInfo::UIPrePlayPopup) || Open(GlobalInfo::UIPrePlayNewPopup));
    CanvasManager::PopAllLayer(eUILayer::Popup);
    // A level starts: the home screen goes, and with it the call in flight.
    GameManager::RequestedLevelIndex = 0;
    GameManager::I()->StartGame();
    ASSERT_EQ(Home(), nullptr);
    EXPECT_EQ(UWRManager::I()->InFlightCount(), 0u);
    game_->StepSeconds(1);
    EXPECT_FALSE(answered);
    PiggyBankManager::UpdatePlayNextLevel.Invoke();
    game_->Step();
    EXPECT_FALSE(Open(GlobalInfo::UIPrePlayPopup) || Open(GlobalInfo::UIPrePlayNewPopup));
}

}  // namespace
