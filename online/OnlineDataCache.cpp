#include "online/OnlineDataCache.h"

#include <chrono>

namespace game {

double OnlineDataCache::SteadyNow() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void OnlineDataCache::Clear(std::initializer_list<Key> keys) {
    if (keys.size() == 0) {
        for (Key key : clearCacheList) entries_[Index(key)] = Entry{};
        return;
    }
    for (Key key : keys) entries_[Index(key)] = Entry{};
}

}  // namespace game
