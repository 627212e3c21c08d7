/*
 * Checks text lookup by term, filling of named parameters, fallback between languages and the
 * language-change event, mostly against small English and Japanese tables written to a temporary
 * folder. Localization and Resources are used through static calls, so root, language and
 * parameters outlive a test; the fixture sets them before each test and resets them after. A test
 * that rewrites a table clears the Resources cache and reloads Localization before looking terms
 * up again. The last test leaves the fixture aside and compares the tables in the source tree.
 */
#include "engine/text/Localization.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(temp_.Path() / "Localization");
        // The two tables differ on purpose. Japanese lacks OnlyEnglish_Name, which exercises the
        // fallback, and its Score_Name puts the level before the score, so a filler that went by
        // position instead of by name would swap them.
        WriteTerms("English", R"({
            "Ok_Name": "OK",
            "Level_Name": "Level {[LevelView]}",
            "Score_Name": "{[Player]} scored {[Score]} on level {[LevelView]}",
            "OnlyEnglish_Name": "Only in English"
        })");
        WriteTerms("Japanese", R"({
            "Ok_Name": "はい",
            "Level_Name": "レベル{[LevelView]}",
            "Score_Name": "{[Player]}さんはレベル{[LevelView]}で{[Score]}点"
        })");
        Resources::SetRoot(temp_.Path());
        Localization::Reload();
        Localization::SetLanguage(Language::English);
        Localization::ClearParameters();
    }
    // Runs before temp_ is destroyed. The root is reset before the reload, so the next test does
    // not start from the terms of this folder.
    void TearDown() override {
        Localization::SetLanguage(Language::English);
        Localization::ClearParameters();
        Resources::SetRoot({});
        Localization::Reload();
    }
    // The language name becomes the file name, and the text is written unchecked, which lets a
    // test store broken JSON.
    void WriteTerms(const std::string& language, const std::string& json) {
        testsupport::WriteFileBytes(temp_.Path() / "Localization" / (language + ".json"), json);
    }

    testsupport::TempDir temp_;
};

TEST_F(LocalizationTest, GetFollowsTheCurrentLanguage) {
    EXPECT_EQ(Localization::Get("Ok_Name"), "OK");
    Localization::SetLanguage(Language::Japanese);
    EXPECT_EQ(Localization::CurrentLanguage(), Language::Japanese);
    EXPECT_EQ(Localization::CurrentCode(), "ja");
    EXPECT_EQ(Localization::Get("Ok_Name"), "はい");
    EXPECT_EQ(Localization::Get("Level_Name", {{"LevelView", "12"}}), "レベル12");
}

struct FormatCase {
    const char* text;
    Localization::Parameters parameters;
    const char* expected;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class LocalizationFormatTest : public LocalizationTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(LocalizationFormatTest, FillsNamedParameters) {
    const auto& c = GetParam();
    EXPECT_EQ(Localization::Format(c.text, c.parameters), c.expected);
}

// A placeholder without a matching parameter stays as written, as do empty and unclosed ones. In
// "{[{[A]}]}" the inner "{[A]}" is the one filled, so the outer marks remain around it: "{[1]}".
INSTANTIATE_TEST_SUITE_P(
    Table, LocalizationFormatTest,
    ::testing::Values(
        FormatCase{"Level {[LevelView]}", {{"LevelView", "12"}}, "Level 12"},
        FormatCase{"{[A]}{[B]}{[A]}", {{"A", "1"}, {"B", "2"}}, "121"},
        FormatCase{"{[A]} and {[Missing]}", {{"A", "x"}}, "x and {[Missing]}"},
        FormatCase{"{[A]}", {{"A", "{[B]}"}, {"B", "no"}}, "{[B]}"},  // values are not re-read
        FormatCase{"{[A]}", {{"A", ""}}, ""},
        FormatCase{"{[Level View]} {[]} {[A {[A", {{"A", "1"}}, "{[Level View]} {[]} {[A {[A"},
        FormatCase{"{[{[A]}]}", {{"A", "1"}}, "{[1]}"},
        FormatCase{"日本{[A]}語", {{"A", "😀"}}, "日本😀語"},
        FormatCase{"no placeholders", {}, "no placeholders"}));

TEST_F(LocalizationTest, CallParametersBeatSetOnes) {
    Localization::SetParameter("LevelView", "7");
    Localization::SetParameter("Player", "Mika");
    EXPECT_EQ(Localization::Get("Level_Name"), "Level 7");
    // The call's level 8 wins over the stored 7, while Player, absent from the call, still comes
    // from the stored set.
    EXPECT_EQ(Localization::Get("Score_Name", {{"Score", "900"}, {"LevelView", "8"}}), "Mika scored 900 on level 8");
    Localization::ClearParameter("Player");
    EXPECT_EQ(Localization::Get("Score_Name", {{"Score", "1"}}), "{[Player]} scored 1 on level 7");
    Localization::ClearParameters();
    EXPECT_EQ(Localization::Get("Level_Name"), "Level {[LevelView]}");
}

TEST_F(LocalizationTest, MissingTermShowsItselfAndWarnsOnce) {
    LogCapture log;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Localization::Get("Nothing_Name"), "Nothing_Name");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nothing_Name"));
    EXPECT_FALSE(Localization::Has("Nothing_Name"));
    EXPECT_EQ(Localization::Get("Other_Name"), "Other_Name");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "each term is reported on its own";
}

// Has answers for the current language alone, so it is false here even though Get finds English
// text. The two warnings are one for OnlyEnglish_Name, despite its two lookups, and one for
// Nothing_Name, which neither table holds.
TEST_F(LocalizationTest, JapaneseFallsBackToEnglishBeforeTheTerm) {
    Localization::SetLanguage(Language::Japanese);
    LogCapture log;
    EXPECT_FALSE(Localization::Has("OnlyEnglish_Name"));
    EXPECT_EQ(Localization::Get("OnlyEnglish_Name"), "Only in English");
    EXPECT_EQ(Localization::Get("OnlyEnglish_Name"), "Only in English");
    EXPECT_EQ(Localization::Get("Nothing_Name"), "Nothing_Name");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no Japanese text"));
}

TEST_F(LocalizationTest, LanguageChangeIsAnnouncedOnlyWhenItChanges) {
    std::vector<Language> seen;
    std::vector<std::string> texts;
    const auto id = Localization::LanguageChanged().Add([&](Language l) {
        seen.push_back(l);
        // Looking a term up inside the callback shows that the new language is already in force
        // when listeners run: the first call yields "はい", the second "OK".
        texts.push_back(Localization::Get("Ok_Name"));  // a listener refreshes its text
    });
    // SetUp left English selected, so this call and the repeated Japanese one announce nothing. Of
    // the four calls before Remove, two are recorded.
    Localization::SetLanguage(Language::English);
    Localization::SetLanguage(Language::Japanese);
    Localization::SetLanguage(Language::Japanese);
    Localization::SetLanguage(Language::English);
    // The listener captures local vectors by reference, and TearDown switches the language again.
    // Without this removal it would then write to destroyed vectors.
    Localization::LanguageChanged().Remove(id);
    Localization::SetLanguage(Language::Japanese);
    EXPECT_EQ(seen, (std::vector<Language>{Language::Japanese, Language::English}));
    EXPECT_EQ(texts, (std::vector<std::string>{"はい", "OK"}));
}

TEST_F(LocalizationTest, DamagedTablesWarnAndKeepTheGoodTerms) {
    WriteTerms("English", R"({"Ok_Name": "OK", "Count_Name": 3, "List_Name": ["a"], "Null_Name": null})");
    WriteTerms("Japanese", R"(["not", "an", "object"])");
    Resources::ClearCache();
    Localization::Reload();
    // Capturing starts after Reload, yet the warnings about bad entries are still expected: they
    // are raised by the lookups that follow, not by Reload itself.
    LogCapture log;
    EXPECT_EQ(Localization::Get("Ok_Name"), "OK");
    EXPECT_EQ(Localization::Get("Count_Name"), "Count_Name");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Count_Name"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "List_Name"));
    Localization::SetLanguage(Language::Japanese);
    EXPECT_EQ(Localization::Get("Ok_Name"), "OK") << "the English text stands in";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not an object"));

    // The object is never closed, so the whole file fails to parse. Japanese is still selected and
    // its table is an array, so neither language has a text and the term itself comes back.
    WriteTerms("English", R"({"Ok_Name": "OK",)");
    Resources::ClearCache();
    Localization::Reload();
    EXPECT_EQ(Localization::Get("Level_Name"), "Level_Name");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "malformed"));
}

TEST_F(LocalizationTest, CodesAndNames) {
    struct Case {
        const char* code;
        std::optional<Language> language;
    };
    // Case is ignored and a region may follow after "_" or "-", but "jap" shows that merely
    // starting with a known code is not enough.
    for (const Case c : {Case{"en", Language::English}, Case{"ja", Language::Japanese}, Case{"JA", Language::Japanese},
                         Case{"ja_JP", Language::Japanese}, Case{"en-US", Language::English}, Case{"fr", std::nullopt},
                         Case{"", std::nullopt}, Case{"jap", std::nullopt}})
        EXPECT_EQ(Localization::FromCode(c.code), c.language) << c.code;
    EXPECT_EQ(Localization::Code(Language::Japanese), "ja");
    EXPECT_EQ(Localization::Name(Language::Japanese), "Japanese");
    EXPECT_EQ(Localization::Code(Language::English), "en");
}

// The files the game ships: both parse, hold only texts, and name the same terms with the
// same parameters, so switching language never drops a text or a value.
TEST(LocalizationFilesTest, ShippedLanguagesMatch) {
    Resources::SetRoot(fs::path(ZEP_SOURCE_DIR) / "resources");
    std::vector<std::map<std::string, std::set<std::string>>> tables;
    for (const char* name : {"Localization/English", "Localization/Japanese"}) {
        const auto json = Resources::LoadJson(name);
        ASSERT_TRUE(json && json->is_object()) << name;
        std::map<std::string, std::set<std::string>> terms;
        for (const auto& [term, text] : json->items()) {
            ASSERT_TRUE(text.is_string()) << term;
            const std::string s = text.get<std::string>();
            std::set<std::string> params;
            // Each entry runs from "{[" up to, but not including, "]}", so "Level {[LevelView]}"
            // gives "{[LevelView". If "]}" were missing, the length would become huge and substr
            // would take the rest of the text.
            for (std::size_t p = s.find("{["); p != std::string::npos; p = s.find("{[", p + 2))
                params.insert(s.substr(p, s.find("]}", p) - p));
            terms[term] = params;
        }
        tables.push_back(terms);
    }
    EXPECT_EQ(tables[0], tables[1]);
    // Two empty tables would also compare equal; this pins one known term and shows that the scan
    // really finds parameters.
    EXPECT_EQ(tables[0]["Level_Name"], (std::set<std::string>{"{[LevelView"}));
    Resources::SetRoot({});
}

}  // namespace
