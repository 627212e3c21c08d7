// The radial layout group and the canvas that follows the device's shape.

#include "tests/framework/widgets/WidgetFixture.h"

#include "framework/widgets/CanvasFollowDevice.h"
#include "framework/widgets/RadialLayoutGroup.h"

#include "engine/ui/Layout.h"

#include <vector>

namespace widgettest {
namespace {

using game::CanvasFollowDevice;
using game::RadialLayoutGroup;
using game::ResolutionInfor;
using Mode = RadialLayoutGroup::RadialLayoutAligmentMode;

// Each test builds a small widget tree on a canvas, sets component properties and reads the
// resulting geometry back. The radial tests set the group's properties through its setters, run a
// canvas layout pass where they want one, and turn child positions back into angles to compare
// with a table. The canvas tests fix the screen size first, assemble an inactive holder, then
// activate it so the component meets its finished settings, and read the canvas's match value. The
// screen size is global, so every canvas case sets its own before building anything.
class RadialLayoutTest : public WidgetFixture {
protected:
    // Children start with a top-left anchor and pivot on purpose, so that finding them centred
    // later proves the group rewrote both. They exist before the group component is added.
    RadialLayoutGroup* MakeGroup(int children, Vec2 size = {300, 300}) {
        GameObject* g = Box("Radial", {}, size);
        for (int i = 0; i < children; ++i) {
            GameObject* c = Box("Child" + std::to_string(i), {0, 0}, {40, 40}, g, {0, 1});
            engine::ui::RectOf(c)->SetPivot({0, 1});
        }
        return g->AddComponent<RadialLayoutGroup>();
    }
    // Angle in degrees of each active child on the ellipse, read from its local position.
    static std::vector<float> Angles(RadialLayoutGroup* group) {
        std::vector<float> out;
        GameObject* g = group->gameObject();
        for (size_t i = 0; i < g->ChildCount(); ++i) {
            GameObject* c = g->Child(i);
            // Only inactive children are skipped; one that ignores layout would still be reported
            // here.
            if (!c->ActiveSelf()) continue;
            Vec2 p = engine::ui::RectOf(c)->LocalPosition();
            // Dividing by the radii undoes the ellipse before the angle is taken. With radii 150
            // and 50 a child at 45 degrees sits near (106, 35.4); scaled that is (0.707, 0.707),
            // which reads 45, while the raw position would read about 18. Both radii must be
            // non-zero. The result lies between -180 and 180, so 225 comes back as -135.
            out.push_back(std::atan2(p.y / group->RadiusY(), p.x / group->RadiusX()) * engine::kRad2Deg);
        }
        return out;
    }
    static void ExpectAngles(const std::vector<float>& got, const std::vector<float>& want) {
        // A fatal assertion leaves only this helper, which is enough to keep the loop below inside
        // both vectors; the calling test carries on.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            // Compares angles modulo a full turn: got -135 against want 225 gives -360 + 540 =
            // 180, then 180 - 180 = 0. The added 540 keeps the left side of fmod from going
            // negative as long as the raw difference is at least -540, which holds for wanted
            // angles up to 360.
            float d = std::fmod(got[i] - want[i] + 540.0f, 360.0f) - 180.0f;
            EXPECT_NEAR(d, 0, 0.01f) << "child " << i << ": " << got[i] << " against " << want[i];
        }
    }
};

TEST_F(RadialLayoutTest, PlacesChildrenByModeAndDirection) {
    struct Row {
        const char* name;
        Mode mode;
        bool clockwise;
        int children;
        float start, distance, minAngle, maxAngle;
        std::vector<float> angles;
    };
    // Auto centres the children on the start angle: three at 30 degrees round 90 give 60, 90, 120,
    // and four at 20 round 0 begin at 0 - 1.5 * 20 = -30. Manual divides the span by one less than
    // the child count, so five over 360 step by 90 from 45 and the last lands on the first.
    // Clockwise turns the order round, and a lone child sits at the start angle in both modes.
    const Row rows[] = {
        {"auto centred", Mode::Auto, false, 3, 90, 30, 0, 0, {60, 90, 120}},
        {"auto clockwise", Mode::Auto, true, 3, 90, 30, 0, 0, {120, 90, 60}},
        {"auto even count", Mode::Auto, false, 4, 0, 20, 0, 0, {-30, -10, 10, 30}},
        {"manual spread", Mode::Manually, false, 3, 0, 0, 0, 180, {0, 90, 180}},
        {"manual clockwise", Mode::Manually, true, 3, 0, 0, 0, 180, {0, -90, -180}},
        {"manual from start", Mode::Manually, false, 5, 45, 0, 0, 360, {45, 135, 225, 315, 45}},
        {"auto single", Mode::Auto, true, 1, 70, 30, 0, 0, {70}},
        {"manual single", Mode::Manually, false, 1, 70, 0, 0, 180, {70}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        RadialLayoutGroup* group = MakeGroup(r.children);
        group->SetAlignmentMode(r.mode);
        group->SetIsClockwise(r.clockwise);
        group->SetStartAngle(r.start);
        group->SetDistanceAngle(r.distance);
        group->SetMinAngle(r.minAngle);
        group->SetMaxAngle(r.maxAngle);
        canvas_->UpdateLayout();
        ExpectAngles(Angles(group), r.angles);
        for (size_t i = 0; i < group->gameObject()->ChildCount(); ++i) {
            auto* rt = engine::ui::RectOf(group->gameObject()->Child(i));
            EXPECT_EQ(rt->Pivot(), (Vec2{0.5f, 0.5f}));
            EXPECT_EQ(rt->AnchorMin(), (Vec2{0.5f, 0.5f}));
            EXPECT_EQ(rt->AnchorMax(), (Vec2{0.5f, 0.5f}));
        }
        // Removed at once so that the next row lays out on a canvas without this group.
        group->gameObject()->GetScene().DestroyImmediate(group->gameObject());
    }
}

TEST_F(RadialLayoutTest, RadiiComeFromTheRectangleOrSizeIt) {
    RadialLayoutGroup* group = MakeGroup(1, {300, 100});
    // A lone child sits at the start angle, so at 0 degrees its x is the horizontal radius and its
    // y is zero.
    group->SetStartAngle(0);
    canvas_->UpdateLayout();
    EXPECT_FLOAT_EQ(group->RadiusX(), 150);
    EXPECT_FLOAT_EQ(group->RadiusY(), 50);
    Vec2 p = engine::ui::RectOf(group->gameObject()->Child(0))->LocalPosition();
    EXPECT_NEAR(p.x, 150, 0.01f);
    EXPECT_NEAR(p.y, 0, 0.01f);

    // Off, the radii follow the rectangle; on, the rectangle follows the radii.
    group->SetUseCustomRadius(true);
    group->SetRadiusX(80);
    group->SetRadiusY(40);
    canvas_->UpdateLayout();
    // With custom radii the rectangle becomes twice each radius: 80 and 40 give 160 by 80.
    Vec2 size = engine::ui::RectOf(group->gameObject())->Size();
    EXPECT_FLOAT_EQ(size.x, 160);
    EXPECT_FLOAT_EQ(size.y, 80);
    group->SetStartAngle(90);
    // Read without another canvas layout pass: the setter itself has to move the child, here to
    // the top of the ellipse at (0, 40).
    p = engine::ui::RectOf(group->gameObject()->Child(0))->LocalPosition();
    EXPECT_NEAR(p.x, 0, 0.01f);
    EXPECT_NEAR(p.y, 40, 0.01f);
}

TEST_F(RadialLayoutTest, HiddenAndIgnoredChildrenTakeNoPlace) {
    RadialLayoutGroup* group = MakeGroup(4);
    group->SetDistanceAngle(30);
    group->SetStartAngle(90);
    GameObject* g = group->gameObject();
    g->Child(1)->SetActive(false);
    g->Child(3)->AddComponent<engine::ui::LayoutElement>()->SetIgnoreLayout(true);
    // Placed by hand before the layout pass, so the position survives only if the group leaves
    // this child alone.
    engine::ui::RectOf(g->Child(3))->SetLocalPosition({7, 7});
    canvas_->UpdateLayout();
    Vec2 c0 = engine::ui::RectOf(g->Child(0))->LocalPosition();
    Vec2 c2 = engine::ui::RectOf(g->Child(2))->LocalPosition();
    // Two of the four children still count, so they sit 15 degrees either side of 90. The
    // rectangle is square, which makes the plain angle correct without dividing by the radii.
    EXPECT_NEAR(std::atan2(c0.y, c0.x) * engine::kRad2Deg, 75, 0.01f);
    EXPECT_NEAR(std::atan2(c2.y, c2.x) * engine::kRad2Deg, 105, 0.01f);
    Vec2 c3 = engine::ui::RectOf(g->Child(3))->LocalPosition();
    EXPECT_NEAR(c3.x, 7, 0.01f);
    EXPECT_NEAR(c3.y, 7, 0.01f);
}

// A property set to the value it has changes nothing; a new value lays the children out at once.
TEST_F(RadialLayoutTest, PropertiesRelayOutOnlyWhenTheyChange) {
    RadialLayoutGroup* group = MakeGroup(2);
    // Settles the start angle at 0 before the child is moved by hand, so that the same call
    // further down is certain to change nothing.
    group->SetStartAngle(0);
    GameObject* child = group->gameObject()->Child(0);
    // A marker position no layout would produce; it stays put for as long as nothing lays the
    // group out.
    engine::ui::RectOf(child)->SetLocalPosition({1, 2});
    group->SetStartAngle(0);
    group->SetDistanceAngle(group->DistanceAngle());
    Vec2 p = engine::ui::RectOf(child)->LocalPosition();
    EXPECT_NEAR(p.x, 1, 0.01f);
    EXPECT_NEAR(p.y, 2, 0.01f);
    group->SetStartAngle(90);
    p = engine::ui::RectOf(child)->LocalPosition();
    // No canvas layout pass runs in this test, so the move comes from the setter. With two
    // children the first is half the default distance before 90, and 75 means that default is 30.
    EXPECT_NEAR(std::atan2(p.y, p.x) * engine::kRad2Deg, 75, 0.01f);
}

// ---------------------------------------------------------------------------------------------

class CanvasFollowDeviceTest : public WidgetFixture {};

TEST_F(CanvasFollowDeviceTest, InterpolatesTheMatchBetweenRows) {
    // The first number of a row is compared with the screen's width over height, the last is the
    // match given there. 550 x 1000 is 0.55, half-way from 0.5 to 0.6, so the match is half-way
    // from 0 to 1; 0.7 is half-way from 0.6 to 0.8, so it is 0.75. Inverted, the ratio is height
    // over width.
    const std::vector<ResolutionInfor> table{{0.5f, 0, 60, 0}, {0.6f, 0, 60, 1}, {0.8f, 0, 60, 0.5f}};
    struct Row {
        const char* name;
        int width, height;
        bool invert;
        std::vector<ResolutionInfor> rows;
        float expected;  // kUnchanged when the canvas keeps its match
    };
    // Set on the canvas beforehand, and different from every interpolated result in the cases, so
    // finding it again shows nothing was written. That is expected outside the table, at its last
    // row, and with fewer than two rows, where there is no pair to interpolate between.
    constexpr float kUnchanged = 0.123f;
    const Row cases[] = {
        {"exactly the first row", 500, 1000, false, table, 0},
        {"between the first two", 550, 1000, false, table, 0.5f},
        {"exactly the second row", 600, 1000, false, table, 1},
        {"between the last two", 700, 1000, false, table, 0.75f},
        {"at the last row", 800, 1000, false, table, kUnchanged},
        {"beyond the last row", 900, 1000, false, table, kUnchanged},
        {"below the first row", 400, 1000, false, table, kUnchanged},
        {"inverted", 1000, 550, true, table, 0.5f},
        {"one row only", 500, 1000, false, {{0.5f, 0, 60, 0}}, kUnchanged},
        {"no rows", 500, 1000, false, {}, kUnchanged},
    };
    for (const Row& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Screen::SetSize(c.width, c.height);
        GameObject* holder = engine::ui::CreateUIObject(app_->GetScene(), "UICanvas");
        // Inactive while it is assembled, so the component first wakes with the rows and the
        // invert flag already in place.
        holder->SetActive(false);
        auto* canvas = holder->AddComponent<engine::ui::Canvas>();
        canvas->SetMatchWidthOrHeight(kUnchanged);
        auto* follow = holder->AddComponent<CanvasFollowDevice>();
        follow->IsInvert = c.invert;
        follow->Resolutions = c.rows;
        holder->SetActive(true);
        EXPECT_NEAR(canvas->MatchWidthOrHeight(), c.expected, 1e-4f);
        app_->GetScene().DestroyImmediate(holder);
    }
}

TEST_F(CanvasFollowDeviceTest, ADisabledComponentLeavesTheCanvasAlone) {
    engine::Screen::SetSize(550, 1000);
    GameObject* holder = engine::ui::CreateUIObject(app_->GetScene(), "UICanvas");
    holder->SetActive(false);
    auto* canvas = holder->AddComponent<engine::ui::Canvas>();
    // The rows would give 0.5 on this screen, so a match still at 0.3 shows the component did not
    // run.
    canvas->SetMatchWidthOrHeight(0.3f);
    auto* follow = holder->AddComponent<CanvasFollowDevice>();
    follow->Resolutions = {{0.5f, 0, 60, 0}, {0.6f, 0, 60, 1}};
    follow->SetEnabled(false);
    holder->SetActive(true);
    EXPECT_FLOAT_EQ(canvas->MatchWidthOrHeight(), 0.3f);
    follow->SetEnabled(true);
    // Called directly, so the check does not depend on whether enabling alone fits the canvas.
    follow->Fit();
    EXPECT_NEAR(canvas->MatchWidthOrHeight(), 0.5f, 1e-4f);
}

// The game's own rows: a tall phone follows the width, a tablet the height.
TEST_F(CanvasFollowDeviceTest, TheGamesRowsKeepTheLayoutOnScreen) {
    // The ratios are 0.45, 0.5625, 0.65 and 0.75; the first two must match the width, the other
    // two the height.
    const std::vector<std::pair<Vec2, float>> screens{
        {{1080, 2400}, 0}, {{1080, 1920}, 0}, {{1248, 1920}, 1}, {{1536, 2048}, 1}};
    for (auto [size, match] : screens) {
        engine::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        GameObject* holder = engine::ui::CreateUIObject(app_->GetScene(), "UICanvas");
        holder->SetActive(false);
        auto* canvas = holder->AddComponent<engine::ui::Canvas>();
        holder->AddComponent<CanvasFollowDevice>()->Resolutions = CanvasFollowDevice::DefaultResolutions();
        holder->SetActive(true);
        EXPECT_NEAR(canvas->MatchWidthOrHeight(), match, 1e-4f) << size.x << "x" << size.y;
        // Every reference-canvas column and row is on screen.
        EXPECT_GE(canvas->Size().x + 0.5f, 1080);
        // The half unit absorbs rounding. Matching the height on 1536 x 2048 scales by 2048 /
        // 1920, leaving a canvas 1440 wide and 1920 high; matching the width there would leave
        // only 1440 units of height.
        EXPECT_GE(canvas->Size().y + 0.5f, 1920);
        app_->GetScene().DestroyImmediate(holder);
    }
}

}  // namespace
}  // namespace widgettest
