#include "services/remoteconfig/GameRemoteConfig.h"

#include "framework/save/SaveGameManager.h"

namespace game {

std::optional<std::string> GameRemoteConfig::GetData() { return RecordJson(mSaveData); }

void GameRemoteConfig::RegisterSaveData() { SaveGameManager::I().RegisterMandatoryData(kSaveKey, this); }

void GameRemoteConfig::SetData(const std::string& data) {
    SaveGameData r;
    if (!data.empty()) engine::FromJson(data, r);
    auto fill = [](std::string& field, const char* fallback) {
        if (field.empty()) field = fallback;
    };
    fill(r._StrPiggyBank, StrPiggyBankDefault);
    fill(r.VibrationTypes, VibrationTypeDefaultStr);
    if (r.LevelShowSub == -1) r.LevelShowSub = LevelShowSubDefault;
    fill(r.SkipLevel, SkipLevelDefaultStr);
    fill(r.RemoveBall, RemoveBallDefaultStr);
    fill(r.ShowPopupMain, ShowPopupMainDefault);
    fill(r.PackSortShop, PackSortShopDefault);
    fill(r.HideShop, HideShopDefault);
    fill(r.OfferAds, OfferAdsDefault);
    fill(r.X2Reward, X2RewardDefaultStr);
    if (r.DailyOfferTime <= 0) r.DailyOfferTime = DailyOfferTimeDefault;
    if (r.OfferPrice <= 0) r.OfferPrice = OfferPriceDefault;
    fill(r.OfferTimeFrequency, OfferTimeFrequencyStr);
    fill(r.RewardBonus, RewardBonusStr);
    fill(r.AdsInterControl, AdsInterControlDefaultStr);
    fill(r.AdsInterOrder, AdsInterOrderDefault);
    fill(r.QuestTimeOpen, QuestTimeOpenDefaultStr);
    fill(r.ChallengeTimeOpen, ChallengeTimeOpenDefaultStr);
    mSaveData = std::move(r);
    dataChanged_ = true;
}

}  // namespace game
