#pragma once
// The decisions of the home screen's visits, apart from the screen: which offer a return from a
// level rolls for, which one-pack offer the rotation queues next, the side buttons' visibility,
// the countdown texts and the layout around the banner. MainMenu gathers the facts and acts on
// the answers; keeping them here lets every rule be checked without a scene.

#include "framework/ui/BaseUIMenu.h"
#include "framework/utility/DateTime.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::home {

// The popup offered on a return from a level.
enum class ReturnOffer { None, Casino, FreeCoin, FreeAds };

struct ReturnVisitFacts {
    bool casinoCoolDownOver = false;  // the wheel's next free spin is due
    bool casinoUnlocked = false;      // level 19 has been won
    bool hasInternet = false;
    int numCoinAds = 0;               // coin adverts watched today
    bool packRemoveAdsOn = false;     // the remove-ads offer may be shown at all
    bool subscriptionRemovesAds = false;
    bool adsRemoved = false;
    int maxLevelPlayed = 0;
    bool bannerAndInterOn = false;
    bool regionVariant = false;
};

// A roll: an integer drawn uniformly from 0 to 99.
using PercentRoll = std::function<int()>;

// Only the integer 1 as the first parameter is a return from a level (booleans are not).
bool IsReturnFromLevel(const UIParams& params);

// Each roll is drawn only when the tests before it passed.
ReturnOffer DecideReturnOffer(const ReturnVisitFacts& facts, const PercentRoll& roll);

// A popup to queue with its parameters.
struct PopupRequest {
    std::string identifier;
    UIParams params;
};

struct BundleFacts {
    bool weekendPackReady = false;
    bool starterPackBought = false;
    bool adsRemoved = false;
    bool removeAdsOfferedThisVisit = false;
    bool piggyCanBeOffered = false;  // the piggy bank is breakable
    bool piggyOfferedThisVisit = false;
};

// The popup for one name of the remote offer list, or none when it is not eligible now.
std::optional<PopupRequest> BundleOfferFor(const std::string& name, const BundleFacts& facts);

// Examines up to list size + 1 names from the cursor on, moving the cursor past each one, and
// answers the first eligible offer. An empty list answers none and leaves the cursor alone.
std::optional<PopupRequest> NextBundleOffer(const std::vector<std::string>& list, int& cursor,
                                            const BundleFacts& facts);

// ---- side buttons ---------------------------------------------------------------------------
inline constexpr int kMaxCoinAdsPerDay = 5;
inline constexpr int kStarterPackAfterLevel = 16;
// The shop joins the left column only when fewer than this many of its buttons show.
inline constexpr int kLeftColumnRoomForShop = 4;
// The remove-ads button stays only when fewer than this many others show in the right column.
inline constexpr int kRightColumnRoomForRemoveAds = 3;

bool FreeCoinButtonShows(bool hasInternet, int numCoinAds);
bool StarterPackButtonShows(bool weekendPackShown, bool starterPackBought, int maxLevelPlayed);
// The weekend pack's countdown term on the local weekday (0 Sunday ... 6 Saturday), or none.
std::optional<std::string_view> WeekendPackCountdownTerm(int localDayOfWeek);
// The account button: for a guest with the game server. While the settings popup (the linked
// player's way to sign out) is still to come, a linked player keeps the button, which then
// opens the sign-out popup.
bool AccountButtonShows(bool gameServer, bool guest, bool settingsAvailable);

// ---- the remove-ads button and the banner ---------------------------------------------------
struct SubscriptionUiFacts {
    bool packRemoveAdsOn = false;   // P
    bool bannerAndInterOn = false;  // B
    bool hasSubscription = false;   // S
    bool adsRemoved = false;        // R
    bool regionVariant = false;
};
enum class BannerRequest { Show, Hide, Leave };
struct SubscriptionUi {
    bool removeAdsShows = false;
    BannerRequest banner = BannerRequest::Leave;
    bool bannerLayout = false;
};
SubscriptionUi DecideSubscriptionUi(const SubscriptionUiFacts& facts);

struct PanelLayout {
    float holderBottom = 0;  // bottom offset of the content holder
    float leftSpacing = 0;
    float rightSpacing = 0;
};
// The banner's strip height follows the interface width (tablet shapes get a taller strip).
PanelLayout ComputePanelLayout(bool bannerLayout, float uiWidth, bool tablet, float baseLeftSpacing,
                               float baseRightSpacing);

// ---- countdowns -----------------------------------------------------------------------------
// Over when days, hours, minutes and seconds of the remaining time are all zero or less, so
// 0.4 s left is over and one day and 0.4 s left is not.
bool CountdownOver(TimeSpan remaining);
// "hh:mm:ss" with the whole days counted into the hours ("24:00:00" for one day); never negative.
std::string CountdownText(TimeSpan remaining);

}  // namespace game::home
