#pragma once
// "SpecialLevelMenu": a carousel of the subscribers' special levels, offered after the levels
// listed in the special-level table while the game's special-level switch is on (it is off in
// this build, so nothing opens it). Only the item in the middle can be pressed; it grows while
// it is there, and a press starts that special level.

#include "framework/ui/BaseUIMenu.h"
#include "framework/widgets/ValueTween.h"

#include "engine/core/Object.h"

#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::ui {
class Button;
class SnapCarousel;
}  // namespace engine::ui

namespace game {

class SoundController;

class SpecialLevelMenu : public BaseUIMenu {
public:
    engine::Handle<engine::ui::SnapCarousel> MagScrollRect;
    std::vector<engine::Handle<engine::ui::Button>> ItemLevel;
    engine::Handle<engine::GameObject> currentScaleObj;
    // Vec2End.x: the scale of an item that leaves the middle; Vec2End.y: the middle item's.
    ValueTween valueScale;
    // Added to the camera's height while a special level plays.
    float DistanceYCamera = 0;
    SoundController* soundController = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Init(const UIParams& initParams) override;
    void HandleSafeChoice() override { Pop(); }
    void UpdateUI();
    // The item now in the middle (null: none).
    void SelectionChange(engine::GameObject* obj);
    // Starts special level `index` (0-based) and closes the chooser.
    void PlaySpecialLevel(int index);

private:
    void ScaleItem(engine::GameObject* obj, float scale);
};

engine::GameObject* BuildSpecialLevelMenu(engine::Scene& scene, engine::GameObject* parent);
void RegisterTabScreens();

}  // namespace game
