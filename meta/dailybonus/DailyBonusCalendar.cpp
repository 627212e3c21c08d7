/*
 * Works out the daily calendar's view, pays out reward lists and measures the time to local
 * midnight. The view depends on its arguments alone, while the payout changes the GameData it is
 * given and leaves claimed flags and saving to its caller.
 */
#include "meta/dailybonus/DailyBonusCalendar.h"

#include "state/GameData.h"
#include "state/config/ConfigTypes.h"

#include "engine/core/Clock.h"

#include <algorithm>

namespace game {

namespace {

bool Claimed(const std::vector<bool>& claimed, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < claimed.size() && claimed[static_cast<std::size_t>(index)];
}

}  // namespace

DailyBonusView DecideDailyBonusView(int dailyIndex, const std::vector<bool>& claimed, int dayCount) {
    DailyBonusView v;
    v.dayCount = std::max(dayCount, 1);
    const int last = v.dayCount - 1;
    v.today = std::clamp(dailyIndex, 0, last);
    v.yesterday = std::clamp(v.today - 1, 0, last);
    v.claimShown = !Claimed(claimed, v.today);
    // Never for the calendar's first day, and only once today is claimed.
    v.recoverShown = !Claimed(claimed, v.yesterday) && v.yesterday > 0 && !v.claimShown;
    v.comeBack = !v.claimShown && !v.recoverShown;
    int count = 0;
    for (int i = 0; i < v.dayCount; ++i) count += Claimed(claimed, i) ? 1 : 0;
    v.progressDays = std::clamp(count, 0, last);
    v.scrollToTop = v.progressDays <= 16;
    return v;
}

void GrantDailyRewards(const std::vector<RewardItemNew>& rewards, int multiplier, GameData& data) {
    for (const RewardItemNew& reward : rewards) {
        if (reward.Amount <= 0) continue;
        // Multiplied in 64 bits and then capped, so 500,000,000 times 3 grants 1,000,000,000
        // instead of overflowing an int.
        const long long amount = static_cast<long long>(reward.Amount) * multiplier;
        const int granted = static_cast<int>(std::min<long long>(amount, 1'000'000'000));
        if (IsCoinReward(reward.rewardType))
            data.CoinEarn(granted, GameData::CoinReason::Daily);
        else if (const BoosterType booster = BoosterForReward(reward.rewardType); booster != BoosterType::None)
            data.AddBooster(booster, granted);
    }
}

double SecondsUntilNextLocalMidnight() {
    constexpr std::int64_t kDayMs = 86'400'000;
    const engine::WallClock& clock = engine::WallClock::Current();
    const std::int64_t utc = clock.UtcNowMs();
    const std::int64_t local = utc + std::int64_t(clock.UtcOffsetSeconds(utc)) * 1000;
    // Rounds down for times before 1970 too: -1 ms belongs to day -1, where plain division would
    // give day 0.
    const std::int64_t localDay = local >= 0 ? local / kDayMs : (local - kDayMs + 1) / kDayMs;
    const std::int64_t nextMidnightLocal = (localDay + 1) * kDayMs;
    // The instant of that wall time: the offset there may differ from now's (daylight saving).
    std::int64_t at = nextMidnightLocal - std::int64_t(clock.UtcOffsetSeconds(utc)) * 1000;
    // The first guess uses today's offset, this one the offset at the guess. If clocks go from +1
    // h to +2 h during the day, the guess is an hour late and this step pulls it back.
    at = nextMidnightLocal - std::int64_t(clock.UtcOffsetSeconds(at)) * 1000;
    return at > utc ? static_cast<double>(at - utc) / 1000.0 : 0.0;
}

}  // namespace game
