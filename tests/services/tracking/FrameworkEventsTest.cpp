// The hub's own events: advert names and the rewarded cache, error messages cut into pieces,
// revenue, purchases with their totals, and the standard events.

#include "TrackingTestSupport.h"

#include "framework/config/PackageInfo.h"
#include "monetisation/ads/AdsManager.h"

#include <gtest/gtest.h>

namespace {

using game::AdsType;
using game::TrackingManager;
using game::TrackingParams;
using trackingtest::KitValue;
using trackingtest::ParameterNames;
using Names = std::vector<std::string>;

// The lengths sit on both sides of each cut. Up to 95 characters the text goes out as it is;
// beyond that only full pieces of 95 are sent and the remainder is dropped, so 189 characters
// still give one piece while 190 give two.
TEST(ErrorMessage, LongMessagesAreCutIntoWholePiecesOfNinetyFiveCharacters) {
    struct Case {
        std::size_t length;
        std::size_t pieces;  // 0: "unknown"
        std::size_t whole;   // characters sent in all
    };
    // At 2000 characters, 21 full pieces would fit (21 * 95 = 1995), but 15 are expected, so the
    // number of pieces is capped and 15 * 95 = 1425 characters survive.
    const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {95, 1, 95}, {96, 1, 95}, {189, 1, 95}, {190, 2, 190}, {200, 2, 190}, {2000, 15, 1425}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        std::string message;
        // The letters cycle with a period of 26, which does not divide 95. The second piece
        // therefore starts with 'r' (95 % 26 = 17), not 'a', and swapped or repeated pieces would
        // show in the joined text.
        for (std::size_t i = 0; i < c.length; ++i) message.push_back(static_cast<char>('a' + i % 26));
        TrackingParams set;
        TrackingManager::HandleErrorMessageParam(set, message);
        // An empty message still produces an entry, so the event has a readable value instead of a
        // blank one.
        if (c.pieces == 0) {
            EXPECT_EQ(set.Get<std::string>("message"), "unknown");
            continue;
        }
        // The count is exact, so a dropped remainder may not appear as an extra, shorter entry.
        ASSERT_EQ(set.size(), c.pieces);
        std::string joined;
        for (std::size_t i = 0; i < c.pieces; ++i) {
            // Numbering starts at the second piece: "message", "message2", "message3". There is no
            // "message1".
            const std::string name = i == 0 ? "message" : "message" + std::to_string(i + 1);
            ASSERT_TRUE(set.Get<std::string>(name)) << name;
            joined += *set.Get<std::string>(name);
        }
        EXPECT_EQ(joined, message.substr(0, c.whole));
    }
}

TEST(ErrorMessage, PiecesNeverSplitACharacter) {
    std::string message;
    // Each character takes three bytes, 300 in all. Counting bytes would give three pieces, and a
    // cut after byte 95 would fall inside the 32nd character (31 * 3 = 93). One piece of 95
    // characters, 285 bytes, shows that characters are counted.
    for (int i = 0; i < 100; ++i) message += "\xE3\x81\x82";  // 100 times U+3042
    TrackingParams set;
    TrackingManager::HandleErrorMessageParam(set, message);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set.Get<std::string>("message")->size(), 95u * 3);
}

// Adds a plain TrackingManager to the scene and waits for it, so each test starts with a hub that
// is ready and with empty event lists in both kits.
class FrameworkEvents : public trackingtest::TrackingFixture {
protected:
    // The hub without the game's overrides, so events show exactly what the framework adds.
    FrameworkEvents() {
        plain = app.GetScene().CreateObject("TrackingManager")->AddComponent<TrackingManager>();
        Step();
        // Readiness can take more than one frame. The loop stops as soon as the hub reports it and
        // gives up after five further frames, so a hub that stays unready cannot hang the test.
        for (int i = 0; i < 5 && !plain->IsTrackingReady(); ++i) Step();
        // Events sent while the hub started are dropped; the tests below compare whole event lists
        // and would otherwise see them first.
        product.events.clear();
        attribution.events.clear();
    }
    // This destructor runs before the base fixture's, so the hub is removed while the scene it
    // belongs to still exists.
    ~FrameworkEvents() override { app.GetScene().DestroyImmediate(plain->gameObject()); }
    TrackingManager* plain = nullptr;
};

TEST_F(FrameworkEvents, AdvertEventNamesByType) {
    struct Case {
        AdsType type;
        const char* impression;
        const char* request;
        const char* loadFail;
        const char* showFail;
        const char* click;
    };
    // RewardedVideo is shortened to REWARD in these names, while its revenue event, tested further
    // down, spells out ADS_REWARDEDVIDEO_ADVALUE. The two names must not be built from one common
    // prefix.
    const Case cases[] = {
        {AdsType::Banner, "ADS_BANNER_IMPRESSION", "ADS_BANNER_REQUEST", "ADS_BANNER_LOADFAIL", "ADS_BANNER_SHOWFAIL", "ADS_BANNER_CLICK"},
        {AdsType::Interstitial, "ADS_INTERSTITIAL_IMPRESSION", "ADS_INTERSTITIAL_REQUEST", "ADS_INTERSTITIAL_LOADFAIL",
         "ADS_INTERSTITIAL_SHOWFAIL", "ADS_INTERSTITIAL_CLICK"},
        {AdsType::RewardedVideo, "ADS_REWARD_IMPRESSION", "ADS_REWARD_REQUEST", "ADS_REWARD_LOADFAIL", "ADS_REWARD_SHOWFAIL",
         "ADS_REWARD_CLICK"},
        {AdsType::InterstitialRewardedVideo, "ADS_REWARD_INTERSTITIAL_IMPRESSION", "ADS_REWARD_INTERSTITIAL_REQUEST",
         "ADS_REWARD_INTERSTITIAL_LOADFAIL", "ADS_REWARD_INTERSTITIAL_SHOWFAIL", "ADS_REWARD_INTERSTITIAL_CLICK"},
        {AdsType::OfferWall, "ADS_OFFERWALL_IMPRESSION", "ADS_OFFERWALL_REQUEST", "ADS_OFFERWALL_LOADFAIL",
         "ADS_OFFERWALL_SHOWFAIL", "ADS_OFFERWALL_CLICK"},
        {AdsType::AppOpen, "ADS_APPOPEN_IMPRESSION", "ADS_APPOPEN_REQUEST", "ADS_APPOPEN_LOADFAIL", "ADS_APPOPEN_SHOWFAIL",
         "ADS_APPOPEN_CLICK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.impression);
        // One hub serves all the rows, so the product kit's list is emptied for each. The
        // attribution list keeps growing, which is why only its last entry is examined.
        product.events.clear();
        plain->TrackAdsView(c.type);     // clears the rewarded cache before the click below
        // A banner impression follows in each round, so the banner row expects
        // ADS_BANNER_IMPRESSION twice.
        plain->TrackAdsView(AdsType::Banner);
        plain->TrackAdsReady(c.type);
        // Empty texts for the error and the message are both replaced by "unknown".
        plain->TrackAdsDownloadFail(c.type, "", "");
        plain->TrackAdsShowFail(c.type, "E7", "no fill");
        plain->TrackAdsClick(c.type);
        // Comparing the full list checks the order as well, and that none of the six calls sends a
        // second event to the product kit.
        EXPECT_EQ(product.EventNames(),
                  (Names{c.impression, "ADS_BANNER_IMPRESSION", c.request, c.loadFail, c.showFail, c.click}));
        EXPECT_EQ(KitValue<std::string>(Last(c.loadFail), "error"), "unknown");
        EXPECT_EQ(KitValue<std::string>(Last(c.loadFail), "message"), "unknown");
        EXPECT_EQ(KitValue<std::string>(Last(c.showFail), "error"), "E7");
        EXPECT_EQ(attribution.events.back().name, "af_ad_click");
        EXPECT_EQ(attribution.events.back().Value("af_adrev_ad_type"), TrackingManager::AdsTypeName(c.type));
    }
}

TEST_F(FrameworkEvents, AnInterstitialClickWhileARewardedCacheIsHeldIsReportedAsARewardedInterstitial) {
    // A rewarded advert that becomes ready leaves its parameters in the cache. The click below
    // passes none of its own, so the "location" in its event can come only from there.
    plain->TrackAdsReady(AdsType::RewardedVideo, TrackingParams{{"location", std::string("get_3_moves")}});
    plain->TrackAdsClick(AdsType::Interstitial);
    const auto* e = Last("ADS_REWARD_INTERSTITIAL_CLICK");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(ParameterNames(*e), (Names{"location", "appsflyer_id", "af_firebase_id"}));
    // The cache keeps only what the advert layer gave, whatever was added to the sets sent.
    ASSERT_TRUE(plain->RewardAdsCache());
    EXPECT_EQ(plain->RewardAdsCache()->Names(), Names{"location"});

    plain->TrackAdsView(AdsType::Interstitial);  // any impression clears the cache
    plain->TrackAdsClick(AdsType::Interstitial);
    EXPECT_NE(Last("ADS_INTERSTITIAL_CLICK"), nullptr);
    // The ready call sends nothing to the attribution kit, and the renaming does not reach it:
    // both clicks are "af_ad_click" there.
    EXPECT_EQ(attribution.EventNames(), (Names{"af_ad_click", "af_ad_view_interstitial", "af_ad_click"}));
}

TEST_F(FrameworkEvents, ARewardSkipCopiesTheCacheOrSaysUnknown) {
    // No rewarded advert has been reported on this hub yet, so there is no cache to copy and both
    // entries get the fallback.
    plain->TrackAdsRewardSkip();
    EXPECT_EQ(KitValue<std::string>(Last("ADS_REWARD_SKIP"), "location"), "unknown");
    EXPECT_EQ(KitValue<std::string>(Last("ADS_REWARD_SKIP"), "type"), "unknown");
    // An impression of a rewarded type fills the cache with its own parameters, which the skip
    // event then copies.
    plain->TrackAdsView(AdsType::InterstitialRewardedVideo,
                        TrackingParams{{"location", std::string("spin")}, {"type", std::string("coin")}});
    plain->TrackAdsRewardSkip(TrackingParams{{"extra", std::int32_t{1}}, {"location", std::string("mine")}});
    const auto* e = Last("ADS_REWARD_SKIP");
    // The caller's entries come first and keep their places. The cached "location" overwrites
    // "mine" where it stands, the cached "type" is appended, and the identifiers follow.
    EXPECT_EQ(ParameterNames(*e), (Names{"extra", "location", "type", "appsflyer_id", "af_firebase_id"}));
    EXPECT_EQ(KitValue<std::string>(e, "location"), "spin");
}

TEST_F(FrameworkEvents, RevenueWithoutACurrencyIsReportedInDollars) {
    // The stored level ends up in the revenue event. No mode is stored here, so "level_mode" has
    // to fall back to "unknown".
    engine::PreferenceStore::Main().SetInt(TrackingManager::FIREBASE_LEVEL_PLAYERPREFS, 8);
    plain->TrackAdsRevenue(AdsType::RewardedVideo, 0.0125, "network-a", "");
    const auto* value = Last("ADS_REWARDEDVIDEO_ADVALUE");
    ASSERT_NE(value, nullptr);
    // The value event has no currency entry at all; the dollar fallback shows only in
    // "ad_revenue_sdk".
    EXPECT_EQ(ParameterNames(*value), (Names{"value", "network", "appsflyer_id", "af_firebase_id"}));
    EXPECT_EQ(KitValue<double>(value, "value"), 0.0125);
    const auto* sdk = Last("ad_revenue_sdk");
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(product.EventNames(), (Names{"ADS_REWARDEDVIDEO_ADVALUE", "ad_revenue_sdk"}));
    EXPECT_EQ(KitValue<std::string>(sdk, "ad_format"), "rewardedvideo");
    EXPECT_EQ(KitValue<std::string>(sdk, "currency"), "USD");
    EXPECT_EQ(KitValue<std::int64_t>(sdk, "level"), 8);
    EXPECT_EQ(KitValue<std::string>(sdk, "level_mode"), "unknown");
}

TEST_F(FrameworkEvents, APurchaseAddsToTheTotalsAndIsReportedToBothKits) {
    game::PackageInfo coins;
    coins.PackageName = "Coin Pack 1";
    coins.PackageIdentifier.android = "com.zepporine.coin1";
    coins.Price = 1.99;
    coins.Currency = "EUR";
    // The hub takes price and currency from this lookup, and null stands for a product it does not
    // know. The second argument plays no part in this test.
    TrackingManager::PackageIdentifierToPackageInfo = [&](const std::string& id, bool) -> const game::PackageInfo* {
        return id == "com.zepporine.coin1" ? &coins : nullptr;
    };
    engine::PreferenceStore::Main().SetFloat(TrackingManager::IAP_TOTAL_VALUE, 10.0f);
    engine::PreferenceStore::Main().SetString(TrackingManager::FIREBASE_MODE_PLAYERPREFS, "story");

    plain->TrackIAPClick("com.zepporine.coin1", "shop");
    plain->TrackIAPPurchase("com.zepporine.coin1", "shop");
    // The lookup returns null for this identifier, so the call may neither raise the totals nor
    // send a purchase to the attribution kit.
    plain->TrackIAPPurchase("com.unknown", "shop");

    EXPECT_EQ(ParameterNames(*Last("IAP_CLICKED")), (Names{"pack", "screen", "appsflyer_id", "af_firebase_id"}));
    const auto* e = Last("iap_sdk");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(ParameterNames(*e), (Names{"value", "currency", "pack", "screen", "total_iap", "level", "level_mode",
                                         "appsflyer_id", "af_firebase_id"}));
    EXPECT_EQ(KitValue<double>(e, "value"), 1.99);
    EXPECT_EQ(KitValue<std::string>(e, "pack"), "com.zepporine.coin1");
    // The running total is a stored float, so the sum is made in float and widened only
    // afterwards. A sum made in double would differ in the last digits and fail this exact
    // comparison.
    EXPECT_EQ(KitValue<double>(e, "total_iap"), static_cast<double>(10.0f + static_cast<float>(1.99)));
    EXPECT_EQ(KitValue<std::string>(e, "level_mode"), "story");
    EXPECT_EQ(engine::PreferenceStore::Main().GetInt(TrackingManager::IAP_PURCHASE_TIME), 1);
    EXPECT_EQ(product.userProperties["userType"], "Paid");
    // The total of 11.99 is shown as a whole number and is not cut down to 11.
    EXPECT_EQ(product.userProperties["totalPaid"], "12");
    EXPECT_EQ(product.userProperties["totalPurchase"], "1");

    // A single entry proves that neither the click nor the unknown product reached this kit.
    ASSERT_EQ(attribution.EventNames(), Names{"af_purchase"});
    const auto& af = attribution.events[0];
    // The revenue is the price times 0.69, about 1.3731 for 1.99, while "af_price" below keeps the
    // full price.
    EXPECT_EQ(af.Value("af_revenue"), game::TrackingValueText(1.99 * 0.69));
    EXPECT_EQ(af.Value("af_content_type"), "Consumable");
    EXPECT_EQ(af.Value("af_content_id"), "com.zepporine.coin1");
    EXPECT_EQ(af.Value("af_price"), "1.99");
    EXPECT_EQ(af.Value("af_quantity"), "1");
    // The unknown product changed nothing.
    EXPECT_EQ(engine::PreferenceStore::Main().GetInt(TrackingManager::IAP_PURCHASE_TIME), 1);
}

TEST_F(FrameworkEvents, StandardEventsPutTheExtraEntriesLastAndEarningFallsBackToTheStoredMaxLevel) {
    engine::PreferenceStore::Main().SetInt(TrackingManager::FIREBASE_MAXLEVEL_PLAYERPREFS, 17);
    // The call passes no highest level, so the stored 17 is used.
    plain->FirebaseEarnVirtualCurrency("coin", 5, "quest");
    EXPECT_EQ(KitValue<std::int64_t>(Last("earn_virtual_currency"), "max_level"), 17);
    // "score" is also one of the event's own entries. The extra value 901 replaces 900 without
    // moving it, while the new "x" goes after the event's own entries and before the identifiers.
    plain->FirebasePostScore("Red", 4, 900, TrackingParams{{"score", std::int32_t{901}}, {"x", std::string("y")}});
    const auto* e = Last("post_score");
    EXPECT_EQ(ParameterNames(*e), (Names{"character", "level", "score", "x", "appsflyer_id", "af_firebase_id"}));
    EXPECT_EQ(KitValue<std::int64_t>(e, "score"), 901);
    plain->FirebaseSelectContent("booster", "bomb");
    EXPECT_EQ(KitValue<std::string>(Last("select_content"), "item_id"), "bomb");
}

}  // namespace
