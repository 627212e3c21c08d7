#include "framework/widgets/ValueTween.h"

#include <cmath>
#include <memory>

namespace game {

namespace {

float Magnitude(float v) { return std::fabs(v); }
float Magnitude(engine::Vec2 v) { return v.Length(); }

template <typename V>
engine::Tweener Build(const ValueTween& s, std::function<V()> getter, std::function<void(V)> setter, V end) {
    if (s.loopType != eLoopType::Incremental) {
        return engine::Tweens::To(std::move(getter), std::move(setter), end, s.duration)
            .SetEase(s.ease)
            .SetDelay(s.delay)
            .SetLoops(s.Loops(), s.loopType == eLoopType::Yoyo ? engine::LoopType::Yoyo : engine::LoopType::Restart)
            .SetSpeedBased(s.isSpeedBased)
            .SetRelative(s.isRelative)
            .SetUpdate(true);
    }

    // Incremental passes: a linear 0..1 progress per pass drives the value from a base that moves
    // on by the whole change after every pass. A frame that crosses into the next pass renders
    // before the pass-complete callback runs, so the wrap of the progress moves the base at once
    // and the callback that follows only counts it.
    struct Pass {
        V base{};
        V change{};
        float last = 0;
        int counted = 0;
        bool started = false;
    };
    auto pass = std::make_shared<Pass>();
    float seconds = s.duration;
    if (s.isSpeedBased) {
        V change = s.isRelative ? end : V(end - getter());
        seconds = s.duration > 1e-6f ? Magnitude(change) / s.duration : 0.0f;
    }
    const bool relative = s.isRelative;
    const engine::Ease ease = s.ease;
    return engine::Tweens::Value(0.0f, 1.0f, seconds,
                                 [pass, setter, ease](float p) {
                                     if (!pass->started) return;
                                     if (p < pass->last) {
                                         pass->base = pass->base + pass->change;
                                         ++pass->counted;
                                     }
                                     pass->last = p;
                                     setter(pass->base + pass->change * engine::Easing::Evaluate(ease, p));
                                 })
        .SetEase(engine::Ease::Linear)
        .SetDelay(s.delay)
        .SetLoops(s.Loops(), engine::LoopType::Restart)
        .SetUpdate(true)
        .OnStart([pass, getter, end, relative] {
            pass->base = getter();
            pass->change = relative ? end : V(end - pass->base);
            pass->started = true;
        })
        .OnStepComplete([pass] {
            if (pass->counted > 0)
                --pass->counted;
            else
                pass->base = pass->base + pass->change;
            pass->last = 0;
        });
}

}  // namespace

engine::Tweener ValueTween::To(std::function<float()> getter, std::function<void(float)> setter, float end) const {
    return Build<float>(*this, std::move(getter), std::move(setter), end);
}

engine::Tweener ValueTween::To(std::function<engine::Vec2()> getter, std::function<void(engine::Vec2)> setter,
                               engine::Vec2 end) const {
    return Build<engine::Vec2>(*this, std::move(getter), std::move(setter), end);
}

}  // namespace game
