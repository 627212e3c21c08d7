/*
 * Supplies the cache's default clock and its clearing; a clear without keys empties just the
 * listed entries and keeps the rest.
 */
#include "online/OnlineDataCache.h"

#include "engine/core/Clock.h"

namespace game {

double OnlineDataCache::SteadyNow() { return engine::FrameClock::Current().Now(); }

void OnlineDataCache::Clear(std::initializer_list<Key> keys) {
    if (keys.size() == 0) {
        for (Key key : clearCacheList) entries_[Index(key)] = Entry{};
        return;
    }
    for (Key key : keys) entries_[Index(key)] = Entry{};
}

}  // namespace game
