#pragma once
// A scroll view: drags move a content rectangle inside a viewport, with elastic or clamped
// edges and a glide that slows down after a flick. Runs on unscaled time.
//
// The content should be a direct child of the viewport (which is usually a child of the scroll
// view, with a RectMask and an image to catch drags on empty space). Normalised positions run
// from 0 (left, bottom) to 1 (right, top): a fresh top-down list sits at vertical 1.

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class Movement { Unrestricted, Elastic, Clamped };

    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* content) { content_.Reset(content); }
    // Defaults to this object's own rectangle.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_.Reset(viewport); }

    bool Horizontal() const { return horizontal_; }
    bool Vertical() const { return vertical_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    void SetVertical(bool v) { vertical_ = v; }

    Movement MovementType() const { return movement_; }
    void SetMovementType(Movement m) { movement_ = m; }
    // Seconds an elastic overshoot takes to settle back.
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float s) { elasticity_ = s; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    // Fraction of the glide speed kept after one second (0.135 slows down quickly).
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float r) { decelerationRate_ = Clamp01(r); }

    // Content travel per unit of pointer travel while dragging (1: the content follows the
    // finger exactly).
    float DragFactor() const { return dragFactor_; }
    void SetDragFactor(float f) { dragFactor_ = f; }
    // How quickly the glide speed follows the measured drag speed: the share taken each frame is
    // frame time x this rate (at most all of it).
    float VelocityBlendRate() const { return velocityBlendRate_; }
    void SetVelocityBlendRate(float r) { velocityBlendRate_ = r > 0 ? r : 0; }

    // Content movement in canvas units per second.
    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    Vec2 NormalizedPosition();
    void SetNormalizedPosition(Vec2 p);
    float HorizontalNormalizedPosition() { return NormalizedOnAxis(0); }
    float VerticalNormalizedPosition() { return NormalizedOnAxis(1); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 1); }

    // Raised with the normalised position whenever the content moved during the frame.
    Event<Vec2>& OnValueChanged() { return onValueChanged_; }

    // The content's anchored position, set directly (only along the enabled axes).
    void SetContentAnchoredPosition(Vec2 p);

    // The content's and the viewport's bounds in the viewport's local space, after the same
    // adjustment as the scrolling uses (content smaller than the view counts as the view's size).
    struct Bounds {
        Vec2 min, max;
        Vec2 Size() const { return max - min; }
        Vec2 Center() const { return (min + max) * 0.5f; }
        bool operator==(const Bounds&) const = default;
    };
    Bounds ContentBounds();
    Bounds ViewBounds();

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    // While set, the view neither glides nor springs back (something else moves the content).
    bool suspendMovement_ = false;

private:
    float NormalizedOnAxis(int axis);
    void SetNormalizedOnAxis(float value, int axis);
    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;

    Handle<RectTransform> content_;
    Handle<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    Movement movement_ = Movement::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float dragFactor_ = 1;
    float velocityBlendRate_ = 10;
    Vec2 velocity_{};
    bool dragging_ = false;
    Vec2 pointerStartLocal_{};
    Vec2 contentStartPosition_{};
    Bounds contentBounds_{}, viewBounds_{};
    Bounds prevContentBounds_{}, prevViewBounds_{};
    Vec2 prevPosition_{};
    bool hasPrev_ = false;
    Event<Vec2> onValueChanged_;
};

// Critically damped smoothing towards a target; velocity carries over between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);

}  // namespace engine::ui
