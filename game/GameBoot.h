#pragma once
// The game's start-up: the engine services, the screen templates and the two scenes.
//
//   scene 0  the start scene: the start gate, which loads the main scene when the game may run
//   scene 1  the main scene: every manager of the game as a scene component, and the
//            interface canvas with the screen manager
//
// GameManager, a component of the main scene, brings the game up from there.

namespace engine {
class App;
class Scene;
}  // namespace engine

namespace game {

inline constexpr int kStartSceneIndex = 0;
inline constexpr int kMainSceneIndex = 1;

// Reads the settings, prepares the engine services and registers the game's templates and
// scenes, then loads the start scene. Returns false when the game cannot start.
bool Boot(engine::App& app);

// The templates of the screens (real ones first, stand-ins for the rest). Boot calls it.
void RegisterScreenTemplates();
// Fills the advert hooks: the desktop mediation kit, the return advert and its switches.
void WireAdverts();
// Builds the main scene's objects into the scene (a scene builder).
void BuildMainScene(engine::Scene& scene);

}  // namespace game
