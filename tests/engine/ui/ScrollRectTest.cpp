/*
 * Checks how scrolled content behaves at its limits, after a release and when it is positioned
 * from code. Build sets up a vertical scroller whose content hangs from the top of the view, so
 * one number, read by Top, tells how far it has scrolled. The tests drag with the fixture's
 * pointer helpers, which step a frame per event, then step further frames to watch the glide or
 * the spring.
 */
#include "tests/engine/ui/UiFixture.h"

#include <cmath>

using namespace uitest;

namespace {

class ScrollRectTest : public UiFixture {
protected:
    // A 600 x 800 view at (240, 560) with a content 600 x `length` hanging from its top.
    void Build(float length, ScrollRect::Movement movement, bool inertia) {
        Canvas* canvas = NewCanvas();
        view = Box(canvas->gameObject(), "view", {0, 0}, {240, 560}, {600, 800});
        view->AddComponent<RectMask>();
        scroll = view->AddComponent<ScrollRect>();
        content = CreateUIObject("content", view)->GetComponent<RectTransform>();
        // Anchored along the parent's top edge with the pivot there as well, the content has an
        // anchored y of 0 at the top and length - 800 at the bottom. For a length of 2000 the
        // limit is 1200.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, length});
        scroll->SetContent(content);
        scroll->SetMovementType(movement);
        scroll->SetInertia(inertia);
        Step();
    }
    float Top() const { return content->AnchoredPosition().y; }

    GameObject* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, ClampedContentNeverLeavesTheView) {
    Build(2000, ScrollRect::Movement::Clamped, true);
    // Pull the top edge down (past its limit), then fling it far up (past the bottom limit).
    Down({540, 900});
    for (int i = 1; i <= 10; ++i) {
        Move({540, 900.0f - 40 * i});
        EXPECT_GE(Top(), -0.01f);
    }
    Up({540, 500});
    // The finger travels 750 of the 1200 units in three moves, so the glide has to cover what is
    // left.
    Drag({540, 600}, {540, 1350}, 3);
    for (int i = 0; i < 120; ++i) {
        EXPECT_GE(Top(), -0.01f);
        EXPECT_LE(Top(), 1200.01f);
        Step();
    }
    EXPECT_NEAR(Top(), 1200, 0.01f);  // the fling ran into the end and stayed there
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4f);
}

TEST_F(ScrollRectTest, ElasticContentStretchesLessThanTheFingerAndSpringsBack) {
    Build(2000, ScrollRect::Movement::Elastic, true);
    Down({540, 900});
    for (int i = 1; i <= 10; ++i) Move({540, 900.0f - 30 * i});
    // The finger went 300 down past the top; the content follows only part of the way.
    EXPECT_LT(Top(), -50);
    // A value near -300 would mean that the content followed the finger without resistance.
    EXPECT_GT(Top(), -300);
    Up({540, 600});
    for (int i = 0; i < 60; ++i) {
        Step();
        EXPECT_LE(Top(), 0.01f) << "springs back without overshooting the edge";
    }
    EXPECT_NEAR(Top(), 0, 0.5f);
    Step(30);
    EXPECT_EQ(scroll->Velocity(), (Vec2{0, 0}));
}

TEST_F(ScrollRectTest, InertiaGlidesAfterAFlickAndComesToRest) {
    // The content is long enough that neither end is reached, so the glide slows down by itself
    // and not at an edge.
    Build(100000, ScrollRect::Movement::Elastic, true);
    Drag({540, 700}, {540, 1000}, 5);
    float released = Top();
    // The finger moved 60 units a frame, or 3600 a second; the bound is loose on purpose of
    // tolerance, not a tuned speed.
    EXPECT_GT(scroll->Velocity().y, 500);
    Step(10);
    EXPECT_GT(Top(), released + 20) << "keeps moving after the finger lifts";
    Step(600);
    EXPECT_EQ(scroll->Velocity(), (Vec2{0, 0}));
    float rest = Top();
    Step(30);
    EXPECT_EQ(Top(), rest);

    // Without inertia it stops at once; StopMovement stops a glide.
    scroll->SetInertia(false);
    Drag({540, 700}, {540, 1000}, 5);
    // Read after the release frame, so later movement could only be a glide.
    rest = Top();
    Step(10);
    EXPECT_EQ(Top(), rest);
    scroll->SetInertia(true);
    Drag({540, 700}, {540, 1000}, 5);
    scroll->StopMovement();
    rest = Top();
    Step(10);
    EXPECT_EQ(Top(), rest);
}

TEST_F(ScrollRectTest, NormalisedPositionRoundTripsAndReportsChanges) {
    Build(2000, ScrollRect::Movement::Elastic, true);
    std::vector<Vec2> reported;
    scroll->OnValueChanged().Add([&](Vec2 p) { reported.push_back(p); });
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4f);  // starts at the top
    for (float v : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        scroll->SetVerticalNormalizedPosition(v);
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), v, 1e-4f);
        // 1 is the top and 0 the bottom: 0.25 gives 0.75 * 1200 = 900. No frame is stepped, so the
        // setter moves the content directly.
        EXPECT_NEAR(Top(), (1 - v) * 1200, 0.01f);
    }
    scroll->SetVerticalNormalizedPosition(0.5f);
    Step();
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back().y, 0.5f, 1e-4f);
    // The count is taken after the change has been reported; three idle frames must add nothing.
    size_t n = reported.size();
    Step(3);
    EXPECT_EQ(reported.size(), n) << "no change, no event";
}

TEST_F(ScrollRectTest, HorizontalNormalisedPositionRoundTrips) {
    Canvas* canvas = NewCanvas();
    GameObject* v = Box(canvas->gameObject(), "view", {0, 0}, {0, 0}, {500, 300});
    auto* s = v->AddComponent<ScrollRect>();
    auto* c = Box(v, "content", {0, 0}, {0, 0}, {2500, 300}, false)->GetComponent<RectTransform>();
    s->SetContent(c);
    s->SetVertical(false);
    for (float x : {0.0f, 0.3f, 1.0f}) {
        s->SetHorizontalNormalizedPosition(x);
        EXPECT_NEAR(s->HorizontalNormalizedPosition(), x, 1e-4f);
        // The content is 2000 wider than the view. Here 0 is the left end and the content moves to
        // negative x: 0.3 gives -600.
        EXPECT_NEAR(c->AnchoredPosition().x, -2000 * x, 0.01f);
    }
}

}  // namespace
