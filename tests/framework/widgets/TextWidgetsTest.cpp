// Text bound to localisation terms, and the outlined display lettering.

#include "tests/framework/widgets/WidgetFixture.h"

#include "framework/widgets/LocalizedText.h"
#include "framework/widgets/OutlinedText.h"

#include "engine/assets/Resources.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextRenderer.h"
#include "engine/text/Localization.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Text.h"

#include <filesystem>

namespace widgettest {
namespace {

using game::LocalizedText;
using game::OutlinedText;

class TextWidgetsTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        engine::Resources::SetRoot(std::filesystem::path(ZEP_SOURCE_DIR) / "resources");
        engine::Localization::SetLanguage(engine::Language::English);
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
    EXPECT_EQ(text->GetText(), engine::Localization::Get("Level_Name", {{"LevelView", "12"}}));
    EXPECT_NE(text->GetText(), "Level 12");

    // While hidden it does not listen; shown again it catches up.
    g->SetActive(false);
    engine::Localization::SetLanguage(engine::Language::English);
    g->SetActive(true);
    EXPECT_EQ(text->GetText(), "Level 12");
}

TEST_F(TextWidgetsTest, AParameterThatIsATermShowsItsTextOnlyWhenAskedTo) {
    GameObject* g = Box("Label", {}, {600, 100});
    auto* text = g->AddComponent<engine::ui::Text>();
    auto* loc = g->AddComponent<LocalizedText>();
    loc->SetTerm("Level_Name");
    loc->SetParameterValue("LevelView", "Ok_Name", true);
    EXPECT_EQ(text->GetText(), "Level OK");
    loc->SetParameterValue("LevelView", "Ok_Name", false);
    EXPECT_EQ(text->GetText(), "Level Ok_Name");
    // Placeholders inside a value are shown, never filled.
    loc->SetParameterValue("LevelView", "{[LevelView]}", true);
    EXPECT_EQ(text->GetText(), "Level {[LevelView]}");
    loc->ClearParameters();
    EXPECT_EQ(loc->ParameterCount(), 0u);
}

TEST_F(TextWidgetsTest, OutlinedTextShrinksALongLineToItsBox) {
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
    EXPECT_LT(narrow->UsedFontSize(), 60);
    EXPECT_FLOAT_EQ(wide->UsedFontSize(), 80);
    EXPECT_GT(list.Indices().size(), 0u);

    // Bad bytes are shown as replacement characters, never passed on.
    narrow->SetText("ab\xff\xfe");
    EXPECT_TRUE(engine::Utf8::IsValid(narrow->GetText()));
    EXPECT_EQ(narrow->GetText().substr(0, 5), "ab\xEF\xBF\xBD");
}

}  // namespace
}  // namespace widgettest
