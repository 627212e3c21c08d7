#pragma once
// Easing curves for tweens: the classic Penner set. Every curve maps 0 to exactly 0 and 1 to
// exactly 1, so a tween always lands on its end value; in between, Back and Elastic overshoot.

namespace engine {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

class Easing {
public:
    // How far the Back curves swing past their ends (about 10% with the default).
    static constexpr float kDefaultOvershoot = 1.70158f;

    // The eased progress for t in [0, 1]; t outside is clamped. `overshoot` only affects Back.
    static float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);
};

}  // namespace engine
