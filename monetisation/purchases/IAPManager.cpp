/*
 * Sells the catalogue's products through a pluggable store and turns the store's reports into game
 * state. Awake builds the lookup maps and takes the store, and Start opens it with a listener that
 * passes each report to the main-thread dispatcher before manager state is touched. PurchaseItem
 * keeps one callback and one location, which the succeeded or failed event later reads. The
 * catalogue is held as configured defaults, as current products that follow the store's prices,
 * and as groups that hold a copy of the variant on sale.
 */
#include "monetisation/purchases/IAPManager.h"

#include "state/GameData.h"
#include "framework/save/SaveGameManager.h"
#include "framework/singleton/MainThreadDispatcher.h"
#include "framework/ui/CanvasManager.h"
#include "monetisation/purchases/IAPCatalogue.h"
#include "services/tracking/TrackingManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/PreferenceStore.h"

#include <fmt/format.h>

#include <exception>

namespace game {

// --- product groups -----------------------------------------------------------------------------

void ActivePackageInfo::SetPackageList(const std::string& groupIdentifier, const std::vector<PackageInfo>& packages) {
    packageList_.clear();
    // A repeated identifier overwrites the earlier entry but keeps its position, because
    // OrderedMap appends only new keys.
    for (const auto& p : packages) packageList_[p.PackageIdentifier.getString()] = p;
    DefaultPackageIdentifier = groupIdentifier;
    if (const PackageInfo* base = packageList_.Find(groupIdentifier)) CurrentActivePackage = *base;
}

void ActivePackageInfo::SetActivePackage(const std::string& identifier) {
    // An identifier outside this group changes nothing, so the product on sale stays as it was.
    if (const PackageInfo* p = packageList_.Find(identifier)) CurrentActivePackage = *p;
}

// --- the store's reports, handed to the main thread ---------------------------------------------

namespace {

// The analytics hub of the scene when there is one (never made here).
TrackingManager* Hub() {
    if (TrackingManager::IsInstanceValid()) return TrackingManager::I();
    engine::Scene* scene = engine::Scene::Current();
    return scene && scene->FindActive<TrackingManager>() ? TrackingManager::I() : nullptr;
}

// The parameters are taken by value because the coroutine outlives the call that made it, and
// references could dangle across the wait. The handle is resolved only after the wait, since the
// manager may be destroyed during that frame.
engine::Task CROnPurchaseSucceededEvent(engine::Handle<IAPManager> self, kits::StorePurchase purchase) {
    co_await engine::NextFrame{};
    if (IAPManager* m = self.Get()) m->OnPurchaseSucceededEvent(purchase.productId, purchase.orderId);
}

engine::Task CROnPurchaseFailedEvent(engine::Handle<IAPManager> self, std::string message) {
    co_await engine::NextFrame{};
    if (IAPManager* m = self.Get()) m->OnPurchaseFailedEvent(message);
}

}  // namespace

// Runs on whatever thread the store reports on: it only hands the report over. The routines are
// made on the main thread, inside the dispatcher's drain.
class IAPManager::Listener final : public kits::StoreListener {
public:
    explicit Listener(IAPManager* owner) : self_(owner) {}

    void OnPrice(const std::string& productId, double price, const std::string& currency) override {
        // The job captures a copy of the handle, not this listener: OnDestroy deletes the
        // listener, and a queued job may still run afterwards. A manager that is gone by then
        // makes the job do nothing.
        auto self = self_;
        MainThreadDispatcher::Enqueue(std::function<void()>([self, productId, price, currency] {
            if (IAPManager* m = self.Get()) m->UpdatePrice(productId, price, currency);
        }));
    }
    void OnRefreshed() override {
        auto self = self_;
        MainThreadDispatcher::Enqueue(std::function<void()>([self] {
            if (IAPManager* m = self.Get()) m->OnIAPPackRefreshed();
        }));
    }
    void OnPurchaseSucceeded(const kits::StorePurchase& purchase) override {
        auto self = self_;
        MainThreadDispatcher::Enqueue(std::function<void()>(
            [self, purchase] { MainThreadDispatcher::Enqueue(CROnPurchaseSucceededEvent(self, purchase)); }));
    }
    void OnPurchaseFailed(const std::string& message) override {
        auto self = self_;
        MainThreadDispatcher::Enqueue(std::function<void()>(
            [self, message] { MainThreadDispatcher::Enqueue(CROnPurchaseFailedEvent(self, message)); }));
    }

private:
    const engine::Handle<IAPManager> self_;
};

// --- set-up -------------------------------------------------------------------------------------

IAPManager::IAPManager() = default;
IAPManager::~IAPManager() = default;

// A missing or empty catalogue returns before the base Awake and leaves mReady false, so Start
// never opens a store. A missing store is milder: it is logged, mReady still becomes true, and the
// catalogue queries work.
void IAPManager::Awake() {
    if (!SetUpCatalogue()) {
        engine::Log::Error("IAPManager: no purchase catalogue; purchases stay closed");
        return;
    }
    if (BillingSystemType == 0) {
        if (StoreProvider) mStore = StoreProvider();
        if (!mStore) engine::Log::Error("IAPManager: no store was provided");
    } else {
        engine::Log::Error("IAPManager invalid iap system {}", BillingSystemType);
    }
    mReady = true;
    ManualSingletonMono<IAPManager>::Awake();
    // The dispatcher is asked for here, before Start opens the store whose reports are queued on
    // it.
    MainThreadDispatcher::I();
}

// Two passes are needed because a variant may be listed before its base product. The id-to-name
// mapping must be complete before the second pass looks up group ids in it.
bool IAPManager::SetUpCatalogue() {
    const IAPPackages* config = PackageConfig();
    if (!config || config->CurrentData().empty()) return false;
    const std::vector<PackageInfo>& data = config->CurrentData();
    // Pass 1: prices, clones and names.
    for (const PackageInfo& entry : data) {
        PackageInfo p = entry.Clone();
        // A price of 4.99 in EUR reads "4.99 EUR" until the store reports its own price through
        // UpdatePrice.
        p.DisplayPrice = fmt::format("{} {}", p.Price, p.Currency);
        mDefaultPackages[p.PackageName] = p.Clone();
        mCurrentPackages[p.PackageName] = p.Clone();
        mPackageIdToPackageNameMapping[p.PackageIdentifier.getString()] = p.PackageName;
    }
    // Pass 2: price variants join the group of their base product.
    const int depth = IAPCatalogue::GroupingDepth(data);
    OrderedMap<std::vector<PackageInfo>> groups;
    for (const PackageInfo& entry : data) {
        const std::string& id = entry.PackageIdentifier.getString();
        const std::string group = IAPCatalogue::GroupId(id, depth);
        // The group takes the current product, not the raw entry, so that DisplayPrice is filled
        // in. Find cannot return null here, as the first pass stored each PackageName.
        groups[group].push_back(*mCurrentPackages.Find(entry.PackageName));
        auto base = mPackageIdToPackageNameMapping.find(group);
        mPackageIdToGroupPackageNameMapping[id] =
            base != mPackageIdToPackageNameMapping.end() ? base->second : entry.PackageName;
    }
    // Groups are keyed by the base product's pack name, which is the name PurchaseItem expects. If
    // GroupId gives "a.coins" for both "a.coins" and "a.coins.sale", and "a.coins" is named Coins,
    // there is one entry, Coins, holding both variants.
    for (const auto& [group, list] : groups) {
        ActivePackageInfo info;
        info.SetPackageList(group, list);
        auto base = mPackageIdToPackageNameMapping.find(group);
        mActivePackages[base != mPackageIdToPackageNameMapping.end() ? base->second : list.front().PackageName] = info;
    }
    return true;
}

// Built from the default packages, so the store is given the configured prices and not ones it
// reported itself.
std::vector<kits::StoreProduct> IAPManager::StoreProducts() const {
    std::vector<kits::StoreProduct> products;
    for (const auto& [name, p] : mDefaultPackages) {
        kits::StoreProduct s;
        s.id = p.PackageIdentifier.getString();
        // The cast needs eProductType and kits::StoreProductType to number their kinds alike; a
        // change to one must be matched in the other.
        s.type = static_cast<kits::StoreProductType>(p.Type);
        s.price = p.Price;
        s.currency = p.Currency;
        s.title = p.Title.empty() ? p.PackageName : p.Title;
        if (p.Type == eProductType::Subscription) {
            // The subscription length comes from the pack name, case-sensitively and with "Year"
            // tested first. "VipMonthly" gives 30 days, and a name with neither word gives 7.
            s.subscriptionDays = name.find("Year") != std::string::npos    ? 365
                                 : name.find("Month") != std::string::npos ? 30
                                                                           : 7;
        }
        products.push_back(std::move(s));
    }
    return products;
}

void IAPManager::Start() {
    if (!mReady || !mStore) return;
    // The listener must exist before Initialise, which receives only a raw pointer to it and so
    // does not own it.
    mListener = std::make_unique<Listener>(this);
    mStore->Initialise(mListener.get(), StoreProducts());
}

void IAPManager::OnDestroy() {
    // The store is shut down before the listener is deleted because it was given a raw pointer to
    // it. Releasing mStore alone would not be enough: the pointer is shared, and another holder
    // could keep the store alive.
    if (mStore) mStore->Shutdown();
    mStore.reset();
    mListener.reset();
    ManualSingletonMono<IAPManager>::OnDestroy();
}

// --- queries ------------------------------------------------------------------------------------

const PackageInfo* IAPManager::PackageIdentifierToPackageInfo(const std::string& id, bool defaultPackage) const {
    // The result points into the manager's own map. Those maps gain entries only during set-up, so
    // the pointer stays valid while the manager lives, and a current product shows later price
    // updates through it.
    auto it = mPackageIdToPackageNameMapping.find(id);
    if (it == mPackageIdToPackageNameMapping.end()) return nullptr;
    return defaultPackage ? mDefaultPackages.Find(it->second) : mCurrentPackages.Find(it->second);
}

const ActivePackageInfo* IAPManager::PackageIdentifierToActivePackage(const std::string& id) const {
    auto it = mPackageIdToGroupPackageNameMapping.find(id);
    return it == mPackageIdToGroupPackageNameMapping.end() ? nullptr : mActivePackages.Find(it->second);
}

bool IAPManager::IsBoughtPackage(const std::string& productID) const { return mStore && mStore->IsOwned(productID); }

const kits::StoreProductStatus* IAPManager::SubscriptionStatus(const std::string& id) const {
    auto it = mSubscriptionStatus.find(id);
    return it == mSubscriptionStatus.end() ? nullptr : &it->second;
}

// These words mark successes that no purchase button started: "launch" is the initial location,
// RestorePurchase sets "restore", and the success path replaces an empty location with "unknown".
// Callers of PurchaseItem must pass some other text to be counted.
bool IAPManager::CanTrackIAP(const std::string& location) {
    return !location.empty() && location != "unknown" && location != "restore" && location != "launch";
}

// --- prices -------------------------------------------------------------------------------------

void IAPManager::UpdatePrice(const std::string& identifier, double newPrice, const std::string& newCurrency) {
    auto it = mPackageIdToPackageNameMapping.find(identifier);
    if (it == mPackageIdToPackageNameMapping.end()) return;
    // Only the current copy is changed; the default package keeps its configured price.
    PackageInfo* p = mCurrentPackages.Find(it->second);
    if (!p) return;
    p->Price = newPrice;
    p->Currency = newCurrency;
    // 4.99 in USD becomes "$4.99", while 4.99 in EUR becomes "4.99 EUR".
    p->DisplayPrice = newCurrency == "USD" ? fmt::format("${}", newPrice) : fmt::format("{} {}", newPrice, newCurrency);
    // The groups hold copies of the current products; the one sold now follows the store too.
    for (auto& [name, group] : mActivePackages) {
        if (group.CurrentActivePackage.PackageIdentifier.getString() == identifier) {
            group.CurrentActivePackage.Price = p->Price;
            group.CurrentActivePackage.Currency = p->Currency;
            group.CurrentActivePackage.DisplayPrice = p->DisplayPrice;
        }
    }
}

void IAPManager::SetActivePackages(const std::vector<std::string>& newList) {
    for (const std::string& id : newList) {
        for (auto& [name, group] : mActivePackages) {
            // A group matches when its pack name occurs anywhere in the product id, so
            // "shop.Coins.sale" matches the group Coins. The first match in catalogue order takes
            // the id and ends the search, so one id changes at most one group.
            if (id.find(name) == std::string::npos) continue;
            group.SetActivePackage(id);
            break;
        }
    }
    // Raised once after the whole list is applied, so listeners do not see a half-changed set.
    EventOnIAPPackRefreshed.Invoke();
}

// --- purchase -----------------------------------------------------------------------------------

void IAPManager::PurchaseItem(const std::string& packageName, CallbackDelegate callback,
                              const std::string& purchaseLocation) {
    const ActivePackageInfo* group = mActivePackages.Find(packageName);
    if (!group) {
        // Nothing to buy: answered at once, so the caller never waits for a store that was not asked.
        engine::Log::Warning("IAPManager: no pack named \"{}\"", packageName);
        if (callback) callback(false, "unknow package name");
        return;
    }
    // There is a single slot for the callback and location, and both are set before the store is
    // asked because the success and failure events read them.
    mCallback = std::move(callback);
    mPurchaseLocation = purchaseLocation;
    // The variant on sale is bought, not necessarily the base product whose name the caller gave.
    const std::string id = group->CurrentActivePackage.PackageIdentifier.getString();
    if (mStore) mStore->Buy(id);
    if (TrackingManager* hub = Hub()) hub->TrackIAPClick(id, purchaseLocation);
    if (_ShowSimpleLoadingScreen) {
        ShowLoadingPopup();
        // The timer of an earlier request must be stopped first. With a second purchase 8 s after
        // the first, the old 10 s timer would otherwise hide the new overlay after only 2 s.
        mAutoHide.Stop();
        mAutoHide = StartCoroutine(CRAutohideLoading());
    }
}

// Only the overlay is given up after the wait. The callback stays in place, so a store that
// answers later still reaches the caller.
engine::Task IAPManager::CRAutohideLoading() {
    co_await engine::WaitSeconds(kAutoHideSeconds);
    if (_ShowSimpleLoadingScreen) HideLoadingPopup();
}

void IAPManager::OnPurchaseSucceededEvent(const std::string& id, const std::string& orderId) {
    if (_ShowSimpleLoadingScreen) HideLoadingPopup();
    if (mPurchaseLocation.empty()) mPurchaseLocation = "unknown";
    const PackageInfo* found = PackageIdentifierToPackageInfo(id, false);
    // Both results are reset first, so a product outside the catalogue does not leave the previous
    // purchase's values behind.
    mLastPackId = "unknown";
    mLastSuccessGranted = false;
    if (!found) {
        engine::Log::Warning("IAPManager: the store delivered \"{}\", which the catalogue does not sell", id);
        if (mCallback) {
            // The callback is moved out and the member cleared before the call, so that it runs
            // once and may itself start a new purchase without its new callback being wiped. The
            // explicit nullptr matters because a moved-from std::function has no specified state.
            CallbackDelegate callback = std::move(mCallback);
            mCallback = nullptr;
            callback(false, "unknow package id");
        }
    } else {
        // Copied because the reward hooks and the callback run before the last use, and the map
        // entry can change through UpdatePrice.
        const PackageInfo product = *found;
        mLastPackId = id;
        GameData* game = GameData::I();
        // A repeat can be recognised only with an order id and a GameData; with an empty id the
        // delivery counts as new.
        const bool granted = game && !orderId.empty() && game->IsIapOrderGranted(orderId);
        // Stays 0 for an order granted before, which also keeps the claim below from crediting
        // anything. Two "Coin" rewards of 500 and 100 add up to 600 pending coins.
        int coins = 0;
        if (granted) {
            engine::Log::Info("IAPManager: order {} was granted before; nothing more is handed out", orderId);
        } else {
            for (const RewardInfo& reward : product.Rewards) {
                HandleReward(reward.Name, reward.Amount);
                if (reward.Name == "Coin") coins += reward.Amount;
            }
            if (game) {
                game->AddPendingIapCoins(coins);
                game->RememberIapOrder(orderId);
            }
            if (product.Type == eProductType::Subscription) OnSubscriptionBought(product);
            mLastSuccessGranted = true;
        }
        // The grant is on disk before the store hears that the purchase is finished.
        const bool saved = SaveGameManager::I().Save(true, true, true);
        // A new grant whose save failed leaves the order unfinished with the store. An order
        // granted earlier is finished whatever this save returns, and one without an id is not
        // reported at all.
        if (mStore && !orderId.empty() && (saved || granted)) mStore->FinishPurchase(orderId);

        const ActivePackageInfo* group = PackageIdentifierToActivePackage(id);
        const std::string baseName = group ? group->CurrentActivePackage.PackageName : product.PackageName;
        auto base = mPackageIdToGroupPackageNameMapping.find(id);
        const std::string answer = base != mPackageIdToGroupPackageNameMapping.end() ? base->second : baseName;
        if (mCallback) {
            // The caller hears success even when the order was granted before; LastSuccessGranted
            // tells an override the two cases apart.
            CallbackDelegate callback = std::move(mCallback);
            mCallback = nullptr;
            callback(true, answer);
        } else if (game && coins > 0) {
            // Nobody waits to fly these coins in: they go to the counter now.
            game->ClaimPendingIapCoins(coins);
        }
        // Testing the grant as well as the location keeps a redelivered order from being counted
        // twice.
        if (mLastSuccessGranted && CanTrackIAP(mPurchaseLocation)) TrackPurchase(id, mPurchaseLocation);
    }
    OnIAPPackRefreshed();
    mAutoHide.Stop();
}

void IAPManager::OnPurchaseFailedEvent(const std::string& message) {
    if (_ShowSimpleLoadingScreen) HideLoadingPopup();
    if (mCallback) {
        CallbackDelegate callback = std::move(mCallback);
        mCallback = nullptr;
        callback(false, message);
    }
    mAutoHide.Stop();
}

// --- refresh and restore ------------------------------------------------------------------------

void IAPManager::CheckPaidSubscription() {
    if (!mStore || !mStore->CanListProducts()) return;
    bool paid = false;
    bool seen = false;
    for (const kits::StoreProductStatus& product : mStore->Products()) {
        // Products without a receipt are skipped, so a status recorded by an earlier refresh stays
        // in mSubscriptionStatus.
        if (!product.hasReceipt || product.type != kits::StoreProductType::Subscription) continue;
        mSubscriptionStatus[product.id] = product;
        paid = product.subscribedNow && !product.inFreeTrial;
        seen = true;
    }
    if (!seen || !paid) return;
    engine::PreferenceStore& prefs = engine::PreferenceStore::Main();
    TrackingManager* hub = Hub();
    // The stored flag limits the event to one report across runs. It is not set while there is no
    // hub, so a later refresh can still send the event.
    if (prefs.GetInt("af_pay_sub", 0) != 0 || !hub) return;
    prefs.SetInt("af_pay_sub", 1);
    hub->TrackEvent("IAP_SUBCRIPTION");
}

void IAPManager::OnIAPPackRefreshed() {
    // A store that throws a standard exception must not stop the refresh event, which listeners
    // need in order to redraw.
    try {
        CheckPaidSubscription();
    } catch (const std::exception& e) {
        engine::Log::Warning("IAPManager: the subscription status could not be read: {}", e.what());
    }
    EventOnIAPPackRefreshed.Invoke();
}

bool IAPManager::RestorePurchase() {
    if (!mStore) return false;
    // Rewards of owned products are handed out here directly, without waiting for the store.
    // CanRestoreReward refuses everything unless a derived class overrides it.
    for (const auto& [name, product] : mCurrentPackages) {
        if (!mStore->IsOwned(product.PackageIdentifier.getString())) continue;
        for (const RewardInfo& reward : product.Rewards)
            if (CanRestoreReward(reward.Name)) HandleReward(reward.Name, reward.Amount);
    }
    // Set before Restore so that the successes it brings carry a location that CanTrackIAP
    // rejects.
    mPurchaseLocation = "restore";
    mStore->Restore();
    return true;
}

void IAPManager::RestoreReward(const std::string& rewardName, int rewardAmount) {
    if (CanRestoreReward(rewardName)) HandleReward(rewardName, rewardAmount);
}

// --- hooks --------------------------------------------------------------------------------------

void IAPManager::HandleReward(const std::string& /*rewardName*/, int /*rewardAmount*/) {
    engine::Log::Warning("Need to override");
}

// The caller has already applied CanTrackIAP. Without a hub the purchase goes unreported.
void IAPManager::TrackPurchase(const std::string& packageId, const std::string& location) {
    if (TrackingManager* hub = Hub()) hub->TrackIAPPurchase(packageId, location);
}

void IAPManager::ShowLoadingPopup() { CanvasManager::ShowSystemLoadingPopup(true); }

void IAPManager::HideLoadingPopup() { CanvasManager::ShowSystemLoadingPopup(false); }

}  // namespace game
