#pragma once
// The root of an interface tree: a reference-resolution canvas scaled to the render target, drawn
// over the world in sort order.
//
// The canvas covers the whole render target. Its size in canvas units follows from the scale
// factor, which blends the width and height ratios of the render target to the reference
// resolution: scale = 2^lerp(log2(w / refW), log2(h / refH), match). The default match of 1
// follows the height, so a 540 x 960 window shows a 1080 x 1920 canvas at scale 0.5, and a wider
// window shows more canvas to the sides rather than shrinking the layout.
//
// Drawing is in hierarchy order: a parent before its children, siblings first to last; canvases
// by sort order, then in the order they were enabled. Hit tests run the other way round.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <vector>

namespace engine {
class DrawList;
}

namespace engine::ui {

class Graphic;
class RectTransform;

namespace detail {
struct SyncEntry {
    RectTransform* rect;
    int parent;  // index of the parent's entry, -1 for the root
};
}  // namespace detail

// The topmost graphic under a point that takes pointer events.
struct RaycastHit {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;
    class Canvas* canvas = nullptr;
};

class Canvas : public Component {
public:
    static constexpr Vec2 kDefaultReference{1080, 1920};

    Vec2 ReferenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 r) { reference_ = r; }
    // 0 follows the width, 1 the height.
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = Clamp01(m); }
    // Later (higher) canvases draw over and take pointer events before earlier ones.
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order);
    // Sprite pixels per canvas unit at 100 pixels per world unit, for native sizes and borders.
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v > 0 ? v : 100; }

    // Render-target pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas in canvas units, and the render target in pixels.
    Vec2 Size() const;
    Vec2 PixelSize() const;
    // Canvas units (origin lower-left, y up) to render-target pixels (origin top-left, y down).
    Affine2D CanvasToPixelMatrix() const;
    Vec2 CanvasToPixel(Vec2 p) const;
    Vec2 PixelToCanvas(Vec2 p) const;

    // True when no ancestor has a canvas: only root canvases draw; nested ones are part of the tree.
    bool IsRootCanvas() const;
    RectTransform* GetRectTransform() const;

    // Runs the layout groups and size fitters, then writes every transform's local position.
    // Drawing and event processing call it first; call it after changing a layout to read
    // the positions at once.
    void UpdateLayout();
    // Appends this canvas's tree to the list.
    void Draw(DrawList& list);
    // The topmost raycast target under a render-target pixel in this canvas: later siblings
    // before earlier ones, children before their parent; skips subtrees under a canvas group
    // that does not block raycasts, and points outside a RectMask for the masked subtree.
    bool Raycast(Vec2 pixel, RaycastHit& hit);

    // The enabled root canvases in draw order.
    static std::vector<Canvas*> RootCanvases();
    static void UpdateAllLayouts();
    // Draws every root canvas in order (what the renderer's overlays do together).
    static void DrawAll(DrawList& list);
    // The topmost hit over every root canvas (highest sort order first).
    static bool RaycastAll(Vec2 pixel, RaycastHit& hit);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RegisterOverlay();
    void UnregisterOverlay();

    Vec2 reference_ = kDefaultReference;
    float match_ = 1;
    int sortOrder_ = 0;
    float referencePixelsPerUnit_ = 100;
    uint64_t enableSerial_ = 0;
    uint64_t overlayId_ = 0;
    bool overlayRegistered_ = false;
    // The last scale worked out and what it was worked out from.
    struct ScaleMemo {
        float w = 0, h = 0, rw = 0, rh = 0, match = 0, scale = 1;
        bool valid = false;
    };
    mutable ScaleMemo scaleMemo_;
    // What the layout sync walks, kept while the hierarchy stays as it is.
    std::vector<detail::SyncEntry> syncEntries_;
    std::vector<Rect> syncRects_;
    std::uint64_t syncChanges_ = 0;
    bool syncKept_ = false;
};

}  // namespace engine::ui
