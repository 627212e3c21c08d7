/*
 * Keeps at most one state sequence in play. Play stops the old sequence, has the state's factory
 * build a new one and hooks its completion to the end event. Stop drops the sequence, while Finish
 * completes it, so only the latter leads to that event. Enabling plays the default state;
 * disabling or destroying stops whatever runs.
 */
#include "engine/ui/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::ui {

void Animator::AddState(const std::string& name, Factory factory) {
    if (!factory) {
        Log::Warning("animator state '{}' has no factory; ignored", name);
        return;
    }
    states_[name] = std::move(factory);
}

bool Animator::Play(const std::string& name) {
    auto it = states_.find(name);
    if (it == states_.end()) {
        Log::Warning("animator on '{}' has no state '{}'", gameObject() ? gameObject()->Name() : std::string("?"), name);
        return false;
    }
    Stop();
    current_ = name;
    uint64_t serial = ++serial_;
    sequence_ = it->second(gameObject());
    // A factory may return an empty handle: the state still becomes current and Play succeeds, but
    // no end event follows.
    if (!sequence_.IsValid()) return true;
    // Targeted at this component: a destroyed animator stops its state silently.
    sequence_.SetTarget(this).SetUpdate(unscaled_).OnComplete([this, serial, name] {
        // Each Play and Stop changes serial_, so a completion belonging to a replaced state no
        // longer matches and raises nothing.
        if (serial == serial_) onStateEnd_.Invoke(name);
    });
    return true;
}

void Animator::Stop() {
    ++serial_;
    if (sequence_.IsActive()) sequence_.Kill();
    sequence_ = Sequence();
}

void Animator::Finish() {
    if (sequence_.IsActive()) sequence_.Complete();
}

float Animator::CurrentTime() const { return sequence_.IsValid() ? static_cast<float>(sequence_.Elapsed()) : 0.0f; }

float Animator::StateLength(const std::string& name) const {
    auto it = states_.find(name);
    if (it == states_.end()) return 0;
    Sequence probe = it->second(gameObject());
    float length = probe.IsValid() ? probe.Duration() : 0.0f;
    probe.Kill();
    return length;
}

void Animator::OnEnable() {
    if (!defaultState_.empty()) Play(defaultState_);
}

void Animator::OnDisable() { Stop(); }

void Animator::OnDestroy() { Stop(); }

}  // namespace engine::ui
