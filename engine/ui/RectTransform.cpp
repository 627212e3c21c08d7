/*
 * Works out a rectangle's size and position from its anchors, pivot, anchored position and size
 * delta, climbing through its parents to a root canvas, which supplies its own size. Sizes are
 * computed on demand, so queries follow a resized parent at once, while the copy in the Transform
 * waits for the next sync. Most setters absorb outside Transform moves, change the fields, then
 * write the new local position back. The canvas and pixel matrices use the same arithmetic, and
 * corners, bounds and hit tests are built on them. A registry of interface parts is kept on each
 * object as well.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/detail/CanvasLookup.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui {

void RectTransform::Awake() {
    lastWrittenLocal_ = transform().LocalPosition();
    // With no write on record, the sync below overwrites whatever the Transform held and does not
    // adopt it as a move.
    wroteLocal_ = false;
    SyncTransform();
}

void RectTransform::Attach(Component* part) {
    // Detaching first makes a repeated registration harmless, since no list can then hold the part
    // twice.
    Detach(part);
    engine::detail::NoteStructureChange();
    if (auto* g = dynamic_cast<Graphic*>(part)) parts_.graphics.push_back(g);
    // The casts are independent, so one part may fill several roles. For the single slots, the
    // first part attached keeps the place.
    if (auto* g = dynamic_cast<CanvasGroup*>(part); g && !parts_.group) parts_.group = g;
    if (auto* m = dynamic_cast<RectMask*>(part); m && !parts_.mask) parts_.mask = m;
    if (auto* le = dynamic_cast<LayoutElement*>(part); le && !parts_.layoutElement) parts_.layoutElement = le;
    // The Component pointer is stored beside the interface so that Detach can find the entry by
    // address.
    if (auto* e = dynamic_cast<ILayoutElement*>(part)) parts_.layoutElements.emplace_back(part, e);
    if (auto* c = dynamic_cast<ILayoutController*>(part)) {
        parts_.layoutControllers.emplace_back(part, c);
        // Fitters size themselves before the groups on the same object place the children.
        std::stable_sort(parts_.layoutControllers.begin(), parts_.layoutControllers.end(),
                         [](const auto& a, const auto& b) { return a.second->ControlsSelf() && !b.second->ControlsSelf(); });
    }
}

void RectTransform::Detach(Component* part) {
    engine::detail::NoteStructureChange();
    std::erase_if(parts_.graphics, [part](Graphic* g) { return static_cast<Component*>(g) == part; });
    if (parts_.group && static_cast<Component*>(parts_.group) == part) parts_.group = nullptr;
    if (parts_.mask && static_cast<Component*>(parts_.mask) == part) parts_.mask = nullptr;
    if (parts_.layoutElement && static_cast<Component*>(parts_.layoutElement) == part) parts_.layoutElement = nullptr;
    std::erase_if(parts_.layoutElements, [part](const auto& p) { return p.first == part; });
    std::erase_if(parts_.layoutControllers, [part](const auto& p) { return p.first == part; });
}

RectTransform* RectTransform::ParentRect() const {
    GameObject* parent = gameObject() ? gameObject()->Parent() : nullptr;
    // Only the immediate parent is asked. A plain object in between ends the chain, and callers
    // then compute against an empty parent.
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    // The walk does not stop at the first canvas, so the outermost one replaces any nested canvas
    // found earlier.
    for (GameObject* g = gameObject(); g; g = g->Parent())
        if (auto* c = detail::CanvasOn(*g)) found = c;
    return found;
}

namespace {
// The canvas component when this object is the root of a canvas tree (its size is the canvas's).
Canvas* DrivingCanvas(const RectTransform& rt) {
    GameObject* g = rt.gameObject();
    if (!g) return nullptr;
    Canvas* c = detail::CanvasOn(*g);
    return c && c->IsRootCanvas() ? c : nullptr;
}
}  // namespace

// Turns a Transform move since the last write into a shift of the anchored position. If (10, 0)
// was written and a tween set (25, 0), anchoredPosition_.x grows by 15. Moving the baseline along
// keeps the same move from being counted twice. It is const, with mutable fields, so that getters
// can call it.
void RectTransform::AdoptTransformMoves() const {
    if (!wroteLocal_ || !gameObject()) return;
    Vec2 now = gameObject()->transform().LocalPosition();
    if (now != lastWrittenLocal_) {
        anchoredPosition_ += now - lastWrittenLocal_;
        lastWrittenLocal_ = now;
    }
}

// Each setter first takes in any move made through the Transform, then writes the new local
// position back, so the Transform always reads the layout's answer.
void RectTransform::SetAnchorMin(Vec2 v) {
    AdoptTransformMoves();
    anchorMin_ = v;
    SyncTransform();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    AdoptTransformMoves();
    anchorMax_ = v;
    SyncTransform();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    AdoptTransformMoves();
    anchorMin_ = min;
    anchorMax_ = max;
    SyncTransform();
}

void RectTransform::SetPivot(Vec2 v) {
    AdoptTransformMoves();
    pivot_ = v;
    SyncTransform();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    AdoptTransformMoves();
    sizeDelta_ = v;
    SyncTransform();
}

Vec2 RectTransform::AnchoredPosition() const {
    AdoptTransformMoves();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    // Needed before the assignment: ComputeLocalPosition adopts moves too, so a move still pending
    // would otherwise be added on top of v during the sync.
    AdoptTransformMoves();
    anchoredPosition_ = v;
    SyncTransform();
}

Vec2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - Vec2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y};
}

Vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + Vec2{sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vec2 v) {
    AdoptTransformMoves();
    // Moves the lower-left corner and keeps the upper-right one. With pivot 0.5, sizeDelta 100 and
    // position 0, the offsets are -50 and 50. Setting -30 gives offset 20, sizeDelta 80 and
    // position 10, so the offsets become -30 and 50.
    Vec2 offset = v - OffsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vec2{offset.x * (1 - pivot_.x), offset.y * (1 - pivot_.y)};
    SyncTransform();
}

void RectTransform::SetOffsetMax(Vec2 v) {
    AdoptTransformMoves();
    Vec2 offset = v - OffsetMax();
    sizeDelta_ += offset;
    // The pivot takes its share of the growth: none at pivot 0, the whole offset at pivot 1. That
    // holds the lower-left corner still.
    anchoredPosition_ += Vec2{offset.x * pivot_.x, offset.y * pivot_.y};
    SyncTransform();
}

void RectTransform::Stretch(Vec2 offsetMin, Vec2 offsetMax) {
    AdoptTransformMoves();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    // With the anchors at the corners the offsets are the edges' distances from the parent's.
    sizeDelta_ = offsetMax - offsetMin;
    // Offsets 10 and -20 with pivot 0.5 give sizeDelta -30 and position 10 - 15 = -5. In a parent
    // 200 wide the rectangle is then 170 wide.
    anchoredPosition_ = {offsetMin.x + sizeDelta_.x * pivot_.x, offsetMin.y + sizeDelta_.y * pivot_.y};
    SyncTransform();
}

void RectTransform::Place(Vec2 anchor, Vec2 anchoredPosition, Vec2 size) {
    AdoptTransformMoves();
    // Sharing one value ties matching points together: with anchor (1, 1) and position (-10, -10),
    // the upper-right corner sits 10 units in from the parent's upper-right corner on both axes.
    anchorMin_ = anchorMax_ = pivot_ = anchor;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = size;
    SyncTransform();
}

// Anchors 0.25 and 0.75 in a parent of 400 with sizeDelta 20 give 220. Where the anchors coincide,
// the parent's size drops out and sizeDelta is the size.
Vec2 RectTransform::ComputeSize(Vec2 parentSize) const {
    return {(anchorMax_.x - anchorMin_.x) * parentSize.x + sizeDelta_.x,
            (anchorMax_.y - anchorMin_.y) * parentSize.y + sizeDelta_.y};
}

// The parent rectangle has its origin at the parent's pivot, so the result is relative to that
// pivot. For x = -200 and w = 400, anchors 0.25 and 0.75 lie at -100 and 100. Pivot 0.5 picks 0
// between them, and an anchored position of 30 gives 30.
Vec2 RectTransform::ComputeLocalPosition(const Rect& p) const {
    AdoptTransformMoves();
    Vec2 amin{p.x + anchorMin_.x * p.w, p.y + anchorMin_.y * p.h};
    Vec2 amax{p.x + anchorMax_.x * p.w, p.y + anchorMax_.y * p.h};
    Vec2 ref{Lerp(amin.x, amax.x, pivot_.x), Lerp(amin.y, amax.y, pivot_.y)};
    return ref + anchoredPosition_;
}

Vec2 RectTransform::Size() const {
    if (Canvas* c = DrivingCanvas(*this)) return c->Size();
    RectTransform* parent = ParentRect();
    // Each level asks its parent in turn, so the cost grows with depth.
    return ComputeSize(parent ? parent->Size() : Vec2{});
}

Rect RectTransform::LocalRect() const {
    Vec2 s = Size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Rect RectTransform::RectInParent() const {
    Vec2 s = Size();
    Vec2 p = LocalPosition();
    return {p.x - pivot_.x * s.x, p.y - pivot_.y * s.y, s.x, s.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Vec2 size) {
    AdoptTransformMoves();
    RectTransform* parent = ParentRect();
    Vec2 ps = parent ? parent->Size() : Vec2{};
    // Solves ComputeSize for sizeDelta: a width of 250 with anchors 0 and 1 in a parent 300 wide
    // needs -50. The size holds only while the parent keeps its present size.
    sizeDelta_ = {size.x - (anchorMax_.x - anchorMin_.x) * ps.x, size.y - (anchorMax_.y - anchorMin_.y) * ps.y};
    SyncTransform();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    AdoptTransformMoves();
    RectTransform* parent = ParentRect();
    Vec2 ps = parent ? parent->Size() : Vec2{};
    if (axis == 0)
        sizeDelta_.x = size - (anchorMax_.x - anchorMin_.x) * ps.x;
    else
        sizeDelta_.y = size - (anchorMax_.y - anchorMin_.y) * ps.y;
    SyncTransform();
}

// Pins x to the parent's left edge and y to its top edge, so sizeDelta is the size itself and
// positions going down are negative. The Transform is left unsynced. Adopting first keeps a
// pending move from being added to the driven value later.
void RectTransform::SetDriven(int axis, float anchoredPosition, float sizeDelta) {
    AdoptTransformMoves();
    if (axis == 0) {
        anchorMin_.x = 0;
        anchorMax_.x = 0;
        anchoredPosition_.x = anchoredPosition;
        sizeDelta_.x = sizeDelta;
    } else {
        anchorMin_.y = 1;
        anchorMax_.y = 1;
        anchoredPosition_.y = anchoredPosition;
        sizeDelta_.y = sizeDelta;
    }
}

// The caller passes the parent's size, which saves the climb. Only sizeDelta_ changes, and nothing
// is written to the Transform.
void RectTransform::SetDrivenSize(int axis, float size, float parentSize) {
    if (axis == 0)
        sizeDelta_.x = size - (anchorMax_.x - anchorMin_.x) * parentSize;
    else
        sizeDelta_.y = size - (anchorMax_.y - anchorMin_.y) * parentSize;
}

Vec2 RectTransform::LocalPosition() const {
    if (Canvas* c = DrivingCanvas(*this)) {
        Vec2 s = c->Size();
        // This puts the lower-left corner at the canvas origin. A root canvas ignores its own
        // anchors and anchored position.
        return {pivot_.x * s.x, pivot_.y * s.y};
    }
    RectTransform* parent = ParentRect();
    return ComputeLocalPosition(parent ? parent->LocalRect() : Rect{});
}

void RectTransform::SetLocalPosition(Vec2 p) {
    Vec2 current = LocalPosition();
    anchoredPosition_ += p - current;
    SyncTransform();
}

void RectTransform::SyncTransform() const {
    if (!gameObject()) return;
    // LocalPosition is evaluated before the write, so below a root canvas a pending Transform move
    // is adopted before it is overwritten.
    WriteLocal(LocalPosition());
}

void RectTransform::WriteLocal(Vec2 local) const {
    gameObject()->transform().SetLocalPosition(local);
    // This must be the same value as the one written, because AdoptTransformMoves reads a
    // difference as an outside move.
    lastWrittenLocal_ = local;
    wroteLocal_ = true;
}

Affine2D RectTransform::LocalToCanvasMatrix() const {
    // Worked out from the top down in one walk: each level's position needs its parent's size,
    // which each level asking on its own would work out again through every parent above.
    // Nothing called on the way reaches back here, so one list per thread serves.
    thread_local std::vector<const RectTransform*> chain;
    chain.clear();
    Canvas* canvas = nullptr;
    // Entry 0 is this object; the last entry is the root canvas or, without one, the topmost
    // rectangle.
    for (const RectTransform* rt = this; rt; rt = rt->ParentRect()) {
        chain.push_back(rt);
        if ((canvas = DrivingCanvas(*rt))) break;
    }
    const RectTransform& top = *chain.back();
    Vec2 size;
    Affine2D m;
    if (canvas) {
        size = canvas->Size();
        // The canvas's own rotation and scale are left out here.
        m = Affine2D::Compose({top.pivot_.x * size.x, top.pivot_.y * size.y}, 0, {1, 1});
    } else {
        size = top.ComputeSize({});
        const Transform& t = top.gameObject()->transform();
        m = Affine2D::Compose(top.ComputeLocalPosition(Rect{}), t.LocalRotation(), t.LocalScale());
    }
    // The test comes before the decrement, so the top entry, handled above, is skipped: a chain of
    // three visits 1, then 0, and a chain of one visits nothing.
    for (size_t i = chain.size() - 1; i-- > 0;) {
        const RectTransform& rt = *chain[i];
        const RectTransform& parent = *chain[i + 1];
        // At this point size still belongs to the parent, so this equals its LocalRect without
        // another climb. It may be replaced only after the position has been computed.
        Rect parentRect{-parent.pivot_.x * size.x, -parent.pivot_.y * size.y, size.x, size.y};
        const Transform& t = rt.gameObject()->transform();
        m = m * Affine2D::Compose(rt.ComputeLocalPosition(parentRect), t.LocalRotation(), t.LocalScale());
        size = rt.ComputeSize(size);
    }
    return m;
}

Affine2D RectTransform::LocalToPixelMatrix() const {
    Canvas* c = RootCanvas();
    Affine2D toPixel = c ? c->CanvasToPixelMatrix() : Affine2D{};
    // The right-hand matrix applies first: local to canvas, then canvas to pixels.
    return toPixel * LocalToCanvasMatrix();
}

namespace {
std::array<Vec2, 4> Corners(const Affine2D& m, const Rect& r) {
    return {m.Apply({r.x, r.y}), m.Apply({r.x, r.YMax()}), m.Apply({r.XMax(), r.YMax()}), m.Apply({r.XMax(), r.y})};
}
Rect Bounds(const std::array<Vec2, 4>& c) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // Rotation or a flipped axis can put any corner at an extreme, so all four are compared.
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

std::array<Vec2, 4> RectTransform::CanvasCorners() const { return Corners(LocalToCanvasMatrix(), LocalRect()); }

Rect RectTransform::CanvasRect() const { return Bounds(CanvasCorners()); }

Rect RectTransform::PixelRect() const { return Bounds(Corners(LocalToPixelMatrix(), LocalRect())); }

bool RectTransform::PixelToLocal(Vec2 pixel, Vec2& local) const {
    Affine2D m = LocalToPixelMatrix();
    // A near-zero determinant means that a scale on the way has collapsed an axis. The output is
    // then left untouched.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;
    local = m.Inverse().Apply(pixel);
    return true;
}

bool RectTransform::ContainsPixel(Vec2 pixel) const {
    Vec2 local;
    // Testing in local space checks a rotated rectangle exactly, not by its wider bounds. One that
    // cannot be inverted contains no pixel.
    return PixelToLocal(pixel, local) && LocalRect().Contains(local);
}

GameObject* CreateUIObject(Scene& scene, std::string name, GameObject* parent) {
    GameObject* g = scene.CreateObject(std::move(name), parent);
    g->AddComponent<RectTransform>();
    return g;
}

GameObject* CreateUIObject(std::string name, GameObject* parent) {
    // With a null parent there must be a current scene, since the pointer is dereferenced next.
    Scene* scene = parent ? &parent->GetScene() : Scene::Current();
    return CreateUIObject(*scene, std::move(name), parent);
}

void AttachPart(Component* part) {
    if (part && part->gameObject()) RectOf(part->gameObject())->Attach(part);
}

void DetachPart(Component* part) {
    if (!part || !part->gameObject()) return;
    // RectOf would add a missing RectTransform, which is unwanted when a part is only leaving.
    if (auto* rt = part->gameObject()->GetComponent<RectTransform>()) rt->Detach(part);
}

RectTransform* RectOf(GameObject* object) {
    if (!object) return nullptr;
    if (auto* rt = object->GetComponent<RectTransform>()) return rt;
    return object->AddComponent<RectTransform>();
}

}  // namespace engine::ui
