#pragma once
// Starts the engine's services for a running app: settings, the data folder, input, rendering
// (a window, or offscreen when headless), audio, tweens, physics and HTTP in the frame, the art,
// and the --script and --screenshot options.

namespace engine {

class App;

// Returns false when the game cannot run (a broken script, say); the reason is logged.
bool StartServices(App& app);

}  // namespace engine
