/*
 * Supplies the shared lookups and rules behind the screens, and decides which popups appear
 * between two levels. Language and country helpers map the device language to a text or flag code,
 * and two small functions round purchase totals to tracking steps. The popup chain talks to the
 * rest of the game through one shared Links object: each progress question goes to its link first,
 * then to the loaded GameData. PopupChainFor turns those answers into an ordered list, and
 * ShowPopupStepByStepInGame queues that list and hands the continuation to its last popup. Links
 * should therefore be set before a chain is shown.
 */
#include "state/GlobalInfo.h"

#include "state/GameData.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#include <algorithm>
#include <cmath>

namespace game {

// Entries are positional, so one inserted or removed shifts the country of each language after it.
// The last entry doubles as the fallback in CountryCode; a list shorter than the array would leave
// that fallback an empty view.
const std::array<std::string_view, engine::kSystemLanguageCount> GlobalInfo::CountryCodeDict = {
    "za",  // Afrikaans
    "sa",  // Arabic
    "es",  // Basque
    "by",  // Belarusian
    "bg",  // Bulgarian
    "es",  // Catalan
    "cn",  // Chinese
    "cz",  // Czech
    "dk",  // Danish
    "nl",  // Dutch
    "us",  // English
    "ee",  // Estonian
    "fo",  // Faroese
    "fi",  // Finnish
    "fr",  // French
    "de",  // German
    "gr",  // Greek
    "il",  // Hebrew
    "hu",  // Hungarian
    "is",  // Icelandic
    "id",  // Indonesian
    "it",  // Italian
    "jp",  // Japanese
    "kr",  // Korean
    "lv",  // Latvian
    "lt",  // Lithuanian
    "no",  // Norwegian
    "pl",  // Polish
    "pt",  // Portuguese
    "ro",  // Romanian
    "ru",  // Russian
    "rs",  // Serbo-Croatian
    "sk",  // Slovak
    "si",  // Slovenian
    "es",  // Spanish
    "se",  // Swedish
    "th",  // Thai
    "tr",  // Turkish
    "ua",  // Ukrainian
    "vn",  // Vietnamese
    "cn",  // Chinese Simplified
    "cn",  // Chinese Traditional
    "us",  // Unknown
};

const std::vector<std::string_view>& GlobalInfo::AllUIIdentifiers() {
    // Built on the first call and then shared by reference. The views point at string literals, so
    // copies of them stay valid.
    static const std::vector<std::string_view> ids = {
        UIMenuMain, UIMenuInGame, UIMenuInGameTutorial, UISubScriptionPlayAwake, UISubScriptionMenu,
        UISpecialLevelMenu, UIGameEditorMenu, UIBlockRaycastMenu, UIMessageMenu, ChallengeMenu,
        UICompletePopup, UIGameoverPopup, UIPausePopup, UIPrePlayPopup, UIPrePlayNewPopup, UISettingPopup,
        UISellBoosterPopup, UIShopPopup, UIComingSoonPopup, UIUnlockPreviousLevelPopup, UIOutOfBubblesPopup,
        UIRestoreSucceededPopup, UIFreeCoinPopup, UIMoveLeftPopup, UIRateUsPopup, UISingleBundlePopup,
        UISingleBundleCoinPopup, UICasinoPopup, UINewItemPopup, UINotifyAdsPopup, UINoNetworkPopup,
        UIPolicyPopup, UIFeedBackPopup, UICoinFlyPopup, UICasinoUnlockPopup, UIQuestPopup, UINeverMissOutPopup,
        UIPiggyBankPopup, UIPiggyBankRewardPopup, UISubScriptionPopup, UISubScriptionCongratulationsPopup,
        UIRewardSignUpBonusSubScriptionPopup, UIRewardBoosterSubScriptionPopup, UIInfoRankingPopup,
        UIPlayerProfilePopup, UISelectAvatarPopup, UIAllowPolicyPopup, UITutorialAllowPolicyPopup,
        UIRankingRewardPopup, UIDailyOfferAdsPopup, UIFBLoginPopup, UIFBLogoutPopup, UIDeleteDataPopup,
        UISyncDataPopup, UITeamInfoPopup, UIChatPopup, UIChangeTeamPopup, UISelectBadgePopup, UILeaveTeamPopup,
        UIKickMemberPopup, UIChestRewardPopup, UIChestRewardNotifyPopup, WeekendQuestAlertPopup,
        ChallengeAlertPopup, ChallengePopup, UIRemoveAdsPopup, UICompleteRewardPopup, UIDailyBonusPopup,
        UILoading,
    };
    return ids;
}

GlobalInfo::GlobalInfo() {
    RankingBoardBG = {"panel_inset", "panel"};
    // Index i here pairs with index i of RankingTextColor, so both lists must keep the same length
    // and order.
    RankingNumBG = {"rank_badge_gold", "rank_badge_silver", "rank_badge_bronze", "badge"};
    // Gold, silver, bronze, then the plain navy of every other rank.
    RankingTextColor = {engine::Color::Hex(0x8A5200), engine::Color::Hex(0x4A5568), engine::Color::Hex(0x7A3E12),
                        engine::Color::Hex(0x2D3A66)};
    // Same order as TermLeagueRank, since both are read by league index.
    LeagueType = {"league_bronze", "league_silver", "league_gold", "league_diamond"};
    ChestLevel = {"chest_closed", "chest_star", "trophy"};
}

std::string GlobalInfo::PolicyWebAndroid() { return engine::Settings::I().GetString("policy_url_android"); }

std::string GlobalInfo::PolicyWebIOS() { return engine::Settings::I().GetString("policy_url_ios"); }

std::string_view GlobalInfo::CountryCode(engine::SystemLanguage language) {
    const auto index = static_cast<size_t>(language);
    // A negative enum value becomes a huge size_t, so this one test catches both ends of the
    // range; 1000 or -1 both give "us".
    return index < CountryCodeDict.size() ? CountryCodeDict[index] : CountryCodeDict.back();
}

std::string_view GlobalInfo::LanguageFor(engine::SystemLanguage language) {
    return language == engine::SystemLanguage::Japanese ? Japanese : English;
}

std::string_view GlobalInfo::CurrentLanguage() {
    // An empty string marks "not worked out yet", which is unambiguous because LanguageFor returns
    // one of two non-empty names. The result is a view into mCurrentLanguage, so copy it if it
    // must outlive a ResetCurrentLanguage.
    if (mCurrentLanguage.empty()) mCurrentLanguage = LanguageFor(engine::Device::Language());
    return mCurrentLanguage;
}

void GlobalInfo::ResetCurrentLanguage() { mCurrentLanguage.clear(); }

float GlobalInfo::GetIAPValueToTrack(float totalValue) {
    // Written as a negated comparison so that NaN, which fails every ordering test, also returns
    // 1.
    if (!(totalValue >= StepValueTrackIAP)) return 1.0f;
    // The result stays below the total once that exceeds 5: 12 gives ceil(1.4) * 5 = 10, and 10
    // gives 5 rather than 10.
    const float step = std::ceil((totalValue - StepValueTrackIAP) / StepValueTrackIAP) * StepValueTrackIAP;
    // The floor matters for a total of exactly 5, where the rounding above yields 0.
    return std::max(StepValueTrackIAP, step);
}

float GlobalInfo::GetNextValueTrackIAP(float totalValue) {
    // NaN and infinity cannot be rounded to a step, so they get the first threshold.
    if (!std::isfinite(totalValue)) return StepValueTrackIAP;
    // 12 gives 15, while an exact multiple such as 10 stays 10. Zero and negative totals are
    // lifted to 5 by the max below.
    const float step = std::ceil(totalValue / StepValueTrackIAP) * StepValueTrackIAP;
    return std::max(StepValueTrackIAP, step);
}

// ---- popup chain -------------------------------------------------------------------------------

void GlobalInfo::SetLinks(Links links) { GetLinks() = std::move(links); }

// A function-local static exists from the first call, whatever the initialisation order of other
// units. The reference is mutable, so one link can be changed in place, whereas SetLinks replaces
// the whole set and drops links left empty.
GlobalInfo::Links& GlobalInfo::GetLinks() {
    static Links links;
    return links;
}

namespace {

// The player's progress once the save is loaded; the progress links default to it.
const GameData* LoadedProgress() {
    const GameData* data = GameData::I();
    return data && data->IsLoaded() ? data : nullptr;
}

int MaxLevelPlayed(const GlobalInfo::Links& links) {
    // A link that is set wins even when a save is loaded; the helpers below follow the same order.
    if (links.maxLevelPlayed) return links.maxLevelPlayed();
    const GameData* data = LoadedProgress();
    return data ? data->MaxLevelPlayed() : 0;
}

bool IsRated(const GlobalInfo::Links& links) {
    if (links.isRated) return links.isRated();
    const GameData* data = LoadedProgress();
    // Without a link or a loaded save this reads as not rated, which lets the rate-us popup
    // through rather than holding it back.
    return data && data->Data.IsRated;
}

bool HasChestReward(const GlobalInfo::Links& links) {
    if (links.hasChestReward) return links.hasChestReward();
    const GameData* data = LoadedProgress();
    return data && data->HasChestReward();
}

bool IsPopupRateShowed(const GlobalInfo::Links& links, int levelIndex) {
    if (links.isPopupRateShowed) return links.isPopupRateShowed(levelIndex);
    const GameData* data = LoadedProgress();
    // Guards the vector access below: an index outside the saved levels counts as "not showed
    // yet".
    if (!data || levelIndex < 0 || levelIndex >= static_cast<int>(data->Data.Levels.size())) return false;
    return data->Data.Levels[static_cast<size_t>(levelIndex)].IsPopupRateShowed;
}

}  // namespace

bool GlobalInfo::ShowsNewPrePlay() const {
    const Links& links = GetLinks();
    const bool newUi = links.newBoosterUI && links.newBoosterUI();
    // The comparison uses the highest level played plus one: with the default threshold of 12, a
    // maximum of 10 gives 11 and fails, while 11 gives 12 and passes.
    return newUi && MaxLevelPlayed(links) + 1 >= LevelShowPrePlayNewPopup;
}

// Push order is display order. After "win_next" on level 5, an unrated player with a chest waiting
// and the new pre-play active gets rate-us, chest notice, pre-play; on level 6 the first drops
// out. An unknown type gives an empty chain.
std::vector<std::string_view> GlobalInfo::PopupChainFor(std::string_view type) const {
    const Links& links = GetLinks();
    std::vector<std::string_view> chain;
    if (type == "win_next") {
        const int view = links.levelView ? links.levelView() : 0;
        if (view == 5 || view == 12) {
            const int index = links.levelIndex ? links.levelIndex() : 0;
            if (!IsPopupRateShowed(links, index) && !IsRated(links)) chain.push_back(UIRateUsPopup);
        }
        if (HasChestReward(links)) chain.push_back(UIChestRewardNotifyPopup);
    }
    const bool replayOrNext =
        type == "win_next" || type == "win_replay" || type == "lose_replay" || type == "pause_replay";
    // Added after the others, so whenever the pre-play popup is present it ends the chain and
    // receives the continuation.
    if (replayOrNext && ShowsNewPrePlay()) chain.push_back(UIPrePlayNewPopup);
    return chain;
}

void GlobalInfo::ShowPopupStepByStepInGame(std::string_view type, Action action) {
    const Links& links = GetLinks();
    // The calling popup is normally still open. A few pause-popup paths reach here with no popup
    // open; the front full screen (the in-level display) is then closed, and the level restart
    // opens it again.
    if (links.closeCurrentScreen) links.closeCurrentScreen();

    const std::vector<std::string_view> chain = PopupChainFor(type);
    if (chain.empty()) {
        // Calling an empty std::function throws, so a caller may pass no continuation.
        if (action) action();
        return;
    }
    // With no queue, no popup could carry the continuation, so it runs here to keep the game from
    // stalling between levels.
    if (!links.queuePopup) {
        engine::Log::Error("GlobalInfo: no popup queue to show {} popups after {}; continuing at once", chain.size(),
                           type);
        if (action) action();
        return;
    }
    for (size_t i = 0; i < chain.size(); ++i) {
        const bool last = i + 1 == chain.size();
        if (chain[i] == UIPrePlayNewPopup) {
            int levelIndex = links.levelIndex ? links.levelIndex() : 0;
            // Moving on prepares the following level, so index 11 becomes 12; the replay types
            // keep the index just played.
            if (type == "win_next") ++levelIndex;
            // Position 1 always holds an action; it is empty unless this popup ends the chain.
            std::vector<std::any> params{levelIndex, last ? action : Action{}, false};
            // Queued at the back, as are the other entries, so the chain keeps its order.
            links.queuePopup(chain[i], std::move(params), false);
        } else if (last) {
            // The std::any holds an Action, so a reader must any_cast to exactly that type.
            links.queuePopup(chain[i], std::vector<std::any>{action}, false);
        } else {
            links.queuePopup(chain[i], std::nullopt, false);
        }
    }
}

void GlobalInfo::ShowPrePlayNewPopupChallenge(int levelIndex, Action action) {
    const Links& links = GetLinks();
    if (ShowsNewPrePlay()) {
        if (links.pushPopup) {
            // Same three-value layout as in the chain, but the last value is true here and the
            // level index is used as given.
            links.pushPopup(UIPrePlayNewPopup, std::vector<std::any>{levelIndex, action, true});
            return;
        }
        // Logs and then falls through, so the continuation still runs.
        engine::Log::Error("GlobalInfo: no screen manager to open {}; continuing at once", UIPrePlayNewPopup);
    }
    if (action) action();
}

}  // namespace game
