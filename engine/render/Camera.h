#pragma once
// The orthographic camera of the world pass. Its object's position is the centre of the view;
// orthographicSize is half the view height in world units, so the view's width follows the
// render target's aspect. World y is up; render-target pixels have y down from the top-left.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float orthographicSize = 5.0f;
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};

    // The camera that draws the world: the first active and enabled camera whose object is tagged
    // "MainCamera", else the first active and enabled one; null when there is none.
    static Camera* Main();

    // Render-target pixels (Screen::Width() x Screen::Height()).
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;
    // Width / height of the render target.
    float Aspect() const;
    // The visible world rectangle (x, y is its lower-left corner).
    Rect ViewRect() const;
};

}  // namespace engine
