/*
 * Turns stored and fetched configuration texts into the typed values the game's queries answer
 * from. There are two ways in: a load runs SetData and then OnAllDataLoaded, and a fetch runs
 * UpdateGameParams; both write to mSaveData first and then run the same UpdateParam parsers, which
 * read the text back through Stored. SetData has to come first, because without a record both
 * paths leave the game keys alone and the queries answer from the constructor's defaults. Switches
 * and plain numbers are read straight from the record and have no parsed copy. FillDefaults runs
 * on both paths, so a value means the same right after a fetch and after the next load.
 */
#include "services/remoteconfig/GameRemoteConfig.h"

#include "services/evaluate/EvaluateUserManager.h"
#include "services/remoteconfig/RemoteConfigHooks.h"
#include "services/remoteconfig/RemoteText.h"

#include "state/GameData.h"
#include "state/GlobalInfo.h"
#include "framework/save/SaveGameManager.h"

#include "engine/audio/Haptics.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdint>

namespace game {

namespace {

// Saturates instead of letting the narrowing cast change the number: 3000000000 becomes
// 2147483647, not a negative value.
int ClampToInt(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }

// The position in this table is the numeric value of HapticType, and both HapticByName and
// ToString index by it. A kind added or moved in the enum needs the same change here, or names and
// numbers drift apart.
constexpr std::array<const char*, 10> kHapticNames{"Selection",    "Success",     "Warning",     "Failure",
                                                   "LightImpact",  "MediumImpact", "HeavyImpact", "RigidImpact",
                                                   "SoftImpact",   "None"};

// A haptic kind by its name (case ignored) or its number; only the kinds that exist.
std::optional<HapticType> HapticByName(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // A number is tried before the names, so "4" gives LightImpact, while "10" is past the table's
    // end and gives nothing.
    if (auto number = RemoteText::ParseInt(text)) {
        if (*number >= 0 && *number < static_cast<int>(kHapticNames.size())) return static_cast<HapticType>(*number);
        return std::nullopt;
    }
    // The text "none" matches the last entry and gives HapticType::None, a deliberate silence.
    // That differs from nullopt, which tells the caller that the text was not understood.
    for (std::size_t i = 0; i < kHapticNames.size(); ++i)
        if (RemoteText::EqualsIgnoreCase(text, kHapticNames[i])) return static_cast<HapticType>(i);
    return std::nullopt;
}

}  // namespace

const char* ToString(HapticType type) {
    // The cast to an unsigned type turns a negative enum value into a huge index, so the one
    // comparison below covers both ends of the range.
    const auto index = static_cast<std::size_t>(type);
    return index < kHapticNames.size() ? kHapticNames[index] : "None";
}

const std::map<std::string, std::string, std::less<>>& GameRemoteConfig::IAPPackNameConvert() {
    // Built on the first call and kept for the rest of the run, so the returned reference and
    // iterators into it stay valid. Lookups are exact and case-sensitive: "starter" is found,
    // "Starter" is not. The right-hand names are what the parsed lists and offerAdsDict_ hold, so
    // IsIAPOfferAds has to be asked for "Starter Bundle", not "starter".
    static const std::map<std::string, std::string, std::less<>> convert{
        {"weekend", "Weekend Sale"},
        {"starter", "Starter Bundle"},
        {"pop", "Pop Bundle"},
        {"greate", "Greate Bundle"},
        {"mighty", "Mighty Bundle"},
        {"superior", "Superior Bundle"},
        {"legendary", "Legendary Bundle"},
        {"removeads", "Remove Pop-up-Ads"},
        {"removeadssale", "Remove Pop-up-Ads Sale"},
        {"pack1", "Coin Pack 1"},
        {"pack2", "Coin Pack 2"},
        {"pack3", "Coin Pack 3"},
        {"pack4", "Coin Pack 4"},
        {"pack5", "Coin Pack 5"},
        {"pack6", "Coin Pack 6"},
        {"piggy", "Piggy Bank"},
    };
    return convert;
}

// The member initialisers in the class are mostly zeros, so this call is what gives a new object
// its real defaults, such as 21 for startLevelSkip_.
GameRemoteConfig::GameRemoteConfig() { SetDefaultValue(); }

// Resets the working values only; mSaveData and dataChanged_ are left as they are. Several
// defaults exist twice, as an array used here and as a text used by FillDefaults, and the two must
// agree: "day;7;1" parses to the days {6, 0} of QuestDayStartEventDefault. If just one of them is
// changed, the value shifts as soon as a record is loaded.
void GameRemoteConfig::SetDefaultValue() {
    statusPiggyBank_ = false;
    abPiggyBank_ = false;
    vibrationTypes_ = VibrationTypeDefault;
    startLevelSkip_ = SkipLevelDefault[0];
    skipLevelHigh_ = SkipLevelDefault[1];
    skipLevelMid_ = SkipLevelDefault[2];
    minusBallStreakWin_ = {RemoveBallDefault[0], RemoveBallDefault[1]};
    plusBallStreakLose_ = {RemoveBallDefault[2], RemoveBallDefault[3]};
    showPopupMainList_.clear();
    packSortShopList_.clear();
    hideShopList_.clear();
    offerAdsDict_.clear();
    // X2RewardDefault follows the order of the text, with timers at positions 0 and 2, multipliers
    // at 1 and 3 and the forever multiplier at 4, so the two arrays here pick alternate entries.
    timeCheckNotWatchAds_ = {X2RewardDefault[0], X2RewardDefault[2]};
    multiplyRewardWin_ = {static_cast<int>(X2RewardDefault[1]), static_cast<int>(X2RewardDefault[3])};
    multiplyRewardWinForever_ = static_cast<int>(X2RewardDefault[4]);
    offerTimeFrequency_ = OfferTimeFrequencyDefault;
    dayToChangeOfferTimeFrequency_ = DayToChangeOfferTimeFrequencyDefault;
    numToGetRewardBonus_ = RewardBonusDefault[0];
    amountRewardBonus_ = RewardBonusDefault[1];
    isShowAdsBackToMainUntil_ = AdsInterControlDefaultToggle[0];
    levelCheckShowAdsBackToMain_ = AdsInterControlDefaultLevel[0];
    isShowAdsInterruptUntil_ = AdsInterControlDefaultToggle[1];
    levelCheckShowAdsInterrupt_ = AdsInterControlDefaultLevel[1];
    adsInterOrder_.clear();
    questDays_.assign(QuestDayStartEventDefault.begin(), QuestDayStartEventDefault.end());
    questTime_ = QuestTimeDefault;
    questBreak_ = QuestBreakDefault;
    challengeDays_.assign(ChallengeDayStartEventDefault.begin(), ChallengeDayStartEventDefault.end());
    challengeTime_ = ChallengeTimeDefault;
    challengeBreak_ = ChallengeBreakDefault;
    outOfMoveNumAds_ = OutOfMoveDefault;
}

// --- save data --------------------------------------------------------------------------------

std::optional<std::string> GameRemoteConfig::GetData() { return RecordJson(mSaveData); }

void GameRemoteConfig::RegisterSaveData() { SaveGameManager::I().RegisterMandatoryData(kSaveKey, this); }

// Replaces what still carries its "not received" mark: an empty text, -1 for LevelShowSub, zero or
// less for the price and the offer time. Running it again changes nothing more, which lets
// UpdateGameParams call it after single values. OutOfMove is not filled; its parser keeps the
// working values when the text is empty.
void GameRemoteConfig::FillDefaults(SaveGameData& r) {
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
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // replaced by the default too.
    if (!(r.DailyOfferTime > 0)) r.DailyOfferTime = DailyOfferTimeDefault;
    if (r.OfferPrice <= 0) r.OfferPrice = OfferPriceDefault;
    fill(r.OfferTimeFrequency, OfferTimeFrequencyStr);
    fill(r.RewardBonus, RewardBonusStr);
    fill(r.AdsInterControl, AdsInterControlDefaultStr);
    fill(r.AdsInterOrder, AdsInterOrderDefault);
    fill(r.QuestTimeOpen, QuestTimeOpenDefaultStr);
    fill(r.ChallengeTimeOpen, ChallengeTimeOpenDefaultStr);
}

void GameRemoteConfig::SetData(const std::string& data) {
    SaveGameData r;
    // Empty data skips the parsing, so the record is then made up of the initialisers plus what
    // FillDefaults adds.
    if (!data.empty()) engine::FromJson(data, r);
    FillDefaults(r);
    // The record is swapped in only once it is complete. The typed working values do not follow
    // until OnAllDataLoaded runs the parsers, though getters that read the record directly change
    // at once.
    mSaveData = std::move(r);
    dataChanged_ = true;
}

void GameRemoteConfig::OnAllDataLoaded() {
    // Without a record there is nothing to parse, and the working values stay as the constructor
    // set them.
    if (!mSaveData) return;
    const SaveGameData& r = *mSaveData;
    // A text still empty after FillDefaults has no default text, so its parser is skipped and the
    // working value stays put. For OfferAds this also means that the hook is not called from here.
    if (!r._StrPiggyBank.empty()) UpdateParamPiggyBank();
    if (!r.VibrationTypes.empty()) UpdateParamVibration();
    if (!r.SkipLevel.empty()) UpdateParamSkipLevel();
    if (!r.RemoveBall.empty()) UpdateParamRemoveBall();
    if (!r.ShowPopupMain.empty()) UpdateParamShowPopupMain();
    if (!r.PackSortShop.empty()) UpdateParamPackSortShop();
    if (!r.HideShop.empty()) UpdateParamHideShop();
    if (!r.OfferAds.empty()) UpdateParamOfferAds();
    if (!r.X2Reward.empty()) UpdateParamX2Reward();
    if (!r.OfferTimeFrequency.empty()) UpdateParamOfferTimeFrequency();
    if (!r.RewardBonus.empty()) UpdateParamRewardBonus();
    if (!r.AdsInterControl.empty()) UpdateParamAdsInterControl();
    if (!r.AdsInterOrder.empty()) UpdateParamAdsInterOrder();
    if (!r.QuestTimeOpen.empty()) UpdateParamQuestTimeOpen();
    if (!r.ChallengeTimeOpen.empty()) UpdateParamChallengeTimeOpen();
    if (!r.OutOfMove.empty()) UpdateParamOutOfMove();
}

// --- the service side -------------------------------------------------------------------------

void GameRemoteConfig::SetupDefaultConfig(kits::RemoteConfigService::Values defaults) {
    // GetValue ignores values that are service defaults, so this entry does not reach the parser
    // through UpdateGameParams. The defaults the game really uses come from SetDefaultValue and
    // FillDefaults.
    defaults[PIGGY_BANK_REMOTE] = "";
    FirebaseRemoteConfig::SetupDefaultConfig(std::move(defaults));
}

void GameRemoteConfig::UpdateGameParams() {
    // The base class goes first, so the framework keys are applied even when the missing record
    // below ends the call.
    FirebaseRemoteConfig::UpdateGameParams();
    if (!mSaveData) {
        engine::Log::Info("remote config: no save record yet; the game keys wait for the next fetch");
        return;
    }
    SaveGameData& r = *mSaveData;
    // A received value that the load would replace (an empty text, a price of 0, ...) is replaced
    // the same way now, so this run and the next one read the same values.
    auto text = [&](const char* key, std::string SaveGameData::*field, void (GameRemoteConfig::*parse)()) {
        // A key without a remote value leaves both the stored text and the working value alone, so
        // the last text received stays in force.
        auto value = GetValue(key);
        if (!value) return;
        // The order matters: the parser takes its text from the record through Stored, so the new
        // text must be in place, and filled if empty, before it runs.
        r.*field = value->StringValue();
        FillDefaults(r);
        (this->*parse)();
    };
    // A bool has no "not received" mark, so there is nothing for FillDefaults to replace here.
    auto flag = [&](const char* key, bool SaveGameData::*field) {
        if (auto value = GetValue(key)) r.*field = value->BoolValue();
    };
    auto whole = [&](const char* key, int SaveGameData::*field) {
        if (auto value = GetValue(key)) {
            // A received price of 0 is stored and then turned into 1 by FillDefaults, and a
            // LevelShowSub of -1 into 7.
            r.*field = ClampToInt(value->LongValue());
            FillDefaults(r);
        }
    };

    text(PIGGY_BANK_REMOTE, &SaveGameData::_StrPiggyBank, &GameRemoteConfig::UpdateParamPiggyBank);
    flag(VIBRATION_REMOTE, &SaveGameData::UseVibration);
    text(VIBRATION_TYPE_REMOTE, &SaveGameData::VibrationTypes, &GameRemoteConfig::UpdateParamVibration);
    whole(LEVEL_SHOW_SUB_REMOTE, &SaveGameData::LevelShowSub);
    flag(USE_NEW_LEVEL_REMOTE, &SaveGameData::UseNewLevel);
    text(SKIP_LEVEL_REMOTE, &SaveGameData::SkipLevel, &GameRemoteConfig::UpdateParamSkipLevel);
    text(REMOVE_BALL_REMOTE, &SaveGameData::RemoveBall, &GameRemoteConfig::UpdateParamRemoveBall);
    text(SHOW_POPUP_MAIN_REMOTE, &SaveGameData::ShowPopupMain, &GameRemoteConfig::UpdateParamShowPopupMain);
    text(PACK_SORT_SHOP_REMOTE, &SaveGameData::PackSortShop, &GameRemoteConfig::UpdateParamPackSortShop);
    text(HIDE_SHOP_REMOTE, &SaveGameData::HideShop, &GameRemoteConfig::UpdateParamHideShop);
    text(OFFER_ADS_REMOTE, &SaveGameData::OfferAds, &GameRemoteConfig::UpdateParamOfferAds);
    text(X2_REWARD_REMOTE, &SaveGameData::X2Reward, &GameRemoteConfig::UpdateParamX2Reward);
    flag(DAILY_OFFER_REMOTE, &SaveGameData::UseDailyOffer);
    if (auto value = GetValue(DAILY_OFFER_TIME_REMOTE)) {
        // Converting a double outside the range of float is undefined behaviour, so the value is
        // limited before the cast.
        r.DailyOfferTime = static_cast<float>(std::clamp(value->DoubleValue(), -double(FLT_MAX), double(FLT_MAX)));
        FillDefaults(r);
    }
    whole(OFFER_PRICE_REMOTE, &SaveGameData::OfferPrice);
    text(OFFER_TIME_FREQUENCY_REMOTE, &SaveGameData::OfferTimeFrequency,
         &GameRemoteConfig::UpdateParamOfferTimeFrequency);
    text(REWARD_BONUS_REMOTE, &SaveGameData::RewardBonus, &GameRemoteConfig::UpdateParamRewardBonus);
    text(ADS_INTER_CONTROL, &SaveGameData::AdsInterControl, &GameRemoteConfig::UpdateParamAdsInterControl);
    text(ADS_INTER_ORDER, &SaveGameData::AdsInterOrder, &GameRemoteConfig::UpdateParamAdsInterOrder);
    flag(NEW_BOOSTER_UI, &SaveGameData::NewBoosterUI);
    text(QUEST_TIME_OPEN, &SaveGameData::QuestTimeOpen, &GameRemoteConfig::UpdateParamQuestTimeOpen);
    text(CHALLENGE_TIME_OPEN, &SaveGameData::ChallengeTimeOpen, &GameRemoteConfig::UpdateParamChallengeTimeOpen);
    text(OUT_OF_MOVE, &SaveGameData::OutOfMove, &GameRemoteConfig::UpdateParamOutOfMove);
    // Set once a record exists, even if none of the keys had a remote value.
    dataChanged_ = true;
}

// --- parsers ----------------------------------------------------------------------------------

const std::string& GameRemoteConfig::Stored(std::string SaveGameData::*field) const {
    // The function returns a reference, so the fallback must outlive the call; a local string
    // would leave the caller with a dangling one.
    static const std::string empty;
    return mSaveData ? (*mSaveData).*field : empty;
}

void GameRemoteConfig::UpdateParamPiggyBank() {
    const GlobalInfo* info = GlobalInfo::I();
    // With this flag off the piggy bank is off whatever the text says, and abPiggyBank_ keeps its
    // earlier value. When there is no GlobalInfo, the text decides.
    if (info && !info->IsStatusBanerAndAdsInter) {
        statusPiggyBank_ = false;
        return;
    }
    const auto parts = RemoteText::Split(Stored(&SaveGameData::_StrPiggyBank));
    // The parts at 0 and 2 are labels and are not checked. "StatusPiggyBank;On;AB_PiggyBank;B"
    // sets both values to true; the on/off word ignores case, but "B" must be a capital.
    if (parts.size() != 4) return;
    statusPiggyBank_ = RemoteText::ToLower(parts[1]) == "on";
    abPiggyBank_ = parts[3] == "B";
}

void GameRemoteConfig::UpdateParamVibration() {
    const auto parts = RemoteText::Split(Stored(&SaveGameData::VibrationTypes));
    for (std::size_t i = 0; i < vibrationTypes_.size(); ++i) {
        std::optional<HapticType> kind;
        if (i < parts.size()) {
            kind = HapticByName(parts[i]);
            // Allows the short form of the impact kinds: "light" is no name by itself, but
            // "lightimpact" matches LightImpact. The plain form goes first, so "failure" is found
            // without the suffix.
            if (!kind) kind = HapticByName(parts[i] + "impact");
        }
        // An unreadable or missing part goes back to the default of its own position, not to the
        // value set by an earlier text.
        vibrationTypes_[i] = kind.value_or(VibrationTypeDefault[i]);
    }
}

void GameRemoteConfig::UpdateParamSkipLevel() {
    const auto parts = RemoteText::Split(Stored(&SaveGameData::SkipLevel));
    // Each position falls back by itself: "30;5" gives start level 30, 5 for high and the default
    // 0 for mid.
    auto at = [&](std::size_t i) {
        return i < parts.size() ? RemoteText::ParseInt(parts[i]).value_or(SkipLevelDefault[i]) : SkipLevelDefault[i];
    };
    startLevelSkip_ = at(0);
    skipLevelHigh_ = at(1);
    skipLevelMid_ = at(2);
}

void GameRemoteConfig::UpdateParamRemoveBall() {
    const auto parts = RemoteText::Split(Stored(&SaveGameData::RemoveBall));
    // The two numbers of a pair are taken together or not at all, so a received amount is not
    // combined with a default streak length. "2;3;x;4" gives {2, 3} for wins and the default {0,
    // 3} for losses.
    auto pair = [&](std::size_t i) -> std::pair<int, int> {
        if (i + 1 < parts.size()) {
            auto a = RemoteText::ParseInt(parts[i]);
            auto b = RemoteText::ParseInt(parts[i + 1]);
            if (a && b) return {*a, *b};
        }
        return {RemoveBallDefault[i], RemoveBallDefault[i + 1]};
    };
    minusBallStreakWin_ = pair(0);
    plusBallStreakLose_ = pair(2);
}

std::vector<std::string> GameRemoteConfig::ParsePackList(const std::string& text) {
    std::vector<std::string> packs;
    const auto& convert = IAPPackNameConvert();
    // Keeps the order and any repeats of the text and drops unknown names: "pop; starter;xyz"
    // gives "Pop Bundle", "Starter Bundle".
    for (const auto& part : RemoteText::Split(RemoteText::RemoveSpaces(text)))
        if (auto it = convert.find(part); it != convert.end()) packs.push_back(it->second);
    return packs;
}

// The new list replaces the old one, so a received text without a known pack empties it. The next
// two parsers work the same way.
void GameRemoteConfig::UpdateParamShowPopupMain() { showPopupMainList_ = ParsePackList(Stored(&SaveGameData::ShowPopupMain)); }

void GameRemoteConfig::UpdateParamPackSortShop() { packSortShopList_ = ParsePackList(Stored(&SaveGameData::PackSortShop)); }

void GameRemoteConfig::UpdateParamHideShop() { hideShopList_ = ParsePackList(Stored(&SaveGameData::HideShop)); }

void GameRemoteConfig::UpdateParamOfferAds() {
    std::map<std::string, int> offers;
    const auto parts = RemoteText::Split(RemoteText::RemoveSpaces(Stored(&SaveGameData::OfferAds)));
    if (parts.size() > 1) {
        const auto& convert = IAPPackNameConvert();
        // Reads name and count pairs: "starter;2;pop;3" gives 2 for "Starter Bundle" and 3 for
        // "Pop Bundle". The bound i + 1 drops a last name that has no count, and a bad pair is
        // skipped without disturbing the others.
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
            auto name = convert.find(parts[i]);
            auto count = RemoteText::ParseInt(parts[i + 1]);
            // A pack named twice keeps its first count.
            if (name != convert.end() && count) offers.emplace(name->second, *count);
        }
    }
    offerAdsDict_ = std::move(offers);
    // Called after the map is replaced, so the hook gets the new offers, and also when the map is
    // now empty, so that earlier offers can be withdrawn.
    if (RemoteConfigHooks::UpdateIapConfigExt) RemoteConfigHooks::UpdateIapConfigExt(offerAdsDict_);
}

void GameRemoteConfig::UpdateParamX2Reward() {
    const auto parts = RemoteText::Split(Stored(&SaveGameData::X2Reward));
    // With a wrong count the positions can't be trusted, so the earlier values stay. With five
    // parts, one that does not parse keeps just its own earlier value.
    if (parts.size() != 5) return;
    if (auto t = RemoteText::ParseFloat(parts[0])) timeCheckNotWatchAds_[0] = *t;
    // Multipliers have a floor of 2: "12;1;24;3;0" gives timers 12 and 24, win multipliers 2 and
    // 3, and a forever multiplier of 2.
    if (auto m = RemoteText::ParseInt(parts[1])) multiplyRewardWin_[0] = *m <= 1 ? 2 : *m;
    if (auto t = RemoteText::ParseFloat(parts[2])) timeCheckNotWatchAds_[1] = *t;
    if (auto m = RemoteText::ParseInt(parts[3])) multiplyRewardWin_[1] = *m <= 1 ? 2 : *m;
    if (auto m = RemoteText::ParseInt(parts[4])) multiplyRewardWinForever_ = *m < 3 ? 2 : *m;
}

void GameRemoteConfig::UpdateParamOfferTimeFrequency() {
    const auto parts = RemoteText::Split(Stored(&SaveGameData::OfferTimeFrequency));
    if (parts.size() != 3) return;
    // The middle part goes to a separate field: "2;7;8" sets the payer rhythm to 2, the change day
    // to 7 and the short rhythm to 8.
    if (auto v = RemoteText::ParseFloat(parts[0])) offerTimeFrequency_[0] = *v;
    if (auto v = RemoteText::ParseFloat(parts[1])) dayToChangeOfferTimeFrequency_ = *v;
    if (auto v = RemoteText::ParseFloat(parts[2])) offerTimeFrequency_[1] = *v;
}

void GameRemoteConfig::UpdateParamRewardBonus() {
    const auto parts = RemoteText::Split(Stored(&SaveGameData::RewardBonus));
    if (parts.size() != 2) return;
    if (auto v = RemoteText::ParseInt(parts[0])) numToGetRewardBonus_ = *v;
    // Amounts below 2 become 1, so zero or a negative number can't get through: "5;0" gives 5 and
    // 1.
    if (auto v = RemoteText::ParseInt(parts[1])) amountRewardBonus_ = *v < 2 ? 1 : *v;
}

void GameRemoteConfig::UpdateParamAdsInterControl() {
    const auto parts = RemoteText::Split(Stored(&SaveGameData::AdsInterControl));
    if (parts.size() != 6) return;
    // The label guards only the switch beside it; the level in the next part is read even if the
    // label differs. Anything but the exact word "off" turns the "until" mode on.
    // "back;on;5;interrupt;off;10" means up to level 5 for the first rule and after level 10 for
    // the second.
    if (parts[0] == "back") isShowAdsBackToMainUntil_ = parts[1] != "off";
    if (auto v = RemoteText::ParseInt(parts[2])) levelCheckShowAdsBackToMain_ = *v;
    if (parts[3] == "interrupt") isShowAdsInterruptUntil_ = parts[4] != "off";
    if (auto v = RemoteText::ParseInt(parts[5])) levelCheckShowAdsInterrupt_ = *v;
}

void GameRemoteConfig::UpdateParamAdsInterOrder() {
    std::vector<AdsInterStep> order;
    const auto parts = RemoteText::Split(Stored(&SaveGameData::AdsInterOrder));
    if (parts.size() >= 2) {
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
            auto level = RemoteText::ParseInt(parts[i]);
            // An unreadable level ends the list and keeps the entries before it, whereas an
            // unreadable step below loses only its own pair.
            if (!level) break;
            if (auto step = RemoteText::ParseInt(parts[i + 1])) {
                order.push_back({*level, *step, false});
                continue;
            }
            // A step that is not a plain number may be a time: "6;3;20;time_90" gives every 3
            // levels from level 6 and every 90 seconds from level 20.
            const auto pieces = RemoteText::Split(parts[i + 1], '_');
            if (pieces.size() == 2 && pieces[0] == "time")
                if (auto seconds = RemoteText::ParseInt(pieces[1])) order.push_back({*level, *seconds, true});
        }
    }
    adsInterOrder_ = std::move(order);
}

// Reads sections in any order and writes straight into the caller's values, so a section missing
// from the text keeps what was there. "day;7;1;time;48;break;0" gives days {6, 0}, time 48 and
// pause 0.
void GameRemoteConfig::ParseEventDays(const std::string& text, std::vector<int>& days, float& time, float& pause) {
    const auto parts = RemoteText::Split(text);
    std::size_t i = 0;
    while (i < parts.size()) {
        const std::string& part = parts[i];
        if (part == "day") {
            // The word "day" starts a new list, so if no valid day follows it the list ends up
            // empty.
            days.clear();
            ++i;
            for (; i < parts.size(); ++i) {
                auto day = RemoteText::ParseInt(parts[i]);
                // The text counts days from 1 to 7 and the stored list from 0 to 6. The first part
                // outside that range, such as "time", closes the list without being consumed.
                if (!day || *day < 1 || *day > 7) break;
                days.push_back(*day - 1);
            }
            continue;  // the part that ended the list is looked at on its own
        }
        if ((part == "time" || part == "break") && i + 1 < parts.size()) {
            if (auto hours = RemoteText::ParseFloat(parts[i + 1])) {
                (part == "time" ? time : pause) = *hours;
                i += 2;
                continue;
            }
        }
        // Steps over one part only, also when "time" or "break" has no number after it. In
        // "time;day;5" the word "day" is therefore still seen as the start of a section.
        ++i;
    }
}

void GameRemoteConfig::UpdateParamQuestTimeOpen() {
    ParseEventDays(Stored(&SaveGameData::QuestTimeOpen), questDays_, questTime_, questBreak_);
}

void GameRemoteConfig::UpdateParamChallengeTimeOpen() {
    ParseEventDays(Stored(&SaveGameData::ChallengeTimeOpen), challengeDays_, challengeTime_, challengeBreak_);
}

void GameRemoteConfig::UpdateParamOutOfMove() {
    const std::string& text = Stored(&SaveGameData::OutOfMove);
    // The stored text has no default, so an empty one is normal here and leaves the working values
    // alone. Parts beyond the second are ignored.
    if (text.empty()) return;
    const auto parts = RemoteText::Split(text);
    if (parts.size() < 2) return;
    if (auto v = RemoteText::ParseInt(parts[0])) outOfMoveNumAds_[0] = *v;
    if (auto v = RemoteText::ParseInt(parts[1])) outOfMoveNumAds_[1] = *v;
}

// --- queries ----------------------------------------------------------------------------------

void GameRemoteConfig::UseVibration(int vibrationCase) const {
    // None stands for "play nothing" and covers an unknown case, a switch that is off and a slot
    // that was configured as "none".
    HapticType kind = HapticType::None;
    switch (vibrationCase) {
        case 1:
            if (IsVibrationSwitchOn()) kind = vibrationTypes_[0];
            break;
        case 2:
            if (IsVibrationSwitchOn()) kind = vibrationTypes_[1];
            break;
        case 3: kind = vibrationTypes_[2]; break;
        default: break;
    }
    if (kind != HapticType::None) engine::Haptics::Play(ToString(kind));
}

int GameRemoteConfig::GetSkipLevelNum(int levelView) const {
    // With the default start level of 21, level 20 gives 0 whatever the player's skill; from 21 on
    // the skill state picks the number.
    if (levelView < startLevelSkip_) return 0;
    const EvaluateUserManager* eval = EvaluateUserManager::I();
    switch (eval ? eval->GetSkillUserState() : eSkillUserState::None) {
        case eSkillUserState::Mid: return skipLevelMid_;
        case eSkillUserState::High: return skipLevelHigh_;
        default: return 0;
    }
}

int GameRemoteConfig::GetMoveLeftPlus(int levelIndex) const {
    const GameData* data = GameData::I();
    // The adjustment applies only when the index equals MaxLevelPlayed, so other levels keep their
    // budget.
    if (!data || levelIndex != data->MaxLevelPlayed()) return 0;
    const std::int64_t win = data->Data.StreakWin;
    const std::int64_t lose = data->Data.StreakLose;
    const auto [a, b] = minusBallStreakWin_;
    const auto [c, d] = plusBallStreakLose_;
    // A pair holds the amount and the streak length that earns it, and only full lengths count:
    // with {2, 3} a win streak of 7 gives -(7 / 3) * 2 = -4. A win streak above 0 rules out the
    // lose bonus. The checks on b and d prevent a division by zero, and the 64-bit product is
    // clamped at the end.
    if (win > 0) return b > 0 ? ClampToInt(-(win / b) * a) : 0;
    return d > 0 ? ClampToInt((lose / d) * c) : 0;
}

std::string GameRemoteConfig::GetPopupBundleInMain(int index) const {
    if (showPopupMainList_.empty()) return {};
    const auto n = static_cast<std::int64_t>(showPopupMainList_.size());
    // The remainder of a negative number is negative in C++, so n is added and the remainder taken
    // again: index -1 with 3 entries gives -1, then 2, the last entry.
    return showPopupMainList_[static_cast<std::size_t>(((index % n) + n) % n)];
}

int GameRemoteConfig::GetOfferPrice(int multiply) const {
    const std::int64_t price = mSaveData ? mSaveData->OfferPrice : OfferPriceDefault;
    // Multiplied in 64 bits, because two large ints can overflow an int, and then clamped.
    return ClampToInt(std::int64_t(multiply) * price);
}

namespace {

bool ShowAdsByLevel(bool until, int level) {
    const GameData* data = GameData::I();
    // Compares the level after the highest one played, widened so that the +1 can't overflow. With
    // level 5 and MaxLevelPlayed 4 the result is 5: "until" shows adverts and the other mode does
    // not; at MaxLevelPlayed 5 it is the reverse.
    const std::int64_t highest = std::int64_t(data ? data->MaxLevelPlayed() : 0) + 1;
    return until ? highest <= level : highest > level;
}

}  // namespace

bool GameRemoteConfig::IsShowAdsBackToMain() const {
    return ShowAdsByLevel(isShowAdsBackToMainUntil_, levelCheckShowAdsBackToMain_);
}

bool GameRemoteConfig::IsShowAdsInterrupt() const {
    return ShowAdsByLevel(isShowAdsInterruptUntil_, levelCheckShowAdsInterrupt_);
}

int GameRemoteConfig::GetAdsInterStart() const {
    // Both checks are needed: UseAdsInterOrder only says that a text is stored, and such a text
    // can still parse to an empty list, on which front() would be undefined.
    if (UseAdsInterOrder() && !adsInterOrder_.empty()) return adsInterOrder_.front().level;
    return AdsInterStartDefault;
}

GameRemoteConfig::AdsInterStep GameRemoteConfig::GetAdsInterStep(int levelView) const {
    // Below the first entry's level the result is the default entry with level and step -1, which
    // callers must treat as "no rule".
    if (adsInterOrder_.empty() || adsInterOrder_.front().level > levelView) return {};
    // Returns the entry before the first one that starts above levelView; with entries at 6 and
    // 20, level 10 gets the first and level 20 the second. The parser keeps the order of the text
    // and does not sort, so this relies on ascending levels.
    for (std::size_t i = 1; i < adsInterOrder_.size(); ++i)
        if (adsInterOrder_[i].level > levelView) return adsInterOrder_[i - 1];
    return adsInterOrder_.back();
}

}  // namespace game
