#pragma once
// The game's remote configuration values. The last text or value received for each game key is
// kept in the save record "remote_config", so a player who starts offline gets the last known
// tuning; where nothing was received, the built-in defaults below apply. The fetch cycle and the
// parsers of the texts build on this record.

#include "framework/save/ISaveData.h"
#include "framework/singleton/Singleton.h"

#include "engine/io/JsonRecord.h"

#include <optional>
#include <string>

namespace game {

class GameRemoteConfig : public SingletonMono<GameRemoteConfig>, public ISaveData {
public:
    static constexpr std::string_view ShortName() { return "GameRemoteConfig"; }
    static constexpr const char* kSaveKey = "remote_config";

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

    // --- save data ---
    std::optional<std::string> GetData() override;
    // Builds the record, fills the values never received with the defaults and marks it changed.
    void SetData(const std::string& data) override;
    // Where the parsers of the stored texts run.
    void OnAllDataLoaded() override {}
    void RegisterSaveData() override;
    bool DataChanged() const override { return dataChanged_; }
    void SetDataChanged(bool changed) override { dataChanged_ = changed; }

    const std::optional<SaveGameData>& Record() const { return mSaveData; }

protected:
    std::optional<SaveGameData> mSaveData;
    bool dataChanged_ = false;
};

ZEP_RECORD(GameRemoteConfig::SaveGameData, _StrPiggyBank, UseVibration, VibrationTypes, LevelShowSub, UseNewLevel,
           SkipLevel, RemoveBall, ShowPopupMain, PackSortShop, HideShop, OfferAds, X2Reward, UseDailyOffer,
           DailyOfferTime, OfferPrice, OfferTimeFrequency, RewardBonus, AdsInterControl, AdsInterOrder, NewBoosterUI,
           QuestTimeOpen, ChallengeTimeOpen, OutOfMove)

}  // namespace game
