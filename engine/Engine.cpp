#include "engine/Engine.h"

#include "engine/art/Art.h"
#include "engine/assets/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptRunner.h"
#include "engine/io/DataFolder.h"
#include "engine/net/Http.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/TextRenderer.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tween.h"

#include <memory>

#include <unistd.h>

namespace engine {
namespace {
std::unique_ptr<ScriptRunner>& Script() {
    static std::unique_ptr<ScriptRunner> runner;
    return runner;
}
}  // namespace

bool StartServices(App& app) {
    const AppOptions& options = app.Options();

    // Settings: the shipped file, then the environment, then --set.
    auto& settings = Settings::I();
    const std::string settingsFile = (Resources::Root() / "settings.json").string();
    settings.LoadFile(settingsFile);
    settings.ApplyEnvironment();
    for (auto& [key, value] : options.settings) {
        if (!settings.IsKnown(key)) {
            std::string known;
            for (const std::string& name : settings.FileKeys()) known += (known.empty() ? "" : ", ") + name;
            Log::Error("--set {}: there is no such setting; {} has these: {}", key, settingsFile, known);
            app.Quit(kOptionErrorExitCode);
            return false;
        }
        settings.Set(key, value);
    }

    if (!options.dataDir.empty()) {
        DataFolder::SetOverride(options.dataDir);
        // The person asked for this folder: saving anywhere else (the player's own progress)
        // would be worse than not starting.
        const auto folder = DataFolder::Path();
        if (!DataFolder::CreateFolder(folder) || ::access(folder.c_str(), R_OK | W_OK | X_OK) != 0) {
            Log::Error("--data-dir {}: the folder cannot be created or written to", options.dataDir);
            app.Quit(kOptionErrorExitCode);
            return false;
        }
    }
    // A picture asked for must be possible before the run, not found impossible at its end.
    if (!options.screenshot.empty()) {
        if (auto problem = Renderer::ScreenshotProblem(options.screenshot)) {
            Log::Error("--screenshot {} cannot be written: {}", options.screenshot, *problem);
            app.Quit(kOptionErrorExitCode);
            return false;
        }
    }
    Device::SetDataFolder(DataFolder::Path());
    DataFolder::RemoveLeftoverTemporaryFiles();

    // Input first, so its frame start runs before any other input-phase hook.
    Input::Install();
    RenderMode mode = options.headless ? RenderMode::Offscreen : RenderMode::Window;
    // The window (or offscreen surface) takes the shape of the phone to try; the renderer refuses
    // sizes it cannot make and falls back to the portrait default.
    const int width = settings.GetInt("window_width", 540);
    const int height = settings.GetInt("window_height", 960);
    Screen::SetSafeAreaInsets(float(settings.GetDouble("safe_area_top", 0)),
                              float(settings.GetDouble("safe_area_bottom", 0)));
    if (!Renderer::I().Init(mode, width, height) && mode == RenderMode::Window) {
        Log::Error("no window could be opened; drawing offscreen instead");
        Renderer::I().Init(RenderMode::Offscreen, width, height);
    }
    // Text follows the current language's font.
    TextRenderer::I().SetLanguage(Localization::CurrentLanguage());
    Localization::LanguageChanged().Add([](Language l) { TextRenderer::I().SetLanguage(l); });
    Audio::Init(options.headless);
    Tweens::Init();

    auto& http = HttpClient::Instance();
    std::string ca = settings.GetString("ca_bundle");
    if (!ca.empty()) http.SetCaBundle(ca);
    app.AddFrameHook(FramePhase::Input, [] { HttpClient::Instance().Update(); });
    PhysicsScene::Install();
    app.AddShutdownHook([] { HttpClient::Instance().AbortAll(); });

    Art::Init();

    if (!options.script.empty()) {
        auto& runner = Script();
        runner = std::make_unique<ScriptRunner>();
        if (!runner->LoadFile(options.script)) {
            Log::Error("the script {} could not be used", options.script);
            app.Quit(ScriptRunner::kErrorExitCode);
            return false;
        }
        for (const ScriptCommand& c : runner->Commands()) {
            if (c.kind != ScriptCommand::Kind::Screenshot) continue;
            if (auto problem = Renderer::ScreenshotProblem(c.path)) {
                Log::Error("{}:{}: screenshot {} cannot be written: {}", options.script, c.line, c.path, *problem);
                app.Quit(ScriptRunner::kErrorExitCode);
                return false;
            }
        }
        runner->SetScreenshotHandler([](const std::string& path) { return Renderer::I().SaveScreenshot(path); });
        runner->Start();
    }
    if (!options.screenshot.empty()) {
        std::string path = options.screenshot;
        // A run whose picture could not be written did not do what it was asked.
        app.AddShutdownHook([&app, path] {
            if (!Renderer::I().SaveScreenshot(path) && app.ExitCode() == 0) app.Quit(kScreenshotFailedExitCode);
        });
    }
    // A headless run with no picture to take never needs its frames drawn.
    bool pictures = !options.screenshot.empty();
    if (auto& runner = Script())
        for (const ScriptCommand& c : runner->Commands()) pictures = pictures || c.kind == ScriptCommand::Kind::Screenshot;
    if (Renderer::I().Mode() == RenderMode::Offscreen && options.headless && !pictures)
        Renderer::I().SetDrawOnDemand(true);
    return true;
}

}  // namespace engine
