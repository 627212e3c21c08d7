#pragma once
// The in-game log console window: the newest log lines (kits::LogConsole, secrets masked) over a
// dark panel at the bottom of the screen. Its template is GameManager::kLogConsoleTemplate; the
// tester menu shows and hides it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::ui {
class Text;
}

namespace game {

class LogConsoleView : public engine::Component {
public:
    static constexpr int kShownLines = 18;
    engine::Handle<engine::ui::Text> Lines;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::uint64_t shown_ = ~std::uint64_t(0);
};

engine::GameObject* BuildLogConsole(engine::Scene& scene, engine::GameObject* parent);
// The console's template, and the log feeding it.
void RegisterLogConsole();

}  // namespace game
