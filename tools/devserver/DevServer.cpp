/*
 * Runs an HTTP server on the loopback interface that answers a game's account, score, backup, gift
 * and team calls from a SQLite database. Start opens the database, registers the route table and
 * listens; each routed request then passes through Handle, which logs it, applies at most one
 * queued fault and runs the route's method. Route methods build a Reply from Envelope, and it
 * becomes JSON text last; Respond runs the same methods without socket, log or faults. mutex_
 * guards faults, log, held waits and country, while dbMutex_ guards the database. Route methods
 * run with dbMutex_ held, so they must not call public state methods that lock it again.
 */
#include "tools/devserver/DevServer.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace devserver {

namespace {

using ojson = nlohmann::ordered_json;

// Longest text accepted in any field of a request.
constexpr std::size_t kMaxFieldBytes = 256;
// Largest request body read at all.
constexpr std::size_t kMaxBodyBytes = 1u << 20;

// A prepared statement; values are only ever bound, never written into the SQL text.
class Statement {
public:
    // Length -1 makes SQLite read the text up to its terminating zero. When prepare fails SQLite
    // leaves stmt_ null, so throwing here, which skips the destructor, leaks no statement.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sql prepare: ") + sqlite3_errmsg(db));
    }
    // sqlite3_close refuses while a statement is still open, so every Statement has to be gone
    // before db_ is closed. Finalizing a null statement does nothing.
    ~Statement() { sqlite3_finalize(stmt_); }
    // A copy would hold the same stmt_ and finalize it a second time.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // index counts from 1 and matches ?1, ?2 in the SQL. Returning *this lets a call chain on a
    // temporary Statement, which lives until the end of the full expression and so is still there
    // for Run.
    Statement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so callers may pass temporaries
        // that are gone before Step runs. The explicit size keeps zero bytes inside the text.
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    Statement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    // True while a row is ready.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // Anything but a row or the end, such as a broken UNIQUE rule, becomes an exception;
        // Handle and Respond turn it into HTTP 500 with statusCode 1.
        throw std::runtime_error(std::string("sql step: ") + sqlite3_errmsg(db_));
    }
    // Drives a write to its end. Rows, if there are any, are dropped, so use Step for queries
    // whose result matters.
    void Run() {
        while (Step()) {
        }
    }
    // column counts from 0, unlike the index of Bind. The result is copied because SQLite's
    // pointer holds only until the next step or finalize, and SQL NULL comes back as an empty
    // string.
    std::string Text(int column) const {
        const unsigned char* text = sqlite3_column_text(stmt_, column);
        // The byte count is asked for after sqlite3_column_text, since that call may convert the
        // value to UTF-8 and change its length.
        return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
    // Borrowed from DevServer and kept only to fetch the error text in Step; the Statement never
    // closes it.
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs SQL that takes no values. Unlike Statement, which prepares a single statement, sqlite3_exec
// works through all statements in the text, which CreateSchema depends on.
void Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied before it is freed and before the throw
        // leaves this scope.
        std::string why = message ? message : "unknown";
        sqlite3_free(message);
        throw std::runtime_error("sql: " + why);
    }
}

// Gives two lower-case digits per byte, high half first: 0xA7 becomes "a7", so n bytes make 2n
// characters.
std::string Hex(const unsigned char* bytes, std::size_t n) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 0x0f];
    }
    return out;
}

// A string field of a request body: present, a string, and not too long.
bool TextField(const nlohmann::json& body, const char* key, std::string& out, bool required = true) {
    auto it = body.find(key);
    // A missing optional field succeeds and leaves out as it was, so the caller's initial value
    // stands. A field that is present as JSON null is not missing and is refused by the next test.
    if (it == body.end()) return !required;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    // out is already overwritten when the length test fails, so callers must not use it after a
    // false. The length counts bytes, not characters.
    return out.size() <= kMaxFieldBytes;
}

// No request of the game nests deeper than a few levels; the parser recurses, so deep text is
// refused before it is parsed.
bool ShallowEnough(const std::string& text, int limit = 32) {
    // Counts open brackets without parsing. With the default limit 32 nested levels pass and the
    // 33rd opening bracket is refused.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        // Brackets inside a string do not nest: {"a":"[[["} reaches depth 1 only.
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string, while a quote after two backslashes does.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') --depth;
    }
    return true;
}

// Text that went in as bytes of any kind comes out as valid UTF-8.
std::string Dump(const ojson& json) { return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace); }

// An absent field is fine and leaves out unchanged, so callers start out at the value they want as
// default. lo and hi are both allowed: with 0 and 3, a 3 passes and a 4 fails.
bool IntField(const nlohmann::json& body, const char* key, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    auto it = body.find(key);
    if (it == body.end()) return true;
    // Numbers written with a fraction or exponent, such as 3.0, count as floating point and are
    // refused, as is the text "3".
    if (!it->is_number_integer()) return false;
    // An unsigned number above the signed 64-bit range turns negative here. The callers all pass 0
    // as lo, so the next test refuses it.
    const auto value = it->get<std::int64_t>();
    if (value < lo || value > hi) return false;
    out = value;
    return true;
}

}  // namespace

// --- logged requests ------------------------------------------------------------------------------

std::string LoggedRequest::Header(const std::string& name) const {
    // An absent header and an empty one look the same to callers; SessionUser takes both as no
    // session.
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

// Absent parameters read as empty text. GlobalRankings relies on this: a request without season
// gets the empty season, which is the key of the current board.
std::string LoggedRequest::Query(const std::string& name) const {
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

// --- life -----------------------------------------------------------------------------------------

DevServer::DevServer(DevServerOptions options) : options_(std::move(options)) {}

// Stop comes first because it waits for the listening thread, and with it the running handlers, to
// end. Closing db_ earlier would pull the connection away from a route method.
DevServer::~DevServer() {
    Stop();
    if (db_) sqlite3_close(db_);
}

// Opens the connection once; Stop leaves it open, so a later Start goes on with the same data. On
// failure db_ is null again and error_ tells why, and another call can retry.
bool DevServer::OpenDatabase() {
    if (db_) return true;
    // SQLite usually hands out a handle even when opening fails. It carries the error message and
    // must still be closed; it is null only when memory ran out.
    if (sqlite3_open(options_.databasePath.c_str(), &db_) != SQLITE_OK) {
        error_ = "cannot open the database " + options_.databasePath + ": " + (db_ ? sqlite3_errmsg(db_) : "no memory");
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    try {
        Exec(db_, "PRAGMA journal_mode=WAL;");
        // The tables must exist before Seed queries and fills them.
        CreateSchema();
        if (options_.seed) Seed();
    } catch (const std::exception& e) {
        // The text is taken before the close, and db_ is reset so that nothing later mistakes the
        // closed handle for an open database.
        error_ = e.what();
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    return true;
}

// Runs at each opening, and IF NOT EXISTS leaves present tables and their rows alone. For the same
// reason a column added here does not reach a database file that already has the table.
void DevServer::CreateSchema() {
    // The keys carry rules that the writers use. One score row per user, event and season lets
    // INSERT OR REPLACE update the board; one team_members row per user allows one team at a time;
    // one user_backups row ties a user to one backup. The UNIQUE guest_id gives a guest a single
    // user. Seed fills several tables by position, so the column order matters too.
    Exec(db_, R"sql(
CREATE TABLE IF NOT EXISTS identities(id TEXT PRIMARY KEY, kind TEXT NOT NULL, token TEXT NOT NULL,
  nonce TEXT NOT NULL, social_user TEXT NOT NULL DEFAULT '', created_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS sessions(token TEXT PRIMARY KEY, identity_id TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS social_tokens(token TEXT PRIMARY KEY, social_user TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS users(userid TEXT PRIMARY KEY, guest_id TEXT NOT NULL UNIQUE,
  username TEXT NOT NULL DEFAULT '', avatar_id INTEGER NOT NULL DEFAULT 0,
  country_code TEXT NOT NULL DEFAULT '', total_star INTEGER NOT NULL DEFAULT 0,
  level_max INTEGER NOT NULL DEFAULT 0, data_hash TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS backups(fb_id TEXT PRIMARY KEY, snapshot TEXT NOT NULL, data_hash TEXT NOT NULL,
  last_userid TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS events(name TEXT PRIMARY KEY, info TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS scores(userid TEXT NOT NULL, event TEXT NOT NULL, season TEXT NOT NULL,
  username TEXT NOT NULL, avatar_id INTEGER NOT NULL, country_code TEXT NOT NULL,
  total_star INTEGER NOT NULL, level_max INTEGER NOT NULL, PRIMARY KEY(userid, event, season));
CREATE TABLE IF NOT EXISTS user_backups(userid TEXT PRIMARY KEY, fb_id TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS last_scores(userid TEXT PRIMARY KEY, amount_star INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS hall_of_fame(id INTEGER PRIMARY KEY, start_date TEXT NOT NULL,
  end_date TEXT NOT NULL, tops TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS gifts(gift_id TEXT PRIMARY KEY, userid TEXT NOT NULL, gift TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS teams(teamid TEXT PRIMARY KEY, name TEXT NOT NULL, type INTEGER NOT NULL,
  icon INTEGER NOT NULL, description TEXT NOT NULL, required_level INTEGER NOT NULL,
  required_league INTEGER NOT NULL, level_chest INTEGER NOT NULL, weekly_help INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS team_members(userid TEXT PRIMARY KEY, teamid TEXT NOT NULL, username TEXT NOT NULL,
  role INTEGER NOT NULL, avatar_id INTEGER NOT NULL, help_score INTEGER NOT NULL, level_max INTEGER NOT NULL);
)sql");
}

// Fills an empty database with sample events, boards, a past season and teams. A single row in
// events counts as seeded, so clearing other tables does not bring their sample rows back.
void DevServer::Seed() {
    {
        Statement any(db_, "SELECT COUNT(*) FROM events");
        if (any.Step() && any.Int(0) > 0) return;  // seeded before
    }
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    // The window is laid around the moment of seeding: it began 3 days ago, ends in 4 and locks
    // 3600 seconds before the end. The times are stored once and do not move when the server
    // starts again.
    const ojson event = {{"status", "started"},        {"enable", true},
                         {"eventName", "leaderboard_bubble"}, {"eventStartTime", now - 3 * 86400},
                         {"eventEndTime", now + 4 * 86400},  {"eventLockTime", now + 4 * 86400 - 3600}};
    Statement(db_, "INSERT INTO events(name, info) VALUES(?1, ?2)").Bind(1, std::string("leaderboard_bubble")).Bind(2, event.dump()).Run();
    // The team event shares the window and differs in its name, which is also the key that
    // GlobalRankings tests to pick the team board.
    ojson teamEvent = event;
    teamEvent["eventName"] = "leaderboard_bubbleteam";
    Statement(db_, "INSERT INTO events(name, info) VALUES(?1, ?2)").Bind(1, std::string("leaderboard_bubbleteam")).Bind(2, teamEvent.dump()).Run();

    struct SeedPlayer {
        const char* id;
        const char* name;
        int avatar;
        const char* country;
        int stars;
        int level;
    };
    const SeedPlayer players[] = {
        {"seed-aiko", "Aiko", 3, "jp", 412, 140}, {"seed-bram", "Bram", 7, "nl", 388, 131},
        {"seed-cleo", "Cleo", 1, "fr", 301, 104}, {"seed-dev", "Devi", 12, "in", 256, 90},
        {"seed-emil", "Emil", 5, "se", 198, 71},  {"seed-fumi", "Fumi", 16, "jp", 150, 55},
    };
    for (const char* season : {"", "lastSeason"}) {
        // bonus starts anew for each season and falls by 3 per player. In the current season the
        // first player keeps 412 stars and the second gets 388 - 3 = 385; in the last season they
        // get 392 and 365.
        int bonus = season[0] ? -20 : 0;
        for (const auto& p : players) {
            Statement(db_, "INSERT INTO scores VALUES(?1, 'leaderboard_bubble', ?2, ?3, ?4, ?5, ?6, ?7)")
                .Bind(1, std::string(p.id)).Bind(2, std::string(season)).Bind(3, std::string(p.name)).Bind(4, p.avatar)
                .Bind(5, std::string(p.country)).Bind(6, p.stars + bonus).Bind(7, p.level).Run();
            bonus -= 3;
        }
    }
    ojson tops = ojson::array();
    // Rank follows the array order, which works because players are listed by falling stars and
    // levels. The first entry gets rank 1 with 412 - 40 = 372 stars and level 140 - 10 = 130.
    for (int i = 0; i < 3; ++i)
        tops.push_back({{"userid", players[i].id}, {"rank", i + 1}, {"username", players[i].name},
                        {"avatarId", players[i].avatar}, {"countryCode", players[i].country},
                        {"totalStar", players[i].stars - 40}, {"levelMax", players[i].level - 10},
                        {"teamid", ""}, {"teamName", ""}, {"teamType", 0}, {"teamIcon", 0}});
    Statement(db_, "INSERT INTO hall_of_fame(start_date, end_date, tops) VALUES(?1, ?2, ?3)")
        .Bind(1, std::string("2026-11-01 00:00:00")).Bind(2, std::string("2026-11-30 23:59:59")).Bind(3, tops.dump()).Run();

    struct SeedTeam {
        const char* id;
        const char* name;
        int type, icon;
        const char* description;
        int level, league;
    };
    // FindTeams lists only teams of type 1 when no name is given, so the third team turns up there
    // only in a search by name.
    const SeedTeam teams[] = {
        {"team-pop", "Pop Squad", 1, 4, "Friendly team, all welcome", 0, 0},
        {"team-zen", "Zen Bubbles", 1, 11, "Calm players, steady progress", 50, 0},
        {"team-vip", "Night Owls", 2, 20, "Invitation only", 100, 1},
    };
    // The two fixed values at the end of the row, 2 and 14, land in level_chest and weekly_help by
    // column position.
    for (const auto& t : teams)
        Statement(db_, "INSERT INTO teams VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, 2, 14)")
            .Bind(1, std::string(t.id)).Bind(2, std::string(t.name)).Bind(3, t.type).Bind(4, t.icon)
            .Bind(5, std::string(t.description)).Bind(6, t.level).Bind(7, t.league).Run();
    // i % 3 deals two players to each team: players 0 and 3 go to the first, 1 and 4 to the
    // second, 2 and 5 to the third. The first three get role 1, so each team has one member of
    // that role. Help scores run from 60 down to 10. The bound 6 must match the length of players.
    for (int i = 0; i < 6; ++i)
        Statement(db_, "INSERT INTO team_members VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)")
            .Bind(1, std::string(players[i].id)).Bind(2, std::string(teams[i % 3].id)).Bind(3, std::string(players[i].name))
            .Bind(4, i < 3 ? 1 : 2).Bind(5, players[i].avatar).Bind(6, 10 * (6 - i)).Bind(7, players[i].level).Run();
}

// Calling it while the server runs changes nothing. Routes, limits and handlers are all set before
// the listening thread exists, so no request can meet a half-built server.
bool DevServer::Start() {
    if (Running()) return true;
    if (!OpenDatabase()) return false;
    server_ = std::make_unique<httplib::Server>();
    // An idle kept-alive connection occupies one of httplib's worker threads until this timeout;
    // one second frees the thread soon.
    server_->set_keep_alive_timeout(1);
    // httplib refuses a body above this size with an error status before Handle sees it, so such a
    // request is not in the log.
    server_->set_payload_max_length(kMaxBodyBytes);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stop leaves the flag true. Without this reset WaitHeld would return at once after a
        // restart, and Delay and Hold faults would no longer wait.
        stopping_ = false;
    }
    for (const auto& [route, fn] : Routes()) {
        // The route name is split at its first space: "POST /userData" gives the method "POST" and
        // the path "/userData".
        const auto space = route.find(' ');
        const std::string method = route.substr(0, space), path = route.substr(space + 1);
        // route and fn are copied into the handler, which lives on after the loop variables are
        // gone. It also keeps this, so the server must be stopped before the DevServer goes away,
        // as the destructor does.
        auto handler = [this, route = route, fn = fn](const httplib::Request& req, httplib::Response& res) {
            Handle(route, fn, req, res);
        };
        if (method == "GET") server_->Get(path, handler);
        else if (method == "POST") server_->Post(path, handler);
        else if (method == "PUT") server_->Put(path, handler);
        else server_->Delete(path, handler);
    }
    // Anything else, and requests the parser refused, get a clear JSON error.
    server_->set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        // Bad-request replies, internal errors and injected statuses already have a body along
        // with their error status; leaving them unhandled keeps that body. The length test covers
        // content that comes from a provider and leaves res.body empty.
        if (!res.body.empty() || res.content_length_ > 0) return httplib::Server::HandlerResponse::Unhandled;
        ojson body = {{"statusCode", 4}, {"message", "unknown route or bad request (HTTP " + std::to_string(res.status) + ")"}};
        res.set_content(Dump(body), "application/json");
        return httplib::Server::HandlerResponse::Handled;
    }));
    // Handle catches what a route method throws. This handler is for exceptions from outside that
    // call, for example while the reply is being written.
    server_->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content(R"({"statusCode":1,"message":"internal error"})", "application/json");
    });

    // The host is compared as text before a socket is bound, so anything but these three spellings
    // is refused, even another loopback address.
    if (options_.host != "127.0.0.1" && options_.host != "localhost" && options_.host != "::1") {
        error_ = "the development server serves this machine only (127.0.0.1)";
        return false;
    }
    // A configured port is used as it is. Otherwise the first Start takes a free port, and later
    // ones ask for that port again, so a URL from BaseUrl still fits after Stop and Start.
    if (options_.port > 0) {
        port_ = server_->bind_to_port(options_.host.c_str(), options_.port) ? options_.port : -1;
    } else if (port_ > 0) {
        port_ = server_->bind_to_port(options_.host.c_str(), port_) ? port_ : -1;  // the same port again
    } else {
        port_ = server_->bind_to_any_port(options_.host.c_str());
    }
    if (port_ <= 0) {
        error_ = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
        // Back to 0, so that the next Start without a configured port looks for any free one
        // instead of the port that failed.
        port_ = 0;
        return false;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits up to 5 seconds for the listening loop, so that after a true result a caller can
    // connect at once. The steady clock keeps the limit right if the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server_->is_running();
}

// The port number and the open database survive, which is what lets Start resume. A second call
// finds no joinable thread and returns.
void DevServer::Stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Held handlers are woken before the server is stopped, because the join below waits for
        // running handlers and a Hold may last 5 minutes. The flag stays set so that a handler
        // reaching WaitHeld after this does not wait either.
        stopping_ = true;
        ++releaseGeneration_;
    }
    heldChanged_.notify_all();
    server_->stop();
    thread_.join();
    // Only now is the server destroyed, since the thread that was just joined was still using it.
    server_.reset();
}

std::string DevServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

// --- faults and the request log -------------------------------------------------------------------

void DevServer::InjectFault(const std::string& route, Fault fault, int times) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Faults for a route queue up and are used in the order they were added. With an HttpStatus
    // fault for 2 times and then a Delay for 1, the first two requests fail, the third is slow and
    // the fourth is normal. The route must be spelled as in Routes, such as "GET /userData", to
    // match.
    faults_[route].push_back({std::move(fault), times});
}

void DevServer::ClearFaults() {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.clear();
}

// Uses up one turn of the first fault queued for the route, or gives nothing when none is left.
std::optional<Fault> DevServer::TakeFault(const std::string& route) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = faults_.find(route);
    if (it == faults_.end() || it->second.empty()) return std::nullopt;
    auto& [fault, times] = it->second.front();
    // Copied out first, because the erase below destroys the entry that fault refers to.
    Fault taken = fault;
    // times is a reference into the queue, so the count goes down in place: 2 becomes 1 and the
    // fault stays, then 0 and it is removed. A fault added with 0 times still applies once.
    if (--times <= 0) it->second.erase(it->second.begin());
    return taken;
}

// Lets go the requests that are waiting now. One that starts to wait later notes the raised number
// and is held as usual.
void DevServer::ReleaseHeld() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++releaseGeneration_;
    }
    heldChanged_.notify_all();
}

// A test can poll this until its request is really held before it calls ReleaseHeld, which would
// otherwise come too early and have no effect on it.
int DevServer::HeldCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_;
}

// Waits until released, stopped, or the limit passes.
void DevServer::WaitHeld(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The number is noted under the lock, so a release after this point cannot be missed. A
    // counter serves many waiters at once, where a flag would need someone to reset it.
    const std::uint64_t generation = releaseGeneration_;
    ++held_;
    // mutex_ is free during the wait, so other requests can be logged and faults added. The
    // condition is tested again at each wake-up, so a spurious one does not end the wait.
    heldChanged_.wait_for(lock, limit, [&] { return stopping_ || releaseGeneration_ != generation; });
    --held_;
}

// Returns a copy made under the lock, so the caller can walk it while new requests arrive. Only
// requests that matched a route are logged, including those that a fault then answered.
std::vector<LoggedRequest> DevServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
}

// route has the form "GET /api/user" and must match exactly; the path holds no query string, so
// calls with different parameters are counted together.
std::vector<LoggedRequest> DevServer::RequestsTo(const std::string& route) const {
    std::vector<LoggedRequest> out;
    for (auto& r : Requests())
        if (r.method + " " + r.path == route) out.push_back(r);
    return out;
}

int DevServer::CountOf(const std::string& route) const { return static_cast<int>(RequestsTo(route).size()); }

void DevServer::ClearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.clear();
}

// --- request handling -----------------------------------------------------------------------------

const std::vector<std::pair<std::string, DevServer::RouteFn>>& DevServer::Routes() {
    // Built on the first call and shared by Start and Respond. Each name is the method, one space
    // and the path, since Start splits it there and Respond compares it whole. Start registers any
    // method other than GET, POST and PUT as DELETE.
    static const std::vector<std::pair<std::string, RouteFn>> routes = {
        {"POST /user-guest/create", &DevServer::CreateGuest},
        {"GET /user-guest/nonce", &DevServer::GuestNonce},
        {"POST /user-guest/authenticate", &DevServer::AuthenGuest},
        {"POST /user-fb/create", &DevServer::CreateFB},
        {"GET /user-fb/nonce", &DevServer::FBNonce},
        {"POST /user-fb/authenticate", &DevServer::AuthenFB},
        {"POST /dev-social/login", &DevServer::SocialLogin},
        {"GET /api/user", &DevServer::GetUser},
        {"POST /api/user/postUser", &DevServer::PostUser},
        {"POST /api/leaderboards/postScore", &DevServer::PostScore},
        {"GET /dev-geo", &DevServer::Geolocation},
        {"GET /api/leaderboards/info", &DevServer::EventInfo},
        {"GET /api/leaderboards/getGlobalRankings", &DevServer::GlobalRankings},
        {"GET /api/leaderboards/getLocalRankings", &DevServer::LocalRankings},
        {"GET /api/leaderboards/historyFrames", &DevServer::HistoryFrames},
        {"GET /api/user/gift", &DevServer::GetGifts},
        {"DELETE /api/user/gift", &DevServer::DeleteGifts},
        {"GET /api/team/find", &DevServer::FindTeams},
        {"GET /api/team/info", &DevServer::TeamInfo},
        {"GET /api/team/myTeam", &DevServer::MyTeam},
        {"GET /userData", &DevServer::GetBackup},
        {"POST /userData", &DevServer::PostBackup},
        {"POST /userData/resolveRestore", &DevServer::ResolveRestore},
        {"DELETE /userData", &DevServer::DeleteBackup},
    };
    return routes;
}

// Answers a request handed over directly. The path has to equal a route name exactly, and query
// values are expected in params.
DevServer::Answer DevServer::Respond(const LoggedRequest& request) {
    const std::string route = request.method + " " + request.path;
    for (const auto& [name, fn] : Routes()) {
        if (name != route) continue;
        Reply reply;
        try {
            std::lock_guard<std::mutex> lock(dbMutex_);
            // Nothing here opens the database, so before OpenDatabase has succeeded the answer is
            // HTTP 503 with statusCode 10.
            if (!db_) return {503, R"({"statusCode":10,"message":"not ready"})"};
            reply = (this->*fn)(request);
        } catch (const std::exception&) {
            reply = Envelope(1, "internal error");
            reply.http = 500;
        }
        return {reply.http, reply.useRaw ? reply.raw : Dump(reply.body)};
    }
    return {404, R"({"statusCode":4,"message":"unknown route"})"};
}

void DevServer::Handle(const std::string& route, RouteFn fn, const httplib::Request& req, httplib::Response& res) {
    LoggedRequest logged;
    logged.method = req.method;
    logged.path = req.path;
    logged.target = req.target;
    for (const auto& [k, v] : req.headers) logged.headers.emplace(k, v);
    logged.body = req.body;
    for (const auto& [k, v] : req.params) logged.params.emplace(k, v);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Logged before the fault is looked up, so a request counts as received whatever happens
        // to its reply.
        log_.push_back(logged);
    }
    if (options_.logRequests) std::fprintf(stderr, "zep_devserver: %s %s\n", req.method.c_str(), req.path.c_str());

    // Holds dbMutex_ for the whole route method, so its statements are not mixed with those of
    // another request. The lock ends with the lambda, which lets other requests use the database
    // during a later WaitHeld.
    auto run = [&]() -> Reply {
        try {
            std::lock_guard<std::mutex> lock(dbMutex_);
            return (this->*fn)(logged);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zep_devserver: %s failed: %s\n", route.c_str(), e.what());
            Reply r = Envelope(1, "internal error");
            r.http = 500;
            return r;
        }
    };
    auto write = [&](const Reply& reply) {
        res.status = reply.http;
        res.set_content(reply.useRaw ? reply.raw : Dump(reply.body), "application/json");
    };

    // Cases that return answer without running the route, so the database stays as it was;
    // ApplyThenDrop is the exception. Delay and Hold break out of the switch and are answered
    // normally at the end.
    if (auto fault = TakeFault(route)) {
        switch (fault->kind) {
            case FaultKind::HttpStatus:
                res.status = fault->value;
                res.set_content("injected failure", "text/plain");
                return;
            case FaultKind::Delay:
                // value is in milliseconds. The wait comes before the route runs, so the reply
                // shows the state after the delay, and ReleaseHeld can cut it short.
                WaitHeld(std::chrono::milliseconds(fault->value));
                break;
            case FaultKind::Close:
                // Announces 4096 bytes, but the provider fails before it writes any, so httplib
                // drops the connection and the client sees a reply that ends too early.
                res.set_content_provider(
                    4096, "application/json", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
                return;
            case FaultKind::EmptyBody:
                res.set_content("", "application/json");
                return;
            case FaultKind::NonJson:
                res.set_content("<html><body>gateway says hello</body></html>", "text/html");
                return;
            case FaultKind::Envelope: {
                // The refusal sits in the body alone; the HTTP status is left as it is, as with
                // the refusals that route methods build through Envelope.
                ojson body = {{"statusCode", fault->value}, {"message", fault->text}};
                res.set_content(Dump(body), "application/json");
                return;
            }
            case FaultKind::ApplyThenDrop: {
                // The change is made first and the reply waits. A client that gives up during the
                // wait has lost the reply to a request that took effect; one that waits long
                // enough still gets it.
                const Reply reply = run();
                WaitHeld(std::chrono::milliseconds(fault->value));
                write(reply);
                return;
            }
            case FaultKind::Hold:
                WaitHeld(std::chrono::minutes(5));
                break;
            case FaultKind::Oversized:
                // Spaces before the {} keep the body valid JSON while it grows: a value of 1000
                // gives 1002 bytes. A negative value counts as 0.
                res.set_content(std::string(static_cast<std::size_t>(std::max(fault->value, 0)), ' ') + "{}", "application/json");
                return;
            case FaultKind::Redirect:
                res.status = 302;
                res.set_header("Location", fault->text);
                res.set_content("{}", "application/json");
                return;
        }
    }
    write(run());
}

// Sets the statusCode inside the body and leaves the HTTP status at the default of Reply. Callers
// add their own keys to the returned body, or set http afterwards as BadRequest does.
DevServer::Reply DevServer::Envelope(int statusCode, const std::string& message) {
    Reply r;
    r.body = {{"statusCode", statusCode}, {"message", message}, {"error", ""}, {"attributes", {{"error", ""}}}};
    return r;
}

DevServer::Reply DevServer::BadRequest(const std::string& why) {
    Reply r = Envelope(4, "bad request: " + why);
    r.http = 400;
    return r;
}

// On failure error holds the complete reply and the result is empty, so callers simply return
// error.
std::optional<nlohmann::json> DevServer::JsonBody(const LoggedRequest& req, Reply& error) {
    if (!ShallowEnough(req.body)) {
        error = BadRequest("the body is nested too deeply");
        return std::nullopt;
    }
    // The last argument turns exceptions off: text that does not parse, an empty body included,
    // gives a discarded value, which is tested next.
    nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        error = BadRequest("the body is not a JSON object");
        return std::nullopt;
    }
    return body;
}

// The 16 digest bytes become 32 lower-case digits. Authenticate compares the text exactly, so a
// client has to send its sig in lower case.
std::string DevServer::Md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
    return Hex(digest, length);
}

// bytes counts random bytes and the text is twice as long: NewSecret(24) gives 48 digits. Without
// randomness it throws, and the request ends as an internal error.
std::string DevServer::NewSecret(int bytes) {
    std::vector<unsigned char> raw(static_cast<std::size_t>(bytes));
    if (RAND_bytes(raw.data(), bytes) != 1) throw std::runtime_error("no randomness");
    return Hex(raw.data(), raw.size());
}

// Adds 16 random digits to the prefix. SessionUser counts on "u-" being two characters long when
// it cuts a name out of the id.
std::string DevServer::NewId(const char* prefix) { return std::string(prefix) + NewSecret(8); }

// UTC in a fixed-width form, so comparing two results as text compares them in time. gmtime_r
// fills the local tm, where gmtime would share one buffer between threads.
std::string DevServer::Now() const {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// --- state for tests ------------------------------------------------------------------------------

std::optional<DevServer::Identity> DevServer::FindIdentity(const std::string& id) const {
    std::lock_guard<std::mutex> lock(dbMutex_);
    if (!db_) return std::nullopt;
    Statement q(db_, "SELECT id, kind, token, nonce, social_user FROM identities WHERE id = ?1");
    q.Bind(1, id);
    if (!q.Step()) return std::nullopt;
    // The columns are read in the order of the SELECT and fill Identity by position, so the query
    // and the struct must change together.
    return Identity{q.Text(0), q.Text(1), q.Text(2), q.Text(3), q.Text(4)};
}

int DevServer::IdentityCount(const std::string& kind) const {
    std::lock_guard<std::mutex> lock(dbMutex_);
    if (!db_) return 0;
    Statement q(db_, "SELECT COUNT(*) FROM identities WHERE kind = ?1");
    q.Bind(1, kind);
    return q.Step() ? static_cast<int>(q.Int(0)) : 0;
}

void DevServer::SetNonce(const std::string& id, const std::string& nonce) {
    std::lock_guard<std::mutex> lock(dbMutex_);
    // The next signature has to be made over this nonce, so a client still holding the earlier one
    // is refused. An unknown id changes nothing.
    Statement(db_, "UPDATE identities SET nonce = ?2 WHERE id = ?1").Bind(1, id).Bind(2, nonce).Run();
}

// Empty until the guest has made its first game call, because SessionUser creates the users row,
// not CreateGuest.
std::string DevServer::UserIdOfGuest(const std::string& guestId) const {
    std::lock_guard<std::mutex> lock(dbMutex_);
    if (!db_) return {};
    Statement q(db_, "SELECT userid FROM users WHERE guest_id = ?1");
    q.Bind(1, guestId);
    return q.Step() ? q.Text(0) : std::string();
}

// Gives JSON null for an unknown user or before the database is open, so test for null before
// reading fields.
nlohmann::json DevServer::UserProfile(const std::string& userid) const {
    std::lock_guard<std::mutex> lock(dbMutex_);
    if (!db_) return nullptr;
    Statement q(db_, "SELECT username, avatar_id, country_code, total_star, level_max FROM users WHERE userid = ?1");
    q.Bind(1, userid);
    if (!q.Step()) return nullptr;
    return {{"username", q.Text(0)}, {"avatarId", q.Int(1)}, {"countryCode", q.Text(2)},
            {"totalStar", q.Int(3)}, {"levelMax", q.Int(4)}};
}

// Changes only the user's own hash. DataHashMatches looks at it when no stored backup is linked to
// the user; an empty hash switches the comparison off.
void DevServer::SetUserDataHash(const std::string& userid, const std::string& hash) {
    std::lock_guard<std::mutex> lock(dbMutex_);
    Statement(db_, "UPDATE users SET data_hash = ?2 WHERE userid = ?1").Bind(1, userid).Bind(2, hash).Run();
}

nlohmann::json DevServer::Backup(const std::string& fbId) const {
    std::lock_guard<std::mutex> lock(dbMutex_);
    Statement q(db_, "SELECT snapshot, data_hash FROM backups WHERE fb_id = ?1");
    q.Bind(1, fbId);
    if (!q.Step()) return nullptr;
    return {{"userData", nlohmann::json::parse(q.Text(0))}, {"dataHash", q.Text(1)}};
}

// Replaces the whole backup but links no user to it. Users already linked to fbId are compared
// with the new hash from their next post on, just as if another device had uploaded.
void DevServer::SetBackup(const std::string& fbId, const nlohmann::json& snapshot, const std::string& hash) {
    std::lock_guard<std::mutex> lock(dbMutex_);
    Statement(db_, "INSERT OR REPLACE INTO backups(fb_id, snapshot, data_hash, last_userid) VALUES(?1, ?2, ?3, '')")
        .Bind(1, fbId).Bind(2, snapshot.dump()).Bind(3, hash).Run();
}

void DevServer::AddGift(const std::string& userid, const nlohmann::json& gift) {
    std::lock_guard<std::mutex> lock(dbMutex_);
    Statement(db_, "INSERT INTO gifts(gift_id, userid, gift) VALUES(?1, ?2, ?3)")
        .Bind(1, gift.value("giftId", NewId("gift-"))).Bind(2, userid).Bind(3, gift.dump()).Run();
}

void DevServer::AddHallOfFame(const std::string& startDate, const std::string& endDate, const nlohmann::json& tops) {
    std::lock_guard<std::mutex> lock(dbMutex_);
    Statement(db_, "INSERT INTO hall_of_fame(start_date, end_date, tops) VALUES(?1, ?2, ?3)")
        .Bind(1, startDate).Bind(2, endDate).Bind(3, tops.dump()).Run();
}

// Reads the user's own column, which can differ from the hash that DataHashMatches uses: after
// SetBackup on a linked backup this one is still the old value.
std::string DevServer::UserDataHash(const std::string& userid) const {
    std::lock_guard<std::mutex> lock(dbMutex_);
    Statement q(db_, "SELECT data_hash FROM users WHERE userid = ?1");
    q.Bind(1, userid);
    return q.Step() ? q.Text(0) : std::string();
}

// Does the work of SocialLogin without a request. Tokens issued for the same account lead CreateFB
// to the same identity.
std::string DevServer::IssueSocialToken(const std::string& account) {
    std::lock_guard<std::mutex> lock(dbMutex_);
    const std::string token = NewSecret(24);
    Statement(db_, "INSERT INTO social_tokens(token, social_user) VALUES(?1, ?2)").Bind(1, token).Bind(2, account).Run();
    return token;
}

// eventName inside the JSON is the key, so a second event of the same name replaces the first;
// EventInfo looks events up by that name.
void DevServer::SetEvent(const nlohmann::json& eventInfo) {
    std::lock_guard<std::mutex> lock(dbMutex_);
    const std::string name = eventInfo.value("eventName", std::string());
    Statement(db_, "INSERT OR REPLACE INTO events(name, info) VALUES(?1, ?2)").Bind(1, name).Bind(2, eventInfo.dump()).Run();
}

// --- authentication server --------------------------------------------------------------------------

DevServer::Reply DevServer::IdentityReply(const Identity& identity, const std::string& session) {
    // The caller has stored session before this, so the accessToken works as soon as the client
    // has it. The identity row must be stored as well, or createdAt falls back to the present
    // time.
    Reply r = Envelope(0);
    Statement q(db_, "SELECT created_at FROM identities WHERE id = ?1");
    q.Bind(1, identity.id);
    const std::string created = q.Step() ? q.Text(0) : Now();
    r.body["data"] = {{"accessToken", session},
                      {"user",
                       {{"id", identity.id},
                        {"usertype", identity.kind},
                        {"nonce", identity.nonce},
                        {"token", identity.token},
                        {"status", "active"},
                        {"updatedAt", Now()},
                        {"updatedBy", "zep_devserver"},
                        {"createdAt", created}}}};
    return r;
}

// Makes an identity with its first session. The token stays the same for the identity's life and
// is what the client signs with, while the nonce changes after each successful Authenticate.
DevServer::Reply DevServer::IssueIdentity(const std::string& kind, const std::string& socialUser) {
    Identity identity{NewId(kind == "guest" ? "g-" : "f-"), kind, NewSecret(24), NewSecret(8), socialUser};
    Statement(db_, "INSERT INTO identities(id, kind, token, nonce, social_user, created_at) VALUES(?1, ?2, ?3, ?4, ?5, ?6)")
        .Bind(1, identity.id).Bind(2, kind).Bind(3, identity.token).Bind(4, identity.nonce).Bind(5, socialUser).Bind(6, Now()).Run();
    const std::string session = NewSecret(24);
    Statement(db_, "INSERT INTO sessions(token, identity_id) VALUES(?1, ?2)").Bind(1, session).Bind(2, identity.id).Run();
    return IdentityReply(identity, session);
}

// The body is not read, and each call makes a new guest. Its user row follows with the first game
// call.
DevServer::Reply DevServer::CreateGuest(const LoggedRequest&) { return IssueIdentity("guest", ""); }

// The parameter called username carries the identity id. The kind test keeps a guest id from being
// answered on the fb route and the reverse.
DevServer::Reply DevServer::Nonce(const LoggedRequest& req, const char* kind) {
    const std::string id = req.Query("username");
    if (id.empty() || id.size() > kMaxFieldBytes) return BadRequest("username is missing");
    Statement q(db_, "SELECT nonce FROM identities WHERE id = ?1 AND kind = ?2");
    q.Bind(1, id).Bind(2, std::string(kind));
    if (!q.Step()) return Envelope(3, "no such identity");
    Reply r = Envelope(0);
    r.body["nonce"] = q.Text(0);
    return r;
}

DevServer::Reply DevServer::GuestNonce(const LoggedRequest& req) { return Nonce(req, "guest"); }
DevServer::Reply DevServer::FBNonce(const LoggedRequest& req) { return Nonce(req, "fb"); }

DevServer::Reply DevServer::Authenticate(const LoggedRequest& req, const char* kind) {
    Reply error;
    auto body = JsonBody(req, error);
    if (!body) return error;
    std::string id, sig;
    if (!TextField(*body, "id", id) || !TextField(*body, "sig", sig)) return BadRequest("id and sig must be texts");
    Statement q(db_, "SELECT token, nonce, social_user FROM identities WHERE id = ?1 AND kind = ?2");
    q.Bind(1, id).Bind(2, std::string(kind));
    // An unknown id gets the same reply as a wrong signature.
    if (!q.Step()) return Envelope(401, "Unauthorized");
    Identity identity{id, kind, q.Text(0), q.Text(1), q.Text(2)};
    // A refused signature is statusCode 401 inside an HTTP 200 reply.
    if (sig != Md5Hex(identity.token + identity.nonce)) return Envelope(401, "Unauthorized");
    // Each nonce signs once.
    identity.nonce = NewSecret(8);
    // The new nonce goes back in the reply, so the client can sign its next login without asking
    // the nonce route. A refused signature returns earlier and leaves the stored nonce as it was.
    // Sessions issued before stay valid beside the new one.
    Statement(db_, "UPDATE identities SET nonce = ?2 WHERE id = ?1").Bind(1, id).Bind(2, identity.nonce).Run();
    const std::string session = NewSecret(24);
    Statement(db_, "INSERT INTO sessions(token, identity_id) VALUES(?1, ?2)").Bind(1, session).Bind(2, id).Run();
    return IdentityReply(identity, session);
}

DevServer::Reply DevServer::AuthenGuest(const LoggedRequest& req) { return Authenticate(req, "guest"); }
DevServer::Reply DevServer::AuthenFB(const LoggedRequest& req) { return Authenticate(req, "fb"); }

DevServer::Reply DevServer::SocialLogin(const LoggedRequest& req) {
    Reply error;
    auto body = JsonBody(req, error);
    if (!body) return error;
    std::string name;
    if (!TextField(*body, "username", name) || name.empty() || name.size() > 64)
        return BadRequest("username must be a text of 1 to 64 bytes");
    const std::string token = NewSecret(24);
    Statement(db_, "INSERT INTO social_tokens(token, social_user) VALUES(?1, ?2)").Bind(1, token).Bind(2, name).Run();
    Reply r = Envelope(0);
    // CreateFB exchanges this token for an identity. social_user holds the bare name, while the
    // userId sent here has "social-" in front of it.
    r.body["accessToken"] = token;
    r.body["userId"] = "social-" + name;
    r.body["expires"] = static_cast<std::int64_t>(std::time(nullptr)) + 3600;
    return r;
}

DevServer::Reply DevServer::CreateFB(const LoggedRequest& req) {
    Reply error;
    auto body = JsonBody(req, error);
    if (!body) return error;
    std::string kitToken;
    if (!TextField(*body, "accessToken", kitToken) || kitToken.empty()) return BadRequest("accessToken must be a text");
    Statement q(db_, "SELECT social_user FROM social_tokens WHERE token = ?1");
    q.Bind(1, kitToken);
    if (!q.Step()) return Envelope(2, "the social-network token is not valid");
    const std::string socialUser = q.Text(0);
    // Linking the same social account again gives back its identity.
    Statement existing(db_, "SELECT id, token, nonce FROM identities WHERE kind = 'fb' AND social_user = ?1");
    existing.Bind(1, socialUser);
    if (existing.Step()) {
        // The identity keeps its token and nonce and only the session is new. Two devices that
        // link the same account thus get one id, and with it one backup.
        Identity identity{existing.Text(0), "fb", existing.Text(1), existing.Text(2), socialUser};
        const std::string session = NewSecret(24);
        Statement(db_, "INSERT INTO sessions(token, identity_id) VALUES(?1, ?2)").Bind(1, session).Bind(2, identity.id).Run();
        return IdentityReply(identity, session);
    }
    return IssueIdentity("fb", socialUser);
}

// --- game server ------------------------------------------------------------------------------------

std::optional<std::string> DevServer::SessionUser(const LoggedRequest& req) {
    const std::string session = req.Header("authorization");
    if (session.empty()) return std::nullopt;
    // The header must hold the bare session token with no scheme word before it. The kind test
    // accepts guest sessions only; those of fb identities go through SocialIdentity.
    Statement q(db_, "SELECT i.id FROM sessions s JOIN identities i ON i.id = s.identity_id WHERE s.token = ?1 AND i.kind = 'guest'");
    q.Bind(1, session);
    if (!q.Step()) return std::nullopt;
    const std::string guestId = q.Text(0);
    Statement user(db_, "SELECT userid FROM users WHERE guest_id = ?1");
    user.Bind(1, guestId);
    if (user.Step()) return user.Text(0);
    // A guest without a user gets one here, so the first call to any route that asks for the
    // session may write, even a GET. The default name takes the four digits after "u-":
    // "u-3fa9..." becomes "Player3fa9".
    const std::string userid = NewId("u-");
    Statement(db_, "INSERT INTO users(userid, guest_id, username) VALUES(?1, ?2, ?3)")
        .Bind(1, userid).Bind(2, guestId).Bind(3, "Player" + userid.substr(2, 4)).Run();
    if (options_.seed) {
        // A new player finds a reward of last season waiting, to show the gift flow.
        const ojson gift = {{"giftId", NewId("gift-")}, {"sourceType", 1}, {"content", "season reward"},
                            {"expireTime", static_cast<std::int64_t>(std::time(nullptr)) + 7 * 86400},
                            {"items", {{{"gameType", 0}, {"itemId", 0}, {"count", 50}}, {{"gameType", 0}, {"itemId", 1}, {"count", 2}}}},
                            {"info", {{{"name", "rank"}, {"value", "3"}}, {{"name", "starttime"}, {"value", "1793491200"}}}}};
        // The column takes the id from inside the JSON, so the id the client reads is the one
        // DeleteGifts looks for.
        Statement(db_, "INSERT INTO gifts(gift_id, userid, gift) VALUES(?1, ?2, ?3)")
            .Bind(1, gift["giftId"].get<std::string>()).Bind(2, userid).Bind(3, gift.dump()).Run();
    }
    return userid;
}

DevServer::Reply DevServer::GetUser(const LoggedRequest& req) {
    auto userid = SessionUser(req);
    if (!userid) return Envelope(2, "invalid session");
    Statement q(db_, "SELECT username, avatar_id, country_code, total_star, level_max FROM users WHERE userid = ?1");
    q.Bind(1, *userid);
    // SessionUser has just found or created this row, so the step yields one.
    q.Step();
    Reply r = Envelope(0);
    r.body["userData"] = {{"userid", *userid},       {"username", q.Text(0)},  {"avatarId", q.Int(1)},
                          {"countryCode", q.Text(2)}, {"totalStar", q.Int(3)}, {"levelMax", q.Int(4)}};
    r.body["serverTime"] = static_cast<std::int64_t>(std::time(nullptr));
    return r;
}

DevServer::Reply DevServer::PostUser(const LoggedRequest& req) {
    auto userid = SessionUser(req);
    if (!userid) return Envelope(2, "invalid session");
    Reply error;
    auto body = JsonBody(req, error);
    if (!body) return error;
    std::string username, country;
    std::int64_t avatar = 0, stars = 0, level = 0;
    if (!TextField(*body, "username", username, false) || !TextField(*body, "countryCode", country, false) ||
        !IntField(*body, "avatarId", 0, 1000, avatar) || !IntField(*body, "totalStar", 0, 1'000'000, stars) ||
        !IntField(*body, "levelMax", 0, 100'000, level))
        return BadRequest("profile fields out of range");
    if (!DataHashMatches(*userid, req)) return Envelope(5, "Data hash not match");
    // All columns are written, so a field missing from the body is stored as empty text or 0: a
    // post with only username sets the stars and the level to 0.
    Statement(db_, "UPDATE users SET username = ?2, avatar_id = ?3, country_code = ?4, total_star = ?5, level_max = ?6 WHERE userid = ?1")
        .Bind(1, *userid).Bind(2, username).Bind(3, avatar).Bind(4, country).Bind(5, stars).Bind(6, level).Run();
    return Envelope(0);
}

bool DevServer::DataHashMatches(const std::string& userid, const LoggedRequest& req) {
    // A user who stored or restored a backup is compared with that backup's hash as it is now,
    // so an upload from another device shows here; otherwise with the user's own.
    Statement hash(db_, "SELECT COALESCE((SELECT b.data_hash FROM user_backups ub JOIN backups b ON b.fb_id = ub.fb_id "
                        "WHERE ub.userid = ?1), (SELECT data_hash FROM users WHERE userid = ?1), '')");
    hash.Bind(1, userid);
    const std::string known = hash.Step() ? hash.Text(0) : std::string();
    // Example: a user uploads and gets hash A, then another device uploads to the same backup and
    // it gets hash B. A post with x-gdh A now fails and the route answers statusCode 5. With no
    // hash known there is nothing to compare and the post passes.
    return known.empty() || req.Header("x-gdh") == known;
}

// A won level: the player's row of the current season's board takes the new totals, with the
// name, avatar and country of the last profile post.
DevServer::Reply DevServer::PostScore(const LoggedRequest& req) {
    auto userid = SessionUser(req);
    if (!userid) return Envelope(2, "invalid session");
    Reply error;
    auto body = JsonBody(req, error);
    if (!body) return error;
    std::int64_t stars = 0, level = 0, amount = 0;
    if (!IntField(*body, "totalStar", 0, 1'000'000, stars) || !IntField(*body, "levelMax", 0, 100'000, level) ||
        !IntField(*body, "amountStar", 0, 3, amount))
        return BadRequest("score fields out of range");
    if (!DataHashMatches(*userid, req)) return Envelope(5, "Data hash not match");
    // The totals are taken as sent, also when they are lower than before.
    Statement(db_, "UPDATE users SET total_star = ?2, level_max = ?3 WHERE userid = ?1").Bind(1, *userid).Bind(2, stars).Bind(3, level).Run();
    // Name, avatar and country are copied out of users at this moment, so a profile post shows on
    // the board only after the next score. The empty season is the current one.
    Statement(db_, "INSERT OR REPLACE INTO scores(userid, event, season, username, avatar_id, country_code, total_star, level_max) "
                   "SELECT userid, 'leaderboard_bubble', '', username, avatar_id, country_code, ?2, ?3 FROM users WHERE userid = ?1")
        .Bind(1, *userid).Bind(2, stars).Bind(3, level).Run();
    // Kept apart from the board and replaced at each post, so only the latest amount is known.
    Statement(db_, "INSERT OR REPLACE INTO last_scores(userid, amount_star) VALUES(?1, ?2)").Bind(1, *userid).Bind(2, amount).Run();
    return Envelope(0);
}

// The development stand-in for an IP-geolocation service: no envelope, no session.
DevServer::Reply DevServer::Geolocation(const LoggedRequest&) {
    std::string code;
    {
        // The route already holds dbMutex_ and takes mutex_ inside it. Code that holds mutex_ must
        // therefore never take dbMutex_, or two threads could wait for each other.
        std::lock_guard<std::mutex> lock(mutex_);
        code = country_;
    }
    Reply r;
    r.body = {{"status", "success"}, {"country", "Development"}, {"countryCode", code}, {"country_code", code}};
    return r;
}

void DevServer::SetCountry(const std::string& code) {
    std::lock_guard<std::mutex> lock(mutex_);
    country_ = code;
}

nlohmann::json DevServer::Score(const std::string& userid, const std::string& event, const std::string& season) const {
    std::lock_guard<std::mutex> lock(dbMutex_);
    // The left join keeps score rows of users who never posted, such as the seeded ones, with
    // amountStar 0. That amount is of the user's latest post, whichever season is asked for.
    Statement q(db_, "SELECT s.total_star, s.level_max, COALESCE(l.amount_star, 0) FROM scores s "
                     "LEFT JOIN last_scores l ON l.userid = s.userid WHERE s.userid = ?1 AND s.event = ?2 AND s.season = ?3");
    q.Bind(1, userid).Bind(2, event).Bind(3, season);
    if (!q.Step()) return nullptr;
    return {{"totalStar", q.Int(0)}, {"levelMax", q.Int(1)}, {"amountStar", q.Int(2)}};
}

// --- cloud backup -----------------------------------------------------------------------------------
// One backup per social-network identity. Every upload gets a new hash, so a retried upload
// whose first reply was lost leaves the server on the second one's hash.

std::optional<std::string> DevServer::SocialIdentity(const std::string& session) {
    if (session.empty()) return std::nullopt;
    // The counterpart of SessionUser for the social side: a guest session is not accepted here,
    // and no row is created.
    Statement q(db_, "SELECT i.id FROM sessions s JOIN identities i ON i.id = s.identity_id WHERE s.token = ?1 AND i.kind = 'fb'");
    q.Bind(1, session);
    if (!q.Step()) return std::nullopt;
    return q.Text(0);
}

DevServer::Reply DevServer::GetBackup(const LoggedRequest& req) {
    if (!SessionUser(req)) return Envelope(2, "invalid session");
    // Two sessions are needed: the guest's in the authorization header and the fb identity's in
    // the accessToken parameter. Reading links nothing and changes no hash; the client does that
    // with ResolveRestore.
    auto fb = SocialIdentity(req.Query("accessToken"));
    if (!fb) return Envelope(401, "invalid access token");
    Statement q(db_, "SELECT snapshot, data_hash FROM backups WHERE fb_id = ?1");
    q.Bind(1, *fb);
    if (!q.Step()) return Envelope(3, "no backup");
    Reply r = Envelope(0);
    r.body["data"] = {{"userData", ojson::parse(q.Text(0))}, {"dataHash", q.Text(1)}};
    return r;
}

// The common first part of the calls that change a backup: session, body, then social token, where
// the first failure fills error and ends the call. The parsed body moves into the result, so the
// caller need not parse it again.
std::optional<DevServer::BackupCall> DevServer::ReadBackupCall(const LoggedRequest& req, Reply& error) {
    auto userid = SessionUser(req);
    if (!userid) {
        error = Envelope(2, "invalid session");
        return std::nullopt;
    }
    auto body = JsonBody(req, error);
    if (!body) return std::nullopt;
    std::string token;
    if (!TextField(*body, "accessToken", token)) {
        error = BadRequest("a backup call needs accessToken");
        return std::nullopt;
    }
    auto fb = SocialIdentity(token);
    if (!fb) {
        error = Envelope(401, "invalid access token");
        return std::nullopt;
    }
    return BackupCall{*userid, *fb, std::move(*body)};
}

// Makes hash the one the user must send as x-gdh from now on, and links the user to the backup so
// that later uploads by others are noticed. A user has one link, so an earlier one is replaced.
DevServer::Reply DevServer::BackupStored(const std::string& userid, const std::string& fbId, const std::string& hash) {
    Statement(db_, "UPDATE users SET data_hash = ?2 WHERE userid = ?1").Bind(1, userid).Bind(2, hash).Run();
    Statement(db_, "INSERT OR REPLACE INTO user_backups(userid, fb_id) VALUES(?1, ?2)").Bind(1, userid).Bind(2, fbId).Run();
    Reply r = Envelope(0);
    r.body["data"] = {{"userid", userid}, {"dataHash", hash}};
    return r;
}

DevServer::Reply DevServer::PostBackup(const LoggedRequest& req) {
    Reply error;
    auto call = ReadBackupCall(req, error);
    if (!call) return error;
    if (!call->body.contains("data") || !call->body["data"].is_object()) return BadRequest("a backup needs data");
    const std::string snapshot = call->body["data"].dump();
    // The random part makes the hash differ even for an identical snapshot. A client cannot work
    // it out and has to keep the one in the reply.
    const std::string hash = Md5Hex(snapshot + NewSecret(4));
    Statement(db_, "INSERT OR REPLACE INTO backups(fb_id, snapshot, data_hash, last_userid) VALUES(?1, ?2, ?3, ?4)")
        .Bind(1, call->fbId).Bind(2, snapshot).Bind(3, hash).Bind(4, call->userid).Run();
    return BackupStored(call->userid, call->fbId, hash);
}

DevServer::Reply DevServer::ResolveRestore(const LoggedRequest& req) {
    Reply error;
    auto call = ReadBackupCall(req, error);
    if (!call) return error;
    Statement q(db_, "SELECT data_hash FROM backups WHERE fb_id = ?1");
    q.Bind(1, call->fbId);
    if (!q.Step()) return Envelope(3, "no backup");
    // The backup's present hash is taken over unchanged, so other devices that already hold it
    // still match.
    return BackupStored(call->userid, call->fbId, q.Text(0));
}

DevServer::Reply DevServer::DeleteBackup(const LoggedRequest& req) {
    Reply error;
    auto call = ReadBackupCall(req, error);
    if (!call) return error;
    // Deleting a backup that is not there also succeeds. With the links gone, other users of this
    // backup fall back to their own data_hash; only the caller's is cleared, so the caller's next
    // post passes with any header.
    Statement(db_, "DELETE FROM backups WHERE fb_id = ?1").Bind(1, call->fbId).Run();
    Statement(db_, "DELETE FROM user_backups WHERE fb_id = ?1").Bind(1, call->fbId).Run();
    Statement(db_, "UPDATE users SET data_hash = '' WHERE userid = ?1").Bind(1, call->userid).Run();
    return Envelope(0);
}

DevServer::Reply DevServer::EventInfo(const LoggedRequest& req) {
    if (!SessionUser(req)) return Envelope(2, "invalid session");
    Statement q(db_, "SELECT info FROM events WHERE name = ?1");
    q.Bind(1, req.Query("eventName"));
    if (!q.Step()) return Envelope(3, "no such event");
    Reply r = Envelope(0);
    r.body["data"] = {{"eventInfo", ojson::parse(q.Text(0), nullptr, false)}};
    return r;
}

DevServer::Reply DevServer::GlobalRankings(const LoggedRequest& req) {
    auto userid = SessionUser(req);
    if (!userid) return Envelope(2, "invalid session");
    const std::string event = req.Query("eventName");
    const std::string season = req.Query("season");
    Reply r = Envelope(0);
    ojson rows = ojson::array();
    // Stands for a player who is not among the rows, which includes one who has scores but is
    // placed below the first 100.
    ojson mine = {{"userid", *userid}, {"rank", 0}};
    if (event == "leaderboard_bubbleteam") {
        // Team scores are the sum of the members' levels: the first seeded team gets 140 + 90 =
        // 230. The inner join leaves out teams without members, and season plays no part here.
        Statement q(db_, "SELECT t.teamid, t.name, t.icon, t.type, t.level_chest, SUM(m.level_max) AS score FROM teams t "
                         "JOIN team_members m ON m.teamid = t.teamid GROUP BY t.teamid ORDER BY score DESC LIMIT 100");
        int rank = 0;
        while (q.Step())
            rows.push_back({{"teamid", q.Text(0)}, {"rank", ++rank}, {"name", q.Text(1)}, {"icon", q.Int(2)},
                            {"type", q.Int(3)}, {"chestLevel", q.Int(4)}, {"score", q.Int(5)}});
        mine = {{"teamid", ""}, {"rank", 0}};
    } else {
        // Level decides and stars break ties. The left joins keep players without a team, and
        // COALESCE gives them empty texts and zeros in place of NULL.
        Statement q(db_, "SELECT s.userid, s.username, s.avatar_id, s.country_code, s.total_star, s.level_max, "
                         "COALESCE(t.teamid, ''), COALESCE(t.name, ''), COALESCE(t.type, 0), COALESCE(t.icon, 0) "
                         "FROM scores s LEFT JOIN team_members m ON m.userid = s.userid LEFT JOIN teams t ON t.teamid = m.teamid "
                         "WHERE s.event = ?1 AND s.season = ?2 ORDER BY s.level_max DESC, s.total_star DESC LIMIT 100");
        q.Bind(1, event).Bind(2, season);
        int rank = 0;
        while (q.Step()) {
            ojson row = {{"userid", q.Text(0)},    {"rank", ++rank},        {"username", q.Text(1)},
                         {"avatarId", q.Int(2)},    {"countryCode", q.Text(3)}, {"totalStar", q.Int(4)},
                         {"levelMax", q.Int(5)},    {"teamid", q.Text(6)},   {"teamName", q.Text(7)},
                         {"teamType", q.Int(8)},    {"teamIcon", q.Int(9)}};
            // Has to come before the move below, which empties row.
            if (row["userid"] == *userid) mine = row;
            rows.push_back(std::move(row));
        }
    }
    r.body["memberRanking"] = mine;
    r.body["topRankings"] = rows;
    // These texts depend only on whether season is empty; the window stored with the event is not
    // used.
    r.body["startDate"] = season.empty() ? "2026-12-01 00:00:00" : "2026-11-01 00:00:00";
    r.body["endDate"] = season.empty() ? "2026-12-31 23:59:59" : "2026-11-30 23:59:59";
    return r;
}

DevServer::Reply DevServer::LocalRankings(const LoggedRequest& req) { return GlobalRankings(req); }

DevServer::Reply DevServer::HistoryFrames(const LoggedRequest& req) {
    if (!SessionUser(req)) return Envelope(2, "invalid session");
    // The ids grow with each insert, so frames come in the order they were added.
    Statement q(db_, "SELECT start_date, end_date, tops FROM hall_of_fame ORDER BY id");
    ojson frames = ojson::array();
    while (q.Step())
        frames.push_back({{"startDate", q.Text(0)}, {"endDate", q.Text(1)}, {"tops", ojson::parse(q.Text(2), nullptr, false)}});
    Reply r = Envelope(0);
    r.body["data"] = frames;
    return r;
}

DevServer::Reply DevServer::GetGifts(const LoggedRequest& req) {
    auto userid = SessionUser(req);
    if (!userid) return Envelope(2, "invalid session");
    // Oldest gift first. Reading does not use a gift up; it is sent again until DeleteGifts
    // removes it.
    Statement q(db_, "SELECT gift FROM gifts WHERE userid = ?1 ORDER BY rowid");
    q.Bind(1, *userid);
    ojson gifts = ojson::array();
    while (q.Step()) gifts.push_back(ojson::parse(q.Text(0), nullptr, false));
    Reply r = Envelope(0);
    r.body["data"] = gifts;
    return r;
}

DevServer::Reply DevServer::DeleteGifts(const LoggedRequest& req) {
    auto userid = SessionUser(req);
    if (!userid) return Envelope(2, "invalid session");
    Reply error;
    auto body = JsonBody(req, error);
    if (!body) return error;
    auto ids = body->find("giftIds");
    if (ids == body->end() || !ids->is_array() || ids->size() > 1000) return BadRequest("giftIds must be a list");
    for (const auto& id : *ids) {
        if (!id.is_string()) return BadRequest("giftIds must hold texts");
        // The userid test limits the delete to the caller's own gifts. An id that matches nothing
        // is no error, so a repeated request succeeds too.
        Statement(db_, "DELETE FROM gifts WHERE gift_id = ?1 AND userid = ?2").Bind(1, id.get<std::string>()).Bind(2, *userid).Run();
    }
    return Envelope(0);
}

nlohmann::ordered_json DevServer::TeamRow(const std::string& teamid, bool full) {
    // Subqueries count the members and add up their levels, so a team without members still gives
    // a row; COALESCE turns the NULL sum of no rows into 0. They are columns 9 and 10 below.
    Statement q(db_, "SELECT t.teamid, t.name, t.type, t.icon, t.description, t.required_level, t.required_league, "
                     "t.level_chest, t.weekly_help, (SELECT COUNT(*) FROM team_members m WHERE m.teamid = t.teamid), "
                     "(SELECT COALESCE(SUM(level_max), 0) FROM team_members m WHERE m.teamid = t.teamid) "
                     "FROM teams t WHERE t.teamid = ?1");
    q.Bind(1, teamid);
    if (!q.Step()) return nullptr;
    // The short form is for lists and spares the member query.
    if (!full)
        return {{"teamid", q.Text(0)},       {"name", q.Text(1)},          {"type", q.Int(2)},
                {"icon", q.Int(3)},          {"memberCount", q.Int(9)},    {"levelChest", q.Int(7)},
                {"requiredLevel", q.Int(5)}, {"requiredLeague", q.Int(6)}};
    ojson row = {{"teamid", q.Text(0)},      {"name", q.Text(1)},          {"type", q.Int(2)},
                 {"icon", q.Int(3)},         {"description", q.Text(4)},   {"memberCount", q.Int(9)},
                 {"requiredLevel", q.Int(5)}, {"requiredLeague", q.Int(6)}, {"levelChest", q.Int(7)},
                 {"weeklyHelp", q.Int(8)},   {"totalLevel", q.Int(10)},    {"members", ojson::array()}};
    // Sorted by role number, so members of role 1 come first, and within a role by the order they
    // were added.
    Statement m(db_, "SELECT userid, username, role, avatar_id, help_score, level_max FROM team_members WHERE teamid = ?1 ORDER BY role, rowid");
    m.Bind(1, teamid);
    while (m.Step())
        row["members"].push_back({{"userid", m.Text(0)},   {"username", m.Text(1)},  {"role", m.Int(2)},
                                  {"avatarId", m.Int(3)}, {"helpScore", m.Int(4)}, {"levelMax", m.Int(5)}});
    return row;
}

DevServer::Reply DevServer::FindTeams(const LoggedRequest& req) {
    if (!SessionUser(req)) return Envelope(2, "invalid session");
    std::int64_t limit = 100, skip = 0;
    auto number = [&](const char* key, std::int64_t& out) {
        const std::string text = req.Query(key);
        // An absent or empty parameter keeps the default set by the caller.
        if (text.empty()) return true;
        try {
            std::size_t used = 0;
            out = std::stoll(text, &used);
            // stoll stops at the first character that is no digit, so comparing used with the
            // length refuses "12abc". Text without a number, or one too large, throws and is
            // refused as well.
            return used == text.size() && out >= 0 && out <= 1'000'000;
        } catch (const std::exception&) {
            return false;
        }
    };
    std::int64_t level = 0, league = 0;
    if (!number("limit", limit) || !number("skip", skip) || !number("level", level) || !number("league", league))
        return BadRequest("limit, skip, level and league must be whole numbers");
    const std::string name = req.Query("name");
    std::vector<std::string> ids;
    if (!name.empty()) {
        // A search by name ignores type, level, league, limit and skip. instr takes % and _ as
        // plain characters, which LIKE would treat as wildcards.
        Statement q(db_, "SELECT teamid FROM teams WHERE instr(lower(name), lower(?1)) > 0 ORDER BY name LIMIT 100");
        q.Bind(1, name);
        while (q.Step()) ids.push_back(q.Text(0));
    } else {
        // Lists the teams the player could enter, fullest first and then by name. With the seeded
        // teams, level 0 finds one, and level 60 finds also the one that requires 50.
        Statement q(db_, "SELECT teamid FROM teams WHERE type = 1 AND required_level <= ?1 AND required_league <= ?2 "
                         "ORDER BY (SELECT COUNT(*) FROM team_members m WHERE m.teamid = teams.teamid) DESC, name ASC LIMIT ?3 OFFSET ?4");
        // A limit above 100 is cut to 100 without an error, and 0 gives an empty list.
        q.Bind(1, level).Bind(2, league).Bind(3, std::min<std::int64_t>(limit, 100)).Bind(4, skip);
        while (q.Step()) ids.push_back(q.Text(0));
    }
    Reply r = Envelope(0);
    r.body["data"] = ojson::array();
    for (const auto& id : ids) r.body["data"].push_back(TeamRow(id, false));
    return r;
}

DevServer::Reply DevServer::TeamInfo(const LoggedRequest& req) {
    if (!SessionUser(req)) return Envelope(2, "invalid session");
    ojson row = TeamRow(req.Query("teamid"), true);
    // TeamRow gives null for an unknown id, and a missing teamid parameter is looked up as empty
    // text.
    if (row.is_null()) return Envelope(4, "team not found");
    Reply r = Envelope(0);
    r.body["data"] = row;
    return r;
}

DevServer::Reply DevServer::MyTeam(const LoggedRequest& req) {
    auto userid = SessionUser(req);
    if (!userid) return Envelope(2, "invalid session");
    Statement q(db_, "SELECT teamid FROM team_members WHERE userid = ?1");
    q.Bind(1, *userid);
    // A new player has no member row and gets this answer. The table allows one row per user, so
    // reading the first row is enough.
    if (!q.Step()) return Envelope(4, "not in a team");
    Reply r = Envelope(0);
    r.body["data"] = TeamRow(q.Text(0), true);
    return r;
}

}  // namespace devserver
