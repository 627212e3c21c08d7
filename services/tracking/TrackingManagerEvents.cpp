// The hub's own events: purchases with their running totals, the advert family with the
// rewarded cache, advert revenue, menu time and the product analytics kit's standard events.

#include "services/tracking/TrackingManager.h"

#include "kits/analytics/ProductAnalytics.h"

#include "framework/config/PackageInfo.h"

#include "engine/core/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/text/Utf8.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

using Names = kits::AnalyticsNames;

// Plain numbers that mirror the advert layer's enumeration and must change with it. AppOpen has no
// constant here and takes the default branches below.
constexpr int kBanner = 0, kInterstitial = 1, kRewardedVideo = 2, kInterstitialRewarded = 3, kOfferWall = 4;

// The part of an advert event name between "ADS_" and the kind of event.
std::string AdsStem(AdsType type) {
    // Differs from AdsTypeUpperName for the two rewarded kinds: RewardedVideo gives "REWARD" here
    // but "REWARDEDVIDEO" there. Other kinds, such as AppOpen, fall back to the upper-case name,
    // "APPOPEN".
    switch (static_cast<int>(type)) {
        case kBanner: return "BANNER";
        case kInterstitial: return "INTERSTITIAL";
        case kRewardedVideo: return "REWARD";
        case kInterstitialRewarded: return "REWARD_INTERSTITIAL";
        case kOfferWall: return "OFFERWALL";
        default: return TrackingManager::AdsTypeUpperName(type);
    }
}

// For example, RewardedVideo with "LOADFAIL" gives "ADS_REWARD_LOADFAIL".
std::string AdsEventName(AdsType type, const char* suffix) { return "ADS_" + AdsStem(type) + "_" + suffix; }

// Covers both rewarded kinds, 2 and 3; some callers below test for kind 2 alone, so the two checks
// are not interchangeable.
bool IsRewarded(AdsType type) {
    const int t = static_cast<int>(type);
    return t == kRewardedVideo || t == kInterstitialRewarded;
}

const char* ProductTypeName(eProductType type) {
    switch (type) {
        case eProductType::Consumable: return "Consumable";
        case eProductType::NonConsumable: return "NonConsumable";
        case eProductType::Subscription: return "Subscription";
    }
    // Reached when the value is none of the three enumerators, so the caller gets a usable text
    // for any number.
    return "Consumable";
}

// Call it after the event's own entries are in place, since the merged entries win over those of
// the same name.
void AddExtra(TrackingParams& parameters, const std::optional<TrackingParams>& extra) {
    if (extra) parameters.Merge(*extra);
}

// Prints without decimals or exponent; the caller rounds first, so 13.0 becomes "13".
std::string IntegerText(double value) { return fmt::format("{:.0f}", value); }

}  // namespace

// --- purchases ---------------------------------------------------------------------------------

void TrackingManager::TrackIAPClick(const std::string& packageId, const std::string& location) {
    TrackingParams parameters{{"pack", packageId}, {"screen", location}};
    // The subclass adds its entries before the send, so they are also part of the copy when the
    // event is queued.
    AddIAPClickAdditionalParam(parameters);
    TrackEvent(EVENT_IAP_CLICK, parameters);
}

// Looks the product up, updates the stored totals, then reports the purchase twice: as a normal
// event with the running totals, and as a limited event for attribution.
void TrackingManager::TrackIAPPurchase(const std::string& packageId, const std::string& location) {
    const PackageInfo* found = nullptr;
    const PackageInfo* builtIn = nullptr;
    if (PackageIdentifierToPackageInfo) {
        found = PackageIdentifierToPackageInfo(packageId, false);
        builtIn = PackageIdentifierToPackageInfo(packageId, true);
        // The live catalogue entry is preferred for the report; the built-in one stands in when
        // there is none. Both are kept because the running total below uses the built-in price.
        if (!found) found = builtIn;
    }
    // Leaves before any preference is touched, so an unknown product changes neither the total nor
    // the count.
    if (!found) {
        engine::Log::Warning("a purchase of the unknown product {} was not reported", packageId);
        return;
    }
    // A copy, so the report does not depend on the catalogue entry staying in place through the
    // hook and the sends below.
    const PackageInfo product = *found;
    const std::string storeId = product.PackageIdentifier.getString();

    TrackingParams parameters{
        {"value", product.Price}, {"currency", product.Currency}, {"pack", storeId}, {"screen", location}};

    auto& prefs = engine::PreferenceStore::Main();
    float total = prefs.GetFloat(IAP_TOTAL_VALUE, 0.0f);
    // The total grows by the built-in price, while "value" carries the price of the entry found.
    // With a stored total of 10, a built-in price of 5 and a live price of 4, "value" is 4 and
    // "total_iap" is 15. A product missing from the built-in catalogue leaves the total alone but
    // still raises the count.
    if (builtIn) {
        total += static_cast<float>(builtIn->Price);
        prefs.SetFloat(IAP_TOTAL_VALUE, total);
    }
    const int count = prefs.GetInt(IAP_PURCHASE_TIME, 0) + 1;
    prefs.SetInt(IAP_PURCHASE_TIME, count);

    parameters.Set("total_iap", total);
    // The level and mode are those FirebaseLevelStart stored last; before any level was started
    // they read 0 and "unknown".
    parameters.Set("level", prefs.GetInt(FIREBASE_LEVEL_PLAYERPREFS, 0));
    parameters.Set("level_mode", prefs.GetString(FIREBASE_MODE_PLAYERPREFS, "unknown"));
    // Runs after the hub's own entries are set, so a subclass sees the finished set and can change
    // it.
    AddIAPPurchaseAdditionalParam(product, parameters);
    TrackEvent("iap_sdk", parameters);

    auto& kit = kits::IProductAnalytics::Current();
    // User properties do not pass through the deferred queue as events do, so they are set only
    // when the kit can take them now. The totals themselves are already in the preferences.
    if (kit.IsAvailable()) {
        kit.SetUserProperty("totalPaid", IntegerText(RoundHalfEven(total)));
        kit.SetUserProperty("totalPurchase", std::to_string(count));
        kit.SetUserProperty("userType", "Paid");
    }

    // A separate set keeps the identifiers that TrackEvent adds to the first one out of the
    // limited event. The revenue is the price times 0.69, so a price of 10 gives an "af_revenue"
    // of about 6.9 while "af_price" stays 10.
    TrackingParams attribution{{"af_revenue", product.Price * 0.69},
                               {"af_currency", product.Currency},
                               {"af_content_type", std::string(ProductTypeName(product.Type))},
                               {"af_content_id", storeId},
                               {"af_price", product.Price},
                               {"af_quantity", std::int32_t{1}}};
    TrackLimitedEvent("af_purchase", attribution);
}

// --- adverts -----------------------------------------------------------------------------------

void TrackingManager::TrackAdsView(AdsType type, std::optional<TrackingParams> parameters) {
    // The cache keeps its own copy: the hub and the sinks write into the set they are given.
    mRewardAdsTrackingCacheData.reset();
    // The cache was emptied just above for every kind, so an impression of a banner or plain
    // interstitial also ends the previous rewarded context. A rewarded impression without
    // parameters leaves it empty too.
    if (IsRewarded(type)) mRewardAdsTrackingCacheData = parameters;
    // The two rewarded kinds stay apart in the name: "ADS_REWARD_IMPRESSION" for 2 and
    // "ADS_REWARD_INTERSTITIAL_IMPRESSION" for 3.
    const std::string name = AdsEventName(type, "IMPRESSION");
    if (parameters)
        TrackEvent(name, *parameters);
    else
        TrackEvent(name);
    // Attribution hears of interstitial and rewarded views; the remaining kinds send no limited
    // event here.
    if (static_cast<int>(type) == kInterstitial) TrackLimitedEvent("af_ad_view_interstitial");
    if (IsRewarded(type)) TrackLimitedEvent("af_ad_view_rewarded");
}

void TrackingManager::TrackAdsReady(AdsType type, std::optional<TrackingParams> parameters) {
    // Here the cache changes for RewardedVideo alone, and requests of other kinds leave it as it
    // was. A request without parameters empties it.
    if (static_cast<int>(type) == kRewardedVideo) mRewardAdsTrackingCacheData = parameters;
    const std::string name = AdsEventName(type, "REQUEST");
    if (parameters)
        TrackEvent(name, *parameters);
    else
        TrackEvent(name);
}

// Picks the event name from the kind and, for interstitials, from the cache. Every kind then sends
// the same limited click event.
void TrackingManager::TrackAdsClick(AdsType type) {
    const int t = static_cast<int>(type);
    // Clicks send a copy of the cache, which stays as the advert layer gave it.
    TrackingParams cache = mRewardAdsTrackingCacheData.value_or(TrackingParams{});
    if (t == kBanner) {
        TrackEvent("ADS_BANNER_CLICK");
    } else if (t == kInterstitial) {
        // An interstitial impression empties the cache, so a filled one means rewarded parameters
        // have arrived since. The click is then reported under the rewarded interstitial name,
        // with those parameters.
        if (mRewardAdsTrackingCacheData)
            TrackEvent("ADS_REWARD_INTERSTITIAL_CLICK", cache);
        else
            TrackEvent("ADS_INTERSTITIAL_CLICK");
    } else if (t == kRewardedVideo) {
        // With no cache this sends an empty set, to which the hub still adds its identifiers.
        TrackEvent("ADS_REWARD_CLICK", cache);
    } else if (t == kInterstitialRewarded) {
        TrackEvent("ADS_REWARD_INTERSTITIAL_CLICK", cache);
    } else {
        // OfferWall gives "ADS_OFFERWALL_CLICK" and AppOpen "ADS_APPOPEN_CLICK".
        TrackEvent("ADS_" + AdsTypeUpperName(type) + "_CLICK");
    }
    // The advert type goes out in its mixed-case form, such as "RewardedVideo", not as the stem
    // used in the event names.
    TrackLimitedEvent("af_ad_click", TrackingParams{{"af_adrev_ad_type", AdsTypeName(type)}});
}

// Shared by the load and show failures, which differ only in the suffix. An empty code or message
// is reported as "unknown", so both entries are present in each failure event.
void TrackingManager::SendAdsFail(AdsType type, const char* suffix, const std::string& errorCode,
                                  const std::string& errorMessage) {
    TrackingParams parameters{{"error", errorCode.empty() ? std::string("unknown") : errorCode}};
    HandleErrorMessageParam(parameters, errorMessage);
    TrackEvent(AdsEventName(type, suffix), parameters);
}

void TrackingManager::TrackAdsDownloadFail(AdsType type, const std::string& errorCode, const std::string& errorMessage) {
    SendAdsFail(type, "LOADFAIL", errorCode, errorMessage);
}

void TrackingManager::TrackAdsShowFail(AdsType type, const std::string& errorCode, const std::string& errorMessage) {
    SendAdsFail(type, "SHOWFAIL", errorCode, errorMessage);
}

// Describes the skipped advert with the cached parameters, which are merged last and so win over
// the caller's entries of the same name. With no cache, "location" and "type" are set to
// "unknown". The cache is read but not cleared.
void TrackingManager::TrackAdsRewardSkip(std::optional<TrackingParams> parameters) {
    TrackingParams set = parameters.value_or(TrackingParams{});
    if (mRewardAdsTrackingCacheData) {
        set.Merge(*mRewardAdsTrackingCacheData);
    } else {
        set.Set("location", "unknown");
        set.Set("type", "unknown");
    }
    TrackEvent("ADS_REWARD_SKIP", set);
}

// Sends the same revenue as two events: one named after the advert type, and a common
// "ad_revenue_sdk" that carries the type as a parameter.
void TrackingManager::TrackAdsRevenue(AdsType type, double revenue, const std::string& network,
                                      const std::string& currency) {
    TrackingParams value{{"value", revenue}};
    // An empty network or currency is left out of this event, whereas the second one falls back to
    // "USD" for the currency.
    if (!network.empty()) value.Set("network", network);
    if (!currency.empty()) value.Set("currency", currency);
    // Built from the full type name, not from AdsStem: RewardedVideo gives
    // "ADS_REWARDEDVIDEO_ADVALUE".
    TrackEvent("ADS_" + AdsTypeUpperName(type) + "_ADVALUE", value);

    // The format is the lower-case type name, "rewardedvideo" for example; as in AdsTypeUpperName,
    // ASCII letters alone change.
    std::string format = AdsTypeName(type);
    for (char& c : format)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const auto& prefs = engine::PreferenceStore::Main();
    // The level and mode come from the preferences written by FirebaseLevelStart, as in
    // TrackIAPPurchase.
    TrackingParams sdk{{"ad_format", format},
                       {Names::ParameterValue, revenue},
                       {Names::ParameterCurrency, currency.empty() ? std::string("USD") : currency},
                       {Names::ParameterLevel, prefs.GetInt(FIREBASE_LEVEL_PLAYERPREFS, 0)},
                       {"level_mode", prefs.GetString(FIREBASE_MODE_PLAYERPREFS, "unknown")}};
    TrackEvent("ad_revenue_sdk", sdk);
}

void TrackingManager::HandleErrorMessageParam(TrackingParams& parameters, const std::string& message) {
    constexpr std::size_t kPiece = 95;
    constexpr std::size_t kMaxPieces = 15;
    if (message.empty()) {
        parameters.Set("message", "unknown");
        return;
    }
    // Cut by characters, never inside one.
    const std::string clean = engine::Utf8::Sanitize(message);
    // Decoding gives one element per character, so the limit counts characters, not bytes. Should
    // decoding fail, the empty result takes the short branch and the cleaned text is sent whole.
    const std::u32string chars = engine::Utf8::Decode(clean).value_or(std::u32string());
    if (chars.size() <= kPiece) {
        parameters.Set("message", clean);
        return;
    }
    // Whole pieces by integer division: 200 characters give 200 / 95 = 2, covering positions 0 to
    // 189. At least 96 characters are present here, so there is at least one piece; 1500
    // characters would also give 15.
    const std::size_t pieces = std::min(chars.size() / kPiece, kMaxPieces);
    for (std::size_t i = 0; i < pieces; ++i) {
        // The first piece has no number and the second is "message2", so the suffix is the index
        // plus one.
        const std::string name = i == 0 ? std::string("message") : "message" + std::to_string(i + 1);
        parameters.Set(name, engine::Utf8::Encode(std::u32string_view(chars).substr(i * kPiece, kPiece)));
    }
}

// --- menu time and the standard events ---------------------------------------------------------

void TrackingManager::TrackMenuActiveTime(const std::string& menuName, float time, std::optional<TrackingParams> parameters) {
    // Also reached through the reporter installed in Awake, which passes no extra set; the event
    // then holds just the name and the time.
    TrackingParams set{{"name", menuName}, {"time", time}};
    AddExtra(set, parameters);
    TrackEvent("MENU", set);
}

void TrackingManager::FirebaseTutorialBegin(std::optional<TrackingParams> parameters) {
    // Starts empty, so without an extra set the event carries nothing but what the hub adds.
    TrackingParams set;
    AddExtra(set, parameters);
    TrackEvent(Names::EventTutorialBegin, set);
}

void TrackingManager::FirebaseTutorialComplete(std::optional<TrackingParams> parameters) {
    TrackingParams set;
    AddExtra(set, parameters);
    TrackEvent(Names::EventTutorialComplete, set);
}

void TrackingManager::FirebaseLevelUp(const std::string& character, int level, std::optional<TrackingParams> parameters) {
    // The explicit std::int32_t settles which kind the value takes, so it is queued as INT and
    // comes back from a replay as an integer.
    TrackingParams set{{Names::ParameterCharacter, character}, {Names::ParameterLevel, std::int32_t{level}}};
    AddExtra(set, parameters);
    TrackEvent(Names::EventLevelUp, set);
}

void TrackingManager::FirebasePostScore(const std::string& character, int level, int score,
                                        std::optional<TrackingParams> parameters) {
    TrackingParams set{{Names::ParameterCharacter, character},
                       {Names::ParameterLevel, std::int32_t{level}},
                       {Names::ParameterScore, std::int32_t{score}}};
    AddExtra(set, parameters);
    TrackEvent(Names::EventPostScore, set);
}

void TrackingManager::FirebaseEarnVirtualCurrency(const std::string& type, int amount, const std::string& reason,
                                                  std::optional<TrackingParams> parameters) {
    TrackingParams set{{Names::ParameterVirtualCurrencyName, type},
                       {Names::ParameterValue, std::int32_t{amount}},
                       {"reason", reason}};
    AddExtra(set, parameters);
    // Checked after the merge so that a caller's own "max_level" stands; otherwise the highest
    // level started so far is used, or 0 when none is stored.
    if (!set.Contains("max_level"))
        set.Set("max_level", engine::PreferenceStore::Main().GetInt(FIREBASE_MAXLEVEL_PLAYERPREFS, 0));
    TrackEvent(Names::EventEarnVirtualCurrency, set);
}

void TrackingManager::FirebaseSpendVirtualCurrency(const std::string& type, int amount, const std::string& reason,
                                                   std::optional<TrackingParams> parameters) {
    // The reason travels as the kit's item name here, while the earning event sends it as
    // "reason".
    TrackingParams set{{Names::ParameterVirtualCurrencyName, type},
                       {Names::ParameterValue, std::int32_t{amount}},
                       {Names::ParameterItemName, reason}};
    AddExtra(set, parameters);
    if (!set.Contains("max_level"))
        set.Set("max_level", engine::PreferenceStore::Main().GetInt(FIREBASE_MAXLEVEL_PLAYERPREFS, 0));
    TrackEvent(Names::EventSpendVirtualCurrency, set);
}

void TrackingManager::FirebaseSelectContent(const std::string& contentType, const std::string& itemId,
                                            std::optional<TrackingParams> parameters) {
    TrackingParams set{{Names::ParameterContentType, contentType}, {Names::ParameterItemId, itemId}};
    AddExtra(set, parameters);
    TrackEvent(Names::EventSelectContent, set);
}

// Reports the start and then stores the level and mode that later purchase, revenue and currency
// events read back.
void TrackingManager::FirebaseLevelStart(int currentLevel, const std::string& currentMode,
                                         std::optional<TrackingParams> parameters) {
    TrackingParams set{{Names::ParameterLevel, std::int32_t{currentLevel}}, {"level_mode", currentMode}};
    AddExtra(set, parameters);
    TrackEvent(Names::EventLevelStart, set);

    auto& prefs = engine::PreferenceStore::Main();
    prefs.SetInt(FIREBASE_LEVEL_PLAYERPREFS, currentLevel);
    // The highest level does not go down: with 7 stored, starting level 5 writes 5 as the current
    // level and keeps 7 here.
    prefs.SetInt(FIREBASE_MAXLEVEL_PLAYERPREFS, std::max(currentLevel, prefs.GetInt(FIREBASE_MAXLEVEL_PLAYERPREFS, 0)));
    prefs.SetString(FIREBASE_MODE_PLAYERPREFS, currentMode);
}

// Leaves the preferences alone, so events sent between levels still report the level last started.
void TrackingManager::FirebaseLevelEnd(int currentLevel, const std::string& currentMode, bool success,
                                       std::optional<TrackingParams> parameters) {
    TrackingParams set{{Names::ParameterLevel, std::int32_t{currentLevel}},
                       {"level_mode", currentMode},
                       {Names::ParameterSuccess, std::string(success ? "True" : "False")}};
    AddExtra(set, parameters);
    TrackEvent(Names::EventLevelEnd, set);
}

}  // namespace game
