#pragma once
// The development server: the game server and the authentication server in one HTTP server on
// 127.0.0.1, with its state in SQLite. The program zep_devserver runs it on a database file in
// its own folder so that a person can play the online features; the tests run the very same
// server in-process on an in-memory database and a free port.
//
// Both servers answer on the same base URL (their paths do not overlap). Besides the game's
// routes it offers "/dev-social/login", which hands out social-network tokens for local test
// accounts (the desktop social-login kit signs in through it), and it refuses anything but
// loopback addresses.
//
// Its JSON is written here with nlohmann directly, never with the game's record code, so that a
// mistake in the game's records cannot cancel itself out in the tests.
//
// Faults can be injected per route ("POST /user-guest/create") for the next N requests, so the
// tests can see the game cope with broken servers.

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

namespace devserver {

struct DevServerOptions {
    // ":memory:" for a database that lives as long as the server object.
    std::string databasePath = ":memory:";
    std::string host = "127.0.0.1";
    int port = 0;  // 0: any free port
    // Fill an empty database with a season event, leaderboards, teams and gifts.
    bool seed = false;
    // Log one line per request (method and path only) to stderr.
    bool logRequests = false;
};

enum class FaultKind {
    HttpStatus,    // reply with the HTTP status `value` (500, 401 ...) and a short text body
    Delay,         // answer normally after `value` milliseconds
    Close,         // announce a body and close the connection before sending it
    EmptyBody,     // HTTP 200 with an empty body
    NonJson,       // HTTP 200 with a body that is not JSON
    Envelope,      // HTTP 200 with {"statusCode": value, "message": text} and nothing else
    ApplyThenDrop, // do the work, then hold the reply for `value` ms (past the client's time-out)
    Hold,          // wait until ReleaseHeld(), then answer normally
    Oversized,     // HTTP 200 with a body of `value` bytes
    Redirect,      // HTTP 302 to the URL in `text`
};

struct Fault {
    FaultKind kind = FaultKind::HttpStatus;
    int value = 0;
    std::string text;
};

struct LoggedRequest {
    std::string method;
    std::string path;    // without the query
    std::string target;  // path and query as sent
    std::multimap<std::string, std::string, httplib::detail::ci> headers;
    std::string body;
    std::multimap<std::string, std::string> params;  // the decoded query

    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const { return headers.find(name) != headers.end(); }
    std::string Query(const std::string& name) const;
};

class DevServer {
public:
    explicit DevServer(DevServerOptions options = {});
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Opens the database (once) and serves on a background thread. False, with the reason in
    // Error(), when the database or the address cannot be used.
    bool Start();
    // Stops serving (held replies are let go first); the state stays, and Start serves it again
    // on the same port.
    void Stop();
    bool Running() const { return thread_.joinable(); }
    const std::string& Error() const { return error_; }

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;

    // --- faults ---
    // The next `times` requests of the route ("METHOD /path", path without query) get the fault.
    void InjectFault(const std::string& route, Fault fault, int times = 1);
    void ClearFaults();
    // Lets every held reply go.
    void ReleaseHeld();
    // Replies being held right now.
    int HeldCount() const;

    // --- what happened ---
    std::vector<LoggedRequest> Requests() const;
    std::vector<LoggedRequest> RequestsTo(const std::string& route) const;
    int CountOf(const std::string& route) const;
    void ClearRequests();

    // --- state, for tests and seeding ---
    struct Identity {
        std::string id, kind, token, nonce, socialUser;
    };
    std::optional<Identity> FindIdentity(const std::string& id) const;
    int IdentityCount(const std::string& kind) const;
    // Sets the nonce of an identity (as if the server had rotated it elsewhere).
    void SetNonce(const std::string& id, const std::string& nonce);
    // The game user of a guest identity ("" when none).
    std::string UserIdOfGuest(const std::string& guestId) const;
    // The stored profile of a game user as JSON (null when none).
    nlohmann::json UserProfile(const std::string& userid) const;
    // Sets the backup hash a game user knows. Until the user stores or restores a backup, it is
    // the hash the profile and score posts compare "x-gdh" with; after that, the backup's own.
    void SetUserDataHash(const std::string& userid, const std::string& hash);
    // A social-network token for a local test account, as "/dev-social/login" hands out.
    std::string IssueSocialToken(const std::string& account);
    // The cloud backup of a social-network identity: {"userData": snapshot, "dataHash": hash},
    // null when none.
    nlohmann::json Backup(const std::string& fbId) const;
    // Stores a cloud backup as an upload would (any snapshot, hostile ones too).
    void SetBackup(const std::string& fbId, const nlohmann::json& snapshot, const std::string& hash);
    // The backup hash linked to a game user ("" when none).
    std::string UserDataHash(const std::string& userid) const;
    // A season gift waiting for a game user (the gift record as the gift route lists it).
    void AddGift(const std::string& userid, const nlohmann::json& gift);
    // A past season of the hall of fame, appended after the others (the route lists the oldest first).
    void AddHallOfFame(const std::string& startDate, const std::string& endDate, const nlohmann::json& tops);
    // The season event the leaderboard routes answer with.
    void SetEvent(const nlohmann::json& eventInfo);
    // The country code "/dev-geo" reports ("JP" unless set; any text, hostile ones too).
    void SetCountry(const std::string& code);
    // A game user's row of a leaderboard ("leaderboard_bubble", season "" is the current one) as
    // the scores route stored it: {"totalStar", "levelMax", "amountStar"}; null when none.
    nlohmann::json Score(const std::string& userid, const std::string& event = "leaderboard_bubble",
                         const std::string& season = "") const;

    // Answers one request without the network and without faults: the route of its method and
    // path, or a 404. The database must be open (Start, or OpenForRequests).
    struct Answer {
        int http = 200;
        std::string body;
    };
    Answer Respond(const LoggedRequest& request);
    // Opens the database without serving.
    bool OpenForRequests() { return OpenDatabase(); }

    // Lower-case hex MD5, computed here on its own (not with the game's code).
    static std::string Md5Hex(const std::string& bytes);

private:
    struct Reply {
        int http = 200;
        nlohmann::ordered_json body;
        std::string raw;  // used instead of body when set
        bool useRaw = false;
    };
    using RouteFn = Reply (DevServer::*)(const LoggedRequest&);

    bool OpenDatabase();
    void CreateSchema();
    void Seed();
    static const std::vector<std::pair<std::string, RouteFn>>& Routes();
    void Handle(const std::string& route, RouteFn fn, const httplib::Request& req, httplib::Response& res);
    std::optional<Fault> TakeFault(const std::string& route);
    void WaitHeld(std::chrono::milliseconds limit);

    // Routes.
    Reply CreateGuest(const LoggedRequest& req);
    Reply GuestNonce(const LoggedRequest& req);
    Reply AuthenGuest(const LoggedRequest& req);
    Reply CreateFB(const LoggedRequest& req);
    Reply FBNonce(const LoggedRequest& req);
    Reply AuthenFB(const LoggedRequest& req);
    Reply SocialLogin(const LoggedRequest& req);
    Reply GetUser(const LoggedRequest& req);
    Reply PostUser(const LoggedRequest& req);
    Reply PostScore(const LoggedRequest& req);
    Reply Geolocation(const LoggedRequest& req);
    Reply EventInfo(const LoggedRequest& req);
    Reply GlobalRankings(const LoggedRequest& req);
    Reply LocalRankings(const LoggedRequest& req);
    Reply HistoryFrames(const LoggedRequest& req);
    Reply GetGifts(const LoggedRequest& req);
    Reply DeleteGifts(const LoggedRequest& req);
    Reply FindTeams(const LoggedRequest& req);
    Reply TeamInfo(const LoggedRequest& req);
    Reply MyTeam(const LoggedRequest& req);
    Reply GetBackup(const LoggedRequest& req);
    Reply PostBackup(const LoggedRequest& req);
    Reply ResolveRestore(const LoggedRequest& req);
    Reply DeleteBackup(const LoggedRequest& req);

    // Shared steps.
    Reply Nonce(const LoggedRequest& req, const char* kind);
    Reply Authenticate(const LoggedRequest& req, const char* kind);
    Reply IssueIdentity(const std::string& kind, const std::string& socialUser);
    Reply IdentityReply(const Identity& identity, const std::string& session);
    // The game user behind the request's authorization header; nullopt when it has none valid.
    std::optional<std::string> SessionUser(const LoggedRequest& req);
    // The social-network identity behind a session token; nullopt when the token is not one.
    std::optional<std::string> SocialIdentity(const std::string& session);
    // A backup call's game user, social identity and body; nullopt with the reply when refused.
    struct BackupCall {
        std::string userid, fbId;
        nlohmann::json body;
    };
    std::optional<BackupCall> ReadBackupCall(const LoggedRequest& req, Reply& error);
    // Whether the request's "x-gdh" is the backup hash linked to the user (any header passes
    // while none is linked).
    bool DataHashMatches(const std::string& userid, const LoggedRequest& req);
    // Links the hash to the user and answers with it.
    Reply BackupStored(const std::string& userid, const std::string& fbId, const std::string& hash);
    std::optional<nlohmann::json> JsonBody(const LoggedRequest& req, Reply& error);
    static Reply Envelope(int statusCode, const std::string& message = "");
    static Reply BadRequest(const std::string& why);
    std::string NewSecret(int bytes);
    std::string NewId(const char* prefix);
    std::string Now() const;
    nlohmann::ordered_json TeamRow(const std::string& teamid, bool full);

    DevServerOptions options_;
    std::string error_;
    sqlite3* db_ = nullptr;
    mutable std::mutex dbMutex_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;  // faults, log, holds
    std::map<std::string, std::vector<std::pair<Fault, int>>> faults_;
    std::vector<LoggedRequest> log_;
    std::condition_variable heldChanged_;
    int held_ = 0;
    std::uint64_t releaseGeneration_ = 0;
    bool stopping_ = false;
    std::string country_ = "JP";  // under mutex_
};

}  // namespace devserver
