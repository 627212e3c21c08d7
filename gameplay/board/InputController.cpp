/*
 * Follows one pointer from press to release and turns its events into flags for this frame and
 * points on the board plane.
 */
#include "gameplay/board/InputController.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace game {

engine::Vec2 InputController::GetWorldPositionOnPlane(engine::Vec2 screen) {
    engine::Camera* cam = engine::Camera::Main();
    return cam ? cam->ScreenToWorld(screen) : screen;
}

void InputController::Poll() {
    down_ = held_ = up_ = false;
    for (const engine::PointerEvent& e : engine::Input::PointerEvents()) {
        if (pointer_ < 0) {
            if (e.phase != engine::PointerPhase::Down) continue;
            pointer_ = e.id;
            down_ = true;
            downOverUI_ = engine::ui::EventSystem::IsPointerOverUI(e.id);
            world_ = downWorld_ = GetWorldPositionOnPlane(e.position);
            continue;
        }
        if (e.id != pointer_) continue;
        world_ = GetWorldPositionOnPlane(e.position);
        if (e.phase == engine::PointerPhase::Up || e.phase == engine::PointerPhase::Cancel) {
            // A press and release within one frame leave both down_ and up_ set.
            up_ = true;
            break;  // a later press of another pointer waits for the next frame
        }
    }
    if (pointer_ < 0) {
        overUI_ = false;
        return;
    }
    // Asked before the pointer is let go below, so a release over a button is still known as one.
    overUI_ = engine::ui::EventSystem::IsPointerOverUI(pointer_);
    if (up_) {
        pointer_ = -1;
        return;
    }
    // A pointer whose release was lost (focus change) must not stay pressed for ever.
    if (!engine::Input::IsPointerDown(pointer_) && !down_) {
        up_ = true;
        pointer_ = -1;
        return;
    }
    // A hold starts on the frame after the press, so no frame reports both.
    held_ = !down_;
}

}  // namespace game
