#include "tests/support/LoopbackServer.h"

#include "engine/net/Http.h"

#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

// A missing header and one with an empty value both give "". HeaderValues tells them apart: no
// entries against one empty entry.
std::string RecordedRequest::Header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

std::vector<std::string> RecordedRequest::HeaderValues(const std::string& name) const {
    std::vector<std::string> out;
    auto [from, to] = headers.equal_range(name);
    for (auto it = from; it != to; ++it) out.push_back(it->second);
    return out;
}

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {}

LoopbackServer::LoopbackServer(const TestCertificates& certs)
    : server_(std::make_unique<httplib::SSLServer>(certs.serverCert.c_str(), certs.serverKey.c_str())),
      https_(true) {
    // SSLServer reports a bad certificate or key through is_valid rather than by throwing.
    if (!server_->is_valid()) throw std::runtime_error("loopback server: bad certificate or key");
}

LoopbackServer::~LoopbackServer() { Stop(); }

// Wraps a route's handler so that the request is stored first; a client that has its response will
// find it in Requests(). The lock ends before the handler runs, so a handler may itself call
// Requests() without deadlock, and a slow one does not block the test. Requests that match no
// route are not recorded.
LoopbackServer::Handler LoopbackServer::Recorded(Handler handler) {
    return [this, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back({req.method, req.path, req.target, req.headers, req.body});
        }
        if (handler) handler(req, res);
    };
}

LoopbackServer& LoopbackServer::Get(const std::string& pattern, Handler handler) {
    server_->Get(pattern, Recorded(std::move(handler)));
    return *this;
}
LoopbackServer& LoopbackServer::Post(const std::string& pattern, Handler handler) {
    server_->Post(pattern, Recorded(std::move(handler)));
    return *this;
}
LoopbackServer& LoopbackServer::Put(const std::string& pattern, Handler handler) {
    server_->Put(pattern, Recorded(std::move(handler)));
    return *this;
}
LoopbackServer& LoopbackServer::Delete(const std::string& pattern, Handler handler) {
    server_->Delete(pattern, Recorded(std::move(handler)));
    return *this;
}
LoopbackServer& LoopbackServer::Any(const std::string& pattern, const Handler& handler) {
    // Each method stores its own copy of the handler, so state captured by value is not shared
    // between them.
    return Get(pattern, handler).Post(pattern, handler).Put(pattern, handler).Delete(pattern, handler);
}

void LoopbackServer::Start() {
    if (thread_.joinable()) return;
    // A short keep-alive wait, so that stopping does not hang on an idle client connection.
    server_->set_keep_alive_timeout(1);
    // The system picks a free port. Binding on the calling thread means port_ is set before Start
    // returns, and Url() depends on it.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("loopback server: cannot bind 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() is ignored until the loop runs, so wait for it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!server_->is_running()) throw std::runtime_error("loopback server: did not start");
}

void LoopbackServer::Stop() {
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
}

// The path is appended straight after the port, so it should begin with "/".
std::string LoopbackServer::Url(const std::string& path) const {
    return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<RecordedRequest> LoopbackServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

size_t LoopbackServer::RequestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

RawTcpServer::RawTcpServer(Mode mode, std::string reply) : mode_(mode), reply_(std::move(reply)) {
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error("raw server: socket");
    int one = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system for a free port; getsockname reads back the one it chose.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listenFd_, 16) != 0 ||
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        // The destructor does not run when a constructor throws, so the socket is closed by hand.
        close(listenFd_);
        throw std::runtime_error("raw server: cannot bind 127.0.0.1");
    }
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Run(); });
}

// Run looks at stop_ at least every 20 ms while idle. The listening socket is closed only after
// the join, because the thread still polls it until then.
RawTcpServer::~RawTcpServer() {
    stop_ = true;
    thread_.join();
    close(listenFd_);
}

std::string RawTcpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> RawTcpServer::Heads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return heads_;
}

void RawTcpServer::Run() {
    struct Client {
        int fd;
        std::string head;
        bool answered = false;
    };
    std::vector<Client> clients;
    while (!stop_) {
        std::vector<pollfd> fds{{listenFd_, POLLIN, 0}};
        for (auto& c : clients) fds.push_back({c.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), 20) <= 0) continue;
        if (fds[0].revents & POLLIN) {
            int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                ++connections_;
                clients.push_back({fd, {}});
            }
        }
        // fds[i] belongs to clients[i - 1]. A client accepted in this round has no entry in fds
        // yet and waits for the next one; closed clients are only marked with -1, since erasing
        // them here would shift the pairs.
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Client& c = clients[i - 1];
            char buf[4096];
            ssize_t n = read(c.fd, buf, sizeof buf);
            if (n <= 0) {
                close(c.fd);
                c.fd = -1;
                continue;
            }
            // A silent connection stays open, and whatever else it sends is read and dropped.
            if (c.answered) continue;
            c.head.append(buf, size_t(n));
            const size_t end = c.head.find("\r\n\r\n");
            // A head may arrive in several reads, so it is collected until the blank line. For
            // "GET / HTTP/1.1" with no headers, end is 14 and the recorded head is 18 characters;
            // body bytes after it are left out.
            if (end == std::string::npos) continue;
            c.answered = true;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                heads_.push_back(c.head.substr(0, end + 4));
            }
            if (mode_ == Mode::Silent) continue;
            if (mode_ == Mode::Reply) {
                size_t sent = 0;
                while (sent < reply_.size()) {
                    // send may take only part of the reply, hence the loop. MSG_NOSIGNAL turns a
                    // client that has gone into an error return instead of a SIGPIPE that would
                    // end the test process.
                    ssize_t w = send(c.fd, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
                    if (w <= 0) break;
                    sent += size_t(w);
                }
            }
            // Reached after a reply, and directly in a mode that is neither Silent nor Reply,
            // where the client gets no bytes at all.
            close(c.fd);
            c.fd = -1;
        }
        std::erase_if(clients, [](const Client& c) { return c.fd < 0; });
    }
    for (auto& c : clients) close(c.fd);
}

bool PumpUntil(engine::HttpClient& client, const std::function<bool()>& done, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // zero limit, and the last Update still counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        client.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace testsupport
