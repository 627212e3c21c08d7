// The clock settings through the real boot: the game's clock runs shifted, in the chosen zone and
// culture, and a restart does not shift it twice.

#include "tests/support/GameHarness.h"

#include "state/GameData.h"
#include "framework/utility/Utility.h"

#include "engine/core/Clock.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using testsupport::GameHarness;
using testsupport::GameHarnessOptions;

constexpr std::int64_t kDayMs = 86'400'000;

TEST(ClockSettingTest, TheBootRunsTheGameOnTheClockTheSettingsSet) {
    GameHarnessOptions options;
    options.settings = {{"clock_shift_days", "1"}, {"clock_zone", "Asia/Tokyo"}, {"date_culture", "ja-JP"}};
    GameHarness game(options);
    ASSERT_TRUE(game.Boot());
    auto& clock = engine::WallClock::Current();
    EXPECT_EQ(clock.UtcNowMs(), game.Clock().UtcNowMs() + kDayMs);
    // Friday 2024-03-15 10:00 UTC, a day on, is 19:00 on the 16th in Tokyo.
    EXPECT_EQ(Utility::GetCurrentLocalTime().ToString(), "2024-03-16 19:00:00");
    EXPECT_EQ(Utility::GetLocalShortDate(), "2024/03/16");
    // A fresh install keeps today's date in the chosen culture.
    EXPECT_EQ(GameData::I()->Data.DailyBonusTime, "2024/03/16");

    game.StepSeconds(2);
    EXPECT_EQ(engine::WallClock::Current().UtcNowMs(), game.Clock().UtcNowMs() + kDayMs) << "it runs on with the frames";

    ASSERT_TRUE(game.Restart());
    EXPECT_EQ(engine::WallClock::Current().UtcNowMs(), game.Clock().UtcNowMs() + kDayMs) << "shifted once, not twice";
}

TEST(ClockSettingTest, WithoutClockSettingsTheGameReadsTheDeviceClock) {
    GameHarness game;
    ASSERT_TRUE(game.Boot());
    EXPECT_EQ(&engine::WallClock::Current(), &game.Clock());
}

}  // namespace
}  // namespace game
