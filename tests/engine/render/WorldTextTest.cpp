// World-space labels: drawn centred on their object through the camera, stretched (not re-laid
// out) by the transform's scale, faded by their colour's alpha together with their outline, and
// really inked where they stand in a rendered frame.

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/WorldText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>

using namespace engine;

namespace {

bool FontsInstalled() { return std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"); }

Rect Bounds(const DrawList& list, size_t firstVertex = 0) {
    float l = std::numeric_limits<float>::max(), t = l, r = -l, b = -l;
    const auto& v = list.Vertices();
    for (size_t i = firstVertex; i < v.size(); ++i) {
        l = std::min(l, v[i].position.x);
        r = std::max(r, v[i].position.x);
        t = std::min(t, v[i].position.y);
        b = std::max(b, v[i].position.y);
    }
    return {l, t, r - l, b - t};
}

// Offscreen 200 x 200, a camera of 4 x 4 units (50 pixels per unit) on black.
class WorldTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FontsInstalled()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
        AppOptions o;
        o.headless = true;
        app = std::make_unique<App>(o);
        Renderer::I().Init(RenderMode::Offscreen, 200, 200);
        camera = app->GetScene().CreateObject("camera")->AddComponent<Camera>();
        camera->orthographicSize = 2;
        camera->backgroundColor = Color::Black();
        object = app->GetScene().CreateObject("label");
        text = object->AddComponent<WorldText>();
        text->fontSize = 0.6f;
        text->outlineWidth = 0;
        text->SetText("1234");
    }
    void TearDown() override {
        app.reset();
        Screen::SetSize(540, 960);
    }
    DrawList Drawn() {
        DrawList list;
        text->Draw(list, *camera);
        return list;
    }
    std::unique_ptr<App> app;
    Camera* camera = nullptr;
    GameObject* object = nullptr;
    WorldText* text = nullptr;
};

TEST_F(WorldTextTest, DrawsCentredOnItsObjectAndStretchesWithItsScale) {
    object->transform().SetPosition({0.5f, -0.4f});
    DrawList list = Drawn();
    ASSERT_EQ(list.Vertices().size(), 4u * 4u);  // one quad per digit
    Rect r = Bounds(list);
    Vec2 at = camera->WorldToScreen({0.5f, -0.4f});
    EXPECT_NEAR(r.x + r.w * 0.5f, at.x, 2.0f);
    EXPECT_NEAR(r.y + r.h * 0.5f, at.y, 3.0f);
    EXPECT_GT(r.h, 0.6f * 50 * 0.5f);  // digits are well over half the font's size
    EXPECT_LT(r.h, 0.6f * 50 * 1.2f);

    // A scale tween's frame: twice as big about the same point, from the glyphs already made.
    const size_t glyphs = TextRenderer::I().CachedGlyphCount();
    object->transform().SetLocalScale(2.0f);
    Rect big = Bounds(Drawn());
    EXPECT_NEAR(big.w, r.w * 2, 1.0f);
    EXPECT_NEAR(big.h, r.h * 2, 1.0f);
    EXPECT_NEAR(big.x + big.w * 0.5f, at.x, 2.0f);
    for (float s : {0.1f, 0.37f, 0.8f, 1.15f}) {
        object->transform().SetLocalScale(s);
        Drawn();
    }
    EXPECT_EQ(TextRenderer::I().CachedGlyphCount(), glyphs);

    object->transform().SetLocalScale(0.0f);
    EXPECT_TRUE(Drawn().Vertices().empty());
}

TEST_F(WorldTextTest, AlphaFadesTheTextAndItsOutlineAndNothingIsDrawnWhenClear) {
    text->outlineWidth = 0.08f;  // 4 pixels: two rings of 16 copies
    text->outlineColor = Color{0, 0, 1, 1};
    text->color = Color{1, 1, 0, 0.5f};
    DrawList list = Drawn();
    const size_t quads = 4;
    ASSERT_EQ(list.Vertices().size(), (32 + 1) * quads * 4);
    // The outline comes first, the fill on top.
    EXPECT_FLOAT_EQ(list.Vertices().front().color.a, 0.5f);
    EXPECT_FLOAT_EQ(list.Vertices().front().color.b, 1.0f);
    EXPECT_FLOAT_EQ(list.Vertices().back().color.r, 1.0f);
    EXPECT_FLOAT_EQ(list.Vertices().back().color.a, 0.5f);

    text->color.a = 0;
    EXPECT_TRUE(Drawn().Vertices().empty());
    text->color.a = 1;
    text->SetText("");
    EXPECT_TRUE(Drawn().Vertices().empty());
}

TEST_F(WorldTextTest, BadBytesAreShownAsReplacementsAndTagsAsWritten) {
    text->SetText(std::string("7\xff<b>"));
    EXPECT_EQ(text->Text(), "7\xEF\xBF\xBD<b>");
    // "7", U+FFFD and the three characters of the tag, each inked.
    EXPECT_EQ(Drawn().Vertices().size(), 5u * 4u);
}

TEST_F(WorldTextTest, RenderedFrameInksOnlyAroundTheLabel) {
    object->transform().SetPosition({1.0f, 1.0f});  // pixel (150, 50)
    text->color = Color::White();
    app->Step(1.0 / 60);
    Texture frame = Renderer::I().Capture();
    int inside = 0, outside = 0;
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x) {
            const auto& p = frame.Pixels()[size_t(y) * size_t(frame.Width()) + size_t(x)];
            if (p.r < 64) continue;
            bool near = x >= 110 && x <= 190 && y >= 30 && y <= 70;
            (near ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 40);
    EXPECT_EQ(outside, 0);
}

}  // namespace
