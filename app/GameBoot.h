#pragma once

namespace engine {
class App;
}

namespace game {
// Reads the settings, prepares the engine services and registers the game's scenes, then loads
// the start scene. Returns false when the game cannot start.
bool Boot(engine::App& app);
}  // namespace game
