#include "monetisation/subscriptions/SubScriptionManager.h"

#include "state/GameData.h"
#include "state/GameDataSave.h"
#include "state/GlobalInfo.h"
#include "state/config/LoadTable.h"
#include "framework/save/SaveGameManager.h"
#include "framework/ui/CanvasManager.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/purchases/IAPManager.h"
#include "framework/utility/TimeServer.h"
#include "framework/utility/Utility.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// The showcase build switch; always on in this game.
constexpr bool kSubscriptionFeature = true;
const std::vector<SubScriptionManager::SubSaveInfo> kNoHistory;
}  // namespace

int SubScriptionManager::SubSaveInfo::GetTotalChargeNum() const {
    const auto start = DateTime::Parse(StartDate);
    if (!start) return 0;
    auto end = DateTime::Parse(EndDate);
    const DateTime until = end ? *end : Utility::GetCurrentDate();
    double days = (until - *start).TotalDays();
    if (Id == 0) {
        if (days < 3) return 0;
        days -= 3;
    }
    double period = 7;
    if (Name.find("Month") != std::string::npos)
        period = 30;
    else if (Name.find("Year") != std::string::npos)
        period = 365;
    return static_cast<int>(std::trunc(days / period)) + 1;
}

std::optional<std::string> SubScriptionManager::GetData() { return RecordJson(mSaveData); }

void SubScriptionManager::SetData(const std::string& data) {
    SaveGameData record;
    if (!data.empty()) engine::FromJson(data, record);
    mSaveData = std::move(record);
}

SubScriptionConfig BuiltInGifts() {
    SubScriptionConfig config;
    config.Data = {{-1, 1, 1}, {-1, 2, 1}, {-1, 3, 1}, {-1, 5, 1}};
    return config;
}

bool Validate(const SubScriptionConfig& config, std::string* why) {
    if (config.Data.empty()) {
        if (why) *why = "the gift list is empty";
        return false;
    }
    for (const auto& item : config.Data) {
        if (item.Booster_Type < 1 || item.Booster_Type > 5 || item.Booster_Amount <= 0) {
            if (why) *why = "a gift names no booster or no amount";
            return false;
        }
    }
    return true;
}

SubScriptionConfig SubScriptionConfig::Load() { return LoadTable(kAssetPath, &BuiltInGifts); }

void SubScriptionManager::Awake() {
    ManualSingletonMono<SubScriptionManager>::Awake();
    subScriptionConfig = SubScriptionConfig::Load();
}

void SubScriptionManager::OnAllDataLoaded() {
    StartExpiryWatcher();
    CheckReset();
    if (GameData* game = GameData::I()) {
        game->UpdateListStatusAvatar();
        game->CheckAvatarEpicStatus();
    }
}

void SubScriptionManager::RegisterSaveData() { SaveGameManager::I().RegisterMandatoryData(kSaveKey, this); }

SubScriptionManager::SaveGameData& SubScriptionManager::Data() {
    if (!mSaveData) mSaveData = SaveGameData{};
    return *mSaveData;
}

bool SubScriptionManager::GetStatusViewSubScription() const { return kSubscriptionFeature && GetViewSubScription(); }

const std::vector<SubScriptionManager::SubSaveInfo>& SubScriptionManager::SubSaveInfos() const {
    return mSaveData ? mSaveData->SubSaveInfos : kNoHistory;
}

void SubScriptionManager::SetStatusHaveSubScription(bool value) {
    Data().StatusEventSubScription = value;
    dataChanged_ = true;
}

void SubScriptionManager::SetSignUpBonus(bool value) {
    Data().IsSignUpBonus = value;
    dataChanged_ = true;
}

void SubScriptionManager::SetMultipDailyReward(int value) {
    Data().MultipDailyReward = value;
    dataChanged_ = true;
}

void SubScriptionManager::ResetCounterDay() {
    Data().CounterDay = -1;
    dataChanged_ = true;
}

void SubScriptionManager::ViewedSubScription() {
    Data().IsViewSubScription = false;
    dataChanged_ = true;
}

void SubScriptionManager::SaveSubInfo(const std::string& packName) {
    SaveGameData& d = Data();
    const std::string now = Utility::GetCurrentTime().ToString();
    bool exists = false;
    for (const auto& info : d.SubSaveInfos) exists |= info.Id == d.IdNewSub;
    if (!exists) d.SubSaveInfos.push_back(SubSaveInfo{d.IdNewSub, packName, now, ""});
    if (d.SubSaveInfos.size() > 1) {
        SubSaveInfo& previous = d.SubSaveInfos[d.SubSaveInfos.size() - 2];
        if (previous.EndDate.empty() || !DateTime::Parse(previous.EndDate)) previous.EndDate = now;
    }
    d.IdNewSub += 1;
    dataChanged_ = true;
}

void SubScriptionManager::CheckReset() {
    if (!TimeServer::IsServerTime()) return;
    SaveGameData& d = Data();
    const int day = TimeServer::CurrentDateTime().DayOfYear();
    if (day == d.CurrentDay) {
        if (d.OnNewDay) {
            d.OnNewDay = false;
            dataChanged_ = true;
        }
        return;
    }
    d.CurrentDay = day;
    d.OnNewDay = true;
    if (d.StatusEventSubScription) d.CounterDay += 1;
    dataChanged_ = true;
}

std::pair<BoosterType, int> SubScriptionManager::GiftFor(int counterDay) const {
    if (subScriptionConfig.Data.empty()) return {BoosterType::None, 0};
    const int last = static_cast<int>(subScriptionConfig.Data.size()) - 1;
    const SubScriptionConfigItem& item = subScriptionConfig.Data[static_cast<std::size_t>(std::clamp(counterDay, 0, last))];
    auto type = static_cast<BoosterType>(item.Booster_Type);
    if (type == BoosterType::Random) type = static_cast<BoosterType>(engine::Random::Stream("subscription.gift").Range(1, 4));
    return {type, item.Booster_Amount};
}

void SubScriptionManager::UpdateRewardGiftSubScription() {
    if (!IsHaveSubScription()) return;
    SaveGameData& d = Data();
    if (d.IsSignUpBonus) {
        d.MultipDailyReward = 2;
        d.IsSignUpBonus = false;
        dataChanged_ = true;
    }
    if (AdsManager* ads = AdsManager::I()) ads->HideBanner();
    EventOnUpdateUISubScription.Invoke();
    StartCoroutine(AddAllBoosters());
}

engine::Task SubScriptionManager::AddAllBoosters() {
    co_await engine::EndOfFrame{};
    if (!IsHaveSubScription()) co_return;
    const auto [type, amount] = GiftFor(GetCounterDay());
    const std::string congratulations(GlobalInfo::UISubScriptionCongratulationsPopup);
    const std::string signUp(GlobalInfo::UIRewardSignUpBonusSubScriptionPopup);
    const std::string gift(GlobalInfo::UIRewardBoosterSubScriptionPopup);
    co_await engine::WaitWhile([&] { return CanvasManager::IsSpecificUIShown(congratulations) != nullptr; });
    co_await engine::WaitWhile([&] { return CanvasManager::IsSpecificUIShown(signUp) != nullptr; });
    co_await engine::WaitWhile([] { return CanvasManager::IsPopupShown(); });
    if (CanvasManager::IsSpecificUIShown(gift)) co_return;
    const BoosterType giftType = type;
    const int giftAmount = amount;
    std::function<void()> claim = [giftType, giftAmount] {
        if (GameData* game = GameData::I()) game->AddBooster(giftType, giftAmount);
    };
    if (!CanvasManager::Push(gift, UIParams{UIParamList{giftType, giftAmount, claim}}))
        engine::Log::Warning("the subscriber's gift popup cannot open; the gift waits for the next day");
}

void SubScriptionManager::ShowBoosterPopup(std::function<void()> action) {
    UpdateRewardGiftSubScription();
    if (action) action();
}

std::optional<DateTime> SubScriptionManager::ExpireDateTime() const {
    if (!mSaveData || mSaveData->ExpireDate < 0) return std::nullopt;
    return DateTime::FromFileTime(mSaveData->ExpireDate);
}

void SubScriptionManager::AddExpireDate(DateTime expiry) {
    Data().ExpireDate = expiry.ToFileTime();
    dataChanged_ = true;
    UpdateExpireDate(expiry.ToString());
    StartExpiryWatcher();
}

void SubScriptionManager::UpdateExpireDate(const std::string& endDate) {
    SaveGameData& d = Data();
    if (d.SubSaveInfos.empty()) return;
    d.SubSaveInfos.back().EndDate = endDate;
    dataChanged_ = true;
}

void SubScriptionManager::DisableEventSubScription() {
    SaveGameData& d = Data();
    d.IsSignUpBonus = true;
    d.MultipDailyReward = 1;
    d.CounterDay = -1;
    dataChanged_ = true;
    // The banner comes back unless adverts are off or removed (the game's banner rule still shows
    // none while the player counts as subscribed).
    GlobalInfo* info = GlobalInfo::IsInstanceValid() ? GlobalInfo::I() : nullptr;
    AdsManager* ads = AdsManager::I();
    if (ads && (!info || info->IsStatusBanerAndAdsInter) && !ads->IsAdsRemoved()) ads->ShowBanner();
    EventOnUpdateUISubScription.Invoke();
}

void SubScriptionManager::StartSubScription(const std::string& packName, DateTime expiry, bool bought) {
    const bool wasSubscribed = IsHaveSubScription();
    SaveGameData& d = Data();
    d.currentInfo.PackageName = packName;
    if (bought || d.SubSaveInfos.empty()) SaveSubInfo(packName);
    d.StatusEventSubScription = true;
    dataChanged_ = true;
    AddExpireDate(expiry);
    engine::Log::Info("subscription \"{}\" runs until {}", packName, expiry.ToString());
    if (bought) EventOnUpdatePopupSusscesSubScription.Invoke();
    if (!wasSubscribed || bought) EventOnUpdateUISubScription.Invoke();
}

void SubScriptionManager::EndSubScription() {
    if (!IsHaveSubScription()) return;
    SaveGameData& d = Data();
    d.StatusEventSubScription = false;
    const DateTime now = Utility::GetCurrentTime();
    const auto expiry = ExpireDateTime();
    // The history closes at the expiry, or now when the store ended it sooner.
    UpdateExpireDate((expiry && *expiry < now ? *expiry : now).ToString());
    d.ExpireDate = -1;
    watcher_.Stop();
    engine::Log::Info("the subscription ended");
    DisableEventSubScription();
}

void SubScriptionManager::StartExpiryWatcher() {
    watcher_.Stop();
    if (!mSaveData || mSaveData->ExpireDate < 0) return;
    watcher_ = StartCoroutine(CheckExpireDate());
}

engine::Task SubScriptionManager::CheckExpireDate() {
    const auto expiry = ExpireDateTime();
    if (!expiry) co_return;
    while (TimeServer::CurrentDateTime() < *expiry) co_await engine::WaitSeconds(1.0);
    co_await engine::WaitSeconds(1.0);
    if (!IsHaveSubScription()) co_return;
    dataChanged_ = true;
    // A renewal the store knows of moves the expiry on (and restarts this watcher).
    if (IAPManager* iap = IAPManager::I()) iap->OnIAPPackRefreshed();
    const auto now = ExpireDateTime();
    if (IsHaveSubScription() && now && *now <= TimeServer::CurrentDateTime()) EndSubScription();
}

}  // namespace game
