#pragma once
// "Popup/SandboxStorePopup": the desktop store's confirmation. It names the product and its
// price and says plainly that nothing is charged; Buy confirms, Cancel, the close button and
// the back key cancel. The answer is given exactly once per opening (closing the popup any other
// way cancels). Like a phone's store sheet it stands over the game's please-wait overlay: the
// overlay stays hidden while the dialog is open and comes back once the purchase is confirmed.
//
// Parameters: (std::string title, std::string price, bool subscription, int days,
//              std::function<void(bool)> answer).

#include "framework/ui/BaseUIMenu.h"

#include "engine/core/Object.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::ui {
class Button;
}

namespace game {

class LocalizedText;

class SandboxStorePopup : public BaseUIMenu {
public:
    static constexpr const char* kIdentifier = "Popup/SandboxStorePopup";

    engine::Handle<engine::ui::Button> ButtonBuy;
    engine::Handle<engine::ui::Button> ButtonCancel;
    engine::Handle<engine::ui::Button> ButtonClose;
    engine::Handle<LocalizedText> Message;

    void Init(const UIParams& initParams) override;
    void Pop() override;
    void HandleSafeChoice() override { Answer(false); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Registers the template.
    static void Register();

private:
    void Answer(bool confirmed);
    std::function<void(bool)> answer_;
};

}  // namespace game
