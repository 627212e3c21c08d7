#pragma once
// The rectangle of an interface object, placed by anchors inside its parent's rectangle.
//
// Canvas space: reference-canvas units (1080 x 1920 on a portrait phone), origin at the canvas's
// lower-left corner, y up. Every rectangle object has its own local space whose origin is its
// pivot; LocalRect() is its rectangle there. The GameObject's Transform carries the pivot's
// position relative to the parent's pivot (kept in step by the layout, so transform().Position()
// reads canvas units) and the local scale and rotation that draw and hit tests honour.
//
// Moving the object through its Transform (transform().SetLocalPosition, a move tween) shifts
// anchoredPosition by the same amount, so code written either way agrees.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace engine::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class ILayoutController;
class ILayoutElement;
class LayoutElement;
class RectMask;

class RectTransform : public Component {
public:
    // Anchors are fractions of the parent's rectangle (0,0 lower-left, 1,1 upper-right).
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    // Fraction of its own rectangle that it is placed, scaled and rotated about.
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 v);
    // The pivot's offset from the anchor reference point (the anchors' rectangle at the pivot).
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);
    // How much larger than the anchors' rectangle the object is.
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 v);
    // Lower-left corner relative to the lower-left anchor, and upper-right relative to the
    // upper-right anchor. Derived from anchoredPosition and sizeDelta; setting one keeps the other.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // Common set-ups in one call.
    void Stretch(Vec2 offsetMin = {}, Vec2 offsetMax = {});       // fill the parent
    void Place(Vec2 anchor, Vec2 anchoredPosition, Vec2 size);     // anchors and pivot at `anchor`

    // The rectangle's size and its rectangle in its own local space (origin at the pivot).
    Vec2 Size() const;
    Rect LocalRect() const;
    // The rectangle in the parent's local space (origin at the parent's pivot), before this
    // object's own scale and rotation.
    Rect RectInParent() const;
    // Sets the size along the axes as the layout does (sizeDelta adjusted for the anchors).
    void SetSizeWithCurrentAnchors(Vec2 size);
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Local position of the pivot, as transform().LocalPosition() reads after layout.
    Vec2 LocalPosition() const;
    void SetLocalPosition(Vec2 p);

    // Local space to canvas space, with every scale and rotation on the way.
    Affine2D LocalToCanvasMatrix() const;
    // Local space to render-target pixels (y down).
    Affine2D LocalToPixelMatrix() const;
    // The four corners in canvas units (lower-left, upper-left, upper-right, lower-right).
    std::array<Vec2, 4> CanvasCorners() const;
    // Axis-aligned bounds of the corners: in canvas units (x, y the lower-left corner, y up), and
    // in render-target pixels (x, y the top-left corner, y down).
    Rect CanvasRect() const;
    Rect PixelRect() const;
    // Converts a render-target pixel to this object's local space (false when the transform
    // cannot be inverted, e.g. a zero scale).
    bool PixelToLocal(Vec2 pixel, Vec2& local) const;
    // True when the pixel falls inside the rectangle. Honours scale and rotation.
    bool ContainsPixel(Vec2 pixel) const;

    // The canvas at the root of this object's tree (null outside any canvas).
    Canvas* RootCanvas() const;
    RectTransform* ParentRect() const;

    // Engine side: the transform's local position is written from the layout here.
    void SyncTransform() const;
    Vec2 ComputeLocalPosition(const Rect& parentLocalRect) const;
    Vec2 ComputeSize(Vec2 parentSize) const;
    void WriteLocal(Vec2 local) const;

    // Engine side: the object's interface parts, which register here when they wake and leave
    // when destroyed, so that drawing, hit tests and layout need no per-frame type look-ups.
    struct Parts {
        std::vector<Graphic*> graphics;
        CanvasGroup* group = nullptr;
        RectMask* mask = nullptr;
        LayoutElement* layoutElement = nullptr;
        std::vector<std::pair<Component*, ILayoutElement*>> layoutElements;
        std::vector<std::pair<Component*, ILayoutController*>> layoutControllers;
    };
    const Parts& GetParts() const { return parts_; }
    void Attach(Component* part);
    void Detach(Component* part);

    void Awake() override;

private:
    friend class Canvas;
    friend class LayoutGroup;
    friend class ContentSizeFitter;
    void AdoptTransformMoves() const;
    // Layout writes without the per-call transform sync; the canvas syncs the tree afterwards.
    void SetDriven(int axis, float anchoredPosition, float sizeDelta);
    void SetDrivenSize(int axis, float size, float parentSize);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    mutable Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};
    mutable Vec2 lastWrittenLocal_{};
    mutable bool wroteLocal_ = false;
    Parts parts_;
};

// A new object with a RectTransform under `parent` (a root of the current scene when null).
GameObject* CreateUIObject(std::string name, GameObject* parent = nullptr);
GameObject* CreateUIObject(Scene& scene, std::string name, GameObject* parent = nullptr);
// The RectTransform of an object, added when it has none.
RectTransform* RectOf(GameObject* object);
// Registers an interface part with its object's RectTransform (added when missing), and
// removes it again; the parts call these from Awake and OnDestroy.
void AttachPart(Component* part);
void DetachPart(Component* part);

}  // namespace engine::ui
