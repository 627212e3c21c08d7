/*
 * Runs one shared cycle for three effects: Awake finds the target and sets the start value,
 * OnEnable starts the tween, OnDisable kills it and resets. Subclasses supply only the target, the
 * start value and the tween. Tweens are tagged with the target's object, which is what lets the
 * base class stop them without knowing their kind.
 */
#include "framework/widgets/EntryEffects.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::ui::CanvasGroup;
using engine::ui::RectTransform;

void EntryEffect::Awake() {
    ResolveTarget();
    if (TargetObject()) ApplyStart();
}

void EntryEffect::OnEnable() {
    GameObject* object = TargetObject();
    if (!object) return;
    // The completion callback holds a handle rather than the raw pointer, as the object may be
    // gone by the time it runs.
    engine::Handle<GameObject> watched(object);
    tween_ = StartTween();
    tween_.OnComplete([watched] {
        if (GameObject* g = watched.Get()) engine::Tweens::Kill(g);
    });
}

void EntryEffect::OnDisable() {
    tween_ = {};
    GameObject* object = TargetObject();
    if (!object) return;
    // The kill comes before the reset; a tween still running would overwrite the start value on
    // its next step.
    engine::Tweens::Kill(object);
    ApplyStart();
}

// ---- fade ---------------------------------------------------------------------------------------

GameObject* EffectFadePopup::TargetObject() const {
    CanvasGroup* g = target.Get();
    return g ? g->gameObject() : nullptr;
}

void EffectFadePopup::ResolveTarget() {
    // A target assigned beforehand wins over the own component.
    if (!target) target.Reset(GetComponent<CanvasGroup>());
}

void EffectFadePopup::ApplyStart() {
    if (CanvasGroup* g = target.Get()) g->SetAlpha(startValue);
}

engine::Tweener EffectFadePopup::StartTween() {
    // The lambdas capture a handle to the group, not `this`, so each step checks that the group
    // still exists. The tween reads its starting alpha through the getter, which is why ApplyStart
    // must have run first.
    engine::Handle<CanvasGroup> group = target;
    return value
        .To([group] { return group ? group->Alpha() : 0.0f; },
            [group](float a) {
                if (CanvasGroup* g = group.Get()) g->SetAlpha(a);
            },
            value.fEnd)
        .SetTarget(TargetObject());
}

// ---- move ---------------------------------------------------------------------------------------

GameObject* EffectMoveScreen::TargetObject() const {
    RectTransform* r = target.Get();
    return r ? r->gameObject() : nullptr;
}

void EffectMoveScreen::ResolveTarget() {
    if (!target) target.Reset(GetComponent<RectTransform>());
}

void EffectMoveScreen::ApplyStart() {
    if (RectTransform* r = target.Get()) r->SetAnchors(startValueMin, startValueMax);
}

engine::Tweener EffectMoveScreen::StartTween() {
    engine::Handle<RectTransform> rect = target;
    GameObject* object = TargetObject();
    // The two anchors move in separate tweens with the same settings, both tagged with the same
    // object, so one Kill stops the pair.
    value
        .To([rect] { return rect ? rect->AnchorMin() : Vec2{}; },
            [rect](Vec2 v) {
                if (RectTransform* r = rect.Get()) r->SetAnchorMin(v);
            },
            value.Vec3End.XY())
        .SetTarget(object);
    // Only this tween is returned, so the completion of the maximum anchor ends the effect for
    // both.
    return value
        .To([rect] { return rect ? rect->AnchorMax() : Vec2{}; },
            [rect](Vec2 v) {
                if (RectTransform* r = rect.Get()) r->SetAnchorMax(v);
            },
            value.Vec2End.XY())
        .SetTarget(object);
}

// ---- scale --------------------------------------------------------------------------------------

GameObject* EffectScalePopup::TargetObject() const { return target.Get(); }

void EffectScalePopup::ResolveTarget() {
    if (!target) target.Reset(gameObject());
}

void EffectScalePopup::ApplyStart() {
    if (GameObject* g = target.Get()) g->transform().SetLocalScale(startValue);
}

engine::Tweener EffectScalePopup::StartTween() {
    engine::Handle<GameObject> object = target;
    // With the object gone the getter answers the neutral scale of 1, and the setter does nothing.
    return value
        .To([object] { return object ? object->transform().LocalScale() : Vec2{1, 1}; },
            [object](Vec2 s) {
                if (GameObject* g = object.Get()) g->transform().SetLocalScale(s);
            },
            value.Vec3End.XY())
        .SetTarget(object.Get());
}

}  // namespace game
