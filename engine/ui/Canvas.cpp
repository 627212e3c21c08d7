/*
 * Places a tree of rectangles from the root down, draws it, and finds the graphic under a pixel.
 * Enabled canvases sit in one shared registry, from which RootCanvases picks and sorts the ones
 * that the static functions work through. DrawNode and HitNode take the same placement step but
 * visit the tree in opposite orders, so what is drawn last is hit first. Draw and UpdateLayout
 * rebuild the layout themselves, while Raycast relies on one having run before it.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/CanvasLookup.h"
#include "engine/ui/detail/Overlay.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
// Holds raw pointers, so a canvas has to leave the list before it goes away; OnDisable and
// OnDestroy both erase it.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> registry;
    return registry;
}
// Incremented before use, so the first canvas enabled gets 1 and a larger number means enabled
// later.
uint64_t& SerialCounter() {
    static uint64_t serial = 0;
    return serial;
}

// The parts of one object that drawing and hit tests care about.
struct Parts {
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    bool mask = false;
    // Room for four enabled graphics; Scan passes over further ones, which are then neither drawn
    // nor hit.
    Graphic* graphics[4] = {};
    int graphicCount = 0;
};

// Leaves rect null on an object without a rectangle, which makes the callers skip its whole
// subtree. A disabled group or mask counts as absent.
void Scan(GameObject* g, Parts& p) {
    p.rect = g->GetComponent<RectTransform>();
    if (!p.rect) return;
    const RectTransform::Parts& parts = p.rect->GetParts();
    for (Graphic* gr : parts.graphics)
        if (gr->Enabled() && !gr->IsDestroyed() && p.graphicCount < 4) p.graphics[p.graphicCount++] = gr;
    if (parts.group && parts.group->Enabled()) p.group = parts.group;
    p.mask = parts.mask && parts.mask->Enabled();
}

// Where a node sits: its local rectangle and its local-to-pixel matrix. Writes the transform's
// local position on the way, so that transform queries agree with the layout.
struct Placement {
    Affine2D toPixel;
    Rect rect;
};

// The returned rectangle is relative to the pivot: a size of 200 x 100 with pivot (0.5, 0.5) gives
// x -100, y -50. The root takes the canvas size and ignores its own rotation and scale.
Placement Place(const RectTransform& rt, bool isRoot, Vec2 canvasSize, const Affine2D& parentToPixel,
                const Rect& parentRect) {
    Vec2 pivot = rt.Pivot();
    Vec2 size, local;
    Affine2D m;
    if (isRoot) {
        size = canvasSize;
        // Puts the lower-left corner on the canvas origin: at 1080 x 1920 with a centred pivot the
        // position is (540, 960) and the rectangle starts at (-540, -960) from it.
        local = {pivot.x * size.x, pivot.y * size.y};
        m = Affine2D::Compose(local, 0, {1, 1});
    } else {
        size = rt.ComputeSize(parentRect.Size());
        local = rt.ComputeLocalPosition(parentRect);
        const Transform& t = rt.gameObject()->transform();
        m = Affine2D::Compose(local, t.LocalRotation(), t.LocalScale());
    }
    rt.WriteLocal(local);
    return {parentToPixel * m, Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}};
}

struct DrawState {
    DrawList& list;
    Canvas* canvas;
    Vec2 canvasSize;
};

void DrawNode(GameObject* g, bool isRoot, const Affine2D& parentToPixel, const Rect& parentRect, float parentAlpha,
              DrawState& st) {
    Parts p;
    Scan(g, p);
    if (!p.rect) return;
    Placement pl = Place(*p.rect, isRoot, st.canvasSize, parentToPixel, parentRect);
    float alpha = parentAlpha;
    // Under a parent alpha of 0.5, a group of 0.5 gives 0.25, or 0.5 if it ignores its parents.
    if (p.group) alpha = p.group->IgnoreParentGroups() ? p.group->Alpha() : parentAlpha * p.group->Alpha();
    // Zero alpha skips only this object's graphics. The walk still goes down, since a group below
    // that ignores its parents can be visible again.
    if (alpha > 0)
        for (int i = 0; i < p.graphicCount; ++i)
            p.graphics[i]->Populate(GraphicDrawContext{st.list, pl.toPixel, pl.rect, alpha, st.canvas});
    // Pushed after the object's own graphics, so only the children are clipped. The pop below has
    // to match, so nothing may return in between.
    if (p.mask) st.list.PushClip(PixelBoundsOf(pl.toPixel, pl.rect));
    for (size_t i = 0; i < g->ChildCount(); ++i) {
        GameObject* child = g->Child(i);
        if (child && !child->IsDestroyed() && child->ActiveSelf())
            DrawNode(child, false, pl.toPixel, pl.rect, alpha, st);
    }
    if (p.mask) st.list.PopClip();
}

// The rectangles whose local positions the sync writes, parents before their children, as a
// walk from the root finds them: every live, switched-on child with a rectangle, below a
// parent with one.
void CollectSync(GameObject* g, int parent, std::vector<detail::SyncEntry>& out) {
    auto* rt = g->GetComponent<RectTransform>();
    if (!rt) return;
    // The index is taken before the push, so a parent's index is lower than those of its children,
    // and Sync can work in one forward pass.
    int self = static_cast<int>(out.size());
    out.push_back({rt, parent});
    for (size_t i = 0; i < g->ChildCount(); ++i) {
        GameObject* child = g->Child(i);
        if (child && !child->IsDestroyed() && child->ActiveSelf()) CollectSync(child, self, out);
    }
}

// Writes the local positions as Place does; nothing here reads the matrices, so none are made.
void Sync(const std::vector<detail::SyncEntry>& entries, std::vector<Rect>& rects, bool rootIsRoot, Vec2 canvasSize) {
    rects.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const RectTransform& rt = *entries[i].rect;
        Vec2 pivot = rt.Pivot();
        Vec2 size, local;
        if (i == 0 && rootIsRoot) {
            size = canvasSize;
            local = {pivot.x * size.x, pivot.y * size.y};
        } else {
            // The parent's rectangle was filled in earlier in this same loop.
            const Rect parentRect = entries[i].parent < 0 ? Rect{} : rects[entries[i].parent];
            size = rt.ComputeSize(parentRect.Size());
            local = rt.ComputeLocalPosition(parentRect);
        }
        rt.WriteLocal(local);
        rects[i] = Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
}

// Searches children last to first, then the object's own graphics last to first, and stops at the
// first hit. A subtree that does not block is still searched, because a group further down may
// ignore its parents and block again.
bool HitNode(GameObject* g, bool isRoot, const Affine2D& parentToPixel, const Rect& parentRect, bool parentBlocks,
             Vec2 pixel, Vec2 canvasSize, RaycastHit& hit) {
    Parts p;
    Scan(g, p);
    if (!p.rect) return false;
    Placement pl = Place(*p.rect, isRoot, canvasSize, parentToPixel, parentRect);
    bool blocks = parentBlocks;
    if (p.group) blocks = p.group->IgnoreParentGroups() ? p.group->BlocksRaycasts() : parentBlocks && p.group->BlocksRaycasts();
    // Tested before the children, so a point outside the mask rules out the whole subtree at once.
    if (p.mask && !PixelBoundsOf(pl.toPixel, pl.rect).Contains(pixel)) return false;
    // The test decrements after comparing, so the unsigned index runs from the last child to 0
    // without wrapping, and no children means no pass.
    for (size_t i = g->ChildCount(); i-- > 0;) {
        GameObject* child = g->Child(i);
        if (child && !child->IsDestroyed() && child->ActiveSelf() &&
            HitNode(child, false, pl.toPixel, pl.rect, blocks, pixel, canvasSize, hit))
            return true;
    }
    if (!blocks || p.graphicCount == 0) return false;
    const Affine2D& m = pl.toPixel;
    // A scale of 0 on either axis makes the determinant 0; such a matrix has no inverse to bring
    // the pixel into local space.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;
    Vec2 local = m.Inverse().Apply(pixel);
    for (int i = p.graphicCount; i-- > 0;) {
        Graphic* gr = p.graphics[i];
        if (gr->RaycastTarget() && gr->HitTest(local)) {
            hit.object = g;
            hit.graphic = gr;
            return true;
        }
    }
    return false;
}
}  // namespace

void Canvas::Awake() { RectOf(gameObject()); }

void Canvas::OnEnable() {
    // The root's transform sits at the canvas's pivot, so transform positions read canvas units.
    if (RectTransform* rt = GetRectTransform()) rt->SyncTransform();
    // A fresh number on each enabling moves a canvas that was switched off and on behind the
    // others in its sort order, so it draws after them.
    enableSerial_ = ++SerialCounter();
    Registry().push_back(this);
    RegisterOverlay();
    // Makes sure an event system exists to serve this canvas.
    detail::OnCanvasEnabled(*this);
}

void Canvas::OnDisable() {
    UnregisterOverlay();
    std::erase(Registry(), this);
}

// Repeats OnDisable's clean-up; a second run finds the overlay flag cleared and nothing left to
// erase.
void Canvas::OnDestroy() {
    UnregisterOverlay();
    std::erase(Registry(), this);
}

void Canvas::SetSortOrder(int order) {
    // Setting the same order again must not go on to the re-adding below, which would move the
    // canvas past its equals.
    if (order == sortOrder_) return;
    sortOrder_ = order;
    if (overlayRegistered_) {
        // Re-added overlays go last among equal orders; the hit-test order follows.
        UnregisterOverlay();
        enableSerial_ = ++SerialCounter();
        RegisterOverlay();
    }
}

void Canvas::RegisterOverlay() {
    if (overlayRegistered_) return;
    // A false result leaves the flag unset, so a later call tries again and UnregisterOverlay has
    // nothing to remove.
    overlayRegistered_ = detail::AddCanvasOverlay(*this, overlayId_);
}

void Canvas::UnregisterOverlay() {
    if (!overlayRegistered_) return;
    detail::RemoveCanvasOverlay(overlayId_);
    overlayRegistered_ = false;
}

float Canvas::ScaleFactor() const {
    // At least 1, so that the ratios stay above zero and their logarithms finite.
    float w = static_cast<float>(std::max(1, Screen::Width()));
    float h = static_cast<float>(std::max(1, Screen::Height()));
    float rw = reference_.x > 0 ? reference_.x : kDefaultReference.x;
    float rh = reference_.y > 0 ? reference_.y : kDefaultReference.y;
    // Asked for by every rectangle's size each frame, while its inputs rarely change.
    ScaleMemo& m = scaleMemo_;
    // Exact comparison is enough, because the memo stores these very inputs unchanged.
    if (m.valid && m.w == w && m.h == h && m.rw == rw && m.rh == rh && m.match == match_) return m.scale;
    // Blending logarithms lets doubling and halving cancel: ratios of 2 and 0.5 at match 0.5
    // become 1 and -1, which blend to 0 and give scale 1, where a plain average would give 1.25.
    float lw = std::log2(w / rw), lh = std::log2(h / rh);
    float scale = std::exp2(Lerp(lw, lh, match_));
    m = {w, h, rw, rh, match_, scale, true};
    return scale;
}

Vec2 Canvas::PixelSize() const {
    return {static_cast<float>(std::max(1, Screen::Width())), static_cast<float>(std::max(1, Screen::Height()))};
}

// A 1920 x 1080 target with the default settings has scale 0.5625, so the canvas is about 3413 x
// 1920 units.
Vec2 Canvas::Size() const { return PixelSize() / ScaleFactor(); }

Affine2D Canvas::CanvasToPixelMatrix() const {
    float s = ScaleFactor();
    // The negative y scale and the height offset flip the axis: at scale 0.5 and height 960,
    // canvas point (100, 200) lands on pixel (50, 860). PixelToCanvas undoes this by hand and has
    // to change along with it.
    return {s, 0, 0, -s, 0, PixelSize().y};
}

Vec2 Canvas::CanvasToPixel(Vec2 p) const { return CanvasToPixelMatrix().Apply(p); }

Vec2 Canvas::PixelToCanvas(Vec2 p) const {
    float s = ScaleFactor();
    return {p.x / s, (PixelSize().y - p.y) / s};
}

bool Canvas::IsRootCanvas() const {
    // Starts at the parent, so the canvas's own object does not count against it.
    for (GameObject* g = gameObject() ? gameObject()->Parent() : nullptr; g; g = g->Parent())
        if (detail::CanvasOn(*g)) return false;
    return true;
}

RectTransform* Canvas::GetRectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

void Canvas::UpdateLayout() {
    if (!IsActiveAndEnabled()) return;
    RebuildLayout(gameObject());
    // The same rectangles are found again as long as nothing in the hierarchy changed.
    std::uint64_t changes = engine::detail::StructureChanges();
    // The entries hold raw pointers, valid only for the hierarchy they were collected from. The
    // count is read after the rebuild, so changes made during it are noticed too; syncKept_ forces
    // the first collection whatever the count is.
    if (!syncKept_ || syncChanges_ != changes) {
        syncEntries_.clear();
        CollectSync(gameObject(), -1, syncEntries_);
        syncChanges_ = changes;
        syncKept_ = true;
    }
    Sync(syncEntries_, syncRects_, IsRootCanvas(), Size());
}

void Canvas::Draw(DrawList& list) {
    // A nested canvas draws nothing itself, because the walk from its root canvas already passes
    // through its objects.
    if (!IsActiveAndEnabled() || !IsRootCanvas()) return;
    RebuildLayout(gameObject());
    DrawState st{list, this, Size()};
    DrawNode(gameObject(), true, CanvasToPixelMatrix(), {}, 1.0f, st);
}

bool Canvas::Raycast(Vec2 pixel, RaycastHit& hit) {
    if (!IsActiveAndEnabled() || !IsRootCanvas()) return false;
    // On a miss the hit is left as the caller passed it.
    if (HitNode(gameObject(), true, CanvasToPixelMatrix(), {}, true, pixel, Size(), hit)) {
        hit.canvas = this;
        return true;
    }
    return false;
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry())
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->sortOrder_ != b->sortOrder_) return a->sortOrder_ < b->sortOrder_;
        // Serials are not shared between canvases, so equal sort orders still give one definite
        // order.
        return a->enableSerial_ < b->enableSerial_;
    });
    return out;
}

void Canvas::UpdateAllLayouts() {
    for (Canvas* c : RootCanvases()) c->UpdateLayout();
}

void Canvas::DrawAll(DrawList& list) {
    for (Canvas* c : RootCanvases()) c->Draw(list);
}

bool Canvas::RaycastAll(Vec2 pixel, RaycastHit& hit) {
    auto canvases = RootCanvases();
    // Back to front through the draw order, so the canvas drawn on top is asked first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if ((*it)->Raycast(pixel, hit)) return true;
    return false;
}

}  // namespace engine::ui
