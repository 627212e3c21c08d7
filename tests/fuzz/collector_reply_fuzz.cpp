// The analytics collector's reply from any bytes: a server on 127.0.0.1 answers the collector's
// post with the input as the raw HTTP reply, and the collector reads it through the engine's
// HTTP client as the game does. Never a crash, a hang or undefined behaviour; the event leaves
// the queue only when the reply counts as delivered, and otherwise it waits to be sent again.

#include "services/tracking/LocalAnalytics.h"
#include "tests/fuzz/FuzzSupport.h"

#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/net/Http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

engine::AppOptions Headless() {
    engine::AppOptions o;
    o.headless = true;
    return o;
}

// Answers every request with the bytes given last, then closes the connection.
class ReplyServer {
public:
    ReplyServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        Require(listen_ >= 0);
        const int on = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        Require(::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
        Require(::listen(listen_, 16) == 0);
        socklen_t length = sizeof address;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~ReplyServer() {
        stop_ = true;
        ::shutdown(listen_, SHUT_RDWR);
        ::close(listen_);
        if (thread_.joinable()) thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/tracking"; }
    void SetReply(std::string reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        reply_ = std::move(reply);
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd waiting{listen_, POLLIN, 0};
            if (::poll(&waiting, 1, 100) <= 0) continue;
            const int connection = ::accept(listen_, nullptr, nullptr);
            if (connection < 0) continue;
            ReadRequest(connection);
            std::string reply;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                reply = reply_;
            }
            for (std::size_t sent = 0; sent < reply.size();) {
                const ssize_t n = ::send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            ::shutdown(connection, SHUT_WR);
            ::close(connection);
        }
    }
    // The head and as much body as it announces, so the reply never overtakes the request.
    static void ReadRequest(int connection) {
        std::string request;
        char buffer[4096];
        std::size_t wanted = std::string::npos;
        while (request.size() < (1u << 20)) {
            pollfd readable{connection, POLLIN, 0};
            if (::poll(&readable, 1, 1000) <= 0) return;
            const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<std::size_t>(n));
            const std::size_t head = request.find("\r\n\r\n");
            if (head == std::string::npos) continue;
            if (wanted == std::string::npos) {
                std::size_t length = 0;
                const std::size_t at = request.find("Content-Length:");
                if (at != std::string::npos && at < head) length = std::strtoul(request.c_str() + at + 15, nullptr, 10);
                wanted = head + 4 + length;
            }
            if (request.size() >= wanted) return;
        }
    }

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string reply_;
    std::thread thread_;
};

class Host : public engine::Component {};

struct Game {
    ReplyServer server;
    engine::App app{Headless()};

    Game() {
        app.AddFrameHook(engine::FramePhase::Input, [] { engine::HttpClient::Instance().Update(); });
        engine::Settings::I().Set(game::LocalAnalytics::kUrlSetting, server.Url());
        engine::Settings::I().Set(game::LocalAnalytics::kNetworkPrefixSetting, "");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::fuzz::QuietLog();
    static Game game;
    game.server.SetReply(std::string(zep::fuzz::Text(data, size)));

    engine::GameObject* object = game.app.GetScene().CreateObject("Collector");
    Host* host = object->AddComponent<Host>();
    {
        game::LocalAnalytics collector(host);
        collector.Init({"com.example.zepporine"});
        Require(collector.InitSuccess());
        game::TrackingParams parameters;
        parameters.Set("level", std::int32_t{3});
        collector.TrackEvent("level_start", parameters);

        // Until the reply counts as delivered or as a failure; the client's own time-out bounds it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(game::LocalAnalytics::kTimeoutSeconds + 2);
        while (collector.QueueSize() != 0 && collector.ConsecutiveFailures() == 0) {
            Require(std::chrono::steady_clock::now() < end);
            game.app.Step(1.0 / 60.0);
            std::this_thread::yield();
        }
        // A failed post keeps the event for the next try.
        if (collector.ConsecutiveFailures() > 0) Require(collector.QueueSize() == 1);
        game.app.GetScene().DestroyImmediate(object);
    }
    engine::HttpClient::Instance().AbortAll();
    return 0;
}
