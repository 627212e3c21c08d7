// The Ranking tab against the development game server: the page shows the top of the season's
// player leaderboard the server answers, and its notice when the server fails.
#include "tests/meta/home/HomeTestSupport.h"

#include "framework/widgets/LocalizedText.h"
#include "meta/tabs/BottomPanel.h"
#include "meta/tabs/TabPages.h"
#include "online/AuthenManager.h"
#include "online/OnlineManager.h"
#include "online/UWRManager.h"
#include "tools/devserver/DevServer.h"

#include "engine/ui/Text.h"

#include <algorithm>
#include <memory>

using namespace game;

namespace {

// Each test runs the real game against a local server. SetUp starts only the server, and a test
// calls Boot itself when it wants the game.
class RankingPageTest : public ::testing::Test {
protected:
    // The server has to be running before Boot, which puts its address into the game's settings.
    void SetUp() override { ASSERT_TRUE(server.Start()) << server.Error(); }
    // The game goes first, so that it is not left sending requests to a server that has stopped.
    void TearDown() override {
        game.reset();
        server.Stop();
    }
    void Boot() {
        testsupport::GameHarnessOptions o;
        // One development server answers for both the game address and the sign-in address.
        o.settings = {{"server_url", server.BaseUrl()}, {"auth_server_url", server.BaseUrl()}};
        o.reachability = engine::NetworkReachability::ViaLocalArea;
        o.frameSeconds = 0.05;
        game = std::make_unique<testsupport::GameHarness>(o);
        ASSERT_TRUE(game->Boot());
        GameData::I()->Data.IsFirstPlay = false;
        // Home alone is not enough: the guest must be signed in and have a user id before a test
        // asks for rankings.
        ASSERT_TRUE(Run([&] {
            return AuthenManager::IsAuthened(Vorn_Server::eUserAuthenType::Guest) && !OnlineManager::I()->IsUserIdEmpty() &&
                   Home() && Home()->bottomPanel;
        }));
        Settle();
    }
    bool Run(const std::function<bool()>& done) { return game->StepUntilAnswered(done, 8); }
    // Settled means that no web request is still in flight.
    void Settle() { ASSERT_TRUE(Run([] { return UWRManager::I()->InFlightCount() == 0; })); }
    MainMenu* Home() const { return dynamic_cast<MainMenu*>(game->Screen(std::string(GlobalInfo::UIMenuMain))); }
    RankingMenu* Page() const {
        return dynamic_cast<RankingMenu*>(
            Home()->bottomPanel->AreaMenu[static_cast<size_t>(BottomPanel::eTabMenu::Ranking)].Get());
    }

    // Seeded with a running season and its leaderboards.
    devserver::DevServer server{SeededOptions()};
    // Static because it is called to initialise the server member, while the fixture is still
    // being built.
    static devserver::DevServerOptions SeededOptions() {
        devserver::DevServerOptions o;
        o.seed = true;
        return o;
    }
    // A pointer, since the game can be built only once the server's address is known.
    std::unique_ptr<testsupport::GameHarness> game;
};

TEST_F(RankingPageTest, TheRankingTabShowsTheTopOfTheSeasonLeaderboard) {
    Boot();
    // With the cache emptied, the tap has to fetch the board anew, which the request count below
    // depends on.
    OnlineManager::I()->ClearOnlineDataCache();
    const int asked = server.CountOf("GET /api/leaderboards/getGlobalRankings");
    ASSERT_TRUE(game->TapNamed(std::string(GlobalInfo::UIMenuMain), "TabRanking"));
    RankingMenu* page = Page();
    ASSERT_TRUE(Run([&] { return page->RowsShown() > 0; }));
    EXPECT_EQ(server.CountOf("GET /api/leaderboards/getGlobalRankings"), asked + 1);
    EXPECT_FALSE(page->TextState->gameObject()->ActiveSelf());
    // One row per player the server lists, at most a page of them, the best first.
    const auto board = OnlineManager::I()->GetRankingPlayerCache(true, true);
    ASSERT_TRUE(board.has_value());
    ASSERT_FALSE(board->topRankings.empty());
    // A board longer than kRows is cut to kRows; a shorter one fills only as many rows as it has
    // players.
    EXPECT_EQ(page->RowsShown(), std::min(RankingMenu::kRows, board->topRankings.size()));
    const auto& first = board->topRankings[0];
    EXPECT_EQ(page->Rows[0].name->GetText(), "1.  " + first.username);
    EXPECT_EQ(*page->Rows[0].level->ParameterValue(GlobalInfo::ParamLevel), std::to_string(first.levelMax));
}

TEST_F(RankingPageTest, AFailingServerLeavesTheEmptyNotice) {
    Boot();
    OnlineManager::I()->ClearOnlineDataCache();
    // Set after Boot, so that signing in and reaching home are not disturbed, and only for the
    // rankings request.
    server.InjectFault("GET /api/leaderboards/getGlobalRankings", {devserver::FaultKind::HttpStatus, 500, ""}, 10);
    ASSERT_TRUE(game->TapNamed(std::string(GlobalInfo::UIMenuMain), "TabRanking"));
    // Waits for the requests to end and not for a row count: zero rows is already true before the
    // answer, so that wait would prove nothing.
    Settle();
    RankingMenu* page = Page();
    EXPECT_EQ(page->RowsShown(), 0u);
    EXPECT_TRUE(page->TextState->gameObject()->ActiveSelf());
    // The term tells the empty notice apart from any other text the same label could show.
    EXPECT_EQ(page->TextState->Term(), "RankingEmpty_Name");
}

}  // namespace
