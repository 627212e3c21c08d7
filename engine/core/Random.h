#pragma once
// Named, seedable random streams. Each stream's sequence depends only on the global seed and its
// name, so a level replays identically from a seed whatever else drew numbers meanwhile.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class RandomStream {
public:
    explicit RandomStream(uint64_t seed = 0) { Reseed(seed); }
    void Reseed(uint64_t seed);

    uint64_t NextU64();
    // [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // [min, max] for floats, like the engines the game was designed on.
    float Range(float min, float max);
    // [0, 1)
    float Value();
    bool Chance(float probability) { return Value() < probability; }
    template <typename T>
    void Shuffle(std::vector<T>& items) {
        for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[static_cast<size_t>(Range(0, int(i)))]);
    }

private:
    uint64_t s_[4];
};

class Random {
public:
    static RandomStream& Stream(std::string_view name);
    // Reseeds every stream from this seed.
    static void SetSeed(uint64_t seed);
    static uint64_t Seed();
    static uint64_t DeriveSeed(uint64_t seed, std::string_view name);
};

}  // namespace engine
