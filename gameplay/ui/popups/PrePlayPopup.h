#pragma once
// "Popup/PrePlayPopup": the level-start popup of the plain booster interface. It shows the level
// number, the moves the level gives and the stars already earned; Play starts the level in
// normal play, the close button (and the back key) goes back to the level map.
//
// It is pushed without parameters (any array is ignored): the level is the one the map asked
// for, GameManager::RequestedLevelIndex.
//
// RegisterPrePlayPopups registers this popup, "Popup/PrePlayNewPopup" (the level start with the
// Rainbow and Thunder choice) and "Popup/SellBoosterPopup" (one booster pack for coins).

#include "framework/sound/SoundController.h"
#include "framework/ui/BaseUIMenu.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

#include <array>
#include <optional>
#include <string>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace game {

class LocalizedText;

void RegisterPrePlayPopups();

// The moves a normal level gives at its start, as the level-start popups show them: the level
// data's moves (from the folder the board will load it from) times the mapping modifier, plus
// the remote streak bonus of that level, and never fewer than one. nullopt, logged, when the
// level data cannot be read.
std::optional<int> PrePlayMoveCount(int levelIndex);
// The stars already earned on a level (0 to 3; 0 for a level the save does not know).
int PrePlayEarnedStars(int levelIndex);
// Shows `earned` of the three star images lit, the others empty.
void ShowPrePlayStars(const std::array<engine::Handle<engine::ui::Image>, 3>& stars, int earned,
                      const std::string& onSprite, const std::string& offSprite);

class PrePlayPopup : public BaseUIMenu {
public:
    // Set by the template.
    engine::Handle<LocalizedText> TextLevelName;     // "LevelView" = level number
    engine::Handle<LocalizedText> TextLevelContent;  // paramLevelContent = moves
    engine::Handle<engine::ui::Button> ButtonPlay;
    engine::Handle<engine::ui::Button> ButtonQuit;
    std::array<engine::Handle<engine::ui::Image>, 3> Star;
    std::string paramLevelContent = "MoveView";

    void Init(const UIParams& initParams) override;
    void HandleSafeChoice() override { Quit(); }

    // Closes the popup and starts the level in normal play.
    void Play();
    // Closes the popup.
    void Quit();
    void UpdateStars();

    // The level it shows (0-based).
    int LevelIndex() const { return levelIndex_; }

    void Awake() override;

private:
    int levelIndex_ = 0;
};

// Starts level `levelIndex` in normal play and closes the home screen; shared by both
// level-start popups.
void StartNormalLevel(int levelIndex);

// Parts both level-start popups are built from.
namespace preplay {
// Three stars under the ribbon, the middle one raised; `pos` is the group's top centre.
std::array<engine::Handle<engine::ui::Image>, 3> BuildStars(engine::GameObject* panel, engine::Vec2 pos);
// The moves plate; its text is bound to the term of the moves line with the parameter `param`.
LocalizedText* BuildMovesPlate(engine::GameObject* panel, engine::Vec2 pos, const std::string& param);
// Fills the moves line for a level; hides it when the level data cannot be read.
void SetMoves(LocalizedText* text, const std::string& param, int levelIndex);
// The Play and Quit buttons of a level-start popup, each with the button sound.
template <typename Popup>
void BindPlayAndQuit(Popup* popup) {
    engine::Handle<Popup> self(popup);
    if (auto* play = popup->ButtonPlay.Get()) play->OnClick().Add([self] {
        if (auto* p = self.Get()) {
            SoundExt::PlaySound(SoundSlot::common_button);
            p->Play();
        }
    });
    if (auto* quit = popup->ButtonQuit.Get()) quit->OnClick().Add([self] {
        if (auto* p = self.Get()) {
            SoundExt::PlaySound(SoundSlot::common_button);
            p->Quit();
        }
    });
}
}  // namespace preplay

engine::GameObject* BuildPrePlayPopup(engine::Scene& scene, engine::GameObject* parent);

}  // namespace game
