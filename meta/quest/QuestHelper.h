#pragma once
// The weekend quest's state as the home screen reads it. The event window, the stages and their
// stored keys come with the weekend quest itself; until then Init finds no event, so the home
// screen's quest button stays hidden.

#include "framework/utility/DateTime.h"

namespace game {

// The quest popup's view (boxed as int in the popup parameters).
enum class WEEKEND_QUEST_TYPE : int { UNIT = 0, ALL = 1 };
// The quest alert's kind: a stage reward to claim, or the quit warning.
enum class WEEKEND_QUEST_ALERT_TYPE : int { QUEST_COMPLETE = 0, QUEST_ALERT = 1 };

class QuestHelper {
public:
    // Re-reads the event window. No event is running yet in this build.
    static void Init();
    // Forgets the collection counted during the level in play.
    static void ResetCount() { inLevelCount = 0; }

    static bool IsShowWeekendQuest() { return isShowWeekendQuest; }
    static bool IsNewWeekendQuest() { return isNewWeekendQuest; }
    static void ShownNewWeekendQuest() { isNewWeekendQuest = false; }
    // A banked stage waits to be claimed.
    static bool HasReward() { return hasReward; }
    static bool IsGetWeekendQuestAllReward() { return isGetAllReward; }

    // Stages completed (0..3) and the event's end in local time.
    static inline int questNumber = 0;
    static inline DateTime endTimeWeekendQuest{};
    static inline bool isShowWeekendQuest = false;
    static inline bool isNewWeekendQuest = false;
    static inline bool hasReward = false;
    static inline bool isGetAllReward = false;
    static inline int inLevelCount = 0;

    // Back to "no event" (a new run, tests).
    static void Reset();
};

}  // namespace game
