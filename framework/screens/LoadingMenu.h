#pragma once
// "Popup/Loading": the first thing the player sees. The game's title over the menu sky, balls
// bouncing in a row and a progress bar.
//
// Parameters: [0] the action to run when loading is over (std::function<void()>), or no
// parameter array at all, which only shows the screen. With parameters the bar fills from 0
// (towards 1.5 over 0.8 s of game time, so it is full after about 0.53 s), then the loading
// routine runs. With the subscription feature on (the game's build): the action runs at once,
// 0.25 s later the screen moves in front of its layer so that it covers the screen the action
// opened, and 2 s after that it closes. Otherwise it waits 2 s, runs the action and closes.
//
// The action runs exactly once per opening that carries it. If the screen is opened again, or
// closed, before the action ran, the action runs then (a closing hands it to the next frame), so
// whoever waits for the end of loading is never left waiting.

#include "framework/ui/BaseUIMenu.h"

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace game {

class OutlinedText;

class LoadingMenu : public BaseUIMenu {
public:
    static constexpr float kFillTarget = 1.5f;
    static constexpr float kFillSeconds = 0.8f;
    static constexpr double kFrontDelay = 0.25;  // game time
    static constexpr double kCloseDelay = 2.0;   // game time

    // Whether the action runs as soon as the bar is full (the subscription build) or at the end.
    static bool RunActionFirst();
    static void SetRunActionFirst(bool v);

    // Set by the template. The bar's fill amount is the loading progress; the visible bar and the
    // percentage follow it.
    engine::Handle<engine::ui::Image> ImgProgressBar;
    engine::Handle<engine::ui::RectTransform> FillVisual;
    engine::Handle<OutlinedText> PercentText;
    float FillWidth = 0;  // the visible bar's width when full

    void Init(const UIParams& initParams) override;

    bool IsLoading() const { return static_cast<bool>(pending_) || routine_.IsRunning(); }

    void LateUpdate() override;
    void OnDisable() override;

private:
    engine::Task CRLoading();
    void RunPending();

    std::function<void()> pending_;  // the action of this opening, until it runs
    engine::Tweener fillTween_;
    engine::TaskHandle routine_;
};

engine::GameObject* BuildLoadingMenu(engine::Scene& scene, engine::GameObject* parent);

}  // namespace game
