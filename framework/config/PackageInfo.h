#pragma once
// The purchase catalogue's records. Pack names key purchase counts, rewarded-advert unlock
// records, remote texts and screens; sprites are named, the art layer draws them by name.

#include "engine/io/JsonRecord.h"

#include <string>
#include <vector>

namespace game {

enum class eProductType : int { Consumable = 0, NonConsumable = 1, Subscription = 2 };

// A text per store platform; the game runs the "android" one.
struct PlatformString {
    std::string win32;
    std::string android;
    std::string ios;

    const std::string& getString() const { return android; }
};
ZEP_RECORD(PlatformString, win32, android, ios)

struct RewardInfo {
    std::string Name;  // "Coin", "Bomb", "Rainbow", "Thunder", "Laser", "RemoveAds"
    int Amount = 0;
};
ZEP_RECORD(RewardInfo, Name, Amount)

struct PackageInfo {
    std::string PackageName;
    PlatformString PackageIdentifier;
    std::string Icon;                     // sprite name
    std::vector<std::string> CustomIcon;  // sprite names
    eProductType Type = eProductType::Consumable;
    std::string Title;
    std::string Description;
    double Price = 0;
    std::string Currency;
    std::vector<RewardInfo> Rewards;
    std::string DisplayPrice;

    PackageInfo Clone() const { return *this; }
};
ZEP_RECORD(PackageInfo, PackageName, PackageIdentifier, Icon, CustomIcon, Type, Title, Description, Price, Currency,
           Rewards, DisplayPrice)

// The catalogue asset.
struct IAPPackages {
    std::vector<PackageInfo> Data;

    virtual ~IAPPackages() = default;
    virtual const std::vector<PackageInfo>& CurrentData() const { return Data; }
};
ZEP_RECORD(IAPPackages, Data)

}  // namespace game
