// The development server over real HTTP: its state, its checks, its answers to broken requests
// and its injected faults.
#include "tools/devserver/DevServer.h"

#include "tests/support/TempDir.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using devserver::DevServer;
using devserver::DevServerOptions;
using devserver::Fault;
using devserver::FaultKind;
using nlohmann::json;

// Holds one server and one client aimed at its port. Neither exists until a test calls Start,
// which leaves the test free to set options first or to start a second time.
class DevServerTest : public ::testing::Test {
protected:
    void Start(DevServerOptions options = {}) {
        // On a second call the new server is built before the assignment destroys the old one, so
        // a test that reopens the same database resets the pointer beforehand.
        server = std::make_unique<DevServer>(options);
        // A failure here leaves Start before a client is made; the server's own error text goes
        // into the report.
        ASSERT_TRUE(server->Start()) << server->Error();
        client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        client->set_read_timeout(5, 0);
    }
    json Json(const httplib::Result& r) {
        // No reply at all becomes JSON null, while a body that does not parse becomes a discarded
        // value, since exceptions are switched off. The fault test relies on that difference.
        if (!r) return nullptr;
        return json::parse(r->body, nullptr, false);
    }
    // A guest identity: {accessToken, user{...}}.
    json CreateGuest() {
        auto r = client->Post("/user-guest/create", "", "application/json");
        EXPECT_TRUE(r);
        return r ? Json(r)["data"] : json();
    }
    httplib::Result PostWithSession(const std::string& path, const std::string& session, const std::string& body,
                                    const httplib::Headers& extra = {}) {
        httplib::Headers headers = extra;
        // Headers is a multimap, so the session is added beside the extra headers and replaces
        // none of them.
        headers.emplace("authorization", session);
        return client->Post(path.c_str(), headers, body, "application/json");
    }
    httplib::Result GetWithSession(const std::string& path, const std::string& session) {
        return client->Get(path.c_str(), httplib::Headers{{"authorization", session}});
    }

    // Members die in reverse order, so the client goes before the server it talks to.
    std::unique_ptr<DevServer> server;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(DevServerTest, AccountsSurviveARestartOfTheProgram) {
    testsupport::TempDir dir;
    DevServerOptions options;
    options.databasePath = (dir.Path() / "dev.db").string();
    Start(options);
    const json guest = CreateGuest();
    const std::string id = guest["user"]["id"];
    // Both are gone before the next Start, so the second server can know the guest only from the
    // database file.
    client.reset();
    server.reset();

    Start(options);
    const auto identity = server->FindIdentity(id);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->token, guest["user"]["token"]);
    // The signature is the MD5 of the token followed directly by the nonce. Both are read from the
    // reopened server here, so the login proves that the stored values are usable.
    const std::string sig = DevServer::Md5Hex(identity->token + identity->nonce);
    auto r = client->Post("/user-guest/authenticate", json{{"id", id}, {"sig", sig}}.dump(), "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(Json(r)["statusCode"], 0);
}

TEST_F(DevServerTest, TheSignatureCheckRotatesTheNonceAndRefusesWithAnEnvelope401) {
    Start();
    const json guest = CreateGuest();
    const std::string id = guest["user"]["id"], token = guest["user"]["token"], nonce = guest["user"]["nonce"];
    // Kept as text so that exactly the same request can be sent again later.
    const std::string good = json{{"id", id}, {"sig", DevServer::Md5Hex(token + nonce)}}.dump();
    auto first = client->Post("/user-guest/authenticate", good, "application/json");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    const json reply = Json(first);
    EXPECT_EQ(reply["statusCode"], 0);
    // A successful login issues a new nonce and a new access token. The new nonce is what makes
    // the signature in good stale.
    EXPECT_NE(reply["data"]["user"]["nonce"], nonce);
    EXPECT_NE(reply["data"]["accessToken"], guest["accessToken"]);
    // The same signature again, a wrong one, an unknown id, the guest's id on the social route.
    for (const auto& [path, body] : std::vector<std::pair<std::string, std::string>>{
             {"/user-guest/authenticate", good},
             {"/user-guest/authenticate", json{{"id", id}, {"sig", "00"}}.dump()},
             {"/user-guest/authenticate", json{{"id", "nobody"}, {"sig", "00"}}.dump()},
             {"/user-fb/authenticate", good}}) {
        auto r = client->Post(path.c_str(), body, "application/json");
        ASSERT_TRUE(r);
        // The refusal travels inside the envelope: HTTP says 200 and statusCode says 401. The code
        // is the same for a stale signature, a wrong one and an unknown id.
        EXPECT_EQ(r->status, 200) << body;
        EXPECT_EQ(Json(r)["statusCode"], 401) << body;
    }
    // The four refusals must leave the nonce alone: it is still the one handed out by the
    // successful login.
    auto nonceReply = client->Get(("/user-guest/nonce?username=" + id).c_str());
    EXPECT_EQ(Json(nonceReply)["nonce"], reply["data"]["user"]["nonce"]);
    EXPECT_EQ(Json(client->Get("/user-guest/nonce?username=nobody"))["statusCode"], 3);
}

TEST_F(DevServerTest, MalformedRequestsGetClearErrorsAndTheServerGoesOn) {
    Start();
    const std::string session = CreateGuest()["accessToken"];
    // In each row http is the status of the HTTP reply and status the statusCode in its body. They
    // can differ: a forged social token gives 200 outside and 2 inside. The bodies range from text
    // that is not JSON to wrong types, 100 nested arrays and an id of 5000 characters.
    const struct {
        const char* method;
        std::string path, body;
        bool withSession;
        int http, status;
    } cases[] = {
        {"POST", "/user-guest/authenticate", "not json", false, 400, 4},
        {"POST", "/user-guest/authenticate", R"({"id":5,"sig":"x"})", false, 400, 4},
        {"POST", "/user-guest/authenticate", "[1,2]", false, 400, 4},
        {"POST", "/user-guest/authenticate", std::string(100, '[') + std::string(100, ']'), false, 400, 4},
        {"POST", "/user-guest/authenticate", R"({"id":")" + std::string(5000, 'x') + R"(","sig":"x"})", false, 400, 4},
        {"GET", "/user-guest/nonce", "", false, 400, 4},
        {"POST", "/user-fb/create", R"({"accessToken":"forged"})", false, 200, 2},
        {"GET", "/api/user", "", false, 200, 2},
        {"POST", "/api/user/postUser", R"({"totalStar":"many"})", true, 400, 4},
        {"POST", "/api/user/postUser", R"({"levelMax":-1})", true, 400, 4},
        {"GET", "/api/team/find?level=1&league=0&limit=abc&skip=0", "", true, 400, 4},
        {"DELETE", "/api/user/gift", R"({"giftIds":"all"})", true, 400, 4},
        {"GET", "/api/no/such/route", "", true, 404, 4},
    };
    for (const auto& c : cases) {
        // Names the failing row in the report; the cut at 40 characters keeps the 5000-character
        // id out of it.
        SCOPED_TRACE(std::string(c.method) + " " + c.path + " " + c.body.substr(0, 40));
        httplib::Headers headers;
        if (c.withSession) headers.emplace("authorization", session);
        // A method that is neither GET nor DELETE is sent as POST. GET sends no body.
        httplib::Result r = std::string(c.method) == "GET"      ? client->Get(c.path.c_str(), headers)
                            : std::string(c.method) == "DELETE" ? client->Delete(c.path.c_str(), headers, c.body, "application/json")
                                                                : client->Post(c.path.c_str(), headers, c.body, "application/json");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.http);
        const json reply = Json(r);
        // Stops here if the reply is no object, because the lookups by name below need one.
        ASSERT_TRUE(reply.is_object()) << r->body;
        EXPECT_EQ(reply["statusCode"], c.status);
        EXPECT_FALSE(reply["message"].get<std::string>().empty());
    }
    // A body beyond the server's limit, then an ordinary request.
    auto huge = client->Post("/user-guest/authenticate", std::string(2u << 20, ' '), "application/json");
    // 2u << 20 is 2097152 bytes of spaces. The client must receive a proper 413 and not just a
    // dropped connection.
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
    // An ordinary request still works after all the broken ones, on the same server.
    EXPECT_TRUE(CreateGuest().contains("accessToken"));
}

TEST_F(DevServerTest, TheProfilePostComparesTheDataHash) {
    Start();
    const std::string session = CreateGuest()["accessToken"];
    const json user = Json(GetWithSession("/api/user", session));
    const std::string userid = user["userData"]["userid"];
    ASSERT_FALSE(userid.empty());
    const std::string body = R"({"username":"Ann","avatarId":3,"countryCode":"jp","totalStar":9,"levelMax":4})";
    // No hash has been set for this user yet, so a post without the x-gdh header is accepted.
    EXPECT_EQ(Json(PostWithSession("/api/user/postUser", session, body))["statusCode"], 0);
    EXPECT_EQ(server->UserProfile(userid)["username"], "Ann");
    // From here on the server compares: a missing header and "h2" are both refused with 5, and
    // "h1" passes.
    server->SetUserDataHash(userid, "h1");
    const json refused = Json(PostWithSession("/api/user/postUser", session, body));
    EXPECT_EQ(refused["statusCode"], 5);
    EXPECT_EQ(refused["message"], "Data hash not match");
    EXPECT_EQ(Json(PostWithSession("/api/user/postUser", session, body, {{"x-gdh", "h2"}}))["statusCode"], 5);
    EXPECT_EQ(Json(PostWithSession("/api/user/postUser", session, body, {{"x-gdh", "h1"}}))["statusCode"], 0);
}

TEST_F(DevServerTest, ASeededServerHasASeasonBoardsTeamsAndAGift) {
    DevServerOptions options;
    options.seed = true;
    Start(options);
    const std::string session = CreateGuest()["accessToken"];
    const json event = Json(GetWithSession("/api/leaderboards/info?eventName=leaderboard_bubble", session));
    EXPECT_EQ(event["data"]["eventInfo"]["status"], "started");
    EXPECT_EQ(event["data"]["eventInfo"]["eventName"], "leaderboard_bubble");

    const json board = Json(GetWithSession("/api/leaderboards/getGlobalRankings?eventName=leaderboard_bubble&season=", session));
    ASSERT_EQ(board["topRankings"].size(), 6u);
    EXPECT_EQ(board["topRankings"][0]["rank"], 1);
    // Rank 1 may tie with rank 2 on levelMax but must not be below it.
    EXPECT_GE(board["topRankings"][0]["levelMax"], board["topRankings"][1]["levelMax"]);
    const json teams = Json(GetWithSession("/api/leaderboards/getGlobalRankings?eventName=leaderboard_bubbleteam&season=lastSeason", session));
    EXPECT_EQ(teams["topRankings"].size(), 3u);
    EXPECT_EQ(Json(GetWithSession("/api/leaderboards/historyFrames", session))["data"].size(), 1u);

    const json gifts = Json(GetWithSession("/api/user/gift", session));
    ASSERT_EQ(gifts["data"].size(), 1u);
    const std::string giftId = gifts["data"][0]["giftId"];
    httplib::Headers headers{{"authorization", session}};
    // The inner braces make an array of one, so the body reads {"giftIds":[id]}; a plain string in
    // that place is refused, as the malformed requests show.
    auto deleted = client->Delete("/api/user/gift", headers, json{{"giftIds", {giftId}}}.dump(), "application/json");
    EXPECT_EQ(Json(deleted)["statusCode"], 0);
    // Listing again shows that the gift is really gone and not merely reported as deleted.
    EXPECT_EQ(Json(GetWithSession("/api/user/gift", session))["data"].size(), 0u);

    const json found = Json(GetWithSession("/api/team/find?opt=1&type=1&level=0&league=0&limit=100&skip=0", session));
    ASSERT_EQ(found["data"].size(), 1u);  // the public team anyone may join
    EXPECT_EQ(found["data"][0]["teamid"], "team-pop");
    const json byName = Json(GetWithSession("/api/team/find?opt=1&name=zen", session));
    ASSERT_EQ(byName["data"].size(), 1u);
    // %26 and %3D decode to & and =, so the name searched for is "a&b=c". It must stay one value
    // and not split into a further parameter.
    EXPECT_EQ(Json(GetWithSession("/api/team/find?opt=1&name=a%26b%3Dc", session))["data"].size(), 0u);
    const json info = Json(GetWithSession("/api/team/info?teamid=team-pop&option=1", session));
    EXPECT_EQ(info["data"]["members"].size(), 2u);
    EXPECT_EQ(Json(GetWithSession("/api/team/info?teamid=nope&option=1", session))["statusCode"], 4);
    // The new guest belongs to no team, which is answered with 4 like the unknown team above.
    EXPECT_EQ(Json(GetWithSession("/api/team/myTeam?option=1", session))["statusCode"], 4);
}

TEST_F(DevServerTest, InjectedFaultsHitTheNextRequestsOfTheirRouteOnly) {
    Start();
    // The final 2 is the number of requests to hit: the creates below answer 500, 500 and then
    // 200.
    server->InjectFault("POST /user-guest/create", {FaultKind::HttpStatus, 500, ""}, 2);
    server->InjectFault("GET /user-guest/nonce", {FaultKind::Redirect, 0, "http://127.0.0.1:1/elsewhere"});
    EXPECT_EQ(client->Post("/user-guest/create", "", "application/json")->status, 500);
    auto redirect = client->Get("/user-guest/nonce?username=x");
    // The client does not follow redirects unless told to, so the 302 itself is visible and the
    // address in Location is not contacted.
    EXPECT_EQ(redirect->status, 302);
    EXPECT_EQ(redirect->get_header_value("Location"), "http://127.0.0.1:1/elsewhere");
    // The nonce request in between did not use up the second 500, as faults are counted for each
    // route separately.
    EXPECT_EQ(client->Post("/user-guest/create", "", "application/json")->status, 500);
    EXPECT_EQ(client->Post("/user-guest/create", "", "application/json")->status, 200);

    server->InjectFault("POST /user-guest/create", {FaultKind::Close, 0, ""});
    // A closed connection yields no response, so the result itself is false and there is no status
    // to read.
    EXPECT_FALSE(client->Post("/user-guest/create", "", "application/json"));
    server->InjectFault("POST /user-guest/create", {FaultKind::Envelope, 11, "exists"});
    EXPECT_EQ(Json(client->Post("/user-guest/create", "", "application/json"))["statusCode"], 11);
    server->InjectFault("POST /user-guest/create", {FaultKind::Oversized, 100000, ""});
    // The body is two bytes longer than the number in the fault: 100000 gives 100002.
    EXPECT_EQ(client->Post("/user-guest/create", "", "application/json")->body.size(), 100002u);
    server->InjectFault("POST /user-guest/create", {FaultKind::NonJson, 0, ""});
    EXPECT_TRUE(Json(client->Post("/user-guest/create", "", "application/json")).is_discarded());
    // Faulted requests count too: 500, 500 and 200 make three, and the closed, envelope, oversized
    // and non-JSON ones bring it to seven.
    EXPECT_EQ(server->CountOf("POST /user-guest/create"), 7);
}

}  // namespace
