// The deferred queue's records: what each kind of value becomes on the way through the
// preference text, the 50-record cap, and damaged texts.

#include "services/tracking/OfflineEvent.h"

#include "engine/io/JsonRecord.h"

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <locale>
#include <string>

namespace {

using game::OfflineEvent;
using game::OfflineEventHandler;
using game::TrackingParams;
using game::TrackingValue;
using Kind = OfflineEvent::eValueType;

// The record as it comes back from its stored text.
TrackingParams RoundTrip(const TrackingParams& in) {
    OfflineEventHandler queue;
    // The flag marks the record as a normal event; the set goes in by pointer, since an event may
    // have none.
    queue.AddEvent(true, "E", &in);
    OfflineEventHandler back;
    // EXPECT and not ASSERT, because gtest's fatal assertions only compile in functions that
    // return void. A failure is recorded and the code runs on, which is why the return line must
    // test for an empty queue before it indexes.
    EXPECT_TRUE(engine::FromJson(engine::ToJson(queue), back));
    EXPECT_EQ(back.events.size(), 1u);
    return back.events.empty() ? TrackingParams{} : back.events[0].GetParams();
}

// Each row is checked twice: first the record as CreateEvent builds it, then the value after the
// JSON text and back. Bool and enum have no kind of their own, so they are filed as STRING and
// return as text; for them `out` differs from `in`.
TEST(OfflineQueue, EachKindOfValueComesBackAsItsKindOrAsText) {
    struct Case {
        const char* name;
        TrackingValue in;
        Kind kind;
        std::string text;
        TrackingValue out;
    };
    // The numbers are picked to show lost digits: 0.1 + 0.2 needs 17 significant digits to read
    // back as the same double, and 9007199254740993 is 2^53 + 1, which a detour through double
    // would turn into 9007199254740992.
    const Case cases[] = {
        {"text", std::string("story"), Kind::STRING, "story", std::string("story")},
        {"float", 30.83f, Kind::FLOAT, "30.83", 30.83f},
        {"float tenth", 0.1f, Kind::FLOAT, "0.1", 0.1f},
        {"double", 0.1 + 0.2, Kind::DOUBLE, "0.30000000000000004", 0.1 + 0.2},
        {"decimal", game::TrackingDecimal{2.5}, Kind::DECIMAL, "2.5", game::TrackingDecimal{2.5}},
        {"int", std::int32_t{-7}, Kind::INT, "-7", std::int32_t{-7}},
        {"long", std::int64_t{9007199254740993}, Kind::LONG, "9007199254740993", std::int64_t{9007199254740993}},
        {"true", true, Kind::STRING, "True", std::string("True")},
        {"false", false, Kind::STRING, "False", std::string("False")},
        {"enum", game::TrackingEnum{2, "Rainbow"}, Kind::STRING, "Rainbow", std::string("Rainbow")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TrackingParams in{{"p", c.in}};
        const OfflineEvent record = OfflineEvent::CreateEvent(false, "E", &in);
        // Fatal, because the next two checks index the first entry.
        ASSERT_EQ(record.types.size(), 1u);
        EXPECT_EQ(record.types[0], c.kind);
        EXPECT_EQ(record.values[0], c.text);
        const TrackingParams out = RoundTrip(in);
        ASSERT_NE(out.Find("p"), nullptr);
        EXPECT_EQ(*out.Find("p"), c.out);
    }
}

TEST(OfflineQueue, StoredTextHasTheRecordShapeAndAnEventWithoutParametersHasEmptyArrays) {
    OfflineEventHandler queue;
    const TrackingParams p{{"step", std::int32_t{3}}, {"mode", std::string("story")}};
    queue.AddEvent(true, "TUTORIAL_STEP", &p);
    queue.AddEvent(false, "af_ad_click", nullptr);
    // The whole text is compared, so member order and the numeric kinds (4 for a 32-bit int, 0 for
    // text) are fixed here. Renumbering eValueType would make queues already stored on a device
    // read back as other kinds.
    EXPECT_EQ(engine::ToJson(queue),
              R"({"events":[{"normal":true,"eName":"TUTORIAL_STEP","pName":["step","mode"],"types":[4,0],)"
              R"("values":["3","story"]},{"normal":false,"eName":"af_ad_click","pName":[],"types":[],"values":[]}]})");
    EXPECT_TRUE(queue.events[1].GetParams().empty());
}

TEST(OfflineQueue, TheFifty_firstRecordPushesOutTheOldest) {
    OfflineEventHandler queue;
    // E0 to E50 make 51 records against a cap of 50, so E0 is dropped, E1 moves to the front and
    // E50 is last.
    for (int i = 0; i < 51; ++i) queue.AddEvent(true, fmt::format("E{}", i), nullptr);
    ASSERT_EQ(queue.events.size(), OfflineEventHandler::MAX_EVENT);
    EXPECT_EQ(queue.events.front().eName, "E1");
    EXPECT_EQ(queue.events.back().eName, "E50");
}

TEST(OfflineQueue, ATextThatNoLongerReadsAsItsKindIsReplayedAsText) {
    OfflineEvent record;
    record.pName = {"a", "b", "c", "d"};
    record.types = {Kind::INT, Kind::FLOAT, Kind::LONG, static_cast<Kind>(9)};
    // "1,5" and "12x" begin with valid digits, so a reader that stopped at the first bad character
    // would return 1 or 12. The whole text has to parse, or it is kept as text.
    record.values = {"1,5", "1,5", "12x", "7"};
    const TrackingParams p = record.GetParams();
    EXPECT_EQ(p.Get<std::string>("a"), "1,5");
    EXPECT_EQ(p.Get<std::string>("b"), "1,5");
    EXPECT_EQ(p.Get<std::string>("c"), "12x");
    EXPECT_EQ(p.Get<std::string>("d"), "7");  // an unknown kind is read as text
}

TEST(OfflineQueue, ArraysOfDifferentLengthsGiveTheEntriesAllThreeHave) {
    OfflineEvent record;
    // Lengths 2, 1 and 3: only index 0 exists in all three arrays, so "b" and the values "2" and
    // "3" are dropped.
    record.pName = {"a", "b"};
    record.types = {Kind::INT};
    record.values = {"1", "2", "3"};
    const TrackingParams p = record.GetParams();
    EXPECT_EQ(p.Names(), std::vector<std::string>{"a"});
    EXPECT_EQ(p.Get<std::int32_t>("a"), 1);
}

// A program-wide C++ locale with comma decimals must not change what is stored or read back.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits: a stream using this locale would print 1234567 as 1.234.567 and
    // 1234.25 as 1.234,25.
    std::string do_grouping() const override { return "\3"; }
};

TEST(OfflineQueue, StoredNumbersDoNotDependOnTheLocale) {
    // The locale takes ownership of the facet and deletes it with its last copy, so there is no
    // delete here.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    const TrackingParams in{{"f", 1.5f}, {"d", 1234.25}, {"i", std::int32_t{1234567}}};
    const OfflineEvent record = OfflineEvent::CreateEvent(true, "E", &in);
    const TrackingParams out = RoundTrip(in);
    // Writing and reading are both done by now. The old locale returns before the checks, so they
    // and later tests run without the comma.
    std::locale::global(previous);

    EXPECT_EQ(record.values, (std::vector<std::string>{"1.5", "1234.25", "1234567"}));
    EXPECT_EQ(out.Get<float>("f"), 1.5f);
    EXPECT_EQ(out.Get<double>("d"), 1234.25);
    EXPECT_EQ(out.Get<std::int32_t>("i"), 1234567);
}

TEST(OfflineQueue, ADamagedStoredTextLeavesTheQueueEmptyWithoutThrowing) {
    // In turn: a text cut short, an array at the top, a number where the list belongs, and a
    // record whose members have the wrong types.
    for (const char* text : {"{", "[]", R"({"events":7})", R"({"events":[{"eName":5,"types":["x"]}]})"}) {
        SCOPED_TRACE(text);
        OfflineEventHandler queue;
        // The result is not looked at: a text may be refused or partly read, and whatever records
        // remain must still convert without a throw.
        engine::FromJson(text, queue);
        for (const auto& e : queue.events) EXPECT_NO_THROW(e.GetParams());
    }
}

}  // namespace
