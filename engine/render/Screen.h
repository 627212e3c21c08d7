#pragma once
// The render target's size in pixels (the window's drawable size, or the offscreen surface's),
// and the safe area that phones leave for notches. Set by the render backend.

#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

class Screen {
public:
    static int Width() { return width_; }
    static int Height() { return height_; }
    // Pixels, origin top-left, y down. Without an explicit area, the whole target less the
    // insets (a notch at the top, a home bar at the bottom), so that it follows a resize.
    static Rect SafeArea() {
        if (safeArea_.w > 0) return safeArea_;
        float top = std::clamp(insetTop_, 0.0f, float(height_));
        float bottom = std::clamp(insetBottom_, 0.0f, float(height_) - top);
        return Rect{0, top, float(width_), float(height_) - top - bottom};
    }

    static void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    static void SetSafeArea(Rect area) { safeArea_ = area; }
    // Pixels kept free at the top and the bottom of the target; negative values count as 0.
    static void SetSafeAreaInsets(float top, float bottom) {
        insetTop_ = top > 0 ? top : 0;
        insetBottom_ = bottom > 0 ? bottom : 0;
    }

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
    static inline Rect safeArea_{};
    static inline float insetTop_ = 0;
    static inline float insetBottom_ = 0;
};

}  // namespace engine
