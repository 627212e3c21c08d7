#pragma once
// The game's remote configuration values. The last text or value received for each game key is
// kept in the save record "remote_config", so a player who starts offline gets the last known
// tuning; where nothing was received, the built-in defaults below apply. Each stored text is
// parsed into typed working values, which the rest of the game reads through the properties and
// queries here.
//
// Texts are short lists split at ';' whose positions have fixed meanings. A parser never fails:
// a missing or malformed part keeps or restores the default of its position, and a text with the
// wrong number of parts is ignored by the parsers that need an exact count. Numbers are read the
// same way on every device (RemoteText), whatever its language and region.

#include "services/remoteconfig/FirebaseRemoteConfig.h"

#include "framework/save/ISaveData.h"
#include "framework/singleton/Singleton.h"

#include "engine/io/JsonRecord.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The haptics kit's named kinds; a kind is played by its name.
enum class HapticType : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};
const char* ToString(HapticType type);

class GameRemoteConfig : public FirebaseRemoteConfig, public ISaveData {
public:
    static constexpr std::string_view ShortName() { return "GameRemoteConfig"; }
    static constexpr const char* kSaveKey = "remote_config";

    // Found in the scene, or created on first access.
    static GameRemoteConfig* I() { return detail::FindOrCreate(slot()); }
    static GameRemoteConfig* instance() { return I(); }
    static bool IsInstanceValid() { return static_cast<bool>(slot()); }

    // Remote keys, in the order they are applied.
    static constexpr const char* PIGGY_BANK_REMOTE = "piggy_bank_remote";
    static constexpr const char* VIBRATION_REMOTE = "Vibration";
    static constexpr const char* VIBRATION_TYPE_REMOTE = "Vibration_Type";
    static constexpr const char* LEVEL_SHOW_SUB_REMOTE = "level_show_sub";
    static constexpr const char* USE_NEW_LEVEL_REMOTE = "New_Level";
    static constexpr const char* SKIP_LEVEL_REMOTE = "skip_level";
    static constexpr const char* REMOVE_BALL_REMOTE = "remove_ball";
    static constexpr const char* SHOW_POPUP_MAIN_REMOTE = "show_popup_main";
    static constexpr const char* PACK_SORT_SHOP_REMOTE = "pack_sort_shop";
    static constexpr const char* HIDE_SHOP_REMOTE = "hide_shop";
    static constexpr const char* OFFER_ADS_REMOTE = "offer_ads";
    static constexpr const char* X2_REWARD_REMOTE = "x2_reward";
    static constexpr const char* DAILY_OFFER_REMOTE = "daily_offer";
    static constexpr const char* DAILY_OFFER_TIME_REMOTE = "daily_offer_time";
    static constexpr const char* OFFER_PRICE_REMOTE = "offer_price";
    static constexpr const char* OFFER_TIME_FREQUENCY_REMOTE = "offer_time_frequency";
    static constexpr const char* REWARD_BONUS_REMOTE = "reward_bonus";
    static constexpr const char* ADS_INTER_CONTROL = "ads_inter_control";
    static constexpr const char* ADS_INTER_ORDER = "ads_inter_order";
    static constexpr const char* NEW_BOOSTER_UI = "new_booster_UI";
    static constexpr const char* QUEST_TIME_OPEN = "quest_time_open";
    static constexpr const char* CHALLENGE_TIME_OPEN = "challenge_time_open";
    static constexpr const char* OUT_OF_MOVE = "out_of_move";

    // Built-in defaults, used when nothing was received.
    static constexpr const char* StrPiggyBankDefault = "StatusPiggyBank;On;AB_PiggyBank;B";
    static constexpr const char* VibrationTypeDefaultStr = "light;light;failure";
    static constexpr int LevelShowSubDefault = 7;
    static constexpr const char* SkipLevelDefaultStr = "21;0;0";
    static constexpr const char* RemoveBallDefaultStr = "0;3;0;3";
    static constexpr const char* ShowPopupMainDefault = "";
    static constexpr const char* PackSortShopDefault = "";
    static constexpr const char* HideShopDefault = "";
    static constexpr const char* OfferAdsDefault = "";
    static constexpr const char* X2RewardDefaultStr = "24;2;24;2;2";
    static constexpr float DailyOfferTimeDefault = 4.0f;
    static constexpr int OfferPriceDefault = 1;
    static constexpr const char* OfferTimeFrequencyStr = "2;7;8";
    static constexpr float DayToChangeOfferTimeFrequencyDefault = 7.0f;
    static constexpr const char* RewardBonusStr = "5;2";
    static constexpr const char* AdsInterControlDefaultStr = "";
    static constexpr const char* AdsInterOrderDefault = "";
    static constexpr const char* QuestTimeOpenDefaultStr = "day;7;1;time;48;break;0";
    static constexpr const char* ChallengeTimeOpenDefaultStr = "day;5;6;time;48;break;0";

    // The working values' defaults, position by position. Days of the week: 0 Sunday ... 6 Saturday.
    static constexpr std::array<HapticType, 3> VibrationTypeDefault{HapticType::LightImpact, HapticType::LightImpact,
                                                                    HapticType::Failure};
    static constexpr std::array<int, 3> SkipLevelDefault{21, 0, 0};
    static constexpr std::array<int, 4> RemoveBallDefault{0, 3, 0, 3};
    // First timer (hours), first multiplier, second timer, second multiplier, forever multiplier.
    static constexpr std::array<float, 5> X2RewardDefault{24, 2, 24, 2, 2};
    static constexpr std::array<float, 2> OfferTimeFrequencyDefault{2, 8};
    static constexpr std::array<int, 2> RewardBonusDefault{5, 2};
    static constexpr std::array<int, 2> AdsInterControlDefaultLevel{0, 0};
    static constexpr std::array<bool, 2> AdsInterControlDefaultToggle{false, false};
    static constexpr std::array<int, 2> QuestDayStartEventDefault{6, 0};
    static constexpr float QuestTimeDefault = 48;
    static constexpr float QuestBreakDefault = 0;
    static constexpr std::array<int, 2> ChallengeDayStartEventDefault{4, 5};
    static constexpr float ChallengeTimeDefault = 48;
    static constexpr float ChallengeBreakDefault = 0;
    static constexpr std::array<int, 2> OutOfMoveDefault{3, 2};
    static constexpr int AdsInterStartDefault = 6;

    // Short names of remote texts -> pack names of the purchase catalogue.
    static const std::map<std::string, std::string, std::less<>>& IAPPackNameConvert();

    // One entry of the interstitial order: from this level on, every `step` levels (or, with
    // isTime, every `step` seconds).
    struct AdsInterStep {
        int level = -1;
        int step = -1;
        bool isTime = false;
        bool operator==(const AdsInterStep&) const = default;
    };

    struct SaveGameData {
        std::string _StrPiggyBank;
        bool UseVibration = true;
        std::string VibrationTypes;
        int LevelShowSub = -1;
        bool UseNewLevel = false;
        std::string SkipLevel;
        std::string RemoveBall;
        std::string ShowPopupMain;
        std::string PackSortShop;
        std::string HideShop;
        std::string OfferAds;
        std::string X2Reward;
        bool UseDailyOffer = true;
        float DailyOfferTime = 0;  // hours
        int OfferPrice = 0;
        std::string OfferTimeFrequency;
        std::string RewardBonus;
        std::string AdsInterControl;
        std::string AdsInterOrder;
        bool NewBoosterUI = false;
        std::string QuestTimeOpen;
        std::string ChallengeTimeOpen;
        std::string OutOfMove;
    };

    // The working values start at their defaults.
    GameRemoteConfig();

    // --- life cycle ---
    // Every working value back to its built-in default.
    void SetDefaultValue();
    // Registers "piggy_bank_remote" = "" with the service as its one default.
    void SetupDefaultConfig(kits::RemoteConfigService::Values defaults) override;
    // The framework keys, then every game key that has a received value, in key order: stored
    // into the record and parsed at once. Nothing happens to the game keys without a record.
    void UpdateGameParams() override;

    // --- save data ---
    std::optional<std::string> GetData() override;
    // Builds the record, fills the values never received with the defaults and marks it changed.
    void SetData(const std::string& data) override;
    // Parses every stored text that is not empty.
    void OnAllDataLoaded() override;
    void RegisterSaveData() override;
    bool DataChanged() const override { return dataChanged_; }
    void SetDataChanged(bool changed) override { dataChanged_ = changed; }

    const std::optional<SaveGameData>& Record() const { return mSaveData; }

    // --- parsers of the stored texts ---
    void UpdateParamPiggyBank();
    void UpdateParamVibration();
    void UpdateParamSkipLevel();
    void UpdateParamRemoveBall();
    void UpdateParamShowPopupMain();
    void UpdateParamPackSortShop();
    void UpdateParamHideShop();
    void UpdateParamOfferAds();
    void UpdateParamX2Reward();
    void UpdateParamOfferTimeFrequency();
    void UpdateParamRewardBonus();
    void UpdateParamAdsInterControl();
    void UpdateParamAdsInterOrder();
    void UpdateParamQuestTimeOpen();
    void UpdateParamChallengeTimeOpen();
    void UpdateParamOutOfMove();

    // --- properties and queries ---
    bool StatusPiggyBank() const { return statusPiggyBank_; }
    bool AB_PiggyBank() const { return abPiggyBank_; }
    // Case 1 and 2 play the first and second kind while the remote switch "Vibration" is on;
    // case 3 plays the third kind always; other cases nothing.
    void UseVibration(int vibrationCase) const;
    bool IsVibrationSwitchOn() const { return mSaveData ? mSaveData->UseVibration : true; }
    const std::array<HapticType, 3>& VibrationTypeList() const { return vibrationTypes_; }
    int LevelShowSub() const { return mSaveData ? mSaveData->LevelShowSub : LevelShowSubDefault; }
    bool UseNewLevel() const { return mSaveData && mSaveData->UseNewLevel; }

    int StartLevelSkip() const { return startLevelSkip_; }
    int SkipLevelHigh() const { return skipLevelHigh_; }
    int SkipLevelMid() const { return skipLevelMid_; }
    // Levels to skip ahead for this player at the given level number (1-based).
    int GetSkipLevelNum(int levelView) const;

    std::pair<int, int> MinusBallStreakWin() const { return minusBallStreakWin_; }
    std::pair<int, int> PlusBallStreakLose() const { return plusBallStreakLose_; }
    // Moves added to (negative: taken from) the budget of the level at this 0-based index.
    int GetMoveLeftPlus(int levelIndex) const;

    const std::vector<std::string>& ShowPopupMainList() const { return showPopupMainList_; }
    const std::vector<std::string>& PackSortShopList() const { return packSortShopList_; }
    const std::vector<std::string>& HideShopList() const { return hideShopList_; }
    const std::map<std::string, int>& OfferAdsDict() const { return offerAdsDict_; }
    // The list's entry at index modulo its length; "" for an empty list.
    std::string GetPopupBundleInMain(int index) const;
    bool IsIAPOfferAds(const std::string& packName) const { return offerAdsDict_.count(packName) > 0; }

    float GetTimeCheckNotWatchAds(bool isFirst) const { return timeCheckNotWatchAds_[isFirst ? 0 : 1]; }
    int GetMultipleRewardWin(bool isFirst) const { return multiplyRewardWin_[isFirst ? 0 : 1]; }
    int MultiplyRewardWinForever() const { return multiplyRewardWinForever_; }

    bool UseDailyOffer() const { return !mSaveData || mSaveData->UseDailyOffer; }
    float DailyOfferTime() const { return mSaveData ? mSaveData->DailyOfferTime : DailyOfferTimeDefault; }
    int GetOfferPrice(int multiply) const;
    // Payer rhythm (days) when isBuyIAP, else the short rhythm (hours).
    float GetOfferTimeFrequency(bool isBuyIAP) const { return offerTimeFrequency_[isBuyIAP ? 0 : 1]; }
    float DayToChangeOfferTimeFrequency() const { return dayToChangeOfferTimeFrequency_; }
    int NumToGetRewardBonus() const { return numToGetRewardBonus_; }
    int AmountRewardBonus() const { return amountRewardBonus_; }

    bool IsShowAdsBackToMain() const;
    bool IsShowAdsInterrupt() const;
    bool IsShowAdsBackToMainUntil() const { return isShowAdsBackToMainUntil_; }
    int LevelCheckShowAdsBackToMain() const { return levelCheckShowAdsBackToMain_; }
    bool IsShowAdsInterruptUntil() const { return isShowAdsInterruptUntil_; }
    int LevelCheckShowAdsInterrupt() const { return levelCheckShowAdsInterrupt_; }

    bool UseAdsInterOrder() const { return mSaveData && !mSaveData->AdsInterOrder.empty(); }
    const std::vector<AdsInterStep>& AdsInterOrderDict() const { return adsInterOrder_; }
    int GetAdsInterStart() const;
    AdsInterStep GetAdsInterStep(int levelView) const;

    bool NewBoosterUI() const { return mSaveData && mSaveData->NewBoosterUI; }

    const std::vector<int>& QuestDayStartEvent() const { return questDays_; }
    float QuestTime() const { return questTime_; }
    float QuestBreak() const { return questBreak_; }
    const std::vector<int>& ChallengeDayStartEvent() const { return challengeDays_; }
    float ChallengeTime() const { return challengeTime_; }
    float ChallengeBreak() const { return challengeBreak_; }

    // Rewarded adverts that buy the num-th extra moves of a level.
    int GetOutOfMoveNumAds(int num) const { return outOfMoveNumAds_[num <= 1 ? 0 : 1]; }

protected:
    std::optional<SaveGameData> mSaveData;
    bool dataChanged_ = false;

private:
    static engine::Handle<GameRemoteConfig>& slot() {
        static engine::Handle<GameRemoteConfig> handle;
        return handle;
    }
    // The stored text of a key's field; "" without a record.
    const std::string& Stored(std::string SaveGameData::*field) const;
    // The load rule: values the record never received become the built-in defaults.
    static void FillDefaults(SaveGameData& record);
    static std::vector<std::string> ParsePackList(const std::string& text);
    static void ParseEventDays(const std::string& text, std::vector<int>& days, float& time, float& pause);

    bool statusPiggyBank_ = false;
    bool abPiggyBank_ = false;
    std::array<HapticType, 3> vibrationTypes_ = VibrationTypeDefault;
    int startLevelSkip_ = 0;
    int skipLevelHigh_ = 0;
    int skipLevelMid_ = 0;
    std::pair<int, int> minusBallStreakWin_;
    std::pair<int, int> plusBallStreakLose_;
    std::vector<std::string> showPopupMainList_;
    std::vector<std::string> packSortShopList_;
    std::vector<std::string> hideShopList_;
    std::map<std::string, int> offerAdsDict_;
    std::array<float, 2> timeCheckNotWatchAds_{};
    std::array<int, 2> multiplyRewardWin_{};
    int multiplyRewardWinForever_ = 0;
    std::array<float, 2> offerTimeFrequency_{};
    float dayToChangeOfferTimeFrequency_ = 0;
    int numToGetRewardBonus_ = 0;
    int amountRewardBonus_ = 0;
    bool isShowAdsBackToMainUntil_ = false;
    int levelCheckShowAdsBackToMain_ = 0;
    bool isShowAdsInterruptUntil_ = false;
    int levelCheckShowAdsInterrupt_ = 0;
    std::vector<AdsInterStep> adsInterOrder_;
    std::vector<int> questDays_;
    float questTime_ = 0;
    float questBreak_ = 0;
    std::vector<int> challengeDays_;
    float challengeTime_ = 0;
    float challengeBreak_ = 0;
    std::array<int, 2> outOfMoveNumAds_{};
};

ZEP_RECORD(GameRemoteConfig::SaveGameData, _StrPiggyBank, UseVibration, VibrationTypes, LevelShowSub, UseNewLevel,
           SkipLevel, RemoveBall, ShowPopupMain, PackSortShop, HideShop, OfferAds, X2Reward, UseDailyOffer,
           DailyOfferTime, OfferPrice, OfferTimeFrequency, RewardBonus, AdsInterControl, AdsInterOrder, NewBoosterUI,
           QuestTimeOpen, ChallengeTimeOpen, OutOfMove)

}  // namespace game
