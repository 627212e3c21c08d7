#pragma once
// Pointer events for the interface: hit tests, press and release, clicks, drags, enter and exit.
//
// Each frame the event system reads engine::Input's pointer events in arrival order and sends
// them to components that implement the handler interfaces below. An event goes to the nearest
// object, from the one hit upwards, that has a handler for it; so a drag that starts on a button
// inside a scroll view reaches the scroll view. Enter and exit go to every object between the
// new and the old hit object and their common ancestor, as pointer hover usually does.
//
// A click is a press and a release on the same click handler without the pointer moving further
// than the drag threshold in between. Once a drag begins, the pressed object gets its release
// at once (so a button stops looking pressed) and no click follows.
//
// Pointers are engine::Input's: the mouse is pointer 0, touches their finger ids. Positions are
// render-target pixels, origin top-left, y down.

#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"

#include <map>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::ui {

class RectTransform;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       // now
    Vec2 delta;          // since the pointer's previous event
    Vec2 pressPosition;  // where the press began
    GameObject* hitObject = nullptr;    // what the pointer is over now (may be null)
    GameObject* pressObject = nullptr;  // the object that received the press
    bool dragging = false;
    // The event's position in a rectangle's local space (false when it cannot be mapped).
    bool LocalPosition(const RectTransform& rect, Vec2& local) const;
    bool LocalPressPosition(const RectTransform& rect, Vec2& local) const;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
// Sent to the drag handler at the press, before any drag begins (scroll views stop gliding).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

class EventSystem : public Component {
public:
    // The scene's event system, created (on an object named "EventSystem") when there is none.
    static EventSystem* Current();
    // The existing one, or null.
    static EventSystem* Find();

    // True when the pointer is over a raycast target of any canvas (for gameplay input, which
    // must ignore touches that land on the interface). A pointer released this frame still
    // counts until the next frame's events.
    static bool IsPointerOverUI(int pointerId = 0);

    // Distance in reference-canvas units (1920 high) a press must move to become a drag.
    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float referenceUnits) { dragThreshold_ = referenceUnits < 0 ? 0 : referenceUnits; }
    // The threshold in render-target pixels now.
    float DragThresholdPixels() const;

    // The object last pressed (text fields keep their focus while it is theirs).
    GameObject* Selected() const { return selected_.Get(); }
    void SetSelected(GameObject* object) { selected_.Reset(object); }

    // Handles this frame's input; the app runs it in the input phase of every frame.
    void Process();
    // Sends one pointer event through the whole chain (tests and scripts may call it directly).
    void HandlePointer(int pointerId, PointerPhase phase, Vec2 position);

    // The nearest object from `object` upwards with an enabled component implementing T.
    template <typename T>
    static GameObject* HandlerFor(GameObject* object);
    template <typename T>
    static T* HandlerComponent(GameObject* object);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Pointer {
        Vec2 position;
        Vec2 pressPosition;
        bool pressed = false;
        bool dragging = false;
        bool eligibleForClick = false;
        bool releasedThisFrame = false;
        bool overUI = false;
        Handle<GameObject> hover;  // hit object last seen
        Handle<GameObject> press;  // received the down (or the click handler when nothing took it)
        Handle<GameObject> clickTarget;
        Handle<GameObject> drag;
    };
    GameObject* RaycastObject(Vec2 pixel, bool& overUI);
    void UpdateHover(Pointer& p, GameObject* hit, PointerEventData& e);
    PointerEventData MakeData(int id, const Pointer& p, Vec2 delta, GameObject* hit) const;
    void Down(int id, Pointer& p, GameObject* hit, Vec2 position);
    void Move(int id, Pointer& p, GameObject* hit, Vec2 position);
    void Up(int id, Pointer& p, GameObject* hit, Vec2 position, bool cancelled);

    std::map<int, Pointer> pointers_;
    float dragThreshold_ = 20;
    Handle<GameObject> selected_;
    App::HookId hook_ = 0;
    App* hookApp_ = nullptr;
};

template <typename T>
T* EventSystem::HandlerComponent(GameObject* object) {
    for (GameObject* g = object; g; g = g->Parent()) {
        if (g->IsDestroyed() || !g->ActiveInHierarchy()) continue;
        for (auto& c : g->Components())
            if (!c->IsDestroyed() && c->IsActiveAndEnabled())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <typename T>
GameObject* EventSystem::HandlerFor(GameObject* object) {
    for (GameObject* g = object; g; g = g->Parent()) {
        if (g->IsDestroyed() || !g->ActiveInHierarchy()) continue;
        for (auto& c : g->Components())
            if (!c->IsDestroyed() && c->IsActiveAndEnabled() && dynamic_cast<T*>(c.get())) return g;
    }
    return nullptr;
}

}  // namespace engine::ui
