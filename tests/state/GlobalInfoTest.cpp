/*
 * Checks the fixed tables of GlobalInfo, such as screen identifiers, country codes, languages and
 * purchase steps, and then the chain of popups shown between levels. For the chain, the fixture
 * replaces the links GlobalInfo calls with lambdas that answer from its fields and record what is
 * queued or opened. A test sets the fields, starts the chain with Run, and inspects the recorded
 * popups. The caller's continuation must run once in the end: at once if nothing is shown,
 * otherwise through the last popup.
 */
#include "state/GlobalInfo.h"

#include "state/GameData.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace game;

namespace {

TEST(GlobalInfoTest, ScreenIdentifiersAreUniqueAndPopupsLiveUnderPopupFolder) {
    const auto& ids = GlobalInfo::AllUIIdentifiers();
    EXPECT_EQ(ids.size(), 69u);
    // A set drops duplicates, so the sizes agree only if no identifier occurs twice.
    std::set<std::string_view> unique(ids.begin(), ids.end());
    EXPECT_EQ(unique.size(), ids.size());
    int fullScreens = 0;
    for (std::string_view id : ids) {
        // A slash marks a popup. An identifier without one is a full screen, which leaves 59
        // popups among the 69.
        if (id.find('/') == std::string_view::npos) ++fullScreens;
        else EXPECT_EQ(id.substr(0, 6), "Popup/") << id;
    }
    EXPECT_EQ(fullScreens, 10);
    // The four whose resource differs from their name.
    EXPECT_EQ(GlobalInfo::UIRemoveAdsPopup, "Popup/FreeAdsPopup");
    EXPECT_EQ(GlobalInfo::UICompleteRewardPopup, "Popup/CompleteRewardNewPopup");
    EXPECT_EQ(GlobalInfo::UIDailyBonusPopup, "Popup/DailyBonusPopupNew");
    EXPECT_EQ(GlobalInfo::UILoading, "Popup/Loading");
}

// The samples are spread over the languages, so an entry inserted or dropped in the middle shifts
// later codes and fails here. An unknown language gives the same code as English.
TEST(GlobalInfoTest, CountryCodesFollowTheSystemLanguageOrder) {
    EXPECT_EQ(GlobalInfo::CountryCodeDict.size(), 43u);
    EXPECT_EQ(GlobalInfo::CountryCode(engine::SystemLanguage::Afrikaans), "za");
    EXPECT_EQ(GlobalInfo::CountryCode(engine::SystemLanguage::English), "us");
    EXPECT_EQ(GlobalInfo::CountryCode(engine::SystemLanguage::Japanese), "jp");
    EXPECT_EQ(GlobalInfo::CountryCode(engine::SystemLanguage::SerboCroatian), "rs");
    EXPECT_EQ(GlobalInfo::CountryCode(engine::SystemLanguage::Vietnamese), "vn");
    EXPECT_EQ(GlobalInfo::CountryCode(engine::SystemLanguage::ChineseTraditional), "cn");
    EXPECT_EQ(GlobalInfo::CountryCode(engine::SystemLanguage::Unknown), "us");
}

TEST(GlobalInfoTest, OnlyJapaneseSystemsPlayInJapanese) {
    for (int i = 0; i < engine::kSystemLanguageCount; ++i) {
        const auto language = static_cast<engine::SystemLanguage>(i);
        const bool japanese = language == engine::SystemLanguage::Japanese;
        EXPECT_EQ(GlobalInfo::LanguageFor(language), japanese ? "Japanese" : "English")
            << engine::SystemLanguageName(language);
    }
}

TEST(GlobalInfoTest, CurrentLanguageIsWorkedOutOnceFromTheDevice) {
    engine::DeviceOverrides overrides;
    overrides.locale = "ja_JP.UTF-8";
    engine::Device::SetOverrides(overrides);
    // The answer is cached for the whole process, so one worked out by an earlier test has to be
    // dropped before the override can take effect.
    GlobalInfo::ResetCurrentLanguage();
    EXPECT_EQ(GlobalInfo::CurrentLanguage(), "Japanese");
    // The answer is kept even when the system language changes during the run.
    overrides.locale = "zh_CN.UTF-8";
    engine::Device::SetOverrides(overrides);
    EXPECT_EQ(GlobalInfo::CurrentLanguage(), "Japanese");
    GlobalInfo::ResetCurrentLanguage();
    EXPECT_EQ(GlobalInfo::CurrentLanguage(), "English");
    // The overrides go first; the reset then lets later tests work the language out from the real
    // device.
    engine::Device::ClearOverrides();
    GlobalInfo::ResetCurrentLanguage();
}

// The next value is the total rounded up to a multiple of 5, and at least 5. The value to track is
// usually the step below that: 12 gives 10 and 15, and an exact 15 still gives 10. The low end
// differs: anything under 5 tracks 1, and exactly 5 tracks 5.
TEST(GlobalInfoTest, PurchaseTotalSteps) {
    struct Case {
        float total, toTrack, next;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 5.0f},    {4.99f, 1.0f, 5.0f},   {5.0f, 5.0f, 5.0f},    {5.01f, 5.0f, 10.0f},
        {12.0f, 10.0f, 15.0f}, {15.0f, 10.0f, 15.0f}, {15.5f, 15.0f, 20.0f}, {99.99f, 95.0f, 100.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(GlobalInfo::GetIAPValueToTrack(c.total), c.toTrack) << c.total;
        EXPECT_FLOAT_EQ(GlobalInfo::GetNextValueTrackIAP(c.total), c.next) << c.total;
    }
}

// ---- the popup chain between levels ------------------------------------------------------------

struct Queued {
    // One recorded popup request. The identifier arrives as a view and is copied, so the record
    // stays valid after the call.
    std::string id;
    GlobalInfo::PopupParams params;
    bool isFirst = false;
};

// A game state for the chain: the level just played, the player's progress and the remote
// switch, with the queue and the screen manager recorded.
class PopupChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::AppOptions options;
        options.headless = true;
        app_ = std::make_unique<engine::App>(options);
        info_ = GlobalInfo::I();
        ASSERT_NE(info_, nullptr);

        GlobalInfo::Links links;
        // The lambdas read the fixture's fields when called, so a test can change a field between
        // runs without setting the links again.
        links.closeCurrentScreen = [this] { ++closed_; };
        links.levelView = [this] { return levelIndex_ + 1; };
        links.levelIndex = [this] { return levelIndex_; };
        links.isPopupRateShowed = [this](int index) { return index == rateShownAt_; };
        links.isRated = [this] { return rated_; };
        links.hasChestReward = [this] { return chest_; };
        links.newBoosterUI = [this] { return newBoosterUi_; };
        links.maxLevelPlayed = [this] { return maxLevel_; };
        links.queuePopup = [this](std::string_view id, GlobalInfo::PopupParams params, bool isFirst) {
            queued_.push_back({std::string(id), std::move(params), isFirst});
        };
        links.pushPopup = [this](std::string_view id, GlobalInfo::PopupParams params) {
            pushed_.push_back({std::string(id), std::move(params), false});
        };
        GlobalInfo::SetLinks(std::move(links));
    }
    void TearDown() override {
        // The links are static and capture this fixture, so they are emptied before the app and
        // the fixture go away.
        GlobalInfo::SetLinks({});
        app_.reset();
    }

    void Run(std::string_view type) {
        info_->ShowPopupStepByStepInGame(type, [this] { ++continued_; });
    }
    std::vector<std::string> QueuedIds() const {
        std::vector<std::string> ids;
        for (const auto& q : queued_) ids.push_back(q.id);
        return ids;
    }
    // Runs the continuation a queued popup carries, if it carries one.
    static bool RunCarriedAction(const Queued& q) {
        if (!q.params) return false;
        for (const std::any& p : *q.params) {
            // The pointer form of any_cast returns null for another type instead of throwing, so
            // the level index and the challenge flag are simply passed over. An empty action
            // counts as none.
            if (const auto* action = std::any_cast<GlobalInfo::Action>(&p); action && *action) {
                (*action)();
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<engine::App> app_;
    GlobalInfo* info_ = nullptr;
    int levelIndex_ = 4;  // shown as level 5
    // No level has index -1, so by default the rate-us popup has not been shown anywhere.
    int rateShownAt_ = -1;
    bool rated_ = false;
    bool chest_ = false;
    bool newBoosterUi_ = true;
    // At or above index 11, where the pre-play popup starts, so tests get that popup unless they
    // lower this.
    int maxLevel_ = 20;
    int closed_ = 0;
    int continued_ = 0;
    std::vector<Queued> queued_;
    // Popups opened at once, kept apart from those that wait in the queue.
    std::vector<Queued> pushed_;
};

TEST_F(PopupChainTest, WinOnLevelFiveQueuesRateUsChestAndPrePlayWithOnlyTheLastCarryingTheContinuation) {
    chest_ = true;
    Run("win_next");
    EXPECT_EQ(closed_, 1);
    EXPECT_EQ(continued_, 0);
    ASSERT_EQ(QueuedIds(), (std::vector<std::string>{"Popup/RateUsPopup", "Popup/ChestRewardNotifyPopup",
                                                     "Popup/PrePlayNewPopup"}));
    for (const auto& q : queued_) EXPECT_FALSE(q.isFirst) << q.id;
    // Popups before the last get no parameters at all. A continuation here would let the caller go
    // on while others still wait.
    EXPECT_FALSE(queued_[0].params.has_value());
    EXPECT_FALSE(queued_[1].params.has_value());
    const auto& preplay = *queued_[2].params;
    // The parameters are the level index, the continuation and the challenge flag, in that order;
    // readers pick them by position and type.
    ASSERT_EQ(preplay.size(), 3u);
    EXPECT_EQ(std::any_cast<int>(preplay[0]), 5);  // the next level's index
    EXPECT_FALSE(std::any_cast<bool>(preplay[2]));  // not the challenge
    EXPECT_FALSE(RunCarriedAction(queued_[0]));
    EXPECT_FALSE(RunCarriedAction(queued_[1]));
    EXPECT_TRUE(RunCarriedAction(queued_[2]));
    EXPECT_EQ(continued_, 1);
}

TEST_F(PopupChainTest, ChainTable) {
    struct Case {
        const char* type;
        int levelIndex;
        bool rated;
        // Level index at which rate-us was already shown. It blocks the popup for that index only:
        // 4 blocks it at index 4, 3 does not.
        int rateShownAt;
        bool chest;
        bool newUi;
        int maxLevel;
        std::vector<std::string> expected;
    };
    const std::string rate = "Popup/RateUsPopup", chest = "Popup/ChestRewardNotifyPopup",
                      preplay = "Popup/PrePlayNewPopup";
    // Rate-us and the chest notice belong to win_next alone: win_replay at index 4 with a chest
    // waiting queues neither. The pre-play popup follows replays as well. For example, lose_replay
    // with a chest waiting, the switch on and a maximum of 20 queues just pre-play.
    const std::vector<Case> cases = {
        // Rate-us after winning level 5 or 12 only, and again every time until the player rates.
        {"win_next", 11, false, -1, false, false, 20, {rate}},
        {"win_next", 5, false, -1, false, false, 20, {}},
        {"win_next", 4, true, -1, false, false, 20, {}},
        {"win_next", 4, false, 4, false, false, 20, {}},
        {"win_next", 4, false, 3, false, false, 20, {rate}},
        // The chest notice follows a win only.
        {"win_next", 7, false, -1, true, false, 20, {chest}},
        {"win_replay", 4, false, -1, true, false, 20, {}},
        {"lose_replay", 4, false, -1, true, true, 20, {preplay}},
        {"pause_replay", 11, false, -1, true, true, 20, {preplay}},
        {"win_replay", 11, false, -1, false, true, 20, {preplay}},
        // The new pre-play popup from level 12 on (max index 11), with the remote switch on.
        {"pause_replay", 0, false, -1, false, true, 10, {}},
        {"pause_replay", 0, false, -1, false, true, 11, {preplay}},
        {"win_next", 11, true, -1, false, false, 30, {}},
        // Quitting is not part of the chain.
        {"win_quit", 4, false, -1, true, true, 20, {}},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so the queue and both counters start empty each time.
        queued_.clear();
        closed_ = continued_ = 0;
        levelIndex_ = c.levelIndex;
        rated_ = c.rated;
        rateShownAt_ = c.rateShownAt;
        chest_ = c.chest;
        newBoosterUi_ = c.newUi;
        maxLevel_ = c.maxLevel;
        Run(c.type);
        SCOPED_TRACE(std::string(c.type) + " at level index " + std::to_string(c.levelIndex));
        EXPECT_EQ(QueuedIds(), c.expected);
        // The current screen is closed exactly once, even when no popup follows.
        EXPECT_EQ(closed_, 1);
        // With nothing to show the caller goes on at once; otherwise the last popup carries it.
        EXPECT_EQ(continued_, c.expected.empty() ? 1 : 0);
        if (!queued_.empty()) {
            EXPECT_TRUE(RunCarriedAction(queued_.back()));
            // The count was 0 before the carried action ran, so the caller goes on once, neither
            // skipped nor repeated.
            EXPECT_EQ(continued_, 1);
        }
    }
}

TEST_F(PopupChainTest, ReplayOffersTheSameLevelAndALoneRateUsCarriesTheContinuation) {
    levelIndex_ = 13;
    Run("lose_replay");
    ASSERT_EQ(queued_.size(), 1u);
    // A replay passes the level just played, 13, unchanged, whereas win_next passes the index
    // after it.
    EXPECT_EQ(std::any_cast<int>((*queued_[0].params)[0]), 13);

    queued_.clear();
    levelIndex_ = 11;
    // Turning the switch off removes the pre-play popup, so rate-us becomes the last one and has
    // to carry the continuation as its single parameter.
    newBoosterUi_ = false;
    Run("win_next");
    ASSERT_EQ(QueuedIds(), std::vector<std::string>{"Popup/RateUsPopup"});
    ASSERT_TRUE(queued_[0].params.has_value());
    EXPECT_EQ(queued_[0].params->size(), 1u);
    EXPECT_TRUE(RunCarriedAction(queued_[0]));
}

TEST_F(PopupChainTest, WithoutAPopupQueueTheChainLogsAndGoesOn) {
    // GetLinks returns a reference to the links in use, so this removes the queue from the running
    // chain. The continuation must still run, or the player would be stuck between levels.
    GlobalInfo::GetLinks().queuePopup = nullptr;
    engine::LogCapture log;
    Run("win_next");
    EXPECT_EQ(continued_, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no popup queue"));
}

TEST_F(PopupChainTest, ProgressLinksDefaultToTheLoadedPlayerProgress) {
    auto& links = GlobalInfo::GetLinks();
    // With these four unset, the chain takes its answers from the GameData component in the scene.
    // The level index and the remote switch still come from the fixture.
    links.isPopupRateShowed = nullptr;
    links.isRated = nullptr;
    links.hasChestReward = nullptr;
    links.maxLevelPlayed = nullptr;
    GameData* data = app_->GetScene().CreateObject("GameData")->AddComponent<GameData>();
    data->SetData("");
    data->Data.MaxLevelPlayed = 20;
    // The current value equals the window's end of 10, so a reward is waiting.
    data->Data.LevelChest = ChestDataSave(10, 0, 10);
    Run("win_next");
    EXPECT_EQ(QueuedIds(), (std::vector<std::string>{"Popup/RateUsPopup", "Popup/ChestRewardNotifyPopup",
                                                     "Popup/PrePlayNewPopup"}));

    queued_.clear();
    // Each of the three changes removes one popup: the player has rated, the chest stands at 3 of
    // 10, and a maximum of 5 is below the 11 that pre-play needs.
    data->Data.IsRated = true;
    data->Data.LevelChest = ChestDataSave(3, 0, 10);
    data->Data.MaxLevelPlayed = 5;
    Run("win_next");
    EXPECT_TRUE(queued_.empty());
}

TEST_F(PopupChainTest, ChallengePrePlayOpensAtOnceOrContinues) {
    // The challenge popup bypasses the queue and opens directly. The given index 7 is passed on as
    // it is, and the last parameter marks the challenge.
    info_->ShowPrePlayNewPopupChallenge(7, [this] { ++continued_; });
    ASSERT_EQ(pushed_.size(), 1u);
    EXPECT_TRUE(queued_.empty());
    EXPECT_EQ(pushed_[0].id, "Popup/PrePlayNewPopup");
    const auto& params = *pushed_[0].params;
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(std::any_cast<int>(params[0]), 7);
    EXPECT_TRUE(std::any_cast<bool>(params[2]));
    EXPECT_EQ(continued_, 0);
    EXPECT_TRUE(RunCarriedAction(pushed_[0]));

    pushed_.clear();
    continued_ = 0;
    // Below the pre-play threshold of 11 no popup opens, and the continuation runs straight away.
    maxLevel_ = 3;
    info_->ShowPrePlayNewPopupChallenge(7, [this] { ++continued_; });
    EXPECT_TRUE(pushed_.empty());
    EXPECT_EQ(continued_, 1);
}

}  // namespace
