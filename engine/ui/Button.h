#pragma once
// Widgets that react to presses: the shared feedback (colour tint, scale on press), buttons and
// toggles.

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

#include <vector>

namespace engine::ui {

// The tint multiplied over the target graphic in each state.
struct ColorBlock {
    engine::Color normal{1, 1, 1, 1};
    engine::Color highlighted{0.96f, 0.96f, 0.96f, 1};
    engine::Color pressed{0.78f, 0.78f, 0.78f, 1};
    engine::Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    // Seconds a change of state takes (0 is immediate). Unscaled time: works while paused.
    float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // The own switch, and every canvas group above allowing interaction.
    bool IsInteractable() const;

    // The graphic tinted for feedback; defaults to a graphic on the same object.
    Graphic* TargetGraphic() const { return target_.Get(); }
    void SetTargetGraphic(Graphic* g) { target_.Reset(g); }
    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition t) { transition_ = t; }
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }
    // Scale the object shrinks to while pressed (1 turns it off), restored on release.
    float PressScale() const { return pressScale_; }
    void SetPressScale(float s) { pressScale_ = s > 0 ? s : 1; }

    State CurrentState() const;
    bool IsPressed() const { return pointerDown_ && pointerInside_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    // Applies the feedback for the current state; instant skips the fade.
    void ApplyState(bool instant);

private:
    Handle<Graphic> target_;
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    float pressScale_ = 1;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    // Scale feedback: the scale the object had before the press, while it is changed.
    bool scaled_ = false;
    Vec2 restScale_{1, 1};
    Vec2 lastWrittenScale_{1, 1};
    // The groups' verdict over this object, asked every frame, as of the counts of hierarchy
    // and group-switch changes it was worked out at.
    mutable bool groupsAllow_ = true;
    mutable bool groupsKnown_ = false;
    mutable std::uint64_t groupsStructure_ = 0, groupsSwitches_ = 0;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<>& OnClick() { return onClick_; }
    // Runs the listeners as a tap would; only when the button is interactable. Returns whether
    // they ran.
    bool Click();

    void OnPointerClick(PointerEventData& e) override;

private:
    Event<> onClick_;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool IsOn() const { return isOn_; }
    // Raises OnValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Event<bool>& OnValueChanged() { return onValueChanged_; }

    // Shown while on (the check mark).
    Graphic* CheckGraphic() const { return check_.Get(); }
    void SetCheckGraphic(Graphic* g);
    // At most one toggle of a group is on; a tap on the one that is on keeps it on unless the
    // group allows switching off.
    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);
    void ShowCheck();

    bool isOn_ = false;
    Handle<Graphic> check_;
    Handle<ToggleGroup> group_;
    Event<bool> onValueChanged_;
};

class ToggleGroup : public Component {
public:
    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff();

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void TurnedOn(Toggle* t);
    std::vector<Handle<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};

}  // namespace engine::ui
