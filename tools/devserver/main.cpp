// zep_devserver: the game server and the authentication server for playing the online features
// on this machine. See the README ("Online play on this machine").
//
//   zep_devserver [--port N] [--db FILE]
//
// The state lives in FILE (default: zep_devserver.db beside the program), so accounts, scores
// and teams survive a restart. A fresh database is seeded with a season event, leaderboards,
// teams and a gift for each new player. Serves 127.0.0.1 only; stops on Ctrl+C.

#include "tools/devserver/DevServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

int Usage(const char* why) {
    if (why) std::fprintf(stderr, "zep_devserver: %s\n", why);
    std::fprintf(stderr, "usage: zep_devserver [--port N] [--db FILE]\n");
    return why ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    devserver::DevServerOptions options;
    options.port = 8787;
    options.seed = true;
    options.logRequests = true;
    options.databasePath = (ProgramFolder() / "zep_devserver.db").string();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return Usage(nullptr);
        if (i + 1 >= argc) return Usage("missing value");
        if (arg == "--port") {
            char* end = nullptr;
            const long port = std::strtol(argv[++i], &end, 10);
            if (!end || *end || port < 1 || port > 65535) return Usage("the port must be 1 to 65535");
            options.port = static_cast<int>(port);
        } else if (arg == "--db") {
            options.databasePath = argv[++i];
        } else {
            return Usage("unknown option");
        }
    }
    devserver::DevServer server(options);
    if (!server.Start()) {
        std::fprintf(stderr, "zep_devserver: %s\n", server.Error().c_str());
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("zep_devserver: serving %s (database %s)\n", server.BaseUrl().c_str(), options.databasePath.c_str());
    std::printf("zep_devserver: start the game with ZEPPORINE_SERVER_URL=%s ZEPPORINE_AUTH_SERVER_URL=%s\n",
                server.BaseUrl().c_str(), server.BaseUrl().c_str());
    std::fflush(stdout);
    while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Stop();
    std::printf("zep_devserver: stopped\n");
    return 0;
}
