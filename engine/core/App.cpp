#include "engine/core/App.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include <signal.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {
namespace {
App*& CurrentApp() {
    static App* app = nullptr;
    return app;
}

// A polite stop (Ctrl-C, kill, a closed terminal) only sets this; the frame loop reads it and
// quits the normal way, so the game saves as it does when the window is closed.
volatile std::sig_atomic_t gStopSignal = 0;
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gPreviousHandlers[std::size(kStopSignals)];
int gHandlerUsers = 0;

extern "C" void OnStopSignal(int signal) { gStopSignal = signal; }

void InstallStopHandlers() {
    if (gHandlerUsers++ > 0) return;
    gStopSignal = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // A second signal of the same kind stops the process at once, should quitting hang.
    action.sa_flags = SA_RESETHAND;
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &action, &gPreviousHandlers[i]);
}

void RemoveStopHandlers() {
    if (--gHandlerUsers > 0) return;
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &gPreviousHandlers[i], nullptr);
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
    }
    return "a signal";
}

template <typename T>
bool ParseNumber(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end;
}
}  // namespace

std::string AppOptions::Usage() {
    return "Usage: zepporine [options]\n"
           "  --data-dir DIR        keep the save file and preferences in DIR\n"
           "  --headless            no window and no sound (offscreen rendering)\n"
           "  --frames N            stop after N frames\n"
           "  --seed S              seed every random stream with S\n"
           "  --script FILE         play the timed input events and commands in FILE\n"
           "  --screenshot FILE.png save a picture of the last frame at exit\n"
           "  --set KEY=VALUE       override a setting of resources/settings.json\n"
           "  --help                show this text\n";
}

bool AppOptions::Parse(int argc, const char* const* argv, AppOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return false;
            // An empty name would quietly mean the default folder, the player's own progress.
            if (!*v) {
                error = "--data-dir needs a folder name (it was empty)";
                return false;
            }
            out.dataDir = v;
        } else if (arg == "--frames") {
            const char* v = value("--frames");
            if (!v) return false;
            if (!ParseNumber(v, out.frames) || out.frames < 0) {
                error = "--frames needs a whole number of frames";
                return false;
            }
        } else if (arg == "--seed") {
            const char* v = value("--seed");
            if (!v) return false;
            uint64_t s = 0;
            if (!ParseNumber(v, s)) {
                error = "--seed needs a whole number";
                return false;
            }
            out.seed = s;
        } else if (arg == "--script") {
            const char* v = value("--script");
            if (!v) return false;
            if (!*v) {
                error = "--script needs a file name (it was empty)";
                return false;
            }
            out.script = v;
        } else if (arg == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v) return false;
            if (!*v) {
                error = "--screenshot needs a file name (it was empty)";
                return false;
            }
            out.screenshot = v;
        } else if (arg == "--set") {
            const char* v = value("--set");
            if (!v) return false;
            std::string kv = v;
            size_t eq = kv.find('=');
            if (eq == std::string::npos || eq == 0) {
                error = "--set needs KEY=VALUE";
                return false;
            }
            out.settings.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}

namespace {

// The allocator's defaults suit servers, not a phone game: every thread that allocates gets an
// arena of its own (the sprite painters, the rasterizer's bands, the save writer), memory freed in
// one is never reused by another, and after a large block is freed the threshold above which
// blocks are mapped on their own rises, so later large blocks stay in the heap when freed. Peak
// memory then wandered by 20 MB from run to run. Two arenas and a fixed threshold keep it at the
// low end, with no measurable cost to the frame.
void TuneAllocator() {
#if defined(__GLIBC__)
    static const bool tuned = [] {
        mallopt(M_ARENA_MAX, 2);
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);
        return true;
    }();
    (void)tuned;
#endif
}

}  // namespace

App::App(AppOptions options) : options_(std::move(options)), scene_(std::make_unique<Scene>()) {
    TuneAllocator();
    CurrentApp() = this;
    Scene::SetCurrent(scene_.get());
    if (options_.headless) FrameClock::SetCurrent(&headlessClock_);
    Time::Reset();
    InstallStopHandlers();
}

App::~App() {
    Shutdown();
    RemoveStopHandlers();
    scene_.reset();
    if (options_.headless) FrameClock::SetCurrent(nullptr);
    if (CurrentApp() == this) CurrentApp() = nullptr;
}

App* App::Current() { return CurrentApp(); }

void App::RegisterScene(int index, SceneBuilder builder) { builders_[index] = std::move(builder); }

void App::LoadScene(int index) {
    if (inFrame_)
        pendingScene_ = index;
    else
        DoLoadScene(index);
}

void App::DoLoadScene(int index) {
    auto it = builders_.find(index);
    if (it == builders_.end()) {
        Log::Error("no scene with index {}", index);
        return;
    }
    scene_->Clear(false);
    activeScene_ = index;
    Scene::Batch batch(*scene_);
    it->second(*scene_);
}

void App::RunHooks(FramePhase phase) {
    // Hooks may add or remove hooks while running.
    auto hooks = hooks_;
    for (auto& h : hooks)
        if (h.phase == phase) h.fn();
}

void App::Step(double unscaledDelta) {
    if (const int signal = gStopSignal; signal != 0 && !quitRequested_) {
        gStopSignal = 0;
        Log::Info("{} received: quitting", SignalName(signal));
        Quit(0);
    }
    inFrame_ = true;
    if (options_.headless && unscaledDelta > 0) headlessClock_.Advance(unscaledDelta);
    Time::BeginFrame(unscaledDelta);
    RunHooks(FramePhase::Input);
    RunHooks(FramePhase::Physics);
    scene_->RunUpdate();
    scene_->Tasks().ResumeFrame();
    RunHooks(FramePhase::Tweens);
    scene_->RunLateUpdate();
    RunHooks(FramePhase::Render);
    scene_->RunEndOfFrame();
    scene_->ProcessDestroys();
    RunHooks(FramePhase::AfterFrame);
    inFrame_ = false;
    if (pendingScene_) {
        int index = *pendingScene_;
        pendingScene_.reset();
        DoLoadScene(index);
    }
}

int App::Run() {
    int64_t frames = 0;
    double last = FrameClock::Current().Now();
    while (!quitRequested_ && (options_.frames < 0 || frames < options_.frames)) {
        double period = targetFrameRate_ > 0 ? 1.0 / targetFrameRate_ : 0.0;
        if (options_.headless) {
            // Headless runs are stepped at the target rate without waiting, so they are repeatable.
            Step(period > 0 ? period : 1.0 / 60.0);
        } else {
            double now = FrameClock::Current().Now();
            Step(now - last);
            last = now;
            if (period > 0) {
                double spent = FrameClock::Current().Now() - now;
                if (spent < period) std::this_thread::sleep_for(std::chrono::duration<double>(period - spent));
            }
        }
        ++frames;
    }
    Shutdown();
    return exitCode_;
}

void App::Quit(int exitCode) {
    quitRequested_ = true;
    exitCode_ = exitCode;
}

void App::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    scene_->NotifyQuit();
    auto hooks = shutdownHooks_;
    for (auto& h : hooks) h.fn();
}

void App::NotifyPause(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    scene_->NotifyPause(paused);
}

void App::NotifyFocus(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    scene_->NotifyFocus(focused);
}

App::HookId App::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    HookId id = nextHook_++;
    hooks_.push_back({id, phase, std::move(hook)});
    return id;
}

void App::RemoveFrameHook(HookId id) {
    std::erase_if(hooks_, [&](const Hook& h) { return h.id == id; });
    std::erase_if(shutdownHooks_, [&](const Hook& h) { return h.id == id; });
}

App::HookId App::AddShutdownHook(std::function<void()> hook) {
    HookId id = nextHook_++;
    shutdownHooks_.push_back({id, FramePhase::AfterFrame, std::move(hook)});
    return id;
}

}  // namespace engine
