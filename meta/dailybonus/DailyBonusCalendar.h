#pragma once
// The daily bonus calendar's rules, apart from its screen: what the popup shows for the player's
// progress, what a day's rewards grant, and how long until the calendar's next day.
//
// The calendar steps on the local date (at a load of the save; GameData::SetData), so the
// come-back countdown counts to the next local midnight, read through the wall clock's zone.

#include "state/GameConfigTypes.h"
#include "state/GameDataSave.h"

#include <vector>

namespace game {

class GameData;

struct DailyBonusView {
    int dayCount = 0;       // N, the calendar's length
    int today = 0;          // DailyBonusIndex clamped to 0..N-1
    int yesterday = 0;      // today - 1 clamped to 0..N-1
    bool claimShown = false;    // today is not claimed
    bool recoverShown = false;  // both recover buttons: today claimed, yesterday (not day 1) not
    bool comeBack = false;      // neither claim nor recover: the come-back countdown shows
    int progressDays = 0;       // the bar's count: claimed days, clamped to 0..N-1
    bool scrollToTop = true;    // the rows scroll to their top for a count of 16 or less
};

// The popup's decisions for a calendar of dayCount days (at least 1) and the claimed flags.
DailyBonusView DecideDailyBonusView(int dailyIndex, const std::vector<bool>& claimed, int dayCount);

// Grants each reward times the multiplier: coins with the reason "daily", boosters to their stock;
// None and unknown kinds grant nothing.
void GrantDailyRewards(const std::vector<RewardItemNew>& rewards, int multiplier, GameData& data);

// Seconds from now until the next local midnight of the wall clock (its zone, daylight saving
// included); never negative.
double SecondsUntilNextLocalMidnight();

}  // namespace game
