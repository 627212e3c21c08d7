/*
 * Turns the size wishes of a tree's components into driven rectangles. A pass walks the tree once
 * into flat lists of elements and controllers, then handles the horizontal axis completely before
 * the vertical one, because a height may depend on a width already set. Within an axis, sizes are
 * gathered from the deepest objects up, and the controllers then run from the root down. Groups
 * store their totals in the gathering step and spend them when placing children; fitters read the
 * combined sizes of their own object. The lists are kept between calls and reused until the
 * hierarchy's change count moves.
 */
#include "engine/ui/Layout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/CanvasLookup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine::ui {

namespace {
float Axis(Vec2 v, int axis) { return axis ? v.y : v.x; }

// Takes the largest value offered by the enabled elements, unless the object's LayoutElement has a
// value of its own, which then wins even if smaller. With offers of 40 and 60 the result is 60; a
// LayoutElement saying 20 makes it 20, and one saying -1 leaves it at 60. If nobody has an
// opinion, the result is 0, so callers never see a negative size.
template <typename F>
float Combine(const RectTransform& rt, F&& read) {
    float best = -1;
    float forced = -1;
    const auto& parts = rt.GetParts();
    for (auto& [component, element] : parts.layoutElements) {
        if (!component->Enabled()) continue;
        float v = read(*element);
        if (component == static_cast<const Component*>(parts.layoutElement)) {
            if (v >= 0) forced = v;
        } else {
            best = std::max(best, v);
        }
    }
    return forced >= 0 ? forced : std::max(best, 0.0f);
}
}  // namespace

float LayoutSizes::Min(const RectTransform& rt, int axis) {
    return Combine(rt, [axis](const ILayoutElement& e) { return e.MinSize(axis); });
}

float LayoutSizes::Preferred(const RectTransform& rt, int axis) {
    float p = Combine(rt, [axis](const ILayoutElement& e) { return e.PreferredSize(axis); });
    // Raised to the minimum, since the two are combined separately and may disagree: a preferred
    // size of 50 with a minimum of 80 gives 80.
    return std::max(p, Min(rt, axis));
}

float LayoutSizes::Flexible(const RectTransform& rt, int axis) {
    return Combine(rt, [axis](const ILayoutElement& e) { return e.FlexibleSize(axis); });
}

// A disabled LayoutElement does not keep its object out of the parent's group, whatever its flag
// says.
bool LayoutSizes::Ignored(const RectTransform& rt) {
    const LayoutElement* le = rt.GetParts().layoutElement;
    return le && le->Enabled() && le->IgnoreLayout();
}

// ---------------------------------------------------------------------------------------------

void LayoutElement::Awake() { AttachPart(this); }
void LayoutElement::OnDestroy() { DetachPart(this); }
void LayoutGroup::Awake() { AttachPart(this); }
void LayoutGroup::OnDestroy() { DetachPart(this); }

RectTransform* LayoutGroup::Self() const { return gameObject()->GetComponent<RectTransform>(); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    LayoutChildren(out);
    return out;
}

// Child order is placement order. The list is cleared first, so a group can pass the same vector
// again and keep its capacity.
void LayoutGroup::LayoutChildren(std::vector<RectTransform*>& out) const {
    out.clear();
    GameObject* g = gameObject();
    for (size_t i = 0; i < g->ChildCount(); ++i) {
        GameObject* child = g->Child(i);
        if (!child || child->IsDestroyed() || !child->ActiveSelf()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (rt && !LayoutSizes::Ignored(*rt)) out.push_back(rt);
    }
}

// Without a rectangle the frame stays at zero size. Leaving `forChildren` false skips the canvas
// lookup and leaves childrenFollow false, which suffices when the children's own sizes are not
// read.
LayoutGroup::Frame LayoutGroup::SelfFrame(bool forChildren) const {
    Frame f;
    RectTransform* self = Self();
    if (!self) return f;
    f.size = self->Size();
    if (!forChildren) return f;
    // A child is the root of a canvas tree (sized by that canvas) only when nothing from this
    // object up holds a canvas; otherwise its size follows from this object's alone. Which
    // objects above hold a canvas changes only with the hierarchy.
    std::uint64_t changes = engine::detail::StructureChanges();
    // The walk to the root is repeated only when the change count has moved; the separate known
    // flag covers the first call, when no count has been stored.
    if (!underCanvasKnown_ || underCanvasChanges_ != changes) {
        underCanvas_ = false;
        for (const GameObject* g = gameObject(); g && !underCanvas_; g = g->Parent())
            if (detail::CanvasOn(*g)) underCanvas_ = true;
        underCanvasChanges_ = changes;
        underCanvasKnown_ = true;
    }
    f.childrenFollow = underCanvas_;
    return f;
}

// When the children follow this object, the size already read is passed down; otherwise the child
// works out its own in full.
Vec2 LayoutGroup::ChildSize(const RectTransform& child, const Frame& frame) {
    return frame.childrenFollow ? child.ComputeSize(frame.size) : child.Size();
}

// Converts a distance from the left or top edge into the pivot's position. At position 10 with
// size 100 and pivot.x 0.5, x becomes 60. Downward distances are negative and pivot.y counts from
// the bottom, so position 10 with size 40 and pivot.y 0.5 gives y = -30.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    if (size < 0) size = Axis(child.Size(), axis);
    Vec2 pivot = child.Pivot();
    if (axis == 0)
        child.SetDriven(0, position + size * pivot.x, size);
    else
        child.SetDriven(1, -position - size * (1 - pivot.y), size);
}

// Relies on Alignment being declared row by row, three to a row. MiddleRight is 5: 5 % 3 = 2 gives
// 1 horizontally, and 5 / 3 = 1 gives 0.5 vertically.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(alignment_);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    return StartOffset(axis, requiredSpaceWithoutPadding, Self()->Size());
}

// Takes the content's size without padding and adds the padding itself. In a width of 200 with 10
// on either side, centred content of 100 leaves a surplus of 80 and starts at 10 + 40 = 50.
// Content that is too large makes the surplus negative, so centred content overflows both ends
// equally and upper-left content still starts at the padding.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding, Vec2 selfSize) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    float available = Axis(selfSize, axis);
    float surplus = available - required;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = std::max(min, preferred);
    totalFlexible_[axis] = flexible;
}

// ---------------------------------------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, const Frame& frame, int axis, float& min,
                                                 float& preferred, float& flexible) const {
    // A child that keeps its own size reports it as both minimum and preferred, so shrinking the
    // row cannot squeeze its slot.
    if (!controlSize_[axis]) {
        min = Axis(ChildSize(child, frame), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutSizes::Min(child, axis);
        preferred = LayoutSizes::Preferred(child, axis);
        flexible = LayoutSizes::Flexible(child, axis);
    }
    // This applies to uncontrolled children too: their slot grows while they keep their size and
    // are aligned inside it.
    if (forceExpand_[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputs(int axis) {
    // Only children keeping their own sizes are measured through this object's size.
    CalculateLayoutInputs(axis, controlSize_[axis] ? Frame{} : SelfFrame(true));
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputs(int axis, const Frame& frame) {
    float padding = axis == 0 ? padding_.Horizontal() : padding_.Vertical();
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    // True when `axis` runs across the stacking direction, such as the widths in a vertical group.
    // Across, the largest child decides the totals; along, the children add up.
    bool alongOtherAxis = vertical_ != (axis == 1);
    auto& children = layoutChildren_;
    LayoutChildren(children);
    for (auto* child : children) {
        float min, preferred, flexible;
        ChildSizes(*child, frame, axis, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop adds a gap after every child, so the last one is taken back: three children of 50
    // with spacing 10 give 180 - 10 = 170. An empty group added no gap and must keep just its
    // padding.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    SetTotals(axis, totalMin, totalPreferred, totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    // The totals are read from this object's children as they are now.
    // Placing the children changes none of this object's own size, so it is read once.
    Frame frame = SelfFrame(!controlSize_[axis]);
    // This also refreshes the totals that the placement below reads, so it must come before any
    // use of them.
    CalculateLayoutInputs(axis, frame);
    float size = Axis(frame.size, axis);
    bool alongOtherAxis = vertical_ != (axis == 1);
    float alignment = AlignmentOnAxis(axis);
    auto& children = layoutChildren_;
    LayoutChildren(children);
    if (alongOtherAxis) {
        float inner = size - (axis == 0 ? padding_.Horizontal() : padding_.Vertical());
        for (auto* child : children) {
            float min, preferred, flexible;
            ChildSizes(*child, frame, axis, min, preferred, flexible);
            // A child never gets less than its minimum, and grows past its preferred size only if
            // flexible. With 180 inside the padding, minimum 50 and preferred 100, it gets 100, or
            // 180 when flexible. The inner max keeps the upper bound from falling below the lower
            // one, which std::clamp requires.
            float required = std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
            float start = StartOffset(axis, required, frame.size);
            if (controlSize_[axis]) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // The child keeps its size and is shifted within its slot: 40 wide in a slot of
                // 100, centred, it moves by 30.
                float own = Axis(ChildSize(*child, frame), axis);
                SetChildAlongAxis(*child, axis, start + (required - own) * alignment, own);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding_.left : padding_.top;
    float flexibleMultiplier = 0;
    float surplus = size - totalPreferred_[axis];
    if (surplus > 0) {
        // With no flexible child the whole run is moved by the alignment; its padding is
        // subtracted because StartOffset adds it again. Otherwise the surplus is shared by weight:
        // 90 spare over weights 1 and 2 gives 30 and 60.
        if (totalFlexible_[axis] == 0)
            pos = StartOffset(axis, totalPreferred_[axis] - (axis == 0 ? padding_.Horizontal() : padding_.Vertical()),
                              frame.size);
        else
            flexibleMultiplier = surplus / totalFlexible_[axis];
    }
    // How far the children get from minimum towards preferred size. With totals of 100 and 200 in
    // a size of 150 it is 0.5, so a child of 20 to 60 gets 40. Below the total minimum it stays 0
    // and the children overflow. Equal totals would divide by zero, and there minimum and
    // preferred agree anyway.
    float minMaxLerp = 0;
    if (totalMin_[axis] != totalPreferred_[axis])
        minMaxLerp = Clamp01((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]));
    for (auto* child : children) {
        float min, preferred, flexible;
        ChildSizes(*child, frame, axis, min, preferred, flexible);
        float childSize = Lerp(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (controlSize_[axis]) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float own = Axis(ChildSize(*child, frame), axis);
            SetChildAlongAxis(*child, axis, pos + (childSize - own) * alignment, own);
        }
        // Advances by the slot, not by the child's own size, so uncontrolled children do not
        // disturb their neighbours' places.
        pos += childSize + spacing_;
    }
}

// ---------------------------------------------------------------------------------------------

void GridLayoutGroup::CalculateLayoutInputs(int axis) {
    LayoutChildren(layoutChildren_);
    int count = static_cast<int>(layoutChildren_.size());
    if (axis == 0) {
        int minColumns = 1, preferredColumns = 1;
        if (constraint_ == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = constraintCount_;
        } else if (constraint_ == Constraint::FixedRowCount) {
            // Division rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
            minColumns = preferredColumns = (count + constraintCount_ - 1) / constraintCount_;
        } else {
            // Prefers a nearly square grid, 4 columns for 10 children, while the minimum stays at
            // one column. With no children this gives 0, and SetTotals lifts the preferred width
            // to the minimum.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
        float pad = padding_.Horizontal();
        SetTotals(0, pad + (cellSize_.x + spacing_.x) * minColumns - spacing_.x,
                  pad + (cellSize_.x + spacing_.x) * preferredColumns - spacing_.x, -1);
    } else {
        int minRows = 1;
        if (constraint_ == Constraint::FixedColumnCount) {
            minRows = (count + constraintCount_ - 1) / constraintCount_;
        } else if (constraint_ == Constraint::FixedRowCount) {
            minRows = constraintCount_;
        } else {
            // Reads the width already applied by the horizontal pass, so the vertical totals are
            // only right after it. A width of 320 without padding, cells of 100 and spacing 10
            // give 330 / 110 = 3 columns.
            float width = Self()->Size().x;
            int cellCountX = std::max(1, static_cast<int>(std::floor((width - padding_.Horizontal() + spacing_.x + 0.001f) /
                                                                     (cellSize_.x + spacing_.x))));
            minRows = (count + cellCountX - 1) / cellCountX;
        }
        float pad = padding_.Vertical();
        float h = pad + (cellSize_.y + spacing_.y) * minRows - spacing_.y;
        SetTotals(1, h, h, -1);
    }
}

void GridLayoutGroup::SetLayout(int axis) {
    // Both axes are placed once the widths are known.
    if (axis == 0) return;
    auto& children = layoutChildren_;
    LayoutChildren(children);
    int count = static_cast<int>(children.size());
    // An empty grid has to leave here, as the clamps below need an upper bound of at least 1.
    if (count == 0) return;
    Vec2 size = Self()->Size();
    int cellCountX = 1, cellCountY = 1;
    auto fit = [](float room, float cell, float spacing) {
        if (cell + spacing <= 0) return INT_MAX;
        return std::max(1, static_cast<int>(std::floor((room + spacing + 0.001f) / (cell + spacing))));
    };
    if (constraint_ == Constraint::FixedColumnCount) {
        cellCountX = constraintCount_;
        if (count > cellCountX) cellCountY = (count + cellCountX - 1) / cellCountX;
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellCountY = constraintCount_;
        if (count > cellCountY) cellCountX = (count + cellCountY - 1) / cellCountY;
    } else {
        cellCountX = fit(size.x - padding_.Horizontal(), cellSize_.x, spacing_.x);
        cellCountY = fit(size.y - padding_.Vertical(), cellSize_.y, spacing_.y);
    }
    // Depends on the order of Corner: the remainder tells right from left, the quotient lower from
    // upper.
    int cornerX = static_cast<int>(startCorner_) % 2;
    int cornerY = static_cast<int>(startCorner_) / 2;
    // perMainAxis is where a line of cells wraps; actualX and actualY are the extents used for
    // alignment and mirroring. Five children in 3 fixed columns, filled horizontally, wrap after 3
    // and use 3 by 2.
    int perMainAxis, actualX, actualY;
    if (startAxis_ == Axis::Horizontal) {
        perMainAxis = cellCountX;
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(cellCountY, 1, (count + perMainAxis - 1) / perMainAxis);
    } else {
        perMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1, (count + perMainAxis - 1) / perMainAxis);
    }
    // One gap fewer than cells: 3 cells of 100 with spacing 10 take 320.
    Vec2 required{actualX * cellSize_.x + (actualX - 1) * spacing_.x, actualY * cellSize_.y + (actualY - 1) * spacing_.y};
    Vec2 start{StartOffset(0, required.x, size), StartOffset(1, required.y, size)};
    for (int i = 0; i < count; ++i) {
        int x, y;
        if (startAxis_ == Axis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Mirrors the index within the used extent, so with 3 columns the first child goes to
        // column 2 and filling runs leftwards.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(*children[i], 0, start.x + (cellSize_.x + spacing_.x) * x, cellSize_.x);
        SetChildAlongAxis(*children[i], 1, start.y + (cellSize_.y + spacing_.y) * y, cellSize_.y);
    }
}

// ---------------------------------------------------------------------------------------------

void ContentSizeFitter::Awake() { AttachPart(this); }
void ContentSizeFitter::OnDestroy() { DetachPart(this); }

void ContentSizeFitter::SetLayout(int axis) {
    // An unconstrained axis is left undriven, so the rectangle's own size there stands.
    if (fit_[axis] == Fit::Unconstrained) return;
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    float size = fit_[axis] == Fit::MinSize ? LayoutSizes::Min(*rt, axis) : LayoutSizes::Preferred(*rt, axis);
    RectTransform* parent = rt->ParentRect();
    rt->SetDrivenSize(axis, size, parent ? Axis(parent->Size(), axis) : 0);
}

// ---------------------------------------------------------------------------------------------

namespace {
// What one pass runs, in tree order: each object's enabled layout elements (one segment per
// object, its end in elementEnds) and its enabled controllers.
struct LayoutPass {
    std::vector<ILayoutElement*> elements;
    std::vector<size_t> elementEnds;
    std::vector<ILayoutController*> controllers;
    void Clear() {
        elements.clear();
        elementEnds.clear();
        controllers.clear();
    }
};

// Only sizes that something reads are worked out: those of a group's children and of objects
// that size or arrange things themselves.
void Collect(GameObject* g, bool parentArranges, LayoutPass& out) {
    // Stopping here drops the whole subtree, so objects below one without a rectangle are not laid
    // out from this root.
    if (!g || g->IsDestroyed() || !g->ActiveInHierarchy()) return;
    auto* rt = g->GetComponent<RectTransform>();
    if (!rt) return;
    const auto& parts = rt->GetParts();
    size_t controllersBefore = out.controllers.size();
    bool arranges = false;
    // Only a controller that places children sets `arranges`; a fitter alone does not cause its
    // children to be measured.
    for (auto& [c, lc] : parts.layoutControllers)
        if (c->Enabled()) {
            out.controllers.push_back(lc);
            arranges |= !lc->ControlsSelf();
        }
    if (parentArranges || out.controllers.size() != controllersBefore) {
        size_t elementsBefore = out.elements.size();
        for (auto& [c, e] : parts.layoutElements)
            if (c->Enabled()) out.elements.push_back(e);
        // Objects that added nothing get no end mark, so no segment is empty.
        if (out.elements.size() != elementsBefore) out.elementEnds.push_back(out.elements.size());
    }
    // Parents are listed before their children; Run depends on this order in both directions.
    for (size_t i = 0; i < g->ChildCount(); ++i) Collect(g->Child(i), arranges, out);
}

void Collect(GameObject* root, LayoutPass& pass) {
    pass.Clear();
    Collect(root, false, pass);
}

void Run(LayoutPass& pass) {
    if (pass.controllers.empty()) return;
    for (int axis = 0; axis < 2; ++axis) {
        // Sizes bottom-up: objects last to first, each object's elements in their own order.
        for (size_t n = pass.elementEnds.size(); n-- > 0;) {
            // An object's segment starts where the previous one ends: with ends 2, 3 and 5, the
            // last object owns elements 3 and 4.
            size_t begin = n ? pass.elementEnds[n - 1] : 0;
            for (size_t k = begin; k < pass.elementEnds[n]; ++k) pass.elements[k]->CalculateLayoutInputs(axis);
        }
        // Forward order lets a nested group read the size its parent has just given it.
        for (auto* c : pass.controllers) c->SetLayout(axis);
    }
}
}  // namespace

// The walk of a tree stays as it was while nothing in the hierarchy changed (the count of
// structure changes is where it was), so each tree laid out every frame keeps its lists.
struct KeptPass {
    // The lists hold plain pointers and the enabled state as of the walk, so they are usable only
    // for this root and while the change count stands.
    GameObject* root = nullptr;
    std::uint64_t changes = 0;
    LayoutPass pass;
};

void RebuildLayout(GameObject* root) {
    thread_local std::vector<KeptPass> kept;
    thread_local size_t nextToReplace = 0;
    thread_local bool running = false;
    // A layout run from inside a layout walks afresh into lists of its own.
    if (running) {
        // Using the kept lists here could overwrite or move the very entry the outer run is
        // iterating over.
        LayoutPass own;
        Collect(root, own);
        Run(own);
        return;
    }
    constexpr size_t kKeptTrees = 8;
    std::uint64_t changes = engine::detail::StructureChanges();
    KeptPass* entry = nullptr;
    for (auto& k : kept)
        if (k.root == root) entry = &k;
    if (!entry) {
        if (kept.size() < kKeptTrees) {
            kept.emplace_back();
            entry = &kept.back();
        } else {
            // Slots are replaced in turn: with eight trees kept, a ninth takes slot 0 and the next
            // new one slot 1.
            entry = &kept[nextToReplace];
            nextToReplace = (nextToReplace + 1) % kKeptTrees;
        }
        entry->root = nullptr;
    }
    // Collecting again clears the vectors without giving up their capacity, so a rebuilt entry can
    // often reuse its memory.
    if (entry->root != root || entry->changes != changes) {
        Collect(root, entry->pass);
        entry->root = root;
        entry->changes = changes;
    }
    // Raised only around the run, where components are called and may ask for a layout themselves.
    running = true;
    Run(entry->pass);
    running = false;
}

}  // namespace engine::ui
