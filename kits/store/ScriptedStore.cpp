/*
 * Plays the store from queued scripts: Buy picks the outcome on the calling thread, and every
 * listener call is posted to worker_, so results arrive in the order they were posted. What can
 * outlast one store (owned and pending purchases, statuses, the order counter) sits behind state_
 * and its mutex. A success is recorded there before it is reported, and FinishPurchase takes it
 * off the pending list again. Jobs test listener_ when they run, so after Shutdown they call
 * nobody.
 */
#include "kits/store/ScriptedStore.h"

#include <algorithm>

namespace kits {

ScriptedStore::ScriptedStore(std::shared_ptr<State> state) : state_(std::move(state)) {}

ScriptedStore::~ScriptedStore() { Shutdown(); }

void ScriptedStore::QueueScript(Script script) { scripts_.push_back(std::move(script)); }

void ScriptedStore::SetStorePrice(const std::string& id, double price, const std::string& currency) {
    storePrices_[id] = {price, currency};
}

void ScriptedStore::SetSubscription(const std::string& id, bool subscribedNow, bool inFreeTrial,
                                    std::int64_t expiresUtcMs) {
    std::lock_guard lock(state_->mutex);
    StoreProductStatus& s = state_->status[id];
    s.id = id;
    s.type = StoreProductType::Subscription;
    // An ended subscription still has a receipt, so hasReceipt stays true even when subscribedNow
    // is false.
    s.hasReceipt = true;
    s.subscribedNow = subscribedNow;
    s.inFreeTrial = inFreeTrial;
    s.expiresUtcMs = expiresUtcMs;
}

void ScriptedStore::RaiseRefreshed() {
    worker_.Post([this] {
        if (listener_) listener_->OnRefreshed();
    });
}

void ScriptedStore::ReleaseHung() {
    std::vector<std::string> hung;
    // The swap empties hung_ first, so a second call delivers nothing. Order ids are drawn here,
    // at release, not when Buy was called.
    hung.swap(hung_);
    for (const auto& id : hung) DeliverSuccess(NewPurchase(id));
}

std::vector<std::string> ScriptedStore::FinishedOrders() const {
    std::lock_guard lock(state_->mutex);
    return finished_;
}

void ScriptedStore::Initialise(StoreListener* listener, std::vector<StoreProduct> products) {
    listener_ = listener;
    products_ = std::move(products);
    std::vector<StorePurchase> pending;
    {
        std::lock_guard lock(state_->mutex);
        // Copied under the lock and posted outside it. These jobs are queued before the price job,
        // so old successes reach the listener ahead of the first OnPrice.
        pending = state_->pending;
    }
    for (const auto& purchase : pending) {
        worker_.Post([this, purchase] {
            if (listener_) listener_->OnPurchaseSucceeded(purchase);
        });
    }
    // With prices off, OnRefreshed is not sent from here either.
    if (!deliverPrices_) return;
    std::vector<StoreProduct> priced = products_;
    for (auto& p : priced) {
        auto it = storePrices_.find(p.id);
        if (it != storePrices_.end()) {
            p.price = it->second.first;
            p.currency = it->second.second;
        }
    }
    worker_.Post([this, priced] {
        if (!listener_) return;
        for (const auto& p : priced) listener_->OnPrice(p.id, p.price, p.currency);
        listener_->OnRefreshed();
    });
}

StorePurchase ScriptedStore::NewPurchase(const std::string& productId) {
    std::lock_guard lock(state_->mutex);
    // The counter belongs to the shared State, so a second store over the same State goes on with
    // "scripted-3" after "scripted-1" and "scripted-2" and repeats no id.
    return StorePurchase{productId, "scripted-" + std::to_string(state_->nextOrder++)};
}

void ScriptedStore::DeliverSuccess(const StorePurchase& purchase) {
    {
        std::lock_guard lock(state_->mutex);
        state_->pending.push_back(purchase);
        const auto product = std::find_if(products_.begin(), products_.end(),
                                          [&](const StoreProduct& p) { return p.id == purchase.productId; });
        const bool keeps = product != products_.end() && product->type != StoreProductType::Consumable;
        // Buying the same non-consumable twice leaves two pending entries but one owned entry,
        // which keeps the first order id. A consumable, or an id missing from products_, is only
        // ever pending.
        if (keeps && !OwnedLocked(purchase.productId)) state_->owned.push_back(purchase);
    }
    worker_.Post([this, purchase] {
        if (listener_) listener_->OnPurchaseSucceeded(purchase);
    });
}

void ScriptedStore::Buy(const std::string& productId) {
    bought_.push_back(productId);
    Script script;
    // An empty queue leaves the default Script, whose outcome is Success.
    if (!scripts_.empty()) {
        script = scripts_.front();
        scripts_.erase(scripts_.begin());
    }
    switch (script.outcome) {
        case Outcome::Success: DeliverSuccess(NewPurchase(productId)); break;
        case Outcome::Failure: {
            const std::string message = script.text;
            worker_.Post([this, message] {
                if (listener_) listener_->OnPurchaseFailed(message);
            });
            break;
        }
        case Outcome::Hang: hung_.push_back(productId); break;
        case Outcome::OtherId: DeliverSuccess(NewPurchase(script.text)); break;
        case Outcome::DuplicateSuccess: {
            const StorePurchase purchase = NewPurchase(productId);
            DeliverSuccess(purchase);
            // Only the report is repeated: DeliverSuccess has already recorded the order, so
            // pending holds it once while the listener hears it twice.
            worker_.Post([this, purchase] {
                if (listener_) listener_->OnPurchaseSucceeded(purchase);
            });
            break;
        }
    }
}

bool ScriptedStore::IsOwned(const std::string& productId) const {
    std::lock_guard lock(state_->mutex);
    return OwnedLocked(productId);
}

bool ScriptedStore::OwnedLocked(const std::string& productId) const {
    // The caller must already hold state_->mutex. It is not recursive, so locking it again here
    // would hang IsOwned, Products and DeliverSuccess.
    return std::any_of(state_->owned.begin(), state_->owned.end(),
                       [&](const StorePurchase& p) { return p.productId == productId; });
}

void ScriptedStore::Restore() {
    ++restores_;
    std::vector<StorePurchase> owned;
    {
        std::lock_guard lock(state_->mutex);
        owned = state_->owned;
    }
    for (const auto& purchase : owned) {
        // Restored purchases keep their order ids and are not put back on pending.
        worker_.Post([this, purchase] {
            if (listener_) listener_->OnPurchaseSucceeded(purchase);
        });
    }
}

std::vector<StoreProductStatus> ScriptedStore::Products() const {
    std::lock_guard lock(state_->mutex);
    std::vector<StoreProductStatus> out;
    for (const auto& p : products_) {
        auto it = state_->status.find(p.id);
        // A status set through SetSubscription wins over the one derived from the owned list.
        if (it != state_->status.end()) {
            out.push_back(it->second);
            continue;
        }
        StoreProductStatus s;
        s.id = p.id;
        s.type = p.type;
        s.hasReceipt = OwnedLocked(p.id);
        // A subscription bought here runs until the test says otherwise.
        s.subscribedNow = s.hasReceipt && p.type == StoreProductType::Subscription;
        out.push_back(s);
    }
    return out;
}

void ScriptedStore::FinishPurchase(const std::string& orderId) {
    std::lock_guard lock(state_->mutex);
    finished_.push_back(orderId);
    auto& pending = state_->pending;
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [&](const StorePurchase& p) { return p.orderId == orderId; }),
                  pending.end());
}

void ScriptedStore::Shutdown() {
    // Queued jobs still reach the listener before it is cleared. Called from inside a job, this
    // would wait for itself forever.
    worker_.WaitIdle();
    listener_ = nullptr;
}

}  // namespace kits
