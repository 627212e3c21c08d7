#pragma once
// Boots the real game headless, as `zepporine --headless` does, for end-to-end tests: a private
// data folder, a manual wall clock, a fixed device identifier and seed, no network, then
// game::Boot. Frames are stepped by hand at a fixed delta; the wall clock follows them.
//
//   testsupport::GameHarness game;
//   ASSERT_TRUE(game.Boot());
//   game.StepSeconds(3);                                  // loading screen, then home or level 1
//   EXPECT_TRUE(game.Screen("MainMenu"));
//   game.Tap({540, 1700});                                // reference-canvas pixels, y down
//   game.Restart();                                       // quit, then a new run on the same data
//
// Only one harness may be alive at a time (the engine's services are process-wide).

#include "tests/support/SaveTestEnvironment.h"

#include "engine/core/App.h"
#include "engine/core/Math.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {
class BaseUIMenu;
}
namespace kits {
class SocialLogin;
}

namespace testsupport {

struct GameHarnessOptions {
    std::string deviceId = SaveTestEnvironment::kDefaultDeviceId;
    std::int64_t utcMs = SaveTestEnvironment::kDefaultUtcMs;
    std::uint64_t seed = 20240315;
    // The system locale the game sees ("ja_JP.UTF-8" for a Japanese system).
    std::string locale = "en_US.UTF-8";
    double frameSeconds = 1.0 / 60.0;
    // The render target (a phone's shape) and the safe-area insets at its top and bottom, in pixels.
    int width = 540;
    int height = 960;
    float safeTop = 0;
    float safeBottom = 0;
    // The house adverts never fill unless a test asks (a test's settings may set "ads_fill_rate"
    // too), so the flows of other tests are not interrupted by adverts.
    std::string adsFillRate = "0";
    // Settings as `--set key=value` gives them.
    std::vector<std::pair<std::string, std::string>> settings;
    // The network the game sees (the default: none).
    engine::NetworkReachability reachability = engine::NetworkReachability::NotReachable;
    // The resources folder the game loads its assets from (empty: the source tree's).
    std::filesystem::path resources;
    // The social-network login kit of the run (empty: the one the boot chooses).
    std::function<std::unique_ptr<kits::SocialLogin>()> socialKit;
};

class GameHarness {
public:
    explicit GameHarness(GameHarnessOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Makes the app and runs game::Boot, then steps the frames that open the main scene (its
    // start-up runs in the first frame after it loads). False when booting failed.
    bool Boot();
    // Makes the app, runs game::Boot and steps the start scene's first frame, whatever the
    // start gate then decides. False when booting failed.
    bool BootToStartScene();
    // Ends the run as closing the window does (quit notifications, then everything destroyed).
    void Shutdown();
    // Shutdown, then forgets what a new process would not know and boots again on the same
    // data folder.
    bool Restart();
    // Ends the run as a kill does: the data folder keeps only what is on disk now (background
    // writes finished), nothing the quit would have written. Restart afterwards.
    void Kill();
    bool Running() const { return app_ != nullptr; }

    engine::App& App() { return *app_; }
    SaveTestEnvironment& Env() { return *env_; }
    engine::ManualWallClock& Clock() { return env_->Clock(); }
    const std::filesystem::path& DataFolder() const { return env_->Folder(); }
    // The save file unscrambled ("" when missing).
    std::string ReadSave() const;

    // Frames at the fixed delta; the wall clock advances with them.
    void Step(int frames = 1);
    void StepSeconds(double seconds);
    // Steps until the condition holds (checked before each frame); false after maxSeconds.
    bool StepUntil(const std::function<bool()>& condition, double maxSeconds);
    // Steps with a moment of real time between frames, for a server on its own thread to answer,
    // until the condition holds; false after wallSeconds of real time.
    bool StepUntilAnswered(const std::function<bool()>& condition, double wallSeconds);

    // Pointer 0 pressed at a reference-canvas point (1080 x 1920, y down) in one frame and
    // released in the next.
    void Tap(engine::Vec2 reference);
    // A key pressed in one frame and released in the next.
    void PressKey(engine::Key key);
    void Pause(bool paused);
    void Focus(bool focused);

    // The open screen with that identifier, or null.
    game::BaseUIMenu* Screen(const std::string& identifier) const;
    // The screen in front of everything, or null.
    game::BaseUIMenu* FrontScreen() const;
    // The reference-canvas centre (1080 x 1920, y down) of a screen's child object named `name`
    // (the first active one at any depth); nullopt when the screen is not open or has none.
    std::optional<engine::Vec2> ReferenceCentreOf(const std::string& screen, const std::string& name) const;
    // Taps that child; false when it was not found.
    bool TapNamed(const std::string& screen, const std::string& name);
    // Resizes the render target as a window resize does.
    void Resize(int width, int height);
    // The last drawn frame as a PNG.
    bool Screenshot(const std::string& path) const;

private:
    void ForgetRunState();

    GameHarnessOptions options_;
    std::unique_ptr<SaveTestEnvironment> env_;
    std::unique_ptr<engine::App> app_;
    double wallRemainderMs_ = 0;
};

}  // namespace testsupport
