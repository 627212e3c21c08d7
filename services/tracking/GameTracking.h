#pragma once
// The game's analytics vocabulary on top of the hub: the scene holds one GameTracking, which
// TrackingManager::I() returns. Its static builders are what gameplay, the meta game,
// monetisation, the online layer and player evaluation call at their moments; its overrides add
// the player's stage to advert, purchase and menu events. On waking it also takes over the
// player-progress hooks (coins earned and spent, the max-stage milestone).
//
// "max_stage" is always the highest level reached as shown (MaxLevelPlayed + 1).

#include "services/tracking/TrackingManager.h"

#include <cstdint>
#include <functional>
#include <string>

namespace game {

enum class BoosterType : int;
enum class PlayingMode : int;  // Normal 0, Challenge 1, SubScription 2, SpecialLevel 3
enum class eSkillUserState : int;

class GameTracking : public TrackingManager {
public:
    static constexpr std::string_view ShortName() { return "GameTracking"; }

    // Reasons passed with coin changes.
    static constexpr const char* SPEND_COIN_CONTINUE = "continue";
    static constexpr const char* SPEND_COIN_BOOSTER = "booster_";  // + the booster name in lower case
    static constexpr const char* EARN_COIN_IAP = "iap";
    static constexpr const char* EARN_COIN_DAILY = "daily";
    static constexpr const char* EARN_COIN_CHALLENGE = "challenge";
    static constexpr const char* EARN_COIN_CASINO = "casino";
    static constexpr const char* EARN_COIN_COMPLETEREWARD = "completereward";
    static constexpr const char* EARN_COIN_QUEST = "quest";
    static constexpr const char* EARN_COIN_ADS_FREECOIN = "ads_freecoin";
    static constexpr const char* EARN_COIN_ADS_COMPLETEREWARD = "ads_completereward";
    static constexpr const char* EARN_COIN_ADS_CASINO = "ads_casino";
    static constexpr const char* EARN_COIN_ADS_WIN = "ads_win";

    static constexpr const char* TUTORIAL_STEP_PREFS = "tutorial_step";

    enum class eTutorialStep : int {
        Tap = 0, NextLevel2 = 1, Bomb = 2, NextLevel3 = 3, SwapBall = 4, NextLevel4 = 5, Bounce = 6,
        NextLevel5 = 7, Laser = 8, NextLevel7 = 9, Rainbow = 10, NextLevel13 = 11, Lightning = 12, NextLevel20 = 13,
    };

    // One level played, from its loading to the loading of the next; gameplay fills it.
    struct LevelTrackingInfo {
        PlayingMode mode{};
        std::int32_t stage = 0;  // level index + 1
        std::int32_t star = 0;
        std::int32_t move_used = 0;
        std::int32_t move_buy_coin = 0;
        std::int32_t move_buy_coin_num = 0;
        std::int32_t move_buy_ads = 0;
        std::int32_t move_buy_ads_num = 0;
        std::int32_t move_left = 0;
        bool is_retry = false;
        std::int32_t booster_rainbow = 0;
        std::int32_t booster_bomb = 0;
        std::int32_t booster_beam = 0;   // laser
        std::int32_t booster_power = 0;  // thunder
        std::int32_t retry_after_movebuy = 0;
        float play_time = 0;
        std::int32_t coin_before = 0;
        std::int32_t row_left = 0;
        std::int32_t bubble_left = 0;
        std::int32_t totalBalls = 0;

        // Counts one booster ball shot (Bomb, Rainbow, Thunder, Laser; others change nothing).
        void UseBooster(BoosterType type);
    };

    // The team the player is in, for level events; the online layer installs it. Empty or
    // absent reads as "0".
    static inline std::function<std::string()> TeamNameProvider;

    void Awake() override;
    void OnDestroy() override;

    // --- overrides ---
    void AddIAPPurchaseAdditionalParam(const PackageInfo& product, TrackingParams& parameters) override;
    void TrackAdsView(AdsType type, std::optional<TrackingParams> parameters = std::nullopt) override;
    void TrackAdsReady(AdsType type, std::optional<TrackingParams> parameters = std::nullopt) override;
    void TrackAdsRewardSkip(std::optional<TrackingParams> parameters = std::nullopt) override;
    void TrackMenuActiveTime(const std::string& menuName, float time,
                             std::optional<TrackingParams> parameters = std::nullopt) override;

    // --- builders ---
    // "max_stage", "user_day", "user_type" ("free" without any purchase, else "paid").
    static void AddRequireTrackingInfo(TrackingParams& parameters);
    static void TrackingTutorialStep(eTutorialStep step);
    static void TrackingBeginTutorial();
    static void TrackingCompleteTutorial();
    static void TrackingDailyReward(int day, bool isRecover, bool isRecoverByAds);
    static void TrackingTeam(const std::string& action, const std::string& teamName, int help);
    static void TrackingButton(const std::string& buttonName, const std::string& menu);
    static void TrackingRankingReward(const std::string& type, int rank);
    static void TrackingPlay(const LevelTrackingInfo& info);
    // result: "win", "lose" or "exit".
    static void TrackingEnd(const std::string& result, const LevelTrackingInfo& info);
    static void TrackingPlayBooster(int level, BoosterType type, const LevelTrackingInfo& info);
    static void TrackingChargeBooster(int level, BoosterType type, const LevelTrackingInfo& info);
    static void TrackLevelUp(int level, const std::string& character);
    static void TrackEvaluateUser(eSkillUserState state);
    static void TrackIAPUserBought(float totalIAPValue, const std::string& packageName, int purchaseTime);
    static void TrackIAPUser(float value);
    static void TrackTotalAdsReward(int adsNum);
    static void TrackTotalAdsRewardPerStage(int value);
    static void TrackMaxStageOnce(int value);
    static void CoinEarn(int amount, const std::string& reason, int old_total);
    static void CoinSpend(int amount, const std::string& reason, int old_total);

    // --- pieces of the builders, for their callers and tests ---
    // "story" for normal play, "challenge" for every other mode.
    static std::string ModeText(PlayingMode mode);
    // "bomb,bomb,laser", or "0" when no booster was shot.
    static std::string BoosterListText(const LevelTrackingInfo& info);
    // Balls left as a percentage of the balls at load, rounded to 4 decimals of the fraction.
    static float RemainProcess(std::int32_t bubbleLeft, std::int32_t totalBalls);
    // "coin", "ads", "subscription" or "bundle" by the pack name.
    static std::string PurchaseKind(const std::string& packageName);
    static std::string BoosterTypeName(BoosterType type);
    static std::int32_t MaxStage();
    static std::string TeamNameOrZero();
};

}  // namespace game
