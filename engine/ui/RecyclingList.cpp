/*
 * Shows a long list with few objects by binding them only to the indices near the viewport.
 * UpdateVisible runs when the scroll value changes and late in each frame. It turns the view's
 * extent into an index range, moves objects that left it from active_ to spare_, then fills the
 * gaps from spare_ or the factory. SetItemCount resizes the content before this, because the range
 * is measured against the content's rectangle. Item size, spacing and padding are merely stored by
 * their setters, so set them before the count.
 */
#include "engine/ui/RecyclingList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void RecyclingList::Awake() {
    if (!Scroll()) Log::Warning("RecyclingList on '{}' needs a ScrollRect on the same object", gameObject()->Name());
}

void RecyclingList::Start() {
    // Registering with this as the owner lets OnDestroy drop the callback, which captures this.
    if (ScrollRect* s = Scroll()) listener_ = s->OnValueChanged().Add([this](Vec2) { UpdateVisible(); }, this);
    UpdateVisible();
}

void RecyclingList::OnDestroy() {
    if (ScrollRect* s = Scroll()) s->OnValueChanged().RemoveOwner(this);
}

ScrollRect* RecyclingList::Scroll() const { return gameObject() ? gameObject()->GetComponent<ScrollRect>() : nullptr; }

void RecyclingList::SizeContent() {
    ScrollRect* s = Scroll();
    RectTransform* content = s ? s->Content() : nullptr;
    if (!content) return;
    // Spacing lies between items only: three items of 100 with spacing 10 and padding 5 at each
    // end need 10 + 300 + 20 = 330.
    float length = padStart_ + padEnd_ + (count_ > 0 ? count_ * itemSize_ + (count_ - 1) * spacing_ : 0);
    Vec2 pos = content->AnchoredPosition();
    // A shorter list must not leave the view scrolled past its end.
    RectTransform* view = s->Viewport();
    Vec2 viewSize = view ? view->Size() : Vec2{};
    if (direction_ == Direction::Vertical) {
        // The scroll position is reset only when the anchors or pivot change, since the old value
        // was measured from another reference point. Otherwise a new count keeps the place.
        if (content->AnchorMin() != Vec2{0, 1} || content->AnchorMax() != Vec2{1, 1} || content->Pivot() != Vec2{0.5f, 1}) {
            content->SetAnchors({0, 1}, {1, 1});
            content->SetPivot({0.5f, 1});
            pos = {0, 0};
        }
        content->SetSizeDelta({0, length});
        // Content hangs from the top and moves up as y grows: length 1000 in a view of 400 allows
        // 0 to 600.
        content->SetAnchoredPosition({0, std::clamp(pos.y, 0.0f, std::max(0.0f, length - viewSize.y))});
    } else {
        if (content->AnchorMin() != Vec2{0, 0} || content->AnchorMax() != Vec2{0, 1} || content->Pivot() != Vec2{0, 0.5f}) {
            content->SetAnchors({0, 0}, {0, 1});
            content->SetPivot({0, 0.5f});
            pos = {0, 0};
        }
        content->SetSizeDelta({length, 0});
        // Scrolling right moves the content left, so the same lengths allow -600 to 0.
        content->SetAnchoredPosition({std::clamp(pos.x, -std::max(0.0f, length - viewSize.x), 0.0f), 0});
    }
}

void RecyclingList::PlaceItem(GameObject* item, int index) {
    RectTransform* rt = RectOf(item);
    // Index 3 with size 100, spacing 10 and start padding 5 lies at 5 + 3 * 110 = 335. In a
    // vertical list that becomes y = -335, because y points up.
    float offset = padStart_ + index * Step();
    if (direction_ == Direction::Vertical) {
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetSizeDelta({0, itemSize_});
        rt->SetAnchoredPosition({0, -offset});
    } else {
        rt->SetAnchors({0, 0}, {0, 1});
        rt->SetPivot({0, 0.5f});
        rt->SetSizeDelta({itemSize_, 0});
        rt->SetAnchoredPosition({offset, 0});
    }
}

void RecyclingList::SetItemCount(int count) {
    count_ = std::max(0, count);
    SizeContent();
    // Everything is rebound because an index that stays in view may now stand for other data.
    UpdateVisible(true);
}

void RecyclingList::Refresh() { UpdateVisible(true); }

void RecyclingList::ScrollToIndex(int index) {
    ScrollRect* s = Scroll();
    RectTransform* content = s ? s->Content() : nullptr;
    RectTransform* view = s ? s->Viewport() : nullptr;
    if (!content || !view || count_ == 0) return;
    index = std::clamp(index, 0, count_ - 1);
    // Any remaining velocity would carry the content away from the chosen item.
    s->StopMovement();
    float offset = padStart_ + index * Step();
    Vec2 viewSize = view->Size(), contentSize = content->Size();
    if (direction_ == Direction::Vertical) {
        float most = std::max(0.0f, contentSize.y - viewSize.y);
        // Near the end the offset exceeds the scrollable length, so the item shows further down
        // the view and no empty space opens.
        s->SetContentAnchoredPosition({content->AnchoredPosition().x, std::clamp(offset, 0.0f, most)});
    } else {
        float most = std::max(0.0f, contentSize.x - viewSize.x);
        s->SetContentAnchoredPosition({-std::clamp(offset, 0.0f, most), content->AnchoredPosition().y});
    }
    UpdateVisible();
}

GameObject* RecyclingList::ItemAt(int index) const {
    auto it = active_.find(index);
    return it == active_.end() ? nullptr : it->second.Get();
}

void RecyclingList::LateUpdate() { UpdateVisible(); }

void RecyclingList::UpdateVisible(bool rebindAll) {
    ScrollRect* s = Scroll();
    RectTransform* content = s ? s->Content() : nullptr;
    RectTransform* view = s ? s->Viewport() : nullptr;
    if (!content || !view) return;

    // The view's extent in the content's space, measured from the content's start edge.
    Affine2D toContent = content->LocalToCanvasMatrix().Inverse() * view->LocalToCanvasMatrix();
    Rect vr = view->LocalRect();
    Rect cr = content->LocalRect();
    Vec2 a = toContent.Apply({vr.x, vr.y}), b = toContent.Apply({vr.XMax(), vr.YMax()});
    float from, to;
    if (direction_ == Direction::Vertical) {
        from = cr.YMax() - std::max(a.y, b.y);
        to = cr.YMax() - std::min(a.y, b.y);
    } else {
        from = std::min(a.x, b.x) - cr.x;
        to = std::max(a.x, b.x) - cr.x;
    }
    int first = -1, last = -1;
    // With no entries or an empty view the range stays at -1, which releases every bound item
    // below.
    if (count_ > 0 && to > from) {
        // One extra item on each side, so that an item is ready before it shows.
        first = static_cast<int>(std::floor((from - padStart_) / Step())) - 1;
        // With step 110 and padding 5, an extent of 335 to 735 covers indices 3 to 6, which widens
        // to 2 to 7 before clamping.
        last = static_cast<int>(std::floor((to - padStart_) / Step())) + 1;
        first = std::clamp(first, 0, count_ - 1);
        last = std::clamp(last, 0, count_ - 1);
    }

    // Release what left the view (and entries whose objects were destroyed elsewhere).
    for (auto it = active_.begin(); it != active_.end();) {
        GameObject* g = it->second.Get();
        if (!g || first < 0 || it->first < first || it->first > last) {
            if (g) {
                g->SetActive(false);
                // The object is deactivated and kept, so a later index can reuse it without the
                // factory.
                spare_.push_back(it->second);
            }
            it = active_.erase(it);
        } else {
            ++it;
        }
    }
    first_ = first;
    last_ = last;
    if (first < 0) return;
    // Releasing came first, so objects that have just left the view can serve the indices entering
    // it in the same pass.
    for (int i = first; i <= last; ++i) {
        auto it = active_.find(i);
        if (it != active_.end()) {
            if (rebindAll && binder_) binder_(i, it->second.Get());
            continue;
        }
        GameObject* item = nullptr;
        // A spare may have been destroyed elsewhere, leaving an empty handle; the loop discards
        // those until it finds a live one.
        while (!spare_.empty() && !item) {
            item = spare_.back().Get();
            spare_.pop_back();
        }
        if (!item) {
            if (!factory_) {
                Log::Warning("RecyclingList on '{}' has no item factory", gameObject()->Name());
                return;
            }
            item = factory_(content->gameObject());
            if (!item) {
                Log::Warning("RecyclingList on '{}': the item factory made nothing", gameObject()->Name());
                return;
            }
            ++created_;
            // PlaceItem's anchors are relative to the parent, so the item must sit directly under
            // the content.
            if (item->Parent() != content->gameObject()) item->SetParent(content->gameObject(), false);
        }
        active_[i] = Handle<GameObject>(item);
        PlaceItem(item, i);
        item->SetActive(true);
        // Binding comes last, so the binder receives an item already placed and active.
        if (binder_) binder_(i, item);
    }
}

}  // namespace engine::ui
