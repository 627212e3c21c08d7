#pragma once
// The two account popups.
//
// "Popup/FBLoginPopup" offers to link the social-network account: its link button runs the
// login (through the network check); while it shows it listens for the outcome: a link closes
// every popup, a failure shows the ErrorAPI toast. The close button and the back key close it.
//
// "Popup/FBLogoutPopup" offers to unlink it: the disconnect button closes the popup, unlinks
// with a brand-new guest identity and shows the Disconnected toast; close, cancel and the back
// key just close it.

#include "framework/ui/BaseUIMenu.h"

#include "engine/core/Object.h"

namespace engine::ui {
class Button;
}

namespace game {

class FBLoginPopup : public BaseUIMenu {
public:
    engine::Handle<engine::ui::Button> ButtonQuit;
    engine::Handle<engine::ui::Button> ButtonFB;

    void Init(const UIParams& initParams) override;
    void HandleSafeChoice() override;
    void OnButtonFBClicked();
    // The login's outcome.
    void ShowPopup(bool linked);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnQuit();
};

class FBLogoutPopup : public BaseUIMenu {
public:
    engine::Handle<engine::ui::Button> ButtonQuit;
    engine::Handle<engine::ui::Button> ButtonCancel;
    engine::Handle<engine::ui::Button> ButtonDisconnect;

    void Init(const UIParams& initParams) override;
    void HandleSafeChoice() override;
    void Disconnect();

    void Awake() override;
    void OnDestroy() override;

private:
    void OnQuit();
};

// Registers both templates.
void RegisterAccountPopups();

}  // namespace game
