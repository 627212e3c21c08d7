/*
 * Reduces the fingers held down to one averaged pointer and hands that to the base scroll view. A
 * begin event claims the drag for its pointer and stores a copy of the event; later drag events
 * and each frame's update take a new average, put it in that copy's place and pass it on. The end
 * event or disabling gives the claim up.
 */
#include "meta/home/ScrollRectFaster.h"

#include "engine/input/Input.h"

#include <algorithm>
#include <array>

namespace game {

using engine::Vec2;
using engine::ui::PointerEventData;

ScrollRectFaster::ScrollRectFaster() {
    SetDragFactor(kDefaultScrollFactor);
    SetVelocityBlendRate(kDefaultInertiaVelocityMultiplier);
}

bool MultiTouchScrollRect::AveragedPosition(const PointerEventData& e, Vec2& out, int& count) const {
    constexpr int kMaxAveraged = 10;
    std::array<Vec2, kMaxAveraged> positions{};
    // The clamp keeps the request inside the array: a maximum of 0 still reads one pointer, and 50
    // reads ten.
    const int wanted = std::clamp(maximumTouchCount, 1, kMaxAveraged);
    count = engine::Input::DownPointerPositions(positions.data(), wanted);
    if (engine::Input::PointerDownCount() < minimumTouchCount) return false;
    // The event's own pointer counts even when its release is already in the input state.
    if (count == 0) {
        positions[0] = e.position;
        count = 1;
    }
    Vec2 sum{};
    for (int i = 0; i < count; ++i) sum += positions[static_cast<size_t>(i)];
    out = sum * (1.0f / static_cast<float>(count));
    return true;
}

void MultiTouchScrollRect::OnBeginDrag(PointerEventData& e) {
    if (pointerId != kNoPointer && pointerId != e.pointerId) return;
    Vec2 at;
    int count = 0;
    if (!AveragedPosition(e, at, count)) return;
    pointerId = e.pointerId;
    usedTouches_ = count;
    last_ = e;
    last_.hitObject = last_.pressObject = nullptr;
    PointerEventData averaged = last_;
    averaged.position = at;
    // One finger keeps the press point, so the drag threshold's distance is not lost; an
    // average starts where the fingers are now.
    if (count > 1) averaged.pressPosition = at;
    ScrollRectFaster::OnBeginDrag(averaged);
}

void MultiTouchScrollRect::OnDrag(PointerEventData& e) {
    if (e.pointerId != pointerId) return;
    last_.position = e.position;
    Follow();
}

void MultiTouchScrollRect::Update() {
    if (pointerId != kNoPointer && IsDragging()) Follow();
}

void MultiTouchScrollRect::Follow() {
    Vec2 at;
    int count = 0;
    if (!AveragedPosition(last_, at, count)) return;
    PointerEventData averaged = last_;
    averaged.position = at;
    // With one finger at x 100, a second landing at 300 moves the average to 200. Restarting there
    // makes 200 the new origin, so that jump of 100 is not scrolled.
    if (count != usedTouches_) {
        usedTouches_ = count;
        averaged.pressPosition = at;
        ScrollRectFaster::OnBeginDrag(averaged);
        return;
    }
    ScrollRectFaster::OnDrag(averaged);
}

void MultiTouchScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.pointerId != pointerId) return;
    // The drag ends with the finger that began it, even while others stay down; the freed id lets
    // a later begin event claim a new drag.
    pointerId = kNoPointer;
    usedTouches_ = 0;
    ScrollRectFaster::OnEndDrag(e);
}

void MultiTouchScrollRect::OnDisable() {
    pointerId = kNoPointer;
    usedTouches_ = 0;
    ScrollRectFaster::OnDisable();
}

}  // namespace game
