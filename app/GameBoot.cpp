#include "app/GameBoot.h"

#include "engine/Engine.h"
#include "engine/core/App.h"

namespace game {

bool Boot(engine::App& app) {
    if (!engine::StartServices(app)) return false;
    // The start scene is empty until the game's subsystems arrive.
    app.RegisterScene(0, [](engine::Scene&) {});
    app.LoadScene(0);
    return true;
}

}  // namespace game
