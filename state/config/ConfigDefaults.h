#pragma once
// The built-in tables: the values the game ships in resources/config/, kept in code so that a
// missing or damaged asset leaves the game playing exactly as designed. A test checks that the
// assets and these tables agree.

#include "state/config/ConfigTypes.h"

namespace game::defaults {

BoosterConfig Boosters();
DailyBonusConfig DailyBonus();
DailyBonusConfigNew DailyBonusCalendar();
SpecialLevelConfig SpecialLevels();
AvatarConfig Avatars();
FlagTeamConfig TeamFlags();
RankingRewardConfig RankingRewards();
ChestRewardConfig ChestRewards();
CasinoConfig LuckySpin();
ShopConfig Shop();
WeekendQuestConfig WeekendQuests();

}  // namespace game::defaults
