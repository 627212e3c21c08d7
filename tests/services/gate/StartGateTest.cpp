#include "services/gate/StartGate.h"

#include "game/GameBoot.h"
#include "tests/support/GameHarness.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using game::GateInputs;
using game::GateLists;
using game::GateResult;
using engine::SystemLanguage;

const GateLists kLists{{SystemLanguage::Chinese, SystemLanguage::ChineseSimplified, SystemLanguage::ChineseTraditional},
                       {"cn", "zh"},
                       {"cn"}};

struct GateCase {
    const char* name;
    SystemLanguage language;
    const char* region;
    std::optional<std::string> reply;
    GateResult expected;
};

class StartGateDecision : public ::testing::TestWithParam<GateCase> {};

TEST_P(StartGateDecision, FollowsTheTable) {
    const GateCase& c = GetParam();
    EXPECT_EQ(game::DecideStartGate(GateInputs{c.language, c.region, c.reply}, kLists), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartGateDecision,
    ::testing::Values(
        GateCase{"chinese", SystemLanguage::Chinese, "US", std::nullopt, GateResult::StoppedByLanguage},
        GateCase{"simplified", SystemLanguage::ChineseSimplified, "", std::nullopt, GateResult::StoppedByLanguage},
        GateCase{"traditional", SystemLanguage::ChineseTraditional, "TW", R"({"country_code":"US"})",
                 GateResult::StoppedByLanguage},
        GateCase{"region CN", SystemLanguage::English, "CN", std::nullopt, GateResult::StoppedByRegion},
        GateCase{"region US", SystemLanguage::English, "US", std::nullopt, GateResult::Passed},
        GateCase{"no region", SystemLanguage::Japanese, "", std::nullopt, GateResult::Passed},
        GateCase{"reply CN", SystemLanguage::English, "US", R"({"ip":"1.2.3.4","country_code":"CN"})",
                 GateResult::StoppedByCountry},
        GateCase{"reply cn", SystemLanguage::English, "US", R"({"country_code":"cn"})", GateResult::StoppedByCountry},
        GateCase{"reply US", SystemLanguage::English, "US", R"({"country_code":"US"})", GateResult::Passed},
        GateCase{"no field", SystemLanguage::English, "US", R"({"country":"China"})", GateResult::Passed},
        GateCase{"empty reply", SystemLanguage::English, "US", "", GateResult::Passed},
        GateCase{"junk", SystemLanguage::English, "US", "<html>CN</html>", GateResult::Passed},
        GateCase{"array", SystemLanguage::English, "US", R"(["CN"])", GateResult::Passed},
        GateCase{"number code", SystemLanguage::English, "US", R"({"country_code":86})", GateResult::Passed},
        // Not a country code: only two letters are.
        GateCase{"long code", SystemLanguage::English, "US", R"({"country_code":"XCNX"})", GateResult::Passed},
        GateCase{"digits", SystemLanguage::English, "US", R"({"country_code":"C1"})", GateResult::Passed},
        GateCase{"truncated", SystemLanguage::English, "US", R"({"country_code":"CN")", GateResult::Passed}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(StartGateReply, DeepNestingIsRefusedNotFollowed) {
    std::string deep(100000, '[');
    EXPECT_FALSE(game::CountryCodeOfReply(deep));
    EXPECT_FALSE(game::CountryCodeOfReply(R"({"a":)" + std::string(5000, '[') + "]"));
}

// ---- Through the real boot ------------------------------------------------------------------

testsupport::GameHarnessOptions GateOptions(const std::string& url, double timeout, const char* locale = "en_US.UTF-8",
                                            engine::NetworkReachability net = engine::NetworkReachability::ViaLocalArea) {
    testsupport::GameHarnessOptions o;
    o.locale = locale;
    o.reachability = net;
    o.settings = {{game::kGeolocationUrlSetting, url}, {game::kGeolocationTimeoutSetting, std::to_string(timeout)}};
    return o;
}

class StartGateBoot : public ::testing::Test {
protected:
    void SetUp() override { game::APlayerFilter::ResetLastResult(); }
    void TearDown() override { game::APlayerFilter::ResetLastResult(); }

    // Boots and steps until the gate decided (or the limit of game time went by); then one more
    // frame, in which a passed gate's main scene starts.
    GateResult Run(testsupport::GameHarness& game, double limit = 600) {
        EXPECT_TRUE(game.BootToStartScene());
        game.StepUntil([] { return game::APlayerFilter::LastResult() != GateResult::Checking; }, limit);
        game.Step(2);
        return game::APlayerFilter::LastResult();
    }
};

struct ReplyCase {
    const char* name;
    int status;
    std::string body;
    bool starts;
};

class StartGateReplies : public StartGateBoot, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(StartGateReplies, DecideWhetherTheMainSceneLoads) {
    const ReplyCase& c = GetParam();
    testsupport::LoopbackServer server;
    server.Get("/geo", [&](const httplib::Request&, httplib::Response& res) {
        res.status = c.status;
        res.set_content(c.body, "application/json");
    });
    server.Start();
    testsupport::GameHarness game(GateOptions(server.Url("/geo"), 600));
    const GateResult result = Run(game);
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(game.App().ActiveSceneIndex() == game::kMainSceneIndex, c.starts) << c.name << ": " << ToString(result);
    EXPECT_EQ(result, c.starts ? GateResult::Passed : GateResult::StoppedByCountry);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, StartGateReplies,
    ::testing::Values(ReplyCase{"CN", 200, R"({"country_code":"CN","city":"x"})", false},
                      ReplyCase{"US", 200, R"({"country_code":"US"})", true},
                      ReplyCase{"nofield", 200, R"({"ip":"203.0.113.9"})", true},
                      ReplyCase{"junk", 200, "\x01\xff not json at all", true},
                      ReplyCase{"error", 500, R"({"country_code":"CN"})", true},
                      // Far above the cap: the request fails, the game starts.
                      ReplyCase{"huge", 200, R"({"country_code":"CN","pad":")" + std::string(300000, 'x') + "\"}",
                                true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartGateBoot, ASilentServerIsWaitedForOnlyUpToTheTimeOut) {
    testsupport::RawTcpServer silent(testsupport::RawTcpServer::Mode::Silent);
    testsupport::GameHarness game(GateOptions(silent.Url("/geo"), 3));
    ASSERT_TRUE(game.BootToStartScene());
    game.StepSeconds(2.5);
    EXPECT_EQ(game::APlayerFilter::LastResult(), GateResult::Checking);
    EXPECT_EQ(game.App().ActiveSceneIndex(), game::kStartSceneIndex);
    game.StepSeconds(1);
    EXPECT_EQ(game::APlayerFilter::LastResult(), GateResult::Passed);
    game.Step(2);
    EXPECT_EQ(game.App().ActiveSceneIndex(), game::kMainSceneIndex);
}

TEST_F(StartGateBoot, NoNetworkStartsWithoutAsking) {
    testsupport::LoopbackServer server;
    server.Get("/geo", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"country_code":"CN"})", "application/json");
    });
    server.Start();
    testsupport::GameHarness game(
        GateOptions(server.Url("/geo"), 600, "en_US.UTF-8", engine::NetworkReachability::NotReachable));
    EXPECT_EQ(Run(game), GateResult::Passed);
    EXPECT_EQ(game.App().ActiveSceneIndex(), game::kMainSceneIndex);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(StartGateBoot, AnEmptyAddressSwitchesTheNetworkCheckOff) {
    testsupport::GameHarness game(GateOptions("", 600));
    EXPECT_EQ(Run(game), GateResult::Passed);
    EXPECT_EQ(game.App().ActiveSceneIndex(), game::kMainSceneIndex);
}

TEST_F(StartGateBoot, LanguageAndRegionStopBeforeAnyRequest) {
    testsupport::LoopbackServer server;
    server.Get("/geo", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"country_code":"US"})", "application/json");
    });
    server.Start();
    for (auto [locale, expected] : {std::pair{"zh_CN.UTF-8", GateResult::StoppedByLanguage},
                                    std::pair{"zh_TW.UTF-8", GateResult::StoppedByLanguage},
                                    std::pair{"en_CN.UTF-8", GateResult::StoppedByRegion}}) {
        game::APlayerFilter::ResetLastResult();
        testsupport::GameHarness game(GateOptions(server.Url("/geo"), 600, locale));
        EXPECT_EQ(Run(game, 5), expected) << locale;
        game.StepSeconds(1);
        EXPECT_EQ(game.App().ActiveSceneIndex(), game::kStartSceneIndex) << locale;
    }
    EXPECT_EQ(server.RequestCount(), 0u);
}

}  // namespace
