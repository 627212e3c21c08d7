#pragma once
// Entry effects: components that animate a screen or popup in every time it is shown.
//
//   EffectFadePopup    a canvas group's alpha, from startValue to value.fEnd
//   EffectMoveScreen   a rectangle's anchors, from startValueMin/Max to value.Vec3End (x, y) for
//                      the minimum and value.Vec2End for the maximum: a screen sliding in
//   EffectScalePopup   an object's local scale, from startValue to value.Vec3End (x, y)
//
// Each one, when it wakes, takes its own canvas group / rectangle / object as the target when
// none was given and puts the property at its start value. Whenever it is enabled (the screen
// opened) it tweens the property to the end value with the settings of `value`, and when that
// tween completes it stops every tween on the target. Whenever it is disabled (the screen hidden)
// it stops every tween on the target and puts the property back at its start value, so the next
// opening replays the effect from the start.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/widgets/ValueTween.h"

namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

namespace game {

// The shared steps; subclasses say what the target is and how its property moves.
class EntryEffect : public BaseUIComp {
public:
    ValueTween value;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The tween of the running effect (empty before the first showing and once it is over).
    const engine::Tweener& Running() const { return tween_; }

protected:
    // The object whose tweens the effect stops, or null when there is no target.
    virtual engine::GameObject* TargetObject() const = 0;
    virtual void ResolveTarget() = 0;
    virtual void ApplyStart() = 0;
    // Starts the tween(s); returns the one whose completion ends the effect.
    virtual engine::Tweener StartTween() = 0;

private:
    engine::Tweener tween_;
};

class EffectFadePopup : public EntryEffect {
public:
    engine::Handle<engine::ui::CanvasGroup> target;
    float startValue = 0;

protected:
    engine::GameObject* TargetObject() const override;
    void ResolveTarget() override;
    void ApplyStart() override;
    engine::Tweener StartTween() override;
};

class EffectMoveScreen : public EntryEffect {
public:
    engine::Handle<engine::ui::RectTransform> target;
    engine::Vec2 startValueMin{};
    engine::Vec2 startValueMax{};

protected:
    engine::GameObject* TargetObject() const override;
    void ResolveTarget() override;
    void ApplyStart() override;
    engine::Tweener StartTween() override;
};

class EffectScalePopup : public EntryEffect {
public:
    engine::Handle<engine::GameObject> target;
    engine::Vec2 startValue{};

protected:
    engine::GameObject* TargetObject() const override;
    void ResolveTarget() override;
    void ApplyStart() override;
    engine::Tweener StartTween() override;
};

}  // namespace game
