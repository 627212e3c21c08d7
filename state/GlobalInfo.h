#pragma once
// What every screen shares: the identifiers of the screens and popups, the names of the
// localisation parameters and a few terms, the game's constants, the looks set on the scene
// object (sprites by engine::Art name, colours), the current language and the chain of popups
// shown between two levels.
//
// The constants and the class-wide fields are reached without an instance; the looks and the
// popup chain through GlobalInfo::I().

#include "engine/core/Math.h"
#include "engine/device/Device.h"
#include "framework/singleton/Singleton.h"

#include <any>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class GlobalInfo : public SingletonMono<GlobalInfo> {
public:
    static constexpr std::string_view ShortName() { return "GlobalInfo"; }

    // ---- screens and popups: resource paths below UIDefaultPath ------------------------------
    static constexpr std::string_view UIDefaultPath = "UI/";

    static constexpr std::string_view UIMenuMain = "MainMenu";
    static constexpr std::string_view UIMenuInGame = "InGameMenu";
    static constexpr std::string_view UIMenuInGameTutorial = "InGameTutorial";
    static constexpr std::string_view UISubScriptionPlayAwake = "SubScriptionPlayAwake";
    static constexpr std::string_view UISubScriptionMenu = "SubScriptionMenu";
    static constexpr std::string_view UISpecialLevelMenu = "SpecialLevelMenu";
    static constexpr std::string_view UIGameEditorMenu = "GameEditorMenu";
    static constexpr std::string_view UIBlockRaycastMenu = "BlockRaycastMenu";
    static constexpr std::string_view UIMessageMenu = "MessageMenu";
    static constexpr std::string_view ChallengeMenu = "ChallengeMenu";

    static constexpr std::string_view UICompletePopup = "Popup/CompletePopup";
    static constexpr std::string_view UIGameoverPopup = "Popup/GameoverPopup";
    static constexpr std::string_view UIPausePopup = "Popup/PausePopup";
    static constexpr std::string_view UIPrePlayPopup = "Popup/PrePlayPopup";
    static constexpr std::string_view UIPrePlayNewPopup = "Popup/PrePlayNewPopup";
    static constexpr std::string_view UISettingPopup = "Popup/SettingPopup";
    static constexpr std::string_view UISellBoosterPopup = "Popup/SellBoosterPopup";
    static constexpr std::string_view UIShopPopup = "Popup/ShopPopup";
    static constexpr std::string_view UIComingSoonPopup = "Popup/ComingSoonPopup";
    static constexpr std::string_view UIUnlockPreviousLevelPopup = "Popup/UnlockPreviousLevelPopup";
    static constexpr std::string_view UILevelUnavailablePopup = "Popup/LevelUnavailablePopup";
    static constexpr std::string_view UIOutOfBubblesPopup = "Popup/OutOfBubblesPopup";
    static constexpr std::string_view UIRestoreSucceededPopup = "Popup/RestoreSucceededPopup";
    static constexpr std::string_view UIFreeCoinPopup = "Popup/FreeCoinPopup";
    static constexpr std::string_view UIMoveLeftPopup = "Popup/MoveLeftPopup";
    static constexpr std::string_view UIRateUsPopup = "Popup/RateUsPopup";
    static constexpr std::string_view UISingleBundlePopup = "Popup/SingleBundlePopup";
    static constexpr std::string_view UISingleBundleCoinPopup = "Popup/SingleBundleCoinPopup";
    static constexpr std::string_view UICasinoPopup = "Popup/CasinoPopup";
    static constexpr std::string_view UINewItemPopup = "Popup/NewItemPopup";
    static constexpr std::string_view UINotifyAdsPopup = "Popup/NotifyAdsPopup";
    static constexpr std::string_view UINoNetworkPopup = "Popup/NoNetworkPopup";
    static constexpr std::string_view UIPolicyPopup = "Popup/PolicyPopup";
    static constexpr std::string_view UIFeedBackPopup = "Popup/FeedBackPopup";
    static constexpr std::string_view UICoinFlyPopup = "Popup/CoinFlyPopup";
    static constexpr std::string_view UICasinoUnlockPopup = "Popup/CasinoUnlockPopup";
    static constexpr std::string_view UIQuestPopup = "Popup/QuestPopup";
    static constexpr std::string_view UINeverMissOutPopup = "Popup/NeverMissOutPopup";
    static constexpr std::string_view UIPiggyBankPopup = "Popup/PiggyBankPopup";
    static constexpr std::string_view UIPiggyBankRewardPopup = "Popup/PiggyBankRewardPopup";
    static constexpr std::string_view UISubScriptionPopup = "Popup/SubScriptionPopup";
    static constexpr std::string_view UISubScriptionCongratulationsPopup = "Popup/SubScriptionCongratulationsPopup";
    static constexpr std::string_view UIRewardSignUpBonusSubScriptionPopup = "Popup/RewardSignUpBonusSubScriptionPopup";
    static constexpr std::string_view UIRewardBoosterSubScriptionPopup = "Popup/RewardBoosterSubScriptionPopup";
    static constexpr std::string_view UIInfoRankingPopup = "Popup/InfoRankingPopup";
    static constexpr std::string_view UIPlayerProfilePopup = "Popup/PlayerProfilePopup";
    static constexpr std::string_view UISelectAvatarPopup = "Popup/SelectAvatarPopup";
    static constexpr std::string_view UIAllowPolicyPopup = "Popup/AllowPolicyPopup";
    static constexpr std::string_view UITutorialAllowPolicyPopup = "Popup/TutorialAllowPolicyPopup";
    static constexpr std::string_view UIRankingRewardPopup = "Popup/RankingRewardPopup";
    static constexpr std::string_view UIDailyOfferAdsPopup = "Popup/DailyOfferAdsPopup";
    static constexpr std::string_view UIFBLoginPopup = "Popup/FBLoginPopup";
    static constexpr std::string_view UIFBLogoutPopup = "Popup/FBLogoutPopup";
    static constexpr std::string_view UIDeleteDataPopup = "Popup/DeleteDataPopup";
    static constexpr std::string_view UISyncDataPopup = "Popup/SyncDataPopup";
    static constexpr std::string_view UITeamInfoPopup = "Popup/TeamInfoPopup";
    static constexpr std::string_view UIChatPopup = "Popup/ChatPopup";
    static constexpr std::string_view UIChangeTeamPopup = "Popup/ChangeTeamPopup";
    static constexpr std::string_view UISelectBadgePopup = "Popup/SelectBadgePopup";
    static constexpr std::string_view UILeaveTeamPopup = "Popup/LeaveTeamPopup";
    static constexpr std::string_view UIKickMemberPopup = "Popup/KickMemberPopup";
    static constexpr std::string_view UIChestRewardPopup = "Popup/ChestRewardPopup";
    static constexpr std::string_view UIChestRewardNotifyPopup = "Popup/ChestRewardNotifyPopup";
    static constexpr std::string_view WeekendQuestAlertPopup = "Popup/WeekendQuestAlertPopup";
    static constexpr std::string_view ChallengeAlertPopup = "Popup/ChallengeAlertPopup";
    static constexpr std::string_view ChallengePopup = "Popup/ChallengePopup";
    static constexpr std::string_view UIRemoveAdsPopup = "Popup/FreeAdsPopup";
    static constexpr std::string_view UICompleteRewardPopup = "Popup/CompleteRewardNewPopup";
    static constexpr std::string_view UIDailyBonusPopup = "Popup/DailyBonusPopupNew";
    static constexpr std::string_view UILoading = "Popup/Loading";

    // Every identifier above except UIDefaultPath, in declaration order.
    static const std::vector<std::string_view>& AllUIIdentifiers();

    // ---- languages and links -----------------------------------------------------------------
    static constexpr std::string_view English = "English";
    static constexpr std::string_view Chinese = "Chinese";
    static constexpr std::string_view Japanese = "Japanese";

    // The privacy policy pages, from the settings "policy_url_android" and "policy_url_ios".
    static std::string PolicyWebAndroid();
    static std::string PolicyWebIOS();

    // ---- localisation parameter names --------------------------------------------------------
    static constexpr std::string_view ParamName = "_Name";  // suffix of every term
    static constexpr std::string_view ParamContent = "Content";
    static constexpr std::string_view ParamLevel = "LevelView";
    static constexpr std::string_view ParamMove = "MoveView";
    static constexpr std::string_view ParamCounterTime = "CounterTime";
    static constexpr std::string_view ParamPrice = "ValuePrice";
    static constexpr std::string_view ParamCoin = "ValueCoin";
    static constexpr std::string_view ParamHour = "ValueHour";
    static constexpr std::string_view ParamNum = "ValueNum";
    static constexpr std::string_view ParamDay = "ValueDay";
    static constexpr std::string_view ParamMonth = "ValueMonth";
    static constexpr std::string_view ParamYear = "ValueYear";
    static constexpr std::string_view ParamDate = "ValueDate";
    static constexpr std::string_view ParamRank = "ValueRank";
    static constexpr std::string_view ParamWatch = "WATCH_NUM";
    static constexpr std::string_view ParamMember = "ValueMember";
    static constexpr std::string_view ParamMessage = "ValueMessage";

    // ---- localisation terms and texts ----------------------------------------------------------
    static constexpr std::string_view TermTitleRankingReward = "Top{0}_Name";  // {0}: the rank
    static constexpr std::string_view TermCloud = "Cloud_Name";
    static constexpr std::string_view TermDevice = "Device_Name";
    static constexpr std::string_view TermSyncDataCloud = "SyncDataCloudContent_Name";
    static constexpr std::string_view TermSyncDataDevice = "SyncDataDeviceContent_Name";
    static constexpr std::string_view TermTeam = "Team_Name";
    static constexpr std::string_view TermChat = "Chat_Name";
    static constexpr std::string_view TermCreate = "Create_Name";
    static constexpr std::string_view TermMyTeam = "MyTeam_Name";
    static constexpr std::string_view TermPublic = "Public_Name";
    static constexpr std::string_view TermPrivate = "Private_Name";
    static constexpr std::string_view TermPublicTeamContent = "PublicTeamContent_Name";
    static constexpr std::string_view TermPrivateTeamContent = "PrivateTeamContent_Name";
    static constexpr std::string_view DefaultUserName = "Guest_{0}";  // {0}: a random number
    // Date patterns of the ranking screens.
    static constexpr std::string_view FULL_TIME_FORMAT = "yyyy'-'MM'-'dd HH:mm:ss";
    static constexpr std::string_view SIMPLE_TIME_FORMAT = "MMM yyyy";

    // ---- game constants ------------------------------------------------------------------------
    static constexpr int MinLengthRowDailyBonus = 5;  // a daily bonus row holding a wide card
    static constexpr int MaxLengthRowDailyBonus = 6;
    static constexpr int MaxLevelToMoveLeftChina = 20;
    static constexpr int SubtractToMoveLeftChina = 0;
    static constexpr int MaxShowBundlePack = 2;
    static constexpr int NumLevelEvalSkill = 20;
    static constexpr float StepValueTrackIAP = 5.0f;
    static constexpr int StepValueTrackAdsReward = 50;
    static constexpr int StepValueTrackMaxStage = 100;
    static constexpr int NumWatchRewardWinToApply = 3;
    static constexpr int DefaulyMultiplyValue = 2;
    static constexpr int NumBoosterCheckDailyOfferAds = 10;
    static constexpr int AmountBoosterClaimDailyOfferAds = 1;
    static constexpr int MaxRankingItemNum = 100;
    static constexpr int MaxHallOfFameItemNum = 12;
    static constexpr int MaxCharUserName = 15;
    static constexpr int DefaultMaxAvatarID = 15;      // common avatars are 0..14
    static constexpr int DefaultMaxAvatarIDEpic = 25;  // epic avatars are 15..24
    static constexpr int DefaultMaxFlagTeamID = 28;    // team flags are 0..27
    static constexpr int LevelUnlockTeam = 20;
    static constexpr int AmountAvailableTeam = 100;
    static constexpr int LevelRequiredStep = 50;
    static constexpr int CoinCreateTeam = 10;
    static constexpr int MaxMemberTeam = 50;
    static constexpr float NumColBallDefault = 11.0f;
    static constexpr int AmountCoinClaimDailyOfferAds = 20;

    // ---- class-wide fields -------------------------------------------------------------------
    // The special level offered after the level just played (set by the level-complete screens).
    static inline int IndexStatusSpecialLevel = 0;
    // Ball columns of the board being shown; the showcase and special levels set it.
    static inline float NumColBall = 11.0f;
    // The bundle packs offered in turn.
    static constexpr std::array<std::string_view, 5> ShowBundlePack = {
        "Starter Bundle", "Pop Bundle", "Greate Bundle", "Superior Bundle", "Legendary Bundle"};
    // League terms by league index.
    static constexpr std::array<std::string_view, 4> TermLeagueRank = {
        "LeagueBronze_Name", "LeagueSilver_Name", "LeagueGold_Name", "LeagueDiamond_Name"};
    // Default country flag of a new online profile, indexed by engine::SystemLanguage.
    static const std::array<std::string_view, engine::kSystemLanguageCount> CountryCodeDict;
    static std::string_view CountryCode(engine::SystemLanguage language);

    // "Japanese" when the system language is Japanese, otherwise "English"; worked out on the
    // first read and kept.
    static std::string_view CurrentLanguage();
    // The rule behind it, for any system language.
    static std::string_view LanguageFor(engine::SystemLanguage language);
    // Forgets the kept answer so the next read asks the device again (tests, language change).
    static void ResetCurrentLanguage();

    // The purchase-total steps of the player evaluation (steps of StepValueTrackIAP):
    // the step to report for a total (1 below 5, else the smallest multiple of 5, at least 5,
    // not below total - 5) and the next threshold (the smallest multiple of 5, at least 5, not
    // below total).
    static float GetIAPValueToTrack(float totalValue);
    static float GetNextValueTrackIAP(float totalValue);

    // ---- looks set on the scene object (engine::Art sprite names) -----------------------------
    std::string Gray = "Grayscale";  // material of disabled and claimed images
    std::string DotEnable = "dot_on";
    std::string DotDisable = "dot_off";
    std::string Day_claimed = "panel_inset";
    std::string Day_current = "panel";
    std::string Day_normal = "panel_inset";
    std::string itemBG_Normal = "panel_inset";
    std::string itemBG_Selected = "panel";
    std::string itemBG_Special = "panel_dark";
    engine::Color Normal_Color{0.31f, 0.61f, 0.88f, 1};   // a day card's amount plate
    engine::Color BigSize_Color{0.94f, 0.54f, 0.14f, 1};  // a big card's
    engine::Color Special_Color{0.88f, 0.27f, 0.48f, 1};  // the special strip's, and today's
    std::string LockBooster = "booster_ring_locked";
    std::string UnlockBooster = "booster_ring";
    bool IsStatusPackRemoveAds = true;     // the remove-adverts offer may be shown at all
    bool IsStatusBanerAndAdsInter = true;  // banner and interstitial adverts are on at all
    std::string AvatarOutFrameCommon = "avatar_frame";
    std::string AvatarOutFrameEpic = "avatar_frame_epic";
    std::vector<std::string> RankingBoardBG;      // 0 other rows, 1 the player's own row
    std::vector<std::string> RankingNumBG;        // rank badges, the last for every higher rank
    std::vector<engine::Color> RankingTextColor;  // rank text colours, one per badge
    std::vector<std::string> LeagueType;          // league icons by league index
    std::vector<std::string> ChestLevel;          // chest pictures by chest level, the last for higher
    std::vector<float> DistanceContents;              // camera distance per showcase level
    std::vector<float> DistanceContentsSpecialLevel;  // the same for special levels
    double valueMinutes = 60;
    std::string SpriteLevelChest = "chest_closed";
    std::string SpriteStarChest = "chest_star";
    std::string SpriteChestProgress = "chest_closed";
    std::string SpriteChestOpen = "chest_open";
    // From this level number on, the pre-play popup with the booster choice shows between levels.
    int LevelShowPrePlayNewPopup = 12;

    GlobalInfo();

    // ---- the popups between two levels ---------------------------------------------------------

    // Parameters of a popup: absent (nullopt) is not the same as an empty list.
    using PopupParams = std::optional<std::vector<std::any>>;
    using Action = std::function<void()>;

    // What the chain needs from the level, the player's progress, the remote switches and the
    // screen manager. The application flow fills these in at start-up. The four progress links
    // default to GameData once its save is loaded; any other missing link reads as false or 0,
    // and a missing popup queue runs the continuation at once.
    struct Links {
        Action closeCurrentScreen;           // close the front popup, else the front full screen
        std::function<int()> levelView;      // shown number of the level just played
        std::function<int()> levelIndex;     // its 0-based index
        std::function<bool(int levelIndex)> isPopupRateShowed;
        std::function<bool()> isRated;
        std::function<bool()> hasChestReward;
        std::function<bool()> newBoosterUI;  // remote switch of the new pre-play popup
        std::function<int()> maxLevelPlayed;
        // Deferred popup queue (at the head when isFirst) and immediate push.
        std::function<void(std::string_view id, PopupParams params, bool isFirst)> queuePopup;
        std::function<void(std::string_view id, PopupParams params)> pushPopup;
    };
    static void SetLinks(Links links);
    static Links& GetLinks();

    // The chain after "win_next", "win_replay", "lose_replay" or "pause_replay": closes the
    // calling popup, then queues rate-us, the chest notice and the new pre-play popup as they
    // apply; only the last carries action. With nothing to show, action runs at once.
    void ShowPopupStepByStepInGame(std::string_view type, Action action);
    // The pre-play popup before a weekday-challenge level, opened at once, or action at once.
    void ShowPrePlayNewPopupChallenge(int levelIndex, Action action);

    // The identifiers the chain would queue for type, in order (no side effects).
    std::vector<std::string_view> PopupChainFor(std::string_view type) const;

private:
    bool ShowsNewPrePlay() const;

    static inline std::string mCurrentLanguage;
};

}  // namespace game
