#pragma once
// The store the game sells through: buy a product by its store identifier, ask whether a product
// is owned, restore earlier purchases, learn the store's prices, and hear about each purchase's
// success or failure.
//
// Two forms: ScriptedStore (tests: every outcome scripted, results from a real worker thread)
// and SandboxStore (the desktop: a confirmation dialog in the game window, nothing is charged,
// owned items kept in a file of the data folder).
//
// Threads: Buy, IsOwned, Restore, Products, FinishPurchase, Initialise and Shutdown are called on
// the game's main thread. The listener may be called on any thread; the game hands every call on
// to its main thread.
//
// A success stays "pending" in the store until the game calls FinishPurchase with its order
// identifier, which the game does only once the grant is on disk. A pending success is delivered
// again at the next Initialise, so a purchase whose grant never reached the disk is not lost.

#include <cstdint>
#include <string>
#include <vector>

namespace kits {

enum class StoreProductType : int { Consumable = 0, NonConsumable = 1, Subscription = 2 };

// What the game sells, as it tells the store at start.
struct StoreProduct {
    std::string id;
    StoreProductType type = StoreProductType::Consumable;
    double price = 0;
    std::string currency;
    std::string title;
    int subscriptionDays = 0;  // the period of a subscription product
};

// What the store knows about one product.
struct StoreProductStatus {
    std::string id;
    StoreProductType type = StoreProductType::Consumable;
    bool hasReceipt = false;
    bool subscribedNow = false;
    bool inFreeTrial = false;
    std::int64_t expiresUtcMs = 0;  // subscriptions: the end of the paid period; 0 when unknown
};

struct StorePurchase {
    std::string productId;
    std::string orderId;  // unique per purchase; a restore brings back the same order id
};

class StoreListener {
public:
    virtual ~StoreListener() = default;
    // The store's price of a product, then, once all are known, OnRefreshed.
    virtual void OnPrice(const std::string& productId, double price, const std::string& currency) = 0;
    // Prices or ownership (subscription status included) changed.
    virtual void OnRefreshed() = 0;
    virtual void OnPurchaseSucceeded(const StorePurchase& purchase) = 0;
    virtual void OnPurchaseFailed(const std::string& message) = 0;
};

class Store {
public:
    virtual ~Store() = default;
    // Starts the store: prices follow, and every purchase still pending is delivered again.
    virtual void Initialise(StoreListener* listener, std::vector<StoreProduct> products) = 0;
    virtual void Buy(const std::string& productId) = 0;
    virtual bool IsOwned(const std::string& productId) const = 0;
    // Every owned product is delivered again as a success (its original order).
    virtual void Restore() = 0;
    virtual bool CanListProducts() const = 0;
    virtual std::vector<StoreProductStatus> Products() const = 0;
    // The grant of this order is safe; the store forgets it as pending.
    virtual void FinishPurchase(const std::string& orderId) = 0;
    // No listener call after this returns (worker threads are joined).
    virtual void Shutdown() = 0;
};

}  // namespace kits
