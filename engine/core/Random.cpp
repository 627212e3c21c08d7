/*
 * Keeps one generator per name in a process-wide registry and seeds each from the global seed
 * mixed with a hash of its name. Streams are made on first request and live as long as the
 * registry. SetSeed restarts the existing ones in place, so references handed out earlier stay
 * valid.
 */
#include "engine/core/Random.h"

#include <map>
#include <memory>

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

struct Registry {
    uint64_t seed = 0x5EED;
    std::map<std::string, std::unique_ptr<RandomStream>, std::less<>> streams;
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

void RandomStream::Reseed(uint64_t seed) {
    // SplitMix advances the local seed on each call, so the four state words differ even for seed
    // 0.
    for (auto& s : s_) s = SplitMix(seed);
}

uint64_t RandomStream::NextU64() {
    // xoshiro256**
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the distance between two ints may not fit in an int. Range(-2, 3)
    // has span 5, and r % 5 gives -2 to 2. An empty range returns above without using up a number.
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = NextU64();
    while (r >= limit);
    return static_cast<int>(int64_t(minInclusive) + int64_t(r % span));
}

float RandomStream::Range(float min, float max) {
    double unit = double(NextU64() >> 11) * (1.0 / 9007199254740991.0);  // [0, 1]
    return static_cast<float>(min + (double(max) - min) * unit);
}

float RandomStream::Value() {
    // The top 24 bits are kept because a float holds them exactly; more could round up to 1.
    return static_cast<float>(double(NextU64() >> 40) * (1.0 / 16777216.0));  // [0, 1)
}

uint64_t Random::DeriveSeed(uint64_t seed, std::string_view name) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char ch : name) h = (h ^ ch) * 1099511628211ull;
    uint64_t x = seed ^ h;
    return SplitMix(x);
}

RandomStream& Random::Stream(std::string_view name) {
    auto& reg = Reg();
    auto it = reg.streams.find(name);
    if (it != reg.streams.end()) return *it->second;
    auto stream = std::make_unique<RandomStream>(DeriveSeed(reg.seed, name));
    auto& ref = *stream;
    reg.streams.emplace(std::string(name), std::move(stream));
    return ref;
}

void Random::SetSeed(uint64_t seed) {
    auto& reg = Reg();
    reg.seed = seed;
    // The same derivation as in Stream, so a stream's sequence doesn't depend on whether it was
    // made before or after this call.
    for (auto& [name, stream] : reg.streams) stream->Reseed(DeriveSeed(seed, name));
}

uint64_t Random::Seed() { return Reg().seed; }

}  // namespace engine
