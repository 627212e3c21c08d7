// The local attribution kit: start rules, its own identifier and event log, the store link of a
// cross-promotion tap, and the scripted form.

#include "kits/analytics/ProductAnalytics.h"
#include "kits/attribution/Attribution.h"

#include "tests/support/TempDir.h"

#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "engine/core/Settings.h"
#include "engine/io/DataFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace {

using kits::LocalAttribution;

// Runs the local attribution kit in a temporary data folder under a fixed clock, and the scripted
// kit in memory. A kit takes its listener in Init and becomes active in Start; the tests then read
// back the event log, the device identifier and the links the listener collected. The folder, the
// clock and the store page setting are process-wide state, which the fixture puts back after each
// test.
struct Listener : kits::IAttributionListener {
    std::vector<std::string> links;
    void OnOpenStoreLinkGenerated(const std::string& link) override { links.push_back(link); }
};

class AttributionFolder : public ::testing::Test {
protected:
    AttributionFolder() : clock(1710496800000) {
        engine::DataFolder::SetOverride(dir.Path());
        engine::WallClock::SetCurrent(&clock);
    }
    ~AttributionFolder() override {
        // Settings outlive the fixture, so a store page set by one test would otherwise still be
        // there for the next.
        engine::Settings::I().Set(LocalAttribution::kStorePageSetting, "");
        engine::WallClock::SetCurrent(nullptr);
        engine::DataFolder::SetOverride({});
    }
    std::vector<nlohmann::ordered_json> Lines() const {
        std::vector<nlohmann::ordered_json> out;
        std::istringstream in(testsupport::ReadFileBytes(dir / "attribution/events.jsonl"));
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }
    testsupport::TempDir dir;
    engine::ManualWallClock clock;
};

TEST_F(AttributionFolder, WithoutAKeyOrAnAppIdTheKitNeverStartsAndRecordsNothing) {
    LocalAttribution kit;
    kit.Init("", "com.zepporine.game", nullptr);
    kit.Start();
    // Start is called but has no effect after an Init with an empty key: the device id stays
    // empty, and SendEvent drops the event without creating the log.
    EXPECT_FALSE(kit.IsStarted());
    EXPECT_EQ(kit.DeviceId(), "");
    kit.SendEvent("af_purchase", {{"af_revenue", "1.37"}});
    EXPECT_FALSE(engine::DataFolder::Exists("attribution/events.jsonl"));
}

TEST_F(AttributionFolder, EventsGoToItsOwnLogWithTextValuesInOrderAndItHasItsOwnIdentifier) {
    LocalAttribution kit;
    kit.Init("zepLocalAttribution21", "com.zepporine.game", nullptr);
    kit.Start();
    // The three names are not in alphabetical order, so the dump below shows that parameters keep
    // the order of the call. Values stay quoted text, "1.37" and not 1.37.
    kit.SendEvent("af_purchase", {{"af_revenue", "1.37"}, {"af_currency", "EUR"}, {"af_quantity", "1"}});
    kit.SetUninstallToken("secret-push-token");

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].dump(),
              R"({"time":"2024-03-15T10:00:00.000Z","name":"af_purchase","params":{"af_revenue":"1.37","af_currency":"EUR","af_quantity":"1"}})");
    EXPECT_TRUE(kit.HasUninstallToken());
    // The token is a credential: it is never written to the data folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
        if (entry.is_regular_file()) {
            // Searches every file under the folder, not just the event log, so a token leaking
            // into any other file is caught too.
            EXPECT_EQ(testsupport::ReadFileBytes(entry.path()).find("secret-push-token"), std::string::npos);
        }

    const std::string id = kit.DeviceId();
    EXPECT_TRUE(kits::IsIdentifier(id));
    LocalAttribution again;
    // A different key and app id still give the same identifier, since it belongs to the data
    // folder and not to the Init arguments.
    again.Init("k", "a", nullptr);
    again.Start();
    EXPECT_EQ(again.DeviceId(), id);

    // Separate from the product kit's installation identifier.
    engine::AppOptions o;
    o.headless = true;
    // The product kit delivers its identifier in a later frame, so an App is needed here, while
    // DeviceId above could be read directly after Start.
    engine::App app(o);
    kits::LocalProductAnalytics product;
    auto request = product.RequestInstallationId();
    app.Step(1.0 / 60);
    EXPECT_NE(request->Id(), id);
}

TEST_F(AttributionFolder, ACrossPromotionTapIsRecordedAndHandsTheStoreLinkToTheListener) {
    engine::Settings::I().Set(LocalAttribution::kStorePageSetting, "https://store.example/details?id=");
    // Declared before the kit, which is given its address, so the listener is destroyed after the
    // kit.
    Listener listener;
    LocalAttribution kit;
    kit.Init("k", "com.zepporine.game", &listener);
    kit.Start();
    // An impression is logged but produces no link: after one impression and one tap the listener
    // holds a single link.
    kit.RecordCrossPromoteImpression("com.other.game", "main", {{"slot", "1"}});
    kit.AttributeAndOpenStore("com.other.game", "main", {});
    // The link is the store page setting with the promoted app's id appended, not the id given to
    // Init.
    EXPECT_EQ(listener.links, std::vector<std::string>{"https://store.example/details?id=com.other.game"});
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "cross_promotion_impression");
    EXPECT_EQ(lines[0]["params"]["slot"], "1");
    EXPECT_EQ(lines[1]["name"], "cross_promotion_tap");

    kit.RemoveListener(&listener);
    kit.AttributeAndOpenStore("com.other.game", "main", {});
    // The count stays at 1, because a tap after RemoveListener no longer reaches the listener.
    EXPECT_EQ(listener.links.size(), 1u);
}

TEST(ScriptedAttributionKit, RecordsCallsAndRaisesTheListener) {
    kits::ScriptedAttribution kit;
    Listener listener;
    kit.Init("key", "app", &listener);
    // As with the local kit, there is no identifier between Init and Start.
    EXPECT_EQ(kit.DeviceId(), "");
    kit.Start();
    EXPECT_EQ(kit.DeviceId(), "scripted-attribution-id");
    kit.SendEvent("af_ad_click", {{"af_adrev_ad_type", "Banner"}});
    ASSERT_EQ(kit.EventNames(), std::vector<std::string>{"af_ad_click"});
    EXPECT_EQ(kit.events[0].Value("af_adrev_ad_type"), "Banner");
    kit.AttributeAndOpenStore("x", "y", {});
    // The scripted kit hands out its own storeLink whatever app id is passed, so the expectation
    // reads that field.
    EXPECT_EQ(listener.links, std::vector<std::string>{kit.storeLink});
}

}  // namespace
