// The home screen's visit: the entry sequence of every show, the routines that offer popups in
// their staggered order, the side buttons' rules and countdowns, the layout around the banner
// and the listeners by which other parts of the game refresh the screen.

#include "meta/home/MainMenu.h"

#include "framework/screens/MessageMenu.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/utility/Utility.h"
#include "framework/widgets/LocalizedText.h"
#include "framework/widgets/OutlinedText.h"
#include "meta/challenge/ChallengeHelper.h"
#include "meta/tabs/BottomPanel.h"
#include "meta/piggybank/PiggyBankManager.h"
#include "meta/quest/QuestHelper.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/purchases/GameIAP.h"
#include "monetisation/subscriptions/SubScriptionManager.h"
#include "online/AuthenManager.h"
#include "online/OnlineManager.h"
#include "services/evaluate/EvaluateUserManager.h"
#include "services/remoteconfig/GameRemoteConfig.h"
#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

#include <any>
#include <string>

namespace game {

using engine::GameObject;

namespace {

home::PercentRoll sOfferRoll;

// This accessor and the ones below give null when their manager does not exist, and callers turn
// null into a default, such as no stars, no offer or ads not removed. A routine must fetch the
// pointer again after a wait, because the manager may have gone in the meantime.
GameData* Data() { return GameData::IsInstanceValid() ? GameData::I() : nullptr; }
GlobalInfo* Info() { return GlobalInfo::IsInstanceValid() ? GlobalInfo::I() : nullptr; }
AdsManager* Ads() { return AdsManager::IsInstanceValid() ? AdsManager::I() : nullptr; }
SubScriptionManager* Sub() { return SubScriptionManager::IsInstanceValid() ? SubScriptionManager::I() : nullptr; }
GameRemoteConfig* Remote() { return GameRemoteConfig::IsInstanceValid() ? GameRemoteConfig::I() : nullptr; }
AuthenManager* Authen() { return AuthenManager::IsInstanceValid() ? AuthenManager::I() : nullptr; }
PiggyBankManager* Piggy() { return PiggyBankManager::IsInstanceValid() ? PiggyBankManager::I() : nullptr; }
EvaluateUserManager* Evaluate() { return EvaluateUserManager::IsInstanceValid() ? EvaluateUserManager::I() : nullptr; }

// Passed as the predicate to WaitUntil. The entry routines wait on it just before they push, so an
// offer does not open on top of a popup that is already up.
bool Quiet() { return !CanvasManager::IsPopupShown(); }

// The routine resumes at the end of n consecutive frames.
engine::Task EndsOfFrame(int n) {
    // The counts give the offers their order: 2 for free coins, 3 for remove-ads, 5 for the
    // challenge alert, 6 for the casino, 7 for the bundle and 8 for the daily ad offer, while the
    // piggy bank waits a single frame by itself. Two equal counts would let two offers find the
    // screen quiet in the same frame. With n = 0 the routine does not suspend here.
    for (int i = 0; i < n; ++i) co_await engine::EndOfFrame();
}

// Takes a handle to any component and switches that component's whole object. An empty handle is
// ignored, so a button the template lacks needs no test at the call.
void Show(const auto& handle, bool visible) {
    if (auto* c = handle.Get()) c->gameObject()->SetActive(visible);
}
// Reads the object's own flag, not its parents', so the answer holds even while the column or the
// screen around the button is inactive. An empty handle counts as hidden.
bool Shown(const auto& handle) {
    auto* c = handle.Get();
    return c && c->gameObject()->ActiveSelf();
}

// Counts direct children by their own active flag. A missing column counts as 0.
int ActiveChildren(const GameObject* column) {
    int n = 0;
    if (column)
        for (size_t i = 0; i < column->ChildCount(); ++i) n += column->Child(i)->ActiveSelf() ? 1 : 0;
    return n;
}

// Without an ads manager the answer is false, so the offer rules treat the player as one who still
// has ads.
bool AdsRemoved() {
    const AdsManager* ads = Ads();
    return ads && ads->IsAdsRemoved();
}

// Positive while the next free spin is still ahead, zero or negative once it is due. Missing data
// gives zero, which reads as due, but CanUseCasino is false in that case, so the spin still counts
// as locked.
TimeSpan CasinoWait() {
    const GameData* data = Data();
    return data ? data->NextCasinoTime() - Utility::GetCurrentTime() : TimeSpan{};
}

// Asks whether the settings popup's template exists at all. Both places that decide on the account
// button pass this in.
bool SettingsPopupAvailable() { return engine::Templates::Has(MenuPath(GlobalInfo::UISettingPopup)); }

}  // namespace

// An empty function is a valid argument: RollOffer tests for it and falls back to the random
// stream.
void MainMenu::SetOfferRoll(home::PercentRoll roll) { sOfferRoll = std::move(roll); }

// The upper bound 100 is exclusive, so the fallback gives 0 to 99 like the replaceable dice.
int MainMenu::RollOffer() { return sOfferRoll ? sOfferRoll() : engine::Random::Stream("home_offers").Range(0, 100); }

// ---- each show -------------------------------------------------------------------------------

void MainMenu::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    // A show while already shown (after the player's data was replaced) starts the visit afresh.
    for (engine::TaskHandle& task : entryTasks_) task.Stop();
    // Handles of routines that have finished stay in the list until this point. The countdown
    // timers and the conflict check are not in it; each has its own handle and is stopped where it
    // is restarted.
    entryTasks_.clear();
    // A routine of the visit must be started through this helper, or have its handle added to
    // entryTasks_ by hand, or the next Init cannot stop it and its offer could come twice.
    auto start = [this](engine::Task task) { entryTasks_.push_back(StartCoroutine(std::move(task))); };

    if (engine::ui::Animator* panels = Animator.Get()) panels->Play("Normal");
    WaitTime = 0;
    IsMenuShowed = true;
    CanCheckScroll = false;
    // These two flags last for one visit and let the staggered routines see what was already
    // offered. curBundleIndex is deliberately absent here, since it runs on across visits.
    isNotShowRemoveAdsPoup = false;
    isNotShowPiggyBankPoup = false;
    // The flag is cleared even on the first show, where there are no buttons to redraw yet and
    // SetUp builds the map anyway.
    if (NeedUpdate) {
        NeedUpdate = false;
        if (setUp_) UpdateLevel();
    }
    start(DelayInit());
    // Kept in a local before SetUp runs, because the one-time block at the end of Init still needs
    // the old answer.
    const bool firstShow = !setUp_;
    if (firstShow)
        SetUp();
    else
        UpdateMap();
    const GameData* data = Data();
    // With no player data the count of coin ads is taken as 0. This and the later button rules
    // come after the map update, because several of them read the MaxLevelPlayed it has just
    // recomputed.
    Show(ButtonFreeCoin, home::FreeCoinButtonShows(Utility::HasInternet(), data ? data->Data.NumCoinAds : 0));
    OnCasinoRotate();
    start(ShowPiggyBankPopup());
    start(ShowDelayRandomShowPopup(initParams));

    const bool weekend = data && data->Data.IsWeekendPackReady;
    // Must be set before the starter-pack button below, whose rule reads whether this button is
    // shown.
    Show(ButtonWeekendPack, weekend);
    if (weekend)
        if (LocalizedText* countdown = TextWeekendPackCountdown.Get())
            if (auto term = home::WeekendPackCountdownTerm(Utility::GetCurrentLocalTime().DayOfWeek()))
                countdown->SetTerm(*term);
    // Missing player data counts as not bought. The weekend button's state is read back from the
    // object itself, so the two packs are decided from what is really on screen.
    Show(ButtonStarterPack, home::StarterPackButtonShows(Shown(ButtonWeekendPack),
                                                         data && data->Data.IsStarterPackBought, MaxLevelPlayed));
    ShowQuestPopup();
    start(SetChallengePopup());
    UpdatePiggyBankMain();
    UpdateSubScriptionMain();
    start(CRShowBundlePopup());
    // Must come before CRShowDailyOfferAds is started: that routine looks at the button's state
    // first and ends at once if the button is hidden.
    UpdateDailyOfferAds();
    if (GameManager::UseSegmentAds) start(CRShowDailyOfferAds());
    UpdateButtonFB();
    if constexpr (GameManager::UseBubbleServer) {
        // A repeated Init without a hide in between would otherwise leave two conflict checks
        // running side by side.
        if (conflictCheck_.IsRunning()) StopCoroutine(conflictCheck_);
        conflictCheck_ = StartCoroutine(CRCheckConflictDataServer());
    }
    // The two fit steps count the active buttons of their column, so they belong after the rules
    // above have shown or hidden theirs.
    FitShopButton();
    FitRemoveAdsButton();
    // The columns take their new order now, so the buttons are where they show from the first tap.
    for (GameObject* column : {LeftPanel.Get(), RightPanel.Get()})
        if (column) engine::ui::RebuildLayout(column);

    // This block must run once only. The move below is relative, so a second pass would put the
    // buttons 100 units lower instead of 50.
    if (firstShow) {
        // Without a tab bar the buttons along the foot take its room (with one, the map's set-up
        // gave it its pages).
        if (!GameManager::UseBubbleServer || !bottomPanel)
            for (engine::ui::Button* b : {ButtonSetting.Get(), ButtonFocus.Get(), ButtonQuickPlay.Get()})
                if (b) {
                    engine::Transform& t = b->gameObject()->transform();
                    t.SetPosition(t.Position() - engine::Vec2{0, 50});
                }
        WireSideButtons();
    }
}

// Hides the shop button first so that it is not counted itself. The count is then of the other
// buttons alone, and the result does not depend on whether the shop was showing before.
void MainMenu::FitShopButton() {
    Show(ButtonShop, false);
    Show(ButtonShop, ActiveChildren(LeftPanel.Get()) < home::kLeftColumnRoomForShop);
}

void MainMenu::FitRemoveAdsButton() {
    // The subscription rules have already decided whether this button may show. Fitting can only
    // take it away, never bring back one they have hidden.
    if (!Shown(ButtonRemoveAds)) return;
    // Hidden for the count, for the same reason as the shop button.
    Show(ButtonRemoveAds, false);
    Show(ButtonRemoveAds, ActiveChildren(RightPanel.Get()) < home::kRightColumnRoomForRemoveAds);
}

// ---- entry routines --------------------------------------------------------------------------

engine::Task MainMenu::DelayInit() {
    // The conditions below are read after the wait, so they reflect what the player did in the
    // popup that was open. The screen is not tested again between the two pushes, so both popups
    // can be pushed in one go.
    co_await engine::WaitUntil(Quiet);
    if (const GameData* data = Data(); data && data->Data.IsDailyBonusReady)
        GameManager::Push(std::string(GlobalInfo::UIDailyBonusPopup));
    if (ForceBackToMainAndShowSub) {
        // Cleared before the subscription is looked at, so the request is used up even when the
        // player already subscribes and nothing opens. A missing subscription manager counts as no
        // subscription.
        ForceBackToMainAndShowSub = false;
        const SubScriptionManager* sub = Sub();
        if (!sub || !sub->IsHaveSubScription()) GameManager::Push(std::string(GlobalInfo::UISubScriptionPopup));
    }
}

engine::Task MainMenu::ShowPiggyBankPopup() {
    co_await engine::EndOfFrame();
    PiggyBankManager* piggy = Piggy();
    if (!piggy) co_return;
    const std::string popup(GlobalInfo::UIPiggyBankPopup);
    // The automatic show counts its shows: it is not asked while there is no popup to show.
    if (CanvasManager::IsStillToCome(popup)) {
        engine::Log::Info("home: the piggy-bank popup is still to come; no piggy offer this visit");
        co_return;
    }
    const GameRemoteConfig* remote = Remote();
    const bool switchOn = remote && remote->StatusPiggyBank();
    // MaxLevelPlayed is a zero-based index and the configured level is a number counted from 1,
    // hence the + 1. With a configured level of 20 the test first passes at index 19.
    if (MaxLevelPlayed + 1 >= piggy->piggyBankConfig.OnlevelEnablePiggyBank && piggy->GetStatusShowPiggyBankPopup() &&
        switchOn) {
        co_await engine::WaitUntil(Quiet);
        // When the push fails, the routine leaves before the event is activated and before the
        // flags are set, so the other offers of the visit are not held back by a popup that never
        // opened.
        if (!CanvasManager::Push(popup)) co_return;
        if (PiggyBankManager* p = Piggy()) p->ActiveEventPiggyBanks();
        // Makes DelayShowPopupFreeAds give up and tells the bundle choice that remove-ads has had
        // its turn. The branch below sets only the piggy flag, so remove-ads can still follow it.
        isNotShowRemoveAdsPoup = true;
        isNotShowPiggyBankPoup = true;
    } else if (piggy->IsShowPiggyBankPopup()) {
        co_await engine::WaitUntil(Quiet);
        if (CanvasManager::Push(popup)) isNotShowPiggyBankPoup = true;
    }
}

engine::Task MainMenu::ShowDelayRandomShowPopup(UIParams initParams) {
    // Arriving home in any way other than from a level makes no random offer.
    if (!home::IsReturnFromLevel(initParams)) co_return;
    const GameData* data = Data();
    const GlobalInfo* info = Info();
    const SubScriptionManager* sub = Sub();
    home::ReturnVisitFacts facts;
    // The facts are a snapshot taken at the start of the visit, before any frame passes. The popup
    // that follows is not decided again after its wait.
    facts.casinoCoolDownOver = CasinoWait().TotalSeconds() <= 0;
    facts.casinoUnlocked = CanUseCasino();
    facts.hasInternet = Utility::HasInternet();
    facts.numCoinAds = data ? data->Data.NumCoinAds : 0;
    facts.packRemoveAdsOn = info && info->IsStatusPackRemoveAds;
    facts.subscriptionRemovesAds = sub && sub->GetRemoveAds();
    facts.adsRemoved = AdsRemoved();
    facts.maxLevelPlayed = MaxLevelPlayed;
    facts.bannerAndInterOn = info && info->IsStatusBanerAndAdsInter;
    facts.regionVariant = GameIAP::MaybeChina();
    // RollOffer is handed over as a function, not as a number, so the dice are drawn inside the
    // decision.
    switch (home::DecideReturnOffer(facts, RollOffer)) {
        case home::ReturnOffer::Casino:
            co_await EndsOfFrame(6);
            co_await engine::WaitUntil(Quiet);
            GameManager::Push(std::string(GlobalInfo::UICasinoPopup));
            break;
        case home::ReturnOffer::FreeCoin:
            // Runs as a routine of its own with its own frame count. Its handle joins entryTasks_
            // so that a fresh Init stops it too.
            entryTasks_.push_back(StartCoroutine(DelayShowPopupFreeCoin()));
            break;
        case home::ReturnOffer::FreeAds:
            entryTasks_.push_back(StartCoroutine(DelayShowPopupFreeAds()));
            break;
        case home::ReturnOffer::None:
            break;
    }
}

engine::Task MainMenu::DelayShowPopupFreeCoin() {
    co_await EndsOfFrame(2);
    co_await engine::WaitUntil(Quiet);
    GameManager::Push(std::string(GlobalInfo::UIFreeCoinPopup), UIParamList{1});
}

engine::Task MainMenu::DelayShowPopupFreeAds() {
    co_await EndsOfFrame(3);
    // Tested after three frames, by which time the piggy-bank routine, which waits for one, has
    // had the chance to claim this visit.
    if (isNotShowRemoveAdsPoup) co_return;
    co_await engine::WaitUntil(Quiet);
    // The first parameter compares the level number, not the index, with 100: index 99 gives 100 >
    // 100, which is false, and index 100 gives true.
    GameManager::Push(std::string(GlobalInfo::UIRemoveAdsPopup), UIParamList{MaxLevelPlayed + 1 > 100, false});
    isNotShowRemoveAdsPoup = true;
}

engine::Task MainMenu::SetChallengePopup() {
    ChallengeHelper::Init();
    // The button starts hidden and comes back only at the end of the routine. For a new challenge
    // that is after the alert has been pushed, otherwise without any wait.
    Show(ButtonChallenge, false);
    if (!ChallengeHelper::IsShowWeekdaysChallenge() || !ChallengeHelper::isShowWeekdaysChallenge) co_return;
    if (ChallengeHelper::IsNewWeekdaysChallenge()) {
        // Called before the wait, so it takes effect even if the visit ends before the alert can
        // open.
        ChallengeHelper::ShownNewWeekdaysChallenge();
        co_await EndsOfFrame(5);
        co_await engine::WaitUntil(Quiet);
        // The alert reports back through a std::any. The pointer form of any_cast yields null for
        // another type instead of throwing, so only an int equal to 1 opens the challenge menu.
        // The function captures nothing and does not depend on this menu being alive.
        std::function<void(const std::any&)> onResult = [](const std::any& result) {
            if (const int* v = std::any_cast<int>(&result); v && *v == 1)
                CanvasManager::Push(std::string(GlobalInfo::ChallengeMenu), UIParamList{false});
        };
        CanvasManager::Push(std::string(GlobalInfo::ChallengeAlertPopup),
                            UIParamList{static_cast<int>(CHALLENGE_ALERT_TYPE::START), onResult});
    }
    Show(ButtonChallenge, true);
    // A countdown left from an earlier show would go on writing to the same text beside the new
    // one.
    challengeTimer_.Stop();
    challengeTimer_ = StartCoroutine(CoChallengeTimer(ChallengeHelper::endTimeWeekdayChallenge));
}

engine::Task MainMenu::CRShowBundlePopup() {
    const GameRemoteConfig* remote = Remote();
    if (!remote || remote->ShowPopupMainList().empty()) co_return;
    co_await EndsOfFrame(7);
    co_await engine::WaitUntil(Quiet);
    // Fetched again because the wait can last as long as the player keeps a popup open, and the
    // earlier pointer may no longer be valid.
    remote = Remote();
    if (!remote) co_return;
    const GameData* data = Data();
    const PiggyBankManager* piggy = Piggy();
    // Gathered after the waits on purpose: the piggy-bank and remove-ads routines, which start
    // sooner, may have set their flags by now, and a purchase in an open popup may have changed
    // the rest.
    home::BundleFacts facts;
    facts.weekendPackReady = data && data->Data.IsWeekendPackReady;
    facts.starterPackBought = data && data->Data.IsStarterPackBought;
    facts.adsRemoved = AdsRemoved();
    facts.removeAdsOfferedThisVisit = isNotShowRemoveAdsPoup;
    facts.piggyCanBeOffered = piggy && piggy->CanPushPiggyBankPopup();
    facts.piggyOfferedThisVisit = isNotShowPiggyBankPoup;
    // May give nothing, and then no popup opens. The offer is a local value, so its identifier and
    // parameters are moved into the push.
    if (auto offer = home::NextBundleOffer(remote->ShowPopupMainList(), curBundleIndex, facts))
        GameManager::Push(std::move(offer->identifier), std::move(offer->params));
}

engine::Task MainMenu::CRShowDailyOfferAds() {
    // UpdateDailyOfferAds has already weighed the remote switch and the claim, so the button's
    // state stands for the whole rule.
    if (!Shown(ButtonDailyOfferAds)) co_return;
    co_await EndsOfFrame(8);
    co_await engine::WaitUntil(Quiet);
    GameManager::Push(std::string(GlobalInfo::UIDailyOfferAdsPopup), UIParamList{this});
}

// ---- countdowns ------------------------------------------------------------------------------

engine::Task MainMenu::RunCountdown(DateTime end, bool local, engine::Handle<OutlinedText> text,
                                    std::function<void()> whenOver) {
    // The clock must be of the same kind as the end. At UTC+7, a local end of 20:00 measured
    // against UTC would still show 7 hours left when it is reached.
    auto now = [local] { return local ? Utility::GetCurrentLocalTime() : Utility::GetCurrentTime(); };
    // Computed before the loop so that an end that has already passed is caught in the first turn,
    // without a wait.
    TimeSpan remaining = end - now();
    while (true) {
        if (home::CountdownOver(remaining)) {
            if (whenOver) whenOver();
            if (OutlinedText* t = text.Get()) t->SetText("00:00:00");
            co_return;
        }
        // Worked out anew from the clock in each turn, not lowered by one second. Slow frames or
        // paused game time therefore add no drift; the text simply jumps to the right value.
        remaining = end - now();
        if (OutlinedText* t = text.Get()) t->SetText(home::CountdownText(remaining));
        co_await engine::WaitSeconds(kCountdownStep);
    }
}

engine::Task MainMenu::CoTimer(DateTime localEnd) {
    co_await RunCountdown(localEnd, true, TextQuestTime, [this] { Show(ButtonQuest, false); });
}

// Passes no closing action, so the challenge button stays in place with a zero countdown, unlike
// the quest and daily offer buttons, which are hidden.
engine::Task MainMenu::CoChallengeTimer(DateTime localEnd) {
    co_await RunCountdown(localEnd, true, TextChallengeTime, {});
}

engine::Task MainMenu::CRTimeDailyOfferAds(DateTime utcEnd) {
    // Counts whole days into the hours: an offer window of a day or more keeps its button until
    // the window really ends.
    co_await RunCountdown(utcEnd, false, TextDailyOfferAdsTime, [this] { Show(ButtonDailyOfferAds, false); });
}

// ---- side buttons ----------------------------------------------------------------------------

void MainMenu::ShowQuestPopup() {
    // Comes before the quest helper is asked anything. Unlike the entry routines, this method
    // pushes its popups directly, without waiting for frames or for a quiet screen.
    QuestHelper::Init();
    if (!QuestHelper::IsShowWeekendQuest()) {
        Show(ButtonQuest, false);
        return;
    }
    SetQuest();
    questTimer_.Stop();
    questTimer_ = StartCoroutine(CoTimer(QuestHelper::endTimeWeekendQuest));
    const std::string alert(GlobalInfo::WeekendQuestAlertPopup);
    const int complete = static_cast<int>(WEEKEND_QUEST_ALERT_TYPE::QUEST_COMPLETE);
    const int unit = static_cast<int>(WEEKEND_QUEST_TYPE::UNIT);
    // The three cases exclude each other, so at most one popup is pushed per show. With three
    // quests done the button is already hidden and only an unclaimed reward matters; the empty
    // functions mean nothing follows the alert.
    if (QuestHelper::questNumber >= 3) {
        if (QuestHelper::HasReward())
            GameManager::Push(alert, UIParamList{complete, std::function<void()>{}, std::function<void()>{}});
    } else if (QuestHelper::IsNewWeekendQuest()) {
        QuestHelper::ShownNewWeekendQuest();
        GameManager::Push(std::string(GlobalInfo::UIQuestPopup), UIParamList{unit});
    } else if (QuestHelper::HasReward()) {
        // Read now and captured by value, so the follow-up depends on the state when the alert
        // opened, not when it is closed.
        const bool stagesRemain = !QuestHelper::IsGetWeekendQuestAllReward();
        // The alert may outlive this menu, so the callback holds a handle and skips the button
        // refresh when the menu is gone. The quest popup is still pushed in that case.
        engine::Handle<MainMenu> self(this);
        std::function<void()> after = [self, stagesRemain, unit] {
            if (MainMenu* home = self.Get()) home->SetQuest();
            if (stagesRemain) GameManager::Push(std::string(GlobalInfo::UIQuestPopup), UIParamList{unit, true});
        };
        GameManager::Push(alert, UIParamList{complete, after, after});
    }
}

void MainMenu::SetQuest() { Show(ButtonQuest, QuestHelper::questNumber < 3); }

bool MainMenu::CanUseCasino() {
    const GameData* data = Data();
    // Index 19 is the twentieth level. The size test comes first so that a short or empty list
    // reads as locked instead of being read past its end.
    return data && data->Data.Levels.size() > 19 && data->Data.Levels[19].IsUnlocked;
}

// Sets the look only: a full-colour icon and the spin label when unlocked, a grey icon and the
// win-level label when locked. An absent icon or label is skipped.
void MainMenu::UpdateButtonCasinoState() {
    const bool unlocked = CanUseCasino();
    IsCasinoReady = unlocked;
    if (engine::ui::Button* casino = ButtonCasino.Get())
        if (GameObject* icon = casino->gameObject()->Find("Icon"))
            if (auto* image = icon->GetComponent<engine::ui::Image>())
                image->SetColor(unlocked ? engine::Color::White() : engine::Color{0.6f, 0.6f, 0.6f, 1});
    if (LocalizedText* label = LcWinLevel19Text.Get())
        label->SetTerm(std::string(unlocked ? "LuckySpin!" : "WinLevel") + std::string(GlobalInfo::ParamName));
}

void MainMenu::OnCasinoRotate() {
    if (CasinoWait().TotalSeconds() > 0 || !CanUseCasino()) {
        // Despite its name, the flag does not mean that a spin is free. It is set here when there
        // is still time to wait or the casino is locked, so that the per-frame update keeps
        // running.
        IsCasinoReady = true;
        if (GameObject* group = CasinoGroup.Get()) group->SetActive(true);
    } else {
        // A free spin: the label shows, as the per-frame update would leave it.
        UpdateCasinoCountdown();
        // Needed because UpdateCasinoCountdown clears the flag only for a negative wait. At
        // exactly 0 seconds it would stay set.
        IsCasinoReady = false;
    }
}

void MainMenu::UpdateCasinoCountdown() {
    const double s = CasinoWait().TotalSeconds();
    // Countdown and label are never shown together: at 5 seconds the countdown shows, at 0 or
    // below the label does.
    Show(TextCasinoCountdown, s > 0);
    Show(LcWinLevel19Text, s <= 0);
    if (s < 0) {
        IsCasinoReady = false;
        return;
    }
    // Runs every frame: the text changes once a second.
    if (OutlinedText* t = TextCasinoCountdown.Get()) {
        std::string text = Utility::TimeFormat(static_cast<float>(s));
        if (text != t->GetText()) t->SetText(text);
    }
}

void MainMenu::UpdateDailyOfferAds() {
    EvaluateUserManager* evaluate = Evaluate();
    const GameRemoteConfig* remote = Remote();
    const bool on = GameManager::UseSegmentAds && remote && remote->UseDailyOffer() && evaluate;
    // Runs before the claim is read, so the offer's state is brought up to date first. The null
    // test on the manager is part of the on value, which guards this call and the ones below.
    if (on) evaluate->CheckDailyOfferAds();
    const bool show = on && !evaluate->HasClaimDailyOfferAds();
    Show(ButtonDailyOfferAds, show);
    // Stopped even when the button is to be hidden, so that no old countdown keeps running for an
    // offer that is over.
    dailyOfferTimer_.Stop();
    if (show) dailyOfferTimer_ = StartCoroutine(CRTimeDailyOfferAds(evaluate->GetDailyOfferTimeEnd()));
}

void MainMenu::UpdatePiggyBankMain() {
    GameObject* widget = piggyBankMain.Get();
    if (!widget) return;
    const PiggyBankManager* piggy = Piggy();
    widget->SetActive(piggy && piggy->GetPiggyBankState() == PiggyBankState::Enable &&
                      MaxLevelPlayed + 1 >= piggy->piggyBankConfig.OnlevelEnablePiggyBank);
}

// Runs at each show and again on every subscription event, so a purchase made while home is
// visible changes the button, the banner and the layout together.
void MainMenu::UpdateSubScriptionMain() {
    const GlobalInfo* info = Info();
    const SubScriptionManager* sub = Sub();
    home::SubscriptionUiFacts facts;
    facts.packRemoveAdsOn = info && info->IsStatusPackRemoveAds;
    facts.bannerAndInterOn = info && info->IsStatusBanerAndAdsInter;
    facts.hasSubscription = sub && sub->IsHaveSubScription();
    facts.adsRemoved = AdsRemoved();
    facts.regionVariant = GameIAP::MaybeChina();
    const home::SubscriptionUi ui = home::DecideSubscriptionUi(facts);
    Show(ButtonRemoveAds, ui.removeAdsShows);
    if (AdsManager* ads = Ads()) {
        // Any other value of the request leaves the banner as it is.
        if (ui.banner == home::BannerRequest::Show) ads->ShowBanner();
        if (ui.banner == home::BannerRequest::Hide) ads->HideBanner();
    }
    ApplyPanelLayout(ui.bannerLayout);
}

void MainMenu::ApplyPanelLayout(bool bannerLayout) {
    const engine::ui::RectTransform* ui = CanvasManager::UIRectTrans();
    // 1080 is the width assumed when there is no canvas rectangle to measure.
    const float width = ui ? ui->Size().x : 1080.0f;
    // Always starts from the origin spacings, never from the spacing now on the columns, so
    // repeated calls with the same input give the same layout and do not add up.
    const home::PanelLayout layout =
        home::ComputePanelLayout(bannerLayout, width, GameManager::IsIpad, originLeftSpacing, originRightSpacing);
    if (engine::ui::RectTransform* holder = Holder.Get()) holder->SetOffsetMin({0, layout.holderBottom});
    if (auto* l = LeftLayout.Get()) l->SetSpacing(layout.leftSpacing);
    if (auto* r = RightLayout.Get()) r->SetSpacing(layout.rightSpacing);
}

void MainMenu::UpdateButtonFB() {
    const AuthenManager* authen = Authen();
    // Without an authentication manager the player counts as a guest.
    Show(ButtonFB, home::AccountButtonShows(GameManager::UseBubbleServer, !authen || authen->IsUserGuest(),
                                            SettingsPopupAvailable()));
}

void MainMenu::SetButtonFBStatus(bool status) {
    // Takes the signed-in state from the event itself and does not ask the manager again. Only a
    // true status brings the connected message.
    Show(ButtonFB, home::AccountButtonShows(GameManager::UseBubbleServer, !status, SettingsPopupAvailable()));
    if (status) MessageMenu::Show(eMessageText::Connected);
}

// ---- listeners -------------------------------------------------------------------------------

void MainMenu::OnEnable() {
    BaseUIMenu::OnEnable();
    AddListeners();
}

void MainMenu::OnDisable() {
    // The listeners go first, so nothing raised by the steps below can reach a menu that is being
    // hidden.
    RemoveListeners();
    if (conflictCheck_.IsRunning()) StopCoroutine(conflictCheck_);
    // Leaving home (a level starts, another screen replaces it) drops the server calls of the visit.
    if (OnlineManager::IsInstanceValid()) OnlineManager::StopConnectServer();
    BaseUIMenu::OnDisable();
}

void MainMenu::AddListeners() {
    // Guards against a second registration, which would run every handler twice per event.
    if (listening_) return;
    listening_ = true;
    PiggyBankManager::UpdateUIPiggyBank.Add([this] { UpdatePiggyBankMain(); }, this);
    PiggyBankManager::UpdatePlayNextLevel.Add(
        [this] {
            // Goes through the button's own click, so the next level starts by the same path as a
            // tap by the player.
            if (engine::ui::Button* quick = ButtonQuickPlay.Get()) quick->Click();
        },
        this);
    SubScriptionManager::EventOnUpdateUISubScription.Add([this] { UpdateSubScriptionMain(); }, this);
    if (GameManager::UseBubbleServer) {
        AuthenManager::EventOnFBLogout.Add([this] { UpdateButtonFB(); }, this);
        AuthenManager::EventOnSyncStatus.Add([this](bool status) { SetButtonFBStatus(status); }, this);
        OnlineManager::EventOnConflictData.Add([this] { CheckSyncData(); }, this);
    }
}

void MainMenu::RemoveListeners() {
    if (!listening_) return;
    listening_ = false;
    // Removal is by owner, which is why each Add above passes this as its second argument. The
    // three server events are removed without asking whether the server is in use.
    PiggyBankManager::UpdateUIPiggyBank.RemoveOwner(this);
    PiggyBankManager::UpdatePlayNextLevel.RemoveOwner(this);
    SubScriptionManager::EventOnUpdateUISubScription.RemoveOwner(this);
    AuthenManager::EventOnFBLogout.RemoveOwner(this);
    AuthenManager::EventOnSyncStatus.RemoveOwner(this);
    OnlineManager::EventOnConflictData.RemoveOwner(this);
}

}  // namespace game
