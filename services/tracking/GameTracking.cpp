/*
 * Turns moments of play, purchases, adverts and coin changes into named analytics events and hands
 * them to the hub. The static builders look the hub up at each call and send nothing when there is
 * none, so callers need no check of their own. The overrides add player data to a set and then
 * pass it to the base class. Between Awake and OnDestroy the GameData hooks lead here too, so coin
 * changes and stage milestones arrive without a direct call.
 */
#include "services/tracking/GameTracking.h"

#include "services/evaluate/EvaluateUserManager.h"

#include "state/GameData.h"
#include "state/GameDataHooks.h"
#include "state/GlobalInfo.h"
#include "framework/config/PackageInfo.h"
#include "framework/ui/CanvasManager.h"

#include "engine/core/GameObject.h"
#include "engine/io/PreferenceStore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The hub of the scene, or null when there is no scene.
TrackingManager* Hub() { return TrackingManager::I(); }

}  // namespace

// --- the level record --------------------------------------------------------------------------

void GameTracking::LevelTrackingInfo::UseBooster(BoosterType type) {
    // Thunder counts in booster_power and Laser in booster_beam. BoosterListText reads the same
    // four fields back, so a new kind of booster ball needs a case here and a line there.
    switch (type) {
        case BoosterType::Bomb: ++booster_bomb; break;
        case BoosterType::Rainbow: ++booster_rainbow; break;
        case BoosterType::Thunder: ++booster_power; break;
        case BoosterType::Laser: ++booster_beam; break;
        default: break;
    }
}

// --- lifecycle ---------------------------------------------------------------------------------

void GameTracking::Awake() {
    TrackingManager::Awake();
    // The lambdas capture nothing and call static builders that find the hub themselves, so they
    // hold no pointer to this object. The 0 fills old_total, which CoinEarn and CoinSpend ignore.
    GameDataHooks::TrackCoinEarn = [](int amount, const std::string& reason) { CoinEarn(amount, reason, 0); };
    GameDataHooks::TrackCoinSpend = [](int amount, const std::string& reason) { CoinSpend(amount, reason, 0); };
    GameDataHooks::TrackMaxStageOnce = [](int maxLevelPlayed) { TrackMaxStageOnce(maxLevelPlayed); };
}

// Undoes the three assignments of Awake; a hook added there needs its reset here.
void GameTracking::OnDestroy() {
    GameDataHooks::TrackCoinEarn = nullptr;
    GameDataHooks::TrackCoinSpend = nullptr;
    GameDataHooks::TrackMaxStageOnce = nullptr;
}

// --- small pieces ------------------------------------------------------------------------------

std::int32_t GameTracking::MaxStage() {
    const GameData* data = GameData::I();
    return (data ? data->MaxLevelPlayed() : 0) + 1;
}

std::string GameTracking::TeamNameOrZero() {
    // Calling an empty std::function throws, so the provider is tested first. It is asked anew at
    // each call, which lets a change of team show in the next event.
    std::string name = TeamNameProvider ? TeamNameProvider() : std::string();
    return name.empty() ? std::string("0") : name;
}

std::string GameTracking::ModeText(PlayingMode mode) { return static_cast<int>(mode) == 0 ? "story" : "challenge"; }

std::string GameTracking::BoosterTypeName(BoosterType type) {
    switch (type) {
        case BoosterType::None: return "None";
        case BoosterType::Bomb: return "Bomb";
        case BoosterType::Rainbow: return "Rainbow";
        case BoosterType::Thunder: return "Thunder";
        case BoosterType::Laser: return "Laser";
        case BoosterType::Random: return "Random";
    }
    // A value with no case above becomes its number as text, so events can still tell it apart.
    return std::to_string(static_cast<int>(type));
}

// Entries are grouped by kind in the fixed order below, not in the order of the shots: a laser
// followed by a bomb gives "bomb,laser". Thunder is "lightning" here but "Thunder" in
// BoosterTypeName.
std::string GameTracking::BoosterListText(const LevelTrackingInfo& info) {
    std::string text;
    auto add = [&](const char* name, std::int32_t times) {
        for (std::int32_t i = 0; i < times; ++i) {
            if (!text.empty()) text += ',';
            text += name;
        }
    };
    add("bomb", info.booster_bomb);
    add("rainbow", info.booster_rainbow);
    add("lightning", info.booster_power);
    add("laser", info.booster_beam);
    return text.empty() ? std::string("0") : text;
}

float GameTracking::RemainProcess(std::int32_t bubbleLeft, std::int32_t totalBalls) {
    // A level that started without balls has nothing left to clear.
    if (totalBalls <= 0) return 0.0f;
    // Both counts become doubles first, since integer division would give 0 for a partly cleared
    // level. With 37 of 120 balls left, 0.30833 becomes 3083.3, is rounded to 3083 and returns as
    // about 30.83.
    const double fraction = static_cast<double>(bubbleLeft) / static_cast<double>(totalBalls);
    const double rounded = RoundHalfEven(fraction * 10000.0) / 10000.0;
    return static_cast<float>(rounded) * 100.0f;
}

std::string GameTracking::PurchaseKind(const std::string& packageName) {
    // The first hit wins, so the order of the tests matters: a name with both "coin" and "ads" is
    // "coin". Matching is by substring in lower case, so "NoAds_Pack" gives "ads".
    const std::string lower = Lower(packageName);
    if (lower.find("coin") != std::string::npos) return "coin";
    if (lower.find("ads") != std::string::npos) return "ads";
    if (lower.find("sub") != std::string::npos) return "subscription";
    return "bundle";
}

void GameTracking::AddRequireTrackingInfo(TrackingParams& parameters) {
    // Without GameData the player reads as stage 1, day 0 and "free", so the three entries are set
    // in either case.
    const GameData* data = GameData::I();
    parameters.Set("max_stage", MaxStage());
    parameters.Set("user_day", std::int32_t{data ? data->DayPlayed() : 0});
    parameters.Set("user_type", std::string(!data || data->IsFreeUser() ? "free" : "paid"));
}

// --- overrides ---------------------------------------------------------------------------------

void GameTracking::AddIAPPurchaseAdditionalParam(const PackageInfo& product, TrackingParams& parameters) {
    const GameData* data = GameData::I();
    parameters.Set("pack_name", product.PackageName);
    parameters.Set("max_stage", MaxStage());
    parameters.Set("purchase_time", std::int32_t{data ? data->GetPurchaseTime(product.PackageName) : 0});
    // The base version runs last and so receives a set that already holds the three entries above.
    TrackingManager::AddIAPPurchaseAdditionalParam(product, parameters);
}

void GameTracking::TrackAdsView(AdsType type, std::optional<TrackingParams> parameters) {
    TrackingParams set = parameters.value_or(TrackingParams{});
    set.Set("max_stage", MaxStage());
    // The qualified name matters: a plain call would be virtual and lead back into this method
    // without end.
    TrackingManager::TrackAdsView(type, set);
    if (static_cast<int>(type) == 2) TrackLimitedEvent("ADS_REWARD_IMP");  // a rewarded video
}

void GameTracking::TrackAdsReady(AdsType type, std::optional<TrackingParams> parameters) {
    TrackingParams set = parameters.value_or(TrackingParams{});
    set.Set("max_stage", MaxStage());
    TrackingManager::TrackAdsReady(type, set);
}

void GameTracking::TrackAdsRewardSkip(std::optional<TrackingParams> parameters) {
    TrackingParams set = parameters.value_or(TrackingParams{});
    set.Set("max_stage", MaxStage());
    TrackingManager::TrackAdsRewardSkip(set);
}

void GameTracking::TrackMenuActiveTime(const std::string& menuName, float time, std::optional<TrackingParams> parameters) {
    TrackingParams set = parameters.value_or(TrackingParams{});
    AddRequireTrackingInfo(set);
    TrackingManager::TrackMenuActiveTime(menuName, time, set);
}

// --- builders ----------------------------------------------------------------------------------

void GameTracking::TrackingTutorialStep(eTutorialStep step) {
    // The hub is checked before the stored step is touched; otherwise a step could be marked as
    // done though no event went out.
    TrackingManager* hub = Hub();
    if (!hub) return;
    auto& prefs = engine::PreferenceStore::Main();
    // The preference holds the next step due, 0 when nothing is stored. Repeats and steps out of
    // order are dropped: once Tap (0) is sent the store holds 1, and a second Tap no longer
    // matches.
    const int expected = prefs.GetInt(TUTORIAL_STEP_PREFS, 0);
    const int number = static_cast<int>(step);
    // SwapBall (4) may also come while Bomb (2) is due. The store then jumps from 2 to 5, so Bomb
    // and NextLevel3 are no longer accepted afterwards.
    const bool swapAfterLevel2 = step == eTutorialStep::SwapBall && expected == static_cast<int>(eTutorialStep::Bomb);
    if (number != expected && !swapAfterLevel2) return;
    prefs.SetInt(TUTORIAL_STEP_PREFS, number + 1);
    hub->TrackEvent("TUTORIAL_STEP", TrackingParams{{"step", std::int32_t{number}}});
}

void GameTracking::TrackingBeginTutorial() {
    if (TrackingManager* hub = Hub()) {
        hub->TrackEvent("TUTORIAL_START");
        hub->FirebaseTutorialBegin();
    }
}

void GameTracking::TrackingCompleteTutorial() {
    if (TrackingManager* hub = Hub()) {
        hub->TrackEvent("TUTORIAL_DONE");
        hub->FirebaseTutorialComplete();
    }
}

void GameTracking::TrackingDailyReward(int day, bool isRecover, bool isRecoverByAds) {
    TrackingManager* hub = Hub();
    if (!hub) return;
    // isRecoverByAds counts only together with isRecover. Day 5 recovered through an advert gives
    // recover_date 5 and recover_type "ads"; day 5 claimed normally gives 0 and "0".
    const char* recoverType = !isRecover ? "0" : (isRecoverByAds ? "ads" : "subs");
    hub->TrackEvent("DAILY_REWARD", TrackingParams{{"day", std::int32_t{day}},
                                                   {"max_level", MaxStage()},
                                                   {"recover_date", std::int32_t{isRecover ? day : 0}},
                                                   {"recover_type", std::string(recoverType)}});
}

void GameTracking::TrackingTeam(const std::string& action, const std::string& teamName, int help) {
    if (TrackingManager* hub = Hub())
        hub->TrackEvent("TEAM", TrackingParams{{"action", action},
                                               {"team_name", teamName},
                                               {"max_level", MaxStage()},
                                               {"help", std::int32_t{help}}});
}

void GameTracking::TrackingButton(const std::string& buttonName, const std::string& menu) {
    if (TrackingManager* hub = Hub()) hub->TrackEvent("BUTTON", TrackingParams{{"button_name", buttonName}, {"menu", menu}});
}

void GameTracking::TrackingRankingReward(const std::string& type, int rank) {
    if (TrackingManager* hub = Hub())
        hub->TrackEvent("RANKING_REWARD",
                        TrackingParams{{"type", type}, {"rank", std::int32_t{rank}}, {"max_level", MaxStage()}});
}

void GameTracking::TrackingPlay(const LevelTrackingInfo& info) {
    TrackingManager* hub = Hub();
    if (!hub) return;
    TrackingParams set{{"sub_level", std::int32_t{0}}};
    AddRequireTrackingInfo(set);
    set.Set("team_name", TeamNameOrZero());
    hub->FirebaseLevelStart(info.stage, ModeText(info.mode), set);
}

void GameTracking::TrackingEnd(const std::string& result, const LevelTrackingInfo& info) {
    TrackingManager* hub = Hub();
    if (!hub) return;
    // The counters and the remaining balls, rows and moves are read as they stand, so gameplay
    // must have finished filling the record before this call. sub_level, character and remain_hp
    // are constants.
    TrackingParams set{{"sub_level", std::int32_t{0}},
                       {"character", std::int32_t{0}},
                       {"booster", BoosterListText(info)},
                       {"result", result},
                       {"play_time", info.play_time},
                       {"revive", std::int32_t{info.is_retry ? 1 : 0}},
                       {"remain_process", RemainProcess(info.bubble_left, info.totalBalls)},
                       {"remain_hp", std::int32_t{100}},
                       {"row_left", info.row_left},
                       {"move_left", info.move_left}};
    AddRequireTrackingInfo(set);
    set.Set("team_name", TeamNameOrZero());
    // The success flag needs the exact text "win"; "lose" and "exit" both give false and differ
    // only in the "result" entry.
    hub->FirebaseLevelEnd(info.stage, ModeText(info.mode), result == "win", set);
}

void GameTracking::TrackingPlayBooster(int level, BoosterType type, const LevelTrackingInfo& info) {
    TrackingManager* hub = Hub();
    if (!hub) return;
    TrackingParams set{{"stage", std::int32_t{level}},
                       {"type", MakeTrackingEnum(type, BoosterTypeName(type))},
                       {"bubble_left", info.bubble_left},
                       {"move_left", info.move_left}};
    AddRequireTrackingInfo(set);
    // The stock is what GameData holds at this moment, so whether the booster just played is still
    // included depends on when the caller deducts it. It stays 0 without GameData or without a
    // record for this type.
    std::int32_t stock = 0;
    if (GameData* data = GameData::I())
        if (const BoosterDataSave* booster = data->GetBoosterDataSave(type)) stock = booster->Amount;
    set.Set("booster_number", stock);
    hub->TrackEvent("PLAY_BOOSTER", set);
}

void GameTracking::TrackingChargeBooster(int level, BoosterType type, const LevelTrackingInfo& info) {
    TrackingManager* hub = Hub();
    if (!hub) return;
    TrackingParams set{{"stage", std::int32_t{level}}, {"type", MakeTrackingEnum(type, BoosterTypeName(type))}};
    AddRequireTrackingInfo(set);
    set.Set("bubble_left", info.bubble_left);
    set.Set("move_left", info.move_left);
    hub->TrackEvent("CHARGE_BOOSTER", set);
}

void GameTracking::TrackLevelUp(int level, const std::string& character) {
    if (TrackingManager* hub = Hub())
        hub->TrackEvent("level_up", TrackingParams{{"level", std::int32_t{level}}, {"character", character}});
}

void GameTracking::TrackEvaluateUser(eSkillUserState state) {
    TrackingManager* hub = Hub();
    if (!hub) return;
    // The names speak of difficulty, not skill: Low is reported as EASY and High as HARD. Other
    // states send nothing.
    switch (state) {
        case eSkillUserState::Low: hub->TrackEvent("SKILL_USER_EASY"); break;
        case eSkillUserState::Mid: hub->TrackEvent("SKILL_USER_NORMAL"); break;
        case eSkillUserState::High: hub->TrackEvent("SKILL_USER_HARD"); break;
        default: break;
    }
}

void GameTracking::TrackIAPUserBought(float totalIAPValue, const std::string& packageName, int purchaseTime) {
    TrackingManager* hub = Hub();
    if (!hub) return;
    // The location is judged by whether the shop popup is active right now, so a call made after
    // the shop has closed reports "popup". A menu that is not found counts as "popup" too.
    const BaseUIMenu* shop = CanvasManager::GetMenu(std::string(GlobalInfo::UIShopPopup), false);
    const bool inShop = shop && shop->gameObject() && shop->gameObject()->ActiveInHierarchy();
    hub->TrackEvent("iap", TrackingParams{{"total_iap", totalIAPValue},
                                          {"type", PurchaseKind(packageName)},
                                          {"purchase_time", std::int32_t{purchaseTime}},
                                          {"location", std::string(inShop ? "shop" : "popup")}});
}

void GameTracking::TrackIAPUser(float value) {
    TrackingManager* hub = Hub();
    if (!hub) return;
    // The fraction is cut off; values beyond the integer range are held at its ends.
    double whole = std::trunc(static_cast<double>(value));
    // NaN and the infinities become 0 here. The clamp must come before the cast, because
    // converting an out-of-range double to an integer is undefined. A value of 4.99 gives
    // "iap_user_4".
    if (!std::isfinite(whole)) whole = 0;
    whole = std::clamp(whole, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                       static_cast<double>(std::numeric_limits<std::int32_t>::max()));
    hub->TrackEvent("iap_user_" + std::to_string(static_cast<std::int32_t>(whole)));
}

void GameTracking::TrackTotalAdsReward(int adsNum) {
    if (TrackingManager* hub = Hub()) hub->TrackEvent("total_ads_reward", TrackingParams{{"total_ads", std::int32_t{adsNum}}});
}

void GameTracking::TrackTotalAdsRewardPerStage(int value) {
    // Only multiples of 50 are reported: 150 sends "total_ads_reward_150", 151 sends nothing.
    if (value % 50 != 0) return;
    if (TrackingManager* hub = Hub()) hub->TrackEvent("total_ads_reward_" + std::to_string(value));
}

void GameTracking::TrackMaxStageOnce(int value) {
    // Widening comes before the addition, since adding 1 to the largest int would overflow. The
    // test is on the stage as shown: 99 sends "maxstage_100", while 100 becomes 101 and sends
    // nothing.
    const long long n = static_cast<long long>(value) + 1;
    if (n % 100 != 0) return;
    if (TrackingManager* hub = Hub()) hub->TrackEvent("maxstage_" + std::to_string(n));
}

// Also reached through the hook that Awake installs; an earning the hook already reports must not
// be passed here again, or it is counted twice.
void GameTracking::CoinEarn(int amount, const std::string& reason, int /*old_total*/) {
    if (TrackingManager* hub = Hub())
        hub->FirebaseEarnVirtualCurrency("coin", amount, reason, TrackingParams{{"max_level", MaxStage()}});
}

void GameTracking::CoinSpend(int amount, const std::string& reason, int /*old_total*/) {
    if (TrackingManager* hub = Hub())
        hub->FirebaseSpendVirtualCurrency("coin", amount, reason, TrackingParams{{"max_level", MaxStage()}});
}

}  // namespace game
