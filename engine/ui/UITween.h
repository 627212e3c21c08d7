#pragma once
// Tweens of widget properties, on top of the generic tweens. Each one is targeted at the widget's
// GameObject, so Tweens::Kill(gameObject) stops them, and each stops by itself when the widget
// or its object is destroyed.

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// A graphic's colour alpha.
Tweener Fade(Graphic* graphic, float to, float duration);
// A canvas group's alpha.
Tweener FadeGroup(CanvasGroup* group, float to, float duration);
// A graphic's whole colour.
Tweener ColorTo(Graphic* graphic, Color to, float duration);
// An image's fill amount.
Tweener FillTo(Image* image, float to, float duration);
// A rectangle's anchored position.
Tweener AnchorPosTo(RectTransform* rect, Vec2 to, float duration);

}  // namespace engine::ui
