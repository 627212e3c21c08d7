// The home visit's decisions on their own: the return-visit offer with scripted dice, the
// one-pack rotation and its cursor, the side buttons' visibility, the banner layout and the
// countdown texts.

#include "meta/home/HomeRules.h"

#include "state/GlobalInfo.h"

#include <gtest/gtest.h>

#include <any>
#include <deque>
#include <string>
#include <vector>

using namespace game;
using namespace game::home;

namespace {

// Dice that answer a script and count how often they were rolled.
struct ScriptedDice {
    // Answers are taken from the front, one per roll, so a case lists them in the order the
    // decision asks for them.
    std::deque<int> script;
    int rolled = 0;
    // The returned function captures this object by pointer, so the dice must outlive it. The
    // table test keeps them in a local variable for the whole call.
    PercentRoll Roll() {
        return [this] {
            // Counted before the script is checked, so a roll past the end shows up in the count
            // as well.
            ++rolled;
            if (script.empty()) {
                // ADD_FAILURE records the failure without stopping, so a value must still be
                // returned. 99 loses every roll in the table below, which lets the decision run to
                // its end.
                ADD_FAILURE() << "rolled more often than scripted";
                return 99;
            }
            const int v = script.front();
            script.pop_front();
            return v;
        };
    }
};

// The baseline for the table: with these facts each offer depends on its roll alone. Fields not
// set here keep their defaults, and the cases that reach the remove-ads offer rely on adsRemoved,
// subscriptionRemovesAds and regionVariant being false.
ReturnVisitFacts EveryOfferPossible() {
    ReturnVisitFacts f;
    f.casinoCoolDownOver = true;
    f.casinoUnlocked = true;
    f.hasInternet = true;
    f.numCoinAds = 0;
    f.packRemoveAdsOn = true;
    f.maxLevelPlayed = 30;
    f.bannerAndInterOn = true;
    return f;
}

// The first parameter has to hold an int equal to 1. The type counts as much as the value: true,
// 1.0f and the string "1" are all refused, and entries after the first make no difference.
TEST(HomeRulesTest, OnlyTheIntegerOneIsAReturnFromALevel) {
    EXPECT_TRUE(IsReturnFromLevel(UIParamList{1}));
    EXPECT_TRUE(IsReturnFromLevel(UIParamList{1, false}));
    // No list and an empty list are separate inputs, and neither has a first entry to read.
    EXPECT_FALSE(IsReturnFromLevel(std::nullopt));
    EXPECT_FALSE(IsReturnFromLevel(UIParamList{}));
    EXPECT_FALSE(IsReturnFromLevel(UIParamList{true}));
    EXPECT_FALSE(IsReturnFromLevel(UIParamList{false, false}));
    EXPECT_FALSE(IsReturnFromLevel(UIParamList{1.0f}));
    EXPECT_FALSE(IsReturnFromLevel(UIParamList{2}));
    EXPECT_FALSE(IsReturnFromLevel(UIParamList{std::string("1")}));
}

// The order is wheel, coins, remove-ads. With {80, 49} the wheel needs a roll below 80 and loses,
// then coins need one below 50 and win, so FreeCoin comes after two rolls. A closed offer takes no
// die: while the wheel cools down, the first die already belongs to the coins.
TEST(HomeRulesTest, TheReturnOfferTableRollsOnlyWhereTheTestsBeforeItPassed) {
    struct Case {
        const char* name;
        std::function<void(ReturnVisitFacts&)> change;
        std::vector<int> dice;
        ReturnOffer expected;
        // Checked apart from the offer because unused script entries raise no failure by
        // themselves. A skipped roll would otherwise go unnoticed wherever the result stays the
        // same.
        int rolls;
    };
    // Many rows set numCoinAds to 5, which closes the coin offer so that the second die reaches
    // the remove-ads roll. "level 1" still expects two rolls: the die 0 wins, and only then does
    // the level test turn the offer down.
    const std::vector<Case> cases = {
        {"wheel ready, 79", [](ReturnVisitFacts&) {}, {79}, ReturnOffer::Casino, 1},
        {"wheel ready, 80, coins 49", [](ReturnVisitFacts&) {}, {80, 49}, ReturnOffer::FreeCoin, 2},
        {"coins 50, ads 49", [](ReturnVisitFacts&) {}, {80, 50, 49}, ReturnOffer::FreeAds, 3},
        {"every roll high", [](ReturnVisitFacts&) {}, {99, 99, 99}, ReturnOffer::None, 3},
        {"wheel cooling down", [](ReturnVisitFacts& f) { f.casinoCoolDownOver = false; }, {0}, ReturnOffer::FreeCoin, 1},
        {"wheel locked", [](ReturnVisitFacts& f) { f.casinoUnlocked = false; }, {99, 0}, ReturnOffer::FreeAds, 2},
        {"offline", [](ReturnVisitFacts& f) { f.hasInternet = false; }, {99}, ReturnOffer::None, 1},
        {"offline, wheel wins", [](ReturnVisitFacts& f) { f.hasInternet = false; }, {0}, ReturnOffer::Casino, 1},
        {"four coin adverts", [](ReturnVisitFacts& f) { f.numCoinAds = 4; }, {99, 0}, ReturnOffer::FreeCoin, 2},
        {"five coin adverts", [](ReturnVisitFacts& f) { f.numCoinAds = 5; }, {99, 0}, ReturnOffer::FreeAds, 2},
        {"ads removed", [](ReturnVisitFacts& f) { f.adsRemoved = true; f.numCoinAds = 5; }, {99}, ReturnOffer::None, 1},
        {"subscription", [](ReturnVisitFacts& f) { f.subscriptionRemovesAds = true; f.numCoinAds = 5; }, {99},
         ReturnOffer::None, 1},
        {"offer switched off", [](ReturnVisitFacts& f) { f.packRemoveAdsOn = false; f.numCoinAds = 5; }, {99},
         ReturnOffer::None, 1},
        // The tests after the remove-ads roll take no dice.
        {"level 1", [](ReturnVisitFacts& f) { f.maxLevelPlayed = 1; f.numCoinAds = 5; }, {99, 0}, ReturnOffer::None, 2},
        {"level 2", [](ReturnVisitFacts& f) { f.maxLevelPlayed = 2; f.numCoinAds = 5; }, {99, 0}, ReturnOffer::FreeAds, 2},
        {"no interstitials", [](ReturnVisitFacts& f) { f.bannerAndInterOn = false; f.numCoinAds = 5; }, {99, 0},
         ReturnOffer::None, 2},
        {"region variant", [](ReturnVisitFacts& f) { f.regionVariant = true; f.numCoinAds = 5; }, {99, 0},
         ReturnOffer::None, 2},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so one row's change cannot leak into the next.
        ReturnVisitFacts facts = EveryOfferPossible();
        c.change(facts);
        // The inner braces build the deque from the iterator range, and rolled keeps its default
        // of 0.
        ScriptedDice dice{{c.dice.begin(), c.dice.end()}};
        EXPECT_EQ(DecideReturnOffer(facts, dice.Roll()), c.expected) << c.name;
        EXPECT_EQ(dice.rolled, c.rolls) << c.name;
    }
}

TEST(HomeRulesTest, EightyInAHundredReturnsOfferTheWheel) {
    int wheel = 0;
    for (int roll = 0; roll < 100; ++roll) {
        int r = roll;
        // The first call yields the loop's value and later ones 99, so each value from 0 to 99 is
        // tried once as the wheel's roll. 0 to 79 win, which makes 80.
        if (DecideReturnOffer(EveryOfferPossible(), [&r] { return std::exchange(r, 99); }) == ReturnOffer::Casino) ++wheel;
    }
    EXPECT_EQ(wheel, 80);
}

// Returns the first parameter as text, or "" when there is no request, no parameter list or an
// empty one. A first parameter of another type makes any_cast throw, which fails the test.
std::string Name(const std::optional<PopupRequest>& r) {
    if (!r || !r->params || r->params->empty()) return "";
    return std::any_cast<std::string>((*r->params)[0]);
}

TEST(HomeRulesTest, EachOfferNameHasItsPopupAndItsRule) {
    // The weekend pack and the piggy bank are ineligible by default, so both have to be switched
    // on before each name can yield an offer.
    BundleFacts open;
    open.weekendPackReady = true;
    open.piggyCanBeOffered = true;
    struct Case {
        std::string name;
        std::string_view popup;
        // Makes one change that must withdraw the offer. It is null for names without such a rule
        // here, and the second half of the loop is then skipped.
        std::function<void(BundleFacts&)> ineligible;
    };
    // "Piggy Bank" stands twice because either of two facts alone must block it. Several names
    // share a popup, so the name passed as parameter is what tells them apart.
    const std::vector<Case> cases = {
        {"Weekend Sale", GlobalInfo::UISingleBundlePopup, [](BundleFacts& f) { f.weekendPackReady = false; }},
        {"Starter Bundle", GlobalInfo::UISingleBundlePopup, [](BundleFacts& f) { f.starterPackBought = true; }},
        {"Remove Pop-up-Ads", GlobalInfo::UIRemoveAdsPopup, [](BundleFacts& f) { f.adsRemoved = true; }},
        {"Remove Pop-up-Ads Sale", GlobalInfo::UIRemoveAdsPopup,
         [](BundleFacts& f) { f.removeAdsOfferedThisVisit = true; }},
        {"Piggy Bank", GlobalInfo::UIPiggyBankPopup, [](BundleFacts& f) { f.piggyCanBeOffered = false; }},
        {"Piggy Bank", GlobalInfo::UIPiggyBankPopup, [](BundleFacts& f) { f.piggyOfferedThisVisit = true; }},
        {"Coin Pack 2", GlobalInfo::UISingleBundleCoinPopup, nullptr},
        {"Pop Bundle", GlobalInfo::UISingleBundlePopup, nullptr},
    };
    for (const Case& c : cases) {
        auto offer = BundleOfferFor(c.name, open);
        ASSERT_TRUE(offer) << c.name;
        EXPECT_EQ(offer->identifier, c.popup) << c.name;
        if (c.name == "Piggy Bank")
            EXPECT_FALSE(offer->params) << "the piggy popup takes no parameters";
        else
            EXPECT_EQ(Name(offer), c.name);
        if (c.ineligible) {
            // A copy, so that the shared facts stay open for the following rows.
            BundleFacts closed = open;
            c.ineligible(closed);
            EXPECT_FALSE(BundleOfferFor(c.name, closed)) << c.name;
        }
    }
    EXPECT_FALSE(BundleOfferFor("", open));
}

TEST(HomeRulesTest, TheRotationCursorStandsAfterTheOfferItQueued) {
    const std::vector<std::string> list = {"Starter Bundle", "Coin Pack 2"};
    BundleFacts bought;
    bought.starterPackBought = true;
    int cursor = 0;
    // Entry 0 is already bought and gets skipped, entry 1 is queued, and the cursor moves past
    // both to 2.
    EXPECT_EQ(Name(NextBundleOffer(list, cursor, bought)), "Coin Pack 2");
    EXPECT_EQ(cursor, 2);
    // The next visit starts at "Starter Bundle" again, and takes it once it is eligible.
    EXPECT_EQ(Name(NextBundleOffer(list, cursor, BundleFacts{})), "Starter Bundle");
    // The cursor is not wrapped when stored: 2 modulo the list's 2 entries picks entry 0, and the
    // cursor goes on to 3.
    EXPECT_EQ(cursor, 3);
    EXPECT_EQ(Name(NextBundleOffer(list, cursor, BundleFacts{})), "Coin Pack 2");
    EXPECT_EQ(cursor, 4);
    // From 4 the search starts at entry 0 again, skips the bought bundle and reaches the coin
    // pack.
    auto coins = NextBundleOffer(list, cursor, bought);
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->identifier, GlobalInfo::UISingleBundleCoinPopup);
}

TEST(HomeRulesTest, AnAllIneligibleListExaminesCountPlusOneAndQueuesNothing) {
    const std::vector<std::string> list = {"Weekend Sale", "", "Piggy Bank"};
    int cursor = 5;
    EXPECT_FALSE(NextBundleOffer(list, cursor, BundleFacts{}));
    // Starting at 5 with three entries, the search looks at 2, 0, 1 and then 2 again, so it ends
    // at 9 with nothing queued.
    EXPECT_EQ(cursor, 5 + 4);
    int untouched = 7;
    // An empty list has no entry to examine, so the cursor must stay where it was.
    EXPECT_FALSE(NextBundleOffer({}, untouched, BundleFacts{}));
    EXPECT_EQ(untouched, 7);
}

TEST(HomeRulesTest, SideButtonVisibility) {
    // The limit matches the coin offer in the return table: a count of 4 still shows the button, 5
    // hides it.
    EXPECT_TRUE(FreeCoinButtonShows(true, 0));
    EXPECT_TRUE(FreeCoinButtonShows(true, 4));
    EXPECT_FALSE(FreeCoinButtonShows(true, 5));
    EXPECT_FALSE(FreeCoinButtonShows(false, 0));

    // 17 is the first value that shows the button, and either flag alone hides it even then.
    EXPECT_FALSE(StarterPackButtonShows(false, false, 16));
    EXPECT_TRUE(StarterPackButtonShows(false, false, 17));
    EXPECT_FALSE(StarterPackButtonShows(true, false, 17));
    EXPECT_FALSE(StarterPackButtonShows(false, true, 17));

    EXPECT_EQ(WeekendPackCountdownTerm(6), "2Days_Name");
    EXPECT_EQ(WeekendPackCountdownTerm(0), "1Day_Name");
    // Only 6 and 0 have a term; the days between return no value at all.
    for (int day = 1; day <= 5; ++day) EXPECT_FALSE(WeekendPackCountdownTerm(day)) << day;

    EXPECT_TRUE(AccountButtonShows(true, true, true));
    // The second argument matters only while the third is true: the next line has both false and
    // still shows the button.
    EXPECT_FALSE(AccountButtonShows(true, false, true));
    EXPECT_TRUE(AccountButtonShows(true, false, false));
    EXPECT_FALSE(AccountButtonShows(false, true, true));
}

TEST(HomeRulesTest, RemoveAdsButtonAndBannerTable) {
    struct Case {
        // These five are handed to DecideSubscriptionUi by position, so their order here must
        // match the braces in the loop.
        bool p, b, s, r, china;
        bool shows;
        BannerRequest banner;
        bool layout;
    };
    // The banner has three outcomes, and Leave is distinct from Hide. The row with only b set
    // expects Leave together with the banner layout, so the layout cannot be derived from Show
    // alone.
    const Case cases[] = {
        {true, true, false, true, false, false, BannerRequest::Hide, false},
        {true, true, false, false, false, true, BannerRequest::Show, true},
        {true, false, false, false, false, true, BannerRequest::Hide, false},
        {true, true, true, false, false, false, BannerRequest::Hide, false},
        {false, true, false, false, false, false, BannerRequest::Leave, true},
        {false, false, false, false, false, false, BannerRequest::Hide, false},
        {true, true, false, false, true, false, BannerRequest::Show, true},
    };
    for (const Case& c : cases) {
        const SubscriptionUi ui = DecideSubscriptionUi({c.p, c.b, c.s, c.r, c.china});
        const auto tag = testing::Message() << "P" << c.p << " B" << c.b << " S" << c.s << " R" << c.r << " C" << c.china;
        EXPECT_EQ(ui.removeAdsShows, c.shows) << tag;
        EXPECT_EQ(ui.banner, c.banner) << tag;
        EXPECT_EQ(ui.bannerLayout, c.layout) << tag;
    }
}

TEST(HomeRulesTest, TheBannerStripFollowsTheInterfaceWidth) {
    const PanelLayout plain = ComputePanelLayout(false, 1080, false, 66, 60);
    EXPECT_FLOAT_EQ(plain.holderBottom, 0);
    EXPECT_FLOAT_EQ(plain.leftSpacing, 66);
    EXPECT_FLOAT_EQ(plain.rightSpacing, 60);
    const PanelLayout phone = ComputePanelLayout(true, 1080, false, 66, 60);
    // 1080 * 5 / 32 is 168.75, less 70 gives 98.75. With the banner both spacings shrink to three
    // quarters: 66 becomes 49.5 and 60 becomes 45.
    EXPECT_FLOAT_EQ(phone.holderBottom, 1080 * 5 * 0.03125f - 70);
    EXPECT_FLOAT_EQ(phone.leftSpacing, 49.5f);
    EXPECT_FLOAT_EQ(phone.rightSpacing, 45);
    const PanelLayout tablet = ComputePanelLayout(true, 1440, true, 66, 66);
    // The third argument selects another ratio: 1440 * 19 / 150 is 182.4, less 70 gives 112.4.
    EXPECT_FLOAT_EQ(tablet.holderBottom, 1440 * 19.0f / 150.0f - 70);
}

TEST(HomeRulesTest, CountdownsCountWholeDaysIntoTheHours) {
    const auto at = [](double s) { return TimeSpan::FromSeconds(s); };
    EXPECT_EQ(CountdownText(at(86400.4)), "24:00:00");
    EXPECT_FALSE(CountdownOver(at(86400.4)));
    EXPECT_EQ(CountdownText(at(86400)), "24:00:00");
    EXPECT_FALSE(CountdownOver(at(86400)));
    // Two days add 48 to the 5 hours, hence 53. Fractions are cut off rather than rounded, as 59.9
    // seconds giving 59 shows.
    EXPECT_EQ(CountdownText(at(2 * 86400 + 5 * 3600 + 7 * 60 + 9)), "53:07:09");
    EXPECT_EQ(CountdownText(at(59.9)), "00:00:59");
    EXPECT_FALSE(CountdownOver(at(1)));
    // Over means less than one whole second left, so 0.4 already counts while 1 does not. Negative
    // spans are over too, and their text stays at zero.
    EXPECT_TRUE(CountdownOver(at(0.4)));
    EXPECT_TRUE(CountdownOver(at(0)));
    EXPECT_TRUE(CountdownOver(at(-3600)));
    EXPECT_EQ(CountdownText(at(-3600)), "00:00:00");
}

}  // namespace
