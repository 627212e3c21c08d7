#pragma once
// "Popup/PausePopup": the level waits behind it. Resume (also the back key) plays on; Replay
// starts the level again; Menu leaves for the home screen; three switches turn music, sound
// effects and vibration on and off.
//
// The level pauses through LevelManager::IsPlaying: the display's pause button clears it before
// the popup opens (OpenFromPauseButton) and Resume sets it again. Leaving or replaying a level
// with weekend-quest items collected asks first ("Popup/WeekendQuestAlertPopup"); in a weekday
// challenge and in the subscription showcase the challenge's own rules decide what leaving means.
//
// RegisterPauseAndLosePopups registers this popup, the out-of-moves offer, the game over popup
// and the advert notice.

#include "framework/ui/BaseUIMenu.h"

#include "engine/core/Object.h"

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}

namespace game {

class ButtonToggle;
class LevelFlow;
class OutlinedText;

void RegisterPauseAndLosePopups();

class PausePopup : public BaseUIMenu {
public:
    // The weekend-quest warning's type, and the challenge popup's request and result codes.
    static constexpr int kQuestAlert = 1;
    static constexpr int kChallengeContinue = 1;
    static constexpr int kChallengeResultClose = 3;

    // ---- what this popup asks of the quest and the challenge ------------------------------------
    // Weekend-quest items were collected in this level while the weekend quest runs. Unset: no.
    static inline std::function<bool()> HasWeekendQuestItems;
    // Position of the level in the weekday challenge run (0 for its first level). Unset: 0.
    static inline std::function<int()> ChallengeLevelIndex;
    // The weekday challenge run is lost.
    static inline std::function<void()> WeekdaysChallengeFail;

    // The display's pause button: ignored before play has started, while a tutorial shows and
    // while the level is not in play (a sequence or another popup runs); otherwise pauses the
    // level and opens this popup.
    // True when it opened.
    static bool OpenFromPauseButton();

    // Set by the template.
    engine::Handle<engine::ui::Button> ButtonMenu;
    engine::Handle<engine::ui::Button> ButtonResume;
    engine::Handle<engine::ui::Button> ButtonReplay;
    engine::Handle<ButtonToggle> ButtonMusic;
    engine::Handle<ButtonToggle> ButtonSound;
    engine::Handle<ButtonToggle> ButtonVibration;

    void Init(const UIParams& initParams) override;
    // The back key resumes.
    void HandleSafeChoice() override;

    void OnResume();
    void OnMenu();
    void OnReplay();
    void OnMusic();
    void OnSound();
    void OnVibration();

    // A leave or replay is on its way (an interstitial or a warning is up): the buttons wait.
    bool IsLeaving() const { return leaving_; }

    void Awake() override;
    void OnDestroy() override;

private:
    void RedrawSwitches();
    void SetButtonsLocked(bool locked);
    // Runs next at once, or after the weekend-quest warning's "yes" ("no" brings this popup back).
    void AfterQuestWarning(std::function<void()> next);
    void LeaveToMenu();
    void ReplayNormal();
    void ChallengeFlow(bool retry);

    bool leaving_ = false;
};

// What the level popups share.
namespace levelpopups {

// The flow of the level in play, or null between levels.
LevelFlow* CurrentFlow();
// The level in play has not ended (no result yet).
bool LevelInPlay();
// Ends the level in play and starts the same level again.
void RestartLevel();
// The chain of popups shown between two levels ("pause_replay", "lose_replay"...), then action.
// A screen of the chain that has no template would never run the action, so then the caller's
// popup is closed and the action runs at once.
void RunLevelChain(std::string_view type, std::function<void()> action);
// Opens a screen; when it has no template, opens the home screen instead, so a level that was
// just stopped never leaves the player in front of nothing.
void PushOrHome(const std::string& identifier, UIParams params);
// A caption bound to a localisation term when the term exists, else lettered with the English
// text given.
OutlinedText* Caption(engine::GameObject* parent, std::string_view term, std::string_view english, float fontSize);
// A caption's text with one parameter filled in.
void SetCaptionParameter(OutlinedText* caption, std::string_view term, std::string_view english,
                         std::string_view param, const std::string& value);
// The popup frame's title, through Caption's rule.
void SetTitle(OutlinedText* title, std::string_view term, std::string_view english);

}  // namespace levelpopups

engine::GameObject* BuildPausePopup(engine::Scene& scene, engine::GameObject* parent);

}  // namespace game
