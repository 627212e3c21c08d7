/*
 * Turns the saved JSON text into one in-memory record, repairs it against the current catalogue,
 * and then serves the operations that change it. SetData has to run first: until then GetData and
 * SnapshotData yield no text, and afterwards they serialise the same record the operations edit.
 * Save() writes nothing itself; it sets a flag, so several changes in a row cost one write.
 * Lengths and steps come from GameConfig, so the load adapts old records to a catalogue that has
 * changed. Pointers handed out by the lookups point into the record's own lists and must not be
 * kept across a reload or a rebuild of those lists.
 */
#include "state/GameData.h"

#include "state/GameConfig.h"
#include "state/GameDataConstants.h"
#include "state/GameDataHooks.h"
#include "framework/config/FrameworkGlobalConfig.h"
#include "framework/save/SaveGameManager.h"
#include "framework/utility/Utility.h"
#include "monetisation/subscriptions/SubScriptionManager.h"
#include "services/evaluate/EvaluateUserManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/text/Utf8.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace game {

namespace {

// A missing manager counts as no subscription, so epic avatars stay locked until one exists.
bool HasSubscription() {
    const SubScriptionManager* sub = SubScriptionManager::I();
    return sub && sub->IsHaveSubScription();
}

const char* BoosterName(BoosterType type) {
    switch (type) {
        case BoosterType::None: return "None";
        case BoosterType::Bomb: return "Bomb";
        case BoosterType::Rainbow: return "Rainbow";
        case BoosterType::Thunder: return "Thunder";
        case BoosterType::Laser: return "Laser";
        case BoosterType::Random: return "Random";
    }
    // Reached just for a value outside the enumerators, such as an integer cast to the type. The
    // switch has no default, so a compiler can warn when a new kind lacks a name.
    return "Unknown";
}

}  // namespace

// Builds on the display name from BoosterName, so Bomb gives "booster_bomb". Renaming a booster
// there also changes the reason string passed to the coin tracking.
std::string GameData::CoinReason::Booster(BoosterType type) {
    std::string name = BoosterName(type);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return "booster_" + name;
}

// --- save data --------------------------------------------------------------------------------

std::optional<std::string> GameData::GetData() {
    // Before a load the record holds just defaults; returning no text keeps them from being taken
    // for real progress.
    if (!loaded_) return std::nullopt;
    return engine::ToJson(Data);
}

// Follows the same rule as GetData: before a load the returned writer yields no text.
ISaveData::RecordWriter GameData::SnapshotData() {
    if (!loaded_) return [] { return std::optional<std::string>(); };
    return RecordSnapshot(Data);
}

void GameData::RegisterSaveData() { SaveGameManager::I().RegisterMandatoryData(kSaveKey, this); }

// The order of the steps matters. The level list must be full before the frontier is counted, the
// frontier must be known before the milestone and the level chest are set, and the claimed flags
// must match the calendar before a wrap clears them.
void GameData::SetData(const std::string& data) {
    namespace C = GameDataConstants;
    const GameConfigValues& config = GameConfig::Values();

    // 1. The record, or a new one.
    Data = GameDataSave{};
    // Empty text means a new player and logs nothing; text that fails to parse is reported.
    if (!data.empty() && !engine::FromJson(data, Data)) {
        engine::Log::Error("the saved progress cannot be read; starting from a new record");
        // A failed read may already have filled some fields, so the record is cleared a second
        // time.
        Data = GameDataSave{};
    }
    loaded_ = true;

    // Counts and indices that only ever grow by one are bounded as they are read, so a damaged
    // or hostile record cannot make them overflow.
    constexpr int kMaxDayCount = 1'000'000;
    // The value is clamped to the nearer limit: -5 becomes -1 and 2,000,000 becomes 1,000,000.
    // From -1, the first day counted by CheckDay gives 0.
    if (Data.DayPlayed < -1 || Data.DayPlayed > kMaxDayCount) {
        engine::Log::Warning("the saved count of days played is out of range; starting it again");
        Data.DayPlayed = Data.DayPlayed < -1 ? -1 : kMaxDayCount;
    }
    if (Data.DailyBonusIndex < 0 || Data.DailyBonusIndex > static_cast<int>(config.dailyBonusConfigNew.Data.size())) {
        engine::Log::Warning("the saved daily bonus day is out of range; starting the calendar again");
        Data.DailyBonusIndex = 0;
    }

    // 2. Play days.
    CheckDay();

    // 3. One unlock record per catalogue pack.
    for (const PackageInfo& pack : FrameworkGlobalConfig::Current().IAPConfig.CurrentData()) {
        // Packs already recorded keep their state. A name listed twice in the catalogue still gets
        // one record, because the second lookup finds the one just added. Records of packs that
        // left the catalogue remain.
        if (!GetIapUnlockInfo(pack.PackageName)) {
            IapUnlockInfo info;
            info.Key = pack.PackageName;
            Data.IapUnlockInfo.push_back(info);
        }
    }

    // 4. One stock record per booster kind of the catalogue, in its order.
    for (const BoosterConfigItem& item : config.BoosterConfig.Boosters) {
        // Existing stock is left alone, and a kind that is new to the catalogue starts at 0.
        // Without a record, AddBooster would ignore that kind.
        const bool present = std::any_of(Data.Boosters.begin(), Data.Boosters.end(),
                                         [&](const BoosterDataSave& b) { return b.Type == item.Type; });
        if (!present) Data.Boosters.push_back(BoosterDataSave{item.Type, 0});
    }

    // 5. and 6. Every level has a record; the first is always open.
    if (Data.Levels.size() < static_cast<std::size_t>(C::kLevelCount)) Data.Levels.resize(C::kLevelCount);
    Data.Levels[0].IsUnlocked = true;
    // The frontier is derived from the unlock flags and replaces the saved number. Five open
    // levels, indices 0 to 4, give 4. Opening level 0 just before keeps the result from falling
    // below 0.
    Data.MaxLevelPlayed =
        static_cast<int>(std::count_if(Data.Levels.begin(), Data.Levels.end(),
                                       [](const LevelUnlock& l) { return l.IsUnlocked; })) -
        1;

    // 7. The next max-stage milestone lies above the frontier (99, 199, ...).
    if (Data.NextValueTrackMaxLevelPlayed == -1) Data.NextValueTrackMaxLevelPlayed = 99;
    // UnlockNextLevel tests the milestone for equality, so one at or below the frontier would
    // never match again. With the frontier at 250, 99 moves to 199 and then to 299. Milestones
    // passed here are not tracked.
    while (Data.MaxLevelPlayed >= Data.NextValueTrackMaxLevelPlayed)
        Data.NextValueTrackMaxLevelPlayed += C::StepValueTrackMaxStage;

    // 8. Exactly one claimed flag per calendar day, whatever length the calendar had when the
    // record was written: a calendar that grew gets flags for its new days (never read past the
    // end), one that shrank drops the flags of the days it no longer has.
    const std::size_t calendarDays = config.dailyBonusConfigNew.Data.size();
    if (Data.CheckReward.size() != calendarDays) Data.CheckReward.resize(calendarDays, false);

    // 9. The daily bonus calendar moves by one day on a new local date (the short date text of
    // the clock's culture, so a change of zone or culture that changes the text counts as one).
    // A fresh record is not ready: a new player meets the calendar on a later day, or after the
    // first win past level 4.
    const std::string today = Utility::GetLocalShortDate();
    if (Data.DailyBonusTime.empty()) {
        Data.DailyBonusTime = today;
        Data.IsFirstDaily = true;
        Save();
    } else if (Data.DailyBonusTime != today) {
        // A new date moves the calendar by one day however long the player was away: after a
        // week's absence, index 2 becomes 3.
        Data.DailyBonusIndex += 1;
        Data.DailyBonusTime = today;
        // Past the last day the calendar starts over with its claims cleared. With seven days,
        // index 6 becomes 7, which wraps to 0.
        if (Data.DailyBonusIndex >= static_cast<int>(calendarDays)) {
            Data.DailyBonusIndex = 0;
            ResetStatusReward();
        }
        Data.IsDailyBonusReady = true;
    }

    // 10. Coin adverts count per local day.
    if (Data.CoinAdsTime.empty() || Data.CoinAdsTime != today) {
        Data.CoinAdsTime = today;
        Data.NumCoinAds = 0;
    }

    const DateTime now = Utility::GetCurrentTime();
    // 11. The lucky spin; a time that does not read makes the spin free at once.
    if (auto casino = DateTime::Parse(Data.NextCasinoTime)) {
        nextCasinoTime_ = *casino;
    } else {
        nextCasinoTime_ = now.AddYears(-1);
        Data.NextCasinoTime = nextCasinoTime_.ToString();
    }

    // 12. The weekend pack: offered on a local Saturday or Sunday, at least five days after the
    // last purchase (both times UTC).
    const bool weekend = Utility::GetCurrentLocalTime().IsWeekend();
    if (auto bought = DateTime::Parse(Data.LastWeekendPackTime)) {
        nextWeekendPackTime_ = *bought;
        Data.IsWeekendPackReady = (now - *bought).TotalDays() > C::kWeekendPackMinDays && weekend;
    } else {
        // With no readable purchase time, ten days ago is stored. That is beyond the five-day
        // wait, so on later loads just the weekday holds the pack back until one is bought.
        nextWeekendPackTime_ = now.AddDays(-10);
        Data.LastWeekendPackTime = nextWeekendPackTime_.ToString();
        Data.IsWeekendPackReady = weekend;
    }

    // 13. Bundles still offered; special levels.
    AddListShowBundle();
    AddListSpecialLevel();

    // 14.
    if (Data.PurchaseData.empty()) Data.LastTimePurchase = "";

    // 15. Chest windows.
    const ChestRewardConfig& chests = config.chestRewardConfig;
    // An End of 0 is treated as a window that was never set up, and the SetNext methods then build
    // one. The level chest's version reads MaxLevelPlayed, so this must stay after the frontier is
    // counted.
    if (!Data.LevelChest)
        Data.LevelChest = ChestDataSave(1, 1, chests.LevelChestStep);
    else if (Data.LevelChest->End == 0)
        SetNextLevelChestProgress();
    if (!Data.StarChest)
        Data.StarChest = ChestDataSave(0, 0, chests.StarChestStep);
    else if (Data.StarChest->End == 0)
        SetNextStarChestProgress();

    // 16. Records of another format start the weekly events afresh.
    if (Data.currentSaveVersion != SAVE_GAME_VERSION) {
        Data.currentSaveVersion = SAVE_GAME_VERSION;
        // The hooks are optional and are called just when set. The version is updated first, so
        // the next load of the saved record does not repeat the reset.
        if (GameDataHooks::ResetQuestEditor) GameDataHooks::ResetQuestEditor();
        if (GameDataHooks::ResetChallengeEditor) GameDataHooks::ResetChallengeEditor();
    }
}

// The day of the year takes at most three digits, so two dates never share a stamp: 1 February
// 2024 gives 2024032 and 31 December 2023 gives 2023365. Such stamps also lie far above 366, which
// lets CheckDay tell them from the short form.
int GameData::PlayDayStamp(const DateTime& utcDate) { return utcDate.Year() * 1000 + utcDate.DayOfYear(); }

// Compares stamps for inequality, so a gap of several days adds one play day, and so does a clock
// set back to another date. Repeated calls on one UTC day return early, which makes it harmless to
// call often. A stored 45 on day 45 of the year is just rewritten in full form; on day 46 it
// counts as a new day.
void GameData::CheckDay() {
    const DateTime today = Utility::GetCurrentDate();
    const int stamp = PlayDayStamp(today);
    if (stamp == Data.DayPlayInYear) return;
    // A stamp of 366 or less was written as the day of the year alone: the same day counts as
    // today, and the stamp takes its full form without counting a day.
    const bool sameLegacyDay = Data.DayPlayInYear >= 0 && Data.DayPlayInYear <= 366 &&
                               Data.DayPlayInYear == today.DayOfYear();
    Data.DayPlayInYear = stamp;
    if (!sameLegacyDay) Data.DayPlayed += 1;
    Save();
}

// --- coins ------------------------------------------------------------------------------------

void GameData::SetCoin(int value) {
    // Sets the balance outright and calls no tracking hook, unlike CoinEarn and CoinSpend.
    Data.Coin = value;
    Save();
    OnCoinChanged.Invoke();
}

// The balance changes before the event and the hook run, so listeners that read Coin() see the new
// value.
void GameData::CoinEarn(int amount, const std::string& reason) {
    Data.Coin += amount;
    Save();
    OnCoinChanged.Invoke();
    if (GameDataHooks::TrackCoinEarn) GameDataHooks::TrackCoinEarn(amount, reason);
}

// Pass the price as a positive number: it is subtracted here and handed to the tracking hook with
// the same sign.
void GameData::CoinSpend(int amount, const std::string& reason) {
    Data.Coin -= amount;
    Save();
    OnCoinChanged.Invoke();
    if (GameDataHooks::TrackCoinSpend) GameDataHooks::TrackCoinSpend(amount, reason);
}

// --- boosters ---------------------------------------------------------------------------------

BoosterDataSave* GameData::GetBoosterDataSave(BoosterType type) {
    // The result points into the list, so changing it edits the record directly; the caller then
    // has to call Save() itself, as AddBooster does.
    for (auto& b : Data.Boosters)
        if (b.Type == type) return &b;
    engine::Log::Error("Booster does not exist");
    return nullptr;
}

// An unknown kind is logged by the lookup and changes nothing: no stock, no save mark, no event.
void GameData::AddBooster(BoosterType type, int amount) {
    BoosterDataSave* booster = GetBoosterDataSave(type);
    if (!booster) return;
    booster->Amount += amount;
    Save();
    OnBoosterChanged.Invoke(type);
}

void GameData::SetBoosterAmount(BoosterType type, int amount) {
    BoosterDataSave* booster = GetBoosterDataSave(type);
    if (!booster) return;
    booster->Amount = amount;
    Save();
    OnBoosterChanged.Invoke(type);
}

// Walks the player's stock and checks each entry against the catalogue, skipping kinds that are
// not configured or not yet unlocked.
BoosterDataSave* GameData::GetMinBoosterDataUnlocked() {
    const auto& catalogue = GameConfig::Values().BoosterConfig.Boosters;
    BoosterDataSave* best = nullptr;
    int minimum = 99999;
    for (auto& booster : Data.Boosters) {
        const auto item = std::find_if(catalogue.begin(), catalogue.end(),
                                       [&](const BoosterConfigItem& c) { return c.Type == booster.Type; });
        // LevelUnlock counts levels from 1, while MaxLevelPlayed is an index from 0. A booster
        // with LevelUnlock 10 therefore becomes eligible when MaxLevelPlayed reaches 9.
        if (item == catalogue.end() || item->LevelUnlock - 1 > Data.MaxLevelPlayed) continue;
        // Accepting an equal amount is what lets the later entry win: for stocks of 3, 1 and 1 the
        // third is returned.
        if (booster.Amount <= minimum) {
            minimum = booster.Amount;
            best = &booster;
        }
    }
    return best;
}

// --- levels -----------------------------------------------------------------------------------

LevelUnlock* GameData::Level(int index, const char* what) {
    // The shared bounds check for access by level index. The text in `what` just names the calling
    // operation in the log; callers must handle null.
    if (index < 0 || static_cast<std::size_t>(index) >= Data.Levels.size()) {
        engine::Log::Error("{}: level index {} is outside the level list", what, index);
        return nullptr;
    }
    return &Data.Levels[static_cast<std::size_t>(index)];
}

const LevelUnlock* GameData::Level(int index, const char* what) const {
    // Casting const away is acceptable because the other overload changes no member, and the
    // pointer becomes const again on return.
    return const_cast<GameData*>(this)->Level(index, what);
}

// Writes the number alone and opens no level. The next SetData derives it again from the unlock
// flags.
void GameData::SetMaxLevelPlayed(int value) {
    Data.MaxLevelPlayed = value;
    Save();
}

void GameData::SetLastLevelPlayed(int value) {
    Data.LastLevelPlayed = value;
    Save();
}

// Keeps the best result, so an equal or lower one returns false and needs no save. Over a stored
// 2, a 3 is written and returns true; a later 1 changes nothing.
bool GameData::UpdateLevelStar(int level, int starAmount) {
    LevelUnlock* l = Level(level, "UpdateLevelStar");
    if (!l || starAmount <= l->Stars) return false;
    l->Stars = starAmount;
    return true;
}

bool GameData::UpdateLevelScore(int level, int score) {
    LevelUnlock* l = Level(level, "UpdateLevelScore");
    if (!l || score <= l->Score) return false;
    l->Score = score;
    return true;
}

// Returns true just when a level was newly opened.
bool GameData::UnlockNextLevel(int currentLevel) {
    const int next = currentLevel + 1;
    // After the last level there is none to open, so the frontier moves to kLevelCount, one past
    // the last index. Code that uses MaxLevelPlayed as an index has to allow for that.
    if (currentLevel >= GameDataConstants::kLevelCount - 1) {
        Data.MaxLevelPlayed = std::max(Data.MaxLevelPlayed, next);
        return false;
    }
    if (next < 0 || static_cast<std::size_t>(next) >= Data.Levels.size()) {
        engine::Log::Error("UnlockNextLevel: level index {} is outside the level list", currentLevel);
        return false;
    }
    // Replaying an older level ends here, so it cannot report a milestone again.
    if (Data.Levels[static_cast<std::size_t>(next)].IsUnlocked) return false;
    // Opening the lower levels too leaves no gaps, which the count in SetData relies on: indices 0
    // to 7 open count as 8 and give a frontier of 7.
    for (int i = 0; i <= next; ++i) Data.Levels[static_cast<std::size_t>(i)].IsUnlocked = true;
    Data.MaxLevelPlayed = std::max(Data.MaxLevelPlayed, next);
    // Finishing level index 98 opens 99, reports 99 and moves the milestone on, so each one is
    // reported once.
    if (Data.MaxLevelPlayed == Data.NextValueTrackMaxLevelPlayed) {
        if (GameDataHooks::TrackMaxStageOnce) GameDataHooks::TrackMaxStageOnce(Data.MaxLevelPlayed);
        Data.NextValueTrackMaxLevelPlayed += GameDataConstants::StepValueTrackMaxStage;
    }
    Save();
    return true;
}

void GameData::SetLevelRewarded(int level) {
    if (LevelUnlock* l = Level(level, "SetLevelRewarded")) {
        l->IsRewarded = true;
        Save();
    }
}

void GameData::SetLevelPiggyBankRewarded(int level) {
    if (LevelUnlock* l = Level(level, "SetLevelPiggyBankRewarded")) {
        l->IsRewardPiggyBank = true;
        Save();
    }
}

bool GameData::IsLevelPiggyBankRewarded(int level) const {
    const LevelUnlock* l = Level(level, "IsLevelPiggyBankRewarded");
    return l && l->IsRewardPiggyBank;
}

void GameData::UpdateStreakWinLose(int levelIndex, bool isWin) {
    // Just the frontier level counts, so replays leave the streaks alone. For a win, call this
    // before UnlockNextLevel: once level 12 has moved the frontier to 13, a call with 12 returns
    // here.
    if (levelIndex != Data.MaxLevelPlayed) return;
    if (isWin) {
        Data.StreakWin += 1;
        Data.StreakLose = 0;
    } else {
        Data.StreakLose += 1;
        Data.StreakWin = 0;
    }
    Save();
}

bool GameData::IsUnlockTeam() const {
    const LevelUnlock* l = Level(GameDataConstants::LevelUnlockTeam, "IsUnlockTeam");
    return l && l->IsUnlocked;
}

void GameData::SetExp(float value) {
    Data.Exp = value;
    Save();
}

// --- timers and offers ------------------------------------------------------------------------

void GameData::UseFreeCasino(int cooldownTime) {
    // The time is held twice: the member answers NextCasinoTime(), and the text in the record
    // survives a restart. Both must change together, or the next load brings back the old time.
    nextCasinoTime_ = Utility::GetCurrentTime().AddSeconds(cooldownTime);
    Data.NextCasinoTime = nextCasinoTime_.ToString();
    Save();
}

// Despite its name, the member receives the moment of purchase, not a future time. SetData
// compares that moment with the clock, and readiness is worked out again just at a load.
void GameData::UseWeekendBundle() {
    nextWeekendPackTime_ = Utility::GetCurrentTime();
    Data.LastWeekendPackTime = nextWeekendPackTime_.ToString();
    Data.IsWeekendPackReady = false;
    Save();
}

void GameData::SetIsShowFreeAdsPopup(bool value) {
    Data.IsShowFreeAdsPopup = value;
    Save();
}

// --- purchases --------------------------------------------------------------------------------

void GameData::PurchasePackage(const std::string& packName) {
    int& count = Data.PurchaseData[packName];
    count += 1;
    // The count is copied so that nothing depends on the reference into the purchase data while
    // the manager runs. Count and purchase time are both stored by then, so the manager can read
    // them.
    const int newCount = count;
    Data.LastTimePurchase = Utility::GetCurrentTime().ToString();
    if (EvaluateUserManager* eval = EvaluateUserManager::I()) {
        eval->UpdateIAPUserState(packName, newCount);
        eval->UpdateNextTimeShowDailyOfferAds();
    }
    Save();
}

void GameData::AddPendingIapCoins(int amount) {
    if (amount <= 0) return;
    Data.PendingIapCoins += amount;
    Save();
}

// Clamps the request to what is pending, so the same coins cannot be credited twice. With 500
// pending, a claim of 800 credits 500 and a second claim returns 0; a negative request also
// returns 0.
int GameData::ClaimPendingIapCoins(int amount) {
    const int credited = std::min(std::max(amount, 0), Data.PendingIapCoins);
    if (credited <= 0) return 0;
    // The pending amount drops before CoinEarn raises its event, so a listener that claims again
    // finds just the remainder. CoinEarn also marks the record changed, which covers both fields.
    Data.PendingIapCoins -= credited;
    CoinEarn(credited, CoinReason::Iap);
    return credited;
}

bool GameData::IsIapOrderGranted(const std::string& orderId) const {
    return std::find(Data.IapGrantedOrders.begin(), Data.IapGrantedOrders.end(), orderId) !=
           Data.IapGrantedOrders.end();
}

// Ignores an empty id and one already listed, so repeated calls neither grow the list nor push out
// other orders.
void GameData::RememberIapOrder(const std::string& orderId) {
    if (orderId.empty() || IsIapOrderGranted(orderId)) return;
    constexpr std::size_t kKeptOrders = 100;
    auto& orders = Data.IapGrantedOrders;
    orders.push_back(orderId);
    // New ids go to the back, so the front holds the oldest. The 101st entry drops the first one,
    // and IsIapOrderGranted then no longer knows that order.
    if (orders.size() > kKeptOrders) orders.erase(orders.begin(), orders.begin() + (orders.size() - kKeptOrders));
    Save();
}

void GameData::OnAllDataLoaded() {
    // Once credited, the pending amount is 0, so a second call does nothing.
    if (Data.PendingIapCoins <= 0) return;
    engine::Log::Warning("{} purchased coins had not reached the counter; credited now", Data.PendingIapCoins);
    ClaimPendingIapCoins(Data.PendingIapCoins);
}

// Returns how many times the pack was bought, not a time of day; a pack never bought gives 0.
int GameData::GetPurchaseTime(const std::string& packName) const { return Data.PurchaseData.Get(packName, 0); }

IapUnlockInfo* GameData::GetIapUnlockInfo(const std::string& key) {
    for (auto& info : Data.IapUnlockInfo)
        if (info.Key == key) return &info;
    return nullptr;
}

// --- bundles ----------------------------------------------------------------------------------

void GameData::RemoveShowBundle(const std::string& name) {
    // Names in PermanentBundles stay on offer whatever the caller asks.
    for (auto permanent : GameDataConstants::PermanentBundles)
        if (name == permanent) return;
    auto it = std::find(Data.ListNameBunble.begin(), Data.ListNameBunble.end(), name);
    if (it == Data.ListNameBunble.end()) return;
    Data.ListNameBunble.erase(it);
    Save();
}

// Fills the list just when it is empty. While one name remains, bundles that were removed do not
// come back at the next load.
void GameData::AddListShowBundle() {
    if (!Data.ListNameBunble.empty()) return;
    for (auto name : GameDataConstants::ShowBundlePack) Data.ListNameBunble.emplace_back(name);
    Save();
}

void GameData::AddListSpecialLevel() {
    // Special levels are switched off in this build; the list stays as it was saved.
}

// --- daily bonus claims -----------------------------------------------------------------------

bool GameData::GetStatusReward(int index) const {
    // An index outside the calendar reads as not claimed; callers that index GetListCheckReward()
    // directly do not get this check.
    if (index < 0 || static_cast<std::size_t>(index) >= Data.CheckReward.size()) {
        engine::Log::Error("GetStatusReward: day {} is outside the calendar", index);
        return false;
    }
    return Data.CheckReward[static_cast<std::size_t>(index)];
}

void GameData::SetStatusReward(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= Data.CheckReward.size()) {
        engine::Log::Error("SetStatusReward: day {} is outside the calendar", index);
        return;
    }
    Data.CheckReward[static_cast<std::size_t>(index)] = true;
    Save();
}

void GameData::ResetStatusReward() {
    // Clears the flags but keeps their number, which SetData has matched to the calendar.
    std::fill(Data.CheckReward.begin(), Data.CheckReward.end(), false);
    Save();
}

// --- special levels ---------------------------------------------------------------------------

bool GameData::GetSpecialLevel(int index) const {
    // Reading an unknown special level quietly gives false, whereas TurnOnSpecialLevel logs an
    // error for it.
    if (index < 0 || static_cast<std::size_t>(index) >= Data.StatusSpecialLevel.size()) return false;
    return Data.StatusSpecialLevel[static_cast<std::size_t>(index)];
}

void GameData::TurnOnSpecialLevel(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= Data.StatusSpecialLevel.size()) {
        engine::Log::Error("TurnOnSpecialLevel: special level {} does not exist", index);
        return;
    }
    Data.StatusSpecialLevel[static_cast<std::size_t>(index)] = true;
    Save();
}

// --- avatars and name -------------------------------------------------------------------------

const AvatarConfigItem* GameData::CurrentAvatar() {
    // A negative id means no avatar was chosen. The pick is stored, so later calls return the same
    // one.
    if (Data.CurrentAvatarID < 0)
        Data.CurrentAvatarID = engine::Random::Stream("avatar").Range(0, GameDataConstants::DefaultMaxAvatarID);
    return GameConfig::Values().avatarConfig.GetConfig(Data.CurrentAvatarID);
}

void GameData::SetCurrentAvatar(const AvatarConfigItem& item) {
    Data.CurrentAvatarID = item.ID;
    // Listeners get the catalogue's own entry for the id, not the caller's item.
    OnAvatarChanged.Invoke(GameConfig::Values().avatarConfig.GetConfig(item.ID));
    Save();
}

void GameData::SetCurrentAvatarID(int newID) {
    // The limit covers epic ids whether or not there is a subscription; CheckAvatarEpicStatus is
    // what enforces that.
    if (newID < 0 || newID >= GameDataConstants::DefaultMaxAvatarIDEpic) return;
    Data.CurrentAvatarID = newID;
    OnAvatarChanged.Invoke(GameConfig::Values().avatarConfig.GetConfig(newID));
    Save();
}

// Without a subscription the limit falls to the common avatars, so a chosen epic one is replaced
// by a random common one. No event is raised, so a caller that shows the avatar has to read it
// again.
void GameData::CheckAvatarEpicStatus() {
    const int limit = HasSubscription() ? GameDataConstants::DefaultMaxAvatarIDEpic : GameDataConstants::DefaultMaxAvatarID;
    if (Data.CurrentAvatarID < 0 || Data.CurrentAvatarID >= limit)
        Data.CurrentAvatarID = engine::Random::Stream("avatar").Range(0, limit);
}

// Rebuilds the list from the catalogue; the flag is true for an epic avatar without a
// subscription. Clearing the list invalidates pointers that GetStatusAvatar returned earlier.
void GameData::UpdateListStatusAvatar() {
    const bool subscribed = HasSubscription();
    Data.StatusAvatars.clear();
    for (const AvatarConfigItem& item : GameConfig::Values().avatarConfig.Data) {
        StatusAvatar status;
        status.Setdata(item.ID, item.isEpic && !subscribed);
        Data.StatusAvatars.push_back(status);
    }
    Save();
}

StatusAvatar* GameData::GetStatusAvatar(int id) {
    // Builds the list on first use, so callers need not call UpdateListStatusAvatar beforehand.
    if (Data.StatusAvatars.empty()) UpdateListStatusAvatar();
    for (auto& status : Data.StatusAvatars)
        if (status.ID == id) return &status;
    return nullptr;
}

const std::string& GameData::UserName() {
    if (Data.UserName.empty()) {
        // The upper end of Range is exclusive; adding 1 lets kGuestNumberMax itself come up.
        const int number = engine::Random::Stream("username").Range(GameDataConstants::kGuestNumberMin,
                                                                     GameDataConstants::kGuestNumberMax + 1);
        // fmt::runtime skips the compile-time check of the format, so a malformed DefaultUserName
        // would throw here.
        Data.UserName = fmt::format(fmt::runtime(GameDataConstants::DefaultUserName), number);
    }
    return Data.UserName;
}

void GameData::SetUserName(const std::string& value) {
    // Storing an empty name makes the next UserName() call create a guest name.
    Data.UserName = engine::Utf8::Cut(value, GameDataConstants::MaxCharUserName);
    Save();
}

// --- consent ----------------------------------------------------------------------------------

void GameData::SetIsPolicyAccepted(bool value) {
    // Stored as a number; the getter accepts exactly 1, so another saved value reads as not
    // accepted.
    Data.IsPolicyAccepted = value ? 1 : 0;
    Save();
}

void GameData::SetAttChecked(bool value) {
    Data.AttChecked = value;
    Save();
}

void GameData::SetStatusShowTutorialAtt(bool value) {
    Data.StatusShowTutorialAtt = value;
    Save();
}

void GameData::SetDurationToReturnAttCheck(std::int64_t value) {
    Data.DurationToReturnAttCheck = value;
    Save();
}

// --- chests -----------------------------------------------------------------------------------

ChestDataSave& GameData::LevelChest() {
    // Creates the record when it is missing, so the progress methods can add to it without a check
    // of their own.
    if (!Data.LevelChest) Data.LevelChest = ChestDataSave{};
    return *Data.LevelChest;
}

ChestDataSave& GameData::StarChest() {
    if (!Data.StarChest) Data.StarChest = ChestDataSave{};
    return *Data.StarChest;
}

void GameData::AddLevelChestProgress() {
    LevelChest().Current += 1;
    OnChestChanged.Invoke(true);
    Save();
}

void GameData::AddStarChestProgress(int value) {
    StarChest().Current += value;
    OnChestChanged.Invoke(false);
    Save();
}

// Moves the window on by whole steps until its end lies above the current level, counted from 1.
// With a step of 10, End at 10 and MaxLevelPlayed at 24, current is 25 and the end goes to 20 and
// then 30, giving a window from 20 to 30.
void GameData::SetNextLevelChestProgress() {
    const int step = GameConfig::Values().chestRewardConfig.LevelChestStep;
    const int current = Data.MaxLevelPlayed + 1;
    int end = LevelChest().End;
    // A step of zero or less would keep the loop from ever ending.
    if (step <= 0) {
        engine::Log::Error("the level chest step must be positive");
    } else {
        while (current >= end) end += step;
    }
    Data.LevelChest = ChestDataSave(current, end - step, end);
    OnChestChanged.Invoke(true);
    Save();
}

// The count restarts at 0, so stars beyond the old end are not carried over.
void GameData::SetNextStarChestProgress() {
    Data.StarChest = ChestDataSave(0, 0, GameConfig::Values().chestRewardConfig.StarChestStep);
    OnChestChanged.Invoke(false);
    Save();
}

// Computes the window from the value alone, without the old End. With a step of 10, 25 gives 20 to
// 30, and 20 gives the same window because a boundary belongs to the next one. The step is checked
// first, as the division needs it nonzero.
void GameData::OverrideLevelChestProgress(int currentValue) {
    const int step = GameConfig::Values().chestRewardConfig.LevelChestStep;
    int end = 0;
    if (step <= 0)
        engine::Log::Error("the level chest step must be positive");
    else if (currentValue >= 0)
        end = (currentValue / step + 1) * step;
    Data.LevelChest = ChestDataSave(currentValue, end - step, end);
    OnChestChanged.Invoke(true);
    Save();
}

void GameData::OverrideStarChestProgress(int currentValue) {
    Data.StarChest = ChestDataSave(currentValue, 0, GameConfig::Values().chestRewardConfig.StarChestStep);
    OnChestChanged.Invoke(false);
    Save();
}

// A chest without a record has no reward. The fields are read directly because LevelChest() and
// StarChest() would create missing records, which a const method must not do.
bool GameData::HasChestReward() const {
    const bool level = Data.LevelChest && Data.LevelChest->Current >= Data.LevelChest->End;
    const bool star = Data.StarChest && Data.StarChest->Current >= Data.StarChest->End;
    return level || star;
}

// --- lifecycle --------------------------------------------------------------------------------

void GameData::OnEnable() {
    // The lambda captures this object, so it is registered with the object as owner. OnDisable
    // removes it by that owner; without that, the event could call into an object that is gone.
    SubScriptionManager::EventOnUpdateUISubScription.Add([this]() { UpdateListStatusAvatar(); }, this);
}

void GameData::OnDisable() { SubScriptionManager::EventOnUpdateUISubScription.RemoveOwner(this); }

}  // namespace game
