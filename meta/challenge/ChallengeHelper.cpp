/*
 * Puts the weekday challenge's shared flags and end time back to their declared defaults.
 */
#include "meta/challenge/ChallengeHelper.h"

namespace game {

void ChallengeHelper::Init() {}

void ChallengeHelper::Reset() {
    isShowWeekdaysChallenge = true;
    endTimeWeekdayChallenge = {};
    showWeekdaysChallenge = false;
    isNewWeekdaysChallenge = false;
}

}  // namespace game
