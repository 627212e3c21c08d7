#pragma once
// Named animation states for interface objects ("Show", "Hide", "Idle"...). Each state is a tween
// sequence built by a factory when the state starts, so it animates from the object's values at
// that moment. Playing a state stops the one before it (without completing it).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <map>
#include <string>

namespace engine::ui {

class Animator : public Component {
public:
    // Builds the state's sequence for this object. The sequence should not be started or given
    // loops forever if its end matters (an endless state never ends).
    using Factory = std::function<Sequence(GameObject* object)>;

    void AddState(const std::string& name, Factory factory);
    bool HasState(const std::string& name) const { return states_.count(name) > 0; }

    // Starts the state from its beginning; false (logged) for an unknown name.
    bool Play(const std::string& name);
    // Stops the current state where it is.
    void Stop();
    // Jumps the current state to its end (its end callbacks run).
    void Finish();

    // The state last played ("" before any); it stays the current one after it ends.
    const std::string& CurrentState() const { return current_; }
    bool IsPlaying() const { return sequence_.IsActive(); }
    bool IsPlaying(const std::string& name) const { return IsPlaying() && current_ == name; }
    // Seconds into the current state.
    float CurrentTime() const;
    // One pass of the state in seconds (built and dropped to measure it; 0 for an unknown name).
    float StateLength(const std::string& name) const;

    // Unscaled time keeps states playing while the game is paused (time scale 0).
    bool UnscaledTime() const { return unscaled_; }
    void SetUnscaledTime(bool v) { unscaled_ = v; }

    // A state to play whenever the object becomes active.
    void SetDefaultState(const std::string& name) { defaultState_ = name; }

    // Raised with the state's name when it plays to its end (not when stopped or replaced).
    Event<const std::string&>& OnStateEnd() { return onStateEnd_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::map<std::string, Factory> states_;
    std::string current_;
    std::string defaultState_;
    Sequence sequence_;
    uint64_t serial_ = 0;
    bool unscaled_ = false;
    Event<const std::string&> onStateEnd_;
};

}  // namespace engine::ui
