#pragma once
// A horizontal paging scroll view: after a drag or a flick it glides, with a short tween, to the
// item nearest the middle of the view (a flick moves at least one item on), then reports that
// item's index. The items are the content's active children, in order.

#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {

class SnapCarousel : public ScrollRect {
public:
    SnapCarousel();

    int ItemCount() const;
    // The item whose centre is nearest the view's centre now (-1 with no items).
    int CenteredIndex();
    // Brings the item to the middle, gliding or at once; the index is clamped to the items.
    void SnapTo(int index, bool animate = true);
    bool IsSnapping() const { return snap_.IsActive(); }

    // Seconds the glide takes.
    float SnapDuration() const { return snapDuration_; }
    void SetSnapDuration(float s) { snapDuration_ = s > 0 ? s : 0.01f; }
    // Release speed (canvas units per second) above which a drag counts as a flick.
    float FlickSpeed() const { return flickSpeed_; }
    void SetFlickSpeed(float v) { flickSpeed_ = v; }

    // Raised with the index once the view has come to rest on an item.
    Event<int>& OnItemCentered() { return onItemCentered_; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    // How far the content must move for the item's centre to reach the view's centre.
    float OffsetToCenter(int index);

    float snapDuration_ = 0.25f;
    float flickSpeed_ = 600;
    int dragStartIndex_ = 0;
    Tweener snap_;
    Event<int> onItemCentered_;
};

}  // namespace engine::ui
