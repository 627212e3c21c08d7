/*
 * Builds property tweens from small getter and setter pairs. Each public function passes its pair
 * to Make, which guards them with a handle and ties the tween to the widget's GameObject. A null
 * or destroyed widget, or one with no GameObject, gives a logged warning and an empty Tweener.
 */
#include "engine/ui/UITween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// The getter and setter read the widget through a handle, so a tween can never touch a widget
// that was destroyed on its own while its object lives on.
template <typename W, typename V, typename Get, typename Set>
Tweener Make(W* widget, V to, float duration, Get get, Set set) {
    if (!widget || widget->IsDestroyed() || !widget->gameObject()) {
        Log::Warning("tween of a missing widget ignored");
        return {};
    }
    Handle<W> h(widget);
    // Once the widget is gone the getter yields a default V and the setter does nothing, so that
    // value is not written anywhere.
    auto tween = Tweens::To([h, get]() { return h ? get(*h.Get()) : V{}; },
                            [h, set](V v) {
                                if (W* w = h.Get()) set(*w, v);
                            },
                            to, duration);
    // The target is the object, not the widget, so killing by object also stops tweens of its
    // other widgets.
    tween.SetTarget(widget->gameObject());
    return tween;
}
}  // namespace

Tweener Fade(Graphic* graphic, float to, float duration) {
    return Make(graphic, to, duration, [](Graphic& g) { return g.Alpha(); }, [](Graphic& g, float v) { g.SetAlpha(v); });
}

Tweener FadeGroup(CanvasGroup* group, float to, float duration) {
    return Make(group, to, duration, [](CanvasGroup& g) { return g.Alpha(); },
                [](CanvasGroup& g, float v) { g.SetAlpha(v); });
}

// This drives alpha as well, so running it together with Fade on one graphic makes both write the
// same alpha.
Tweener ColorTo(Graphic* graphic, Color to, float duration) {
    return Make(graphic, to, duration, [](Graphic& g) { return g.GetColor(); },
                [](Graphic& g, Color v) { g.SetColor(v); });
}

Tweener FillTo(Image* image, float to, float duration) {
    return Make(image, to, duration, [](Image& i) { return i.FillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); });
}

Tweener AnchorPosTo(RectTransform* rect, Vec2 to, float duration) {
    return Make(rect, to, duration, [](RectTransform& r) { return r.AnchoredPosition(); },
                [](RectTransform& r, Vec2 v) { r.SetAnchoredPosition(v); });
}

}  // namespace engine::ui
