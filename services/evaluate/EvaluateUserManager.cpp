/*
 * Keeps a saved record about the player and derives decisions from it: a skill grade, the money
 * spent, rewarded adverts seen, the win-reward multiplier and the timing of the daily advert
 * offer. SetData comes first: it loads and repairs the record, then brings the totals up to date;
 * until mData exists callers get defaults, such as 2 for the multiplier. Loading and level results
 * call Save, while other changes mostly just raise dataChanged_. Times are stored as text, and the
 * remote tuning is read afresh at each use.
 */
#include "services/evaluate/EvaluateUserManager.h"

#include "services/remoteconfig/GameRemoteConfig.h"

#include "state/GameData.h"
#include "state/GlobalInfo.h"
#include "framework/config/FrameworkGlobalConfig.h"
#include "framework/save/SaveGameManager.h"
#include "framework/utility/Utility.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/subscriptions/SubScriptionManager.h"

#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Matches the letters anywhere in the name, with this exact case. It keeps subscriptions out of
// the ordinary purchase sums, since GetTotalSubscriptionValue counts them by their number of
// charges.
bool IsSubscription(const std::string& packName) { return packName.find("Sub") != std::string::npos; }

// Empty text gives no value, which the timers below treat as not started.
std::optional<DateTime> ParseTime(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return DateTime::Parse(text);
}

// Complete days from a to b, cut towards zero.
double WholeDays(const DateTime& from, const DateTime& to) { return std::trunc((to - from).TotalDays()); }

// `hours` after the time, but never past the end of that time's day: a time on a later day is
// moved back to that day's midnight.
DateTime AfterHoursNoLaterThanMidnight(const DateTime& time, float hours) {
    // With 5 hours, 10:00 becomes 15:00 the same day, while 22:00 would become 03:00 and is moved
    // back to 00:00 of the new day.
    const DateTime next = time.AddHours(hours);
    return next.Date() != time.Date() ? next.Date() : next;
}

// The remote values the evaluation reads; the built-in defaults without the manager.
struct RemoteTuning {
    // The default table mixes hours and multipliers: entries 0 and 2 are waiting times, 1 and 3
    // the multipliers reached after them, and 4 the permanent one.
    float firstTimer = GameRemoteConfig::X2RewardDefault[0];
    float secondTimer = GameRemoteConfig::X2RewardDefault[2];
    int firstMultiplier = static_cast<int>(GameRemoteConfig::X2RewardDefault[1]);
    int secondMultiplier = static_cast<int>(GameRemoteConfig::X2RewardDefault[3]);
    int foreverMultiplier = static_cast<int>(GameRemoteConfig::X2RewardDefault[4]);
    float changeDays = GameRemoteConfig::DayToChangeOfferTimeFrequencyDefault;
    float payerDays = GameRemoteConfig::OfferTimeFrequencyDefault[0];
    float shortHours = GameRemoteConfig::OfferTimeFrequencyDefault[1];
    float windowHours = GameRemoteConfig::DailyOfferTimeDefault;

    static RemoteTuning Read() {
        RemoteTuning t;
        // The manager is asked for only while a scene exists; otherwise the defaults above stand.
        const GameRemoteConfig* remote = engine::Scene::Current() ? GameRemoteConfig::I() : nullptr;
        if (!remote) return t;
        t.firstTimer = remote->GetTimeCheckNotWatchAds(true);
        t.secondTimer = remote->GetTimeCheckNotWatchAds(false);
        t.firstMultiplier = remote->GetMultipleRewardWin(true);
        t.secondMultiplier = remote->GetMultipleRewardWin(false);
        t.foreverMultiplier = remote->MultiplyRewardWinForever();
        t.changeDays = remote->DayToChangeOfferTimeFrequency();
        t.payerDays = remote->GetOfferTimeFrequency(true);
        t.shortHours = remote->GetOfferTimeFrequency(false);
        t.windowHours = remote->DailyOfferTime();
        return t;
    }
};

}  // namespace

// --- save data --------------------------------------------------------------------------------

std::optional<std::string> EvaluateUserManager::GetData() { return RecordJson(mData); }

void EvaluateUserManager::RegisterSaveData() { SaveGameManager::I().RegisterMandatoryData(kSaveKey, this); }

// Repairs a local record and moves it into mData only when it is whole. Empty data leaves a fresh
// record, so a new player takes the same path as a returning one.
void EvaluateUserManager::SetData(const std::string& data) {
    SaveGameData record;
    if (!data.empty()) engine::FromJson(data, record);
    // Has to be there before InitIAPUserState runs: without the list FindPack finds nothing and
    // every purchase would add zero.
    if (!packageList) packageList = FrameworkGlobalConfig::Current().IAPConfig.CurrentData();
    // Brings the three arrays to one entry per evaluated level, with -1 for a level that has no
    // result. SetSkillUser and EvaluateSkill index them without a size check and rely on this.
    record.Star = Utility::ResizeArray(record.Star, kLevelsEvaluated, -1);
    record.MoveLeft = Utility::ResizeArray(record.MoveLeft, kLevelsEvaluated, -1);
    record.PlayTime = Utility::ResizeArray(record.PlayTime, kLevelsEvaluated, -1.0f);
    // The player's progress is registered (and so loaded) before this record.
    if (const GameData* game = GameData::I(); game && game->MaxLevelPlayed() > kLevelsEvaluated && !record.IsEvaluate) {
        // A player already beyond the evaluated levels is marked as graded without any scoring.
        // Low is given only where no grade exists; one already stored is kept.
        record.IsEvaluate = true;
        if (record.SkillState == eSkillUserState::None) record.SkillState = eSkillUserState::Low;
    }
    mData = std::move(record);
    InitIAPUserState();
    // -1 means that no milestone was set yet. It has to be replaced before the next call, which
    // compares the advert count with it.
    if (mData->NextValueToTrackAdsReward == -1) mData->NextValueToTrackAdsReward = kAdsRewardMilestoneStep;
    UpdateAdsRewardUserState();
    // The save system holds this write until every owner is loaded.
    Save();
}

void EvaluateUserManager::Save() {
    dataChanged_ = true;
    SaveGameManager::I().Save(true, true, true);
}

// --- skill ------------------------------------------------------------------------------------

void EvaluateUserManager::SetSkillUser(int stage, int star, int moveLeft, float playTime, bool /*isWin*/) {
    if (!mData) return;
    // Stages count from 1 and the arrays from 0; a stage outside the evaluated range changes
    // nothing and saves nothing.
    const int i = stage - 1;
    if (i < 0 || i >= kLevelsEvaluated) return;
    const auto at = static_cast<std::size_t>(i);
    SaveGameData& r = *mData;
    // Keeps the best of each figure by itself, so the three may come from different attempts. The
    // test for -1 matters most for the time: the smaller of -1 and 40 would stay -1 for ever,
    // whereas now 40 followed by 25 gives 25. A time that is not finite is dropped.
    r.Star[at] = r.Star[at] == -1 ? star : std::max(r.Star[at], star);
    r.MoveLeft[at] = r.MoveLeft[at] == -1 ? moveLeft : std::max(r.MoveLeft[at], moveLeft);
    if (std::isfinite(playTime)) r.PlayTime[at] = r.PlayTime[at] == -1.0f ? playTime : std::min(r.PlayTime[at], playTime);
    // Finishing the last evaluated level starts the grading, after its own result is stored.
    // EvaluateSkill returns at once if a grade exists, so replaying that level does not grade
    // again.
    if (stage == kLevelsEvaluated) EvaluateSkill();
    Save();
}

void EvaluateUserManager::EvaluateSkill() {
    if (!mData || mData->IsEvaluate) return;
    SaveGameData& r = *mData;
    const GameData* game = GameData::I();
    double stars = 0, moves = 0, time = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kLevelsEvaluated); ++i) {
        // Gaps are filled so that the averages cover every evaluated level: stars from the
        // player's progress, or 0, and fixed defaults for moves and time. The filled values stay
        // in the record.
        if (r.Star[i] == -1) r.Star[i] = game && i < game->Data.Levels.size() ? game->Data.Levels[i].Stars : 0;
        if (r.MoveLeft[i] == -1) r.MoveLeft[i] = kDefaultMoveLeft;
        if (r.PlayTime[i] == -1.0f) r.PlayTime[i] = kDefaultPlayTime;
        stars += r.Star[i];
        moves += r.MoveLeft[i];
        time += r.PlayTime[i];
    }
    const double a = stars / kLevelsEvaluated, m = moves / kLevelsEvaluated, t = time / kLevelsEvaluated;
    // Each score runs from 1, the best, to 3. Averages of 2.6 stars, 20 moves left and a time of
    // 35 give 1 + 2 + 3 = 6. The edges differ: exactly 2.5 stars or 25 moves scores 2, but a time
    // of exactly 15 still scores 1.
    const int starScore = a > 2.5 ? 1 : (a > 1.5 ? 2 : 3);
    const int moveScore = m > 25 ? 1 : (m > 15 ? 2 : 3);
    const int timeScore = t <= 15 ? 1 : (t <= 30 ? 2 : 3);
    r.IsEvaluate = true;
    r.TotalEvalScore = starScore + moveScore + timeScore;
    // A lower total is a better player: 3 and 4 are High, 5 and 6 Mid, 7 to 9 Low.
    r.SkillState = r.TotalEvalScore > 6 ? eSkillUserState::Low
                                        : (r.TotalEvalScore >= 5 ? eSkillUserState::Mid : eSkillUserState::High);
    if (EvaluateUserHooks::TrackEvaluateUser) EvaluateUserHooks::TrackEvaluateUser(r.SkillState);
}

// --- spending and adverts ---------------------------------------------------------------------

const PackageInfo* EvaluateUserManager::FindPack(const std::string& name) const {
    // The pointer returned points into packageList, so it must not be kept beyond a change of that
    // list. Null means an unknown pack, which callers count as no money.
    if (!packageList) return nullptr;
    for (const auto& pack : *packageList)
        if (pack.PackageName == name) return &pack;
    return nullptr;
}

// Needs mData, which both callers check first. A total that jumps over several thresholds is
// reported once, and the next threshold is then worked out from the new total.
void EvaluateUserManager::TrackIAPMilestone() {
    SaveGameData& r = *mData;
    if (r.TotalIAPValue < r.NextValueToTrackIAP) return;
    if (EvaluateUserHooks::TrackIAPUser) EvaluateUserHooks::TrackIAPUser(GlobalInfo::GetIAPValueToTrack(r.TotalIAPValue));
    r.NextValueToTrackIAP = GlobalInfo::GetNextValueTrackIAP(r.TotalIAPValue);
}

float EvaluateUserManager::GetTotalSubscriptionValue() const {
    const SubScriptionManager* subs = SubScriptionManager::I();
    if (!subs) return 0;
    double total = 0;
    // Price times the number of charges so far; a subscription missing from the package list is
    // left out.
    for (const auto& info : subs->SubSaveInfos())
        if (const PackageInfo* pack = FindPack(info.Name)) total += pack->Price * info.GetTotalChargeNum();
    return static_cast<float>(total);
}

void EvaluateUserManager::InitIAPUserState() {
    if (!mData) return;
    double sum = 0;
    if (const GameData* game = GameData::I())
        for (const auto& [name, count] : game->Data.PurchaseData)
            if (!IsSubscription(name))
                if (const PackageInfo* pack = FindPack(name)) sum += pack->Price * count;
    sum += GetTotalSubscriptionValue();
    // The total can rise here but not fall. A saved 30 against a recomputed 25 stays 30, and no
    // milestone is checked. Because the larger sum replaces the total and is not added to it,
    // packs already counted by UpdateIAPUserState are not counted twice.
    if (mData->TotalIAPValue < static_cast<float>(sum)) {
        mData->TotalIAPValue = static_cast<float>(sum);
        TrackIAPMilestone();
    }
    dataChanged_ = true;
}

void EvaluateUserManager::UpdateIAPUserState(const std::string& packName, int purchaseTime) {
    if (!mData) return;
    // A subscription adds nothing at this point; its charges enter the total when InitIAPUserState
    // next runs. The purchase hook below is still called for it.
    if (!IsSubscription(packName))
        if (const PackageInfo* pack = FindPack(packName)) mData->TotalIAPValue += static_cast<float>(pack->Price);
    if (EvaluateUserHooks::TrackIAPUserBought)
        EvaluateUserHooks::TrackIAPUserBought(mData->TotalIAPValue, packName, purchaseTime);
    TrackIAPMilestone();
    dataChanged_ = true;
}

void EvaluateUserManager::UpdateAdsRewardUserState() {
    if (!mData) return;
    const AdsManager* ads = engine::Scene::Current() ? AdsManager::I() : nullptr;
    const int viewed = ads ? ads->GetRewardAdsViewNumber() : 0;
    SaveGameData& r = *mData;
    // Acts only when the count has grown, so repeated calls do not report the same number again.
    // Without the manager the count is taken as 0 and the saved one stays.
    if (viewed > r.TotalAdsRewardView) {
        r.TotalAdsRewardView = viewed;
        if (EvaluateUserHooks::TrackTotalAdsReward) EvaluateUserHooks::TrackTotalAdsReward(viewed);
        if (viewed == r.NextValueToTrackAdsReward) {
            if (EvaluateUserHooks::TrackTotalAdsRewardPerStage) EvaluateUserHooks::TrackTotalAdsRewardPerStage(viewed);
            r.NextValueToTrackAdsReward += kAdsRewardMilestoneStep;
        }
    }
    dataChanged_ = true;
}

// --- win-reward multiplier --------------------------------------------------------------------

int EvaluateUserManager::GetMultiplyReward() {
    // Moves the record through its stages as well as answering. With waits of 24 and 48 hours, a
    // call at hour 0 starts the first wait and gives 2; a call at hour 30 gives the first
    // multiplier and starts the second wait from then, so the second multiplier comes from hour 78
    // on. Each stage advances only when this is called.
    const RemoteTuning tuning = RemoteTuning::Read();
    if (!mData) return 2;
    SaveGameData& r = *mData;
    if (r.IsApplyMultiplyForever) return tuning.foreverMultiplier;
    const DateTime now = Utility::GetCurrentTime();
    if (!r.IsFirstMultiplyReward) {
        const auto end = ParseTime(r.NextFirstMultiplyTime);
        if (!end) {
            r.NextFirstMultiplyTime = now.AddHours(tuning.firstTimer).ToString();
            return 2;
        }
        if (now < *end) return 2;
        r.IsFirstMultiplyReward = true;
        r.NextSecondMultiplyTime = now.AddHours(tuning.secondTimer).ToString();
        return tuning.firstMultiplier;
    }
    if (!r.IsSecondMultiplyReward) {
        const auto end = ParseTime(r.NextSecondMultiplyTime);
        // The first stage is done but no end time is stored: the second wait starts now and the
        // first multiplier goes on meanwhile.
        if (!end) {
            r.NextSecondMultiplyTime = now.AddHours(tuning.secondTimer).ToString();
            return tuning.firstMultiplier;
        }
        if (now < *end) return tuning.firstMultiplier;
        r.IsSecondMultiplyReward = true;
        return tuning.secondMultiplier;
    }
    return tuning.secondMultiplier;
}

void EvaluateUserManager::WatchAdsMultiply(int multiplyValue) {
    if (!mData || mData->IsApplyMultiplyForever) return;
    SaveGameData& r = *mData;
    // Only adverts watched for a multiplier above 2 count. Values of 3, 2, 4 and 3 bring the
    // counter to 1, 1, 2 and 3, and the third makes the multiplier permanent.
    if (multiplyValue > 2) ++r.NumWatchAdsMultiply;
    if (r.NumWatchAdsMultiply > 2) {
        r.IsApplyMultiplyForever = true;
        r.NextFirstMultiplyTime.clear();
    } else {
        // Short of that, the cycle starts over: with both stage flags cleared below,
        // GetMultiplyReward gives 2 again until this new wait has passed.
        r.NextFirstMultiplyTime = Utility::GetCurrentTime().AddHours(RemoteTuning::Read().firstTimer).ToString();
    }
    r.IsFirstMultiplyReward = false;
    r.IsSecondMultiplyReward = false;
    r.NextSecondMultiplyTime.clear();
    dataChanged_ = true;
}

// --- daily offer ------------------------------------------------------------------------------

void EvaluateUserManager::UpdateTimeDailyOfferAds() {
    if (!mData) return;
    SaveGameData& r = *mData;
    const RemoteTuning tuning = RemoteTuning::Read();
    const DateTime now = Utility::GetCurrentTime();
    // Opens a new window from now; GetDailyOfferTimeEnd counts from this time.
    r.StartTimeShowDailyOfferAds = now.ToString();
    const GameData* game = GameData::I();
    const std::string lastPurchase = game ? game->Data.LastTimePurchase : std::string();
    std::optional<DateTime> next;
    if (lastPurchase.empty()) {
        auto firstWindow = ParseTime(r.TimeCheckNotBuyIAP);
        // For a player without a purchase, the time of the first window is stored once and then
        // left alone, so the days below are counted from it.
        if (!firstWindow) {
            r.TimeCheckNotBuyIAP = now.ToString();
            firstWindow = now;
        }
        // Only complete days count: with changeDays at 3, a first window 2.9 days ago counts as 2,
        // and the next offer waits for midnight. From day 3 the shorter interval applies.
        if (WholeDays(*firstWindow, now) < tuning.changeDays)
            next = now.AddDays(1).Date();
        else
            next = AfterHoursNoLaterThanMidnight(now, tuning.shortHours);
    } else if (const auto bought = ParseTime(lastPurchase)) {
        // A recent buyer is left alone for longer. With payerDays at 2, a window opened on the 5th
        // at 14:00 puts the next one at 00:00 on the 7th; once changeDays have passed since the
        // purchase, the short interval applies.
        if (WholeDays(*bought, now) >= tuning.changeDays)
            next = AfterHoursNoLaterThanMidnight(now, tuning.shortHours);
        else
            next = now.AddDays(tuning.payerDays).Date();
    }
    // If the stored purchase time yields no value, neither branch sets a time and the earlier one
    // stays.
    if (next) r.NextTimeShowDailyOfferAds = next->ToString();
    r.ProgressAdsDailyOffer = 0;
    dataChanged_ = true;
}

void EvaluateUserManager::CheckDailyOfferAds() {
    if (!mData) return;
    const auto next = ParseTime(mData->NextTimeShowDailyOfferAds);
    // No stored time counts as due, so the first check opens the first window.
    if (next && Utility::GetCurrentTime() < *next) return;
    UpdateTimeDailyOfferAds();
}

void EvaluateUserManager::UpdateNextTimeShowDailyOfferAds() {
    if (!mData) return;
    SaveGameData& r = *mData;
    const RemoteTuning tuning = RemoteTuning::Read();
    // Works from the start of the running window, not from now, and leaves that start and the
    // advert progress alone. Only the next time moves, and only if a purchase time is known.
    const DateTime start = ParseTime(r.StartTimeShowDailyOfferAds).value_or(Utility::GetCurrentTime());
    const GameData* game = GameData::I();
    if (const auto bought = game ? ParseTime(game->Data.LastTimePurchase) : std::nullopt) {
        const DateTime next = WholeDays(*bought, start) >= tuning.changeDays
                                  ? AfterHoursNoLaterThanMidnight(start, tuning.shortHours)
                                  : start.AddDays(tuning.payerDays).Date();
        r.NextTimeShowDailyOfferAds = next.ToString();
    }
    dataChanged_ = true;
}

DateTime EvaluateUserManager::GetDailyOfferTimeEnd() {
    if (!mData) return Utility::GetCurrentTime();
    auto start = ParseTime(mData->StartTimeShowDailyOfferAds);
    // Without a stored start this opens a window first and then reads the start it wrote, so
    // asking for the end can change the record.
    if (!start) {
        UpdateTimeDailyOfferAds();
        start = ParseTime(mData->StartTimeShowDailyOfferAds);
    }
    return start.value_or(Utility::GetCurrentTime()).AddHours(RemoteTuning::Read().windowHours);
}

int EvaluateUserManager::OfferMultiply() const {
    const GameRemoteConfig* remote = engine::Scene::Current() ? GameRemoteConfig::I() : nullptr;
    const int claimsForBonus = remote ? remote->NumToGetRewardBonus() : GameRemoteConfig::RewardBonusDefault[0];
    const int bonus = remote ? remote->AmountRewardBonus() : GameRemoteConfig::RewardBonusDefault[1];
    // With 3 claims needed and a bonus of 2, claims 0 to 2 give 1 and from the third on the result
    // is 2.
    return mData && mData->NumGetDailyOfferAds >= claimsForBonus ? bonus : 1;
}

int EvaluateUserManager::AdvertsNeeded() const {
    const GameRemoteConfig* remote = engine::Scene::Current() ? GameRemoteConfig::I() : nullptr;
    const int multiply = OfferMultiply();
    // The price depends on the multiplier: by default a doubled reward also needs twice the
    // adverts.
    return remote ? remote->GetOfferPrice(multiply) : multiply * GameRemoteConfig::OfferPriceDefault;
}

bool EvaluateUserManager::HasClaimDailyOfferAds() const {
    return mData && mData->ProgressAdsDailyOffer >= AdvertsNeeded();
}

std::pair<float, float> EvaluateUserManager::GetProgressDailyOfferAds(int& amountBonus) const {
    // Set even without a record, in which case it is 1 and the progress is 0.
    amountBonus = OfferMultiply();
    return {static_cast<float>(mData ? mData->ProgressAdsDailyOffer : 0), static_cast<float>(AdvertsNeeded())};
}

bool EvaluateUserManager::WatchDailyOfferAds() {
    if (!mData) return false;
    ++mData->ProgressAdsDailyOffer;
    bool earned = false;
    // The new advert is counted before this test. A claim can raise OfferMultiply and with it the
    // price: at 3 adverts and a bonus of 2 after one claim, the third advert earns the reward and
    // the price becomes 6. The result is therefore kept in earned and not asked for again
    // afterwards.
    if (HasClaimDailyOfferAds()) {
        ++mData->NumGetDailyOfferAds;
        earned = true;
    }
    dataChanged_ = true;
    return earned;
}

}  // namespace game
