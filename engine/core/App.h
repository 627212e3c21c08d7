#pragma once
// The application: options, scenes by index, and the frame loop.
//
// One frame (Step) runs, in order: input and window events, Update of enabled components,
// tasks, tweens, LateUpdate, rendering, end-of-frame tasks, deferred destroys, then a pending
// scene load. Subsystems outside the core (input, physics, tweens, rendering, HTTP) join the
// frame through hooks of their phase.

#include "engine/core/Clock.h"
#include "engine/core/Scene.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppOptions {
    std::string dataDir;
    bool headless = false;
    int64_t frames = -1;  // stop after this many frames; -1 runs until quit
    std::optional<uint64_t> seed;
    std::string script;
    std::string screenshot;
    std::vector<std::pair<std::string, std::string>> settings;  // --set key=value
    bool help = false;

    // Returns false with a message for an unknown option or a bad value.
    static bool Parse(int argc, const char* const* argv, AppOptions& out, std::string& error);
    static std::string Usage();
};

enum class FramePhase { Input, Physics, Tweens, Render, AfterFrame };

class App {
public:
    explicit App(AppOptions options = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* Current();

    const AppOptions& Options() const { return options_; }
    Scene& GetScene() { return *scene_; }

    using SceneBuilder = std::function<void(Scene&)>;
    void RegisterScene(int index, SceneBuilder builder);
    // Outside a frame the scene loads at once; inside one, when the frame ends.
    void LoadScene(int index);
    int ActiveSceneIndex() const { return activeScene_; }

    // One frame advanced by the given unscaled delta in seconds.
    void Step(double unscaledDelta);
    // Runs frames until Quit or the frame limit; returns the exit code. SIGINT, SIGTERM and
    // SIGHUP, while an App lives, ask for Quit at the start of the next frame (a second one of
    // the same kind ends the process at once).
    int Run();

    void Quit(int exitCode = 0);
    bool QuitRequested() const { return quitRequested_; }
    int ExitCode() const { return exitCode_; }

    // Window and system notifications, passed to every active component.
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    bool IsPaused() const { return paused_; }
    bool IsFocused() const { return focused_; }

    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int TargetFrameRate() const { return targetFrameRate_; }

    using HookId = uint64_t;
    HookId AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(HookId id);
    // Called once, when the run ends (after quit notifications, before objects are destroyed).
    HookId AddShutdownHook(std::function<void()> hook);

private:
    void RunHooks(FramePhase phase);
    void DoLoadScene(int index);
    void Shutdown();

    AppOptions options_;
    std::unique_ptr<Scene> scene_;
    std::map<int, SceneBuilder> builders_;
    int activeScene_ = -1;
    std::optional<int> pendingScene_;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    int exitCode_ = 0;
    bool paused_ = false;
    bool focused_ = true;
    int targetFrameRate_ = 60;
    struct Hook {
        HookId id;
        FramePhase phase;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_;
    std::vector<Hook> shutdownHooks_;
    HookId nextHook_ = 1;
    ManualFrameClock headlessClock_;
};

}  // namespace engine
