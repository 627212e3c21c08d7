#pragma once
// Frame time as the game reads it. The app loop advances it once per frame.

#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled by the time scale and capped by MaximumDeltaTime.
    static float DeltaTime() { return deltaTime_; }
    static float UnscaledDeltaTime() { return unscaledDeltaTime_; }
    // Scaled game time since start-up: frozen while the time scale is 0.
    static double TimeSinceStart() { return time_; }
    static double UnscaledTime() { return unscaledTime_; }
    // Time from the frame clock since start-up, read fresh at each call.
    static double RealtimeSinceStartup();
    static float TimeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static int64_t FrameCount() { return frameCount_; }
    static float MaximumDeltaTime() { return maximumDeltaTime_; }
    static void SetMaximumDeltaTime(float v) { maximumDeltaTime_ = v; }

    // Engine side.
    static void Reset();
    static void BeginFrame(double unscaledDelta);

private:
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline float timeScale_ = 1;
    static inline int64_t frameCount_ = 0;
    static inline float maximumDeltaTime_ = 1.0f / 3.0f;
};

}  // namespace engine
