#include "tests/engine/ui/UiFixture.h"

#include <functional>

using namespace uitest;

namespace {

void ExpectVecNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
}

class LayoutTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = NewCanvas();
        parent = Box(canvas->gameObject(), "parent", {0, 0}, {0, 0}, {400, 400});
    }
    RectTransform* Child(Vec2 size) {
        return Box(parent, "child" + std::to_string(parent->ChildCount()), {0.5f, 0.5f}, {0, 0}, size)
            ->GetComponent<RectTransform>();
    }
    Rect At(RectTransform* rt) {
        canvas->UpdateLayout();
        return rt->CanvasRect();
    }

    Canvas* canvas = nullptr;
    GameObject* parent = nullptr;
};

TEST_F(LayoutTest, VerticalGroupStacksChildrenWithPaddingSpacingAndAlignment) {
    auto* group = parent->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 20, 30, 40});
    group->SetSpacing(5);
    group->SetChildForceExpand(false, false);
    RectTransform* a = Child({100, 50});
    RectTransform* b = Child({200, 60});
    RectTransform* c = Child({150, 40});
    // Upper left: from the top, 30 down and 10 in.
    ExpectRectNear(At(a), {10, 320, 100, 50});
    ExpectRectNear(At(b), {10, 255, 200, 60});
    ExpectRectNear(At(c), {10, 210, 150, 40});
    EXPECT_NEAR(group->PreferredSize(1), 70 + 150 + 10, 1e-3f);

    // Centred: the 230-high block sits in the middle, each child centred across.
    group->SetChildAlignment(Alignment::MiddleCenter);
    ExpectRectNear(At(a), {145, 235, 100, 50});
    ExpectRectNear(At(c), {120, 125, 150, 40});

    // Inactive children and those that ignore the layout take no room.
    b->gameObject()->SetActive(false);
    c->gameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    group->SetChildAlignment(Alignment::UpperLeft);
    ExpectRectNear(At(a), {10, 320, 100, 50});
    EXPECT_NEAR(group->PreferredSize(1), 70 + 50, 1e-3f);
}

TEST_F(LayoutTest, ControlledSizesShareTheSpareRoom) {
    auto* group = parent->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 10, 10, 10});
    group->SetSpacing(10);
    group->SetChildControlSize(true, true);
    group->SetChildForceExpand(true, true);
    RectTransform* a = Child({50, 50});
    RectTransform* b = Child({50, 50});
    // 380 high inside the padding, minus one spacing, shared by two.
    ExpectRectNear(At(a), {10, 205, 380, 185});
    ExpectRectNear(At(b), {10, 10, 380, 185});

    // Preferred sizes first, then the flexible share.
    auto* h = Box(canvas->gameObject(), "row", {0, 0}, {0, 600}, {600, 100})->AddComponent<HorizontalLayoutGroup>();
    h->SetSpacing(10);
    h->SetChildControlSize(true, true);
    h->SetChildForceExpand(false, true);
    auto* x = Box(h->gameObject(), "x", {0, 0}, {0, 0}, {1, 1})->GetComponent<RectTransform>();
    auto* y = Box(h->gameObject(), "y", {0, 0}, {0, 0}, {1, 1})->GetComponent<RectTransform>();
    x->gameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(100);
    auto* ye = y->gameObject()->AddComponent<LayoutElement>();
    ye->SetPreferredWidth(200);
    ye->SetFlexibleWidth(1);
    ExpectRectNear(At(x), {0, 600, 100, 100});
    ExpectRectNear(At(y), {110, 600, 490, 100});
}

TEST_F(LayoutTest, GridFollowsItsConstraintCornerAndAxis) {
    auto* grid = parent->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 50});
    grid->SetSpacing({10, 5});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 3);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(Child({10, 10}));
    auto cell = [&](int col, int row) { return Rect{col * 110.0f, 400 - row * 55.0f - 50, 100, 50}; };
    for (int i = 0; i < 7; ++i) ExpectRectNear(At(cells[i]), cell(i % 3, i / 3));
    EXPECT_NEAR(grid->PreferredSize(0), 320, 1e-3f);
    EXPECT_NEAR(grid->PreferredSize(1), 160, 1e-3f);

    // Two rows filled column by column from the lower right.
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedRowCount, 2);
    grid->SetStartAxis(GridLayoutGroup::Axis::Vertical);
    grid->SetStartCorner(GridLayoutGroup::Corner::LowerRight);
    // 4 columns x 2 rows: the block is 430 wide and 105 high, placed at the upper left.
    for (int i = 0; i < 7; ++i) ExpectRectNear(At(cells[i]), cell(3 - i / 2, 1 - i % 2));

    // Flexible: as many columns as fit the width (400 fits 3 of 110).
    grid->SetConstraint(GridLayoutGroup::Constraint::Flexible);
    grid->SetStartAxis(GridLayoutGroup::Axis::Horizontal);
    grid->SetStartCorner(GridLayoutGroup::Corner::UpperLeft);
    for (int i = 0; i < 7; ++i) ExpectRectNear(At(cells[i]), cell(i % 3, i / 3));
}

TEST_F(LayoutTest, ContentSizeFitterSizesAScrollContentToItsRows) {
    auto* group = parent->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({0, 0, 20, 20});
    group->SetSpacing(10);
    group->SetChildControlSize(true, false);
    group->SetChildForceExpand(true, false);
    auto* fitter = parent->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::Fit::PreferredSize);
    for (int i = 0; i < 12; ++i) Child({50, 80});
    canvas->UpdateLayout();
    auto* rt = parent->GetComponent<RectTransform>();
    EXPECT_NEAR(rt->Size().y, 40 + 12 * 80 + 11 * 10, 1e-3f);
    EXPECT_NEAR(rt->Size().x, 400, 1e-3f);
    // The last row sits just above the bottom padding, full width.
    ExpectRectNear(At(parent->Child(11)->GetComponent<RectTransform>()), {0, 20, 400, 80});
}

// A group's children are measured through the group's own size, which the group above has just
// set: a row of stretched and fixed boxes inside a column, on a canvas and in a tree of its own.
TEST_F(LayoutTest, NestedGroupsMeasureChildrenThroughTheSizeTheirParentWasJustGiven) {
    struct Case {
        const char* name;
        bool onCanvas;
    };
    for (const Case& c : {Case{"on a canvas", true}, Case{"without a canvas", false}}) {
        SCOPED_TRACE(c.name);
        GameObject* root = c.onCanvas ? Box(canvas->gameObject(), "column", {0, 0}, {0, 0}, {400, 400}, false)
                                      : Box(nullptr, "column", {0, 0}, {0, 0}, {400, 400}, false);
        auto* column = root->AddComponent<VerticalLayoutGroup>();
        column->SetPadding({10, 30, 0, 0});
        column->SetChildControlSize(true, false);
        column->SetChildForceExpand(true, false);
        GameObject* rowObject = Box(root, "row", {0.5f, 0.5f}, {0, 0}, {50, 100}, false);
        auto* row = rowObject->AddComponent<HorizontalLayoutGroup>();
        row->SetSpacing(5);
        row->SetChildControlSize(false, false);
        row->SetChildForceExpand(false, false);
        // 300 narrower and 20 lower than the row: 60 x 80 once the row is 360 wide.
        auto* stretched = Box(rowObject, "stretched", {0.5f, 0.5f}, {0, 0}, {0, 0})->GetComponent<RectTransform>();
        stretched->Stretch({150, 10}, {-150, -10});
        auto* fixed = Box(rowObject, "fixed", {0.5f, 0.5f}, {0, 0}, {30, 30})->GetComponent<RectTransform>();

        if (c.onCanvas)
            canvas->UpdateLayout();
        else
            RebuildLayout(root);
        ExpectRectNear(rowObject->GetComponent<RectTransform>()->CanvasRect(), {10, 300, 360, 100});
        ExpectRectNear(stretched->CanvasRect(), {10, 320, 60, 80});
        ExpectRectNear(fixed->CanvasRect(), {75, 370, 30, 30});
        root->SetActive(false);
    }

    // A child holding a canvas keeps its own size below another canvas; once the row is moved
    // into a tree of its own, that child is its canvas's root, as large as the canvas.
    GameObject* root = Box(canvas->gameObject(), "row of its own", {0, 0}, {0, 0}, {400, 100}, false);
    auto* row = root->AddComponent<HorizontalLayoutGroup>();
    row->SetSpacing(5);
    row->SetChildForceExpand(false, false);
    Box(root, "box", {0.5f, 0.5f}, {0, 0}, {40, 40});
    GameObject* inner = Box(root, "inner canvas", {0.5f, 0.5f}, {0, 0}, {30, 30}, false);
    auto* innerCanvas = inner->AddComponent<Canvas>();
    auto* rt = inner->GetComponent<RectTransform>();
    RebuildLayout(root);
    EXPECT_NEAR(rt->SizeDelta().x, 30, 1e-3f);
    root->SetParent(nullptr, false);
    RebuildLayout(root);
    EXPECT_NEAR(rt->SizeDelta().x, innerCanvas->Size().x, 1e-3f);
    EXPECT_NEAR(rt->AnchoredPosition().x, 45 + innerCanvas->Size().x * rt->Pivot().x, 1e-3f);
}

// The layout of a tree laid out every frame must follow each change to what the tree holds:
// groups that join, leave, switch off or move, and objects that appear or are switched on.
TEST_F(LayoutTest, EachChangeToTheTreeReachesTheNextLayout) {
    // b's pivot below a at the column's upper left, or where it was moved by hand.
    const Vec2 placed{50, -80};
    const Vec2 moved{200, -200};
    struct Case {
        const char* name;
        bool groupAtStart;
        bool bActiveAtStart;
        std::function<void(GameObject* column, VerticalLayoutGroup*& group)> change;
        bool groupPlacesB;
    };
    auto addGroup = [](GameObject* column, VerticalLayoutGroup*& group) {
        group = column->AddComponent<VerticalLayoutGroup>();
        group->SetChildForceExpand(false, false);
    };
    const Case cases[] = {
        {"group switched off", true, true, [](GameObject*, VerticalLayoutGroup*& g) { g->SetEnabled(false); }, false},
        {"group switched back on", true, true,
         [](GameObject*, VerticalLayoutGroup*& g) {
             g->SetEnabled(false);
             g->SetEnabled(true);
         },
         true},
        {"group destroyed", true, true,
         [](GameObject* column, VerticalLayoutGroup*& g) {
             column->GetScene().DestroyImmediate(g);
             g = nullptr;
         },
         false},
        {"group added", false, true, addGroup, true},
        {"b switched on", true, false,
         [](GameObject* column, VerticalLayoutGroup*&) { column->Find("b")->SetActive(true); }, true},
        {"column switched off", true, true, [](GameObject* column, VerticalLayoutGroup*&) { column->SetActive(false); },
         false},
        {"column moved out of the canvas", true, true,
         [](GameObject* column, VerticalLayoutGroup*&) { column->SetParent(nullptr, false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* column = Box(canvas->gameObject(), "column", {0, 0}, {0, 0}, {400, 400}, false);
        VerticalLayoutGroup* group = nullptr;
        if (c.groupAtStart) addGroup(column, group);
        Box(column, "a", {0.5f, 0.5f}, {0, 0}, {100, 50});
        auto* b = Box(column, "b", {0.5f, 0.5f}, {0, 0}, {100, 60})->GetComponent<RectTransform>();
        // Put where a group would, so that "moved" reads the same whether or not one ever ran.
        b->SetAnchors({0, 1}, {0, 1});
        b->gameObject()->SetActive(c.bActiveAtStart);
        canvas->UpdateLayout();
        c.change(column, group);
        b->SetAnchoredPosition({200, -200});
        canvas->UpdateLayout();
        ExpectVecNear(b->AnchoredPosition(), c.groupPlacesB ? placed : moved);
        // The transform reads the layout's answer too (the column's pivot is its lower-left).
        ExpectVecNear(b->gameObject()->transform().LocalPosition(), c.groupPlacesB ? Vec2{50, 320} : Vec2{200, 200});
        column->SetActive(false);
    }

    // An object made after the tree was first laid out, holding a group of its own.
    canvas->UpdateLayout();
    GameObject* late = Box(canvas->gameObject(), "late", {0, 0}, {0, 0}, {400, 400}, false);
    VerticalLayoutGroup* group = nullptr;
    addGroup(late, group);
    Box(late, "a", {0.5f, 0.5f}, {0, 0}, {100, 50});
    auto* b = Box(late, "b", {0.5f, 0.5f}, {0, 0}, {100, 60})->GetComponent<RectTransform>();
    canvas->UpdateLayout();
    ExpectVecNear(b->AnchoredPosition(), placed);
    ExpectRectNear(b->CanvasRect(), {0, 290, 100, 60});
    ExpectVecNear(b->gameObject()->transform().LocalPosition(), {50, 320});
}

}  // namespace
