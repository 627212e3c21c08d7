/*
 * Pins down the text that the server records write and read, since a renamed, retyped or reordered
 * field would break the exchange with the servers. Writing is compared with golden JSON, first
 * from filled and default records and then by reading complete replies and writing them back.
 * Reading is then tried on partial, mistyped and broken replies, where ReadReply must keep
 * defaults or refuse the text. The remaining tests cover the helpers on the records: status
 * checks, the login signature, gift sorting, dates and URL building. Only the event test touches
 * shared state, the current wall clock, and it must put that back.
 */
#include "online/ServerRecords.h"

#include "state/GlobalInfo.h"

#include "tools/devserver/DevServer.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/net/Md5.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace game::Vorn_Server;
using engine::FromJson;
using engine::ToJson;

// ---- writing: every field, in order, compact, never null ----

TEST(ServerRecordsTest, RequestBodiesAreWrittenCompactInFieldOrder) {
    ProfileFullInfo snapshot;
    snapshot.userid = "u-1";
    // The quotes in the name check escaping: each must come out as a backslash and a quote.
    snapshot.username = "Ann \"A\"";
    snapshot.avatarId = 3;
    snapshot.countryCode = "jp";
    snapshot.totalStar = 7;
    snapshot.levelMax = 2;
    snapshot.totalBestScore = 900;
    snapshot.levels = {3, 4};
    snapshot.bestScores = {400, 500};
    snapshot.resInt = {120, 1, 0, 2, 0};
    snapshot.attInt = {1, 5};
    TeamBodyData team;
    team.name = "Pop";
    team.icon = 27;
    // The ampersand must stay as it is in JSON; only query values are percent-encoded.
    team.description = "a&b";
    // Shows up as "type":2 in the golden text, where a team that was never set to private writes
    // 1.
    team.SetPrivateTeam();
    team.requiredLevel = 50;
    team.requiredLeague = 1;

    // Each row pairs what a record writes with the exact text expected. The bodies built from the
    // snapshot differ in scope: ToProfileBody keeps five fields and drops the userid, while the
    // full body nests the whole snapshot under "data" and puts the access token after it.
    const struct {
        std::string written, golden;
    } cases[] = {
        {ToJson(AuthenBodyData{"g-1", "0123abcd"}), R"({"id":"g-1","sig":"0123abcd"})"},
        {ToJson(AccessTokenData{"kit"}), R"({"accessToken":"kit"})"},
        {ToJson(snapshot.ToProfileBody()), R"({"username":"Ann \"A\"","avatarId":3,"countryCode":"jp","totalStar":7,"levelMax":2})"},
        {ToJson(ProfileFullBodyData{snapshot, "fb-session"}),
         R"({"data":{"userid":"u-1","username":"Ann \"A\"","avatarId":3,"avatarUrl":"","countryCode":"jp","totalStar":7,)"
         R"("levelMax":2,"totalBestScore":900,"levels":[3,4],"bestScores":[400,500],"resInt":[120,1,0,2,0],"attInt":[1,5]},)"
         R"("accessToken":"fb-session"})"},
        {ToJson(ResolveRestoreBodyData{"fb-session", 0, "u-1", "h9"}),
         R"({"accessToken":"fb-session","opt":0,"userid":"u-1","dataHash":"h9"})"},
        {ToJson(ScoreBodyData{7, 2, 3}), R"({"totalStar":7,"levelMax":2,"amountStar":3})"},
        {ToJson(GiftBodyData(std::vector<std::string>{"g1", "g2"})), R"({"giftIds":["g1","g2"]})"},
        {ToJson(team), R"({"name":"Pop","icon":27,"description":"a&b","type":2,"requiredLevel":50,"requiredLeague":1})"},
        {ToJson(TeamIdInfo{"t-1"}), R"({"teamid":"t-1"})"},
        {ToJson(UserIdInfo{"u-9"}), R"({"userid":"u-9"})"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.written, c.golden);
}

// An unset string is written as "", a number as 0, a list as [] and a nested record as a full
// object. Leaving a field out or writing null would fail here.
TEST(ServerRecordsTest, RecordsWithoutValuesWriteEveryFieldWithItsDefault) {
    EXPECT_EQ(ToJson(ServerResponseData{}), R"({"statusCode":0,"message":"","error":"","attributes":{"error":""}})");
    EXPECT_EQ(ToJson(ProfileAuthenData{}),
              R"({"statusCode":0,"message":"","error":"","attributes":{"error":""},"data":{"accessToken":"","user":)"
              R"({"id":"","usertype":"","nonce":"","token":"","status":"","updatedAt":"","updatedBy":"","createdAt":""}}})");
    EXPECT_EQ(ToJson(ProfileFullBodyData{}),
              R"({"data":{"userid":"","username":"","avatarId":0,"avatarUrl":"","countryCode":"","totalStar":0,"levelMax":0,)"
              R"("totalBestScore":0,"levels":[],"bestScores":[],"resInt":[],"attInt":[]},"accessToken":""})");
    EXPECT_EQ(ToJson(OnlineEventData{}),
              R"({"statusCode":0,"message":"","error":"","attributes":{"error":""},"data":{"eventInfo":{"status":"",)"
              R"("enable":false,"eventName":"","eventStartTime":0,"eventEndTime":0,"eventLockTime":0}}})");
    // The type is the one field here whose default isn't zero or empty: 1 is a public team.
    EXPECT_EQ(ToJson(TeamBodyData{}),
              R"({"name":"","icon":0,"description":"","type":1,"requiredLevel":0,"requiredLeague":0})");
}

// Each reply family read from a complete reply, in the servers' key order, writes back the very
// same text: every key is spelled, typed and ordered as the servers have it.
template <typename T>
std::string RoundTrip(const std::string& text) {
    // EXPECT is needed because an ASSERT can't be used in a function that returns a value. If
    // reading fails, the text written from the incomplete record differs from the golden one as
    // well.
    T record;
    EXPECT_TRUE(FromJson(text, record));
    return ToJson(record);
}

// The larger replies are put together from the fragments below, so a row or member has the same
// text wherever it appears. Nearly all values differ from the defaults, because a field that was
// lost in reading would otherwise be written back correctly by luck.
TEST(ServerRecordsTest, EveryReplyFamilyReadsAndWritesItsGoldenText) {
    // Has no braces of its own, so that each reply can open with it and add its own keys.
    // CountryInfo is the one family here that goes without it.
    const std::string env = R"("statusCode":3,"message":"m","error":"e","attributes":{"error":"a"})";
    const std::string user = R"({"id":"g-1","usertype":"guest","nonce":"n","token":"t","status":"active",)"
                             R"("updatedAt":"2024-01-02 03:04:05","updatedBy":"s","createdAt":"2024-01-01 00:00:00"})";
    const std::string row = R"({"userid":"u","rank":2,"username":"Bo","avatarId":4,"countryCode":"jp","totalStar":30,)"
                            R"("levelMax":12,"teamid":"t","teamName":"Pop","teamType":1,"teamIcon":7})";
    const std::string teamRow = R"({"teamid":"t","rank":1,"name":"Pop","icon":3,"type":2,"chestLevel":4,"score":99})";
    const std::string snapshot = R"({"userid":"u","username":"Bo","avatarId":1,"avatarUrl":"","countryCode":"jp",)"
                                 R"("totalStar":5,"levelMax":2,"totalBestScore":70,"levels":[3,2],"bestScores":[40,30],)"
                                 R"("resInt":[10,1,2,3,4],"attInt":[1,2]})";
    const std::string member = R"({"userid":"u","username":"Bo","role":1,"avatarId":2,"helpScore":5,"levelMax":9})";
    // The text stops inside the members list, and the member and the closing brackets are appended
    // to it.
    const std::string full = R"({"teamid":"t","name":"Pop","type":1,"icon":3,"description":"d","memberCount":1,)"
                             R"("requiredLevel":50,"requiredLeague":1,"levelChest":2,"weeklyHelp":3,"totalLevel":9,"members":[)" +
                             member + "]}";
    const std::string find = R"({"teamid":"t","name":"Pop","type":1,"icon":3,"memberCount":12,"levelChest":2,)"
                             R"("requiredLevel":0,"requiredLeague":0})";
    const std::string gift = R"({"giftId":"g","sourceType":1,"content":"c","expireTime":1700000000,)"
                             R"("items":[{"gameType":0,"itemId":1,"count":2}],"info":[{"name":"rank","value":"3"}]})";
    const std::string event = R"({"status":"started","enable":true,"eventName":"leaderboard_bubble",)"
                              R"("eventStartTime":1,"eventEndTime":2,"eventLockTime":3})";
    // The serverTime of 1700000000123 is in milliseconds and doesn't fit in 32 bits, so that field
    // must stay 64 bits wide.
    const std::string cases[] = {
        RoundTrip<ProfileAuthenData>("{" + env + R"(,"data":{"accessToken":"S","user":)" + user + "}}"),
        RoundTrip<NonceData>("{" + env + R"(,"nonce":"n2"})"),
        RoundTrip<ProfileData>("{" + env + R"(,"userData":{"userid":"u","username":"Bo","avatarId":1,"countryCode":"jp","totalStar":5,"levelMax":2},"serverTime":1700000000123})"),
        RoundTrip<ProfileFullData>("{" + env + R"(,"data":{"userData":)" + snapshot + R"(,"dataHash":"h"}})"),
        RoundTrip<ProfileBackupResponseData>("{" + env + R"(,"data":{"userid":"u","dataHash":"h"}})"),
        RoundTrip<CountryInfo>(R"({"status":"success","country":"Japan","countryCode":"JP"})"),
        RoundTrip<RankingPlayerData>("{" + env + R"(,"memberRanking":)" + row + R"(,"topRankings":[)" + row + R"(],"startDate":"2024-03-01 00:00:00","endDate":"2024-03-31 23:59:59"})"),
        RoundTrip<RankingTeamData>("{" + env + R"(,"memberRanking":)" + teamRow + R"(,"topRankings":[)" + teamRow + R"(],"startDate":"a","endDate":"b"})"),
        RoundTrip<OnlineHallOfFameData>("{" + env + R"(,"data":[{"startDate":"a","endDate":"b","tops":[)" + row + "]}]}"),
        RoundTrip<OnlineEventData>("{" + env + R"(,"data":{"eventInfo":)" + event + "}}"),
        RoundTrip<OnlineGiftData>("{" + env + R"(,"data":[)" + gift + "]}"),
        RoundTrip<TeamIdData>("{" + env + R"(,"data":{"teamid":"t"}})"),
        RoundTrip<TeamFullInfoData>("{" + env + R"(,"data":)" + full + "}"),
        RoundTrip<TeamFindData>("{" + env + R"(,"data":[)" + find + "]}"),
    };
    // Runs parallel to the array above: entry i here belongs to entry i there, so a new family
    // goes into both at the same position.
    const std::string golden[] = {
        "{" + env + R"(,"data":{"accessToken":"S","user":)" + user + "}}",
        "{" + env + R"(,"nonce":"n2"})",
        "{" + env + R"(,"userData":{"userid":"u","username":"Bo","avatarId":1,"countryCode":"jp","totalStar":5,"levelMax":2},"serverTime":1700000000123})",
        "{" + env + R"(,"data":{"userData":)" + snapshot + R"(,"dataHash":"h"}})",
        "{" + env + R"(,"data":{"userid":"u","dataHash":"h"}})",
        R"({"status":"success","country":"Japan","countryCode":"JP"})",
        "{" + env + R"(,"memberRanking":)" + row + R"(,"topRankings":[)" + row + R"(],"startDate":"2024-03-01 00:00:00","endDate":"2024-03-31 23:59:59"})",
        "{" + env + R"(,"memberRanking":)" + teamRow + R"(,"topRankings":[)" + teamRow + R"(],"startDate":"a","endDate":"b"})",
        "{" + env + R"(,"data":[{"startDate":"a","endDate":"b","tops":[)" + row + "]}]}",
        "{" + env + R"(,"data":{"eventInfo":)" + event + "}}",
        "{" + env + R"(,"data":[)" + gift + "]}",
        "{" + env + R"(,"data":{"teamid":"t"}})",
        "{" + env + R"(,"data":)" + full + "}",
        "{" + env + R"(,"data":[)" + find + "]}",
    };
    // Catches an entry added to only one of the arrays. It can't see two entries in a different
    // order; that shows up as a failed comparison with the family's index.
    static_assert(std::size(cases) == std::size(golden));
    for (std::size_t i = 0; i < std::size(golden); ++i) EXPECT_EQ(cases[i], golden[i]) << "family " << i;
}

// ---- reading: replies as the servers write them ----

TEST(ServerRecordsTest, AuthenticationRepliesReadIntoTheirRecords) {
    // The reply carries keys that the record doesn't know, "extra" at the top and "future" inside
    // the user. They must be skipped without failing the read, so that servers can add fields.
    ProfileAuthenData reply;
    ASSERT_TRUE(ReadReply(R"({"statusCode":0,"message":"","extra":[1,2],"data":{"accessToken":"S","user":{"id":"g-1",)"
                          R"("usertype":"guest","nonce":"n1","token":"T","status":"active","future":{"x":1}}}})",
                          reply, "create"));
    EXPECT_TRUE(reply.IsSuccess());
    EXPECT_EQ(reply.data.accessToken, "S");
    EXPECT_EQ(reply.data.user.id, "g-1");
    EXPECT_EQ(reply.data.user.nonce, "n1");
    EXPECT_EQ(reply.data.user.token, "T");
    EXPECT_EQ(reply.data.user.createdAt, "");  // missing keys keep their defaults

    NonceData nonce;
    ASSERT_TRUE(ReadReply(R"({"statusCode":0,"nonce":"n2"})", nonce, "nonce"));
    EXPECT_EQ(nonce.nonce, "n2");
}

TEST(ServerRecordsTest, GameRepliesReadIntoTheirRecords) {
    RankingPlayerData board;
    ASSERT_TRUE(ReadReply(R"({"statusCode":0,"topRankings":[{"userid":"a","rank":1,"username":"Aiko","teamType":2},)"
                          R"({"userid":"b","rank":2}],"startDate":"2024-03-01 00:00:00"})",
                          board, "board"));
    ASSERT_EQ(board.topRankings.size(), 2u);
    // A teamType of 2 in a row is a private team, the same number that a private team body writes.
    EXPECT_TRUE(board.topRankings[0].IsPlayerInPrivateTeam());
    EXPECT_EQ(board.topRankings[1].teamid, "");  // a row without "teamid"
    EXPECT_EQ(board.GetStartDate().Year(), 2024);

    // The user u1 is listed twice, first with role 2 and then with role 1, the admin role. A
    // search that went on past the first match would wrongly make u1 an admin.
    TeamFullInfoData team;
    ASSERT_TRUE(ReadReply(R"({"statusCode":0,"data":{"teamid":"t","members":[{"userid":"u1","role":2},)"
                          R"({"userid":"u2","role":1},{"userid":"u1","role":1}]}})",
                          team, "team"));
    EXPECT_FALSE(team.data.IsAdminTeam("u1"));  // the first member with the id decides
    EXPECT_TRUE(team.data.IsAdminTeam("u2"));
    EXPECT_FALSE(team.data.IsAdminTeam("nobody"));

    OnlineGiftData gifts;
    ASSERT_TRUE(ReadReply(R"({"statusCode":0,"data":[{"giftId":"g","sourceType":2,"items":[{"itemId":2,"count":5}],)"
                          R"("info":[{"name":"Rank","value":"12"}]}]})",
                          gifts, "gifts"));
    ASSERT_EQ(gifts.data.size(), 1u);
    // The entry is called "Rank" here and its value is the text "12", so the name is matched
    // without regard to case and the value is converted to a number.
    EXPECT_EQ(gifts.data[0].GetRank(), 12);
    EXPECT_EQ(gifts.data[0].items[0].GetRewardInfo().Type, eRankingRewardType::Laser);
}

TEST(ServerRecordsTest, TypeErrorsAndGarbageNeverThrowAndKeepDefaults) {
    engine::LogCapture log;
    ProfileFullData reply;
    // A wrong type inside a reply is no failure: ReadReply still returns true, and only the fields
    // concerned fall back.
    ASSERT_TRUE(ReadReply(R"({"statusCode":"0","data":{"userData":{"levelMax":1e10,"levels":[1,"x",null,3],)"
                          R"("username":42,"resInt":{"a":1}},"dataHash":7}})",
                          reply, "backup"));
    EXPECT_EQ(reply.statusCode, 0);
    EXPECT_FALSE(reply.message.size());
    // 1e10 is a valid JSON number but too large for an int, so the field takes its default instead
    // of a wrapped or cut value.
    EXPECT_EQ(reply.data.userData.levelMax, 0);
    // Bad elements become 0 in place rather than being dropped. The 3 therefore stays at index 3,
    // and a list whose positions matter isn't shifted.
    EXPECT_EQ(reply.data.userData.levels, (std::vector<int>{1, 0, 0, 3}));
    EXPECT_EQ(reply.data.userData.username, "");
    // An object where a list belongs gives an empty list.
    EXPECT_TRUE(reply.data.userData.resInt.empty());
    EXPECT_EQ(reply.data.dataHash, "");

    // "[1,2]", "null" and the quoted text are valid JSON but not objects, so they are refused like
    // the broken texts.
    for (const char* text : {"", "<html>", "[1,2]", "null", "{\"statusCode\":", "\"text\""}) {
        ServerResponseData envelope;
        // 99 is a marker: finding it unchanged shows that a refused text leaves the caller's
        // record alone.
        envelope.statusCode = 99;
        EXPECT_FALSE(ReadReply(text, envelope, "x")) << text;
        EXPECT_EQ(envelope.statusCode, 99) << text;
    }
}

// ---- the envelope tests ----

TEST(ServerRecordsTest, EnvelopeStatusTests) {
    // Each row lists all six answers, so a status that satisfies a second test by mistake is
    // caught too. Status 5 alone isn't enough for a hash mismatch: the message must also mention
    // the hash, in upper or lower case. "sequence broken" with 5 fails that test, and so does
    // "hash" with status 6.
    const struct {
        int status;
        const char* message;
        bool success, notExist, teamNotFound, hash, notReady, unauthorized;
    } cases[] = {
        {0, "", true, false, false, false, false, false},
        {3, "", false, true, false, false, false, false},
        {4, "", false, false, true, false, false, false},
        {5, "Data HASH not match", false, false, false, true, false, false},
        {5, "Data hash not match", false, false, false, true, false, false},
        {5, "sequence broken", false, false, false, false, false, false},
        {6, "hash", false, false, false, false, false, false},
        {10, "", false, false, false, false, true, false},
        {401, "", false, false, false, false, false, true},
    };
    for (const auto& c : cases) {
        ServerResponseData r;
        r.statusCode = c.status;
        r.message = c.message;
        SCOPED_TRACE(std::to_string(c.status) + " " + c.message);
        EXPECT_EQ(r.IsSuccess(), c.success);
        EXPECT_EQ(r.IsNotExist(), c.notExist);
        EXPECT_EQ(r.IsTeamNotFound(), c.teamNotFound);
        EXPECT_EQ(r.IsHashNotMatch(), c.hash);
        EXPECT_EQ(r.IsServerNotReady(), c.notReady);
        EXPECT_EQ(r.IsUnauthorized(), c.unauthorized);
    }
}

// ---- helpers ----

TEST(ServerRecordsTest, SignatureIsMd5OfTokenThenNonceAndMatchesTheServersOwnDigest) {
    ProfileAuthenUserInfo user;
    user.id = "g-1";
    user.token = "abc";
    EXPECT_EQ(user.GetSignature(), "900150983cd24fb0d6963f7d28e17f72");  // md5("abc"): empty nonce
    // Split in the middle of a known input, so the digest only comes out right if the token goes
    // first and nothing is put between the two parts. The trailing space belongs to the token and
    // must not be trimmed.
    user.token = "message ";
    user.nonce = "digest";
    EXPECT_EQ(user.GetSignature(), "f96b697d7cb7938d525a2f31aaf161d0");  // md5("message digest")
    // The login body carries the id and the signature, but neither the token nor the nonce.
    EXPECT_EQ(ToJson(user.GetAuthenBody()), R"({"id":"g-1","sig":"f96b697d7cb7938d525a2f31aaf161d0"})");
    // The development server computes its digest on its own; both agree with the published vectors.
    for (const char* text : {"", "a", "abc", "message digest", "12345678901234567890123456789012345678901234567890123456789012345678901234567890"})
        EXPECT_EQ(devserver::DevServer::Md5Hex(text), engine::Md5Hex(text)) << text;
    // Checks the server's digest against a fixed value, since two implementations that merely
    // agree could share a mistake.
    EXPECT_EQ(devserver::DevServer::Md5Hex("abcdefghijklmnopqrstuvwxyz"), "c3fcd3d76192e4007dfb496cca67e13b");
    user.Clear();
    // Comparing the written text covers every field at once, because records write all their
    // fields.
    EXPECT_EQ(ToJson(user), ToJson(ProfileAuthenUserInfo{}));
}

TEST(ServerRecordsTest, RewardKindsByItemId) {
    // The last two rows lie outside the known ids 0 to 4. Both 7 and -1 must fall back to coins.
    const std::pair<int, eRankingRewardType> cases[] = {
        {0, eRankingRewardType::Coin},    {1, eRankingRewardType::Bomb},    {2, eRankingRewardType::Laser},
        {3, eRankingRewardType::Rainbow}, {4, eRankingRewardType::Thunder}, {7, eRankingRewardType::Coin},
        {-1, eRankingRewardType::Coin},
    };
    for (auto [id, type] : cases) {
        // The values are positional: game type, item id, count. The count of 40 has to come
        // through as the amount, whatever the kind.
        OnlineGiftItemInfo item{0, id, 40};
        EXPECT_EQ(item.GetRewardInfo().Type, type) << id;
        EXPECT_EQ(item.GetRewardInfo().Amount, 40);
    }
}

TEST(ServerRecordsTest, GiftSortIsStableByHighestSourceType) {
    OnlineGiftData data;
    // Gifts a and c share source type 1, which is what makes the stability of the sort visible.
    for (auto [id, type] : {std::pair{"a", 1}, {"b", 3}, {"c", 1}, {"d", 2}}) {
        OnlineGiftInfo gift;
        gift.giftId = id;
        gift.sourceType = type;
        data.data.push_back(gift);
    }
    std::string order;
    for (const auto& g : data.GetSortList()) order += g.giftId;
    // b has 3 and d has 2, then a and c follow in the order they were added. An unstable sort
    // could give "bdca".
    EXPECT_EQ(order, "bdac");
    // The ids are still in their original order, so GetSortList returned a sorted list without
    // reordering the record's own.
    EXPECT_EQ(GiftBodyData(data.data).giftIds, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(ServerRecordsTest, GiftExtrasRankAndStartTime) {
    // Names match in any case, and the first match wins: "rank" 5 comes before "RANK" 9. A rank
    // that is missing or not a number gives 0. A start time that is missing, unreadable or, like
    // the last row, beyond what a date-time can hold gives the smallest date-time.
    const struct {
        std::vector<OnlineGiftPlusInfo> info;
        int rank;
        std::int64_t start;  // -1: the smallest date-time
    } cases[] = {
        {{{"Rank", "12"}}, 12, -1},
        {{{"rank", "x"}}, 0, -1},
        {{}, 0, -1},
        {{{"rank", "5"}, {"RANK", "9"}}, 5, -1},
        {{{"starttime", "1709251200"}}, 0, 1709251200},
        {{{"StartTime", "soon"}}, 0, -1},
        {{{"starttime", "99999999999999999"}}, 0, -1},
    };
    for (const auto& c : cases) {
        OnlineGiftInfo gift;
        gift.info = c.info;
        EXPECT_EQ(gift.GetRank(), c.rank);
        if (c.start < 0)
            EXPECT_EQ(gift.GetStartTime(), game::DateTime::MinValue());
        else
            EXPECT_EQ(gift.GetStartTime().ToUnixSeconds(), c.start);
    }
    OnlineGiftInfo gift;
    gift.info = {{"starttime", "1709251200"}};
    // 1709251200 is midnight UTC on 1 March 2024, the first second of the month. Shifting it to a
    // zone west of Greenwich would turn the text into February.
    EXPECT_EQ(gift.GetStartTimeFormat(), game::GlobalInfo::CurrentLanguage() == game::GlobalInfo::Japanese ? "2024年3月" : "Mar 2024");
    gift.info = {{"starttime", "x"}};
    // An unreadable start time gives no text at all, not the smallest date written out.
    EXPECT_EQ(gift.GetStartTimeFormat(), "");
    // The source type was never set, so this checks that its default maps to None.
    EXPECT_EQ(gift.GetGiftType(), eOnlineGiftType::None);
    gift.sourceType = 3;
    EXPECT_EQ(gift.GetGiftType(), eOnlineGiftType::GlobalTeam);
}

TEST(ServerRecordsTest, EventValidityAndSameness) {
    // The wall clock counts milliseconds while event times are in seconds, so this is the same
    // moment as the end time of 1700000000 below.
    engine::ManualWallClock clock(1'700'000'000'000);
    engine::WallClock::SetCurrent(&clock);
    OnlineEventInfo event;
    event.eventName = "leaderboard_bubble";
    event.eventEndTime = 1'700'000'000;
    EXPECT_TRUE(event.IsValid());  // the end is now
    event.eventEndTime -= 1;
    EXPECT_FALSE(event.IsValid());
    // The end is now 99 seconds ahead, so the empty name alone must make the event invalid.
    event.eventEndTime += 100;
    event.eventName.clear();
    EXPECT_FALSE(event.IsValid());
    // The current clock is a pointer to a local of this test, so it has to be taken out before the
    // test returns. The checks above are EXPECTs, which don't return early and so can't skip this
    // line.
    engine::WallClock::SetCurrent(nullptr);

    OnlineEventInfo a;
    a.eventName = "e";
    a.eventLockTime = 5;
    a.status = "Started";
    // The status is written "Started" here, so the test for a started event must ignore case.
    EXPECT_TRUE(a.IsStart());
    OnlineEventInfo b = a.Clone();
    b.status = "ended";
    b.enable = true;
    // The status and the enable flag differ, yet this is the same event: a season that merely
    // changes state must not count as a new one. A different lock time does make it another event.
    EXPECT_TRUE(a.IsSame(b));
    b.eventLockTime = 6;
    EXPECT_FALSE(a.IsSame(b));
    // The argument is added to the lock time: 5 + 30 = 35.
    EXPECT_EQ(a.GetEventLockTime(30), 35);
}

TEST(ServerRecordsTest, StartDates) {
    // An empty date and an unreadable one behave alike: the smallest date-time as a value and an
    // empty string as text, so nothing meaningless reaches a label.
    RankingTeamData data;
    EXPECT_EQ(data.GetStartDate(), game::DateTime::MinValue());
    EXPECT_EQ(data.GetStartDateFormat(), "");
    data.startDate = "garbage";
    EXPECT_EQ(data.GetStartDate(), game::DateTime::MinValue());
    EXPECT_EQ(data.GetStartDateFormat(), "");
    data.startDate = "2025-12-31 23:59:59";
    EXPECT_EQ(data.GetStartDate().Month(), 12);
}

TEST(ServerRecordsTest, TeamHelpers) {
    TeamBodyData team;
    team.name = "x";
    team.SetPrivateTeam();
    // Clear must undo the private setting as well as the name, leaving the team public as a new
    // one is.
    team.Clear();
    EXPECT_TRUE(team.IsPublicTeam());
    EXPECT_EQ(team.name, "");
    // The icon is random, so many draws are needed to make an index outside 0 to kTeamIconCount -
    // 1 likely to show. The ASSERTs stop at the first bad one.
    for (int i = 0; i < 200; ++i) {
        team.RandomIcon();
        ASSERT_GE(team.icon, 0);
        ASSERT_LT(team.icon, kTeamIconCount);
    }
}

TEST(ServerRecordsTest, QueryValuesArePercentEncoded) {
    // Letters, digits and - _ . ~ pass unchanged. Everything else is encoded byte by byte with
    // upper-case hex digits, so an accented e in UTF-8 becomes two groups and each of the three
    // katakana becomes three. A space becomes %20, never a plus sign.
    const std::pair<const char*, const char*> cases[] = {
        {"abcXYZ019-_.~", "abcXYZ019-_.~"},
        {"a b", "a%20b"},
        {"a&b=c", "a%26b%3Dc"},
        {"50%+", "50%25%2B"},
        {"/?#", "%2F%3F%23"},
        {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},
        {"\xE3\x83\x81\xE3\x83\xBC\xE3\x83\xA0", "%E3%83%81%E3%83%BC%E3%83%A0"},
    };
    for (auto [raw, encoded] : cases) EXPECT_EQ(EncodeQueryValue(raw), encoded) << raw;
    // Only the inserted value is encoded; the & and = of the pattern itself must survive as
    // separators. The base ends in a slash and the path begins with one, and the result has just
    // one between them.
    EXPECT_EQ(FormatUrl("https://s.test/", "/api/team/find?opt=1&name={0}&sortedBy=memberCount", {"a&b=c"}),
              "https://s.test/api/team/find?opt=1&name=a%26b%3Dc&sortedBy=memberCount");
    // The number in braces is an index into the values and not their order of appearance, so {1}
    // takes "z" although it comes first.
    EXPECT_EQ(FormatUrl("https://s.test", "/a?x={1}&y={0}", {"1 2", "z"}), "https://s.test/a?x=z&y=1%202");
}

}  // namespace
