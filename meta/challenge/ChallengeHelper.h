#pragma once
// The weekday challenge's state as the home screen reads it. The window, the draw of the five
// levels and the stored record come with the weekday challenge itself; until then Init finds no
// challenge, so the home screen's challenge button stays hidden.

#include "framework/utility/DateTime.h"

namespace game {

// The challenge alert's kind (boxed as int in the popup parameters).
enum class CHALLENGE_ALERT_TYPE : int { COMPLETE = 0, START = 1 };

class ChallengeHelper {
public:
    // Re-reads the challenge window. No challenge is running yet in this build.
    static void Init();

    static bool IsShowWeekdaysChallenge() { return showWeekdaysChallenge; }
    static bool IsNewWeekdaysChallenge() { return isNewWeekdaysChallenge; }
    static void ShownNewWeekdaysChallenge() { isNewWeekdaysChallenge = false; }

    // The remote switch of the challenge, and the window's end in local time.
    static inline bool isShowWeekdaysChallenge = true;
    static inline DateTime endTimeWeekdayChallenge{};
    static inline bool showWeekdaysChallenge = false;
    static inline bool isNewWeekdaysChallenge = false;

    // Back to "no challenge" (a new run, tests).
    static void Reset();
};

}  // namespace game
