/*
 * Answers the home screen's questions as plain functions over facts passed in, with no scene or
 * game state read here. The offer functions choose a popup: DecideReturnOffer by chance,
 * NextBundleOffer by walking a list and asking BundleOfferFor about each name. The others work out
 * button visibility, banner state, panel layout and countdown text. Only the caller's cursor and
 * the roll function carry anything from one call to the next.
 */
#include "meta/home/HomeRules.h"

#include "state/GlobalInfo.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

namespace game::home {

bool IsReturnFromLevel(const UIParams& params) {
    const int* first = UIParam<int>(params, 0);
    return first && *first == 1;
}

ReturnOffer DecideReturnOffer(const ReturnVisitFacts& f, const PercentRoll& roll) {
    // Without a roll function the draw is 100, which passes no chance test, so no offer is made.
    auto draw = [&] { return roll ? roll() : 100; };
    if (f.casinoCoolDownOver && f.casinoUnlocked && draw() < 80) return ReturnOffer::Casino;
    if (!f.hasInternet) return ReturnOffer::None;
    if (f.numCoinAds <= kMaxCoinAdsPerDay - 1 && draw() < 50) return ReturnOffer::FreeCoin;
    // The roll comes before the level, banner and region tests, so it is used up even when one of
    // those then refuses the offer.
    if (f.packRemoveAdsOn && !f.subscriptionRemovesAds && !f.adsRemoved && draw() < 50 && f.maxLevelPlayed > 1 &&
        f.bannerAndInterOn && !f.regionVariant)
        return ReturnOffer::FreeAds;
    return ReturnOffer::None;
}

std::optional<PopupRequest> BundleOfferFor(const std::string& name, const BundleFacts& f) {
    const UIParams byName = UIParamList{name};
    if (name.empty()) return std::nullopt;
    if (name == "Weekend Sale") {
        if (!f.weekendPackReady) return std::nullopt;
        return PopupRequest{std::string(GlobalInfo::UISingleBundlePopup), byName};
    }
    if (name == "Starter Bundle") {
        if (f.starterPackBought) return std::nullopt;
        return PopupRequest{std::string(GlobalInfo::UISingleBundlePopup), byName};
    }
    if (name == "Remove Pop-up-Ads" || name == "Remove Pop-up-Ads Sale") {
        if (f.adsRemoved || f.removeAdsOfferedThisVisit) return std::nullopt;
        return PopupRequest{std::string(GlobalInfo::UIRemoveAdsPopup), byName};
    }
    if (name == "Piggy Bank") {
        if (!f.piggyCanBeOffered || f.piggyOfferedThisVisit) return std::nullopt;
        return PopupRequest{std::string(GlobalInfo::UIPiggyBankPopup), std::nullopt};
    }
    // Names not handled above are offered without any eligibility test; only the text "Coin", with
    // that capital, selects the coin version of the popup.
    const bool coins = name.find("Coin") != std::string::npos;
    return PopupRequest{std::string(coins ? GlobalInfo::UISingleBundleCoinPopup : GlobalInfo::UISingleBundlePopup),
                        byName};
}

std::optional<PopupRequest> NextBundleOffer(const std::vector<std::string>& list, int& cursor, const BundleFacts& f) {
    if (list.empty()) return std::nullopt;
    const auto count = static_cast<std::int64_t>(list.size());
    for (std::int64_t examined = 0; examined <= count; ++examined) {
        // The cursor only grows over a run; the modulo keeps it inside the list whatever its size.
        const std::int64_t at = ((static_cast<std::int64_t>(cursor) % count) + count) % count;
        const std::string& name = list[static_cast<size_t>(at)];
        // Moved on before the test, so the next call starts after the name offered here. In a list
        // of 3, cursor 4 looks at index 1 and leaves the cursor at 5.
        ++cursor;
        if (auto offer = BundleOfferFor(name, f)) return offer;
    }
    return std::nullopt;
}

bool FreeCoinButtonShows(bool hasInternet, int numCoinAds) { return hasInternet && numCoinAds < kMaxCoinAdsPerDay; }

bool StarterPackButtonShows(bool weekendPackShown, bool starterPackBought, int maxLevelPlayed) {
    return !weekendPackShown && !starterPackBought && maxLevelPlayed > kStarterPackAfterLevel;
}

std::optional<std::string_view> WeekendPackCountdownTerm(int localDayOfWeek) {
    if (localDayOfWeek == 6) return "2Days_Name";
    if (localDayOfWeek == 0) return "1Day_Name";
    return std::nullopt;
}

bool AccountButtonShows(bool gameServer, bool guest, bool settingsAvailable) {
    return gameServer && (guest || !settingsAvailable);
}

SubscriptionUi DecideSubscriptionUi(const SubscriptionUiFacts& f) {
    SubscriptionUi ui;
    if (f.packRemoveAdsOn && f.adsRemoved) {
        ui.removeAdsShows = false;
        ui.banner = BannerRequest::Hide;
        ui.bannerLayout = false;
    } else if (f.packRemoveAdsOn) {
        ui.removeAdsShows = !f.hasSubscription;
        const bool banner = !f.hasSubscription && f.bannerAndInterOn;
        ui.banner = banner ? BannerRequest::Show : BannerRequest::Hide;
        ui.bannerLayout = banner;
    } else {
        ui.removeAdsShows = false;
        // With the offer switched off, neither a subscription nor removed adverts are looked at:
        // the banner is left as it is, or hidden when banners are off.
        ui.banner = f.bannerAndInterOn ? BannerRequest::Leave : BannerRequest::Hide;
        ui.bannerLayout = f.bannerAndInterOn;
    }
    // The region takes away only the button; the banner decision above stands.
    if (f.regionVariant) ui.removeAdsShows = false;
    return ui;
}

PanelLayout ComputePanelLayout(bool bannerLayout, float uiWidth, bool tablet, float baseLeftSpacing,
                               float baseRightSpacing) {
    if (!bannerLayout) return {0, baseLeftSpacing, baseRightSpacing};
    // At width 1200 the strip is 187.5, or 152 on a tablet, so the holder's bottom offset is 117.5
    // or 82.
    const float strip = tablet ? uiWidth * 19.0f / 150.0f : uiWidth * 5.0f * 0.03125f;
    return {strip - 70.0f, baseLeftSpacing * 0.75f, baseRightSpacing * 0.75f};
}

bool CountdownOver(TimeSpan remaining) { return remaining.Ticks < TimeSpan::TicksPerSecond; }

std::string CountdownText(TimeSpan remaining) {
    // Part seconds are dropped and negative time becomes 0. For example, 90061 s gives "25:01:01".
    const std::int64_t seconds = std::max<std::int64_t>(0, remaining.Ticks / TimeSpan::TicksPerSecond);
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

}  // namespace game::home
