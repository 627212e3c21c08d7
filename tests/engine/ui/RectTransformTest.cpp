/*
 * Checks where rectangles land, on the canvas and in pixels, for given anchors, pivots, positions
 * and size deltas. A table feeds one parameterised test; the other tests build a small tree on a
 * new canvas, change an input and read the result back. The canvas numbers rest on the fixture's
 * 540 x 960 target, except where a test resizes the screen. No test here steps a frame, so the
 * getters have to reflect a setter at once.
 */
#include "tests/engine/ui/UiFixture.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace uitest;

namespace {

// The size is the anchor span plus sizeDelta, and the pivot goes to its own fraction of the way
// along the anchor span, plus position. For "stretch inset" the size is 1080 - 40 by 1920 - 60 =
// 1040 x 1860, the pivot sits at (540 - 10, 960 - 10) = (530, 950), and half the size back from
// there is the corner (10, 20).
struct AnchorCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect want;  // canvas units, lower-left corner
};

// The parent is the whole 1080 x 1920 canvas.
const AnchorCase kCases[] = {
    {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
    {"stretch inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, {10, 20, 1040, 1860}},
    {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {50, -60}, {200, 100}, {50, 1760, 200, 100}},
    {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50}, {970, 10, 100, 50}},
    {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200}, {390, 860, 300, 200}},
    {"centre anchor, lower-left pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}, {540, 960, 100, 100}},
    {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-100, 150}, {50, 1750, 980, 150}},
    {"right half, pivot right", {0.5f, 0}, {1, 1}, {1, 0.5f}, {-5, 0}, {0, -100}, {535, 50, 540, 1820}},
};

// Each row runs as its own test with a new App and canvas, so objects from one row can't disturb
// another.
class AnchorTable : public UiFixture, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTable, PlacesTheRectangleInCanvasAndPixelSpace) {
    const AnchorCase& c = GetParam();
    Canvas* canvas = NewCanvas();
    GameObject* g = CreateUIObject("box", canvas->gameObject());
    auto* rt = g->GetComponent<RectTransform>();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetAnchoredPosition(c.position);
    rt->SetSizeDelta(c.sizeDelta);
    // CanvasRect has y growing up from the bottom, PixelRect down from the top, so the pixel y
    // comes from the upper edge. The "top-left corner" row ends at y = 1860, which gives the pixel
    // rectangle (25, 30, 100, 50).
    ExpectRectNear(rt->CanvasRect(), c.want);
    // 540 x 960 pixels: half the canvas, y from the top.
    ExpectRectNear(rt->PixelRect(), {c.want.x / 2, (1920 - c.want.YMax()) / 2, c.want.w / 2, c.want.h / 2});
    // The transform carries the pivot in canvas units.
    Vec2 pivotAt{c.want.x + c.want.w * c.pivot.x, c.want.y + c.want.h * c.pivot.y};
    // In that same row the pivot (0, 1) puts the transform at (50, 1860), not at the rectangle's
    // lower-left corner.
    EXPECT_NEAR(g->transform().Position().x, pivotAt.x, 0.01f);
    EXPECT_NEAR(g->transform().Position().y, pivotAt.y, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnchorTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             // gtest accepts letters, digits and underscores in these names and
                             // needs them unique: "top-left corner" becomes "top_left_corner", so
                             // rows that differ only in punctuation would clash.
                             std::string n = info.param.name;
                             // isalnum is undefined for negative char values, hence the cast.
                             for (auto& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

using RectTransformTest = UiFixture;

// The offsets are the distances from the anchorMin point to the lower-left corner and from the
// anchorMax point to the upper-right one. The anchor points are (216, 192) and (864, 960), so the
// corners land at (226, 212) and (834, 1000).
TEST_F(RectTransformTest, OffsetsAreDerivedAndSettableWithoutMovingTheOtherEdge) {
    Canvas* canvas = NewCanvas();
    auto* rt = CreateUIObject("box", canvas->gameObject())->GetComponent<RectTransform>();
    rt->SetAnchors({0.2f, 0.1f}, {0.8f, 0.5f});
    // With the pivot off centre and different in x and y, an offset setter must work out the
    // position per axis. The two offsets below amount to a size delta of (-40, 20) and an anchored
    // position of (0, 35).
    rt->SetPivot({0.25f, 0.75f});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, 40});
    EXPECT_EQ(rt->OffsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(rt->OffsetMax(), (Vec2{-30, 40}));
    // Anchors span 648 x 768 from (216, 192).
    ExpectRectNear(rt->CanvasRect(), {226, 212, 648 - 40, 768 + 20});
    // The upper-right corner stays at (834, 1000) while the lower-left goes to (216, 192), so the
    // size grows from 608 x 788 to 618 x 808.
    rt->SetOffsetMin({0, 0});
    ExpectRectNear(rt->CanvasRect(), {216, 192, 648 - 30, 768 + 40});
    EXPECT_EQ(rt->OffsetMax(), (Vec2{-30, 40}));
}

TEST_F(RectTransformTest, NestedRectanglesFollowTheirParent) {
    Canvas* canvas = NewCanvas();
    GameObject* parent = Box(canvas->gameObject(), "parent", {0.5f, 0.5f}, {0, 0}, {400, 400});
    auto* child = CreateUIObject("child", parent)->GetComponent<RectTransform>();
    child->SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
    child->SetSizeDelta({0, 0});
    // The parent covers x 340 to 740 and y 760 to 1160; the child takes the middle half of each.
    ExpectRectNear(child->CanvasRect(), {440, 860, 200, 200});
    // Resizing the parent moves and resizes the stretched child.
    parent->GetComponent<RectTransform>()->SetSizeDelta({800, 400});
    // The parent now spans x 140 to 940, so its middle half is 340 to 740. In y nothing changed.
    ExpectRectNear(child->CanvasRect(), {340, 860, 400, 200});
    EXPECT_NEAR(child->gameObject()->transform().Position().x, 540, 0.01f);
}

TEST_F(RectTransformTest, ParentScaleAndRotationReachTheChildren) {
    Canvas* canvas = NewCanvas();
    GameObject* parent = Box(canvas->gameObject(), "parent", {0.5f, 0.5f}, {0, 0}, {400, 400});
    parent->transform().SetLocalScale(2.0f);
    // Scaled by 2 about its centre, the parent's top-left corner is at (140, 1360). The child's
    // offset and size double too: its top-left corner is (160, 1340) and its side 100.
    GameObject* child = Box(parent, "child", {0, 1}, {10, -10}, {50, 50});
    ExpectRectNear(child->GetComponent<RectTransform>()->CanvasRect(), {160, 1240, 100, 100});

    // A quarter turn: the bounds turn with it, and hit tests use the turned shape.
    parent->transform().SetLocalScale(1.0f);
    GameObject* bar = Box(canvas->gameObject(), "bar", {0.5f, 0.5f}, {0, 0}, {400, 40});
    // The bar turns about its pivot, the canvas centre, so 340 to 740 by 940 to 980 becomes 520 to
    // 560 by 760 to 1160.
    bar->transform().SetLocalRotation(90);
    auto* rt = bar->GetComponent<RectTransform>();
    ExpectRectNear(rt->CanvasRect(), {520, 760, 40, 400});
    EXPECT_TRUE(rt->ContainsPixel(Px({540, 1100})));
    // This point lies inside the bar as it was before the turn, so a hit test that ignored
    // rotation would fail here.
    EXPECT_FALSE(rt->ContainsPixel(Px({700, 960})));
}

TEST_F(RectTransformTest, MovesThroughTheTransformShiftTheAnchoredPosition) {
    Canvas* canvas = NewCanvas();
    GameObject* g = Box(canvas->gameObject(), "box", {0, 0}, {100, 100}, {50, 50});
    auto* rt = g->GetComponent<RectTransform>();
    // The transform and the anchored position describe one placement: a shift written to the first
    // must show in the second, or the next layout would put the box back at (100, 100).
    g->transform().SetLocalPosition(g->transform().LocalPosition() + Vec2{30, -20});
    EXPECT_EQ(rt->AnchoredPosition(), (Vec2{130, 80}));
    // And a later layout change keeps that move.
    rt->SetSizeDelta({60, 60});
    ExpectRectNear(rt->CanvasRect(), {130, 80, 60, 60});
}

TEST_F(RectTransformTest, CanvasScaleFollowsTheHeightByDefault) {
    // The scale blends w / 1080 and h / 1920 as a geometric mean, with match as the weight of the
    // height. In the last row the ratios are 1 and 0.5, so the scale is sqrt(0.5), about 0.707,
    // and the canvas is the window divided by that, about 1527 x 1358.
    struct Case {
        int w, h;
        float match;
        float scale;
        Vec2 size;
    };
    const Case cases[] = {
        {540, 960, 1, 0.5f, {1080, 1920}},
        {1080, 1920, 1, 1.0f, {1080, 1920}},
        {720, 1280, 1, 2.0f / 3.0f, {1080, 1920}},
        {960, 960, 1, 0.5f, {1920, 1920}},    // a square window shows more canvas to the sides
        {960, 960, 0, 960.0f / 1080.0f, {1080, 1080}},
        {1080, 960, 0.5f, std::sqrt(1.0f * 0.5f), {1080 / std::sqrt(0.5f), 960 / std::sqrt(0.5f)}},
    };
    Canvas* canvas = NewCanvas();
    for (const Case& c : cases) {
        // The screen size is shared by the whole process; the fixture's TearDown puts 540 x 960
        // back.
        Screen::SetSize(c.w, c.h);
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
        EXPECT_NEAR(canvas->Size().x, c.size.x, 0.05f);
        EXPECT_NEAR(canvas->Size().y, c.size.y, 0.05f);
        EXPECT_EQ(canvas->PixelSize(), (Vec2{float(c.w), float(c.h)}));
    }
}

TEST_F(RectTransformTest, PixelAndCanvasConversionsAreInverse) {
    Canvas* canvas = NewCanvas();
    Vec2 p = canvas->CanvasToPixel({100, 200});
    // x is 100 * 0.5 and y is (1920 - 200) * 0.5, because pixels count from the top.
    EXPECT_EQ(p, (Vec2{50, 860}));
    EXPECT_EQ(canvas->PixelToCanvas(p), (Vec2{100, 200}));
    auto* rt = Box(canvas->gameObject(), "box", {0, 0}, {100, 200}, {80, 40})->GetComponent<RectTransform>();
    Vec2 local;
    // The box's pivot is its lower-left corner at (100, 200), so the canvas point (140, 220) is
    // (40, 20) in local units.
    ASSERT_TRUE(rt->PixelToLocal(Px({140, 220}), local));
    EXPECT_NEAR(local.x, 40, 1e-3f);
    EXPECT_NEAR(local.y, 20, 1e-3f);
}

// Each level's matrix is its parent's times its own placement (a canvas's root: its position
// alone). Worked out for a whole chain at once it must match that exactly, on a canvas and in a
// tree of its own, whatever the anchors, pivots, turns and scales on the way.
TEST_F(RectTransformTest, CanvasMatrixIsEachLevelsPlacementOverItsParents) {
    // The slow reference: it recurses to the root and multiplies on the way back. It is a
    // std::function because the lambda has to call itself by name.
    std::function<Affine2D(const RectTransform&)> byLevel = [&](const RectTransform& rt) {
        const GameObject* g = rt.gameObject();
        RectTransform* parent = rt.ParentRect();
        // A root canvas ends the recursion and contributes neither rotation nor scale, so the 10
        // degree turn given to the root below must have no effect there, but must count for the
        // free root.
        if (g->GetComponent<Canvas>() && g->GetComponent<Canvas>()->IsRootCanvas())
            return Affine2D::Compose(rt.LocalPosition(), 0, {1, 1});
        const Transform& t = g->transform();
        Affine2D local = Affine2D::Compose(rt.LocalPosition(), t.LocalRotation(), t.LocalScale());
        return parent ? byLevel(*parent) * local : local;
    };
    struct Level {
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        float degrees;
        Vec2 scale;
    };
    // Uneven scales above turned children produce shear, and the -1 scale mirrors, so all four
    // linear entries of the matrix matter.
    const Level levels[] = {
        {{0.1f, 0.2f}, {0.9f, 0.7f}, {0.3f, 0.6f}, {12.5f, -7.25f}, {-30, 40}, 17, {1.5f, 0.75f}},
        {{0, 1}, {0, 1}, {0, 1}, {33, -21}, {300, 260}, -33, {1, 1}},
        {{0.5f, 0}, {1, 1}, {1, 0.5f}, {-5, 3}, {10, -20}, 90, {0.5f, 2}},
        {{0.25f, 0.25f}, {0.75f, 0.75f}, {0.5f, 0.5f}, {1.125f, 2.375f}, {7, 9}, 0, {-1, 1}},
        {{0, 0}, {1, 1}, {0.2f, 0.8f}, {0, 0}, {-3, -3}, 45, {1.25f, 1.25f}},
    };
    for (bool onCanvas : {true, false}) {
        SCOPED_TRACE(onCanvas ? "on a canvas" : "without a canvas");
        GameObject* g = onCanvas ? NewCanvas()->gameObject() : CreateUIObject("free root");
        g->transform().SetLocalRotation(10);
        std::vector<RectTransform*> chain;
        for (const Level& l : levels) {
            g = CreateUIObject("level", g);
            auto* rt = g->GetComponent<RectTransform>();
            rt->SetAnchors(l.anchorMin, l.anchorMax);
            rt->SetPivot(l.pivot);
            rt->SetSizeDelta(l.sizeDelta);
            rt->SetAnchoredPosition(l.position);
            g->transform().SetLocalRotation(l.degrees);
            g->transform().SetLocalScale(l.scale);
            chain.push_back(rt);
        }
        for (size_t i = 0; i < chain.size(); ++i) {
            SCOPED_TRACE(i);
            Affine2D got = chain[i]->LocalToCanvasMatrix(), want = byLevel(*chain[i]);
            // Equality is meant, not nearness. Float products depend on the order of operations,
            // so the chained calculation has to multiply in the same order as byLevel.
            EXPECT_EQ(got.a, want.a);
            EXPECT_EQ(got.b, want.b);
            EXPECT_EQ(got.c, want.c);
            EXPECT_EQ(got.d, want.d);
            EXPECT_EQ(got.tx, want.tx);
            EXPECT_EQ(got.ty, want.ty);
        }
    }
}

}  // namespace
