#include "services/notify/NotifyManager.h"

#include "kits/notify/LocalNotifications.h"
#include "state/GameData.h"
#include "framework/utility/Utility.h"
#include "tests/support/GameHarness.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

using game::NotifyManager;

// The game booted with the scripted kit in place of the desktop one.
class NotifyBoot : public ::testing::Test {
protected:
    void SetUp() override {
        kits::LocalNotifications::SetCurrent(&kit);
        ASSERT_TRUE(game.Boot());
        game.StepSeconds(1);
    }
    void TearDown() override {
        game.Shutdown();
        kits::LocalNotifications::SetCurrent(nullptr);
    }

    // Offsets from now of what is scheduled, in seconds, by text.
    std::map<std::string, std::int64_t> Scheduled() const {
        const std::int64_t now = engine::WallClock::Current().UtcNowMs();
        std::map<std::string, std::int64_t> out;
        for (const auto& [id, n] : kit.scheduled) out[n.text] = (n.fireUtcMs - now) / 1000;
        return out;
    }

    kits::ScriptedLocalNotifications kit;
    testsupport::GameHarness game;
};

TEST_F(NotifyBoot, TheSetUpRunsAtStartAndRegistersTheChannel) {
    EXPECT_TRUE(NotifyManager::isRequested());
    ASSERT_EQ(kit.channels.size(), 1u);
    EXPECT_EQ(kit.channels[0], (kits::NotificationChannel{"channel_id", "Default Channel", "Generic notifications",
                                                          kits::NotificationImportance::High}));
    EXPECT_TRUE(kit.scheduled.empty());
}

struct PauseCase {
    const char* name;
    double spinInSeconds;
    bool level20Unlocked;
    bool spinReminder;
};

class NotifyPauseTable : public NotifyBoot, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(NotifyPauseTable, PauseSchedulesAndResumeCancels) {
    const PauseCase& c = GetParam();
    game::GameData* data = game::GameData::I();
    ASSERT_TRUE(data && data->IsLoaded());
    data->SetNextCasinoTime(game::Utility::GetCurrentTime().AddSeconds(c.spinInSeconds));
    ASSERT_GE(data->Data.Levels.size(), 20u);
    data->Data.Levels[19].IsUnlocked = c.level20Unlocked;

    game.Pause(true);
    std::map<std::string, std::int64_t> expected{{NotifyManager::kComeBack1Text, 86400},
                                                 {NotifyManager::kComeBack2Text, 172800}};
    if (c.spinReminder) expected[NotifyManager::kSpinText] = static_cast<std::int64_t>(c.spinInSeconds) + 1;
    EXPECT_EQ(Scheduled(), expected) << c.name;
    for (const auto& [id, n] : kit.scheduled) {
        EXPECT_EQ(n.channel, "channel_id");
        EXPECT_EQ(n.title, "Zepporine!");
        EXPECT_EQ(n.smallIcon, "app_icon_small");
        EXPECT_EQ(n.largeIcon, "app_icon_large");
    }
    EXPECT_EQ(NotifyManager::spinReady() > 0, c.spinReminder);
    EXPECT_GT(NotifyManager::comeBack1(), 0);

    game.Pause(false);
    EXPECT_TRUE(kit.scheduled.empty()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, NotifyPauseTable,
                         ::testing::Values(PauseCase{"spin_due_in_an_hour", 3600, true, true},
                                           PauseCase{"spin_free_now", 0, true, false},
                                           PauseCase{"spin_overdue", -50, true, false},
                                           PauseCase{"level_20_locked", 3600, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotifyBoot, ASecondPauseReplacesTheFirstOnesIdentifiers) {
    game::GameData::I()->SetNextCasinoTime(game::Utility::GetCurrentTime().AddSeconds(600));
    game::GameData::I()->Data.Levels[19].IsUnlocked = true;
    game.Pause(true);
    const std::set<int> first{NotifyManager::spinReady(), NotifyManager::comeBack1(), NotifyManager::comeBack2()};
    game.Pause(false);
    game.Step();
    game.Pause(true);
    const std::set<int> second{NotifyManager::spinReady(), NotifyManager::comeBack1(), NotifyManager::comeBack2()};
    EXPECT_EQ(first.size(), 3u);
    EXPECT_EQ(second.size(), 3u);
    for (int id : second) EXPECT_FALSE(first.count(id)) << id;
    std::set<int> pending;
    for (const auto& [id, n] : kit.scheduled) pending.insert(id);
    EXPECT_EQ(pending, second);
    for (int id : first) EXPECT_NE(std::find(kit.cancelled.begin(), kit.cancelled.end(), id), kit.cancelled.end());
}

TEST(NotifyNotRequested, NothingHappensBeforeTheSetUp) {
    kits::ScriptedLocalNotifications kit;
    kits::LocalNotifications::SetCurrent(&kit);
    {
        testsupport::GameHarnessOptions o;
        o.settings = {{NotifyManager::kSetting, "false"}};
        testsupport::GameHarness game(o);
        ASSERT_TRUE(game.Boot());
        game.StepSeconds(1);
        EXPECT_FALSE(NotifyManager::isRequested());
        game.Pause(true);
        game.Pause(false);
        EXPECT_TRUE(kit.scheduled.empty());
        EXPECT_TRUE(kit.cancelled.empty());
        EXPECT_TRUE(kit.channels.empty());
    }
    kits::LocalNotifications::SetCurrent(nullptr);
}

// ---- The desktop kit, as the game ships -----------------------------------------------------------

TEST(DesktopNotifications, TheScheduleLivesInTheDataFolderAndDueOnesAreDelivered) {
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");  // delivery logs instead of reaching a desktop
    testsupport::GameHarness game;
    ASSERT_TRUE(game.Boot());
    game.StepSeconds(1);
    const auto file = game.DataFolder() / kits::DesktopLocalNotifications::kScheduleFile;
    game.Pause(true);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    auto text = engine::DataFolder::ReadFile(file);
    ASSERT_TRUE(text);
    auto schedule = kits::ParseNotificationSchedule(*text);
    ASSERT_TRUE(schedule);
    EXPECT_EQ(schedule->pending.size(), 2u);
    ASSERT_EQ(schedule->channels.size(), 1u);
    EXPECT_EQ(schedule->channels[0].id, "channel_id");

    // Away for a day and a bit, with the game still running: the first reminder falls due.
    engine::LogCapture log;
    game.Clock().AdvanceMs(86401LL * 1000);
    game.StepSeconds(1.5);
    EXPECT_TRUE(log.Contains(NotifyManager::kComeBack1Text));
    EXPECT_FALSE(log.Contains(NotifyManager::kComeBack2Text));
    schedule = kits::ParseNotificationSchedule(*engine::DataFolder::ReadFile(file));
    ASSERT_TRUE(schedule);
    EXPECT_EQ(schedule->pending.size(), 1u);

    game.Pause(false);
    schedule = kits::ParseNotificationSchedule(*engine::DataFolder::ReadFile(file));
    ASSERT_TRUE(schedule);
    EXPECT_TRUE(schedule->pending.empty());
}

TEST(DesktopNotifications, ADamagedScheduleFileStartsEmptyAndIsReplaced) {
    testsupport::GameHarness game;
    const auto file = game.DataFolder() / kits::DesktopLocalNotifications::kScheduleFile;
    ASSERT_TRUE(engine::DataFolder::AtomicWrite(file, "{\"pending\":[{\"id\":"));
    engine::LogCapture log;
    ASSERT_TRUE(game.Boot());
    game.StepSeconds(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "schedule file is damaged"));
    game.Pause(true);
    auto schedule = kits::ParseNotificationSchedule(*engine::DataFolder::ReadFile(file));
    ASSERT_TRUE(schedule);
    EXPECT_EQ(schedule->pending.size(), 2u);
}

TEST(NotificationSchedule, RoundTripsAndSkipsMalformedEntries) {
    kits::NotificationSchedule s;
    s.nextId = 7;
    s.channels.push_back({"c", "Name \"quoted\"", "d", kits::NotificationImportance::Low});
    s.pending[3] = {"c", "T", "text \xe2\x9c\x93", "s", "l", 1700000000000};
    s.pending[6] = {"c", "T2", "", "", "", -5};
    auto back = kits::ParseNotificationSchedule(kits::WriteNotificationSchedule(s));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->nextId, 7);
    EXPECT_EQ(back->channels, s.channels);
    EXPECT_EQ(back->pending, s.pending);

    auto odd = kits::ParseNotificationSchedule(
        R"({"next_id":2,"channels":[{"id":"x","importance":9},{"id":"","importance":3},5],
            "pending":[{"id":-1,"title":"a","fire_utc_ms":1},{"id":4,"title":7,"fire_utc_ms":1},
                       {"id":9,"title":"kept","fire_utc_ms":1},{"id":99999999999,"title":"big","fire_utc_ms":1},"junk"]})");
    ASSERT_TRUE(odd);
    EXPECT_TRUE(odd->channels.empty());
    ASSERT_EQ(odd->pending.size(), 1u);
    EXPECT_EQ(odd->pending.begin()->first, 9);
    EXPECT_EQ(odd->nextId, 10);  // never reuses an identifier still in the file
    EXPECT_FALSE(kits::ParseNotificationSchedule("[]"));
    EXPECT_FALSE(kits::ParseNotificationSchedule(""));
}

}  // namespace
