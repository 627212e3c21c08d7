/*
 * Drives two scrolling widgets through simulated drags and checks which entries they show and
 * where. The recycling list keeps a few objects alive and rebinds them as the content moves; its
 * fixture logs the binder calls, so a test can compare an object's last bound index with its
 * place. The carousel comes to rest with one page centred, and its fixture logs the centred
 * events. Both SetUp methods build the tree, then step a frame before a test looks at it.
 */
#include "tests/engine/ui/UiFixture.h"

#include <cmath>
#include <map>

using namespace uitest;

namespace {

class RecyclingListTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Canvas* canvas = NewCanvas();
        // The view's top is at y = 1360 and it shows 800 units, or eight entries of 100.
        GameObject* view = Box(canvas->gameObject(), "view", {0, 0}, {240, 560}, {600, 800});
        view->AddComponent<RectMask>();
        scroll = view->AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        content = CreateUIObject("content", view)->GetComponent<RectTransform>();
        scroll->SetContent(content);
        list = view->AddComponent<RecyclingList>();
        list->SetItemSize(100);
        // The factory sets neither place nor size, so the positions and the 600 x 100 size checked
        // in CheckItems have to come from the list.
        list->SetFactory([](GameObject* parent) {
            GameObject* g = CreateUIObject("item", parent);
            g->AddComponent<Image>();
            return g;
        });
        // The map keeps just the latest index per object, while binds grows with each call,
        // including repeat calls for a reused object.
        list->SetBinder([this](int index, GameObject* item) {
            boundTo[item] = index;
            binds.push_back(index);
        });
        list->SetItemCount(1000);
        Step();
    }

    // Every bound object sits at its index's place and was last bound with that index.
    void CheckItems() {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_GE(list->FirstVisible(), 0);
        for (int i = list->FirstVisible(); i <= list->LastVisible(); ++i) {
            GameObject* item = list->ItemAt(i);
            ASSERT_NE(item, nullptr) << i;
            EXPECT_EQ(boundTo[item], i);
            Rect r = item->GetComponent<RectTransform>()->CanvasRect();
            float contentTop = content->CanvasRect().YMax();
            EXPECT_NEAR(contentTop - r.YMax(), i * 100.0f, 0.01f);
            EXPECT_NEAR(r.h, 100, 0.01f);
            EXPECT_NEAR(r.w, 600, 0.01f);
        }
        // The view is covered.
        Rect view = scroll->Viewport()->CanvasRect();
        float contentTop = content->CanvasRect().YMax();
        // The right-hand side is the distance scrolled. At 50000 the first entry may be at most
        // 500, or a gap would show at the top.
        EXPECT_LE(list->FirstVisible() * 100.0f, contentTop - view.YMax() + 0.01f);
        // The entries must reach the view's bottom or the end of the list, whichever comes first.
        // Scrolled by 50000 that is 50800, so the last is at least 507; with 3 entries it is 300,
        // so the last is at least 2.
        EXPECT_GE((list->LastVisible() + 1) * 100.0f, std::min(list->ItemCount() * 100.0f, contentTop - view.y) - 0.01f);
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    RecyclingList* list = nullptr;
    std::map<GameObject*, int> boundTo;
    std::vector<int> binds;
};

TEST_F(RecyclingListTest, KeepsAScreenfulAliveWhileScrollingAThousandEntries) {
    EXPECT_NEAR(content->Size().y, 100000, 0.01f);
    EXPECT_EQ(list->FirstVisible(), 0);
    CheckItems();
    // Down the whole list in flicks and drags; never more than a screenful and a spare or two.
    int frames = 0;
    // The frame limit keeps a stuck list from looping forever. It allows 116 passes, and 116 drags
    // of 600 cover at most 69600 of the 99200 units, so the glides between drags must supply the
    // rest.
    while (scroll->VerticalNormalizedPosition() > 0.0001f && frames < 3000) {
        Drag({540, 700}, {540, 1300}, 4);
        Step(20);
        // A drag with 4 moves takes 6 frames, counting the press and the release, and 20 more
        // follow.
        frames += 26;
        EXPECT_LE(list->ActiveItemCount(), 11);
        EXPECT_LE(list->CreatedItemCount(), 13);
        CheckItems();
    }
    EXPECT_EQ(list->LastVisible(), 999);
    EXPECT_LE(list->CreatedItemCount(), 13);
    // With at most 13 objects created, more than 100 binds can only come from reuse.
    EXPECT_GT(binds.size(), 100u);
}

TEST_F(RecyclingListTest, ScrollToIndexBindsTheRightEntries) {
    list->ScrollToIndex(500);
    Step();
    CheckItems();
    GameObject* item = list->ItemAt(500);
    ASSERT_NE(item, nullptr);
    EXPECT_NEAR(item->GetComponent<RectTransform>()->CanvasRect().YMax(), 1360, 0.01f) << "at the top of the view";
    // The range includes a margin: entry 500 is at the top of the view, yet 499 above it and 509
    // below the bottom edge count too. That makes 11, the limit used in the scrolling test.
    EXPECT_EQ(list->FirstVisible(), 499);
    EXPECT_EQ(list->LastVisible(), 509);

    // Past the end it stops at the last full screen.
    list->ScrollToIndex(5000);
    Step();
    EXPECT_EQ(list->LastVisible(), 999);
    // The bottom of the last entry rests on the view's lower edge, y = 560.
    EXPECT_NEAR(list->ItemAt(999)->GetComponent<RectTransform>()->CanvasRect().y, 560, 0.01f);

    // Fewer entries: the spare objects go inactive, the content shrinks.
    list->SetItemCount(3);
    Step();
    EXPECT_EQ(list->ActiveItemCount(), 3);
    EXPECT_NEAR(content->Size().y, 300, 0.01f);
    // Counted from the tree itself, since ActiveItemCount alone would not reveal an unused object
    // left active.
    int activeChildren = 0;
    for (size_t i = 0; i < content->gameObject()->ChildCount(); ++i)
        activeChildren += content->gameObject()->Child(i)->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(activeChildren, 3);
    // The list was scrolled to its end before it shrank. With 0 as the first index, this check
    // also fails if the content's top hangs below the view's.
    CheckItems();
}

class SnapCarouselTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Canvas* canvas = NewCanvas();
        GameObject* view = Box(canvas->gameObject(), "view", {0, 0}, {240, 760}, {600, 400});
        view->AddComponent<RectMask>();
        carousel = view->AddComponent<SnapCarousel>();
        content = CreateUIObject("content", view)->GetComponent<RectTransform>();
        content->SetAnchors({0, 0}, {0, 1});
        content->SetPivot({0, 0.5f});
        content->SetSizeDelta({0, 0});
        auto* row = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
        // A 400 wide page in a 600 wide view leaves 100 on either side. This padding lets the
        // first and last pages reach the centre within the normal scroll range: 2280 - 600 = 1680
        // = 4 * 420.
        row->SetPadding({100, 100, 0, 0});
        row->SetSpacing(20);
        row->SetChildForceExpand(false, false);
        row->SetChildAlignment(Alignment::MiddleLeft);
        // The fitter supplies the content's width, which the anchors above leave at zero.
        content->gameObject()->AddComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::Fit::PreferredSize);
        for (int i = 0; i < 5; ++i) Box(content->gameObject(), "page" + std::to_string(i), {0, 0}, {0, 0}, {400, 300});
        carousel->SetContent(content);
        carousel->OnItemCentered().Add([this](int i) { centred.push_back(i); });
        Step();
    }
    // How far the item's centre is from the view's, in canvas units.
    float OffCentre(int i) {
        float c = content->gameObject()->Child(i)->GetComponent<RectTransform>()->CanvasRect().Center().x;
        return c - 540;
    }
    void SlowDrag(float dx) {
        Down({540, 960});
        for (int i = 1; i <= 30; ++i) Move({540 + dx * i / 30.0f, 960});
        Step(10);  // hold still, so that it is no flick
        Up({540 + dx, 960});
    }

    SnapCarousel* carousel = nullptr;
    RectTransform* content = nullptr;
    std::vector<int> centred;
};

TEST_F(SnapCarouselTest, SnapsToTheNearestItemAfterADragAndPagesOnAFlick) {
    EXPECT_EQ(carousel->ItemCount(), 5);
    EXPECT_NEAR(content->Size().x, 200 + 5 * 400 + 4 * 20, 0.01f);
    EXPECT_EQ(carousel->CenteredIndex(), 0);
    EXPECT_NEAR(OffCentre(0), 0, 0.01f);

    SlowDrag(-300);  // most of the way to the next item (420 apart)
    EXPECT_TRUE(carousel->IsSnapping());
    Step(30);
    EXPECT_FALSE(carousel->IsSnapping());
    // One entry in the log means that the initial page was not reported and that the snap was
    // reported once.
    EXPECT_EQ(centred, (std::vector<int>{1}));
    EXPECT_EQ(carousel->CenteredIndex(), 1);
    EXPECT_NEAR(OffCentre(1), 0, 0.01f);

    // 150 is less than half of the 420 between pages, so page 1 is still the nearest.
    SlowDrag(-150);  // not far enough: back to the same one
    Step(30);
    EXPECT_EQ(centred.back(), 1);
    EXPECT_NEAR(OffCentre(1), 0, 0.01f);

    // A short quick flick goes one on.
    Drag({540, 960}, {420, 960}, 2);
    // The flick covered only 120 units, also less than half a page, so its speed must have turned
    // the page.
    Step(30);
    EXPECT_EQ(centred.back(), 2);
    EXPECT_NEAR(OffCentre(2), 0, 0.01f);

    // An index past the end is clamped to the last page, 4.
    carousel->SnapTo(99);
    Step(30);
    EXPECT_EQ(centred.back(), 4);
    EXPECT_NEAR(OffCentre(4), 0, 0.01f);
    // Without animation the jump and its event happen inside the call, which is why no Step
    // follows.
    carousel->SnapTo(0, false);
    EXPECT_EQ(centred.back(), 0);
    EXPECT_NEAR(OffCentre(0), 0, 0.01f);
}

}  // namespace
