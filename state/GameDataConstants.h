#pragma once
// Constants of the player's progress that the global tables share.

#include <array>
#include <string_view>

namespace game::GameDataConstants {

inline constexpr int kLevelCount = 10000;       // level records, indices 0 to 9999
inline constexpr int LevelUnlockTeam = 20;      // index of the level that opens the team features
inline constexpr int MaxCharUserName = 15;      // code points
inline constexpr int DefaultMaxAvatarID = 15;   // common avatars are 0 to 14
inline constexpr int DefaultMaxAvatarIDEpic = 25;  // epic avatars are 15 to 24
inline constexpr int StepValueTrackMaxStage = 100;
inline constexpr std::string_view DefaultUserName = "Guest_{}";
inline constexpr int kGuestNumberMin = 100000000;
inline constexpr int kGuestNumberMax = 999999999;
// The bundle packs offered in turn; the last two are never taken off the list.
inline constexpr std::array<std::string_view, 5> ShowBundlePack = {"Starter Bundle", "Pop Bundle", "Greate Bundle",
                                                                   "Superior Bundle", "Legendary Bundle"};
inline constexpr std::array<std::string_view, 2> PermanentBundles = {"Superior Bundle", "Legendary Bundle"};
inline constexpr double kWeekendPackMinDays = 5.0;

}  // namespace game::GameDataConstants
