#pragma once
// A long list in a scroll view that keeps only the items in view (plus one on each side) alive,
// reusing their objects as they scroll out and others scroll in. Every item has the same size
// along the scrolling axis and fills the content across it.
//
// Put it on the ScrollRect's object. The list sizes the scroll view's content to hold every
// item and places item i at padding + i * (itemSize + spacing) from the top (vertical) or the
// left (horizontal). The binder is called with (index, object) for each item that comes into
// view, and for every visible item after SetItemCount or Refresh.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <map>
#include <vector>

namespace engine::ui {

class RectTransform;
class ScrollRect;

class RecyclingList : public Component {
public:
    enum class Direction { Vertical, Horizontal };
    // Makes one item object under the given content object.
    using Factory = std::function<GameObject*(GameObject* content)>;
    using Binder = std::function<void(int index, GameObject* item)>;

    void SetDirection(Direction d) { direction_ = d; }
    Direction GetDirection() const { return direction_; }
    // Size along the scrolling axis in canvas units.
    void SetItemSize(float size) { itemSize_ = size > 1 ? size : 1; }
    float ItemSize() const { return itemSize_; }
    void SetSpacing(float s) { spacing_ = s; }
    // Space before the first item and after the last one.
    void SetPadding(float start, float end) { padStart_ = start; padEnd_ = end; }
    void SetFactory(Factory f) { factory_ = std::move(f); }
    void SetBinder(Binder b) { binder_ = std::move(b); }

    // Sets the number of entries and rebinds what is in view.
    void SetItemCount(int count);
    int ItemCount() const { return count_; }
    // Rebinds every visible item (the data changed).
    void Refresh();
    // Scrolls so that the item is at the start of the view (as far as the content allows).
    void ScrollToIndex(int index);

    // The indices bound now, first to last (-1, -1 when none).
    int FirstVisible() const { return first_; }
    int LastVisible() const { return last_; }
    // The bound object of an index in view, else null.
    GameObject* ItemAt(int index) const;
    // Item objects made so far (bound and spare).
    int CreatedItemCount() const { return created_; }
    int ActiveItemCount() const { return static_cast<int>(active_.size()); }

    // Places and binds the items for the current scroll position (the list does it every frame).
    void UpdateVisible(bool rebindAll = false);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    ScrollRect* Scroll() const;
    void SizeContent();
    void PlaceItem(GameObject* item, int index);
    float Step() const { return itemSize_ + spacing_; }

    Direction direction_ = Direction::Vertical;
    float itemSize_ = 100;
    float spacing_ = 0;
    float padStart_ = 0, padEnd_ = 0;
    int count_ = 0;
    Factory factory_;
    Binder binder_;
    std::map<int, Handle<GameObject>> active_;
    std::vector<Handle<GameObject>> spare_;
    int first_ = -1, last_ = -1;
    int created_ = 0;
    uint64_t listener_ = 0;
};

}  // namespace engine::ui
