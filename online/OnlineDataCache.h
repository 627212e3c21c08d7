#pragma once
// Recent game-server replies, kept in memory for 300 s of real time so that switching between
// leaderboards and team pages does not ask the server again. One entry per key; an expired
// entry stays until it is replaced or cleared, but reads as absent. The clock is monotonic and
// injectable: tests move it by hand.

#include "online/ServerRecords.h"

#include <any>
#include <array>
#include <functional>
#include <initializer_list>
#include <optional>

namespace game {

class OnlineDataCache {
public:
    using Key = Vorn_Server::eOnlineCacheType;
    static constexpr double CACHE_DATA_TIME = 300.0;
    // The keys a clear without keys removes: everything that a profile or score upload, or a
    // change of team, makes stale.
    static constexpr std::array<Key, 5> clearCacheList = {Key::MyTeamInfo, Key::FindTeamInfo,
                                                          Key::GlobalRankCurrentPlayer, Key::LocalRankPlayer,
                                                          Key::RankCurrentTeam};
    static constexpr int kKeyCount = 8;

    // Seconds since an arbitrary start, never going back (the engine's frame clock unless replaced).
    static inline std::function<double()> Now;
    static double SteadyNow();

    // Stores a copy, live until now + 300 s.
    template <class T>
    void Add(Key key, const T& value) {
        Entry& e = entries_[Index(key)];
        e.value = value;
        e.expiry = Clock() + CACHE_DATA_TIME;
    }
    // A copy of the live entry (an entry at exactly its expiry still counts); nullopt when absent,
    // expired or of another type.
    template <class T>
    std::optional<T> Get(Key key) const {
        const Entry& e = entries_[Index(key)];
        if (!e.value.has_value() || e.expiry < Clock()) return std::nullopt;
        if (const T* value = std::any_cast<T>(&e.value)) return *value;
        return std::nullopt;
    }
    // No keys: the five of clearCacheList.
    void Clear(std::initializer_list<Key> keys = {});
    // Whether the key holds an entry, live or not.
    bool Holds(Key key) const { return entries_[Index(key)].value.has_value(); }

private:
    struct Entry {
        std::any value;
        double expiry = 0;
    };
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key) % kKeyCount; }
    static double Clock() { return Now ? Now() : SteadyNow(); }

    std::array<Entry, kKeyCount> entries_;
};

}  // namespace game
