#pragma once
// The purchase layer: the one manager through which the game sells anything. It sets the
// catalogue up (price variants grouped under their base product), starts a purchase by pack name
// under a loading overlay that hides itself after 10 s, brings the store's answer to the main
// thread one frame later, hands out the rewards of a bought product, answers the caller once,
// restores earlier purchases and reports purchase analytics. GameIAP is the instance that runs.
//
// Paid coins are never lost. A success adds the product's "Coin" rewards to the player's pending
// purchase coins in the same save as its boosters, and only then tells the store the purchase is
// finished. The screen that asked for the purchase credits them when its coin fly lands
// (GameIAP::GrantPurchasedCoins); a success nobody waits for (a purchase delivered at launch, a
// restore, a request replaced by a later one) credits them at once; coins still pending when the
// game was killed are credited when the save loads next. Each store order is granted once: an
// order delivered again (the store had not heard it was finished) grants nothing more.

#include "framework/config/FrameworkGlobalConfig.h"
#include "framework/config/PackageInfo.h"
#include "framework/singleton/Singleton.h"

#include "engine/core/Event.h"
#include "engine/core/Task.h"

#include "kits/store/Store.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {

// A map that keeps its insertion order (the shop binds cards by position in it).
template <typename T>
class OrderedMap {
public:
    T* Find(const std::string& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &items_[it->second].second;
    }
    const T* Find(const std::string& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &items_[it->second].second;
    }
    T& operator[](const std::string& key) {
        auto it = index_.find(key);
        if (it != index_.end()) return items_[it->second].second;
        index_[key] = items_.size();
        items_.emplace_back(key, T{});
        return items_.back().second;
    }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() {
        items_.clear();
        index_.clear();
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }

private:
    std::vector<std::pair<std::string, T>> items_;
    std::map<std::string, std::size_t> index_;
};

// One product group: a base product and its price variants.
class ActivePackageInfo {
public:
    PackageInfo CurrentActivePackage;
    std::string DefaultPackageIdentifier;

    void SetPackageList(const std::string& groupIdentifier, const std::vector<PackageInfo>& packages);
    void SetActivePackage(const std::string& identifier);
    const OrderedMap<PackageInfo>& PackageList() const { return packageList_; }

private:
    OrderedMap<PackageInfo> packageList_;
};

class IAPManager : public ManualSingletonMono<IAPManager> {
public:
    static constexpr std::string_view ShortName() { return "IAPManager"; }
    // (success, text): on success the base pack name of the bought product's group, on failure
    // the store's message (or "unknow package id").
    using CallbackDelegate = std::function<void(bool, const std::string&)>;

    // The catalogue's prices or ownership were refreshed.
    static inline engine::Event<> EventOnIAPPackRefreshed;
    // The store of this run; the game's boot sets it (the sandbox store on the desktop, a
    // scripted store in tests). Read when the manager is created.
    static inline std::function<std::shared_ptr<kits::Store>()> StoreProvider;

    // --- settings of the scene instance ---
    FrameworkGlobalConfig* _Config = &FrameworkGlobalConfig::Current();
    // 0: the store of StoreProvider; any other value leaves the layer without a store.
    int BillingSystemType = 0;
    bool _ShowSimpleLoadingScreen = true;
    static constexpr double kAutoHideSeconds = 10.0;

    // --- operations ---
    // Buys the product sold now in the group `packageName`; the callback is called once, on the
    // main thread, unless a later request replaces it first.
    virtual void PurchaseItem(const std::string& packageName, CallbackDelegate callback,
                              const std::string& purchaseLocation);
    // False without a store; otherwise starts the store's restore (owned products come back as
    // successes without analytics).
    bool RestorePurchase();
    const PackageInfo* PackageIdentifierToPackageInfo(const std::string& id, bool defaultPackage) const;
    const ActivePackageInfo* PackageIdentifierToActivePackage(const std::string& id) const;
    bool IsBoughtPackage(const std::string& productID) const;
    const IAPPackages* PackageConfig() const { return _Config ? &_Config->IAPConfig : nullptr; }
    const OrderedMap<ActivePackageInfo>& ActivePackages() const { return mActivePackages; }
    const std::string& LastIAPPack() const { return mLastPackId; }
    const std::string& PurchaseLocation() const { return mPurchaseLocation; }
    void SetActivePackages(const std::vector<std::string>& newList);
    void UpdatePrice(const std::string& identifier, double newPrice, const std::string& newCurrency);
    void RestoreReward(const std::string& rewardName, int rewardAmount);
    // The store's subscription status of a product (nullptr when the store gave none).
    const kits::StoreProductStatus* SubscriptionStatus(const std::string& id) const;
    kits::Store* StoreComponent() const { return mStore.get(); }
    // The catalogue was set up (a refused or missing catalogue leaves the layer closed).
    bool IsReady() const { return mReady; }
    bool HasPendingCallback() const { return static_cast<bool>(mCallback); }

    // The whole success and failure paths, as the main thread runs them one frame after the
    // store's report (tests may call them directly).
    virtual void OnPurchaseSucceededEvent(const std::string& id, const std::string& orderId);
    virtual void OnPurchaseFailedEvent(const std::string& message);
    virtual void OnIAPPackRefreshed();

    IAPManager();
    ~IAPManager() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    virtual void HandleReward(const std::string& rewardName, int rewardAmount);
    virtual bool CanRestoreReward(const std::string& /*rewardName*/) { return false; }
    virtual void TrackPurchase(const std::string& packageId, const std::string& location);
    virtual void ShowLoadingPopup();
    virtual void HideLoadingPopup();
    // A subscription product was bought (its rewards are handed out already).
    virtual void OnSubscriptionBought(const PackageInfo& /*product*/) {}

    // Whether the last success handed out its rewards (false for an unknown product and for an
    // order that was granted before).
    bool LastSuccessGranted() const { return mLastSuccessGranted; }
    static bool CanTrackIAP(const std::string& location);

private:
    class Listener;
    bool SetUpCatalogue();
    std::vector<kits::StoreProduct> StoreProducts() const;
    engine::Task CRAutohideLoading();
    void CheckPaidSubscription();

    std::shared_ptr<kits::Store> mStore;
    std::unique_ptr<Listener> mListener;
    CallbackDelegate mCallback;
    std::string mPurchaseLocation = "launch";
    std::map<std::string, std::string> mPackageIdToPackageNameMapping;
    std::map<std::string, std::string> mPackageIdToGroupPackageNameMapping;
    OrderedMap<PackageInfo> mDefaultPackages;
    OrderedMap<PackageInfo> mCurrentPackages;
    OrderedMap<ActivePackageInfo> mActivePackages;
    std::map<std::string, kits::StoreProductStatus> mSubscriptionStatus;
    std::string mLastPackId = "unknown";
    engine::TaskHandle mAutoHide;
    bool mReady = false;
    bool mLastSuccessGranted = false;
};

}  // namespace game
