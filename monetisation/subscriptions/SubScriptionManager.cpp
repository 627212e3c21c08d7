#include "monetisation/subscriptions/SubScriptionManager.h"

#include "state/GameData.h"
#include "framework/save/SaveGameManager.h"
#include "framework/utility/TimeServer.h"
#include "framework/utility/Utility.h"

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

void SubScriptionManager::OnAllDataLoaded() {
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

}  // namespace game
