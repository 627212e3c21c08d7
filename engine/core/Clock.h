#pragma once
// The two clocks the engine reads: a monotonic frame clock and the wall clock.
// Game code reaches "now" only through these, so tests can drive both by hand.

#include <cstdint>

namespace engine {

class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Monotonic seconds from an arbitrary origin.
    virtual double Now() const = 0;

    static FrameClock& Current();
    // Null restores the real clock. The clock must outlive its use.
    static void SetCurrent(FrameClock* clock);
};

class RealFrameClock final : public FrameClock {
public:
    double Now() const override;
};

class ManualFrameClock final : public FrameClock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }
    void Set(double seconds) { now_ = seconds; }

private:
    double now_ = 0;
};

class WallClock {
public:
    virtual ~WallClock() = default;
    // Milliseconds since 1970-01-01T00:00:00Z.
    virtual int64_t UtcNowMs() const = 0;
    // Offset of local time from UTC, in seconds, at the given instant.
    virtual int32_t UtcOffsetSeconds(int64_t utcMs) const = 0;

    int64_t UtcNowSeconds() const { return UtcNowMs() / 1000; }
    int64_t LocalNowMs() const {
        int64_t now = UtcNowMs();
        return now + int64_t(UtcOffsetSeconds(now)) * 1000;
    }

    static WallClock& Current();
    static void SetCurrent(WallClock* clock);
};

class SystemWallClock final : public WallClock {
public:
    int64_t UtcNowMs() const override;
    int32_t UtcOffsetSeconds(int64_t utcMs) const override;
};

class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(int64_t utcMs = 0, int32_t offsetSeconds = 0) : now_(utcMs), offset_(offsetSeconds) {}
    int64_t UtcNowMs() const override { return now_; }
    int32_t UtcOffsetSeconds(int64_t) const override { return offset_; }
    void SetUtcMs(int64_t ms) { now_ = ms; }
    void AdvanceMs(int64_t ms) { now_ += ms; }
    void SetOffsetSeconds(int32_t s) { offset_ = s; }

private:
    int64_t now_;
    int32_t offset_;
};

}  // namespace engine
