/*
 * Runs HTTP requests on one libcurl multi handle without blocking the caller. Send puts a request
 * into pending_ and Start configures its curl handle; a request that cannot start is parked in
 * failedEarly_ instead. Update drives the sockets, during which Transfer::Write collects reply
 * bytes, and then passes each finished request to Complete, which settles the outcome and runs the
 * callback. Cancel is the other way out and runs no callback. Both go through Forget, which
 * unlinks the request from the client, and both release the Transfer that owns the curl and file
 * resources.
 */
#include "engine/net/Http.h"

#include "engine/core/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <system_error>

#include <unistd.h>

namespace engine {

namespace {

constexpr const char* kDefaultContentType = "application/json; charset=utf-8";
// A proxy cannot reach this machine's loopback, so those addresses always go direct.
constexpr const char* kLoopbackHosts = "localhost,127.0.0.1,::1";

// Global curl set-up runs once per process and its result is remembered, so a failed start is not
// retried by later clients.
bool CurlReady() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (!ready) Log::Error("HTTP: libcurl could not be initialised");
    });
    return ready;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only and ignores the locale, which suits header names.
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool HasHeader(const HttpHeaders& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(), [&](const HttpHeader& h) { return EqualsNoCase(h.name, name); });
}

// Header text that would split into further header lines, or a name curl would misread.
bool ValidHeader(const HttpHeader& h) {
    if (h.name.empty()) return false;
    for (char c : h.name) {
        if (c == ':' || c == ';' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0') return false;
    }
    for (char c : h.value) {
        if (c == '\r' || c == '\n' || c == '\0') return false;
    }
    return true;
}

// Scheme, host, port and path only: the query and user info may carry tokens.
std::string LogUrl(const std::string& url) {
    // Each part that curl_url_get returns is a separate allocation to be released with curl_free,
    // which accepts the null of a part that was not fetched. Called without flags, it reports a
    // port only if the URL names one, so default ports stay out of the log.
    CURLU* u = curl_url();
    if (!u) return "<URL>";
    std::string out = "<invalid URL>";
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        char* path = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            out = std::string(scheme) + "://" + host;
            if (curl_url_get(u, CURLUPART_PORT, &port, 0) == CURLUE_OK) out += std::string(":") + port;
            if (curl_url_get(u, CURLUPART_PATH, &path, 0) == CURLUE_OK) out += path;
        }
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
        curl_free(path);
    }
    curl_url_cleanup(u);
    return out;
}

// Setting CURLOPT_NOPROXY makes curl ignore the environment variables, so their entries are
// appended here by hand. The lower-case name wins, and an empty one counts as unset: with no_proxy
// empty and NO_PROXY set to "intranet", the result is the loopback list, a comma and "intranet".
std::string NoProxyList() {
    std::string list = kLoopbackHosts;
    const char* env = std::getenv("no_proxy");
    if (!env || !*env) env = std::getenv("NO_PROXY");
    if (env && *env) {
        list += ',';
        list += env;
    }
    return list;
}

}  // namespace

const char* ToString(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get: return "GET";
        case HttpMethod::Post: return "POST";
        case HttpMethod::Put: return "PUT";
        case HttpMethod::Delete: return "DELETE";
    }
    return "?";
}

const char* ToString(HttpOutcome outcome) {
    switch (outcome) {
        case HttpOutcome::Pending: return "pending";
        case HttpOutcome::Success: return "success";
        case HttpOutcome::Failure: return "failure";
        case HttpOutcome::Cancelled: return "cancelled";
    }
    return "?";
}

// Everything that exists only while a request is in flight.
struct HttpRequest::Transfer {
    CURL* easy = nullptr;
    CURLM* multi = nullptr;  // set while the easy handle is added to it
    curl_slist* headers = nullptr;
    // Curl writes here while the transfer runs, so the buffer has to live as long as the easy
    // handle.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string logUrl;
    std::string noProxy;
    std::string earlyError;  // why it never started
    std::size_t maxBytes = 0;
    std::size_t received = 0;
    // These two flags record why Write refused data; curl itself reports only a general write
    // error for both.
    bool tooLarge = false;
    bool writeFailed = false;
    // Downloads: the reply of a 2xx goes to the file, any other reply to the body.
    std::FILE* file = nullptr;
    std::filesystem::path tempPath;
    int sinkDecided = 0;  // 0 undecided, 1 file, 2 body

    // The order matters: the easy handle leaves the multi before it is cleaned up, and the header
    // list is freed only after the handle that points to it. The temporary file is closed and then
    // deleted, unless tempPath was cleared after a successful rename.
    ~Transfer() {
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
        CloseFile();
        RemoveTemp();
    }

    // Flushes to the disk before closing, so that Complete renames a fully written file. The
    // fclose stands before "&& ok" so that it runs even if the flush failed; otherwise the handle
    // would leak. With no open file the answer is true.
    bool CloseFile() {
        if (!file) return true;
        bool ok = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
        ok = (std::fclose(file) == 0) && ok;
        file = nullptr;
        return ok;
    }

    void RemoveTemp() {
        if (tempPath.empty()) return;
        std::error_code ec;
        std::filesystem::remove(tempPath, ec);
        tempPath.clear();
    }

    // Curl calls this for each piece of the reply. Returning fewer bytes than were offered makes
    // it abort the transfer.
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<HttpRequest*>(user);
        Transfer& t = *self->transfer_;
        const size_t bytes = size * count;
        // Testing bytes first keeps the subtraction from wrapping below zero. With a cap of 100
        // and 90 received, a piece of 10 passes (90 > 90 is false) and a piece of 20 is refused
        // (90 > 80).
        if (bytes > t.maxBytes || t.received > t.maxBytes - bytes) {
            t.tooLarge = true;
            return 0;
        }
        t.received += bytes;
        // The status is known by the time body bytes arrive, so the first piece settles the
        // destination for the whole reply. A download answered by a 404 therefore fills body_,
        // where the caller can read the error text, and leaves the file empty.
        if (t.sinkDecided == 0) {
            long status = 0;
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
            t.sinkDecided = (t.file && status >= 200 && status < 300) ? 1 : 2;
        }
        if (t.sinkDecided == 1) {
            if (std::fwrite(data, 1, bytes, t.file) != bytes) {
                t.writeFailed = true;
                return 0;
            }
        } else {
            self->body_.append(data, bytes);
        }
        return bytes;
    }
};

HttpRequest::HttpRequest(Key, HttpRequestSpec order) : order_(std::move(order)) {}

// Defined here because the unique_ptr member needs the complete Transfer type to destroy it.
HttpRequest::~HttpRequest() = default;

void HttpRequest::Abort() {
    if (IsDone() || !client_) return;
    client_->Cancel(*this);
}

HttpClient& HttpClient::Instance() {
    static HttpClient instance;
    return instance;
}

HttpClient::HttpClient() {
    if (CurlReady()) multi_ = curl_multi_init();
    if (!multi_) Log::Error("HTTP: client unavailable, every request will fail");
}

HttpClient::~HttpClient() {
    // No logging here: the game-wide client dies after main, when the log may be gone.
    auto all = std::move(pending_);
    pending_.clear();
    failedEarly_.clear();
    // Transfers must go before the multi handle is cleaned up below, since their destructor
    // detaches the easy handles from it. Callers may still hold these requests, so each is given a
    // final outcome and loses its pointer to the dying client.
    for (auto& r : all) {
        r->transfer_.reset();
        r->callback_ = nullptr;
        r->client_ = nullptr;
        r->outcome_ = HttpOutcome::Cancelled;
    }
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<HttpRequest> HttpClient::Send(HttpRequestSpec order, Callback onDone) {
    auto request = std::make_shared<HttpRequest>(HttpRequest::Key{}, std::move(order));
    request->callback_ = std::move(onDone);
    request->client_ = this;
    // This reference keeps the request alive while curl holds raw pointers to it, even if the
    // caller throws away the returned pointer.
    pending_.push_back(request);
    Start(request);
    return request;
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url, HttpHeaders headers, int timeoutSeconds,
                                             Callback onDone) {
    HttpRequestSpec s;
    s.method = HttpMethod::Get;
    s.url = std::move(url);
    s.headers = std::move(headers);
    s.timeoutSeconds = timeoutSeconds;
    return Send(std::move(s), std::move(onDone));
}

std::shared_ptr<HttpRequest> HttpClient::Post(std::string url, std::string body, HttpHeaders headers,
                                              int timeoutSeconds, Callback onDone) {
    HttpRequestSpec s;
    s.method = HttpMethod::Post;
    s.url = std::move(url);
    s.body = std::move(body);
    s.headers = std::move(headers);
    s.timeoutSeconds = timeoutSeconds;
    return Send(std::move(s), std::move(onDone));
}

std::shared_ptr<HttpRequest> HttpClient::Put(std::string url, std::string body, HttpHeaders headers,
                                             int timeoutSeconds, Callback onDone) {
    HttpRequestSpec s;
    s.method = HttpMethod::Put;
    s.url = std::move(url);
    s.body = std::move(body);
    s.headers = std::move(headers);
    s.timeoutSeconds = timeoutSeconds;
    return Send(std::move(s), std::move(onDone));
}

std::shared_ptr<HttpRequest> HttpClient::Delete(std::string url, HttpHeaders headers, int timeoutSeconds,
                                                Callback onDone) {
    HttpRequestSpec s;
    s.method = HttpMethod::Delete;
    s.url = std::move(url);
    s.headers = std::move(headers);
    s.timeoutSeconds = timeoutSeconds;
    return Send(std::move(s), std::move(onDone));
}

std::shared_ptr<HttpRequest> HttpClient::Download(std::string url, std::filesystem::path destination,
                                                  HttpHeaders headers, int timeoutSeconds, Callback onDone) {
    HttpRequestSpec s;
    s.method = HttpMethod::Get;
    s.url = std::move(url);
    s.headers = std::move(headers);
    s.timeoutSeconds = timeoutSeconds;
    // A non-empty path is all that makes a request a download; Start opens the temporary file
    // because of it and Complete renames that file.
    s.downloadTo = std::move(destination);
    return Send(std::move(s), std::move(onDone));
}

void HttpClient::Start(const std::shared_ptr<HttpRequest>& request) {
    request->transfer_ = std::make_unique<HttpRequest::Transfer>();
    HttpRequest::Transfer& t = *request->transfer_;
    const HttpRequestSpec& order = request->order_;
    t.logUrl = LogUrl(order.url);
    t.maxBytes = order.maxReplyBytes ? order.maxReplyBytes : maxReplyBytes_;

    // The request stays in pending_ and is also queued here, so its failure is reported by Update
    // and not inside Send. Whatever was already built remains in the Transfer, whose destructor
    // releases it.
    auto fail = [&](std::string why) {
        t.earlyError = std::move(why);
        failedEarly_.push_back(request);
    };

    if (!multi_) return fail("HTTP client unavailable");
    for (const auto& h : order.headers) {
        if (!ValidHeader(h)) return fail("invalid request header");
    }
    t.easy = curl_easy_init();
    if (!t.easy) return fail("cannot create a transfer");
    CURL* e = t.easy;

    // A DELETE with a body takes the same route as POST and PUT below, while one without a body
    // sends only its verb.
    const bool sendsBody = order.method != HttpMethod::Get && !order.body.empty();
    const bool postLike = order.method == HttpMethod::Post || order.method == HttpMethod::Put;
    for (const auto& h : order.headers) {
        // "Name;" is curl's way of sending a header with an empty value ("Name:" would remove it).
        std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
        // The list copies the text, so the temporary line may go out of scope.
        t.headers = curl_slist_append(t.headers, line.c_str());
    }
    if (!HasHeader(order.headers, "Content-Type")) {
        if (sendsBody) {
            t.headers = curl_slist_append(t.headers, (std::string("Content-Type: ") + kDefaultContentType).c_str());
        } else if (postLike) {
            t.headers = curl_slist_append(t.headers, "Content-Type:");  // drops curl's form default
        }
    }
    if (postLike || sendsBody) {
        // Curl may add "Expect: 100-continue" to larger bodies and then wait for the server's
        // go-ahead. An entry with nothing after the colon removes that header, unless the caller
        // supplied one.
        if (!HasHeader(order.headers, "Expect")) t.headers = curl_slist_append(t.headers, "Expect:");
    }

    // A requested 5 gives 5 seconds in total and 5 to connect; 0 gives 30 in total and 10 to
    // connect.
    const int timeout = order.timeoutSeconds > 0 ? order.timeoutSeconds : kDefaultTimeoutSeconds;
    t.noProxy = NoProxyList();

    curl_easy_setopt(e, CURLOPT_URL, order.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Stops curl from using signals for time-outs, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate matches the host name.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caBundle_.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, caBundle_.c_str());
    curl_easy_setopt(e, CURLOPT_TIMEOUT, long(timeout));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, long(std::min(timeout, kConnectTimeoutSeconds)));
    curl_easy_setopt(e, CURLOPT_NOPROXY, t.noProxy.c_str());
    // Refuses a reply early if its declared length is over the cap; the count kept in Write covers
    // replies that declare none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.maxBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpRequest::Transfer::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, request.get());
    // Update reads this pointer back to find which request a finished handle belongs to.
    curl_easy_setopt(e, CURLOPT_PRIVATE, request.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);

    // CUSTOMREQUEST replaces only the verb. PUT therefore travels as a POST under another name,
    // and POST needs nothing here because CURLOPT_POST below selects it.
    switch (order.method) {
        case HttpMethod::Get: curl_easy_setopt(e, CURLOPT_HTTPGET, 1L); break;
        case HttpMethod::Post: break;
        case HttpMethod::Put: curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT"); break;
        case HttpMethod::Delete: curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
    }
    if (postLike || sendsBody) {
        // The body lives in order_, which outlives the transfer, so curl need not copy it.
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, order.body.data());
        // With an explicit size, curl does not measure the body by its terminator, so it may
        // contain zero bytes or be empty.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(order.body.size()));
    }

    if (!order.downloadTo.empty()) {
        std::string tmpl = order.downloadTo.string() + ".part-XXXXXX";
        // Replaces the X characters in tmpl itself, which is why the path is stored only
        // afterwards. Sharing the destination's folder lets the later rename be a plain move
        // within it.
        int fd = mkstemp(tmpl.data());
        if (fd < 0) return fail("cannot create the download file");
        t.tempPath = tmpl;
        t.file = fdopen(fd, "wb");
        if (!t.file) {
            // The descriptor passes to the FILE only if fdopen succeeds, so on failure it is
            // closed by hand. The file itself goes with the Transfer, as tempPath is already set.
            close(fd);
            return fail("cannot create the download file");
        }
    }

    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) return fail("cannot start the transfer");
    // Set only once the handle has really been added, because Complete and the destructor take a
    // non-null value to mean it must be removed.
    t.multi = static_cast<CURLM*>(multi_);
}

void HttpClient::Update() {
    // A callback that calls Update gets an immediate return instead of a nested pass over the same
    // transfers. The guard lowers the flag on every way out.
    if (updating_) return;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{updating_};
    updating_ = true;

    // The list is moved out first because a callback may start a request that fails early too.
    // That one lands in the emptied member and is reported at the next Update. The -1 marks these,
    // as no curl result code is negative.
    auto early = std::move(failedEarly_);
    failedEarly_.clear();
    for (auto& r : early) Complete(r, -1);
    if (!multi_) return;

    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);

    // Gather first: a callback may abort another request whose message is still queued.
    std::vector<std::pair<std::shared_ptr<HttpRequest>, int>> finished;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        // The raw pointer is only compared, not followed; a match yields a shared_ptr that keeps
        // the request alive through its callback. The result is copied at once, since a message
        // does not outlast the removal of its handle.
        auto it = std::find_if(pending_.begin(), pending_.end(),
                               [&](const std::shared_ptr<HttpRequest>& r) { return r.get() == priv; });
        if (it != pending_.end()) finished.emplace_back(*it, int(msg->data.result));
    }
    for (auto& [request, code] : finished) Complete(request, code);
}

void HttpClient::Complete(const std::shared_ptr<HttpRequest>& request, int curlCode) {
    // Catches requests settled since they were gathered. If A and B finish in the same pass and
    // A's callback aborts B, B arrives here already Cancelled and is left alone.
    if (request->IsDone() || request->client_ != this || !request->transfer_) return;
    HttpRequest& r = *request;
    HttpRequest::Transfer& t = *r.transfer_;
    const char* method = ToString(r.order_.method);
    // Copied because the Transfer is gone by the time a throwing callback is logged.
    const std::string logUrl = t.logUrl;

    if (t.multi) {
        curl_multi_remove_handle(t.multi, t.easy);
        t.multi = nullptr;
    }

    HttpOutcome outcome = HttpOutcome::Failure;
    std::string error;
    std::string logReason;
    int status = 0;
    if (curlCode < 0) {
        error = t.earlyError;
        logReason = t.earlyError;
    } else if (curlCode != CURLE_OK) {
        const auto code = CURLcode(curlCode);
        // The flags are checked before curl's own text, which would name only a write error. For
        // other failures Error() gets the detail from errorBuffer, while the log gets curl's
        // general wording for the code.
        if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            error = "reply too large";
        } else if (t.writeFailed) {
            error = "cannot write the download file";
        } else if (t.errorBuffer[0]) {
            error = t.errorBuffer;
        } else {
            error = curl_easy_strerror(code);
        }
        logReason = (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) ? "reply too large" : curl_easy_strerror(code);
        // A partial reply is discarded, and status stays 0 even if the headers had arrived.
        r.body_.clear();
    } else {
        long s = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &s);
        status = int(s);
        const bool download = !r.order_.downloadTo.empty();
        // A 304 is thus a success for a plain request but a failure for a download, and a 404
        // fails both. The body is kept in these cases.
        if (status >= 400 || (download && (status < 200 || status >= 300))) {
            error = "HTTP " + std::to_string(status);
            logReason = error;
        } else if (download) {
            std::error_code ec;
            // Closing comes before the rename so that a late write error is still seen and the
            // destination keeps its old content. A 2xx without a body ends as an empty file.
            if (!t.CloseFile()) ec = std::make_error_code(std::errc::io_error);
            if (!ec) std::filesystem::rename(t.tempPath, r.order_.downloadTo, ec);
            if (ec) {
                error = "cannot write the download file";
                logReason = error;
            } else {
                t.tempPath.clear();
                outcome = HttpOutcome::Success;
            }
        } else {
            outcome = HttpOutcome::Success;
        }
    }

    if (outcome == HttpOutcome::Success) {
        Log::Info("HTTP {} {}: {}", method, logUrl, status);
    } else {
        Log::Warning("HTTP {} {} failed: {}", method, logUrl, logReason);
    }

    // The request is unlinked and its results are final before the callback runs, so the callback
    // can read them and is free to start or abort other requests.
    Forget(r);
    r.transfer_.reset();  // removes a download's temporary file unless it was renamed
    r.status_ = status;
    r.error_ = std::move(error);
    r.outcome_ = outcome;
    // Moving the callback out frees its captures when this call ends. A callback that captured its
    // own request's shared_ptr would otherwise keep that request alive forever.
    auto callback = std::move(r.callback_);
    r.callback_ = nullptr;
    if (!callback) return;
    // An exception stops here, so the other requests finished in this pass still get their
    // completion.
    try {
        callback(r);
    } catch (const std::exception& e) {
        Log::Error("HTTP {} {}: completion callback threw: {}", method, logUrl, e.what());
    } catch (...) {
        Log::Error("HTTP {} {}: completion callback threw", method, logUrl);
    }
}

void HttpClient::Cancel(HttpRequest& request) {
    if (request.IsDone() || request.client_ != this) return;
    if (request.transfer_) Log::Info("HTTP {} {}: cancelled", ToString(request.order_.method), request.transfer_->logUrl);
    // Keep the request alive until its state is final: pending_ may hold the last reference.
    std::shared_ptr<HttpRequest> keep;
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const std::shared_ptr<HttpRequest>& r) { return r.get() == &request; });
    if (it != pending_.end()) keep = *it;
    // Forget also clears a failure that was queued but not yet reported, so it will not surface
    // later. Resetting the Transfer then closes the connection's handle and deletes a partial
    // download.
    Forget(request);
    request.transfer_.reset();
    request.callback_ = nullptr;
    request.body_.clear();
    request.status_ = 0;
    request.outcome_ = HttpOutcome::Cancelled;
}

void HttpClient::Forget(HttpRequest& request) {
    auto same = [&](const std::shared_ptr<HttpRequest>& r) { return r.get() == &request; };
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), same), pending_.end());
    failedEarly_.erase(std::remove_if(failedEarly_.begin(), failedEarly_.end(), same), failedEarly_.end());
    // With no client, a later Abort returns at once, and Complete and Cancel refuse the request.
    request.client_ = nullptr;
}

void HttpClient::AbortAll() {
    // Works on a copy because each Cancel erases its request from pending_, which would invalidate
    // the loop.
    auto all = pending_;
    for (auto& r : all) Cancel(*r);
}

}  // namespace engine
