#pragma once
// What the game knows about the player as a customer and as a player, saved as
// "evaluate_user_data": the skill grade from levels 1 to 20, spending and advert totals with
// their milestones, the win-reward multiplier and its timers, and the daily offer paid with
// rewarded adverts (when a window opens, how long it stays open, when the next one opens, what
// it costs and how far the player got).
//
// Times are UTC on the wall clock (Utility::GetCurrentTime) and stored in the one fixed text form
// of DateTime ("yyyy-MM-dd HH:mm:ss"), so they read back the same whatever the device's language
// and region; a stored time that does not parse counts as unset.

#include "framework/config/PackageInfo.h"
#include "framework/save/ISaveData.h"
#include "framework/singleton/Singleton.h"
#include "framework/utility/DateTime.h"

#include "engine/io/JsonRecord.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

enum class eSkillUserState : int { None = -1, Low = 0, Mid = 1, High = 2 };

// What the evaluation reports to the analytics layer, which fills these when it starts.
struct EvaluateUserHooks {
    static inline std::function<void(eSkillUserState grade)> TrackEvaluateUser;
    static inline std::function<void(float milestone)> TrackIAPUser;
    static inline std::function<void(float total, const std::string& packName, int purchaseTime)> TrackIAPUserBought;
    static inline std::function<void(int total)> TrackTotalAdsReward;
    static inline std::function<void(int total)> TrackTotalAdsRewardPerStage;

    static void Clear() {
        TrackEvaluateUser = nullptr;
        TrackIAPUser = nullptr;
        TrackIAPUserBought = nullptr;
        TrackTotalAdsReward = nullptr;
        TrackTotalAdsRewardPerStage = nullptr;
    }
};

class EvaluateUserManager : public ManualSingletonMono<EvaluateUserManager>, public ISaveData {
public:
    static constexpr const char* kSaveKey = "evaluate_user_data";
    static constexpr int kLevelsEvaluated = 20;
    // Stand-ins for levels never played when the grade is made.
    static constexpr int kDefaultMoveLeft = 15;
    static constexpr float kDefaultPlayTime = 30;
    static constexpr int kAdsRewardMilestoneStep = 50;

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
    // level 21 as Low (without an event), recomputes the spend total, takes in the advert count,
    // and writes the save file at once.
    void SetData(const std::string& data) override;
    void OnAllDataLoaded() override {}
    void RegisterSaveData() override;
    bool DataChanged() const override { return dataChanged_; }
    void SetDataChanged(bool changed) override { dataChanged_ = changed; }

    // Marks the record changed and writes the save file at once.
    void Save();

    // --- skill ---
    // One level result (win or loss); level 20 makes the grade. Written to the file at once.
    void SetSkillUser(int stage, int star, int moveLeft, float playTime, bool isWin);
    // The same from the level's tracking record (its stage, star, move_left and play_time).
    template <typename LevelInfo>
    void SetSkillUser(const LevelInfo& info, bool isWin) {
        SetSkillUser(static_cast<int>(info.stage), static_cast<int>(info.star), static_cast<int>(info.move_left),
                     static_cast<float>(info.play_time), isWin);
    }
    // The grade, made once.
    void EvaluateSkill();
    eSkillUserState GetSkillUserState() const { return mData ? mData->SkillState : eSkillUserState::None; }

    // --- spending and adverts ---
    void InitIAPUserState();
    float GetTotalSubscriptionValue() const;
    // After a purchase (the player's progress calls it).
    virtual void UpdateIAPUserState(const std::string& packName, int purchaseTime);
    // After every rewarded advert and at load.
    void UpdateAdsRewardUserState();

    // --- win-reward multiplier ---
    // The multiplier to offer now; moves the timers along (reaching the file with the next write).
    int GetMultiplyReward();
    // The player watched the multiplied-reward advert at this multiplier.
    void WatchAdsMultiply(int multiplyValue);

    // --- daily offer paid with rewarded adverts ---
    // Opens a window when the next one is due (or was never planned).
    void CheckDailyOfferAds();
    // Opens a window now and plans the next one.
    void UpdateTimeDailyOfferAds();
    // Plans the next window again after a purchase.
    virtual void UpdateNextTimeShowDailyOfferAds();
    // The end of the current window (UTC); opens one first when none was ever opened.
    DateTime GetDailyOfferTimeEnd();
    bool HasClaimDailyOfferAds() const;
    // (adverts watched in this window, adverts needed); amountBonus gets the price multiplier.
    std::pair<float, float> GetProgressDailyOfferAds(int& amountBonus) const;
    // Counts one watched advert; true when it earned the offer.
    bool WatchDailyOfferAds();

    const std::optional<SaveGameData>& Record() const { return mData; }

protected:
    std::optional<SaveGameData> mData;
    std::optional<std::vector<PackageInfo>> packageList;
    bool dataChanged_ = false;

private:
    const PackageInfo* FindPack(const std::string& name) const;
    void TrackIAPMilestone();
    // Price multiplier in force and adverts needed.
    int OfferMultiply() const;
    int AdvertsNeeded() const;
};

ZEP_RECORD(EvaluateUserManager::SaveGameData, Star, MoveLeft, PlayTime, IsEvaluate, TotalEvalScore, SkillState,
           TotalIAPValue, NextValueToTrackIAP, TotalAdsRewardView, NextValueToTrackAdsReward, IsFirstMultiplyReward,
           NextFirstMultiplyTime, IsSecondMultiplyReward, NextSecondMultiplyTime, NumWatchAdsMultiply,
           IsApplyMultiplyForever, StartTimeShowDailyOfferAds, NextTimeShowDailyOfferAds, TimeCheckNotBuyIAP,
           ProgressAdsDailyOffer, NumGetDailyOfferAds)

}  // namespace game
