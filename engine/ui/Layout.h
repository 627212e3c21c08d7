#pragma once
// Automatic layout: rows, columns and grids that place their children, and fitters that size a
// rectangle to its content.
//
// The canvas runs the layout before it draws and before pointer events are handled, one axis at
// a time as the widths decide wrapped texts' heights: first every object's horizontal sizes are
// gathered bottom-up and the horizontal layout applied top-down, then the same for the vertical.
// Children placed by a group get their anchors and pivot-relative positions driven (anchors at
// the parent's upper-left corner); their sizes too when the group controls the child size.
//
// Layout parts join when they wake: objects made inside a Scene::Batch take part once the batch
// closes. Only the engine's own parts take part (Image, Text, LayoutElement, the groups, fitters).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine::ui {

class RectTransform;

// Something that has a size of its own for the layout (axis 0 is horizontal, 1 vertical).
// A negative value means "no opinion".
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called children first, before the sizes along `axis` are read.
    virtual void CalculateLayoutInputs(int /*axis*/) {}
    virtual float MinSize(int /*axis*/) const { return -1; }
    virtual float PreferredSize(int /*axis*/) const { return -1; }
    virtual float FlexibleSize(int /*axis*/) const { return -1; }
};

// Something that sets rectangles: its own (a fitter) or its children's (a group).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayout(int axis) = 0;
    // Fitters size themselves before the groups on the same object place the children.
    virtual bool ControlsSelf() const { return false; }
};

// The combined layout sizes of an object's components. A LayoutElement's values win where set.
struct LayoutSizes {
    static float Min(const RectTransform& rt, int axis);
    static float Preferred(const RectTransform& rt, int axis);  // never below Min
    static float Flexible(const RectTransform& rt, int axis);
    static bool Ignored(const RectTransform& rt);
};

// Overrides the sizes the layout reads for this object, or keeps it out of its parent's group.
class LayoutElement : public Component, public ILayoutElement {
public:
    bool IgnoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool v) { ignoreLayout_ = v; }
    // Negative leaves the value to the other components.
    void SetMinSize(Vec2 v) { min_ = v; }
    void SetPreferredSize(Vec2 v) { preferred_ = v; }
    void SetFlexibleSize(Vec2 v) { flexible_ = v; }
    void SetPreferredWidth(float v) { preferred_.x = v; }
    void SetPreferredHeight(float v) { preferred_.y = v; }
    void SetFlexibleWidth(float v) { flexible_.x = v; }
    void SetFlexibleHeight(float v) { flexible_.y = v; }

    float MinSize(int axis) const override { return axis ? min_.y : min_.x; }
    float PreferredSize(int axis) const override { return axis ? preferred_.y : preferred_.x; }
    float FlexibleSize(int axis) const override { return axis ? flexible_.y : flexible_.x; }

    void Awake() override;
    void OnDestroy() override;

private:
    bool ignoreLayout_ = false;
    Vec2 min_{-1, -1}, preferred_{-1, -1}, flexible_{-1, -1};
};

// Where a group puts its children when they take less room than it has.
enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    Padding GetPadding() const { return padding_; }
    void SetPadding(Padding p) { padding_ = p; }
    Alignment ChildAlignment() const { return alignment_; }
    void SetChildAlignment(Alignment a) { alignment_ = a; }

    float MinSize(int axis) const override { return totalMin_[axis]; }
    float PreferredSize(int axis) const override { return totalPreferred_[axis]; }
    float FlexibleSize(int axis) const override { return totalFlexible_[axis]; }

    void Awake() override;
    void OnDestroy() override;

protected:
    RectTransform* Self() const;
    // The active children that take part: with a rectangle, not ignoring the layout.
    std::vector<RectTransform*> LayoutChildren() const;
    void LayoutChildren(std::vector<RectTransform*>& out) const;
    // This object's size, read once per pass, and whether the children's sizes follow from it
    // alone (so that they need not be worked out through every parent again).
    struct Frame {
        Vec2 size{};
        bool childrenFollow = false;
    };
    Frame SelfFrame(bool forChildren) const;
    static Vec2 ChildSize(const RectTransform& child, const Frame& frame);
    // Places a child along an axis, `position` from the left (axis 0) or from the top (axis 1)
    // of this rectangle; a size of a negative value leaves the child's size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size = -1);
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding, Vec2 selfSize) const;
    float AlignmentOnAxis(int axis) const;
    void SetTotals(int axis, float min, float preferred, float flexible);

    Padding padding_;
    Alignment alignment_ = Alignment::UpperLeft;
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
    // Reused from pass to pass, so that a pass allocates nothing.
    std::vector<RectTransform*> layoutChildren_;

private:
    // Whether this object or one above holds a canvas, as of a count of hierarchy changes.
    mutable bool underCanvas_ = false;
    mutable bool underCanvasKnown_ = false;
    mutable std::uint64_t underCanvasChanges_ = 0;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    // With control on, the group sets the children's sizes from their layout sizes.
    bool ChildControlWidth() const { return controlSize_[0]; }
    bool ChildControlHeight() const { return controlSize_[1]; }
    void SetChildControlSize(bool width, bool height) { controlSize_[0] = width; controlSize_[1] = height; }
    // With expansion on, spare room is shared among the children (as if each were flexible).
    bool ChildForceExpandWidth() const { return forceExpand_[0]; }
    bool ChildForceExpandHeight() const { return forceExpand_[1]; }
    void SetChildForceExpand(bool width, bool height) { forceExpand_[0] = width; forceExpand_[1] = height; }

    void CalculateLayoutInputs(int axis) override;
    void SetLayout(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    void CalculateLayoutInputs(int axis, const Frame& frame);
    void ChildSizes(const RectTransform& child, const Frame& frame, int axis, float& min, float& preferred,
                    float& flexible) const;

    bool vertical_;
    float spacing_ = 0;
    bool controlSize_[2] = {false, false};
    bool forceExpand_[2] = {true, true};
};

// Children left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

// Children top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 CellSize() const { return cellSize_; }
    void SetCellSize(Vec2 v) { cellSize_ = v; }
    Vec2 Spacing() const { return spacing_; }
    void SetSpacing(Vec2 v) { spacing_ = v; }
    Corner StartCorner() const { return startCorner_; }
    void SetStartCorner(Corner c) { startCorner_ = c; }
    // The axis the cells fill first.
    Axis StartAxis() const { return startAxis_; }
    void SetStartAxis(Axis a) { startAxis_ = a; }
    Constraint GetConstraint() const { return constraint_; }
    int ConstraintCount() const { return constraintCount_; }
    void SetConstraint(Constraint c, int count = 2) {
        constraint_ = c;
        constraintCount_ = count < 1 ? 1 : count;
    }

    void CalculateLayoutInputs(int axis) override;
    void SetLayout(int axis) override;

private:
    Vec2 cellSize_{100, 100};
    Vec2 spacing_{};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

// Sizes its own rectangle to its content (a group's or a text's layout size), per axis.
class ContentSizeFitter : public Component, public ILayoutController {
public:
    enum class Fit { Unconstrained, MinSize, PreferredSize };
    Fit HorizontalFit() const { return fit_[0]; }
    Fit VerticalFit() const { return fit_[1]; }
    void SetHorizontalFit(Fit f) { fit_[0] = f; }
    void SetVerticalFit(Fit f) { fit_[1] = f; }

    void SetLayout(int axis) override;
    bool ControlsSelf() const override { return true; }
    void Awake() override;
    void OnDestroy() override;

private:
    Fit fit_[2] = {Fit::Unconstrained, Fit::Unconstrained};
};

// Runs the layout of the tree below `root` at once (the canvas also does it every frame).
void RebuildLayout(GameObject* root);

}  // namespace engine::ui
