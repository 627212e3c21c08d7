#pragma once
// Presses, holds and releases on the board, from engine::Input's pointer events (mouse, touch or
// a script), as points on the board's plane through the main camera. A pointer over the
// interface (the canvas event system says so) is not a touch on the board.
//
// One pointer at a time drives the aim: the first that goes down, until it goes up. While it is
// held the aim follows it every frame, moving or not, so a finger held still keeps the aim
// settling on it just as the mouse does.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class InputController : public engine::Component {
public:
    // Reads this frame's pointer events; the board calls it once at the start of its update.
    void Poll();

    bool IsMouseDown() const { return down_ && !downOverUI_; }
    bool IsMousePress() const { return held_ && !overUI_; }
    // Held since an earlier frame, over the interface or not.
    bool IsHeld() const { return held_; }
    bool IsMouseUp() const { return up_ && !overUI_; }
    // A press or release this frame, whatever lies under it.
    bool IsMouseDown2() const { return down_; }
    // The pointer is over the interface now (a hold that slides onto a button stops the aim).
    bool IsOverUI() const { return overUI_; }
    // The current (or last) press went down on the interface: it belongs to a button, and
    // sliding off the button onto the board neither aims nor fires.
    bool PressBeganOverUI() const { return downOverUI_; }
    // The press position, and the current position, on the board plane.
    engine::Vec2 DownPosition() const { return downWorld_; }
    engine::Vec2 GetMousePosition() const { return world_; }
    // Screen pixels (top-left origin) to the board plane through the main camera.
    static engine::Vec2 GetWorldPositionOnPlane(engine::Vec2 screen);

    int FingerId() const { return pointer_; }

private:
    int pointer_ = -1;
    bool down_ = false, held_ = false, up_ = false;
    bool overUI_ = false, downOverUI_ = false;
    engine::Vec2 world_, downWorld_;
};

}  // namespace game
