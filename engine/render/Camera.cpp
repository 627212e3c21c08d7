/*
 * Converts between world units and render-target pixels, and finds the camera that draws. Cameras
 * enter a shared list when constructed and leave it when destroyed; Main searches it in
 * construction order. WorldToScreen and ScreenToWorld are inverses built on the same centre and
 * PixelsPerUnit, so they have to change together.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera::Camera() { Cameras().push_back(this); }

Camera::~Camera() { std::erase(Cameras(), this); }

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* c : Cameras()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->gameObject() && c->gameObject()->Tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

float Camera::PixelsPerUnit() const {
    // The floor keeps the divisor above zero. With size 5 and a target 960 pixels high, the result
    // is 960 / 10 = 96.
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return float(Screen::Height()) / (2.0f * size);
}

float Camera::Aspect() const { return Screen::Height() > 0 ? float(Screen::Width()) / float(Screen::Height()) : 1.0f; }

Vec2 Camera::WorldToScreen(Vec2 world) const {
    Vec2 c = gameObject() ? transform().Position() : Vec2{};
    float ppu = PixelsPerUnit();
    return {float(Screen::Width()) * 0.5f + (world.x - c.x) * ppu, float(Screen::Height()) * 0.5f - (world.y - c.y) * ppu};
}

Vec2 Camera::ScreenToWorld(Vec2 screen) const {
    Vec2 c = gameObject() ? transform().Position() : Vec2{};
    float ppu = PixelsPerUnit();
    return {c.x + (screen.x - float(Screen::Width()) * 0.5f) / ppu, c.y - (screen.y - float(Screen::Height()) * 0.5f) / ppu};
}

Rect Camera::ViewRect() const {
    Vec2 c = gameObject() ? transform().Position() : Vec2{};
    float h = 2.0f * orthographicSize, w = h * Aspect();
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

}  // namespace engine
