/*
 * Pauses a level and carries out the player's choice to resume, replay or leave. It also holds the
 * levelpopups helpers that the other level popups use for captions, restarts and popup chains.
 * Opening turns the board's IsPlaying off, and each way back into the level has to turn it on
 * again. Leaving and replaying may pass through a quest warning, an advert and a chain of popups,
 * so those steps are callbacks that reach the popup through a handle. The leaving_ flag keeps a
 * second choice from starting meanwhile.
 */
#include "gameplay/ui/popups/PausePopup.h"

#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "framework/sound/SoundController.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/ButtonToggle.h"
#include "framework/widgets/LocalizedText.h"
#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/PopupKit.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/board/MyLine.h"
#include "gameplay/flow/LevelFlow.h"
#include "gameplay/ui/popups/GameoverPopup.h"
#include "gameplay/ui/popups/NotifyAdsPopup.h"
#include "gameplay/ui/popups/OutOfBubblesPopup.h"
#include "monetisation/ads/GameAds.h"
#include "services/remoteconfig/GameRemoteConfig.h"

#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

using engine::GameObject;
using engine::Vec2;

// ---- shared by the level popups -----------------------------------------------------------------

namespace levelpopups {

// The result can be null, so callers test it or rely on LevelInPlay having returned true just
// before.
LevelFlow* CurrentFlow() {
    return GameManager::CurrentLevelFlow();
}

// A level counts as in play while its flow has no result yet; with no flow at all the answer is
// false.
bool LevelInPlay() {
    LevelFlow* flow = CurrentFlow();
    return flow && flow->LastResult() == LevelFlow::Result::None;
}

void RestartLevel() {
    GameManager* manager = GameManager::I();
    if (!manager) {
        engine::Log::Warning("level popups: no game manager to restart the level");
        return;
    }
    // The level index is put back between stopping and starting. If the board holds 11 while 12
    // was requested last, 11 starts again; without a board the last request stands.
    manager->StopGame();
    // The level just played, whatever was asked for last.
    if (LevelManager* board = LevelManager::I()) GameManager::RequestedLevelIndex = board->LevelIndex;
    manager->StartGame();
}

// Shows the popups chained to the type and then runs the action, all or nothing. If one of three
// popups has no template, none of the three is shown and the action runs at once. The loop goes on
// after a missing one so that each gets its own warning.
void RunLevelChain(std::string_view type, std::function<void()> action) {
    GlobalInfo* info = GlobalInfo::IsInstanceValid() ? GlobalInfo::I() : nullptr;
    bool complete = info != nullptr;
    if (info) {
        for (std::string_view id : info->PopupChainFor(type)) {
            if (engine::Templates::Has(MenuPath(id))) continue;
            engine::Log::Warning("level popups: {} has no screen yet; skipping the popups after {}", id, type);
            complete = false;
        }
    }
    if (complete) {
        info->ShowPopupStepByStepInGame(type, std::move(action));
        return;
    }
    // With the chain skipped, the front popup is closed here before the action runs. An empty
    // action is allowed and does nothing.
    if (BaseUIMenu* front = CanvasManager::GetCurrentMenuByLayer(eUILayer::Popup)) front->Pop();
    if (action) action();
}

// The parameters are moved into the first Push, so the way home builds its own list, the same {1}
// that LeaveToMenu passes.
void PushOrHome(const std::string& identifier, UIParams params) {
    if (CanvasManager::Push(identifier, std::move(params))) return;
    engine::Log::Warning("level popups: {} did not open; going home instead", identifier);
    CanvasManager::Push(std::string(GlobalInfo::UIMenuMain), UIParams{UIParamList{1}});
}

// An empty term asks for plain text, as with "+1". A term missing from the language table is
// handled alike: the label gets no term and shows the English text.
OutlinedText* Caption(GameObject* parent, std::string_view term, std::string_view english, float fontSize) {
    const bool localised = !term.empty() && engine::Localization::Has(term);
    OutlinedText* label = kit::AddLabel(parent, localised ? term : "", english, fontSize, engine::Color::White(),
                                        engine::Color::Hex(0xF2F6FF), kit::kNavy, 5);
    if (!localised) label->SetText(engine::Localization::Format(english));
    return label;
}

void SetCaptionParameter(OutlinedText* caption, std::string_view term, std::string_view english,
                         std::string_view param, const std::string& value) {
    if (!caption) return;
    // A caption bound to this very term gets the value as a parameter, which keeps its
    // translation. Any other caption has its text rebuilt from the English pattern, where 3 turns
    // "+{[ValueNum]} moves" into "+3 moves" if the parameter carries that name.
    if (auto* loc = caption->gameObject()->GetComponent<LocalizedText>(); loc && loc->Term() == term) {
        loc->SetParameterValue(param, value);
        return;
    }
    caption->SetText(engine::Localization::Format(english, {{std::string(param), value}}));
}

void SetTitle(OutlinedText* title, std::string_view term, std::string_view english) {
    if (!title) return;
    if (engine::Localization::Has(term)) {
        // The title may have been made without a term and so lack a LocalizedText; one is added
        // before the term is set.
        auto* loc = title->gameObject()->GetComponent<LocalizedText>();
        if (!loc) loc = title->gameObject()->AddComponent<LocalizedText>();
        loc->SetTerm(term);
        return;
    }
    title->SetText(english);
}

}  // namespace levelpopups

// ---- the pause popup ----------------------------------------------------------------------------

namespace {

// Equal names in both fields mean there is no separate "off" picture, which DrawSwitch takes as
// the sign to show the cross.
struct SwitchLook {
    const char* iconOn;
    const char* iconOff;
};

constexpr SwitchLook kMusicLook{"icon_music_on", "icon_music_off"};
constexpr SwitchLook kSoundLook{"icon_sound_on", "icon_sound_off"};
constexpr SwitchLook kVibrationLook{"icon_vibration", "icon_vibration"};

// An off switch looks greyed out: grey plate, faded icon, and a cross where the icon has no
// "off" picture of its own.
void DrawSwitch(ButtonToggle* toggle, bool on, const SwitchLook& look) {
    if (!toggle) return;
    toggle->SetState(on);
    GameObject* g = toggle->gameObject();
    if (GameObject* iconObject = g->Find("Icon")) {
        if (auto* icon = iconObject->GetComponent<engine::ui::Image>()) {
            icon->SetSprite(engine::Art::Sprite(on ? look.iconOn : look.iconOff));
            icon->SetColor(on ? engine::Color::White() : engine::Color{0.78f, 0.8f, 0.86f, 1});
        }
    }
    // The string_view makes this compare the names' characters, not their addresses. Music
    // switched off changes to icon_music_off without a cross; vibration switched off keeps
    // icon_vibration, faded, with the cross.
    if (GameObject* cross = g->Find("Off")) cross->SetActive(!on && std::string_view(look.iconOn) == look.iconOff);
}

}  // namespace

// Returns true only when the popup really opened. A level that is not playing, or a pause popup
// already shown, is refused before anything changes.
bool PausePopup::OpenFromPauseButton() {
    LevelManager* board = LevelManager::I();
    // The lesson on the board waits behind the popup and goes on when the level resumes.
    if (!board || !board->CanPlay || !board->IsPlaying) return false;
    if (CanvasManager::IsSpecificUIShown(std::string(GlobalInfo::UIPausePopup))) return false;
    // The board stops before the popup is pushed, so play does not run on behind it; a failed push
    // turns it on again below.
    board->IsPlaying = false;
    SoundExt::PlaySound(SoundSlot::common_button);
    if (CanvasManager::Push(std::string(GlobalInfo::UIPausePopup))) return true;
    // Without the popup nothing could resume the level.
    board->IsPlaying = true;
    return false;
}

void PausePopup::Awake() {
    if (auto* b = ButtonResume.Get()) b->OnClick().Add([this] { OnResume(); }, this);
    if (auto* b = ButtonMenu.Get()) b->OnClick().Add([this] { OnMenu(); }, this);
    if (auto* b = ButtonReplay.Get()) b->OnClick().Add([this] { OnReplay(); }, this);
    if (auto* t = ButtonMusic.Get()) t->OnClick.Add([this] { OnMusic(); }, this);
    if (auto* t = ButtonSound.Get()) t->OnClick.Add([this] { OnSound(); }, this);
    if (auto* t = ButtonVibration.Get()) t->OnClick.Add([this] { OnVibration(); }, this);
}

// Each listener added in Awake holds a bare this, so a new button or switch there also needs its
// place in one of these two loops.
void PausePopup::OnDestroy() {
    for (auto* b : {ButtonResume.Get(), ButtonMenu.Get(), ButtonReplay.Get()})
        if (b) b->OnClick().RemoveOwner(this);
    for (auto* t : {ButtonMusic.Get(), ButtonSound.Get(), ButtonVibration.Get()})
        if (t) t->OnClick.RemoveOwner(this);
}

void PausePopup::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    SoundExt::PlaySound(SoundSlot::popup_in);
    // LeaveToMenu and ReplayNormal clear leaving_ but leave the buttons disabled; this call makes
    // them usable at the next opening.
    SetButtonsLocked(false);
    RedrawSwitches();
}

// Shares OnResume's checks, so it does nothing while an exit is under way.
void PausePopup::HandleSafeChoice() { OnResume(); }

// Only the three buttons that end the pause are locked; the music, sound and vibration switches go
// on working.
void PausePopup::SetButtonsLocked(bool locked) {
    leaving_ = locked;
    for (auto* b : {ButtonResume.Get(), ButtonMenu.Get(), ButtonReplay.Get()})
        if (b) b->SetInteractable(!locked);
}

// The popup keeps no copy of the settings: it reads them from SoundController each time, so a
// change made elsewhere shows at the next opening.
void PausePopup::RedrawSwitches() {
    DrawSwitch(ButtonMusic.Get(), SoundController::IsMusicOn(), kMusicLook);
    DrawSwitch(ButtonSound.Get(), SoundController::IsSoundOn(), kSoundLook);
    DrawSwitch(ButtonVibration.Get(), SoundController::IsVibration(), kVibrationLook);
}

void PausePopup::OnResume() {
    if (!IsOpen() || leaving_) return;
    SoundExt::PlaySound(SoundSlot::common_button);
    Pop();
    // Opening from the pause button turned this off. If the popup closed without it, the board
    // would stay halted.
    if (LevelManager* board = LevelManager::I()) board->IsPlaying = true;
    SoundExt::PlaySound(SoundSlot::popup_out);
}

void PausePopup::OnMusic() {
    SoundController::SetIsMusicOn(!SoundController::IsMusicOn());
    SoundExt::PlaySound(SoundSlot::common_button);
    RedrawSwitches();
}

void PausePopup::OnSound() {
    SoundController::SetIsSoundOn(!SoundController::IsSoundOn());
    SoundExt::PlaySound(SoundSlot::common_button);
    RedrawSwitches();
}

void PausePopup::OnVibration() {
    SoundController::SetIsVibration(!SoundController::IsVibration());
    SoundExt::PlaySound(SoundSlot::common_button);
    RedrawSwitches();
}

// Runs next at once when no hook is set or the hook reports no quest items. Otherwise this popup
// makes way for the warning: yes goes on with next, no brings the pause popup back. Since the
// popup may be closed when next runs, next must not count on it being open.
void PausePopup::AfterQuestWarning(std::function<void()> next) {
    if (!HasWeekendQuestItems || !HasWeekendQuestItems()) {
        next();
        return;
    }
    Pop();
    // Both answers are declared as std::function<void()> so that they travel in the mixed
    // parameter list as that type and not as a lambda's own.
    std::function<void()> yes = next;
    std::function<void()> no = [] { CanvasManager::Push(std::string(GlobalInfo::UIPausePopup)); };
    if (CanvasManager::Push(std::string(GlobalInfo::WeekendQuestAlertPopup), UIParams{UIParamList{kQuestAlert, yes, no}}))
        return;
    // The player asked to leave; without the warning there is nothing left to ask.
    engine::Log::Warning("pause: the weekend-quest warning did not open; going on");
    next();
}

void PausePopup::OnMenu() {
    if (!IsOpen() || leaving_) return;
    SoundExt::PlaySound(SoundSlot::common_button);
    const PlayingMode mode = LevelManager::PlayingMode;
    // Checked before the buttons are locked, because ChallengeFlow closes the popup itself and has
    // its own questions and adverts.
    if (mode == PlayingMode::Challenge || mode == PlayingMode::SubScription) {
        ChallengeFlow(false);
        return;
    }
    // Locked until the exit is done, so a second tap during the warning or the advert cannot start
    // another one.
    SetButtonsLocked(true);
    engine::Handle<PausePopup> self(this);
    AfterQuestWarning([self] {
        GameRemoteConfig* remote = GameRemoteConfig::I();
        if (remote && remote->IsShowAdsBackToMain()) {
            // The callback ignores its bool: the player leaves whatever the advert reports.
            // Without remote values no advert is asked for.
            GameAds::ShowInterAds(
                [self](bool) {
                    if (auto* p = self.Get()) p->LeaveToMenu();
                },
                "pause_quit");
            return;
        }
        if (auto* p = self.Get()) p->LeaveToMenu();
    });
}

void PausePopup::LeaveToMenu() {
    // The quit comes before the stop, an order the challenge exits and the replay keep as well.
    GameManager::QuitCurrentLevel();
    if (GameManager* manager = GameManager::I()) manager->StopGame();
    Pop();
    leaving_ = false;
    CanvasManager::Push(std::string(GlobalInfo::UIMenuMain), UIParams{UIParamList{1}});
    SoundExt::PlaySound(SoundSlot::popup_out);
}

void PausePopup::OnReplay() {
    if (!IsOpen() || leaving_) return;
    SoundExt::PlaySound(SoundSlot::common_button);
    switch (LevelManager::PlayingMode) {
        case PlayingMode::SpecialLevel:
            // At once: no interstitial, no popups in between. Starting the level closes every
            // popup; this one comes back over the new level and waits for Resume.
            levelpopups::RestartLevel();
            CanvasManager::Push(std::string(GlobalInfo::UIPausePopup));
            return;
        case PlayingMode::Challenge:
        case PlayingMode::SubScription:
            ChallengeFlow(true);
            return;
        // Only the normal mode goes on past the switch, to the warning, the advert and the popup
        // chain.
        case PlayingMode::Normal:
            break;
    }
    SetButtonsLocked(true);
    engine::Handle<PausePopup> self(this);
    AfterQuestWarning([self] {
        // Replay asks for this advert every time; the remote setting that OnMenu consults plays no
        // part here.
        GameAds::ShowInterAds(
            [self](bool) {
                if (auto* p = self.Get()) p->ReplayNormal();
            },
            "pause_replay");
    });
}

void PausePopup::ReplayNormal() {
    engine::Handle<PausePopup> self(this);
    // The restart waits for the end of the chain. It does not depend on the popup: if the handle
    // is empty by then, just the closing is skipped and the level still starts again.
    levelpopups::RunLevelChain("pause_replay", [self] {
        GameManager::QuitCurrentLevel();
        levelpopups::RestartLevel();
        if (auto* p = self.Get()) {
            p->Pop();
            p->leaving_ = false;
        }
        // Set after the restart, because the pause had turned it off and the new attempt must
        // accept play.
        if (LevelManager* board = LevelManager::I()) board->IsPlaying = true;
        SoundExt::PlaySound(SoundSlot::popup_out);
    });
}

// On the first level of a run, or with no index hook set, nothing needs confirming and the choice
// is carried out directly. From index 1 up the challenge popup asks first, and then retry makes no
// difference: both buttons lead to the same question.
void PausePopup::ChallengeFlow(bool retry) {
    Pop();
    LevelManager* board = LevelManager::I();
    if (board && board->Line) board->Line->HideLine();
    const int index = ChallengeLevelIndex ? ChallengeLevelIndex() : 0;
    engine::Handle<PausePopup> self(this);
    GameRemoteConfig* remote = GameRemoteConfig::I();
    const bool advertBackToMain = remote && remote->IsShowAdsBackToMain();

    if (index <= 0) {
        if (retry) {
            // A retry asks for an advert whatever advertBackToMain says; that setting governs the
            // exits only.
            GameAds::ShowInterAds([self](bool) {
                if (auto* p = self.Get()) p->ReplayNormal();
            }, "pause_replay");
            return;
        }
        auto quit = [] {
            GameManager::QuitCurrentLevel();
            if (GameManager* manager = GameManager::I()) manager->StopGame();
            levelpopups::PushOrHome(std::string(GlobalInfo::ChallengeMenu), UIParams{UIParamList{false}});
        };
        if (advertBackToMain)
            GameAds::ShowInterAds([quit](bool) { quit(); }, "pause_quit");
        else
            quit();
        return;
    }

    // A later level of the run: the challenge popup asks whether to give the run up.
    std::map<std::string, std::any> request{{"type", kChallengeContinue}, {"levelIndex", index}};
    // The "level" entry is present only when there is a board, so a reader of the request has to
    // cope without it.
    if (board) request.emplace("level", board->Level);
    // Only kChallengeResultClose gives the run up; every other result turns the board on again.
    // The pause popup is already closed, so this callback decides how the level goes on.
    std::function<void(int)> onResult = [advertBackToMain](int result) {
        if (result != kChallengeResultClose) {
            if (LevelManager* b = LevelManager::I()) b->IsPlaying = true;
            return;
        }
        auto giveUp = [] {
            GameManager::QuitCurrentLevel();
            // An optional hook, told of the lost run after the quit and before the game stops. The
            // menu then opens with true, where the exit from a first level passes false.
            if (WeekdaysChallengeFail) WeekdaysChallengeFail();
            if (GameManager* manager = GameManager::I()) manager->StopGame();
            levelpopups::PushOrHome(std::string(GlobalInfo::ChallengeMenu), UIParams{UIParamList{true}});
        };
        if (advertBackToMain)
            GameAds::ShowInterAds([giveUp](bool) { giveUp(); }, "pause_quit");
        else
            giveUp();
    };
    if (CanvasManager::Push(std::string(GlobalInfo::ChallengePopup), UIParams{UIParamList{request, onResult}})) return;
    // Nobody can confirm giving the run up: play on rather than lose it.
    engine::Log::Warning("pause: the challenge popup did not open; the level goes on");
    if (board) board->IsPlaying = true;
}

// ---- template -----------------------------------------------------------------------------------

namespace {

// DrawSwitch looks the children up by the names "Icon" and "Off"; renamed here alone, they would
// no longer be redrawn.
ButtonToggle* AddSwitch(GameObject* parent, std::string name, const char* icon, Vec2 pos) {
    auto* plate = kit::AddImage(parent, std::move(name), "button_blue", {0.5f, 1}, pos, {170, 170},
                                engine::ui::ImageType::Sliced);
    // The plate itself has to catch the touches for the toggle added to it below.
    plate->SetRaycastTarget(true);
    GameObject* g = plate->gameObject();
    kit::AddImage(g, "Icon", icon, {0.5f, 0.5f}, {0, 8}, {100, 100})->SetPreserveAspect(true);
    kit::AddImage(g, "Off", "icon_close", {0.5f, 0.5f}, {40, -30}, {64, 64})->gameObject()->SetActive(false);
    auto* toggle = g->AddComponent<ButtonToggle>();
    toggle->spriteOn = engine::Art::Sprite("button_blue");
    toggle->spriteOff = engine::Art::Sprite("button_grey");
    return toggle;
}

engine::ui::Button* AddWideButton(GameObject* panel, std::string name, kit::ButtonColour colour, std::string_view term,
                                  std::string_view english, const char* icon, Vec2 pos) {
    const bool localised = engine::Localization::Has(term);
    engine::ui::Button* button =
        kit::AddButton(panel, std::move(name), colour, localised ? term : "", {0.5f, 1}, pos, {600, 150}, 58);
    GameObject* g = button->gameObject();
    if (auto* label = g->GetComponentInChildren<OutlinedText>(true)) {
        if (!localised) label->SetText(english);
        // The wide left inset leaves room for the icon added next.
        engine::ui::RectOf(label->gameObject())->Stretch({120, 26}, {-30, -10});
    }
    kit::AddImage(g, "Icon", icon, {0, 0.5f}, {40, 8}, {90, 90})->SetPreserveAspect(true);
    return button;
}

}  // namespace

GameObject* BuildPausePopup(engine::Scene& scene, GameObject* parent) {
    auto* popup = CreateMenuRoot<PausePopup>(scene, parent, "PausePopup", eUILayer::Popup);
    GameObject* root = popup->gameObject();
    kit::PopupFrame frame = kit::BuildPopupFrame(root, {860, 1000}, "");
    levelpopups::SetTitle(frame.title, "Pause_Name", "Paused");
    GameObject* panel = frame.panel;

    // The switches are built with their "on" icons whatever the settings are; Init redraws them to
    // match when the popup opens.
    popup->ButtonMusic.Reset(AddSwitch(panel, "ButtonMusic", kMusicLook.iconOn, {-220, -150}));
    popup->ButtonSound.Reset(AddSwitch(panel, "ButtonSound", kSoundLook.iconOn, {0, -150}));
    popup->ButtonVibration.Reset(AddSwitch(panel, "ButtonVibration", kVibrationLook.iconOn, {220, -150}));

    popup->ButtonResume.Reset(
        AddWideButton(panel, "ButtonResume", kit::ButtonColour::Green, "Resume_Name", "Resume", "icon_play", {0, -400}));
    popup->ButtonReplay.Reset(
        AddWideButton(panel, "ButtonReplay", kit::ButtonColour::Blue, "Replay_Name", "Replay", "icon_swap", {0, -600}));
    popup->ButtonMenu.Reset(
        AddWideButton(panel, "ButtonMenu", kit::ButtonColour::Orange, "Home_Name", "Home", "icon_home", {0, -800}));
    root->SetActive(false);
    return root;
}

// Ties each identifier to its builder. The same constants are used to open these popups, so an
// identifier changed here has to change for its callers too.
void RegisterPauseAndLosePopups() {
    RegisterMenu(GlobalInfo::UIPausePopup, BuildPausePopup);
    RegisterMenu(GlobalInfo::UIOutOfBubblesPopup, BuildOutOfBubblesPopup);
    RegisterMenu(GlobalInfo::UIGameoverPopup, BuildGameoverPopup);
    RegisterMenu(GlobalInfo::UINotifyAdsPopup, BuildNotifyAdsPopup);
}

}  // namespace game
