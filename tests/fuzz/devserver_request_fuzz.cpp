// The development server's handling of any request: every route with any query, session header
// and body answers with a JSON reply and never fails inside (no HTTP 500), whatever arrives.
//
// Input: byte 0 picks the route, then the query text up to the first newline, the
// authorization header up to the second, and the body.
#include "tools/devserver/DevServer.h"

#include <nlohmann/json.hpp>

#include <httplib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The session token of the player made at start-up; "*" in the input stands for it.
std::string& kSession() {
    static std::string session;
    return session;
}

const char* const kRoutes[] = {
    "POST /user-guest/create",      "GET /user-guest/nonce",  "POST /user-guest/authenticate",
    "POST /user-fb/create",         "GET /user-fb/nonce",     "POST /user-fb/authenticate",
    "POST /dev-social/login",       "GET /api/user",          "POST /api/user/postUser",
    "GET /api/leaderboards/info",   "GET /api/leaderboards/getGlobalRankings",
    "GET /api/leaderboards/getLocalRankings",                 "GET /api/leaderboards/historyFrames",
    "GET /api/user/gift",           "DELETE /api/user/gift",  "GET /api/team/find",
    "GET /api/team/info",           "GET /api/team/myTeam",   "PUT /api/nowhere",
};

devserver::DevServer& Server() {
    static devserver::DevServer* server = [] {
        devserver::DevServerOptions options;
        options.seed = true;
        auto* made = new devserver::DevServer(options);
        if (!made->OpenForRequests()) std::abort();
        // A signed-in player, so the game routes get past the session check.
        devserver::LoggedRequest create;
        create.method = "POST";
        create.path = "/user-guest/create";
        auto reply = nlohmann::json::parse(made->Respond(create).body);
        kSession() = reply["data"]["accessToken"].get<std::string>();
        return made;
    }();
    return *server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    devserver::DevServer& server = Server();
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string_view route = kRoutes[data[0] % (sizeof kRoutes / sizeof kRoutes[0])];

    devserver::LoggedRequest request;
    request.method = std::string(route.substr(0, route.find(' ')));
    request.path = std::string(route.substr(route.find(' ') + 1));
    const auto firstBreak = input.find('\n');
    const std::string_view query = input.substr(0, firstBreak);
    std::string_view rest = firstBreak == std::string_view::npos ? std::string_view() : input.substr(firstBreak + 1);
    const auto secondBreak = rest.find('\n');
    std::string session(rest.substr(0, secondBreak));
    if (session == "*") session = kSession();
    request.body = secondBreak == std::string_view::npos ? std::string() : std::string(rest.substr(secondBreak + 1));
    if (!session.empty()) request.headers.emplace("authorization", session);
    httplib::Params params;
    httplib::detail::parse_query_text(std::string(query), params);
    for (const auto& [k, v] : params) request.params.emplace(k, v);
    request.target = request.path + "?" + std::string(query);

    const auto answer = server.Respond(request);
    if (answer.http == 500) std::abort();
    const auto json = nlohmann::json::parse(answer.body, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("statusCode")) std::abort();
    return 0;
}
