/*
 * Turns each frame's pointer events into handler calls on interface objects. Process brings the
 * layouts up to date, then HandlePointer raycasts each event and passes it to Down, Move or Up,
 * which share one record per pointer id. Down notes the press, click and drag targets, Move may
 * turn the press into a drag, and Up settles it as a release, a click or the end of a drag. All
 * three refresh the hover before calling other handlers.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/Overlay.h"

#include <algorithm>

namespace engine::ui {

namespace {
Handle<EventSystem>& CurrentHandle() {
    static Handle<EventSystem> current;
    return current;
}

// Calls f on every enabled component of `object` that implements T. The component list is
// copied first: a handler may add or destroy components, or the object itself.
template <typename T, typename F>
void Execute(GameObject* object, F&& f) {
    // Null is accepted, so callers can pass what a handle returns without checking it.
    if (!object || object->IsDestroyed() || !object->ActiveInHierarchy()) return;
    auto components = object->Components();
    for (auto& c : components) {
        // Checked for each component in turn, since a handler called earlier in this loop may have
        // destroyed or disabled it.
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) f(*t);
    }
}

bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* g) {
    for (; g; g = g->Parent())
        if (g == ancestor) return true;
    return false;
}
}  // namespace

namespace detail {
// Called for its side effect: Current creates an event system if there is none.
void OnCanvasEnabled(Canvas&) { EventSystem::Current(); }
}  // namespace detail

bool PointerEventData::LocalPosition(const RectTransform& rect, Vec2& local) const {
    return rect.PixelToLocal(position, local);
}

bool PointerEventData::LocalPressPosition(const RectTransform& rect, Vec2& local) const {
    return rect.PixelToLocal(pressPosition, local);
}

// Only looks, and remembers what the scene search finds; Current is the one that creates.
EventSystem* EventSystem::Find() {
    if (EventSystem* es = CurrentHandle().Get()) return es;
    if (Scene* scene = Scene::Current())
        if (EventSystem* es = scene->FindActive<EventSystem>()) {
            CurrentHandle().Reset(es);
            return es;
        }
    return nullptr;
}

EventSystem* EventSystem::Current() {
    if (EventSystem* es = Find()) return es;
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    GameObject* g = scene->CreateObject("EventSystem");
    // The canvases that made it may outlive a scene load; so does it.
    scene->DontDestroyOnLoad(g);
    EventSystem* es = g->AddComponent<EventSystem>();
    CurrentHandle().Reset(es);
    return es;
}

void EventSystem::OnEnable() {
    // A system that is already current keeps that role when another is enabled.
    if (!CurrentHandle().Get()) CurrentHandle().Reset(this);
    if (App* app = App::Current()) {
        // Input's own frame start must run first, so that this frame's events are current.
        Input::Install();
        hookApp_ = app;
        hook_ = app->AddFrameHook(FramePhase::Input, [this] { Process(); });
    }
}

void EventSystem::OnDisable() {
    // The stored app is compared with the running one before use, so the hook is removed only from
    // an app that is still current.
    if (hookApp_ && hookApp_ == App::Current()) hookApp_->RemoveFrameHook(hook_);
    hookApp_ = nullptr;
    hook_ = 0;
    pointers_.clear();
}

void EventSystem::OnDestroy() {
    if (hookApp_ && hookApp_ == App::Current()) hookApp_->RemoveFrameHook(hook_);
    hookApp_ = nullptr;
}

float EventSystem::DragThresholdPixels() const {
    // The threshold is meant for a height of 1920 pixels and scales with the target: 10 becomes 5
    // at a height of 960.
    return dragThreshold_ * static_cast<float>(std::max(1, Screen::Height())) / 1920.0f;
}

bool EventSystem::IsPointerOverUI(int pointerId) {
    // Uses Find, so that asking does not create an event system. A pointer id without a record is
    // not over the interface.
    EventSystem* es = Find();
    if (!es) return false;
    auto it = es->pointers_.find(pointerId);
    return it != es->pointers_.end() && it->second.overUI;
}

GameObject* EventSystem::RaycastObject(Vec2 pixel, bool& overUI) {
    RaycastHit hit;
    overUI = Canvas::RaycastAll(pixel, hit);
    return overUI ? hit.object : nullptr;
}

void EventSystem::Process() {
    // Must come before the raycasts below, which read the positions the layout produces.
    Canvas::UpdateAllLayouts();
    // Touches released last frame are forgotten now; the mouse keeps its hover.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        // Dropping the record one Process later lets IsPointerOverUI still answer for a lifted
        // finger during the rest of its last frame. Id 0 is the mouse.
        if (it->second.releasedThisFrame && it->first != 0) {
            it = pointers_.erase(it);
        } else {
            it->second.releasedThisFrame = false;
            ++it;
        }
    }
    const auto events = Input::PointerEvents();
    for (const auto& ev : events) {
        // A handler may have switched this system off; the remaining events are then dropped.
        if (!IsActiveAndEnabled()) break;
        HandlePointer(ev.id, ev.phase, ev.position);
    }
}

PointerEventData EventSystem::MakeData(int id, const Pointer& p, Vec2 delta, GameObject* hit) const {
    PointerEventData e;
    e.pointerId = id;
    e.position = p.position;
    e.delta = delta;
    e.pressPosition = p.pressPosition;
    e.hitObject = hit;
    e.pressObject = p.press.Get();
    e.dragging = p.dragging;
    return e;
}

void EventSystem::HandlePointer(int id, PointerPhase phase, Vec2 position) {
    bool overUI = false;
    GameObject* hit = RaycastObject(position, overUI);
    // Creates the record the first time an id is seen.
    Pointer& p = pointers_[id];
    p.overUI = overUI;
    switch (phase) {
        case PointerPhase::Down:
            // A second press without a release first ends the old one as cancelled, at its last
            // position, so it yields no click and no movement.
            if (p.pressed) Up(id, p, hit, p.position, true);
            Down(id, p, hit, position);
            break;
        case PointerPhase::Move:
            Move(id, p, hit, position);
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            Up(id, p, hit, position, phase == PointerPhase::Cancel);
            break;
    }
}

// Sends exit and enter calls only to the objects that differ between the two parent chains. Moving
// from C to its sibling D under B exits C and enters D, while B and everything above hear nothing.
void EventSystem::UpdateHover(Pointer& p, GameObject* hit, PointerEventData& e) {
    GameObject* old = p.hover.Get();
    if (old == hit) return;
    GameObject* common = nullptr;
    if (old && hit)
        for (GameObject* g = hit; g; g = g->Parent())
            if (IsAncestorOrSelf(g, old)) {
                common = g;
                break;
            }
    // Stored before any handler runs, so the record already names the new object while they do.
    p.hover.Reset(hit);
    // Collect first: handlers may change the hierarchy.
    std::vector<Handle<GameObject>> exits, enters;
    for (GameObject* g = old; g && g != common; g = g->Parent()) exits.emplace_back(g);
    for (GameObject* g = hit; g && g != common; g = g->Parent()) enters.emplace_back(g);
    for (auto& h : exits) Execute<IPointerExitHandler>(h.Get(), [&](IPointerExitHandler& t) { t.OnPointerExit(e); });
    for (auto& h : enters) Execute<IPointerEnterHandler>(h.Get(), [&](IPointerEnterHandler& t) { t.OnPointerEnter(e); });
}

void EventSystem::Down(int id, Pointer& p, GameObject* hit, Vec2 position) {
    p.position = position;
    p.pressPosition = position;
    p.pressed = true;
    p.dragging = false;
    p.eligibleForClick = true;
    // Cleared before the event data is made, so hover handlers are not shown the previous press.
    p.press.Reset();
    PointerEventData e = MakeData(id, p, {}, hit);
    UpdateHover(p, hit, e);

    // The three targets are looked up separately and may be different objects. Without a down
    // handler, the click handler stands in as the pressed object.
    Handle<GameObject> down(HandlerFor<IPointerDownHandler>(hit));
    Handle<GameObject> click(HandlerFor<IPointerClickHandler>(hit));
    Handle<GameObject> drag(HandlerFor<IDragHandler>(hit));
    p.press = down ? down : click;
    p.clickTarget = click;
    p.drag = drag;
    // Selection follows the press, so pressing where neither handler is found leaves nothing
    // selected.
    selected_ = p.press;
    e.pressObject = p.press.Get();
    if (down) Execute<IPointerDownHandler>(down.Get(), [&](IPointerDownHandler& t) { t.OnPointerDown(e); });
    if (drag)
        Execute<IInitializePotentialDragHandler>(drag.Get(),
                                                 [&](IInitializePotentialDragHandler& t) { t.OnInitializePotentialDrag(e); });
}

void EventSystem::Move(int id, Pointer& p, GameObject* hit, Vec2 position) {
    Vec2 delta = position - p.position;
    p.position = position;
    PointerEventData e = MakeData(id, p, delta, hit);
    UpdateHover(p, hit, e);
    Pointer& q = p;
    if (!q.pressed) return;
    // Measured from where the press began, not from the last event, so slow movement adds up: with
    // a threshold of 5, steps of 3 and 2 in one direction start the drag on the second.
    if (!q.dragging && Vec2::Distance(position, q.pressPosition) >= DragThresholdPixels()) {
        // Moving this far gives up the click even when there is nothing to drag.
        q.eligibleForClick = false;
        if (GameObject* drag = q.drag.Get()) {
            q.dragging = true;
            e.dragging = true;
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& t) { t.OnBeginDrag(e); });
            // The pressed object lets go once something else is being dragged.
            GameObject* press = q.press.Get();
            if (press && press != drag) {
                Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& t) { t.OnPointerUp(e); });
                // Forgotten here so that Up does not send the same object a second release.
                q.press.Reset();
                e.pressObject = nullptr;
            }
        }
    }
    // Also runs on the move that began the drag, so the first drag call follows the begin call at
    // once.
    if (q.dragging)
        if (GameObject* drag = q.drag.Get()) Execute<IDragHandler>(drag, [&](IDragHandler& t) { t.OnDrag(e); });
}

void EventSystem::Up(int id, Pointer& p, GameObject* hit, Vec2 position, bool cancelled) {
    Vec2 delta = position - p.position;
    p.position = position;
    PointerEventData e = MakeData(id, p, delta, hit);
    UpdateHover(p, hit, e);
    bool wasPressed = p.pressed;
    bool click = wasPressed && !cancelled && p.eligibleForClick;
    // The targets are copied out and the record cleared before the release handlers run, so they
    // find the pointer already released.
    Handle<GameObject> press = p.press, clickTarget = p.clickTarget, drag = p.drag;
    bool dragging = p.dragging;
    p.pressed = false;
    p.dragging = false;
    p.eligibleForClick = false;
    p.press.Reset();
    p.clickTarget.Reset();
    p.drag.Reset();
    p.releasedThisFrame = true;
    if (wasPressed) {
        if (GameObject* g = press.Get()) Execute<IPointerUpHandler>(g, [&](IPointerUpHandler& t) { t.OnPointerUp(e); });
        // The release has to resolve to the same click handler as the press; sliding off a button
        // and lifting elsewhere does nothing. Starting a drag clears the eligibility, so a click
        // and an end of drag never come from one release.
        if (click && clickTarget && HandlerFor<IPointerClickHandler>(hit) == clickTarget.Get())
            Execute<IPointerClickHandler>(clickTarget.Get(), [&](IPointerClickHandler& t) { t.OnPointerClick(e); });
        if (dragging)
            if (GameObject* g = drag.Get()) {
                e.dragging = true;
                Execute<IEndDragHandler>(g, [&](IEndDragHandler& t) { t.OnEndDrag(e); });
            }
    }
    // A finger that lifts leaves whatever it was over; the mouse stays where it is.
    if (id != 0) {
        e.dragging = false;
        // A null hit sends the exit call to the whole chain that was hovered.
        UpdateHover(p, nullptr, e);
    }
}

}  // namespace engine::ui
