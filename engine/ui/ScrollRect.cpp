/*
 * Scrolls by changing the content's anchored position, driven by drags, leftover velocity or a
 * normalized value set in code. UpdateBounds measures view and content in the viewport's space,
 * and CalculateOffset uses those stored bounds to tell how far a proposed move overshoots, so the
 * bounds must be refreshed first. Dragging places the content directly. LateUpdate applies
 * spring-back or inertia when no drag is running, derives velocity from the movement while one is,
 * and reports changes to listeners.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine::ui {

namespace {
// Axis 0 is x and any other value is y, which lets the code below handle both axes in one loop.
float& At(Vec2& v, int axis) { return axis ? v.y : v.x; }
float At(const Vec2& v, int axis) { return axis ? v.y : v.x; }

// How far content follows a finger past the edge: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    // The view size is a divisor in the next line.
    if (viewSize <= 0) return 0;
    // Going 100 past the edge of a view of 400 gives (1 - 1 / 1.1375) * 400, about 48. The result
    // keeps the sign and stays below the view size.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}
}  // namespace

// A damped spring step towards the target. The caller must keep velocity between calls, as it is
// both read and updated.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    // Keeps the division below finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x): x = 0.2 gives about 0.819. It stays between 0 and 1 for positive x, so
    // a long frame does not make the step unstable.
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the remaining distance limits the speed; the working target moves with it, and the
    // real one is kept for the check below.
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // True when the step reached or passed the target from either side. The value then lands on
    // the target with no velocity left, which prevents oscillation.
    if ((originalTo - current > 0) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0;
    }
    return output;
}

void ScrollRect::Awake() { RectOf(gameObject()); }

void ScrollRect::OnDisable() {
    // Without this, LateUpdate would resume an old drag or glide once the component is enabled
    // again.
    dragging_ = false;
    velocity_ = {};
}

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

ScrollRect::Bounds ScrollRect::ViewBounds() {
    UpdateBounds();
    return viewBounds_;
}

ScrollRect::Bounds ScrollRect::ContentBounds() {
    UpdateBounds();
    return contentBounds_;
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = Viewport();
    RectTransform* content = content_.Get();
    if (!view) return;
    Rect vr = view->LocalRect();
    viewBounds_ = {{vr.x, vr.y}, {vr.XMax(), vr.YMax()}};
    if (!content) {
        // Equal bounds leave nothing to correct and nothing to scroll.
        contentBounds_ = viewBounds_;
        return;
    }
    // Content corners in the viewport's space.
    Affine2D toView = view->LocalToCanvasMatrix().Inverse() * content->LocalToCanvasMatrix();
    Rect cr = content->LocalRect();
    Vec2 corners[4] = {toView.Apply({cr.x, cr.y}), toView.Apply({cr.x, cr.YMax()}), toView.Apply({cr.XMax(), cr.YMax()}),
                       toView.Apply({cr.XMax(), cr.y})};
    // The content may be rotated or flipped against the view, so the box is taken over all four
    // corners.
    Vec2 mn = corners[0], mx = corners[0];
    for (auto& c : corners) {
        mn = {std::min(mn.x, c.x), std::min(mn.y, c.y)};
        mx = {std::max(mx.x, c.x), std::max(mx.y, c.y)};
    }
    // Content smaller than the view scrolls as if it filled the view, sitting by its pivot.
    Vec2 size = mx - mn, center = (mn + mx) * 0.5f;
    Vec2 pivot = content->Pivot();
    Vec2 viewSize = viewBounds_.Size();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = At(viewSize, axis) - At(size, axis);
        if (excess > 0) {
            // Growing the box must leave the pivot's side in place. Content of 300 in a view of
            // 400 with pivot 1 has an excess of 100; the centre drops by 50, so the top edge stays
            // and the box extends downwards.
            At(center, axis) -= excess * (At(pivot, axis) - 0.5f);
            At(size, axis) = At(viewSize, axis);
        }
    }
    contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movement_ == Movement::Unrestricted) return offset;
    Vec2 mn = contentBounds_.min + delta, mx = contentBounds_.max + delta;
    if (horizontal_) {
        float maxOffset = viewBounds_.max.x - mx.x;
        float minOffset = viewBounds_.min.x - mn.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical_) {
        float maxOffset = viewBounds_.max.y - mx.y;
        float minOffset = viewBounds_.min.y - mn.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    RectTransform* content = content_.Get();
    if (!content) return;
    Vec2 now = content->AnchoredPosition();
    // A locked axis keeps its current value whatever the caller asks for.
    if (!horizontal_) p.x = now.x;
    if (!vertical_) p.y = now.y;
    if (p != now) {
        content->SetAnchoredPosition(p);
        // Later reads in the same frame need bounds that match the new position.
        UpdateBounds();
    }
}

// A press stops gliding content even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* view = Viewport();
    RectTransform* content = content_.Get();
    if (!view || !content || !IsActiveAndEnabled()) return;
    UpdateBounds();
    // Start from where the drag began, so that the threshold distance is not lost.
    if (!e.LocalPressPosition(*view, pointerStartLocal_)) return;
    // OnDrag works from this fixed start and the press point each time, so errors do not build up
    // over many events.
    contentStartPosition_ = content->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* view = Viewport();
    RectTransform* content = content_.Get();
    if (!dragging_ || !view || !content || !IsActiveAndEnabled()) return;
    Vec2 local;
    if (!e.LocalPosition(*view, local)) return;
    UpdateBounds();
    // The pointer is measured in the viewport's space because the content moves under the finger
    // and would feed its own motion back.
    Vec2 position = contentStartPosition_ + (local - pointerStartLocal_) * dragFactor_;
    // The bounds describe the content where it is now, so the offset needs the move from there,
    // not from the drag's start.
    Vec2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    if (movement_ == Movement::Elastic) {
        Vec2 viewSize = viewBounds_.Size();
        // The position has just been pulled back to the edge. Subtracting the damped offset lets
        // it out again by a smaller amount: about 48 for an overshoot of 100 in a view of 400.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewSize.y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.Get();
    if (!content) return;
    // Content sized by a fitter may have changed during Update.
    RebuildLayout(content->gameObject());
    UpdateBounds();
    float dt = Time::UnscaledDeltaTime();
    Vec2 offset = CalculateOffset({});
    // A non-zero offset is enough to start movement, so content that shrank while at rest is still
    // brought back.
    if (dt > 0 && !dragging_ && !suspendMovement_ && (offset != Vec2{} || velocity_ != Vec2{})) {
        Vec2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movement_ == Movement::Elastic && At(offset, axis) != 0) {
                float speed = At(velocity_, axis);
                // Only an axis past its edge springs back; the other can go on gliding in the same
                // frame.
                At(position, axis) = SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, elasticity_, dt);
                if (std::fabs(speed) < 1) speed = 0;
                At(velocity_, axis) = speed;
            } else if (inertia_) {
                // The rate is the share of speed left after one second: 0.25 leaves half after
                // half a second. The power makes the decay independent of the frame rate.
                At(velocity_, axis) *= std::pow(decelerationRate_, dt);
                // Decay alone only approaches zero, so slow speeds are cut off to let the content
                // rest.
                if (std::fabs(At(velocity_, axis)) < 1) At(velocity_, axis) = 0;
                At(position, axis) += At(velocity_, axis) * dt;
            } else {
                At(velocity_, axis) = 0;
            }
        }
        if (movement_ == Movement::Clamped) {
            // Velocity may have carried the new position past an edge, so it is checked again
            // before it is applied.
            Vec2 o = CalculateOffset(position - content->AnchoredPosition());
            position += o;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0) {
        // prevPosition_ still holds the value from the last recorded change, so this must run
        // before it is updated below. Blending evens out jerky input for the glide after release.
        Vec2 newVelocity = (content->AnchoredPosition() - prevPosition_) / dt;
        velocity_ = Vec2::Lerp(velocity_, newVelocity, std::min(1.0f, dt * velocityBlendRate_));
    }
    Vec2 now = content->AnchoredPosition();
    if (!hasPrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ || now != prevPosition_) {
        bool first = !hasPrev_;
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        prevPosition_ = now;
        hasPrev_ = true;
        // The first pass only records a starting state; listeners hear of later changes.
        if (!first) onValueChanged_.Invoke(NormalizedPosition());
    }
}

float ScrollRect::NormalizedOnAxis(int axis) {
    UpdateBounds();
    float contentSize = At(contentBounds_.Size(), axis), viewSize = At(viewBounds_.Size(), axis);
    float viewMin = At(viewBounds_.min, axis), contentMin = At(contentBounds_.min, axis);
    // Without hidden length the division below would be by zero or nearly so, and the answer is
    // just one end or the other.
    if (contentSize <= viewSize + 1e-4f) return viewMin > contentMin + 1e-4f ? 1.0f : 0.0f;
    // 0 means the lower or left edges meet, 1 the upper or right ones. Content of 1000 starting
    // 300 below the start of a view of 400 gives 300 / 600 = 0.5.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    RectTransform* content = content_.Get();
    if (!content) return;
    RebuildLayout(content->gameObject());
    UpdateBounds();
    float hidden = At(contentBounds_.Size(), axis) - At(viewBounds_.Size(), axis);
    // Inverts NormalizedOnAxis: 0.5 with 600 hidden puts the content's start 300 before the
    // view's.
    float wantMin = At(viewBounds_.min, axis) - value * hidden;
    float delta = wantMin - At(contentBounds_.min, axis);
    if (std::fabs(delta) > 0.001f) {
        Vec2 p = content->AnchoredPosition();
        At(p, axis) += delta;
        // Written straight to the content, so code can also position an axis that is locked for
        // dragging.
        content->SetAnchoredPosition(p);
        // Leftover speed would move the content off the requested position in the next LateUpdate.
        At(velocity_, axis) = 0;
        UpdateBounds();
    }
}

Vec2 ScrollRect::NormalizedPosition() { return {NormalizedOnAxis(0), NormalizedOnAxis(1)}; }

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedOnAxis(p.x, 0);
    SetNormalizedOnAxis(p.y, 1);
}

}  // namespace engine::ui
