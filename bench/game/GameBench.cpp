// The real game on fixed scripts, in a window and headless: CPU seconds per second of game,
// frame cost p50 and p99, peak resident memory, and (headless) how many times real time it runs.
//
//   zep_gamebench                      every scene, window and headless
//   zep_gamebench --mode headless      one mode only (window | headless)
//   zep_gamebench --scene level        one scene only (home | level | popup | session)
//   zep_gamebench --rounds 3           each run that many times, interleaved; the median is shown
//
// Each run is its own process (this program started again with --child), so that peak memory
// belongs to that run alone. The data folder of every run starts from the same save: level 1
// played through once, made at the start by a headless run. Window runs need a display; without
// one the program starts its own Xvfb. Sound is off in every run (SDL's dummy audio driver), so
// the figures are the picture's and the game's alone.

#include "game/GameBoot.h"
#include "engine/core/App.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kSeed = 20240315;

struct Scene {
    const char* name;
    const char* what;
    double start;     // game seconds of set-up before the measured stretch
    double duration;  // measured game seconds
    std::string script;
};

// Level 1 played through from a fresh install (the opening of docs/session), so that later runs
// boot into the home screen.
const char* kPrepareScript =
    "wait 4.934\n"
    "wait 0.401\ntap 540 1072\nwait 1.401\ntap 558 1072\nwait 1.568\ntap 522 1072\nwait 8.901\n"
    "quit\n";

// Home, then its Play button (above the tab bar) and the pre-play popup's Play: level 2 is on screen after about 9 s.
const char* kIntoLevel = "wait 4\ntap 540 1440\nwait 1.5\ntap 540 1315\nwait 3.5\n";

std::vector<Scene> Scenes() {
    // Level 2 played as docs/session plays it: two good shots, the bomb's hint, the bomb armed and
    // fired, then poor shots until the moves run low.
    std::string shots =
        "tap 397 1103\nwait 1.3\ntap 683 1103\nwait 1.3\ntap 540 1072\nwait 1.0\n"
        "tap 540 1250\nwait 0.5\ntap 100 1785\nwait 0.5\ntap 540 1072\nwait 1.0\n";
    for (int i = 0; i < 16; ++i) shots += "tap 540 1072\nwait 1.1\n";
    // Two minutes of play with popups: shots until the moves run out, the out-of-moves offer,
    // giving up, the level-failed popup's Retry and the pre-play popup's Play, round again.
    std::string session = kIntoLevel;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 30; ++i) session += "tap 540 1072\nwait 1.1\n";
        session += "wait 2\ntap 540 1424\nwait 3\ntap 540 1220\nwait 3\ntap 540 1315\nwait 4\n";
    }
    return {
        {"home", "idle home", 4.0, 10.0, "wait 4\n"},
        {"level", "a level played", 9.0, 20.0, std::string(kIntoLevel) + shots},
        {"popup", "pause popup at rest", 10.5, 5.0, std::string(kIntoLevel) + "wait 0.5\ntap 124 143\n"},
        {"session", "play with popups", 9.0, 120.0, session},
    };
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

// One run of the game, as main() runs it, with the measured stretch marked by frame hooks.
int Child(const std::string& sceneName, bool headless, const std::string& dataDir) {
    const bool prepare = sceneName == "prepare";
    Scene scene{"prepare", "", 0, 1e9, kPrepareScript};
    if (!prepare)
        for (auto& s : Scenes())
            if (sceneName == s.name) scene = s;
    fs::path script = fs::path(dataDir).parent_path() / (sceneName + "-script.txt");
    std::ofstream(script) << scene.script;

    engine::AppOptions options;
    options.dataDir = dataDir;
    options.headless = headless;
    options.seed = kSeed;
    options.script = script.string();
    engine::Random::SetSeed(kSeed);
    engine::App app(options);
    if (!game::Boot(app)) return 1;

    using Clock = std::chrono::steady_clock;
    Clock::time_point frameStart, wallStart;
    bool measuring = false;
    double cpuStart = 0, gameStart = 0;
    std::vector<double> frameMs;
    double cpu = 0, wall = 0, game = 0;
    app.AddFrameHook(engine::FramePhase::Input, [&] { frameStart = Clock::now(); });
    app.AddFrameHook(engine::FramePhase::AfterFrame, [&] {
        auto now = Clock::now();
        double t = engine::Time::UnscaledTime();
        if (!measuring && t >= scene.start) {
            measuring = true;
            cpuStart = CpuSeconds();
            wallStart = now;
            gameStart = t;
            return;
        }
        if (!measuring) return;
        frameMs.push_back(std::chrono::duration<double, std::milli>(now - frameStart).count());
        if (t >= scene.start + scene.duration) {
            cpu = CpuSeconds() - cpuStart;
            wall = std::chrono::duration<double>(now - wallStart).count();
            game = t - gameStart;
            app.Quit();
        }
    });
    int code = app.Run();
    if (prepare) return code;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf("RESULT cpu_per_s=%.4f p50=%.3f p99=%.3f rss_mb=%.1f speed=%.2f cpu_speed=%.2f frames=%zu\n",
                game > 0 ? cpu / game : 0.0, Percentile(frameMs, 0.5), Percentile(frameMs, 0.99),
                double(u.ru_maxrss) / 1024.0, wall > 0 ? game / wall : 0.0, cpu > 0 ? game / cpu : 0.0,
                frameMs.size());
    return code;
}

struct Result {
    double cpuPerS = 0, p50 = 0, p99 = 0, rssMb = 0, speed = 0, cpuSpeed = 0;
    bool ok = false;
};

// Runs this program again as a child and reads its RESULT line.
Result RunChild(const std::string& self, const std::string& scene, bool headless, const std::string& dataDir,
                const std::string& display) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (headless)
            setenv("SDL_VIDEODRIVER", "dummy", 1);
        else {
            unsetenv("SDL_VIDEODRIVER");
            if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
        }
        execl(self.c_str(), self.c_str(), "--child", scene.c_str(), headless ? "headless" : "window", dataDir.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    Result r;
    size_t at = out.find("RESULT ");
    if (at == std::string::npos) {
        if (scene != "prepare") std::fprintf(stderr, "%s (%s): no result (exit status %d)\n", scene.c_str(),
                                             headless ? "headless" : "window", status);
        r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return r;
    }
    std::istringstream in(out.substr(at + 7));
    std::string field;
    std::map<std::string, double> values;
    while (in >> field) {
        size_t eq = field.find('=');
        if (eq != std::string::npos) values[field.substr(0, eq)] = std::atof(field.c_str() + eq + 1);
    }
    r.cpuPerS = values["cpu_per_s"];
    r.p50 = values["p50"];
    r.p99 = values["p99"];
    r.rssMb = values["rss_mb"];
    r.speed = values["speed"];
    r.cpuSpeed = values["cpu_speed"];
    r.ok = true;
    return r;
}

// An Xvfb of our own when there is no display; its number comes back through a pipe.
struct Xvfb {
    pid_t pid = -1;
    std::string display;
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return false;
        display = ":" + number;
        return true;
    }
    ~Xvfb() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0)
        return Child(argv[2], std::strcmp(argv[3], "headless") == 0, argv[4]);

    std::vector<std::string> modes = {"window", "headless"};
    std::string onlyScene;
    int rounds = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--mode") modes = {argv[i + 1]};
        else if (a == "--scene") onlyScene = argv[i + 1];
        else if (a == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    std::string self = fs::read_symlink("/proc/self/exe").string();
    fs::path root = fs::temp_directory_path() / ("zep-gamebench-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "prepared" / "data");
    if (!RunChild(self, "prepare", true, (root / "prepared" / "data").string(), "").ok) {
        std::fprintf(stderr, "the prepared save could not be made\n");
        return 1;
    }

    Xvfb xvfb;
    std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    if (std::find(modes.begin(), modes.end(), "window") != modes.end() && display.empty()) {
        if (!xvfb.Start()) {
            std::fprintf(stderr, "no display and no Xvfb: window runs left out\n");
            std::erase(modes, "window");
        } else {
            display = xvfb.display;
        }
    }

    std::map<std::string, std::vector<Result>> results;
    int run = 0;
    for (int round = 0; round < rounds; ++round)
        for (auto& scene : Scenes()) {
            if (!onlyScene.empty() && onlyScene != scene.name) continue;
            for (auto& mode : modes) {
                fs::path dir = root / ("run" + std::to_string(run++));
                fs::create_directories(dir);
                fs::copy(root / "prepared" / "data", dir / "data", fs::copy_options::recursive);
                Result r = RunChild(self, scene.name, mode == "headless", (dir / "data").string(), display);
                if (r.ok) results[std::string(scene.name) + "/" + mode].push_back(r);
                fs::remove_all(dir);
            }
        }

    // Headless speed two ways: game seconds per wall second (what a shared, busy machine gives),
    // and per CPU second (what the program itself costs).
    std::printf("| scene | mode | CPU s per s of game | frame p50 ms | frame p99 ms | peak RSS MB | x real time (wall / CPU) |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (auto& scene : Scenes())
        for (auto& mode : modes) {
            auto it = results.find(std::string(scene.name) + "/" + mode);
            if (it == results.end()) continue;
            auto median = [&](double Result::*field) {
                std::vector<double> v;
                for (auto& r : it->second) v.push_back(r.*field);
                return Percentile(v, 0.5);
            };
            std::string speed = mode == "headless" ? std::to_string(int(median(&Result::speed) + 0.5)) + " / " +
                                                         std::to_string(int(median(&Result::cpuSpeed) + 0.5))
                                                   : "1";
            std::printf("| %s (%.0f s) | %s | %.3f | %.2f | %.2f | %.0f | %s |\n", scene.what, scene.duration,
                        mode.c_str(), median(&Result::cpuPerS), median(&Result::p50), median(&Result::p99),
                        median(&Result::rssMb), speed.c_str());
        }
    fs::remove_all(root);
    return 0;
}
