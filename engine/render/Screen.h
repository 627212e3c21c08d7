#pragma once
// The render target's size in pixels (the window's drawable size, or the offscreen surface's),
// and the safe area that phones leave for notches. Set by the render backend.

#include "engine/core/Math.h"

namespace engine {

class Screen {
public:
    static int Width() { return width_; }
    static int Height() { return height_; }
    // Pixels, origin top-left, y down.
    static Rect SafeArea() { return safeArea_.w > 0 ? safeArea_ : Rect{0, 0, float(width_), float(height_)}; }

    static void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    static void SetSafeArea(Rect area) { safeArea_ = area; }

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
    static inline Rect safeArea_{};
};

}  // namespace engine
