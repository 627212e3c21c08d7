// The reply cache, the leaderboards, the hall of fame and the season gifts, against the
// development server in-process.
#include "online/AuthenManager.h"
#include "online/OnlineDataCache.h"
#include "online/OnlineManager.h"
#include "online/UWRManager.h"

#include "tests/support/GameHarness.h"
#include "tools/devserver/DevServer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using devserver::DevServer;
using devserver::Fault;
using devserver::FaultKind;
using game::AuthenManager;
using game::OnlineDataCache;
using game::OnlineManager;
using game::Vorn_Server::eOnlineCacheType;
using game::Vorn_Server::eUserAuthenType;
using game::Vorn_Server::RankingPlayerData;
using testsupport::GameHarness;

// While this object lives, OnlineDataCache::Now reads the now member, so a test ages cached
// entries by adding seconds instead of waiting. The hook captures this, which is why the
// destructor must set it to null before the pointer dangles. Use one at a time: the hook is
// shared, so destroying either of two would unhook both.
struct ManualClock {
    ManualClock() {
        OnlineDataCache::Now = [this] { return now; };
    }
    ~ManualClock() { OnlineDataCache::Now = nullptr; }
    double now = 1000.0;
};

// Stored at 1000, the entry expires at 1300. Reads at 1299 and 1300 hit and the read at 1301
// misses, so the end is inclusive. Turning that comparison into a strict one breaks the middle
// read.
TEST(OnlineDataCacheTest, AnEntryLivesThreeHundredSeconds) {
    ManualClock clock;
    OnlineDataCache cache;
    RankingPlayerData board;
    board.startDate = "2024-03-01 00:00:00";
    cache.Add(eOnlineCacheType::GlobalRankCurrentPlayer, board);
    clock.now += 299;
    // This has to be an ASSERT, because the next line dereferences what Get returns.
    ASSERT_TRUE(cache.Get<RankingPlayerData>(eOnlineCacheType::GlobalRankCurrentPlayer));
    EXPECT_EQ(cache.Get<RankingPlayerData>(eOnlineCacheType::GlobalRankCurrentPlayer)->startDate, board.startDate);
    clock.now += 1;  // exactly at its expiry: still served
    EXPECT_TRUE(cache.Get<RankingPlayerData>(eOnlineCacheType::GlobalRankCurrentPlayer));
    clock.now += 1;
    EXPECT_FALSE(cache.Get<RankingPlayerData>(eOnlineCacheType::GlobalRankCurrentPlayer));
    // Expired entries stay until replaced, and a new store lives again.
    EXPECT_TRUE(cache.Holds(eOnlineCacheType::GlobalRankCurrentPlayer));
    cache.Add(eOnlineCacheType::GlobalRankCurrentPlayer, board);
    EXPECT_TRUE(cache.Get<RankingPlayerData>(eOnlineCacheType::GlobalRankCurrentPlayer));
    // A key asked for with another record type is a miss.
    EXPECT_FALSE(cache.Get<game::Vorn_Server::RankingTeamData>(eOnlineCacheType::GlobalRankCurrentPlayer));
}

TEST(OnlineDataCacheTest, AReadIsACopy) {
    ManualClock clock;
    OnlineDataCache cache;
    RankingPlayerData board;
    // The second row keeps an empty userid, so the swap below is visible: the copy then starts
    // with an empty id while the cached board must still start with "first".
    board.topRankings.resize(2);
    board.topRankings[0].userid = "first";
    cache.Add(eOnlineCacheType::LocalRankPlayer, board);
    auto read = cache.Get<RankingPlayerData>(eOnlineCacheType::LocalRankPlayer);
    std::swap(read->topRankings[0], read->topRankings[1]);  // a list re-ranking its rows
    EXPECT_EQ(cache.Get<RankingPlayerData>(eOnlineCacheType::LocalRankPlayer)->topRankings[0].userid, "first");
}

// A clear must remove its own keys and leave the others, so every key is filled first and then
// checked in both directions. A clear that takes too much fails just as one that takes too little.
TEST(OnlineDataCacheTest, AKeylessClearRemovesExactlyItsFiveKeys) {
    ManualClock clock;
    struct Case {
        const char* name;
        std::vector<eOnlineCacheType> cleared;  // empty: the keyless clear
        std::vector<eOnlineCacheType> gone;
    };
    const std::vector<Case> cases = {
        {"keyless",
         {},
         {eOnlineCacheType::MyTeamInfo, eOnlineCacheType::FindTeamInfo, eOnlineCacheType::GlobalRankCurrentPlayer,
          eOnlineCacheType::LocalRankPlayer, eOnlineCacheType::RankCurrentTeam}},
        {"one key", {eOnlineCacheType::HallOfFame}, {eOnlineCacheType::HallOfFame}},
        {"two keys", {eOnlineCacheType::RankLastTeam, eOnlineCacheType::MyTeamInfo},
         {eOnlineCacheType::RankLastTeam, eOnlineCacheType::MyTeamInfo}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnlineDataCache cache;
        // The stored int is only filler, since Holds asks about the key and not about the record
        // type. The loop relies on the keys being numbered from 0 to kKeyCount - 1.
        for (int k = 0; k < OnlineDataCache::kKeyCount; ++k) cache.Add(static_cast<eOnlineCacheType>(k), k);
        // The branches cover lists of zero, one and two keys. A case with three keys would have
        // only its first two cleared, so a longer case needs a branch of its own.
        if (c.cleared.empty())
            cache.Clear();
        else if (c.cleared.size() == 1)
            cache.Clear({c.cleared[0]});
        else
            cache.Clear({c.cleared[0], c.cleared[1]});
        for (int k = 0; k < OnlineDataCache::kKeyCount; ++k) {
            const auto key = static_cast<eOnlineCacheType>(k);
            const bool gone = std::find(c.gone.begin(), c.gone.end(), key) != c.gone.end();
            EXPECT_EQ(cache.Holds(key), !gone) << k;
        }
    }
}

// Gives each test its own running server; the test boots the game itself, so that it can install a
// clock first.
class RankingTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()) << server.Error(); }
    // The game goes first because it is the server's client: stopping the server under a living
    // game could leave it with requests that nobody answers.
    void TearDown() override {
        game.reset();
        server.Stop();
    }
    // Returns with a guest logged in, a user id in the record and no request in flight, so what a
    // test counts or injects afterwards isn't mixed up with login traffic.
    void Boot() {
        testsupport::GameHarnessOptions o;
        // One server plays both roles, the game server and the authentication server.
        o.settings = {{"server_url", server.BaseUrl()}, {"auth_server_url", server.BaseUrl()}};
        o.reachability = engine::NetworkReachability::ViaLocalArea;
        o.frameSeconds = 0.05;
        game = std::make_unique<GameHarness>(o);
        ASSERT_TRUE(game->Boot());
        ASSERT_TRUE(Run([&] { return AuthenManager::IsAuthened(eUserAuthenType::Guest) && !Online()->IsUserIdEmpty(); }));
        Settle();
    }
    // Steps the game until done holds or the wall time runs out. The condition is tested before
    // each step, so one that already holds costs no frame, and once more at the end for a last
    // step that finished as the deadline passed. Callers must check the result, since a timeout is
    // only a false return.
    bool Run(const std::function<bool()>& done, double wallSeconds = 5) {
        // The limit is in real time from the steady clock, so moving a ManualClock neither
        // shortens nor extends it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done()) return true;
            game->Step();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }
    // Requests are answered while frames are stepped, so tests call this between starting a
    // request and looking at its result.
    void Settle() { ASSERT_TRUE(Run([] { return game::UWRManager::I()->InFlightCount() == 0; })); }
    OnlineManager* Online() { return OnlineManager::I(); }
    std::string UserId() { return Online()->Record()->ProfileGame.userid; }
    // Builds a gift as the server lists it. The source type decides its place in the list, and
    // item id 0 stands for coins. The expiry of 1900000000 is a Unix time in 2030.
    static nlohmann::json Gift(const std::string& id, int sourceType, int coins) {
        return {{"giftId", id}, {"sourceType", sourceType}, {"content", "season reward"}, {"expireTime", 1900000000},
                {"items", {{{"gameType", 0}, {"itemId", 0}, {"count", coins}}}},
                {"info", {{{"name", "rank"}, {"value", "2"}}}}};
    }
    // Keeps the order of the list, so comparing the result checks the sorting as well as the
    // content.
    std::vector<std::string> GiftIds() {
        std::vector<std::string> ids;
        for (const auto& g : Online()->GiftRankings()) ids.push_back(g.giftId);
        return ids;
    }

    DevServer server;
    std::unique_ptr<GameHarness> game;
};

TEST_F(RankingTest, ALeaderboardIsServedFromTheCacheFor300Seconds) {
    ManualClock clock;
    Boot();
    constexpr const char* route = "GET /api/leaderboards/getGlobalRankings";
    EXPECT_FALSE(Online()->GetRankingPlayerCache(true, true));
    int replies = 0;
    // Counts only replies that carry a board. A null reply adds 0, so the check for 1 below means
    // exactly one successful answer.
    Online()->GetRankingPlayerOnline(true, true, [&](const RankingPlayerData* board) { replies += board != nullptr; });
    Settle();
    ASSERT_EQ(replies, 1);
    EXPECT_EQ(server.RequestsTo(route).back().Query("eventName"), "leaderboard_bubble");
    EXPECT_EQ(server.RequestsTo(route).back().Query("season"), "");

    // What a caller does: read the cache, and ask only on a miss.
    auto show = [&] {
        if (Online()->GetRankingPlayerCache(true, true)) return;
        Online()->GetRankingPlayerOnline(true, true, {});
        Settle();
    };
    // The baseline is taken after the first fetch. The read at 299 s must leave it alone and the
    // one at 301 s must add exactly one request.
    const int asked = server.CountOf(route);
    clock.now += 299;
    show();
    EXPECT_EQ(server.CountOf(route), asked);
    clock.now += 2;  // 301 s after the store
    show();
    EXPECT_EQ(server.CountOf(route), asked + 1);
    // The other seasons and the local board have keys of their own; the local one ignores the season.
    EXPECT_FALSE(Online()->GetRankingPlayerCache(true, false));
    // Fetched with the season flag true and read back below with false: the hit shows that both
    // lead to the same key.
    Online()->GetRankingPlayerOnline(false, true, {});
    Settle();
    EXPECT_TRUE(Online()->GetRankingPlayerCache(false, false));
}

TEST_F(RankingTest, AFailedFetchAnswersNullOnceAndStoresNothing) {
    ManualClock clock;
    Boot();
    const std::vector<Fault> faults = {{FaultKind::Envelope, 1, "no"}, {FaultKind::NonJson, 0, ""}, {FaultKind::HttpStatus, 500, ""}};
    for (const Fault& fault : faults) {
        // The fault is armed for three requests so that a fetch which asks again still meets it.
        // ClearFaults below drops what is left over, or it would spill into the next case.
        server.InjectFault("GET /api/leaderboards/getGlobalRankings", fault, 3);
        std::vector<bool> replies;
        Online()->GetRankingTeamOnline(true, [&](const game::Vorn_Server::RankingTeamData* board) { replies.push_back(board != nullptr); });
        Settle();
        // Comparing the whole list checks the number of replies too: a second null reply would
        // give two entries and fail.
        EXPECT_EQ(replies, std::vector<bool>{false});
        EXPECT_FALSE(Online()->GetRankingTeamCache(true));
        server.ClearFaults();
    }
}

TEST_F(RankingTest, AProfilePostClearsTheDefaultKeysOnly) {
    ManualClock clock;
    Boot();
    Online()->GetRankingPlayerOnline(true, true, {});
    Online()->GetRankingPlayerOnline(true, false, {});
    Settle();
    ASSERT_TRUE(Online()->GetRankingPlayerCache(true, true));
    ASSERT_TRUE(Online()->GetRankingPlayerCache(true, false));
    Online()->PostProfile();
    // Checked before Settle on purpose: the keys are cleared during the PostProfile call and not
    // when its reply arrives.
    EXPECT_FALSE(Online()->GetRankingPlayerCache(true, true));
    EXPECT_TRUE(Online()->GetRankingPlayerCache(true, false));
    Settle();
}

TEST_F(RankingTest, TheHallOfFameShowsTheNewestTwelveSeasonsFirst) {
    ManualClock clock;
    Boot();
    // Months 13 and 14 reuse the dates of January and February, so the number before the bar tells
    // the seasons apart. Season 14 starts on 2023-02-01, earlier than season 12, yet is expected
    // first: newest means added last, and sorting by date would fail.
    for (int month = 1; month <= 14; ++month) {
        char start[32];
        std::snprintf(start, sizeof start, "2023-%02d-01 00:00:00", month <= 12 ? month : month - 12);
        server.AddHallOfFame(std::to_string(month) + "|" + start, start, nlohmann::json::array());
    }
    std::vector<std::string> seen;
    Online()->GetHallOfFameOnline([&](const game::Vorn_Server::OnlineHallOfFameData* fame) {
        // An ASSERT in a lambda leaves only the lambda. After a null reply seen stays empty, and
        // the comparison below fails as well.
        ASSERT_NE(fame, nullptr);
        for (const auto& season : fame->data) seen.push_back(season.startDate.substr(0, season.startDate.find('|')));
    });
    Settle();
    EXPECT_EQ(seen, (std::vector<std::string>{"14", "13", "12", "11", "10", "9", "8", "7", "6", "5", "4", "3"}));
    const auto cached = Online()->GetHallOfFameCache();
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->data.size(), 12u);
    EXPECT_EQ(cached->data.front().startDate.substr(0, 3), "14|");
}

// A claimed gift never comes back, whichever of the delete and the list answers first.
TEST_F(RankingTest, AClaimedGiftNeverComesBack) {
    struct Case {
        const char* name;
        bool deleteFirst;
    };
    for (const Case c : {Case{"the delete answers first, the list was read before it", true},
                         Case{"the list answers first", false}}) {
        SCOPED_TRACE(c.name);
        Boot();
        // The same server runs through both passes, so each pass uses gift ids of its own.
        const std::string low = c.deleteFirst ? "a-low" : "b-low", claimed = c.deleteFirst ? "a-claimed" : "b-claimed";
        server.AddGift(UserId(), Gift(low, 1, 10));
        server.AddGift(UserId(), Gift(claimed, 3, 500));
        Online()->UpdateGiftData();
        Settle();
        ASSERT_EQ(GiftIds(), (std::vector<std::string>{claimed, low}));  // highest source first

        Online()->AddToDeleteGift(claimed);
        // The repeated call is deliberate: a gift claimed twice must be queued for deletion once.
        Online()->AddToDeleteGift(claimed);
        EXPECT_EQ(GiftIds(), std::vector<std::string>{low});
        EXPECT_EQ(Online()->Record()->DeleteGiftIds, std::vector<std::string>{claimed});

        if (c.deleteFirst)  // the list is read now, but its reply comes after the delete's
            server.InjectFault("GET /api/user/gift", Fault{FaultKind::ApplyThenDrop, 4000, ""}, 1);
        else  // the delete waits until the list has answered
            server.InjectFault("DELETE /api/user/gift", Fault{FaultKind::Hold, 0, ""}, 1);
        int callbacks = 0;
        // This one call both sends the queued deletes and asks for the list, which is what lets
        // the two answers race.
        Online()->UpdateGiftData([&] { ++callbacks; });
        if (c.deleteFirst) {
            // The queue empties when the delete succeeds. The callback belongs to the list, whose
            // reply is still outstanding, so it must not have run yet.
            ASSERT_TRUE(Run([&] { return Online()->Record()->DeleteGiftIds.empty(); }));
            EXPECT_EQ(callbacks, 0);
        } else {
            ASSERT_TRUE(Run([&] { return callbacks == 1; }));
            // The server hasn't carried out the delete yet, so its list still names the claimed
            // gift. The queued id has to keep it out.
            EXPECT_EQ(GiftIds(), std::vector<std::string>{low});
        }
        // One exchange is parked at the server in either case: the list reply in the first, the
        // delete in the second. Releasing before it has arrived would release nothing.
        ASSERT_TRUE(Run([&] { return server.HeldCount() == 1; }));
        server.ReleaseHeld();
        Settle();
        EXPECT_EQ(callbacks, 1);
        // The hard case is deleteFirst: the old list still names the claimed gift, but the queue
        // is already empty when it arrives. Filtering by the queue alone would bring the gift
        // back.
        EXPECT_EQ(GiftIds(), std::vector<std::string>{low});
        EXPECT_TRUE(Online()->Record()->DeleteGiftIds.empty());
        // Later refreshes agree: the server deleted it.
        Online()->UpdateGiftData();
        Settle();
        EXPECT_EQ(GiftIds(), std::vector<std::string>{low});
        // Without this the next Boot would construct the second game while the first still exists,
        // because make_unique runs before the old pointer is released.
        game.reset();
    }
}

TEST_F(RankingTest, AFailedGiftDeleteStaysQueuedAndTheGiftStaysOut) {
    Boot();
    server.AddGift(UserId(), Gift("g-1", 1, 10));
    Online()->UpdateGiftData();
    Settle();
    Online()->AddToDeleteGift("g-1");
    // Armed for one request only, so the second update below gets through without the gift being
    // queued again.
    server.InjectFault("DELETE /api/user/gift", Fault{FaultKind::Envelope, 1, "later"}, 1);
    Online()->UpdateGiftData();
    Settle();
    EXPECT_TRUE(GiftIds().empty());
    EXPECT_EQ(Online()->Record()->DeleteGiftIds, std::vector<std::string>{"g-1"});
    Online()->UpdateGiftData();
    Settle();
    EXPECT_TRUE(Online()->Record()->DeleteGiftIds.empty());
    EXPECT_TRUE(GiftIds().empty());
}

TEST_F(RankingTest, TheSeasonEventSetsTheNotificationDot) {
    Boot();
    const nlohmann::json season = {{"status", "started"}, {"enable", true}, {"eventName", "leaderboard_bubble"},
                                   {"eventStartTime", 1700000000}, {"eventEndTime", 1900000000}, {"eventLockTime", 1899990000}};
    server.SetEvent(season);
    // Switched off first, so that the true expected below can only come from the update.
    Online()->SetIsShowNotifyRanking(false);
    int callbacks = 0;
    Online()->UpdateEventRanking([&] { ++callbacks; });
    Settle();
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(Online()->EventRanking().eventEndTime, 1900000000);
    EXPECT_TRUE(Online()->IsShowNotifyRanking());  // a new season
    Online()->SetIsShowNotifyRanking(false);
    Online()->UpdateEventRanking([&] { ++callbacks; });
    Settle();
    EXPECT_FALSE(Online()->IsShowNotifyRanking());  // the same season
    server.InjectFault("GET /api/leaderboards/info", Fault{FaultKind::HttpStatus, 500, ""}, 3);
    // Switched on so that the false at the end proves the failed fetch cleared it. The failure
    // also empties the stored event, and the callback still runs, which makes three calls in all.
    Online()->SetIsShowNotifyRanking(true);
    Online()->UpdateEventRanking([&] { ++callbacks; });
    Settle();
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(Online()->EventRanking().eventName, "");
    EXPECT_FALSE(Online()->IsShowNotifyRanking());
}

}  // namespace
