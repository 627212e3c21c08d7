#pragma once
// Starts the engine's services for a running app: settings, the data folder, input, rendering
// (a window, or offscreen when headless), audio, tweens, physics and HTTP in the frame, the art,
// and the --script and --screenshot options.

namespace engine {

class App;

// The exit codes of a run that could not do what its options asked.
inline constexpr int kOptionErrorExitCode = 2;         // an unknown setting, an unusable folder
inline constexpr int kScreenshotFailedExitCode = 3;    // the --screenshot picture was not written

// Returns false when the game cannot run (a broken script, an unknown --set key, a --data-dir
// or --screenshot that cannot be used); the reason is logged and the app's exit code set.
bool StartServices(App& app);

}  // namespace engine
