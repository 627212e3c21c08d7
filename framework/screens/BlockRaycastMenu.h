#pragma once
// The full-screen touch blocker ("BlockRaycastMenu").
//
// Plain form, around online operations: BlockRaycastMenu::Show() swallows every touch until
// BlockRaycastMenu::Hide(). Tip form, for information bubbles: pushed with
//   [0] the object to lift above the blocker (engine::GameObject* or RectTransform*, may be null)
//   [1] the delay in seconds (any number type)
//   [2] the action before the delay, [3] the action after it (std::function<void()>, may be empty)
// it lifts the object into its container, where it stays (the caller puts it back in its
// after-action), and the first tap anywhere starts the delayed close: the before-action, the
// delay in game time, the after-action, then the blocker closes.
//
// The blocker sits over every popup (AlwaysOnTop): team screens open a tip while their own popup
// is open and expect that popup to stay. It swallows the back key too. If the blocker is closed
// while a delayed close is still waiting, the after-action runs at once, so a lifted object
// always gets back to its owner.

#include "framework/ui/BaseUIMenu.h"

#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <functional>

namespace engine::ui {
class Button;
}

namespace game {

class BlockRaycastMenu : public BaseUIMenu {
public:
    static BlockRaycastMenu* I() { return instance_.Get(); }

    // Opens the plain blocker unless the blocker is showing.
    static void Show();
    // Closes the blocker when it is showing.
    static void Hide();

    void Init(const UIParams& initParams) override;
    void Pop() override;

    // The delayed close a tap starts; callable by code. A second call while one runs does nothing.
    void DelayPop();
    bool IsClosing() const { return delaying_; }

    // Set by the template.
    engine::Handle<engine::ui::Button> button;
    engine::Handle<engine::GameObject> Container;
    float delayTime = 0;
    std::function<void()> callbackBeforeDelay;
    std::function<void()> callbackAfterDelay;

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Task CRDelayPop();
    void RunAfterAction();

    static inline engine::Handle<BlockRaycastMenu> instance_;
    engine::TaskHandle delayTask_;
    bool delaying_ = false;
};

// Builds the blocker's template; registered as "BlockRaycastMenu".
engine::GameObject* BuildBlockRaycastMenu(engine::Scene& scene, engine::GameObject* parent);

}  // namespace game
