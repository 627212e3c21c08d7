#pragma once
// The store for tests. Each Buy takes the next script of the queue (a success when the queue is
// empty) and its result is reported from the store's worker thread; WaitIdle joins the worker,
// so a test steps the game's frames only once the result has been handed over.
//
//   Success           one success for the product bought
//   Failure           a failure with the script's message
//   Hang              nothing, until ReleaseHung delivers the hung purchases as successes
//   OtherId           a success for the script's product id instead (for example one the
//                     catalogue does not know)
//   DuplicateSuccess  the same success (same order) twice
//
// The owned set, the pending (unfinished) purchases and the subscription statuses live in a
// State that a test may hand to a new store, as if the phone's store outlived the game.

#include "kits/store/Store.h"
#include "kits/store/StoreWorker.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kits {

class ScriptedStore final : public Store {
public:
    enum class Outcome { Success, Failure, Hang, OtherId, DuplicateSuccess };
    struct Script {
        Outcome outcome = Outcome::Success;
        std::string text;  // the failure's message, or the other product id
    };
    struct State {
        std::mutex mutex;
        std::vector<StorePurchase> owned;  // non-consumables and subscriptions, with their order
        std::vector<StorePurchase> pending;  // delivered, not finished
        std::map<std::string, StoreProductStatus> status;
        int nextOrder = 1;
    };

    explicit ScriptedStore(std::shared_ptr<State> state = std::make_shared<State>());
    ~ScriptedStore() override;

    // --- scripting ---
    void QueueScript(Script script);
    void SetDeliverPrices(bool deliver) { deliverPrices_ = deliver; }
    // The store's own price of a product (otherwise the one the game gave).
    void SetStorePrice(const std::string& id, double price, const std::string& currency);
    void SetCanListProducts(bool can) { canList_ = can; }
    // A subscription's status as the store reports it; RaiseRefreshed tells the game.
    void SetSubscription(const std::string& id, bool subscribedNow, bool inFreeTrial, std::int64_t expiresUtcMs);
    void RaiseRefreshed();
    void ReleaseHung();
    void WaitIdle() { worker_.WaitIdle(); }

    // --- what happened ---
    const std::vector<std::string>& Bought() const { return bought_; }
    int RestoreCount() const { return restores_; }
    std::vector<std::string> FinishedOrders() const;
    std::shared_ptr<State> SharedState() const { return state_; }

    // --- Store ---
    void Initialise(StoreListener* listener, std::vector<StoreProduct> products) override;
    void Buy(const std::string& productId) override;
    bool IsOwned(const std::string& productId) const override;
    void Restore() override;
    bool CanListProducts() const override { return canList_; }
    std::vector<StoreProductStatus> Products() const override;
    void FinishPurchase(const std::string& orderId) override;
    void Shutdown() override;

private:
    StorePurchase NewPurchase(const std::string& productId);
    void DeliverSuccess(const StorePurchase& purchase);
    bool OwnedLocked(const std::string& productId) const;

    std::shared_ptr<State> state_;
    StoreListener* listener_ = nullptr;
    std::vector<StoreProduct> products_;
    std::vector<Script> scripts_;
    std::vector<std::string> hung_;
    std::vector<std::string> bought_;
    std::vector<std::string> finished_;
    std::map<std::string, std::pair<double, std::string>> storePrices_;
    bool deliverPrices_ = true;
    bool canList_ = true;
    int restores_ = 0;
    StoreWorker worker_;
};

}  // namespace kits
