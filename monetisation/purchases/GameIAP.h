#pragma once
// The game's purchase manager: the packs it sells, what their rewards do, the purchase count in
// the player's progress, the resume interstitial paused while the store is busy, the subscriber's
// daily gift after each refresh, the subscription's start and end from the store's status, the
// packs that rewarded adverts can unlock, and price texts.
//
// The screen that buys a pack gets (true, base pack name) and flies the pack's coins in; when the
// first coin lands it calls GrantPurchasedCoins with the pack's coin amount (never CoinEarn: the
// coins were already recorded as pending when the purchase was granted).

#include "monetisation/purchases/IAPManager.h"

#include <map>
#include <string>
#include <vector>

namespace game {

// A pack that can be unlocked with rewarded adverts: Count adverts are needed.
struct IapConfigExt {
    std::string Key;  // pack name
    int Count = 0;
};

class GameIAP : public IAPManager {
public:
    static constexpr const char* WeekendSale = "Weekend Sale";
    static constexpr const char* StarterBundle = "Starter Bundle";
    static constexpr const char* PopBundle = "Pop Bundle";
    static constexpr const char* GreateBundle = "Greate Bundle";
    static constexpr const char* MightyBundle = "Mighty Bundle";
    static constexpr const char* SuperiorBundle = "Superior Bundle";
    static constexpr const char* LegendaryBundle = "Legendary Bundle";
    static constexpr const char* RemovePopupAds = "Remove Pop-up-Ads";
    static constexpr const char* CoinPack1 = "Coin Pack 1";
    static constexpr const char* CoinPack2 = "Coin Pack 2";
    static constexpr const char* CoinPack3 = "Coin Pack 3";
    static constexpr const char* CoinPack4 = "Coin Pack 4";
    static constexpr const char* CoinPack5 = "Coin Pack 5";
    static constexpr const char* CoinPack6 = "Coin Pack 6";
    static constexpr const char* RemovePopupAdsSale = "Remove Pop-up-Ads Sale";
    static constexpr const char* PiggyBank = "Piggy Bank";
    static constexpr const char* SubScriptionWeek = "SubScription Week";
    static constexpr const char* SubScriptionMonth = "SubScription Month";
    static constexpr const char* SubScriptionYear = "SubScription Year";
    // Every pack the game sells, in catalogue order.
    static const std::vector<std::string>& AllPackNames();

    // Set when the manager is created; the regional variants are never used in this game.
    static inline bool IsNotChina = false;
    static bool MaybeChina() { return false; }

    // The running instance (null when the catalogue was refused or is missing).
    static GameIAP* Instance();

    // --- for the screens ---
    // The pack sold now under that name, or null.
    static const PackageInfo* GetPack(const std::string& packName);
    // Hands out every reward of a pack unlocked with rewarded adverts (coins come from the screen).
    static void UnlockPack(const PackageInfo& pack);
    // What one reward does (the "Coin" reward does nothing here).
    static void MyHandle(const std::string& rewardName, int amount);
    static bool IsIAPOfferAds(const std::string& packName);
    static std::string GetDisplayPrice(const PackageInfo& info);
    // Credits purchased coins when the coin fly lands; returns the coins credited (never more
    // than are pending, so a second call for the same purchase credits nothing).
    static int GrantPurchasedCoins(int amount);

    // The rewarded-advert unlocks (one per catalogue pack, count 0, until remote values arrive).
    std::vector<IapConfigExt> IapConfigExtList;
    const IapConfigExt* GetIapConfigExt(const std::string& packName) const;
    void UpdateIapConfigExt(const std::map<std::string, int>& counts);
    void InitPack();

    // --- overrides ---
    void PurchaseItem(const std::string& packageName, CallbackDelegate callback,
                      const std::string& purchaseLocation) override;
    void OnPurchaseSucceededEvent(const std::string& id, const std::string& orderId) override;
    void OnPurchaseFailedEvent(const std::string& message) override;
    void OnIAPPackRefreshed() override;

    void Awake() override;

    // Starts or ends the subscription from the store's status (run after every refresh).
    void CheckSubsciption();

protected:
    void HandleReward(const std::string& rewardName, int rewardAmount) override;
    void OnSubscriptionBought(const PackageInfo& product) override;

private:
    void OnNewDay();
};

}  // namespace game
