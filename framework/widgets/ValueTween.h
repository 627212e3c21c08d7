#pragma once
// Tween settings kept as data: the entry effects and many screens hold one or more of these and
// build their tweens from them, so a screen's motion is tuned in one record instead of in code.
//
//   ValueTween v;  v.fEnd = 1;  v.duration = 0.25f;  v.ease = engine::Ease::OutBack;
//   v.To([&] { return group->Alpha(); }, [&](float a) { group->SetAlpha(a); }, v.fEnd)
//       .SetTarget(group->gameObject());
//
// A tween built from it plays forever when isLoop is set, otherwise TimeToPlay times (at least
// once). Incremental loops add the whole change again on every pass, as a counter that keeps
// climbing would. Speed-based settings read `duration` as units per second.
//
// Every tween is built on unscaled time: screens open while the game is paused (time scale 0,
// the pause popup) and must still animate in.

#include "engine/core/Math.h"
#include "engine/io/JsonRecord.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>

namespace game {

enum class eLoopType : int32_t { Restart = 0, Yoyo = 1, Incremental = 2 };

struct TweenVector3 {
    float x = 0, y = 0, z = 0;
    engine::Vec2 XY() const { return {x, y}; }
};
ZEP_RECORD(TweenVector3, x, y, z)

struct TweenVector2 {
    float x = 0, y = 0;
    engine::Vec2 XY() const { return {x, y}; }
};
ZEP_RECORD(TweenVector2, x, y)

struct ValueTween {
    TweenVector3 Vec3End;
    TweenVector2 Vec2End;
    float fEnd = 0;
    float IEnd = 0;
    float duration = 0.3f;
    float delay = 0;
    engine::Ease ease = engine::Ease::OutQuad;
    bool isLoop = false;
    eLoopType loopType = eLoopType::Restart;
    int TimeToPlay = 1;
    bool isSpeedBased = false;
    bool isRelative = false;

    // -1 for endless, else the number of passes (at least 1).
    int Loops() const { return isLoop ? -1 : (TimeToPlay < 1 ? 1 : TimeToPlay); }

    // Tweens of any float or 2D value from where it is at the start to `end` (an offset from the
    // start when isRelative), with every setting of this record applied.
    engine::Tweener To(std::function<float()> getter, std::function<void(float)> setter, float end) const;
    engine::Tweener To(std::function<engine::Vec2()> getter, std::function<void(engine::Vec2)> setter,
                       engine::Vec2 end) const;
};
ZEP_RECORD(ValueTween, Vec3End, Vec2End, fEnd, IEnd, duration, delay, ease, isLoop, loopType, TimeToPlay, isSpeedBased,
           isRelative)

}  // namespace game
