/*
 * Feeds mouse and finger input into a test UI and checks which object gets which event and in what
 * order. The hit tests ask Canvas::RaycastAll directly, while the others go through Down, Move, Up
 * and Tap and read the results from recorded logs, click counts or widget states. Positions are in
 * canvas units with y going up, and pointer 0 is the mouse, which keeps hovering after a release
 * while a finger leaves. The last tests cover objects destroyed during their own event and the way
 * groups allow or forbid use of a button.
 */
#include "tests/engine/ui/UiFixture.h"

#include <fmt/format.h>

#include <functional>

using namespace uitest;

namespace {

class EventSystemTest : public UiFixture {
protected:
    // What the topmost raycast target under a canvas point is called ("" for nothing).
    static std::string HitAt(Vec2 c) {
        RaycastHit hit;
        // Px turns the canvas point into the pixels that RaycastAll expects. The hit is read only
        // after a successful cast.
        return Canvas::RaycastAll(Px(c), hit) ? hit.object->Name() : std::string();
    }
};

TEST_F(EventSystemTest, TopmostTargetWinsBySiblingOrderChildrenAndSortOrder) {
    Canvas* low = NewCanvas(0, "low");
    // a covers 100 to 300 on both axes and b 200 to 400, so they overlap around (250, 250).
    GameObject* a = Box(low->gameObject(), "a", {0, 0}, {100, 100}, {200, 200});
    Box(low->gameObject(), "b", {0, 0}, {200, 200}, {200, 200});
    Box(a, "a.child", {0, 0}, {-50, -50}, {80, 80});  // pokes out of its parent, below b's area
    EXPECT_EQ(HitAt({150, 150}), "a");
    EXPECT_EQ(HitAt({250, 250}), "b");         // later sibling over the earlier one
    EXPECT_EQ(HitAt({60, 60}), "a.child");     // outside its parent, still a target
    // Moves a and its child above b, as later siblings are drawn and hit on top.
    a->SetAsLastSibling();
    EXPECT_EQ(HitAt({250, 250}), "a");
    EXPECT_EQ(HitAt({120, 120}), "a.child");   // a child is above its parent

    // A canvas with a higher sort order is above, even when made first.
    Canvas* high = NewCanvas(5, "high");
    Box(high->gameObject(), "top", {0, 0}, {0, 0}, {1000, 1000});
    EXPECT_EQ(HitAt({150, 150}), "top");
    // Below the order 0 of the other canvas, so the large box no longer covers a.
    high->SetSortOrder(-1);
    EXPECT_EQ(HitAt({150, 150}), "a");
    // Equal orders: the one enabled later is above.
    high->SetSortOrder(0);
    // Switching off and on makes this canvas the one enabled last, which decides between equal
    // orders.
    high->gameObject()->SetActive(false);
    high->gameObject()->SetActive(true);
    EXPECT_EQ(HitAt({150, 150}), "top");
}

TEST_F(EventSystemTest, GroupsMasksAndSwitchesDecideWhatCanBeHit) {
    Canvas* canvas = NewCanvas();
    // Covers the canvas behind the rest, so a hit that passes through the panel shows up as
    // "floor" and not as nothing.
    Box(canvas->gameObject(), "floor", {0, 0}, {0, 0}, {1080, 1920});
    GameObject* panel = Box(canvas->gameObject(), "panel", {0, 0}, {100, 100}, {400, 400});
    // Offsets count from the parent's corner, so inner covers 150 to 250. The point (160, 160) is
    // on both boxes and (300, 300) on the panel alone.
    GameObject* inner = Box(panel, "inner", {0, 0}, {50, 50}, {100, 100});
    auto* group = panel->AddComponent<CanvasGroup>();

    EXPECT_EQ(HitAt({160, 160}), "inner");
    // One switch on the panel's group lets events through the panel and the things inside it.
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(HitAt({160, 160}), "floor");
    EXPECT_EQ(HitAt({300, 300}), "floor");
    // A group that ignores its parents blocks again below itself.
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    // Frees just the inner box from the group above. The panel itself still lets events through.
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_EQ(HitAt({160, 160}), "inner");
    EXPECT_EQ(HitAt({300, 300}), "floor");
    group->SetBlocksRaycasts(true);

    // Graphics that are not raycast targets, disabled, or on inactive objects let events through.
    inner->GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(HitAt({160, 160}), "panel");
    panel->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(HitAt({160, 160}), "floor");
    panel->GetComponent<Image>()->SetEnabled(true);
    panel->SetActive(false);
    EXPECT_EQ(HitAt({160, 160}), "floor");
    panel->SetActive(true);

    // A mask cuts its children off outside its own rectangle.
    GameObject* sticking = Box(panel, "sticking", {0, 0}, {300, 300}, {300, 300});
    EXPECT_EQ(HitAt({550, 550}), "sticking");
    // The mask limits hits as well as drawing: what is cut off can't be touched.
    panel->AddComponent<RectMask>();
    EXPECT_EQ(HitAt({550, 550}), "floor");
    EXPECT_EQ(HitAt({450, 450}), "sticking");
    (void)sticking;
}

TEST_F(EventSystemTest, ClickNeedsReleaseOnTheSameTargetWithinTheDragThreshold) {
    Canvas* canvas = NewCanvas();
    std::vector<std::string> log;
    GameObject* a = Box(canvas->gameObject(), "a", {0, 0}, {100, 100}, {300, 300});
    GameObject* b = Box(canvas->gameObject(), "b", {0, 0}, {500, 100}, {300, 300});
    // The recorders write "name:event" into one shared log, so the order between two objects can
    // be checked too.
    a->AddComponent<Recorder>(&log, "a");
    b->AddComponent<Recorder>(&log, "b");

    // Threshold: 20 canvas units (10 pixels here). 15 units of wobble is still a click.
    Down({200, 200}, 1);
    Move({215, 200}, 1);
    Up({215, 200}, 1);
    // A finger has no hover of its own, so enter comes with the touch and exit with the lift,
    // after the click.
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:down", "a:up", "a:click", "a:exit"}));

    log.clear();
    Down({200, 200}, 1);
    Move({240, 200}, 1);  // 40 units: a drag, so no click even though it ends on a
    Up({240, 200}, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:down", "a:up", "a:exit"}));

    log.clear();
    Down({200, 200}, 1);
    // No Move comes before it, so the release itself carries the pointer over to b. The up still
    // goes to a, which took the press, and b gets nothing but enter and exit.
    Up({600, 200}, 1);  // released on another target: no click for either
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:down", "a:exit", "b:enter", "a:up", "b:exit"}));
}

TEST_F(EventSystemTest, MouseHoverSendsEnterAndExitAlongTheHierarchy) {
    Canvas* canvas = NewCanvas();
    std::vector<std::string> log;
    GameObject* parent = Box(canvas->gameObject(), "p", {0, 0}, {100, 100}, {400, 400});
    GameObject* child = Box(parent, "c", {0, 0}, {50, 50}, {100, 100});
    parent->AddComponent<Recorder>(&log, "p");
    child->AddComponent<Recorder>(&log, "c");
    Move({300, 300});
    // Going from parent to child sends the parent no exit, because the pointer is still within its
    // hierarchy.
    Move({160, 160});
    Move({300, 300});
    Move({900, 900});
    EXPECT_EQ(log, (std::vector<std::string>{"p:enter", "c:enter", "c:exit", "p:exit"}));
    // The mouse keeps hovering after a release; a finger leaves.
    log.clear();
    Tap({160, 160}, 0);
    // No exit follows the click, as the mouse stays where it is.
    EXPECT_EQ(log.back(), "c:click");
    // Each finger hovers on its own, and leaves when it lifts.
    log.clear();
    // Landing straight on the child enters both, the child first. The press and the click go to
    // the child and are not repeated on the parent.
    Tap({160, 160}, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"c:enter", "p:enter", "c:down", "c:up", "c:click", "c:exit", "p:exit"}));
}

TEST_F(EventSystemTest, DragOnAButtonInsideAScrollViewScrollsIt) {
    Canvas* canvas = NewCanvas();
    GameObject* view = Box(canvas->gameObject(), "view", {0, 0}, {100, 100}, {800, 800});
    auto* scroll = view->AddComponent<ScrollRect>();
    view->AddComponent<RectMask>();
    GameObject* content = CreateUIObject("content", view);
    auto* crt = content->GetComponent<RectTransform>();
    // Hangs the content from the top edge of the view at full width. At 3000 units against a view
    // of 800 there is plenty left to scroll.
    crt->SetAnchors({0, 1}, {1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, 3000});
    scroll->SetContent(crt);
    scroll->SetHorizontal(false);
    // Without inertia the content stands still after the release, so the positions of the later
    // taps can be worked out.
    scroll->SetInertia(false);
    // The top of the view is at 900, so the button starts at 700 and reaches down to 550. The
    // press at 620 is inside it.
    GameObject* buttonObject = Box(content, "button", {0.5f, 1}, {0, -200}, {400, 150});
    auto* button = buttonObject->AddComponent<Button>();
    int clicks = 0;
    button->OnClick().Add([&] { ++clicks; });

    Step();
    Down({500, 620});
    EXPECT_TRUE(button->IsPressed());
    // Ten moves of 30 make 300 units upward, far past the drag threshold.
    for (int i = 1; i <= 10; ++i) Move({500, 620.0f + 30 * i});
    // The button let go when the drag began; the content followed the finger.
    EXPECT_FALSE(button->IsPressed());
    EXPECT_NEAR(crt->AnchoredPosition().y, 300, 0.5f);
    Up({500, 920});
    // The release ends a scroll, so it must not count as a click even though the button moved
    // along with the finger.
    EXPECT_EQ(clicks, 0);

    // A plain tap still clicks it, where it is now: 300 higher, its top cut off by the mask.
    Tap({500, 950});
    EXPECT_EQ(clicks, 0);
    Tap({500, 870});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ButtonsRespectInteractableFromCodeAndFromGroups) {
    Canvas* canvas = NewCanvas();
    GameObject* g = Box(canvas->gameObject(), "button", {0, 0}, {100, 100}, {300, 300});
    auto* button = g->AddComponent<Button>();
    int clicks = 0;
    button->OnClick().Add([&] { ++clicks; });

    // Click returns whether the button accepted it, so code can tell a refused click from one that
    // ran.
    EXPECT_TRUE(button->Click());  // no pointer needed
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    EXPECT_FALSE(button->Click());
    Tap({200, 200});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);

    // The group sits on the canvas object, an ancestor of the button. It overrides the button's
    // own setting, which is still true.
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    EXPECT_FALSE(button->Click());
    Tap({200, 200});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->CurrentState(), Selectable::State::Disabled);
    group->SetInteractable(true);
    // Allowing the group again is enough. The button itself needs no change.
    Tap({200, 200});
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, PressFeedbackTintsAndScalesWhilePressed) {
    Canvas* canvas = NewCanvas();
    GameObject* g = Box(canvas->gameObject(), "button", {0, 0}, {100, 100}, {300, 300});
    auto* button = g->AddComponent<Button>();
    button->SetPressScale(0.9f);
    Graphic* image = g->GetComponent<Image>();
    Down({200, 200});
    // Gives the tint and scale a few frames to reach their pressed values.
    Step(10);
    EXPECT_EQ(image->Tint(), button->Colors().pressed);
    EXPECT_NEAR(g->transform().LocalScale().x, 0.9f, 1e-4f);
    Up({200, 200});
    Step(10);
    EXPECT_NEAR(g->transform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(image->Tint(), button->Colors().highlighted);  // the mouse still hovers
}

TEST_F(EventSystemTest, TogglesInAGroupKeepExactlyOneOn) {
    Canvas* canvas = NewCanvas();
    GameObject* holder = CreateUIObject("group", canvas->gameObject());
    auto* group = holder->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        // The boxes start at x = 100, 300 and 500 and are 150 wide, so the taps at (520, 170) land
        // on the third.
        GameObject* g = Box(canvas->gameObject(), fmt::format("t{}", i), {0, 0}, {100.0f + 200 * i, 100}, {150, 150});
        GameObject* mark = Box(g, "check", {0.5f, 0.5f}, {0, 0}, {50, 50});
        auto* t = g->AddComponent<Toggle>();
        t->SetCheckGraphic(mark->GetComponent<Image>());
        // Sets the first choice silently and before the listener is added, so the log starts
        // empty.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        // The index is copied since it changes with the loop, while the log is shared.
        t->OnValueChanged().Add([&log, i](bool on) {
            std::string entry = std::to_string(i);
            entry += on ? '+' : '-';
            log.push_back(entry);
        });
        toggles.push_back(t);
    }
    EXPECT_TRUE(toggles[0]->CheckGraphic()->Enabled());
    EXPECT_FALSE(toggles[1]->CheckGraphic()->Enabled());
    Tap({520, 170});  // the third
    EXPECT_EQ(log, (std::vector<std::string>{"0-", "2+"}));  // the old choice lets go first
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_FALSE(toggles[0]->CheckGraphic()->Enabled());
    log.clear();
    // Without AllowSwitchOff, tapping the active toggle changes nothing and sends no event.
    Tap({520, 170});  // the one that is on stays on
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(toggles[2]->IsOn());
    // Now the active toggle may be turned off, which leaves the group with none chosen.
    group->SetAllowSwitchOff(true);
    Tap({520, 170});
    EXPECT_EQ(log, (std::vector<std::string>{"2-"}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(EventSystemTest, IsPointerOverUIReportsTouchesOnTargets) {
    Canvas* canvas = NewCanvas();
    // Anchored to the top edge, the bar covers heights 1720 to 1920 of the canvas.
    Box(canvas->gameObject(), "bar", {0, 1}, {0, 0}, {1080, 200});
    Down({500, 1800}, 1);
    EXPECT_TRUE(EventSystem::IsPointerOverUI(1));
    Up({500, 1800}, 1);
    EXPECT_TRUE(EventSystem::IsPointerOverUI(1)) << "still counts in the frame of its release";
    // The next frame forgets the released finger.
    Step();
    EXPECT_FALSE(EventSystem::IsPointerOverUI(1));
    Down({500, 500}, 2);
    // The canvas covers this point as well, but there is no raycast target on it, so the touch is
    // free for the game.
    EXPECT_FALSE(EventSystem::IsPointerOverUI(2));
    Up({500, 500}, 2);
}

TEST_F(EventSystemTest, HandlersMayDestroyWhatTheyAreCalledOn) {
    Canvas* canvas = NewCanvas();
    GameObject* g = Box(canvas->gameObject(), "button", {0, 0}, {100, 100}, {300, 300});
    auto* button = g->AddComponent<Button>();
    int clicks = 0;
    button->OnClick().Add([&] {
        ++clicks;
        // Destroys the button at once, in the middle of its own click. The event system still has
        // the rest of the release to handle and must not use the object after this.
        g->GetScene().DestroyImmediate(g);
    });
    Tap({200, 200});
    EXPECT_EQ(clicks, 1);
    // Nothing is left under the point, so the second tap finds no target and the count stays.
    Tap({200, 200});
    EXPECT_EQ(clicks, 1);
}

// Whether a button may be used follows every change to the groups over it, asked one after
// another on the same button.
TEST_F(EventSystemTest, InteractableFollowsEachChangeToTheGroupsAbove) {
    Canvas* canvas = NewCanvas();
    GameObject* outer = Box(canvas->gameObject(), "outer", {0, 0}, {0, 0}, {600, 600}, false);
    GameObject* inner = Box(outer, "inner", {0, 0}, {0, 0}, {500, 500}, false);
    auto* button = Box(inner, "button", {0, 0}, {0, 0}, {100, 100})->AddComponent<Button>();
    auto* outerGroup = outer->AddComponent<CanvasGroup>();
    // Filled in by one of the changes below and used by later ones, which is why the lambdas
    // capture it by reference.
    CanvasGroup* innerGroup = nullptr;
    struct Change {
        const char* name;
        std::function<void()> change;
        bool interactable;
    };
    // The changes build on each other and must run in this order. A disabled or destroyed group
    // counts as not there, and a group that ignores its parents shields the button from the outer
    // one. Moving the button to another parent has to count at once too.
    const Change changes[] = {
        {"both allowed", [] {}, true},
        {"outer group forbids", [&] { outerGroup->SetInteractable(false); }, false},
        {"outer group switched off", [&] { outerGroup->SetEnabled(false); }, true},
        {"outer group switched on", [&] { outerGroup->SetEnabled(true); }, false},
        {"inner group ignores its parents", [&] {
             innerGroup = inner->AddComponent<CanvasGroup>();
             innerGroup->SetIgnoreParentGroups(true);
         }, true},
        {"inner group heeds its parents", [&] { innerGroup->SetIgnoreParentGroups(false); }, false},
        {"inner group destroyed, outer allows again", [&] {
             inner->GetScene().DestroyImmediate(innerGroup);
             outerGroup->SetInteractable(true);
         }, true},
        {"outer group forbids once more", [&] { outerGroup->SetInteractable(false); }, false},
        {"button moved out of the outer group", [&] { button->gameObject()->SetParent(canvas->gameObject()); }, true},
        {"button moved back in", [&] { button->gameObject()->SetParent(inner); }, false},
        {"outer group destroyed", [&] { outer->GetScene().DestroyImmediate(outerGroup); }, true},
    };
    for (const Change& step : changes) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(button->IsInteractable(), step.interactable);
        // The button's own answer must match one worked out from its place in the hierarchy, so an
        // answer kept from before a change would be noticed.
        EXPECT_EQ(button->IsInteractable(), CanvasGroup::InteractableAt(button->gameObject()));
    }
}

}  // namespace
