/*
 * Puts every static field of the quest state back to its no-event value; Init does nothing.
 */
#include "meta/quest/QuestHelper.h"

namespace game {

void QuestHelper::Init() {}

void QuestHelper::Reset() {
    questNumber = 0;
    endTimeWeekendQuest = {};
    isShowWeekendQuest = false;
    isNewWeekendQuest = false;
    hasReward = false;
    isGetAllReward = false;
    inLevelCount = 0;
}

}  // namespace game
