#include "tests/engine/ui/UiFixture.h"

#include "engine/render/DrawList.h"

#include <cmath>

using namespace uitest;

namespace {

class ImageDrawTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = NewCanvas();
        texture = std::make_shared<Texture>(200, 100);
        for (auto& p : texture->Pixels()) p = {200, 40, 40, 255};
        auto s = std::make_shared<Sprite>();
        s->texture = texture;
        s->rect = {0, 0, 200, 100};
        s->borderLeft = 20;
        s->borderRight = 40;
        s->borderBottom = 10;
        s->borderTop = 30;
        sprite = s;
    }
    Image* MakeImage(Vec2 pos, Vec2 size) {
        GameObject* g = Box(canvas->gameObject(), "img", {0, 0}, pos, size);
        auto* image = g->GetComponent<Image>();
        image->SetSprite(sprite);
        return image;
    }
    const DrawList& Draw() {
        list.Clear();
        canvas->Draw(list);
        return list;
    }
    // The pixel positions of the draw list's vertices.
    std::vector<Vec2> Positions() const {
        std::vector<Vec2> out;
        for (auto& v : list.Vertices()) out.push_back(v.position);
        return out;
    }
    // Total area of the triangles, in pixels.
    double Area() const {
        double a = 0;
        const auto& v = list.Vertices();
        const auto& idx = list.Indices();
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            Vec2 p = v[size_t(idx[i])].position, q = v[size_t(idx[i + 1])].position, r = v[size_t(idx[i + 2])].position;
            a += std::fabs(Vec2::Cross(q - p, r - p)) * 0.5;
        }
        return a;
    }

    Canvas* canvas = nullptr;
    std::shared_ptr<Texture> texture;
    SpritePtr sprite;
    DrawList list;
};

TEST_F(ImageDrawTest, SimpleImageIsOneQuadOverItsPixels) {
    Image* image = MakeImage({100, 200}, {400, 300});
    image->SetColor({1, 1, 1, 0.5f});
    canvas->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Draw();
    ASSERT_EQ(list.Vertices().size(), 4u);
    // Canvas (100..500, 200..500) is pixels (50..250, 710..860), corners from the top-left.
    EXPECT_EQ(Positions(), (std::vector<Vec2>{{50, 710}, {250, 710}, {250, 860}, {50, 860}}));
    EXPECT_NEAR(list.Vertices()[0].color.a, 0.25f, 1e-6f);
    EXPECT_EQ(list.Batches()[0].texture, texture.get());
    EXPECT_EQ(list.Vertices()[0].uv, (Vec2{0, 0}));
    EXPECT_EQ(list.Vertices()[2].uv, (Vec2{1, 1}));
}

TEST_F(ImageDrawTest, SlicedImageKeepsItsBordersAtSpriteSize) {
    Image* image = MakeImage({0, 0}, {600, 400});
    image->SetType(ImageType::Sliced);
    Draw();
    ASSERT_EQ(list.Vertices().size(), 36u);
    // First quad: the lower-left corner, 20 x 10 canvas units = 10 x 5 pixels.
    auto p = Positions();
    EXPECT_EQ(p[0], (Vec2{0, 955}));
    EXPECT_EQ(p[2], (Vec2{10, 960}));
    EXPECT_NEAR(list.Vertices()[0].uv.x, 0, 1e-6f);
    EXPECT_NEAR(list.Vertices()[0].uv.y, 0.9f, 1e-6f);
    EXPECT_NEAR(list.Vertices()[2].uv.x, 0.1f, 1e-6f);
    EXPECT_NEAR(list.Vertices()[2].uv.y, 1.0f, 1e-6f);
    // Last quad: the upper-right corner, 40 x 30 units.
    EXPECT_EQ(p[32], (Vec2{280, 760}));
    EXPECT_EQ(p[34], (Vec2{300, 775}));
    EXPECT_NEAR(Area(), 300.0 * 200.0, 1e-3);

    // Smaller than its borders: they shrink together and still cover the rectangle.
    image->GetComponent<RectTransform>()->SetSizeDelta({30, 20});
    Draw();
    EXPECT_NEAR(Area(), 15.0 * 10.0, 1e-3);
    // Twice the pixels per unit, half the border.
    image->GetComponent<RectTransform>()->SetSizeDelta({600, 400});
    image->SetPixelsPerUnitMultiplier(2);
    Draw();
    EXPECT_EQ(Positions()[0], (Vec2{0, 957.5f}));
    EXPECT_EQ(Positions()[2], (Vec2{5, 960}));
}

TEST_F(ImageDrawTest, FilledImagesCoverTheirFillAmount) {
    Image* image = MakeImage({0, 0}, {400, 400});
    image->SetType(ImageType::Filled);
    image->SetFillAmount(0.25f);
    Draw();
    EXPECT_EQ(Positions(), (std::vector<Vec2>{{0, 760}, {50, 760}, {50, 960}, {0, 960}}));
    EXPECT_NEAR(list.Vertices()[1].uv.x, 0.25f, 1e-6f);

    image->SetFillOrigin(HorizontalOrigin::Right);
    Draw();
    EXPECT_EQ(Positions()[0], (Vec2{150, 760}));

    image->SetFillMethod(FillMethod::Vertical);
    image->SetFillOrigin(VerticalOrigin::Bottom);
    Draw();
    EXPECT_EQ(Positions(), (std::vector<Vec2>{{0, 910}, {200, 910}, {200, 960}, {0, 960}}));

    // Radial: the wedge's share of a square is the angle's share at multiples of 45 degrees;
    // 36 degrees from the bottom edge's middle is a right triangle of the half-side.
    image->SetFillMethod(FillMethod::Radial360);
    const double full = 200.0 * 200.0;
    const std::pair<float, double> wedges[] = {
        {0.125f, 0.125}, {0.25f, 0.25}, {0.5f, 0.5}, {0.875f, 0.875}, {0.1f, std::tan(36 * kDeg2Rad) / 8}};
    for (auto [f, share] : wedges) {
        image->SetFillAmount(f);
        Draw();
        EXPECT_NEAR(Area(), full * share, full * 1e-4) << f;
    }
    // A quarter from the bottom, clockwise, is the lower-left quarter.
    image->SetFillAmount(0.25f);
    Draw();
    for (Vec2 v : Positions()) {
        EXPECT_LE(v.x, 100.001f);
        EXPECT_GE(v.y, 859.999f);
    }
    image->SetFillClockwise(false);
    Draw();
    for (Vec2 v : Positions()) EXPECT_GE(v.x, 99.999f);
    image->SetFillAmount(0);
    Draw();
    EXPECT_TRUE(list.Vertices().empty());
}

TEST_F(ImageDrawTest, PreserveAspectFitsTheSpriteInsideByThePivot) {
    Image* image = MakeImage({0, 0}, {400, 400});
    image->SetPreserveAspect(true);
    Draw();
    // 2:1 sprite in a square: full width, half height, kept at the lower-left pivot.
    EXPECT_EQ(Positions(), (std::vector<Vec2>{{0, 860}, {200, 860}, {200, 960}, {0, 960}}));
    EXPECT_EQ(image->NativeSize(), (Vec2{200, 100}));
}

TEST_F(ImageDrawTest, GreyMaterialDesaturatesTextureAndColour) {
    Image* image = MakeImage({0, 0}, {100, 100});
    image->SetColor({1, 0, 0, 1});
    image->SetGrey(true);
    Draw();
    const Texture* grey = list.Batches()[0].texture;
    ASSERT_NE(grey, nullptr);
    EXPECT_NE(grey, texture.get());
    Pixel p = grey->At(5, 5);
    EXPECT_EQ(p.r, p.g);
    EXPECT_EQ(p.g, p.b);
    EXPECT_EQ(p.a, 255);
    Color c = list.Vertices()[0].color;
    EXPECT_NEAR(c.r, 0.299f, 1e-4f);
    EXPECT_EQ(c.r, c.g);
    // The copy is made once and remade when the texture changes.
    Draw();
    EXPECT_EQ(list.Batches()[0].texture, grey);
    texture->At(5, 5) = {0, 0, 255, 255};
    texture->MarkChanged();
    Draw();
    EXPECT_EQ(list.Batches()[0].texture->At(5, 5).r, 29);
}

TEST_F(ImageDrawTest, TreeDrawsParentsFirstSiblingsInOrderAndClipsMasks) {
    GameObject* a = Box(canvas->gameObject(), "a", {0, 0}, {0, 0}, {100, 100});
    GameObject* a1 = Box(a, "a1", {0, 0}, {10, 10}, {200, 20});
    Box(canvas->gameObject(), "b", {0, 0}, {300, 0}, {100, 100});
    a->GetComponent<Image>()->SetColor({1, 0, 0, 1});
    a1->GetComponent<Image>()->SetColor({0, 1, 0, 1});
    a->AddComponent<RectMask>();
    Draw();
    ASSERT_EQ(list.Vertices().size(), 12u);
    EXPECT_EQ(list.Vertices()[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(list.Vertices()[4].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(list.Vertices()[8].position, (Vec2{150, 910}));
    // a's child is clipped to a; b is not.
    ASSERT_EQ(list.Batches().size(), 3u);
    EXPECT_FALSE(list.Batches()[0].clip.has_value());
    ASSERT_TRUE(list.Batches()[1].clip.has_value());
    ExpectRectNear(*list.Batches()[1].clip, {0, 910, 50, 50});
    EXPECT_FALSE(list.Batches()[2].clip.has_value());

    // Inactive objects, disabled graphics and fully transparent groups draw nothing.
    a1->SetActive(false);
    Draw();
    EXPECT_EQ(list.Vertices().size(), 8u);
    a->AddComponent<CanvasGroup>()->SetAlpha(0);
    Draw();
    EXPECT_EQ(list.Vertices().size(), 4u);
}

}  // namespace
