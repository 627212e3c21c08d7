// The local product analytics kit: its event log in the data folder, the user file, the
// installation identifier a frame later, and the scripted form's readiness controls.

#include "kits/analytics/ProductAnalytics.h"

#include "tests/support/TempDir.h"

#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "engine/io/DataFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <locale>
#include <sstream>

namespace {

using kits::AnalyticsParameter;
using kits::InstallationIdRequest;
using kits::LocalProductAnalytics;
using kits::ScriptedProductAnalytics;

// Exercises the local analytics kit against a temporary data folder and a manually set clock, then
// the scripted kit and the timestamp formatter. The fixture redirects the process-wide folder and
// clock, so whatever a kit writes can be read back from disk and compared as exact text.
// Persistence is checked by building a second kit on the same folder. Identifier requests complete
// through a headless App, so those tests must create the App and step it before reading a result.
engine::AppOptions Headless() {
    engine::AppOptions o;
    o.headless = true;
    return o;
}

class KitFolder : public ::testing::Test {
protected:
    // Both overrides are process-wide and must be in place before a test body builds its first
    // kit.
    KitFolder() : clock(1710496800123) {  // 2024-03-15 10:00:00.123 UTC
        engine::DataFolder::SetOverride(dir.Path());
        engine::WallClock::SetCurrent(&clock);
    }
    // The destructor body runs before the members are destroyed, so the global clock pointer is
    // cleared while clock still exists and the folder override is gone before dir is.
    ~KitFolder() override {
        engine::WallClock::SetCurrent(nullptr);
        engine::DataFolder::SetOverride({});
    }
    // Parses each line by itself, so a record that is broken or spread over two lines throws here.
    // The ordered form keeps keys as written, which lets callers compare a dump character by
    // character.
    std::vector<nlohmann::ordered_json> FileLines(const std::string& name) const {
        std::vector<nlohmann::ordered_json> out;
        std::istringstream in(testsupport::ReadFileBytes(dir / name));
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }
    testsupport::TempDir dir;
    engine::ManualWallClock clock;
};

struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(KitFolder, EventsAreWrittenAsOneJsonObjectPerLineWithTimeNameAndTypedParams) {
    // A global locale with a decimal comma would turn 42.5 into 42,5 in any locale-aware
    // formatting, which is not valid JSON for one number. The locale object owns the facet made
    // with new and deletes it.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    {
        LocalProductAnalytics kit;
        kit.LogEvent("login");
        // 1500 ms moves the stamp from 10:00:00.123 to 10:00:01.623, so the second line proves
        // that time is read per event.
        clock.AdvanceMs(1500);
        kit.LogEvent("level_end", {{"level", std::int64_t{12}}, {"play_time", 42.5}, {"result", std::string("win")}});
    }
    // Restored before the first ASSERT, because an early return there would leave the comma locale
    // on for later tests.
    std::locale::global(previous);

    const auto lines = FileLines("analytics/events.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].dump(), R"({"time":"2024-03-15T10:00:00.123Z","name":"login","params":{}})");
    EXPECT_EQ(lines[1].dump(),
              R"({"time":"2024-03-15T10:00:01.623Z","name":"level_end","params":{"level":12,"play_time":42.5,"result":"win"}})");
}

TEST_F(KitFolder, TheLogKeepsItsLinesAcrossInstancesAndOnlyTheNewestOnes) {
    {
        LocalProductAnalytics kit;
        kit.LogEvent("first");
    }
    kits::JsonLinesLog log(LocalProductAnalytics::kEventsFile, 3);
    for (const char* name : {"a", "b", "c"}) log.Append(name, nlohmann::ordered_json::object());
    const auto lines = FileLines("analytics/events.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "a");
    EXPECT_EQ(lines[2]["name"], "c");
}

TEST_F(KitFolder, NothingIsLoggedWhileCollectionIsOff) {
    LocalProductAnalytics kit;
    kit.SetAnalyticsCollectionEnabled(false);
    kit.LogEvent("hidden");
    // Collection being off means that not even an empty file is created.
    EXPECT_FALSE(engine::DataFolder::Exists("analytics/events.jsonl"));
}

TEST_F(KitFolder, BytesThatAreNotUtf8AreReplacedInsteadOfBreakingTheLine) {
    LocalProductAnalytics kit;
    // The byte FF never occurs in UTF-8. It is stored as U+FFFD, the bytes EF BF BD, so the line
    // still parses.
    kit.LogEvent("bad", {{"text", std::string("ok\xff")}});
    const auto lines = FileLines("analytics/events.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["params"]["text"], "ok\xEF\xBF\xBD");
}

TEST_F(KitFolder, TheInstallationIdArrivesAFrameLaterAndStaysTheSameForTheInstallation) {
    engine::App app(Headless());
    LocalProductAnalytics kit;
    auto request = kit.RequestInstallationId();
    EXPECT_FALSE(request->IsDone());
    app.Step(1.0 / 60);
    ASSERT_EQ(request->GetState(), InstallationIdRequest::State::Succeeded);
    const std::string id = request->Id();
    EXPECT_TRUE(kits::IsIdentifier(id));

    // A second instance shares nothing in memory with the first, so an equal identifier has to
    // come from the file.
    LocalProductAnalytics again;
    auto second = again.RequestInstallationId();
    app.Step(1.0 / 60);
    EXPECT_EQ(second->Id(), id);
    EXPECT_EQ(testsupport::ReadFileBytes(dir / "analytics/installation_id"), id + "\n");
}

TEST_F(KitFolder, ADamagedIdentifierFileIsReplacedByANewIdentifier) {
    testsupport::WriteFileBytes(dir / "analytics/installation_id", "not an id");
    engine::App app(Headless());
    LocalProductAnalytics kit;
    auto request = kit.RequestInstallationId();
    app.Step(1.0 / 60);
    EXPECT_TRUE(kits::IsIdentifier(request->Id()));
}

TEST_F(KitFolder, TheUserIdAndPropertiesAreKeptInTheUserFile) {
    {
        LocalProductAnalytics kit;
        kit.SetUserId("device-1");
        kit.SetUserProperty("userType", "Free");
        kit.SetUserProperty("totalPurchase", "0");
        kit.SetUserProperty("userType", "Paid");
    }
    LocalProductAnalytics kit;
    EXPECT_EQ(kit.UserId(), "device-1");
    // The second userType replaces the first, and std::map sorts its keys, so totalPurchase comes
    // first.
    EXPECT_EQ(kit.UserProperties(), (std::map<std::string, std::string>{{"totalPurchase", "0"}, {"userType", "Paid"}}));
    // An unreadable user file yields an empty user id in the next instance instead of an
    // exception.
    testsupport::WriteFileBytes(dir / "analytics/user.json", "{broken");
    LocalProductAnalytics reread;
    EXPECT_EQ(reread.UserId(), "");
}

TEST(ScriptedProductKit, ReadinessAndTheIdentifierAreTheTestsToDecide) {
    engine::App app(Headless());
    // Starting unavailable holds the callback back until SetAvailable(true), which runs it inside
    // the call. Once available, WhenAvailable runs its callback at once.
    ScriptedProductAnalytics kit(false);
    int ran = 0;
    kit.WhenAvailable([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    kit.SetAvailable(true);
    EXPECT_EQ(ran, 1);
    kit.WhenAvailable([&] { ++ran; });
    EXPECT_EQ(ran, 2);

    // In Manual mode frames do not finish a request; it stays pending until the test ends it.
    kit.SetIdMode(ScriptedProductAnalytics::IdMode::Manual);
    auto pending = kit.RequestInstallationId();
    app.Step(1.0 / 60);
    EXPECT_FALSE(pending->IsDone());
    kit.FailPending();
    EXPECT_EQ(pending->GetState(), InstallationIdRequest::State::Failed);

    kit.SetIdMode(ScriptedProductAnalytics::IdMode::NextFrame);
    kit.SetInstallationId("abc");
    auto next = kit.RequestInstallationId();
    EXPECT_FALSE(next->IsDone());
    app.Step(1.0 / 60);
    EXPECT_EQ(next->Id(), "abc");
    // The failed request counts too.
    EXPECT_EQ(kit.idRequests, 2);

    kit.LogEvent("e", {{"n", std::int64_t{1}}});
    ASSERT_NE(kit.Last("e"), nullptr);
    EXPECT_TRUE(kit.Last("e")->withParameters);
}

TEST(KitTime, TimestampsAreIsoUtcWithMilliseconds) {
    EXPECT_EQ(kits::UtcTimestamp(0), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(kits::UtcTimestamp(951782400000), "2000-02-29T00:00:00.000Z");
    // One millisecond before the epoch must round down to the previous second: -1 becomes second
    // -1 plus 999 ms, not second 0 minus 1 ms.
    EXPECT_EQ(kits::UtcTimestamp(-1), "1969-12-31T23:59:59.999Z");
}

}  // namespace
