/*
 * Records a won level, shows its stars, score and experience bar, then leads the player on to the
 * next level, a replay or home. Init resets the state of the last showing and, when it was given
 * parameters, calls UpdateUI, which writes progress before anything is animated; the RunStar
 * coroutine then plays the result and ends by revealing the buttons. The ways out share the
 * leaving_ flag, so the first choice wins, and they pass through optional adverts and popups
 * before a level starts or home opens. Work that finishes later holds a weak handle to the popup
 * and checks it, because the popup may be gone by then.
 */
#include "gameplay/ui/popups/CompletePopup.h"

#include "state/GameConfig.h"
#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"
#include "framework/sound/SoundController.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/utility/Utility.h"
#include "framework/widgets/LocalizedText.h"
#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/PopupKit.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/flow/LevelFlow.h"
#include "gameplay/ui/popups/CompleteGiftPopup.h"
#include "meta/piggybank/PiggyBankManager.h"
#include "monetisation/ads/GameAds.h"
#include "monetisation/subscriptions/SubScriptionManager.h"
#include "services/remoteconfig/GameRemoteConfig.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>

namespace game {

using engine::GameObject;
using engine::Vec2;
using namespace engine::ui;

namespace {

// Null when the singleton does not exist, so callers test the result and skip the recording or
// payment instead of creating progress here.
GameData* PlayerData() { return GameData::IsInstanceValid() ? GameData::I() : nullptr; }
GameRemoteConfig* Remote() { return GameRemoteConfig::IsInstanceValid() ? GameRemoteConfig::I() : nullptr; }

void Show(const engine::Handle<GameObject>& h, bool on) {
    if (GameObject* g = h.Get()) g->SetActive(on);
}
void Show(const engine::Handle<Button>& h, bool on) {
    if (Button* b = h.Get()) b->gameObject()->SetActive(on);
}
void SetInteractable(const engine::Handle<Button>& h, bool on) {
    if (Button* b = h.Get()) b->SetInteractable(on);
}

// See the gift popup: a rewarded request that cannot be shown never answers.
bool RewardWillAnswer() {
    // Offline is treated as a request that does answer, so the caller leaves its button off and
    // waits for the callback.
    if (!Utility::HasInternet()) return true;
    return GameAds::IsRewardAvailable({}, {}, false) && !GameAds::IsFullscreenAdShowing();
}

// Without a remote config the threshold is 0, which any level number reaches, so this test alone
// then never holds an advert back.
int AdsInterStart() {
    GameRemoteConfig* remote = Remote();
    return remote ? remote->GetAdsInterStart() : 0;
}

}  // namespace

// One set of hooks shared by all instances of the popup and created on first use. A hook may be
// empty, so it has to be tested before it is called.
CompletePopup::Links& CompletePopup::GetLinks() {
    static Links links;
    return links;
}

// ---- rules -------------------------------------------------------------------------------------

float CompletePopup::ExpAfterLevel(int levelIndex) {
    // A negative index stands for no level, and gives an empty bar.
    if (levelIndex < 0) return 0;
    // The first four levels fill one bar in quarters: index 0 gives 0.25, index 3 gives 1.0.
    if (levelIndex <= 3) return static_cast<float>(levelIndex % 4 + 1) * 0.25f;
    // From index 4 a bar takes eight levels: index 4 gives 0.125, index 11 gives (7 % 8 + 1) *
    // 0.125 = 1.0, and index 12 starts again at 0.125. Eighths and quarters are exact in a float,
    // so a full bar compares equal to 1.0 in ShowButtons.
    return static_cast<float>((levelIndex - 4) % 8 + 1) * 0.125f;
}

// Has to change size at the same index as ExpAfterLevel, or the bar would start its animation from
// the wrong place.
float CompletePopup::ExpStep(int levelIndex) { return levelIndex <= 3 ? 0.25f : 0.125f; }

// Takes the highest level played, as read after the win was recorded. Values that are not listed,
// such as 5, have no step and are not tracked.
std::optional<GameTracking::eTutorialStep> CompletePopup::TutorialStepFor(int m) {
    using S = GameTracking::eTutorialStep;
    switch (m) {
        case 1: return S::NextLevel2;
        case 2: return S::NextLevel3;
        case 3: return S::NextLevel4;
        case 4: return S::NextLevel5;
        case 6: return S::NextLevel7;
        case 12: return S::NextLevel13;
        case 19: return S::NextLevel20;
        default: return std::nullopt;
    }
}

// Exact equality makes the gift fall on a single level. With levelUnlock 10 a booster is given on
// winning index 9, but Rainbow and Thunder under the new UI on index 8, one win earlier.
bool CompletePopup::GivesBoosterGift(int boosterType, int levelUnlock, int wonLevelIndex, bool newBoosterUI) {
    const bool early = newBoosterUI && (boosterType == static_cast<int>(BoosterType::Rainbow) ||
                                        boosterType == static_cast<int>(BoosterType::Thunder));
    return levelUnlock == wonLevelIndex + (early ? 2 : 1);
}

std::string CompletePopup::FormatScore(int score) { return Utility::GroupThousands(score); }

// ---- lifecycle -----------------------------------------------------------------------------

void CompletePopup::Awake() {
    // Each handler is added with this as its owner, which is the key OnDestroy uses to take it off
    // again. Both next buttons lead to the same Next, since they belong to different button
    // groups.
    if (auto* b = ButtonQuit.Get()) b->OnClick().Add([this] { Quit(); }, this);
    if (auto* b = ButtonReplay.Get()) b->OnClick().Add([this] { Replay(); }, this);
    if (auto* b = ButtonNext.Get()) b->OnClick().Add([this] { Next(); }, this);
    if (auto* b = ButtonNext2.Get()) b->OnClick().Add([this] { Next(); }, this);
    if (auto* b = ButtonWatchAds.Get()) b->OnClick().Add([this] { OnButtonWatchAdsClicked(); }, this);
    if (auto* b = ClaimRewardButton.Get()) b->OnClick().Add([this] { ClaimReward(); }, this);
    // The result panel steps aside for the gift and comes back once the gift is claimed.
    CanvasManager::EventOnMenuPopped.Add(
        [this](BaseUIMenu* menu) {
            // The event reports the closing of other menus too, so the identifier is checked, and
            // IsOpen keeps a closed result popup from switching its panel back on.
            if (menu && menu->UIIdentifier == GlobalInfo::UICompleteRewardPopup && IsOpen()) Show(Box, true);
        },
        this);
}

// EventOnMenuPopped is static and outlives the popup, so a handler left there would be called with
// a dangling this.
void CompletePopup::OnDestroy() {
    for (auto* h : {&ButtonQuit, &ButtonReplay, &ButtonNext, &ButtonNext2, &ButtonWatchAds, &ClaimRewardButton})
        if (auto* b = h->Get()) b->OnClick().RemoveOwner(this);
    CanvasManager::EventOnMenuPopped.RemoveOwner(this);
}

// Runs for each showing of the same object, so whatever the previous showing left behind has to be
// reset here: the leave flag, the pending advert, disabled buttons and the advert exemption.
void CompletePopup::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    ++serial_;
    leaving_ = false;
    advertPending_ = false;
    buttonsShown_ = false;
    for (auto* h : {&ButtonNext, &ButtonNext2, &ButtonWatchAds, &ClaimRewardButton, &ButtonQuit, &ButtonReplay})
        SetInteractable(*h, true);
    if (auto& bank = GetLinks().bankQuestCount) bank();
    noFullAds = false;
    // A star run left from the previous showing would otherwise go on and reveal buttons in the
    // middle of the new one.
    starRun_.Stop();
    Show(Group1, false);
    Show(Group2, false);
    Show(Group3, false);
    Show(ButtonReplay, false);
    Show(ButtonQuit, false);
    // Without parameters the popup is only reset: nothing is recorded, and no star run starts to
    // bring up the buttons.
    if (initParams) UpdateUI();
}

// ---- recording the result --------------------------------------------------------------------

void CompletePopup::UpdateUI() {
    // Saves the result first and animates afterwards, so leaving during the animation loses no
    // progress. Special levels turn off early, before any normal progress is touched.
    LevelManager* board = LevelManager::I();
    levelIndex_ = board ? board->LevelIndex : GameManager::RequestedLevelIndex;
    LevelFlow* flow = GameManager::CurrentLevelFlow();
    // A win recorded by the flow takes precedence. Otherwise the score is read live from the level
    // and the stars are worked out from it, or are 0 when there is no board to give the star
    // thresholds.
    if (flow && flow->LastResult() == LevelFlow::Result::Won) {
        score_ = flow->RecordedScore();
        stars_ = flow->NumStars();
    } else {
        score_ = LevelManager::Score();
        stars_ = board ? LevelFlow::StarsFor(score_, board->StarScore) : 0;
    }
    // RunStar uses this count to index the star slots and the three star sounds, so it must not go
    // above 3.
    stars_ = std::clamp(stars_, 0, 3);

    if (auto* t = TextScore.Get()) t->SetText(FormatScore(score_));
    Show(Box, true);
    Show(Group1, false);
    Show(Group2, false);
    Show(ButtonReplay, false);
    Show(ButtonQuit, false);

    // Read from the static mode while it is still set: ShowButtons puts it back to Normal, after
    // which special_ is what remembers the kind of level.
    special_ = LevelManager::PlayingMode == PlayingMode::SpecialLevel;
    Show(TextSpecialLevelName, special_);
    Show(Group3, special_);
    if (auto* t = TextLevelName.Get()) t->gameObject()->SetActive(!special_);
    if (special_) {
        // A special level records nothing here: the flow has already switched it on.
        Show(Progress, false);
        Show(ObjNewHighScore, false);
        starRun_ = StartCoroutine(RunStar());
        return;
    }

    GameManager::IsFirstPlay = false;
    isNewUnlock = false;
    GameData* data = PlayerData();
    const Links& links = GetLinks();
    bool changed = false;
    // The popup goes on without progress data: score and stars are still shown, and each recording
    // step below is skipped by its own null test.
    if (!data) engine::Log::Error("complete popup: no player progress to record level {} in", levelIndex_ + 1);

    // The changed flag gathers the results of these updates so that one Save further down covers
    // them together.
    if (data && data->UpdateLevelStar(levelIndex_, stars_)) {
        if (links.levelMapChanged) links.levelMapChanged();
        changed = true;
    }
    // True marks a level completed for the first time. The rewards, experience and chest progress
    // in this branch depend on it, so a replay does not earn them again.
    if (data && data->UnlockNextLevel(levelIndex_)) {
        isNewUnlock = true;
        GameRemoteConfig* remote = Remote();
        const bool newUi = remote && remote->NewBoosterUI();
        for (const BoosterConfigItem& item : GameConfig::Values().BoosterConfig.Boosters)
            if (GivesBoosterGift(static_cast<int>(item.Type), item.LevelUnlock, levelIndex_, newUi))
                data->AddBooster(item.Type, 2);
        Show(Progress, true);
        if (links.levelMapChanged) links.levelMapChanged();
        data->SetLastLevelPlayed(levelIndex_ + 1);
        // Set from the level index, not added to the old value, so the bar always agrees with the
        // level just won: after index 5 it is 0.25.
        data->SetExp(ExpAfterLevel(levelIndex_));
        data->AddLevelChestProgress();
        data->AddStarChestProgress(stars_);

        // Read after SetLastLevelPlayed above, so both values include this win. When they differ,
        // the player is not at the front of their progress and no tutorial step is sent.
        const int m = data->MaxLevelPlayed();
        const int p = data->LastLevelPlayed();
        if (m == p) {
            // The flag is stored with the progress, which keeps the end of the tutorial from being
            // tracked twice. The Save below writes it, because this branch sets changed.
            if (m == 3 && !data->Data.IsTrackEndTutorialLevel3) {
                data->Data.IsTrackEndTutorialLevel3 = true;
                GameTracking::TrackingCompleteTutorial();
            }
            if (std::optional<GameTracking::eTutorialStep> step = TutorialStepFor(m))
                GameTracking::TrackingTutorialStep(*step);
        }
        changed = true;
    } else {
        Show(Progress, true);
    }

    // Must come before the Save test: it updates the stored score and its result also decides
    // whether the high score badge shows.
    const bool best = data && data->UpdateLevelScore(levelIndex_, score_);
    Show(ObjNewHighScore, best);
    if (data && (best || changed)) data->Save();

    SoundExt::PlaySound(SoundSlot::popup_in);
    if (auto* t = TextLevelName.Get()) t->SetParameterValue(GlobalInfo::ParamLevel, fmt::format("{}", levelIndex_ + 1));

    if (Image* bar = ImgProgressBar.Get()) {
        // A fill still running from an earlier showing would overwrite the start value set below.
        engine::Tweens::Kill(bar->gameObject());
        const float exp = data ? data->Exp() : 0.0f;
        // Starts the bar one step short so that RunStar can fill it up to the new value. After a
        // first win of index 5 the stored value is 0.25 and the bar starts at 0.25 - 0.125 =
        // 0.125.
        bar->SetFillAmount(exp - ExpStep(levelIndex_));
    }
    starRun_ = StartCoroutine(RunStar());

    if constexpr (GameManager::UseBubbleServer) {
        if (links.postScore && data) {
            // Posts the stars held in the progress, not those of this run, and falls back to 0
            // when the index lies outside the stored levels.
            const int stored = levelIndex_ >= 0 && static_cast<std::size_t>(levelIndex_) < data->Data.Levels.size()
                                   ? data->Data.Levels[static_cast<std::size_t>(levelIndex_)].Stars
                                   : 0;
            // The callback captures nothing and looks the hook up again when it runs, so it does
            // not depend on the popup still being there.
            links.postScore(stored, [] {
                if (auto& backup = GetLinks().postProfileBackup) backup();
            });
        } else {
            engine::Log::Info("complete popup: no game server to post the score of level {} to", levelIndex_ + 1);
        }
    }
}

// Runs as a coroutine over several frames; Init stops it when the popup is shown again. The
// buttons come last, so the player cannot leave through them before the stars and the bar are
// done.
engine::Task CompletePopup::RunStar() {
    for (auto& star : Stars)
        if (Animator* a = star.Get()) a->Play("Star Off");
    co_await engine::WaitSeconds(kStarsDelay);
    static constexpr SoundSlot kStarSounds[] = {SoundSlot::clear_star1, SoundSlot::clear_star2, SoundSlot::clear_star3};
    // With stars_ at 2 the first two slots light up with their own sounds, one kStarStep apart.
    // With 0 the loop is skipped and the buttons follow straight after the first delay.
    for (int i = 0; i < stars_; ++i) {
        if (Animator* a = Stars[static_cast<std::size_t>(i)].Get()) a->Play("Star On");
        SoundExt::PlaySound(kStarSounds[i]);
        co_await engine::WaitSeconds(kStarStep);
    }
    // Looked up only after the waits, so no pointer to the progress is held across them.
    GameData* data = PlayerData();
    if (isNewUnlock && !special_) {
        SoundExt::PlaySound(SoundSlot::play_progress);
        const float exp = data ? data->Exp() : 0.0f;
        if (Image* bar = ImgProgressBar.Get()) {
            FillTo(bar, exp, kBarSeconds);
            co_await engine::WaitSeconds(kBarSeconds);
            // The wait and the tween may not end on the same frame, so the tween is stopped and
            // the exact value set by hand.
            engine::Tweens::Kill(bar->gameObject());
            bar->SetFillAmount(exp);
        }
    }
    ShowButtons();
    // Happens once per player, because IsFirstDaily is cleared here. It needs its own Save, as
    // UpdateUI saved before this coroutine reached this point.
    if (LevelManager* board = LevelManager::I(); board && data && board->LevelView() >= 5 && data->Data.IsFirstDaily) {
        data->Data.IsFirstDaily = false;
        data->Data.IsDailyBonusReady = true;
        data->Save();
    }
}

// Chooses which button group the result offers. The three groups sit in the same place on the
// panel, so showing one means hiding the other.
void CompletePopup::ShowButtons() {
    buttonsShown_ = true;
    // The claim button of a special level has been visible since UpdateUI, so the only thing left
    // is to return the static mode to normal play.
    if (special_) {
        LevelManager::PlayingMode = PlayingMode::Normal;
        return;
    }
    Show(ButtonReplay, true);
    Show(ButtonQuit, true);
    GameData* data = PlayerData();
    const int view = levelIndex_ + 1;
    // Only the completion that filled the bar opens the gift: a replay while the stored bar is
    // still full must not pay it again.
    if (data && data->Exp() >= 1.0f && isNewUnlock) {
        // Hides the whole panel, yet Group1 is still switched on below so that the next button is
        // ready when the panel returns after the gift.
        DelayShowGift();
        Show(Group1, true);
        Show(Group2, false);
    } else if (view >= 13 && levelIndex_ % 4 == 0) {
        // The advert offer comes on every fourth level from level 13: indices 12, 16 and 20, which
        // are levels 13, 17 and 21. It never meets a bar-filling level, since those are indices 3,
        // 11, 19 and so on.
        Show(Group2, true);
        Show(Group1, false);
    } else {
        Show(Group1, true);
        Show(Group2, false);
    }
    if (auto& att = GetLinks().attCheck) att(engine::ui::RectOf(gameObject()));
}

void CompletePopup::DelayShowGift() {
    Show(Box, false);
    engine::Handle<CompletePopup> self(this);
    // Declared as std::function<void(bool)> and not as a bare lambda because the gift popup
    // expects its second parameter to have exactly that type. A claim with an advert spares the
    // player the full-screen advert on the way out.
    std::function<void(bool)> onClaimed = [self](bool withAdvert) {
        if (CompletePopup* p = self.Get()) p->noFullAds = withAdvert;
    };
    BaseUIMenu* gift = CanvasManager::Push(std::string(GlobalInfo::UICompleteRewardPopup),
                                           UIParams{UIParamList{kGiftCoins, onClaimed}});
    // The panel was hidden before the push, and with no gift to close, the handler from Awake
    // would never bring it back.
    if (!gift) {
        engine::Log::Warning("complete popup: the completion gift could not open");
        Show(Box, true);
        return;
    }
    // Reached only when the gift did open, so a failed push does not mark the level as rewarded.
    if (GameData* data = PlayerData()) data->SetLevelRewarded(levelIndex_);
}

// ---- ways out ------------------------------------------------------------------------------

bool CompletePopup::TakeLeave() {
    // Gate for Next, Replay, Quit and ClaimReward: the first call gets true and later ones false,
    // until Init clears the flag. RunQuit does not ask, because its callers have already passed
    // the gate.
    if (leaving_) return false;
    leaving_ = true;
    SetInteractable(ButtonNext, false);
    SetInteractable(ButtonNext2, false);
    return true;
}

void CompletePopup::CloseSelf() {
    // The ways out can reach this more than once, for example from RunChain and again from its
    // continuation; the test turns the second call into nothing.
    if (IsOpen()) Pop();
}

// Shows the popups that come between levels and runs the continuation after them. On the two
// fallback paths the popup closes first and the continuation runs at once.
void CompletePopup::RunChain(std::string_view type, std::function<void()> continuation) {
    GlobalInfo* info = GlobalInfo::I();
    if (!info) {
        CloseSelf();
        continuation();
        return;
    }
    // The chain's last popup carries the continuation; if it cannot open, nothing would ever
    // run it and the player would be left on an empty screen.
    const std::vector<std::string_view> chain = info->PopupChainFor(type);
    if (!chain.empty() && !engine::Templates::Has(MenuPath(chain.back()))) {
        engine::Log::Warning("complete popup: {} cannot open; going on without the popups between levels",
                             chain.back());
        CloseSelf();
        continuation();
        return;
    }
    info->ShowPopupStepByStepInGame(type, std::move(continuation));
}

void CompletePopup::Next() {
    if (!TakeLeave()) return;
    const Links& links = GetLinks();
    // The hook can send the player home in place of the next level. It is asked after TakeLeave,
    // so a second press cannot ask it again.
    if (links.forceBackHome && links.forceBackHome()) {
        RunQuit();
        return;
    }
    SoundExt::PlaySound(SoundSlot::common_button);
    const int view = levelIndex_ + 1;
    GameRemoteConfig* remote = Remote();
    PiggyBankManager* piggy = PiggyBankManager::IsInstanceValid() ? PiggyBankManager::I() : nullptr;
    // Due on the level just before the configured one: with a setting of 10, view must be 9. The
    // null tests come first, so the config is read only when the manager exists.
    const bool piggyDue = remote && remote->StatusPiggyBank() && piggy &&
                          view == piggy->piggyBankConfig.OnlevelEnablePiggyBank - 1 &&
                          piggy->GetStatusShowPiggyBankPopup();
    if (piggyDue) {
        // The home screen offers the piggy bank before the next level.
        RunQuit();
        return;
    }
    RunNext();
}

void CompletePopup::RunNext() {
    engine::Handle<CompletePopup> self(this);
    const int next = levelIndex_ + 1;
    std::function<void()> continuation = [self, next] {
        // Past the last level there is nothing to start, so a notice is pushed with going home as
        // its action. If the notice cannot open, that action is run directly.
        if (next > kLastLevelIndex) {
            std::function<void()> quit = [self] {
                if (CompletePopup* p = self.Get()) p->RunQuit();
            };
            if (!CanvasManager::Push(std::string(GlobalInfo::UIComingSoonPopup), UIParams{UIParamList{quit}})) quit();
            return;
        }
        // Next closes the popup before the new level starts, while Replay closes it afterwards,
        // through afterStart.
        if (CompletePopup* p = self.Get()) p->CloseSelf();
        StartLevelAgain(next);
    };
    const int view = levelIndex_ + 1;
    const auto& ignore = GameConfig::LevelIgnoreAds;
    const bool ignored = std::find(ignore.begin(), ignore.end(), view) != ignore.end();
    // The ignore list holds level numbers counted from 1, which is why view is looked up and not
    // the index. An advert already watched in this showing (noFullAds) also rules out this one.
    RunChainAfterAdvert(!ignored && !noFullAds && view >= AdsInterStart(), "win_next", std::move(continuation));
}

void CompletePopup::Replay() {
    if (!TakeLeave()) return;
    const Links& links = GetLinks();
    if (links.forceBackHome && links.forceBackHome()) {
        RunQuit();
        return;
    }
    SoundExt::PlaySound(SoundSlot::common_button);
    engine::Handle<CompletePopup> self(this);
    const int index = levelIndex_;
    std::function<void()> continuation = [self, index] {
        StartLevelAgain(index, [self] {
            if (CompletePopup* p = self.Get()) p->CloseSelf();
        });
    };
    // Compares the level number, not the index: with a threshold of 5, replaying index 4 shows an
    // advert and index 3 does not.
    RunChainAfterAdvert(!noFullAds && levelIndex_ + 1 >= AdsInterStart(), "win_replay", std::move(continuation));
}

// Static, so it still works when the popup is gone. The old game is stopped first, and the
// requested index is in place before StartGame is called.
void CompletePopup::StartLevelAgain(int index, const std::function<void()>& afterStart) {
    GameManager* gm = GameManager::I();
    if (gm) gm->StopGame();
    GameManager::RequestedLevelIndex = index;
    if (gm)
        gm->StartGame();
    else
        engine::Log::Error("complete popup: no game manager to start level {}", index + 1);
    if (afterStart) afterStart();
    // The board is fetched after StartGame, not before, so the flag goes to the instance that
    // exists then.
    if (LevelManager* board = LevelManager::I()) board->IsPlaying = true;
    SoundExt::PlaySound(SoundSlot::popup_out);
}

void CompletePopup::RunChainAfterAdvert(bool showAdvert, std::string_view type, std::function<void()> continuation) {
    if (!showAdvert) {
        RunChain(type, std::move(continuation));
        return;
    }
    engine::Handle<CompletePopup> self(this);
    // The chain follows whatever result the advert reports. The type is kept as a view until then,
    // so callers must pass text that outlives the advert; both pass literals.
    GameAds::ShowInterAds(
        [self, type, continuation = std::move(continuation)](bool) {
            if (CompletePopup* p = self.Get()) p->RunChain(type, continuation);
        },
        type);
}

void CompletePopup::Quit() {
    if (!TakeLeave()) return;
    RunQuit();
}

void CompletePopup::RunQuit() {
    SoundExt::PlaySound(SoundSlot::common_button);
    engine::Handle<CompletePopup> self(this);
    // Going home does not depend on the popup: if it has gone while an advert ran, only the
    // closing is left out.
    auto home = [self] {
        if (CompletePopup* p = self.Get()) p->CloseSelf();
        GameManager::LeaveLevelForHome();
    };
    GlobalInfo* info = GlobalInfo::IsInstanceValid() ? GlobalInfo::I() : nullptr;
    SubScriptionManager* sub = SubScriptionManager::IsInstanceValid() ? SubScriptionManager::I() : nullptr;
    GameRemoteConfig* remote = Remote();
    // Any one of these is enough to go home directly. With no remote config the advert is skipped,
    // unlike in AdsInterStart, where a missing config lowers the threshold.
    const bool skipAdvert = (info && !info->IsStatusBanerAndAdsInter) || (sub && sub->GetRemoveAds()) || noFullAds ||
                            !remote || !remote->IsShowAdsBackToMain();
    if (skipAdvert) {
        home();
        return;
    }
    GameAds::ShowInterAds([home](bool) { home(); }, "win_quit");
}

// ---- coins -------------------------------------------------------------------------------

void CompletePopup::FlyCoins(std::function<void()> onFirstCoin) {
    // Copies of the action share this flag, so it runs once however many coins report their
    // arrival or whichever copy is called.
    auto once = std::make_shared<bool>(false);
    std::function<void()> run = [once, onFirstCoin = std::move(onFirstCoin)] {
        if (*once) return;
        *once = true;
        onFirstCoin();
    };
    const Vec2 from = ButtonWatchAds.Get() ? ButtonWatchAds.Get()->transform().Position() : transform().Position();
    if (!CanvasManager::Push(std::string(GlobalInfo::UICoinFlyPopup), UIParams{UIParamList{from, run}})) {
        engine::Log::Info("complete popup: no coin effect; paying at once");
        // Without the effect no coin would ever arrive, so the payment and the step after it are
        // made here.
        run();
    }
}

void CompletePopup::OnButtonWatchAdsClicked() {
    if (leaving_ || advertPending_) return;
    Button* button = ButtonWatchAds.Get();
    if (button && !button->Interactable()) return;
    // Judged before the request is made, since the request itself can change what is available or
    // showing.
    const bool willAnswer = RewardWillAnswer();
    advertPending_ = true;
    SetInteractable(ButtonWatchAds, false);
    // Shared with the callback, which may run during the call, long after it, or more than once.
    // The first to set it settles the request.
    auto answered = std::make_shared<bool>(false);
    engine::Handle<CompletePopup> self(this);
    GameAds::ShowReward(
        [self, answered](bool rewarded) {
            if (*answered) return;
            *answered = true;
            CompletePopup* p = self.Get();
            if (!p) return;
            p->advertPending_ = false;
            if (!rewarded) {
                SetInteractable(p->ButtonWatchAds, true);
                return;
            }
            // One advert reward per showing: the button stays off.
            p->noFullAds = true;
            p->FlyCoins([self] {
                SoundExt::PlaySound(SoundSlot::common_getcoin);
                // Paid before the popup is looked up, so the coins are granted even if it has been
                // destroyed while they were flying.
                if (GameData* data = PlayerData()) data->CoinEarn(kWatchAdsCoins, GameData::CoinReason::AdsWin);
                CompletePopup* q = self.Get();
                if (!q) return;
                q->noFullAds = true;
                // Goes on to the next level by itself. If the player has pressed another way out
                // in the meantime, TakeLeave makes this call do nothing.
                if (q->IsOpen()) q->Next();
            });
        },
        kAdsLocation, "", true);
    // Nothing came back during the call and no answer is expected, so the press is undone and the
    // offer can be tried again. Marking it answered makes a late callback return without paying.
    if (!*answered && !willAnswer) {
        *answered = true;
        advertPending_ = false;
        SetInteractable(ButtonWatchAds, true);
    }
}

void CompletePopup::ClaimReward() {
    // The claim leads home only: running Next as well would start the next level and go home
    // at the same time.
    if (!TakeLeave()) return;
    SoundExt::PlaySound(SoundSlot::common_button);
    SetInteractable(ClaimRewardButton, false);
    engine::Handle<CompletePopup> self(this);
    const int index = levelIndex_;
    // The index is copied because the payment happens later, when the popup and its fields may no
    // longer exist.
    FlyCoins([self, index] {
        const auto& entries = GameConfig::Values().specialLevelConfig.Data;
        auto it = std::find_if(entries.begin(), entries.end(),
                               [index](const SpecialLevelConfigItem& e) { return e.Level == index; });
        SoundExt::PlaySound(SoundSlot::common_getcoin);
        // A level without an entry pays nothing, but the player is still taken home below.
        if (it == entries.end())
            engine::Log::Warning("complete popup: special level {} has no reward configured", index);
        else if (GameData* data = PlayerData())
            data->CoinEarn(it->RewardCoinValue, GameData::CoinReason::SpecialLevelReward);
        if (CompletePopup* p = self.Get())
            p->RunQuit();
        else
            GameManager::LeaveLevelForHome();
    });
}

// ---- template ------------------------------------------------------------------------------

namespace {

// A star slot: the empty star, and the full one that pops in over it.
Animator* AddStar(GameObject* panel, Vec2 pos, float size) {
    // Leaves the full star at scale 0 over the empty one. The two states RunStar plays by name are
    // added here, so a renamed state must be changed in both places.
    GameObject* slot = kit::Node(panel, "Star", {0.5f, 0.5f}, pos, {size, size});
    kit::AddImage(slot, "Off", "star_empty", {0.5f, 0.5f}, {0, 0}, {size, size})->SetPreserveAspect(true);
    Image* on = kit::AddImage(slot, "On", "star_full", {0.5f, 0.5f}, {0, 0}, {size, size});
    on->SetPreserveAspect(true);
    on->gameObject()->transform().SetLocalScale(0.0f);
    auto* animator = slot->AddComponent<Animator>();
    animator->SetUnscaledTime(true);
    // The state functions live on in the animator and run later, so they hold a handle and check
    // it instead of keeping a raw pointer.
    engine::Handle<GameObject> full(on->gameObject());
    animator->AddState("Star Off", [full](GameObject*) {
        auto seq = engine::Sequence::Create();
        if (GameObject* g = full.Get()) g->transform().SetLocalScale(0.0f);
        seq.AppendInterval(0.01f);
        return seq;
    });
    animator->AddState("Star On", [full](GameObject*) {
        auto seq = engine::Sequence::Create();
        GameObject* g = full.Get();
        if (!g) return seq;
        g->transform().SetLocalScale(0.0f);
        // Overshoots to 1.25 and then settles at 1.0, taking 0.22 + 0.12 = 0.34 seconds in all.
        seq.Append(engine::Tweens::Scale(g, 1.25f, 0.22f).SetEase(engine::Ease::OutBack));
        seq.Append(engine::Tweens::Scale(g, 1.0f, 0.12f));
        return seq;
    });
    return animator;
}

OutlinedText* ButtonLabel(Button* button) {
    return button ? button->gameObject()->GetComponentInChildren<OutlinedText>(true) : nullptr;
}

// Builds the objects and stores handles to them in the popup; the code above reaches its parts
// only through those handles and tests them first.
GameObject* BuildCompletePopup(engine::Scene& scene, GameObject* parent) {
    auto* popup = CreateMenuRoot<CompletePopup>(scene, parent, "CompletePopup", eUILayer::Popup);
    GameObject* root = popup->gameObject();
    kit::PopupFrame frame = kit::BuildPopupFrame(root, {940, 1200}, "LevelComplete_Name");
    GameObject* panel = frame.panel;
    popup->Box.Reset(panel);

    GameObject* levelArea = kit::Node(panel, "LevelName", {0.5f, 0.5f}, {0, 470}, {640, 90});
    OutlinedText* level = kit::AddLabel(levelArea, "Level_Name", "", 62, engine::Color::White(),
                                        engine::Color::Hex(0xF2F6FF), kit::kNavy, 5);
    popup->TextLevelName.Reset(level->gameObject()->GetComponent<LocalizedText>());
    GameObject* specialArea = kit::Node(panel, "SpecialLevelName", {0.5f, 0.5f}, {0, 470}, {640, 90});
    kit::AddLabel(specialArea, "SpecialLevel_Name", "", 62, engine::Color::Hex(0xFFF3B0), engine::Color::Hex(0xFFB92E),
                  kit::kNavy, 5);
    popup->TextSpecialLevelName.Reset(specialArea);
    specialArea->SetActive(false);

    popup->Stars[0].Reset(AddStar(panel, {-240, 290}, 190));
    popup->Stars[1].Reset(AddStar(panel, {0, 340}, 250));
    popup->Stars[2].Reset(AddStar(panel, {240, 290}, 190));

    GameObject* scoreArea = kit::Node(panel, "Score", {0.5f, 0.5f}, {0, 140}, {600, 120});
    popup->TextScore.Reset(kit::AddLabel(scoreArea, "", "0", 96, engine::Color::Hex(0xFFF3B0),
                                         engine::Color::Hex(0xFFB92E), kit::kNavy, 7));
    GameObject* best = kit::Node(panel, "NewHighScore", {0.5f, 0.5f}, {300, 200}, {230, 96});
    kit::AddImage(best, "Badge", "badge", {0.5f, 0.5f}, {0, 0}, {230, 96}, ImageType::Sliced);
    GameObject* bestText = kit::Node(best, "Text", {0.5f, 0.5f}, {0, 4}, {200, 80});
    kit::AddLabel(bestText, "NewBest_Name", "", 40, engine::Color::White(), engine::Color::Hex(0xFFE6EC),
                  kit::kRibbonInk, 4);
    best->transform().SetLocalRotation(-12);
    popup->ObjNewHighScore.Reset(best);

    GameObject* progress = kit::Node(panel, "Progress", {0.5f, 0.5f}, {-30, 10}, {700, 64});
    kit::AddImage(progress, "Back", "bar_bg", {0.5f, 0.5f}, {0, 0}, {700, 64}, ImageType::Sliced);
    Image* fill = kit::AddImage(progress, "Fill", "bar_fill", {0, 0.5f}, {8, 0}, {684, 46}, ImageType::Filled);
    fill->SetFillMethod(FillMethod::Horizontal);
    fill->SetFillAmount(0);
    popup->ImgProgressBar.Reset(fill);
    kit::AddImage(progress, "Gift", "gift", {1, 0.5f}, {70, 6}, {130, 130})->SetPreserveAspect(true);
    popup->Progress.Reset(progress);

    GameObject* group1 = kit::Node(panel, "Group1", {0.5f, 0.5f}, {0, -190}, {900, 180});
    popup->ButtonNext.Reset(
        kit::AddButton(group1, "ButtonNext", kit::ButtonColour::Green, "Next_Name", {0.5f, 0.5f}, {0, 0}, {540, 170}, 68));
    popup->Group1.Reset(group1);

    GameObject* group2 = kit::Node(panel, "Group2", {0.5f, 0.5f}, {0, -190}, {900, 180});
    Button* watch = kit::AddButton(group2, "ButtonWatchAds", kit::ButtonColour::Orange, "", {0.5f, 0.5f}, {-215, 0},
                                   {410, 170}, 64);
    // The text is a number and not a localised name, so it follows kWatchAdsCoins. The large left
    // inset makes room for the video and coin icons added next.
    if (OutlinedText* label = ButtonLabel(watch)) {
        label->SetText(fmt::format("+{}", CompletePopup::kWatchAdsCoins));
        RectOf(label->gameObject())->Stretch({170, 26}, {-24, -10});
    }
    kit::AddImage(watch->gameObject(), "Video", "icon_video", {0, 0.5f}, {24, 8}, {78, 78})->SetPreserveAspect(true);
    kit::AddImage(watch->gameObject(), "Coin", "coin", {0, 0.5f}, {98, 8}, {70, 70})->SetPreserveAspect(true);
    popup->ButtonWatchAds.Reset(watch);
    popup->ButtonNext2.Reset(kit::AddButton(group2, "ButtonNext2", kit::ButtonColour::Green, "Next_Name", {0.5f, 0.5f},
                                            {215, 0}, {410, 170}, 64));
    popup->Group2.Reset(group2);

    GameObject* group3 = kit::Node(panel, "Group3", {0.5f, 0.5f}, {0, -190}, {900, 180});
    popup->ClaimRewardButton.Reset(kit::AddButton(group3, "ClaimRewardButton", kit::ButtonColour::Green, "Claim_Name",
                                                  {0.5f, 0.5f}, {0, 0}, {540, 170}, 68));
    popup->Group3.Reset(group3);

    popup->ButtonQuit.Reset(kit::AddButton(panel, "ButtonQuit", kit::ButtonColour::Blue, "Home_Name", {0.5f, 0.5f},
                                           {-200, -410}, {340, 140}, 54));
    popup->ButtonReplay.Reset(kit::AddButton(panel, "ButtonReplay", kit::ButtonColour::Blue, "Replay_Name",
                                             {0.5f, 0.5f}, {200, -410}, {340, 140}, 54));

    // These parts start hidden and are switched on by UpdateUI or ShowButtons, so none of them
    // flashes up before the result is known.
    for (GameObject* g : {group1, group2, group3, best}) g->SetActive(false);
    popup->ButtonQuit.Get()->gameObject()->SetActive(false);
    popup->ButtonReplay.Get()->gameObject()->SetActive(false);
    root->SetActive(false);
    return root;
}

}  // namespace

// Has to run before a level is completed: both popups are opened by identifier, and DelayShowGift
// relies on the second one being known.
void RegisterCompletePopups() {
    RegisterMenu(GlobalInfo::UICompletePopup, BuildCompletePopup);
    RegisterMenu(GlobalInfo::UICompleteRewardPopup, BuildCompleteRewardNewPopup);
}

}  // namespace game
