#pragma once
// The three consent popups:
//   "Popup/PolicyPopup"               the privacy policy: the start button works only while the
//                                     accept switch is on (the acceptance is kept in GameData);
//                                     opened over a level, it holds the level until closed.
//   "Popup/AllowPolicyPopup"          the explanation before the system's tracking prompt; Close
//                                     runs the action it was opened with (the request).
//   "Popup/TutorialAllowPolicyPopup"  the reminder for a player who refused tracking.
// The two tracking popups open only where the system has a tracking prompt (iOSATTConfig).

#include "framework/ui/BaseUIMenu.h"

#include "engine/core/Object.h"

#include <functional>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::ui {
class Button;
}

namespace game {

class ButtonToggle;

class PolicyPopup : public BaseUIMenu {
public:
    engine::Handle<ButtonToggle> ButtonAccepted;
    engine::Handle<engine::ui::Button> ButtonStartPlaying;
    engine::Handle<engine::ui::Button> ButtonLink;
    engine::Handle<engine::GameObject> TexStartPlaying1;  // the start caption, usable
    engine::Handle<engine::GameObject> TexStartPlaying2;  // the start caption, greyed
    bool old = false;  // the level was playing when the popup opened

    // The policy address: the setting "policy_url_android".
    static std::string PolicyUrl();

    void Init(const UIParams& initParams) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void OnStartPlaying();
    void OnAccepted();
    void ShowAccepted(bool accepted);
};

class AllowPolicyPopup : public BaseUIMenu {
public:
    engine::Handle<engine::ui::Button> CloseButton;
    engine::Handle<engine::GameObject> Z_Text;
    engine::Handle<engine::GameObject> TM_Text;
    engine::Handle<engine::GameObject> TM_CN_Text;
    engine::Handle<engine::GameObject> TM_JP_Text;
    std::function<void()> action;

    // The text variants shown for a China build (c) and a Japanese system (j).
    struct Variants {
        bool z, tm, tmCn, tmJp;
        friend bool operator==(const Variants&, const Variants&) = default;
    };
    static Variants VariantsFor(bool china, bool japanese);

    void Init(const UIParams& initParams) override;
    void Awake() override;
    void OnDestroy() override;
    void HandleSafeChoice() override { Close(); }
    void Close();
};

class TutorialAllowPolicyPopup : public BaseUIMenu {
public:
    engine::Handle<engine::ui::Button> GotoSettingButton;
    engine::Handle<engine::ui::Button> NotNowButton;

    void Init(const UIParams& initParams) override;
    void Awake() override;
    void OnDestroy() override;
    void HandleSafeChoice() override { NotNow(); }
    // A desktop has no settings page for tracking: it only closes the reminder.
    void GotoSetting();
    void NotNow();
};

engine::GameObject* BuildPolicyPopup(engine::Scene& scene, engine::GameObject* parent);
engine::GameObject* BuildAllowPolicyPopup(engine::Scene& scene, engine::GameObject* parent);
engine::GameObject* BuildTutorialAllowPolicyPopup(engine::Scene& scene, engine::GameObject* parent);
void RegisterConsentPopups();

}  // namespace game
