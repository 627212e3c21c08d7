#pragma once
// What the game knows about the player as a customer and as a player, saved as
// "evaluate_user_data": the skill grade from levels 1 to 20, spending and advert totals, the
// win-reward multiplier timers and the daily offer paid with rewarded adverts. This holds the
// record and its load step; the grading, totals and offer rules build on it.

#include "framework/save/ISaveData.h"
#include "framework/singleton/Singleton.h"

#include "engine/io/JsonRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

enum class eSkillUserState : int { None = -1, Low = 0, Mid = 1, High = 2 };

class EvaluateUserManager : public ManualSingletonMono<EvaluateUserManager>, public ISaveData {
public:
    static constexpr const char* kSaveKey = "evaluate_user_data";
    static constexpr int kLevelsEvaluated = 20;

    struct SaveGameData {
        std::vector<int> Star;        // best stars of levels 1 to 20; -1 not played
        std::vector<int> MoveLeft;    // most moves left; -1 not played
        std::vector<float> PlayTime;  // shortest play time in seconds; -1 not played
        bool IsEvaluate = false;
        int TotalEvalScore = 0;
        eSkillUserState SkillState = eSkillUserState::None;
        float TotalIAPValue = 0;
        float NextValueToTrackIAP = 1;
        int TotalAdsRewardView = 0;
        int NextValueToTrackAdsReward = -1;
        bool IsFirstMultiplyReward = false;
        std::string NextFirstMultiplyTime;
        bool IsSecondMultiplyReward = false;
        std::string NextSecondMultiplyTime;
        int NumWatchAdsMultiply = 0;
        bool IsApplyMultiplyForever = false;
        std::string StartTimeShowDailyOfferAds;
        std::string NextTimeShowDailyOfferAds;
        std::string TimeCheckNotBuyIAP;
        int ProgressAdsDailyOffer = 0;
        int NumGetDailyOfferAds = 0;
    };

    // --- save data ---
    std::optional<std::string> GetData() override;
    // Builds the record, brings the per-level arrays to 20 entries, grades a player already past
    // level 21 as Low, and writes the save file at once.
    void SetData(const std::string& data) override;
    void OnAllDataLoaded() override {}
    void RegisterSaveData() override;
    bool DataChanged() const override { return dataChanged_; }
    void SetDataChanged(bool changed) override { dataChanged_ = changed; }

    // Marks the record changed and writes the save file at once.
    void Save();

    eSkillUserState GetSkillUserState() const { return mData ? mData->SkillState : eSkillUserState::None; }

    // Hooks the player's progress calls after a purchase; the spending totals and the daily
    // offer planning fill them.
    virtual void UpdateIAPUserState(const std::string& packName, int purchaseTime);
    virtual void UpdateNextTimeShowDailyOfferAds();

    const std::optional<SaveGameData>& Record() const { return mData; }

protected:
    std::optional<SaveGameData> mData;
    bool dataChanged_ = false;
};

ZEP_RECORD(EvaluateUserManager::SaveGameData, Star, MoveLeft, PlayTime, IsEvaluate, TotalEvalScore, SkillState,
           TotalIAPValue, NextValueToTrackIAP, TotalAdsRewardView, NextValueToTrackAdsReward, IsFirstMultiplyReward,
           NextFirstMultiplyTime, IsSecondMultiplyReward, NextSecondMultiplyTime, NumWatchAdsMultiply,
           IsApplyMultiplyForever, StartTimeShowDailyOfferAds, NextTimeShowDailyOfferAds, TimeCheckNotBuyIAP,
           ProgressAdsDailyOffer, NumGetDailyOfferAds)

}  // namespace game
