/*
 * Ends a drag by sliding the content sideways until one item sits in the middle of the view.
 * OnBeginDrag notes the item centred at the start, OnEndDrag chooses a target from the nearest
 * item and the release speed, and SnapTo starts the tween and raises the event. Indexes count just
 * the active children with a RectTransform, so they shift when a child is switched off.
 */
#include "engine/ui/SnapCarousel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui {

namespace {
std::vector<RectTransform*> Items(RectTransform* content) {
    std::vector<RectTransform*> out;
    if (!content) return out;
    GameObject* g = content->gameObject();
    for (size_t i = 0; i < g->ChildCount(); ++i) {
        GameObject* child = g->Child(i);
        if (child && !child->IsDestroyed() && child->ActiveSelf())
            if (auto* rt = child->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}
}  // namespace

SnapCarousel::SnapCarousel() {
    SetHorizontal(true);
    SetVertical(false);
}

int SnapCarousel::ItemCount() const { return static_cast<int>(Items(Content()).size()); }

float SnapCarousel::OffsetToCenter(int index) {
    RectTransform* view = Viewport();
    auto items = Items(Content());
    if (!view || index < 0 || index >= static_cast<int>(items.size())) return 0;
    Affine2D toView = view->LocalToCanvasMatrix().Inverse() * items[index]->LocalToCanvasMatrix();
    float itemCenter = toView.Apply(items[index]->LocalRect().Center()).x;
    // Positive moves the content right: with the view's centre at 0 and the item's at 300, the
    // result is -300.
    return view->LocalRect().Center().x - itemCenter;
}

int SnapCarousel::CenteredIndex() {
    // Offsets come from the items' current positions, so the layout is rebuilt before measuring.
    if (RectTransform* content = Content()) RebuildLayout(content->gameObject());
    int n = ItemCount();
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < n; ++i) {
        float d = std::fabs(OffsetToCenter(i));
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void SnapCarousel::SnapTo(int index, bool animate) {
    RectTransform* content = Content();
    int n = ItemCount();
    if (!content || n == 0) return;
    RebuildLayout(content->gameObject());
    // OnEndDrag may ask for one past either end: with 5 items, 5 becomes 4 and -1 becomes 0.
    index = std::clamp(index, 0, n - 1);
    snap_.Kill();
    StopMovement();
    Vec2 start = content->AnchoredPosition();
    Vec2 end{start.x + OffsetToCenter(index), start.y};
    if (!animate || std::fabs(end.x - start.x) < 0.01f) {
        SetContentAnchoredPosition(end);
        onItemCentered_.Invoke(index);
        return;
    }
    Handle<RectTransform> h(content);
    // The callbacks use this directly, so the tween must not outlive the carousel; OnDisable kills
    // it.
    snap_ = Tweens::To([h] { return h ? h->AnchoredPosition().x : 0.0f; },
                       [this, h](float x) {
                           if (h) SetContentAnchoredPosition({x, h->AnchoredPosition().y});
                       },
                       end.x, snapDuration_)
                .SetEase(Ease::OutCubic)
                .SetUpdate(true)
                .SetTarget(this)
                .OnComplete([this, index] {
                    StopMovement();
                    onItemCentered_.Invoke(index);
                });
}

void SnapCarousel::OnBeginDrag(PointerEventData& e) {
    snap_.Kill();
    dragStartIndex_ = std::max(0, CenteredIndex());
    ScrollRect::OnBeginDrag(e);
}

void SnapCarousel::OnEndDrag(PointerEventData& e) {
    ScrollRect::OnEndDrag(e);
    int target = CenteredIndex();
    if (target < 0) return;
    // Read before SnapTo, which zeroes it. Starting from item 2 with 2 still nearest, -800 against
    // a flick speed of 600 gives max(2, 3) = 3; a drag that already reached 4 stays at 4.
    float vx = Velocity().x;
    // Content moving left shows the items to the right.
    if (vx < -flickSpeed_) target = std::max(target, dragStartIndex_ + 1);
    if (vx > flickSpeed_) target = std::min(target, dragStartIndex_ - 1);
    SnapTo(target, true);
}

void SnapCarousel::LateUpdate() {
    // Set before the base update, which would otherwise move the content against the tween.
    suspendMovement_ = snap_.IsActive();
    ScrollRect::LateUpdate();
}

void SnapCarousel::OnDisable() {
    snap_.Kill();
    ScrollRect::OnDisable();
}

}  // namespace engine::ui
