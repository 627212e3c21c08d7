/*
 * Tests text parsing, layout, font choice and drawing through the TextRenderer singleton, mostly
 * by comparing its results with its own measurements so that exact font metrics do not matter.
 * Text goes from Parse to styled characters, from Layout to lines and placed glyphs, and from Draw
 * to batches that use the glyph atlas. Tests that need real glyphs are skipped when the fonts are
 * not installed, while the parser tests run without them. Language and font settings are global,
 * so a test that changes them has to restore them before the next one runs.
 */
#include "engine/render/TextRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/render/SoftwareRasterizer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// Both files have to exist, since the expected faces and fallbacks depend on having one Latin and
// one Japanese font.
bool FontsInstalled() {
    return std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf") &&
           std::filesystem::exists("/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf");
}

class TextFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FontsInstalled()) GTEST_SKIP() << "fonts-dejavu-core and fonts-vlgothic are not installed";
        // The language decides which face leads, so it is fixed before each test of the fixture.
        TextRenderer::I().SetLanguage(Language::English);
    }
    // Runs after a failed or skipped test too, so a test that switches to Japanese cannot affect
    // the next one.
    void TearDown() override { TextRenderer::I().SetLanguage(Language::English); }
    TextRenderer& tr = TextRenderer::I();

    static TextStyle Style(float size = 20) {
        TextStyle s;
        s.fontSize = size;
        return s;
    }
    // Lays the text out in a box of the given width and rebuilds each line as UTF-8 from its
    // glyphs, so tests can compare line breaks as plain strings. Trailing spaces are dropped
    // because they stay on the line they end.
    std::vector<std::string> Lines(std::string_view text, const TextStyle& style, float width) {
        TextLayout l = tr.Layout(text, style, {0, 0, width, 1000});
        std::vector<std::string> out;
        for (const auto& line : l.lines) {
            std::u32string s;
            // A line is a run of glyphs in the layout's shared list. A newline has no glyph, so an
            // empty line gives an empty string.
            for (size_t k = line.firstGlyph; k < line.firstGlyph + line.glyphCount; ++k) s += l.glyphs[k].codePoint;
            while (!s.empty() && s.back() == U' ') s.pop_back();
            std::string utf8;
            for (char32_t c : s) {
                if (c < 0x80) {
                    utf8 += char(c);
                } else if (c < 0x800) {
                    utf8 += char(0xC0 | (c >> 6));
                    utf8 += char(0x80 | (c & 0x3F));
                } else {
                    // Three bytes reach up to U+FFFF, which covers the texts used here. For
                    // example U+3042 becomes E3 81 82: the top 4 bits, then twice 6 bits.
                    utf8 += char(0xE0 | (c >> 12));
                    utf8 += char(0x80 | ((c >> 6) & 0x3F));
                    utf8 += char(0x80 | (c & 0x3F));
                }
            }
            out.push_back(utf8);
        }
        return out;
    }
};

TEST_F(TextFixture, MeasureGrowsWithTextSizeAndLines) {
    Vec2 one = tr.Measure("Hello", Style(20));
    Vec2 two = tr.Measure("Hello Hello", Style(20));
    Vec2 big = tr.Measure("Hello", Style(40));
    Vec2 lines = tr.Measure("Hello\nHello", Style(20));
    // The bounds are loose because the exact size depends on the font and on rounding.
    EXPECT_GT(one.x, 30);
    EXPECT_GT(one.y, 18);
    EXPECT_LT(one.y, 30);
    EXPECT_GT(two.x, 2 * one.x);  // plus the space
    // Doubling the font size doubles the width only roughly, as glyph advances may be rounded at
    // each size.
    EXPECT_NEAR(big.x, 2 * one.x, 6);
    EXPECT_NEAR(big.y, 2 * one.y, 2);
    // The width is that of the widest line, and the height is the sum of the lines.
    EXPECT_FLOAT_EQ(lines.x, one.x);
    EXPECT_FLOAT_EQ(lines.y, 2 * one.y);
    TextStyle spaced = Style(20);
    spaced.lineSpacing = 1.5f;
    // The spacing applies between lines and not after the last: 1 + 1.5 = 2.5 line heights for two
    // lines.
    EXPECT_FLOAT_EQ(tr.Measure("Hello\nHello", spaced).y, 2.5f * one.y);
    EXPECT_EQ(tr.Measure("", Style(20)).x, 0);
    // Trailing spaces do not widen a line.
    EXPECT_FLOAT_EQ(tr.Measure("Hello   ", Style(20)).x, one.x);
}

TEST_F(TextFixture, WrapsAtSpacesAndInsideWordsTooLongForTheBox) {
    TextStyle s = Style(20);
    // Box widths are derived from measured text, so the cases hold whatever the font's metrics
    // are. The extra pixel keeps rounding from pushing a fitting word out.
    float word = tr.Measure("word", s).x;
    float twoWords = tr.Measure("word word", s).x;
    // A line takes as many words as fit. Only a word wider than the box is cut inside, as with
    // wordwordword, and two newlines in a row keep an empty line between them.
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"word word word", twoWords + 1, {"word word", "word"}},
        {"word word word", word + 1, {"word", "word", "word"}},
        {"word word word", 10000, {"word word word"}},
        {"word\nword word", 10000, {"word", "word word"}},
        {"word\n\nword", 10000, {"word", "", "word"}},
        {"wordwordword", word + 1, {"word", "word", "word"}},
        {"word    word", word + 1, {"word", "word"}},  // the spaces stay on the first line
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Lines(c.text, s, c.width), c.lines) << c.text << " in " << c.width;
        TextLayout l = tr.Layout(c.text, s, {0, 0, c.width, 1000});
        // Spaces kept at the end of a line are not counted in its width, otherwise the case with
        // four spaces would exceed the box.
        for (const auto& line : l.lines) EXPECT_LE(line.width, c.width) << c.text;
    }
    // Measure with a wrap width gives the wrapped size; without, one line.
    EXPECT_NEAR(tr.Measure("word word word", s, twoWords + 1).x, twoWords, 0.5f);
    EXPECT_FLOAT_EQ(tr.Measure("word word word", s, twoWords + 1).y, 2 * tr.Measure("word", s).y);
    TextStyle noWrap = s;
    noWrap.wrap = false;
    // With wrapping off, the text may run past the box and only a newline would start a new line.
    EXPECT_EQ(Lines("word word word", noWrap, word + 1).size(), 1u);
}

TEST_F(TextFixture, JapaneseBreaksBetweenCharactersButNotBeforeClosingMarks) {
    TextStyle s = Style(20);
    float ch = tr.Measure("あ", s).x;
    ASSERT_GT(ch, 10);
    // Ten characters at four to a line give 4, 4 and 2, with no spaces needed to break.
    EXPECT_EQ(Lines("あいうえおかきくけこ", s, ch * 4 + 1), (std::vector<std::string>{"あいうえ", "おかきく", "けこ"}));
    // "。" may not start a line: the character before it moves down with it.
    EXPECT_EQ(Lines("あいう。えお", s, ch * 3 + 1), (std::vector<std::string>{"あい", "う。え", "お"}));
    // "「" may not end one.
    EXPECT_EQ(Lines("あい「うえ", s, ch * 3 + 1), (std::vector<std::string>{"あい", "「うえ"}));
    // Latin words next to Japanese break at the script change.
    std::vector<std::string> mixed = Lines("Level 12をクリア", s, tr.Measure("Level 12を", s).x + 1);
    EXPECT_EQ(mixed, (std::vector<std::string>{"Level 12を", "クリア"}));
}

TEST_F(TextFixture, AlignsLinesInTheBox) {
    TextStyle s = Style(20);
    Vec2 size = tr.Measure("Hi", s);
    // The box spans x 100 to 300 and y 50 to 170, which is where the 300 and 170 in the expected
    // positions come from.
    Rect box{100, 50, 200, 120};
    struct Case {
        TextAlign h;
        TextVerticalAlign v;
        float x, top;
    } cases[] = {
        {TextAlign::Left, TextVerticalAlign::Top, 100, 50},
        {TextAlign::Center, TextVerticalAlign::Top, 100 + (200 - size.x) / 2, 50},
        {TextAlign::Right, TextVerticalAlign::Top, 300 - size.x, 50},
        {TextAlign::Left, TextVerticalAlign::Middle, 100, 50 + (120 - size.y) / 2},
        {TextAlign::Right, TextVerticalAlign::Bottom, 300 - size.x, 170 - size.y},
    };
    for (const auto& c : cases) {
        s.align = c.h;
        s.verticalAlign = c.v;
        TextLayout l = tr.Layout("Hi", s, box);
        ASSERT_EQ(l.lines.size(), 1u);
        // Half a pixel of tolerance lets the renderer round a line to whole pixels.
        EXPECT_NEAR(l.lines[0].x, c.x, 0.51f);
        EXPECT_NEAR(l.lines[0].top, c.top, 0.51f);
        // Glyph quads sit on whole pixels, inside the line.
        for (const auto& g : l.glyphs) {
            EXPECT_FLOAT_EQ(g.rect.x, std::round(g.rect.x));
            EXPECT_FLOAT_EQ(g.rect.y, std::round(g.rect.y));
            // One pixel of slack above and below allows for the rounding of the quad and its
            // smoothed edge.
            EXPECT_GE(g.rect.y, l.lines[0].top - 1);
            EXPECT_LE(g.rect.y + g.rect.h, l.lines[0].top + l.lines[0].height + 1);
        }
    }
    // Centred lines of different widths each centre on their own.
    s.align = TextAlign::Center;
    s.verticalAlign = TextVerticalAlign::Top;
    TextLayout two = tr.Layout("Hi\nHello there", s, box);
    ASSERT_EQ(two.lines.size(), 2u);
    // 200 is the middle of the box, 100 + 200 / 2.
    EXPECT_NEAR(two.lines[0].x + two.lines[0].width / 2, 200, 1);
    EXPECT_NEAR(two.lines[1].x + two.lines[1].width / 2, 200, 1);
}

TEST_F(TextFixture, TruncationDropsLinesThatDoNotFit) {
    TextStyle s = Style(20);
    float line = tr.Measure("a", s).y;
    s.truncate = true;
    // The box is two and a half lines high, so the third line would only fit in part and is
    // dropped along with the fourth.
    TextLayout l = tr.Layout("one\ntwo\nthree\nfour", s, {0, 0, 500, line * 2.5f});
    EXPECT_TRUE(l.truncated);
    ASSERT_EQ(l.lines.size(), 2u);
    // The size covers the kept lines only, and the six glyphs are those of "one" and "two".
    EXPECT_FLOAT_EQ(l.size.y, 2 * line);
    EXPECT_EQ(l.glyphs.size(), 6u);
    s.truncate = false;
    l = tr.Layout("one\ntwo\nthree\nfour", s, {0, 0, 500, line * 2.5f});
    EXPECT_FALSE(l.truncated);
    // Without truncation the lines run out of the bottom of the box and are all kept.
    EXPECT_EQ(l.lines.size(), 4u);
}

TEST(RichText, ParsesTagsOnlyWhenOn) {
    TextStyle on;
    // The half alpha shows below how a tag's colour combines with that of the style.
    on.color = Color(1, 1, 1, 0.5f);
    on.fontSize = 20;
    TextStyle off = on;
    off.richText = false;
    // Turns the parsed characters back into a string; anything beyond ASCII shows as a question
    // mark.
    auto text = [](const std::vector<StyledChar>& cs) {
        std::string s;
        for (auto& c : cs) s += char(c.codePoint < 0x80 ? c.codePoint : '?');
        return s;
    };
    // A tag that is accepted vanishes from the text. One that is refused stays in it letter by
    // letter, and so does a closing tag that has nothing to close.
    struct Case {
        std::string input;
        std::string shownOn;
    } cases[] = {
        {"<color=#FF0000>red</color> plain", "red plain"},
        {"<color=#00FF0080>g</color>", "g"},
        {"<b>bold</b>", "bold"},
        {"<size=40>big</size>", "big"},
        {"<b><color=#112233>x</color></b>y", "xy"},
        {"<color=red>x</color>", "<color=red>x</color>"},     // only hex colours
        {"<color=#12345>x", "<color=#12345>x"},               // wrong length
        {"<size=abc>x</size>", "<size=abc>x</size>"},
        {"<size=0>x", "<size=0>x"},
        {"<size=9999>x", "<size=9999>x"},
        {"<i>x</i>", "<i>x</i>"},                             // not a supported tag
        {"</b>x", "</b>x"},                                   // closing without opening
        {"a < b > c", "a < b > c"},
        {"<b>unclosed", "unclosed"},
        {"<", "<"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(TextRenderer::Parse(c.input, on)), c.shownOn) << c.input;
        // With rich text off, even valid tags are ordinary characters.
        EXPECT_EQ(text(TextRenderer::Parse(c.input, off)), c.input) << c.input;
    }

    auto chars = TextRenderer::Parse("<color=#FF0000>r</color>w<b>b</b><size=40>s</size><color=#00FF0080>h</color>", on);
    ASSERT_EQ(chars.size(), 5u);
    EXPECT_EQ(chars[0].color, Color(1, 0, 0, 0.5f));  // tag colour, style alpha kept
    EXPECT_EQ(chars[1].color, on.color);
    EXPECT_TRUE(chars[2].bold);
    EXPECT_FALSE(chars[1].bold);
    EXPECT_FLOAT_EQ(chars[3].size, 40);
    EXPECT_FLOAT_EQ(chars[2].size, 20);
    // A tag with eight hex digits has its own alpha, 0x80 or 128 of 255, which is multiplied by
    // the style's 0.5 to about 0.25.
    EXPECT_NEAR(chars[4].color.a, 0.5f * 128.0f / 255.0f, 1e-6f);
    // The opening tag takes 15 bytes, the r one and the closing tag 8, so w is at 15 + 1 + 8 = 24.
    EXPECT_EQ(chars[1].byteOffset, 24u);  // offsets point into the source text

    // A long hostile text parses in linear time and keeps every character.
    std::string angles(200000, '<');
    EXPECT_EQ(TextRenderer::Parse(angles, on).size(), angles.size());

    // Broken UTF-8 becomes replacement characters, one per bad byte.
    auto bad = TextRenderer::Parse("a\xff\xc3(b\xe3\x81", on);
    std::u32string got;
    for (auto& c : bad) got += c.codePoint;
    EXPECT_EQ(got, U"a\uFFFD\uFFFD(b\uFFFD\uFFFD");
}

TEST_F(TextFixture, RichTextChangesWhatIsDrawn) {
    TextStyle s = Style(20);
    TextLayout l = tr.Layout("a<size=40>a</size><b>a</b>", s, {0, 0, 500, 200});
    ASSERT_EQ(l.glyphs.size(), 3u);
    // The factor is 1.6 and not 2, as glyph boxes are rounded to whole pixels.
    EXPECT_GT(l.glyphs[1].rect.h, l.glyphs[0].rect.h * 1.6f);
    EXPECT_GT(l.glyphs[2].advance, l.glyphs[0].advance);  // the bold face is wider
    // The big letter makes the line taller, and all three share one baseline.
    EXPECT_GT(l.lines[0].height, tr.Measure("a", s).y * 1.6f);
    // The letter a has no part below the baseline, so the bottoms of the two quads meet there,
    // give or take rounding.
    EXPECT_NEAR(l.glyphs[0].rect.y + l.glyphs[0].rect.h, l.glyphs[1].rect.y + l.glyphs[1].rect.h, 2);
    s.richText = false;
    // The tags are now drawn as text: 1 + 9 + 1 + 7 = 18 characters.
    EXPECT_EQ(tr.Layout("a<size=40>a</size>", s, {0, 0, 500, 200}).glyphs.size(), 18u);
}

TEST_F(TextFixture, JapaneseComesFromTheFallbackFaceInEnglish) {
    EXPECT_EQ(tr.FaceFor(U'A'), TextRenderer::Face::Latin);
    EXPECT_EQ(tr.FaceFor(U'A', true), TextRenderer::Face::LatinBold);
    EXPECT_EQ(tr.FaceFor(U'日'), TextRenderer::Face::Japanese);
    EXPECT_EQ(tr.FaceFor(U'ひ'), TextRenderer::Face::Japanese);
    TextLayout l = tr.Layout("Hi 日本語", Style(24), {0, 0, 500, 100});
    // The space has a glyph entry too, so the three Japanese characters are at 3, 4 and 5.
    ASSERT_EQ(l.glyphs.size(), 6u);
    for (size_t i : {3u, 4u, 5u}) {
        EXPECT_NE(l.glyphs[i].texture, nullptr);
        EXPECT_GT(l.glyphs[i].rect.w, 10);
        EXPECT_GT(l.glyphs[i].rect.h, 10);
    }
    // In Japanese the Japanese face leads, Latin included; Latin-only glyphs still fall back.
    tr.SetLanguage(Language::Japanese);
    EXPECT_EQ(tr.FaceFor(U'A'), TextRenderer::Face::Japanese);
    EXPECT_EQ(tr.FaceFor(U'日'), TextRenderer::Face::Japanese);
    EXPECT_EQ(tr.FaceFor(U'\u03E2'), TextRenderer::Face::Latin);  // Coptic shei: only the Latin face has it
}

TEST_F(TextFixture, DrawnTextInksOnlyItsBox) {
    Texture target(200, 100);
    // Borrows the pixels of target, which therefore has to outlive it. The last 200 is the length
    // of a row.
    RasterTarget rt{target.Pixels().data(), 200, 100, 200};
    SoftwareRasterizer::Clear(rt, Color::Black());
    DrawList dl;
    TextStyle s = Style(24);
    s.color = Color(1, 1, 0);
    Rect box{20, 10, 160, 70};
    tr.Draw(dl, "Zepporine ゼッポリン", s, box);
    ASSERT_FALSE(dl.Batches().empty());
    // Glyph quads take their texture from the atlas, and this text starts on its first page.
    EXPECT_EQ(dl.Batches()[0].texture, tr.AtlasPages()[0].get());
    SoftwareRasterizer raster;
    raster.Draw(rt, dl);
    int inked = 0, outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            Pixel p = target.At(x, y);
            // The text is yellow on black, so red or green above zero means ink, however faint the
            // edge.
            bool lit = p.r > 0 || p.g > 0;
            if (!lit) continue;
            EXPECT_EQ(p.b, 0);  // yellow, blended over black
            ++inked;
            // The pixel's centre is tested, so a pixel is judged by where most of it lies and not
            // by its corner.
            if (!box.Contains({float(x) + 0.5f, float(y) + 0.5f})) ++outside;
        }
    // Without a minimum of ink, drawing nothing would pass the check for ink outside the box.
    EXPECT_GT(inked, 300);
    EXPECT_EQ(outside, 0);
    // The tint multiplies in: fully transparent draws nothing.
    DrawList none;
    tr.Draw(none, "Zepporine", s, box, Color(1, 1, 1, 0));
    // Invisible text adds no vertices at all, so it costs nothing in the rasterizer.
    EXPECT_TRUE(none.Vertices().empty());
}

TEST_F(TextFixture, GlyphsAreRasterisedOnce) {
    TextStyle s = Style(23);
    tr.Layout("cache me", s, {0, 0, 500, 100});
    size_t count = tr.CachedGlyphCount();
    uint64_t version = tr.AtlasPages().back()->Version();
    // The same letters at the same size in another order, so both the glyph count and the atlas
    // version must stay as they were.
    tr.Layout("me cache", s, {0, 0, 500, 100});
    EXPECT_EQ(tr.CachedGlyphCount(), count);
    EXPECT_EQ(tr.AtlasPages().back()->Version(), version);
}

// Puts the font settings back to the installed fonts.
void RestoreFonts() {
    auto& s = Settings::I();
    s.Set("font_latin", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    s.Set("font_latin_bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    s.Set("font_japanese", "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf");
    // The new paths are picked up through a reload, so each change of a font setting here is
    // followed by one.
    TextRenderer::I().ReloadFonts();
}

TEST(TextFonts, MissingFontFileIsReportedOnceAndDrawsNothing) {
    auto& s = Settings::I();
    s.Set("font_latin", "/nonexistent/latin.ttf");
    s.Set("font_latin_bold", "/nonexistent/latin-bold.ttf");
    s.Set("font_japanese", "/nonexistent/japanese.ttf");
    auto& tr = TextRenderer::I();
    tr.ReloadFonts();
    {
        // Starts after ReloadFonts and still sees the errors, so the files are opened on first use
        // and not by the reload.
        LogCapture log;
        DrawList dl;
        TextStyle style, bold;
        bold.bold = true;
        tr.Draw(dl, "Hello 日本", style, {0, 0, 300, 100});
        tr.Draw(dl, "Again", bold, {0, 0, 300, 100});
        tr.Draw(dl, "And again", style, {0, 0, 300, 100});
        EXPECT_TRUE(dl.Vertices().empty());
        // Without a usable face even the line height is zero.
        EXPECT_EQ(tr.Measure("Hello", style), (Vec2{0, 0}));
        EXPECT_FALSE(tr.HasFonts());
        // Three draws in two styles still give only three errors, so a failed file is remembered
        // and not tried again for each text.
        EXPECT_EQ(log.Count(LogLevel::Error), 3);  // one line per missing file
        EXPECT_TRUE(log.Contains("/nonexistent/latin.ttf"));
        EXPECT_TRUE(log.Contains("/nonexistent/latin-bold.ttf"));
    }
    // A file that is not a font is refused the same way.
    testsupport::TempDir dir;
    std::string junk = (dir / "junk.ttf").string();
    // The file exists and can be read, so this reaches the check of its contents and not the one
    // for a missing file.
    testsupport::WriteFileBytes(junk, std::string(5000, 'x'));
    s.Set("font_latin", junk);
    tr.ReloadFonts();
    {
        LogCapture log;
        // Asking for fonts is enough to trigger loading, so the error is logged without drawing.
        EXPECT_FALSE(tr.HasFonts());
        EXPECT_TRUE(log.Contains(LogLevel::Error, junk));
    }
    // The checks above are EXPECTs, which do not leave the test, so a failure still gets as far as
    // restoring the fonts.
    RestoreFonts();
    if (FontsInstalled()) {
        EXPECT_TRUE(tr.HasFonts());
    }
}

TEST(TextFonts, OneMissingFaceFallsBackToTheOther) {
    if (!FontsInstalled()) GTEST_SKIP() << "fonts not installed";
    Settings::I().Set("font_japanese", "/nonexistent/japanese.ttf");
    auto& tr = TextRenderer::I();
    tr.ReloadFonts();
    LogCapture log;
    tr.SetLanguage(Language::Japanese);
    // Japanese would normally put its own face first, even for Latin letters; with that file
    // missing the Latin face takes over.
    EXPECT_EQ(tr.FaceFor(U'A'), TextRenderer::Face::Latin);
    EXPECT_GT(tr.Measure("Hello", TextStyle{}).x, 0);
    // No fixture cleans up here, so the language and the fonts are both put back by hand.
    tr.SetLanguage(Language::English);
    RestoreFonts();
}

}  // namespace
