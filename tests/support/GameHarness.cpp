/*
 * Runs the whole game inside a test process and drives it frame by frame. The constructor prepares
 * process-wide state, the boot methods create the app, and input and stepping then act on it
 * through engine services. The harness's own frames all go through Step, which moves the manual
 * clock before the app, so game time follows frames and not real time. Shutdown drops the app but
 * keeps the environment and its data folder, which lets Restart continue from the same save.
 */
#include "tests/support/GameHarness.h"

#include "game/GameBoot.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "framework/save/SaveGameManager.h"
#include "framework/ui/CanvasManager.h"
#include "meta/home/MainMenu.h"
#include "meta/tabs/BottomPanel.h"
#include "monetisation/subscriptions/SubScriptionPlayAwake.h"
#include "online/AuthenManager.h"

#include "kits/social/SocialLogin.h"

#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "engine/input/ScriptRunner.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace testsupport {

// options_ is declared before env_, so env_ is built from the stored options; the parameter has
// been moved from by then.
GameHarness::GameHarness(GameHarnessOptions options)
    : options_(std::move(options)),
      env_(std::make_unique<SaveTestEnvironment>(options_.deviceId, options_.utcMs)) {
    engine::Resources::SetRoot(options_.resources.empty() ? std::filesystem::path(ZEP_SOURCE_DIR) / "resources"
                                                          : options_.resources);
    // Begins with the overrides already in force, so fields not set here keep their values.
    engine::DeviceOverrides overrides = engine::Device::Overrides();
    overrides.locale = options_.locale;
    overrides.reachability = options_.reachability;
    engine::Device::SetOverrides(overrides);
    engine::Device::ResetCache();
    ForgetRunState();
}

GameHarness::~GameHarness() {
    // The app goes first, because its teardown still runs game code that may use the statics and
    // resources cleared below.
    Shutdown();
    ForgetRunState();
    engine::Resources::SetRoot({});
}

// Clears class-wide state that would outlive an app in this process. MakeSocialKit is emptied too,
// so BootToStartScene sets it again on each boot.
void GameHarness::ForgetRunState() {
    game::GameManager::ResetStatics();
    game::MainMenu::ResetStatics();
    game::BottomPanel::ResetStatics();
    game::SubScriptionPlayAwake::ResetStatics();
    game::GlobalInfo::ResetCurrentLanguage();
    game::GlobalInfo::SetLinks({});
    game::AuthenManager::ResetStatics();
    game::AuthenManager::MakeSocialKit = nullptr;
}

bool GameHarness::BootToStartScene() {
    if (app_) return true;
    engine::AppOptions o;
    o.headless = true;
    o.dataDir = env_->Folder().string();
    o.seed = options_.seed;
    // Always given, so that one test's shape never leaks into the next through the settings.
    o.settings = {{"window_width", std::to_string(options_.width)},
                  {"window_height", std::to_string(options_.height)},
                  {"safe_area_top", std::to_string(options_.safeTop)},
                  {"safe_area_bottom", std::to_string(options_.safeBottom)},
                  {"ads_fill_rate", options_.adsFillRate},
                  {"clock_utc", ""},
                  {"clock_shift_days", ""},
                  {"clock_zone", ""},
                  {"date_culture", ""}};
    // Test settings follow the defaults, so a key can occur twice: with WithHouseAdverts the list
    // holds ads_fill_rate 0 and later 1.
    o.settings.insert(o.settings.end(), options_.settings.begin(), options_.settings.end());
    game::AuthenManager::MakeSocialKit = options_.socialKit;
    engine::Random::SetSeed(options_.seed);
    app_ = std::make_unique<engine::App>(o);
    if (!game::Boot(*app_)) {
        app_.reset();
        return false;
    }
    Step();
    return true;
}

bool GameHarness::Boot() {
    // On a running app this only reports the scene and steps nothing, so after BootToStartScene it
    // stays false until something else steps into the main scene.
    if (app_) return app_->ActiveSceneIndex() == game::kMainSceneIndex;
    if (!BootToStartScene()) return false;
    // Frame 1 runs the start scene, whose gate loads the main scene when it ends; frame 2 starts it.
    Step();
    return app_->ActiveSceneIndex() == game::kMainSceneIndex;
}

void GameHarness::Shutdown() {
    if (!app_) return;
    app_.reset();  // quit notifications, shutdown hooks, then the scene goes
}

// Imitates a kill by undoing what the quit writes: finish pending saves, copy the folder aside,
// shut down normally, then put the copy back. A folder named run is copied to its sibling
// run.killed.
void GameHarness::Kill() {
    if (!app_) return;
    namespace fs = std::filesystem;
    game::SaveGameManager::I().Flush();
    const fs::path folder = DataFolder();
    const fs::path snapshot = folder.parent_path() / (folder.filename().string() + ".killed");
    fs::remove_all(snapshot);
    fs::copy(folder, snapshot, fs::copy_options::recursive);
    Shutdown();
    // Emptied first, because files created by the quit would otherwise stay, and fs::copy without
    // an overwrite option fails on a file that already exists.
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    fs::copy(snapshot, folder, fs::copy_options::recursive);
    fs::remove_all(snapshot);
}

bool GameHarness::Restart() {
    Shutdown();
    ForgetRunState();
    env_->Restart();
    engine::Device::ResetCache();
    return Boot();
}

std::string GameHarness::ReadSave() const { return env_->ReadPlain(game::SaveGameManager::MANDATORY_SAVE_NAME); }

void GameHarness::Step(int frames) {
    for (int i = 0; i < frames && app_; ++i) {
        // The clock takes whole milliseconds, so the fraction is carried over. At 1/60 s the first
        // frame advances 16 ms and keeps about 0.667, the second advances 17 and keeps about
        // 0.333. Without the carry the clock would lag behind the frames.
        wallRemainderMs_ += options_.frameSeconds * 1000.0;
        const double whole = std::floor(wallRemainderMs_);
        wallRemainderMs_ -= whole;
        Clock().AdvanceMs(static_cast<std::int64_t>(whole));
        app_->Step(options_.frameSeconds);
    }
}

void GameHarness::StepSeconds(double seconds) {
    // Rounds up to whole frames: 0.02 s at 1/60 s is 1.2 frames, so 2 run. The subtraction stops a
    // quotient that rounding left just above a whole number from costing an extra frame.
    Step(static_cast<int>(std::ceil(seconds / options_.frameSeconds - 1e-9)));
}

bool GameHarness::StepUntil(const std::function<bool()>& condition, double maxSeconds) {
    const int limit = static_cast<int>(std::ceil(maxSeconds / options_.frameSeconds));
    for (int i = 0; i <= limit; ++i) {
        if (condition()) return true;
        Step();
    }
    return condition();
}

// The limit is real time, so the number of frames varies. Game time can run far ahead: at 1/60 s
// each frame adds about 16.7 ms to the manual clock, while the pause asks for only 0.3 ms.
bool GameHarness::StepUntilAnswered(const std::function<bool()>& condition, double wallSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return condition();
}

void GameHarness::Tap(engine::Vec2 reference) {
    const engine::Vec2 p = engine::ScriptRunner::ToScreen(reference);
    engine::Input::InjectPointer(0, engine::PointerPhase::Down, p);
    Step();
    engine::Input::InjectPointer(0, engine::PointerPhase::Up, p);
    Step();
}

void GameHarness::PressKey(engine::Key key) {
    engine::Input::InjectKey(key, true);
    Step();
    engine::Input::InjectKey(key, false);
    Step();
}

void GameHarness::Pause(bool paused) {
    if (app_) app_->NotifyPause(paused);
}

void GameHarness::Focus(bool focused) {
    if (app_) app_->NotifyFocus(focused);
}

game::BaseUIMenu* GameHarness::Screen(const std::string& identifier) const {
    return game::CanvasManager::IsSpecificUIShown(identifier);
}

game::BaseUIMenu* GameHarness::FrontScreen() const { return game::CanvasManager::GetCurrentMenu(game::eUILayer::AlwaysOnTop); }

namespace {

// Depth-first search that includes the root, which must not be null. An inactive object hides its
// whole subtree, and a match deep under the first child wins over a later direct child.
engine::GameObject* FindNamed(engine::GameObject* root, const std::string& name) {
    if (!root->ActiveSelf()) return nullptr;
    if (root->Name() == name) return root;
    for (size_t i = 0; i < root->ChildCount(); ++i)
        if (engine::GameObject* hit = FindNamed(root->Child(i), name)) return hit;
    return nullptr;
}

}  // namespace

std::optional<engine::Vec2> GameHarness::ReferenceCentreOf(const std::string& screen, const std::string& name) const {
    game::BaseUIMenu* menu = Screen(screen);
    if (!menu) return std::nullopt;
    engine::GameObject* target = FindNamed(menu->gameObject(), name);
    engine::ui::RectTransform* rect = target ? engine::ui::RectOf(target) : nullptr;
    if (!rect || engine::Screen::Width() <= 0 || engine::Screen::Height() <= 0) return std::nullopt;
    engine::Rect px = rect->PixelRect();
    // Scales each axis by itself from render pixels to the reference canvas. With x 200 and w 100
    // on a target 540 pixels wide, the centre 250 becomes 250 * 1080 / 540 = 500.
    return engine::Vec2{(px.x + px.w * 0.5f) * engine::ScriptRunner::kReferenceWidth / float(engine::Screen::Width()),
                        (px.y + px.h * 0.5f) * engine::ScriptRunner::kReferenceHeight /
                            float(engine::Screen::Height())};
}

bool GameHarness::TapNamed(const std::string& screen, const std::string& name) {
    std::optional<engine::Vec2> at = ReferenceCentreOf(screen, name);
    if (!at) return false;
    Tap(*at);
    return true;
}

void GameHarness::Resize(int width, int height) { engine::Renderer::I().Resize(width, height); }

bool GameHarness::Screenshot(const std::string& path) const { return engine::Renderer::I().SaveScreenshot(path); }

}  // namespace testsupport
