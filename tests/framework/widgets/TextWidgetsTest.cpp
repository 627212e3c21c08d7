// Text bound to localisation terms, and the outlined display lettering.

#include "tests/framework/widgets/WidgetFixture.h"

#include "framework/widgets/LocalizedText.h"
#include "framework/widgets/OutlinedText.h"

#include "engine/assets/Resources.h"
#include "engine/render/DrawList.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/TextRenderer.h"
#include "engine/text/Localization.h"
#include "engine/text/Utf8.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <filesystem>
#include <functional>

namespace widgettest {
namespace {

using game::LocalizedText;
using game::OutlinedText;

// Checks text at two levels: the string a label holds once its localisation term is bound, and
// what an outlined label puts into a draw list or onto pixels. The string tests set a term and
// parameters, switch the language and read the label back. The drawing tests draw the whole
// canvas, so any label left active appears in the result. Language and resource root are global,
// so they are set after the app exists and put back before it goes.
class TextWidgetsTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        engine::Resources::SetRoot(std::filesystem::path(ZEP_SOURCE_DIR) / "resources");
        engine::Localization::SetLanguage(engine::Language::English);
        // Loads the terms again now that the root points at the project's resources; the tests
        // rely on real entries such as Level_Name.
        engine::Localization::Reload();
    }
    void TearDown() override {
        engine::Localization::SetLanguage(engine::Language::English);
        engine::Resources::SetRoot({});
        WidgetFixture::TearDown();
    }
};

TEST_F(TextWidgetsTest, BindsATermWithParametersAndFollowsTheLanguage) {
    GameObject* g = Box("Label", {}, {600, 100});
    auto* text = g->AddComponent<engine::ui::Text>();
    // Both kinds of label are bound to the same term with different parameters, which shows that
    // each binding keeps its own values.
    auto* outlined = Box("Title", {}, {600, 100})->AddComponent<OutlinedText>();
    auto* loc = g->AddComponent<LocalizedText>();
    auto* loc2 = outlined->gameObject()->AddComponent<LocalizedText>();
    loc->SetTerm("Level_Name");
    loc->SetParameterValue("LevelView", "12");
    loc2->SetTerm("Level_Name");
    loc2->SetParameterValue("LevelView", "7");
    EXPECT_EQ(text->GetText(), "Level 12");
    EXPECT_EQ(outlined->GetText(), "Level 7");

    engine::Localization::SetLanguage(engine::Language::Japanese);
    // The expected text is looked up instead of written out, so a changed translation does not
    // break the test. The check after it makes sure the lookup did not just give the English text.
    EXPECT_EQ(text->GetText(), engine::Localization::Get("Level_Name", {{"LevelView", "12"}}));
    EXPECT_NE(text->GetText(), "Level 12");

    // While hidden it does not listen; shown again it catches up.
    g->SetActive(false);
    engine::Localization::SetLanguage(engine::Language::English);
    g->SetActive(true);
    // The label last held the Japanese text and the language changed while it was inactive, so
    // English here means that showing it refreshed it.
    EXPECT_EQ(text->GetText(), "Level 12");
}

TEST_F(TextWidgetsTest, AParameterThatIsATermShowsItsTextOnlyWhenAskedTo) {
    GameObject* g = Box("Label", {}, {600, 100});
    auto* text = g->AddComponent<engine::ui::Text>();
    auto* loc = g->AddComponent<LocalizedText>();
    loc->SetTerm("Level_Name");
    // The last argument asks for the value to be looked up as a term itself: Ok_Name becomes OK.
    // With false the same value is shown letter by letter.
    loc->SetParameterValue("LevelView", "Ok_Name", true);
    EXPECT_EQ(text->GetText(), "Level OK");
    loc->SetParameterValue("LevelView", "Ok_Name", false);
    EXPECT_EQ(text->GetText(), "Level Ok_Name");
    // Placeholders inside a value are shown, never filled.
    loc->SetParameterValue("LevelView", "{[LevelView]}", true);
    // The value names its own placeholder, so filling the result a second time would find the same
    // parameter again.
    EXPECT_EQ(text->GetText(), "Level {[LevelView]}");
    loc->ClearParameters();
    EXPECT_EQ(loc->ParameterCount(), 0u);
}

TEST_F(TextWidgetsTest, OutlinedTextShrinksALongLineToItsBox) {
    // Shrinking depends on measured glyphs, so without fonts there is nothing to check.
    if (!engine::TextRenderer::I().HasFonts()) GTEST_SKIP() << "no fonts installed";
    auto* narrow = Box("Narrow", {0, 200}, {300, 120})->AddComponent<OutlinedText>();
    auto* wide = Box("Wide", {0, -200}, {1000, 120})->AddComponent<OutlinedText>();
    for (OutlinedText* t : {narrow, wide}) {
        t->SetText("Zepporine");
        t->SetFontSize(80);
        t->SetOutline(engine::Color::Black(), 6);
        t->SetShadow({0, 0, 0, 0.5f}, {0, -6});
    }
    engine::DrawList list;
    canvas_->Draw(list);
    // Both labels ask for size 80 with the same text, so only the box width separates them: 300
    // units force a smaller size, 1000 leave it as set. The sizes are read after the canvas has
    // been drawn.
    EXPECT_LT(narrow->UsedFontSize(), 60);
    EXPECT_FLOAT_EQ(wide->UsedFontSize(), 80);
    EXPECT_GT(list.Indices().size(), 0u);

    // Bad bytes are shown as replacement characters, never passed on.
    narrow->SetText("ab\xff\xfe");
    EXPECT_TRUE(engine::Utf8::IsValid(narrow->GetText()));
    EXPECT_EQ(narrow->GetText().substr(0, 5), "ab\xEF\xBF\xBD");
}

// The label's picture is made again whenever anything it shows changes: a label changed after it
// was drawn looks exactly like one made with the final settings.
TEST_F(TextWidgetsTest, AnOutlinedLabelChangedAfterDrawingLooksLikeANewOne) {
    if (!engine::TextRenderer::I().HasFonts()) GTEST_SKIP() << "no fonts installed";
    auto base = [](OutlinedText* t) {
        t->SetText("Level 12");
        t->SetFontSize(60);
        t->SetFill({1, 0.9f, 0.3f, 1}, {1, 0.5f, 0.1f, 1});
        t->SetOutline({0.2f, 0.1f, 0.4f, 1}, 5);
        t->SetShadow({0, 0, 0, 0.6f}, {0, -6});
    };
    struct Case {
        const char* what;
        std::function<void(OutlinedText*)> change;
    };
    // Besides the label's own setters, the cases change things outside it: the alpha of a group,
    // its position and its scale. The canvas runs at half scale, so the shift of 0.7 by 0.3 units
    // is 0.35 by 0.15 pixels, less than one pixel either way.
    const Case cases[] = {
        {"top colour", [](OutlinedText* t) { t->SetColor({0.3f, 1, 0.3f, 1}); }},
        {"bottom colour", [](OutlinedText* t) { t->SetGradientBottom({0.1f, 0.2f, 1, 1}); }},
        {"outline", [](OutlinedText* t) { t->SetOutline({1, 1, 1, 1}, 9); }},
        {"no outline", [](OutlinedText* t) { t->SetOutline({1, 1, 1, 1}, 0); }},
        {"shadow", [](OutlinedText* t) { t->SetShadow({0.5f, 0, 0, 0.9f}, {4, -10}); }},
        {"text", [](OutlinedText* t) { t->SetText("Level 13"); }},
        {"font size", [](OutlinedText* t) { t->SetFontSize(44); }},
        {"tint", [](OutlinedText* t) { t->SetTint({0.6f, 0.6f, 0.6f, 0.8f}); }},
        {"grey", [](OutlinedText* t) { t->SetGrey(true); }},
        {"faded group", [](OutlinedText* t) { t->gameObject()->AddComponent<engine::ui::CanvasGroup>()->SetAlpha(0.45f); }},
        {"a third of a pixel along",
         [](OutlinedText* t) { engine::ui::RectOf(t->gameObject())->Place({0.5f, 0.5f}, {0.7f, 0.3f}, {500, 140}); }},
        {"half size", [](OutlinedText* t) { t->gameObject()->transform().SetLocalScale({0.5f, 0.5f}); }},
    };
    // Draws the whole canvas over a solid colour into a new texture, so nothing carries over
    // between pictures except what the labels themselves keep.
    auto render = [&] {
        engine::DrawList list;
        canvas_->Draw(list);
        engine::Texture out(540, 960);
        engine::SoftwareRasterizer raster;
        raster.Draw({out.Pixels().data(), 540, 960, 540}, list, engine::Color(0.3f, 0.6f, 0.9f));
        return out;
    };
    for (const Case& c : cases) {
        auto* changed = Box("Changed", {}, {500, 140})->AddComponent<OutlinedText>();
        base(changed);
        // The result is dropped on purpose: this draw gives the label a picture made with the old
        // settings. Without it the change would come before the first draw, and a stale picture
        // could not show up.
        render();
        c.change(changed);
        engine::Texture after = render();
        // Hidden so that the new label is drawn alone in the same place; otherwise both would be
        // in the expected picture.
        changed->gameObject()->SetActive(false);

        auto* fresh = Box("Fresh", {}, {500, 140})->AddComponent<OutlinedText>();
        base(fresh);
        c.change(fresh);
        engine::Texture expected = render();
        fresh->gameObject()->SetActive(false);
        // The pixels must be identical, with no tolerance, since both labels end with the same
        // settings and place.
        EXPECT_TRUE(after.Pixels() == expected.Pixels()) << c.what;
    }
}

// A label is drawn as one picture, and a label off the screen adds nothing to the frame.
TEST_F(TextWidgetsTest, AnOutlinedLabelIsOnePictureAndNothingOffTheScreen) {
    if (!engine::TextRenderer::I().HasFonts()) GTEST_SKIP() << "no fonts installed";
    auto* shown = Box("Shown", {0, 0}, {500, 140})->AddComponent<OutlinedText>();
    // The canvas reaches 960 units below its centre. This label's top edge is at -1500 + 70 =
    // -1430, so it is wholly off the screen.
    auto* below = Box("Below", {0, -1500}, {500, 140})->AddComponent<OutlinedText>();
    for (OutlinedText* t : {shown, below}) {
        t->SetText("Play 12");
        t->SetOutline(engine::Color::Black(), 6);
        t->SetShadow({0, 0, 0, 0.5f}, {0, -6});
    }
    engine::DrawList list;
    canvas_->Draw(list);
    ASSERT_EQ(list.Indices().size(), 6u);  // one quad: the shown label's picture
    // Fatal, because the lines below index the first batch and the quad's vertices.
    ASSERT_EQ(list.Batches().size(), 1u);
    const engine::Texture* picture = list.Batches()[0].texture;
    ASSERT_NE(picture, nullptr);
    // Drawn one texel per pixel, round the label's middle (the canvas's centre).
    const auto& v = list.Vertices();
    // Vertices 0 and 1 span the quad's width, 0 and 3 its height; equal to the texture's size,
    // they mean the picture is not stretched.
    EXPECT_FLOAT_EQ(v[1].position.x - v[0].position.x, float(picture->Width()));
    EXPECT_FLOAT_EQ(v[3].position.y - v[0].position.y, float(picture->Height()));
    // The canvas centre is pixel (270, 480). The 20 pixels leave room for a picture that is not
    // centred exactly on its label, as with a shadow set to one side.
    EXPECT_NEAR((v[0].position.x + v[1].position.x) / 2, 270, 20);
    EXPECT_NEAR((v[0].position.y + v[3].position.y) / 2, 480, 20);

    // Moved on screen, it is drawn too.
    engine::ui::RectOf(below->gameObject())->Place({0.5f, 0.5f}, {0, -300}, {500, 140});
    engine::DrawList again;
    canvas_->Draw(again);
    // Two quads of six indices, one for each label, counted in a new list so the first draw is not
    // included.
    EXPECT_EQ(again.Indices().size(), 12u);
}

}  // namespace
}  // namespace widgettest
