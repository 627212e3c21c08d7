/*
 * Turns pointer events into visible widget state and clicks. Selectable's pointer handlers only
 * set flags; its Update derives the state from them each time and moves tint and scale a step
 * towards it. Button and Toggle act on a click only while active and interactable. Toggle changes
 * all pass through Toggle::Set, which asks its ToggleGroup whether the last choice may go off and
 * has the group switch off the others, re-entering Set on each of them.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace engine::ui {

void Selectable::Awake() {
    // Runs from both Awake and Start, so it fills only an empty target and keeps one already found
    // or assigned.
    if (!target_)
        if (auto* g = GetComponent<Graphic>()) target_.Reset(g);
}

// A graphic added after this component is found once everything of the object is awake.
void Selectable::Start() { Awake(); }

bool Selectable::IsInteractable() const {
    if (!interactable_ || !Enabled() || !gameObject()) return false;
    std::uint64_t structure = engine::detail::StructureChanges(), switches = CanvasGroup::SwitchChanges();
    // The canvas group answer is cached and looked up again only when either change counter has
    // moved. The object's own flags are tested above on every call, so they need no invalidation.
    if (!groupsKnown_ || groupsStructure_ != structure || groupsSwitches_ != switches) {
        groupsAllow_ = CanvasGroup::InteractableAt(gameObject());
        groupsStructure_ = structure;
        groupsSwitches_ = switches;
        groupsKnown_ = true;
    }
    return groupsAllow_;
}

Selectable::State Selectable::CurrentState() const {
    // The order sets priority: disabled hides a held pointer, and pressed wins over highlighted.
    if (!IsInteractable()) return State::Disabled;
    if (IsPressed()) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::OnEnable() { ApplyState(true); }

void Selectable::OnDisable() {
    // Clearing both flags keeps a re-enabled widget from coming back pressed or highlighted by an
    // old pointer.
    pointerDown_ = false;
    pointerInside_ = false;
    ApplyState(true);
}

void Selectable::OnPointerDown(PointerEventData&) { pointerDown_ = true; }
void Selectable::OnPointerUp(PointerEventData&) { pointerDown_ = false; }
void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }

void Selectable::Update() { ApplyState(false); }

void Selectable::ApplyState(bool instant) {
    State state = CurrentState();
    float dt = Time::UnscaledDeltaTime();
    // The share of a full fade covered by this frame: with a fadeDuration of 0.1 and dt of 0.02 it
    // is 0.2, so five frames make a full change. A value of 1 snaps.
    float step = instant || colors_.fadeDuration <= 0 ? 1.0f : std::min(1.0f, dt / colors_.fadeDuration);

    if (Graphic* g = target_.Get(); g && transition_ == Transition::ColorTint) {
        engine::Color want = state == State::Disabled      ? colors_.disabled
                             : state == State::Pressed     ? colors_.pressed
                             : state == State::Highlighted ? colors_.highlighted
                                                           : colors_.normal;
        // Linear, so the whole change takes exactly the fade duration.
        auto toward = [step](float from, float to) {
            return from < to ? std::min(to, from + step) : std::max(to, from - step);
        };
        engine::Color now = g->Tint();
        g->SetTint(step >= 1 ? want
                             : engine::Color{toward(now.r, want.r), toward(now.g, want.g), toward(now.b, want.b),
                                             toward(now.a, want.a)});
    }

    if (!gameObject()) return;
    Transform& t = gameObject()->transform();
    bool wantPressed = state == State::Pressed && pressScale_ != 1;
    if (scaled_ && t.LocalScale() != lastWrittenScale_) {
        // Something else (a tween) took over the scale; leave it alone.
        scaled_ = false;
    }
    // The rest scale is read only when a press effect begins. Pressing again while the scale is
    // still returning keeps the old one: with rest 1, pressScale_ 0.9 and a current scale of 0.95,
    // the goal stays 0.9 rather than drifting to 0.855.
    if (wantPressed && !scaled_) {
        scaled_ = true;
        restScale_ = t.LocalScale();
        lastWrittenScale_ = restScale_;
    }
    if (!scaled_) return;
    Vec2 goal = wantPressed ? restScale_ * pressScale_ : restScale_;
    Vec2 now = t.LocalScale();
    // Linear over the fade duration: the whole way from rest to pressed takes fadeDuration.
    float full = (restScale_ - restScale_ * pressScale_).Length();
    float maxStep = step >= 1 ? 1e30f : full * step;
    Vec2 d = goal - now;
    float len = d.Length();
    // Landing on the goal exactly, not just near it, is what lets the equality test below end the
    // effect. The tiny-length test also avoids dividing by almost zero.
    now = len <= maxStep || len < 1e-6f ? goal : now + d * (maxStep / len);
    t.SetLocalScale(now);
    lastWrittenScale_ = now;
    if (!wantPressed && now == restScale_) scaled_ = false;
}

// ---------------------------------------------------------------------------------------------

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick_.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled()) Click();
}

// ---------------------------------------------------------------------------------------------

void Toggle::SetCheckGraphic(Graphic* g) {
    check_.Reset(g);
    ShowCheck();
}

void Toggle::ShowCheck() {
    if (Graphic* g = check_.Get()) g->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaving the old group first also makes setting the same group again harmless: the toggle is
    // removed, then registered once.
    if (ToggleGroup* old = group_.Get()) old->Unregister(this);
    group_.Reset(group);
    if (group) {
        group->Register(this);
        if (isOn_) group->TurnedOn(this);
    }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* group = group_.Get();
    // Only a notifying change is held back here; SetIsOnWithoutNotify(false) can leave the group
    // with nothing on.
    if (!on && group && !group->AllowSwitchOff() && notify) {
        // The last one on stays on: some choice is always made.
        bool othersOn = false;
        for (Toggle* t : group->ActiveToggles()) othersOn |= t != this;
        if (!othersOn) return;
    }
    // Must be set before TurnedOn. If A is on and B is switched on, the group calls
    // A.SetIsOn(false), and A may go off only because it finds B already on. A's listeners
    // therefore run before B's.
    isOn_ = on;
    ShowCheck();
    if (on && group) group->TurnedOn(this);
    if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) g->Unregister(this);
}

// ---------------------------------------------------------------------------------------------

void ToggleGroup::Register(Toggle* t) {
    for (auto& h : toggles_)
        if (h.Get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    // Handles whose toggle no longer exists are swept out along the way.
    std::erase_if(toggles_, [t](const Handle<Toggle>& h) { return !h || h.Get() == t; });
}

void ToggleGroup::TurnedOn(Toggle* on) {
    // Iterates over a copy, since listeners run by SetIsOn may register or unregister toggles.
    auto toggles = toggles_;
    for (auto& h : toggles)
        if (Toggle* t = h.Get(); t && t != on && t->IsOn()) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& h : toggles_)
        if (Toggle* t = h.Get(); t && t->IsOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    bool allow = allowSwitchOff_;
    // Lifted for the duration of the loop, as Set would otherwise refuse to turn off the last
    // toggle.
    allowSwitchOff_ = true;
    auto toggles = toggles_;
    for (auto& h : toggles)
        if (Toggle* t = h.Get()) t->SetIsOn(false);
    allowSwitchOff_ = allow;
}

}  // namespace engine::ui
