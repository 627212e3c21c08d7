/*
 * Advances the frame times once per BeginFrame and supplies the clocks behind them. Each clock has
 * a replaceable current pointer with a built-in system clock as the fallback. Real time is the
 * frame clock's reading minus a stamp that Reset takes, so a replacement frame clock has to be
 * installed before Reset.
 */
#include "engine/core/Time.h"

#include "engine/core/Clock.h"

#include <chrono>

namespace engine {
namespace {
double& StartStamp() {
    static double start = 0;
    return start;
}
FrameClock*& CurrentFrameClock() {
    static FrameClock* clock = nullptr;
    return clock;
}
WallClock*& CurrentWallClock() {
    static WallClock* clock = nullptr;
    return clock;
}
}  // namespace

double Time::RealtimeSinceStartup() { return FrameClock::Current().Now() - StartStamp(); }

void Time::Reset() {
    // The maximum delta is left as it was set.
    deltaTime_ = unscaledDeltaTime_ = 0;
    time_ = unscaledTime_ = 0;
    timeScale_ = 1;
    frameCount_ = 0;
    StartStamp() = FrameClock::Current().Now();
}

void Time::BeginFrame(double unscaledDelta) {
    // A clock that steps back counts as a frame of no length.
    if (unscaledDelta < 0) unscaledDelta = 0;
    // The cap applies before the scale: a 0.5 s frame with a cap of 1/3 and scale 2 gives a scaled
    // delta of about 0.667, while the unscaled one stays 0.5.
    double capped = unscaledDelta > maximumDeltaTime_ ? maximumDeltaTime_ : unscaledDelta;
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(unscaledDelta);
    unscaledTime_ += unscaledDelta;
    deltaTime_ = static_cast<float>(capped * timeScale_);
    time_ += capped * timeScale_;
}

FrameClock& FrameClock::Current() {
    static RealFrameClock real;
    return CurrentFrameClock() ? *CurrentFrameClock() : real;
}

// The pointer is stored without ownership, so the clock must outlive its use; null brings the real
// clock back.
void FrameClock::SetCurrent(FrameClock* clock) { CurrentFrameClock() = clock; }

double RealFrameClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

WallClock& WallClock::Current() {
    static SystemWallClock system;
    return CurrentWallClock() ? *CurrentWallClock() : system;
}

void WallClock::SetCurrent(WallClock* clock) { CurrentWallClock() = clock; }

int64_t SystemWallClock::UtcNowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int32_t SystemWallClock::UtcOffsetSeconds(int64_t utcMs) const {
    // The zone is read once, at the first call; the offset is still worked out for each instant.
    static const TimeZone zone = TimeZone::System();
    return zone.OffsetSeconds(utcMs);
}

}  // namespace engine
