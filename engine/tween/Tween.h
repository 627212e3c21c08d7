#pragma once
// Tweens and sequences: values that move over time, driven once per frame in the app's tween phase.
//
//   engine::Tween::Move(go, {1, 2}, 0.3f).SetEase(engine::Ease::OutBack).OnComplete([] { ... });
//   auto seq = engine::Sequence::Create();
//   seq.Append(engine::Tween::Scale(go, 1.2f, 0.1f)).AppendCallback([] { ... }).AppendInterval(0.5f);
//
// Lifetime. A tween or sequence starts playing by itself at the next tween update after it was
// made (a tween made inside another tween's callback waits for the next frame, so it never skips
// ahead). It is killed automatically when it completes. Handles are small values sharing the
// tween's state: copy them freely; once the tween is over they stay valid and every call on them
// does nothing. An empty (default) handle is also safe.
//
// Start values are read when the tween starts (after its delay), so tweens appended one after
// another in a sequence chain naturally. From() reads the current value at once instead, puts
// the target at the given value and tweens back.
//
// Targets. Transform tweens target their GameObject; To/Value tweens can be given a target with
// SetTarget. A target is a key for Tweens::Kill(target) and friends. When the target (or a
// SetTarget link) is an engine Object — a GameObject or a Component — the tween also watches its
// handle: once the object is destroyed the tween stops silently (no callbacks at all), so getters
// and setters that capture the object are never called on a dead one. Pass the same pointer type
// to Kill as to SetTarget (they are compared as addresses).
//
// Time. Scaled time by default (frozen at time scale 0); SetUpdate(true) runs on unscaled time.
// Default ease: OutQuad for tweens, Linear for sequences.
//
// Callbacks run in this order within a frame: OnStart (first start, after the delay), OnWaypoint
// (paths), OnUpdate, OnStepComplete (once per finished loop), OnComplete, OnKill (on every kill
// except a silent stop for a destroyed target). Any tween may be killed or made from any callback.
//
// Sequences. Tweens added to a sequence belong to it: add them in the frame they were made,
// configured (delay, loops, duration) beforehand; after that their timing cannot change, and they
// can no longer be killed, paused or completed on their own — control the sequence instead.
// Nested tweens' callbacks and the sequence's inserted callbacks fire while the sequence plays
// forwards (again on every Restart loop, not on the backward half of a Yoyo). Endless loops are
// not allowed inside a sequence (they are played once, with a warning). Speed-based timing is
// ignored inside a sequence (the duration is read as seconds, with a warning).
//
// Complete() on an endlessly looping tween finishes the loop it is in.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;

enum class LoopType { Restart, Yoyo };
enum class PathType { Linear, CatmullRom };

namespace detail {
class TweenCore;
}

// Control and queries shared by tweens and sequences.
class TweenHandle {
public:
    TweenHandle() = default;

    // False for an empty handle.
    bool IsValid() const { return core_ != nullptr; }
    // Not yet killed or completed.
    bool IsActive() const;
    // Active and not paused (a tween waiting out its delay is playing).
    bool IsPlaying() const;
    // Reached its end (it is then no longer active).
    bool IsComplete() const;
    // Loops fully played so far.
    int CompletedLoops() const;
    // Seconds played, delay included, loops included.
    double Elapsed() const;
    // One loop's duration in seconds (after start for speed-based tweens).
    float Duration() const;

    // Stops it; with complete, it first jumps to its end (running OnComplete).
    void Kill(bool complete = false);
    // Jumps to the end, runs the remaining callbacks, then kills it.
    void Complete();
    void Pause();
    void Play();
    void TogglePause();

    bool operator==(const TweenHandle& o) const { return core_ == o.core_; }

protected:
    explicit TweenHandle(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    friend class Sequence;
    friend class Tweens;
    std::shared_ptr<detail::TweenCore> core_;
};

// The fluent settings shared by tweens and sequences; each returns the handle itself.
template <typename Self>
class TweenSettings : public TweenHandle {
public:
    Self& SetEase(Ease ease);
    Self& SetEase(Ease ease, float overshoot);
    // loops: -1 plays forever; 0 is read as 1.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    Self& SetDelay(float seconds);
    // True runs on unscaled time, so the tween plays while the time scale is 0.
    Self& SetUpdate(bool unscaledTime);
    // The duration given is then a speed: units per second (degrees for rotations).
    Self& SetSpeedBased(bool speedBased = true);
    // The end value is an offset from the start value.
    Self& SetRelative(bool relative = true);
    // Starts at the given value (read now) and tweens to the current one. Call after SetRelative.
    Self& From();
    Self& SetId(std::string id);
    Self& SetId(int id);

    // A key for Tweens::Kill(target) etc. An engine Object (GameObject, Component) is also
    // watched: when it is destroyed the tween stops silently.
    template <typename T>
    Self& SetTarget(T* target) {
        if constexpr (std::is_base_of_v<Object, std::remove_cv_t<T>>)
            SetTargetKey(static_cast<const void*>(target), const_cast<std::remove_cv_t<T>*>(target));
        else
            SetTargetKey(static_cast<const void*>(target), nullptr);
        return self();
    }

    Self& OnStart(std::function<void()> fn);
    Self& OnUpdate(std::function<void()> fn);
    Self& OnStepComplete(std::function<void()> fn);
    Self& OnComplete(std::function<void()> fn);
    Self& OnKill(std::function<void()> fn);

protected:
    using TweenHandle::TweenHandle;
    void SetTargetKey(const void* key, Object* link);
    Self& self() { return static_cast<Self&>(*this); }
};

// One tween of one value.
class Tweener : public TweenSettings<Tweener> {
public:
    Tweener() = default;
    // Path tweens: called with the index of each waypoint as it is reached, in order, each once
    // per forward pass (also when one frame passes several). Other tweens never call it.
    Tweener& OnWaypoint(std::function<void(int index)> fn);

private:
    friend class Tweens;
    explicit Tweener(std::shared_ptr<detail::TweenCore> core) : TweenSettings<Tweener>(std::move(core)) {}
};

// A timeline of tweens, callbacks and intervals. It plays like a tween (delay, loops, ease,
// callbacks, ids, targets) and may itself be nested in another sequence.
class Sequence : public TweenSettings<Sequence> {
public:
    Sequence() = default;
    static Sequence Create();

    // At the current end of the sequence.
    Sequence& Append(const TweenHandle& tween);
    // At the start of the last thing added (tween, callback or interval).
    Sequence& Join(const TweenHandle& tween);
    // At an absolute time (seconds from the sequence's start); may extend the sequence.
    Sequence& Insert(float atSeconds, const TweenHandle& tween);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
    Sequence& AppendInterval(float seconds);
    // Pushes everything already added later by the given seconds.
    Sequence& PrependInterval(float seconds);

private:
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : TweenSettings<Sequence>(std::move(core)) {}
};

// Makes and manages tweens. `Tween::Move(...)` and `Tweens::KillAll()` name the same class.
class Tweens {
public:
    // Transform tweens (the GameObject is their target). Positions in world or local space,
    // rotation in degrees (interpolated as given: 0 to 360 is one full turn), local scale.
    static Tweener Move(GameObject* go, Vec2 worldPosition, float duration);
    static Tweener LocalMove(GameObject* go, Vec2 localPosition, float duration);
    static Tweener Scale(GameObject* go, Vec2 localScale, float duration);
    static Tweener Scale(GameObject* go, float uniformScale, float duration);
    static Tweener Rotate(GameObject* go, float worldDegrees, float duration);
    static Tweener LocalRotate(GameObject* go, float localDegrees, float duration);
    // From the current position through the waypoints, at constant speed along the path.
    // With SetRelative the waypoints are offsets from the start position.
    static Tweener Path(GameObject* go, std::vector<Vec2> worldWaypoints, float duration,
                        PathType type = PathType::Linear);
    static Tweener LocalPath(GameObject* go, std::vector<Vec2> localWaypoints, float duration,
                             PathType type = PathType::Linear);

    // Generic tweens of anything readable and writable: fades, colours, fills, anchors...
    static Tweener To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                      float duration);
    static Tweener To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 endValue,
                      float duration);
    static Tweener To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                      float duration);
    // The same with a target (see SetTarget) given up front.
    template <typename T, typename Getter, typename Setter, typename V>
    static Tweener To(T* target, Getter getter, Setter setter, V endValue, float duration) {
        return To(std::move(getter), std::move(setter), endValue, duration).SetTarget(target);
    }
    // A value from `from` to `to`, handed to onUpdate every frame.
    static Tweener Value(float from, float to, float duration, std::function<void(float)> onUpdate);
    static Tweener Value(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> onUpdate);
    static Tweener Value(Color from, Color to, float duration, std::function<void(Color)> onUpdate);

    // Acting on every active top-level tween or sequence with the target or id; they return how
    // many were affected. Tweens nested in a sequence are reached through their sequence.
    static int Kill(const void* target, bool complete = false);
    static int KillById(const std::string& id, bool complete = false);
    static int KillById(int id, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const void* target);
    static int CompleteById(const std::string& id);
    static int CompleteById(int id);
    static int Pause(const void* target);
    static int PauseById(const std::string& id);
    static int PauseById(int id);
    static int Play(const void* target);
    static int PlayById(const std::string& id);
    static int PlayById(int id);
    static int TogglePause(const void* target);
    static int TogglePauseById(const std::string& id);
    static int TogglePauseById(int id);
    // True while an active top-level tween or sequence has this target.
    static bool IsTweening(const void* target);
    // A string is an id, not a target: use the ...ById forms.
    static int Kill(const char*, bool = false) = delete;
    static int Complete(const char*) = delete;
    static int Pause(const char*) = delete;
    static int Play(const char*) = delete;
    static int TogglePause(const char*) = delete;
    static bool IsTweening(const char*) = delete;
    // Active top-level tweens and sequences.
    static int ActiveCount();

    // Joins the current App's tween phase (done by itself on first use; safe to call again).
    static void Init();
    // Advances every tween by one frame; the app's tween phase calls this.
    static void Update(float deltaTime, float unscaledDeltaTime);

private:
    static Tweener Wrap(std::shared_ptr<detail::TweenCore> core);
};
using Tween = Tweens;

extern template class TweenSettings<Tweener>;
extern template class TweenSettings<Sequence>;

}  // namespace engine
