/*
 * Checks text measuring and text entry. The text tests compare font sizes and extents relative to
 * each other, since exact values depend on the installed fonts, and are skipped without fonts. The
 * input field tests inject characters and keys, step frames so that the field can handle them, and
 * compare its text with the logs filled by its change and end-of-edit events. A last test covers
 * the helper that removes one code point from a UTF-8 string.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/render/TextRenderer.h"

using namespace uitest;

namespace {

class TextTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // A skip in SetUp leaves this method and keeps the test body from running, so canvas is
        // not used while it is null. The base SetUp comes first, so the App exists by then.
        if (!TextRenderer::I().HasFonts()) GTEST_SKIP() << "no fonts installed";
        canvas = NewCanvas();
    }
    Text* MakeText(Vec2 size, const std::string& s) {
        GameObject* g = Box(canvas->gameObject(), "text", {0.5f, 0.5f}, {0, 0}, size, false);
        auto* t = g->AddComponent<Text>();
        t->SetText(s);
        return t;
    }
    // Whether the text at a fixed size fits its rectangle.
    static bool FitsAt(Text* t, float size) {
        // The tests go on using the same Text after this probe, so both settings are saved here
        // and put back before returning.
        bool fit = t->BestFit();
        float keep = t->FontSize();
        // Best fit has to be off, so that the extent is measured at the given size and not at one
        // the component picks.
        t->SetBestFit(false);
        t->SetFontSize(size);
        Vec2 e = t->TextExtent();
        Vec2 r = t->GetRectTransform()->Size();
        t->SetFontSize(keep);
        t->SetBestFit(fit);
        // Half a unit of slack absorbs rounding in the measured extent.
        return e.x <= r.x + 0.5f && e.y <= r.y + 0.5f;
    }

    Canvas* canvas = nullptr;
};

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    struct Case {
        Vec2 rect;
        const char* text;
        bool wrap;
    };
    const Case cases[] = {
        {{600, 120}, "The quick brown fox jumps over the lazy dog", true},
        {{600, 400}, "The quick brown fox jumps over the lazy dog", true},
        {{300, 200}, "Level complete!", false},
        {{500, 160}, "レベルクリア！おめでとうございます", true},
    };
    for (const Case& c : cases) {
        Text* t = MakeText(c.rect, c.text);
        t->SetWrap(c.wrap);
        t->SetBestFit(true);
        t->SetBestFitRange(10, 150);
        float used = t->UsedFontSize();
        // The size must lie strictly inside the range; at a bound, the range and not the rectangle
        // could have decided it.
        EXPECT_GT(used, 10) << c.text;
        EXPECT_LT(used, 150) << c.text;
        EXPECT_TRUE(FitsAt(t, used)) << c.text << " at " << used;
        // One unit larger must fail, which together with the line above pins the result as the
        // largest size to within one unit.
        EXPECT_FALSE(FitsAt(t, used + 1)) << c.text << " at " << used + 1;
    }
    // A taller box lets the same words grow.
    Text* small = MakeText({600, 120}, "The quick brown fox jumps over the lazy dog");
    Text* tall = MakeText({600, 400}, "The quick brown fox jumps over the lazy dog");
    for (Text* t : {small, tall}) {
        t->SetBestFit(true);
        t->SetBestFitRange(10, 150);
    }
    EXPECT_GT(tall->UsedFontSize(), small->UsedFontSize());
    // Nothing fits: the minimum.
    Text* none = MakeText({20, 10}, "Far too long for this");
    none->SetBestFit(true);
    none->SetBestFitRange(12, 60);
    // At 12 the text still overflows its box; the minimum wins over fitting.
    EXPECT_EQ(none->UsedFontSize(), 12);
}

TEST_F(TextTest, PreferredHeightGrowsWithWrappedLines) {
    GameObject* column = Box(canvas->gameObject(), "column", {0.5f, 0.5f}, {0, 0}, {400, 10}, false);
    auto* group = column->AddComponent<VerticalLayoutGroup>();
    // The group gives the line the column's width, the text wraps at that width and reports a
    // height, and the fitter passes that height on to the column.
    group->SetChildControlSize(true, true);
    group->SetChildForceExpand(true, false);
    column->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::Fit::PreferredSize);
    GameObject* g = CreateUIObject("line", column);
    auto* t = g->AddComponent<Text>();
    t->SetFontSize(40);
    t->SetText("One");
    // Runs the layout without a frame, so the size can be read on the next line.
    canvas->UpdateLayout();
    float one = column->GetComponent<RectTransform>()->Size().y;
    t->SetText("One two three four five six seven eight nine ten eleven twelve");
    canvas->UpdateLayout();
    float many = column->GetComponent<RectTransform>()->Size().y;
    // The column started at a height of 10, so this also shows that the fitter has acted.
    EXPECT_GT(one, 30);
    // More than 2.5 times the height of one line takes more than two lines.
    EXPECT_GT(many, 2.5f * one);
    EXPECT_NEAR(g->GetComponent<RectTransform>()->Size().x, 400, 1e-3f);
}

TEST_F(TextTest, RichTextCanBeSwitchedOff) {
    Text* t = MakeText({800, 100}, "<color=#FF0000>red</color>");
    // Wrapping would cap the width at the box and hide the difference between 3 visible characters
    // and the 26 of the raw string.
    t->SetWrap(false);
    float rich = t->TextExtent().x;
    t->SetRichText(false);
    float plain = t->TextExtent().x;
    EXPECT_GT(plain, rich * 2) << "the tags show as written";
}

class InputFieldTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Canvas* canvas = NewCanvas();
        // The field covers x 240 to 840 and y 910 to 1010, so a tap at (540, 960) hits it and one
        // at (100, 100) misses.
        GameObject* g = Box(canvas->gameObject(), "field", {0.5f, 0.5f}, {0, 0}, {600, 100});
        field = g->AddComponent<InputField>();
        GameObject* label = CreateUIObject("text", g);
        label->GetComponent<RectTransform>()->Stretch();
        text = label->AddComponent<Text>();
        field->SetTextComponent(text);
        GameObject* hint = CreateUIObject("placeholder", g);
        hint->GetComponent<RectTransform>()->Stretch();
        placeholder = hint->AddComponent<Text>();
        placeholder->SetText("Your name");
        field->SetPlaceholder(placeholder);
        field->OnValueChanged().Add([this](const std::string& s) { changes.push_back(s); });
        field->OnEndEdit().Add([this](const std::string& s) { ended.push_back(s); });
    }
    // The whole string arrives within one frame, and an accepted string shows up as a single entry
    // in changes.
    void Type(const std::string& s) {
        Input::InjectText(s);
        Step();
    }
    // Press and release get a frame each, so the key is up again before the test continues.
    void Press(Key k) {
        Input::InjectKey(k, true);
        Step();
        Input::InjectKey(k, false);
        Step();
    }

    InputField* field = nullptr;
    Text* text = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> changes, ended;
};

TEST_F(InputFieldTest, TypingNeedsFocusAndStopsAtTheLimitInCodePoints) {
    field->SetCharacterLimit(5);
    Type("ignored");
    EXPECT_EQ(field->GetText(), "");
    EXPECT_FALSE(Input::HasTextFocus());

    Tap({540, 960});
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(Input::HasTextFocus());
    Type("こんにち");
    // Four code points are in place and three arrive: the first still fits under the limit of 5
    // and the other two are cut.
    Type("は世界");
    EXPECT_EQ(field->GetText(), "こんにちは");  // five code points, fifteen bytes
    EXPECT_EQ(text->GetText(), "こんにちは");
    EXPECT_FALSE(placeholder->Enabled());
    Type("!");
    EXPECT_EQ(field->GetText(), "こんにちは");

    Press(Key::Backspace);
    EXPECT_EQ(field->GetText(), "こんにち");
    // Three entries: the text typed before the tap and the "!" over the limit changed nothing, so
    // neither was reported.
    EXPECT_EQ(changes, (std::vector<std::string>{"こんにち", "こんにちは", "こんにち"}));
    EXPECT_FALSE(Input::BackPressed()) << "Backspace belongs to the field";

    Press(Key::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Input::HasTextFocus());
    EXPECT_EQ(ended, (std::vector<std::string>{"こんにち"}));
}

TEST_F(InputFieldTest, APressElsewhereEndsTheEditing) {
    Tap({540, 960});
    Type("Bob\n");
    // The newline is removed without ending the edit, unlike the Return key.
    EXPECT_EQ(field->GetText(), "Bob") << "control characters are dropped";
    // The caret blinks after the last letter.
    EXPECT_TRUE(field->CaretVisible());
    GameObject* caret = text->gameObject()->Find("Caret");
    ASSERT_NE(caret, nullptr);
    EXPECT_TRUE(caret->GetComponent<Image>()->Enabled());
    // The field's left edge is at 240; the caret must stand clearly to the right of it, after
    // three letters.
    EXPECT_GT(caret->GetComponent<RectTransform>()->CanvasRect().x, 240 + 40);
    // 26 frames are about 0.43 seconds, enough to reach the hidden part of the blink; a change to
    // the blink timing affects this count.
    Step(26);
    EXPECT_FALSE(field->CaretVisible());
    Tap({100, 100});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Bob"}));
    // Once the editing has ended, keys must no longer reach the text.
    Press(Key::Backspace);
    EXPECT_EQ(field->GetText(), "Bob");
}

TEST_F(InputFieldTest, TextFromCodeIsSanitisedAndLimited) {
    field->SetCharacterLimit(4);
    // The literal is split because a hex escape takes in as many hex digits as follow, and c, d, e
    // and f are hex digits.
    field->SetText("ab\xff" "cdef");
    // The invalid byte becomes U+FFFD, three bytes long but one code point, so the limit of 4
    // leaves a, b, U+FFFD and c.
    EXPECT_EQ(field->GetText(), "ab\xEF\xBF\xBD" "c");
    field->SetTextWithoutNotify("");
    EXPECT_TRUE(placeholder->Enabled());
    // Only SetText was reported; clearing the field without notification still brought the
    // placeholder back.
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_FALSE(text->RichText()) << "typed text is never read as markup";
}

// A complete sequence goes as a whole, anything malformed at the end loses one byte, and an empty
// string stays empty.
TEST(DropLastCodePointTest, RemovesOneCodePointOrOneStrayByte) {
    EXPECT_EQ(DropLastCodePoint(""), "");
    EXPECT_EQ(DropLastCodePoint("a"), "");
    EXPECT_EQ(DropLastCodePoint("aé"), "a");
    EXPECT_EQ(DropLastCodePoint("a日本"), "a日");
    EXPECT_EQ(DropLastCodePoint("x\xF0\x9F\x98\x80"), "x");  // emoji, four bytes
    EXPECT_EQ(DropLastCodePoint("x\x80"), "x");               // stray continuation byte
    EXPECT_EQ(DropLastCodePoint("x\xE6\x97"), "x\xE6");       // truncated sequence: one byte
}

}  // namespace
