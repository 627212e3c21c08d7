#pragma once
// What the player's progress reports to features above it that are installed later: the
// analytics layer fills the tracking hooks when it starts, the weekend quest and weekday
// challenge fill the reset hooks. An empty hook does nothing.

#include <functional>
#include <string>

namespace game {

struct GameDataHooks {
    // Coins earned or spent, with the caller's reason ("daily", "booster_bomb", ...).
    static inline std::function<void(int amount, const std::string& reason)> TrackCoinEarn;
    static inline std::function<void(int amount, const std::string& reason)> TrackCoinSpend;
    // MaxLevelPlayed reached a tracked milestone (99, 199, ...).
    static inline std::function<void(int maxLevelPlayed)> TrackMaxStageOnce;
    // The weekend quest and weekday challenge start afresh (a record of an older format).
    static inline std::function<void()> ResetQuestEditor;
    static inline std::function<void()> ResetChallengeEditor;

    static void Clear() {
        TrackCoinEarn = nullptr;
        TrackCoinSpend = nullptr;
        TrackMaxStageOnce = nullptr;
        ResetQuestEditor = nullptr;
        ResetChallengeEditor = nullptr;
    }
};

}  // namespace game
