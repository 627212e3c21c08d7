#pragma once
// "Popup/GameoverPopup": the level is lost. It shows the level's title and stars; Retry starts
// the level again and Quit goes home, each after the interstitial the advert rules ask for. The
// back key does nothing.
//
// The game makes it once ahead of time, hidden, by opening it without parameters and with no
// level lost: that opening only hides the remove-adverts panel. Opened with parameters, or
// while the level in play has just been lost, it sets itself up for that level.

#include "framework/ui/BaseUIMenu.h"

#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <array>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Animator;
class Button;
class Image;
}  // namespace engine::ui

namespace game {

class OutlinedText;

class GameoverPopup : public BaseUIMenu {
public:
    static constexpr float kStarInterval = 0.35f;  // unscaled seconds between lit stars

    // Set by the template.
    engine::Handle<engine::ui::Button> ButtonQuit;
    engine::Handle<engine::ui::Button> ButtonRetry;
    engine::Handle<OutlinedText> TextTitle;
    engine::Handle<engine::GameObject> TextSpecialLevelName;
    std::array<engine::Handle<engine::ui::Image>, 3> Stars;
    std::array<engine::Handle<engine::ui::Animator>, 3> StarAnimators;
    engine::Handle<engine::GameObject> RemoveAdsPanel;

    void Init(const UIParams& initParams) override;

    void OnRetry();
    void OnQuit();

    // Stars shown lit now (the special level's count up as they animate).
    int StarsShown() const { return starsShown_; }
    // The level this popup was set up for (its shown number), 0 for the hidden first opening.
    int LevelView() const { return levelView_; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowSavedStars(int stars);
    engine::Task LightStars(int stars);
    void TrackTutorial();
    void RetryNow();
    void QuitNow();
    void SetButtonsLocked(bool locked);

    int starsShown_ = 0;
    int levelView_ = 0;
    bool busy_ = false;
    engine::TaskHandle stars_;
};

engine::GameObject* BuildGameoverPopup(engine::Scene& scene, engine::GameObject* parent);

}  // namespace game
