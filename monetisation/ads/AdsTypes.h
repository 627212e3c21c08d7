#pragma once
// The advert kinds, banner positions and the advert configuration shared by the facade and its
// adapter.

#include <array>
#include <cstdint>
#include <string>

namespace game {

enum class AdsType : int {
    Banner = 0,
    Interstitial = 1,
    RewardedVideo = 2,
    InterstitialRewardedVideo = 3,
    OfferWall = 4,
    AppOpen = 5,
    NUM = 6,  // also "every type" for the single request loop
};
constexpr int kAdsTypeCount = 6;

enum class BannerPosition : int {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
    CenterLeft = 7,
    CenterRight = 8,
};

// The advert configuration: unit ids per type ("a;b;c", the first one preferred), placement
// pairs per type ("placementA;unitA;placementB;unitB"), the kit key, and the request timings.
struct BaseAdapterConfig {
    struct PlatformConfig {
        bool LoadMultipleAds = true;
        std::string BannerlId, InterstitialId, RewardedVideoId, InterstitialRewardedId, OfferWallId, AppOpenId;
        std::array<std::string, kAdsTypeCount> placementConfig{};
        std::string ApplovingSDKKey;

        const std::string& IdsOf(AdsType type) const;
    };
    float AdsErrorRetryInterval = 3.0f;
    float AdsDownloadTimeout = 180.0f;
    PlatformConfig Android;
};

// Engine time as the advert engine reads it: scaled seconds (request loops, availability),
// real seconds (display time-outs, reward grace), the frame number and the scaled frame time.
struct AdsClock {
    double scaled = 0;
    double real = 0;
    std::int64_t frame = 0;
    double dt = 0;
};

}  // namespace game
