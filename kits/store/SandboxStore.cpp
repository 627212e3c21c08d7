/*
 * Sells products without charging, keeping owned, pending and subscription entries in one JSON
 * file. Buy opens the prompt, its answer reaches Answer, and a worker job records the purchase,
 * writes the file and then tells the listener. A purchase stays pending until FinishPurchase
 * removes it, and Initialise delivers pending ones again. The mutex guards record_, which both the
 * calling thread and the worker use; listener calls are made from worker jobs with the mutex
 * released.
 */
#include "kits/store/SandboxStore.h"

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/JsonRecord.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace kits {

namespace {

// 64-bit on purpose: 30 days are 2,592,000,000 ms, more than a 32-bit int holds.
constexpr std::int64_t kDayMs = 86'400'000;

// One bad entry fails the whole list. Entries read before it stay in out, so the caller has to
// discard the record, as ParseRecord does.
bool ReadPurchases(const nlohmann::ordered_json& list, std::vector<StorePurchase>& out) {
    if (!list.is_array()) return false;
    for (const auto& item : list) {
        if (!item.is_object() || !item.contains("product") || !item.contains("order")) return false;
        if (!item["product"].is_string() || !item["order"].is_string()) return false;
        StorePurchase p{item["product"].get<std::string>(), item["order"].get<std::string>()};
        if (p.productId.empty() || p.orderId.empty()) return false;
        out.push_back(std::move(p));
    }
    return true;
}

nlohmann::ordered_json WritePurchases(const std::vector<StorePurchase>& list) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& p : list) out.push_back({{"product", p.productId}, {"order", p.orderId}});
    return out;
}

std::string PriceText(const StoreProduct& p) {
    if (p.currency == "USD") return fmt::format("${}", p.price);
    if (p.currency.empty()) return fmt::format("{}", p.price);
    return fmt::format("{} {}", p.price, p.currency);
}

}  // namespace

// Absent fields keep their defaults, so "{}" is a valid empty store whose next order is 1. A field
// that is present but malformed rejects the whole text, which makes Load set the file aside.
std::optional<SandboxStore::Record> SandboxStore::ParseRecord(std::string_view text) {
    auto json = engine::ParseJsonText(text);
    if (!json || !json->is_object()) return std::nullopt;
    Record record;
    const auto& j = *json;
    if (j.contains("nextOrder")) {
        if (!j["nextOrder"].is_number_integer()) return std::nullopt;
        const auto next = j["nextOrder"].get<std::int64_t>();
        // The upper bound keeps the number within int before the cast below.
        if (next < 1 || next > 1'000'000'000) return std::nullopt;
        record.nextOrder = static_cast<int>(next);
    }
    if (j.contains("owned") && !ReadPurchases(j["owned"], record.owned)) return std::nullopt;
    if (j.contains("pending") && !ReadPurchases(j["pending"], record.pending)) return std::nullopt;
    if (j.contains("subscriptions")) {
        const auto& subs = j["subscriptions"];
        if (!subs.is_array()) return std::nullopt;
        for (const auto& item : subs) {
            if (!item.is_object() || !item.contains("product") || !item["product"].is_string() ||
                !item.contains("expiresUtcMs") || !item["expiresUtcMs"].is_number_integer())
                return std::nullopt;
            record.subscriptions.emplace_back(item["product"].get<std::string>(), item["expiresUtcMs"].get<std::int64_t>());
        }
    }
    return record;
}

std::string SandboxStore::WriteRecord(const Record& record) {
    nlohmann::ordered_json subs = nlohmann::ordered_json::array();
    for (const auto& [product, expires] : record.subscriptions) subs.push_back({{"product", product}, {"expiresUtcMs", expires}});
    nlohmann::ordered_json j = {{"version", 1},
                                {"nextOrder", record.nextOrder},
                                {"owned", WritePurchases(record.owned)},
                                {"pending", WritePurchases(record.pending)},
                                {"subscriptions", subs}};
    return j.dump(1);
}

SandboxStore::SandboxStore(std::filesystem::path file, Prompt prompt, Clock clock)
    : file_(std::move(file)), prompt_(std::move(prompt)), clock_(std::move(clock)) {
    // Runs without the lock, as no worker job has been posted yet.
    Load();
}

SandboxStore::~SandboxStore() { Shutdown(); }

void SandboxStore::Load() {
    auto text = engine::DataFolder::ReadFile(file_);
    // With no file to read, the store starts with the default empty record.
    if (!text) return;
    auto record = ParseRecord(*text);
    if (!record) {
        engine::Log::Error("sandbox store: {} cannot be read; it is kept as .unreadable and the store starts empty",
                           file_.string());
        std::filesystem::path kept = file_;
        // Appends to the full name, giving "sandbox_store.json.unreadable". Moving the file away
        // keeps the next write from replacing it.
        kept += ".unreadable";
        engine::DataFolder::Move(file_, kept);
        return;
    }
    record_ = std::move(*record);
}

// The caller holds mutex_. A failed write is only logged, and the record in memory stays as
// changed.
void SandboxStore::WriteLocked() {
    if (!engine::DataFolder::AtomicWrite(file_, WriteRecord(record_)))
        engine::Log::Error("sandbox store: {} could not be written", file_.string());
}

// The pointer leads into products_, so it is valid only until Initialise replaces that list.
const StoreProduct* SandboxStore::Find(const std::string& id) const {
    auto it = std::find_if(products_.begin(), products_.end(), [&](const StoreProduct& p) { return p.id == id; });
    return it == products_.end() ? nullptr : &*it;
}

void SandboxStore::Initialise(StoreListener* listener, std::vector<StoreProduct> products) {
    listener_ = listener;
    products_ = std::move(products);
    std::vector<StorePurchase> pending;
    {
        std::lock_guard lock(mutex_);
        pending = record_.pending;
    }
    // The job gets its own copies of both lists, so it reads neither products_ nor record_ on the
    // worker.
    const std::vector<StoreProduct> priced = products_;
    worker_.Post([this, pending, priced] {
        if (!listener_) return;
        for (const auto& purchase : pending) listener_->OnPurchaseSucceeded(purchase);
        for (const auto& p : priced) listener_->OnPrice(p.id, p.price, p.currency);
        listener_->OnRefreshed();
    });
}

void SandboxStore::Buy(const std::string& productId) {
    const StoreProduct* product = Find(productId);
    if (!product) {
        // Refusals also go through the worker, so the listener is not called from inside Buy.
        worker_.Post([this] {
            if (listener_) listener_->OnPurchaseFailed("This product is not sold here.");
        });
        return;
    }
    if (prompting_) {
        worker_.Post([this] {
            if (listener_) listener_->OnPurchaseFailed("Another purchase is waiting for confirmation.");
        });
        return;
    }
    if (!prompt_) {
        worker_.Post([this] {
            if (listener_) listener_->OnPurchaseFailed("The store cannot ask for confirmation.");
        });
        return;
    }
    // Set before the prompt is shown: if the answer came from inside prompt_, Answer would clear
    // the flag first, and setting it afterwards would block later purchases.
    prompting_ = true;
    PromptRequest request{product->id, product->title, PriceText(*product),
                          product->type == StoreProductType::Subscription, product->subscriptionDays};
    // alive_ matters only for its lifetime. The weak pointer lets a dialog hold its answer
    // function without extending that lifetime.
    std::weak_ptr<int> alive = alive_;
    prompt_(request, [this, alive, productId](bool confirmed) {
        // A dialog answered after the store is gone answers nobody.
        if (alive.lock()) Answer(productId, confirmed);
    });
}

void SandboxStore::Answer(const std::string& productId, bool confirmed) {
    prompting_ = false;
    if (!confirmed) {
        worker_.Post([this] {
            if (listener_) listener_->OnPurchaseFailed("Purchase cancelled.");
        });
        return;
    }
    // Looked up again because the list may have been replaced while the dialog was open. If the
    // product is gone, the purchase goes on with its id and StoreProduct's defaults. The copy
    // spares the worker from reading products_.
    const StoreProduct* found = Find(productId);
    StoreProduct product;
    if (found) product = *found;
    product.id = productId;
    worker_.Post([this, product] {
        StorePurchase purchase;
        {
            std::lock_guard lock(mutex_);
            // With nextOrder at 4 this order is "sandbox-4" and 5 is stored. The raised number is
            // saved in the same write as the purchase, so a restart continues after it.
            purchase = StorePurchase{product.id, "sandbox-" + std::to_string(record_.nextOrder++)};
            record_.pending.push_back(purchase);
            // Consumables are recorded only as pending. For the other types the earlier entry is
            // replaced, so buying again leaves one owned entry, with the newest order.
            if (product.type != StoreProductType::Consumable) {
                auto& owned = record_.owned;
                owned.erase(std::remove_if(owned.begin(), owned.end(),
                                           [&](const StorePurchase& p) { return p.productId == product.id; }),
                            owned.end());
                owned.push_back(purchase);
            }
            if (product.type == StoreProductType::Subscription) {
                // clock_ is called on the worker thread here, and on the caller's thread in
                // Restore and Products.
                const std::int64_t now = clock_ ? clock_() : 0;
                auto it = std::find_if(record_.subscriptions.begin(), record_.subscriptions.end(),
                                       [&](const auto& s) { return s.first == product.id; });
                // Time left is kept: a 30-day subscription bought with 5 days remaining ends 35
                // days from now, while a lapsed one ends 30 days from now. A length of 0 or less
                // counts as one day.
                const std::int64_t from = it != record_.subscriptions.end() ? std::max(now, it->second) : now;
                const std::int64_t until = from + std::max(product.subscriptionDays, 1) * kDayMs;
                if (it != record_.subscriptions.end())
                    it->second = until;
                else
                    record_.subscriptions.emplace_back(product.id, until);
            }
            // On disk before the game hears of it: a kill from here on delivers it again.
            WriteLocked();
        }
        // Called after the lock is released, since std::mutex is not recursive: a listener that
        // calls FinishPurchase or IsOwned directly would otherwise lock it twice.
        if (listener_) listener_->OnPurchaseSucceeded(purchase);
    });
}

// Expiry is not considered: a lapsed subscription keeps its owned entry and still counts here.
// Products reports whether it runs now.
bool SandboxStore::IsOwned(const std::string& productId) const {
    std::lock_guard lock(mutex_);
    return std::any_of(record_.owned.begin(), record_.owned.end(),
                       [&](const StorePurchase& p) { return p.productId == productId; });
}

void SandboxStore::Restore() {
    std::vector<StorePurchase> owned;
    {
        std::lock_guard lock(mutex_);
        const std::int64_t now = clock_ ? clock_() : 0;
        for (const auto& purchase : record_.owned) {
            // A subscription comes back only while it runs; a lapsed one has nothing to restore.
            auto sub = std::find_if(record_.subscriptions.begin(), record_.subscriptions.end(),
                                    [&](const auto& s) { return s.first == purchase.productId; });
            // An expiry equal to now has lapsed: at 1000, one ending at 1000 is skipped and one
            // ending at 1001 is restored. Non-consumables have no subscription entry and pass.
            if (sub != record_.subscriptions.end() && sub->second <= now) continue;
            owned.push_back(purchase);
        }
    }
    worker_.Post([this, owned] {
        if (!listener_) return;
        // Restored purchases keep their original order ids and are not added to pending.
        for (const auto& purchase : owned) listener_->OnPurchaseSucceeded(purchase);
        listener_->OnRefreshed();
    });
}

std::vector<StoreProductStatus> SandboxStore::Products() const {
    std::lock_guard lock(mutex_);
    const std::int64_t now = clock_ ? clock_() : 0;
    std::vector<StoreProductStatus> out;
    for (const auto& p : products_) {
        StoreProductStatus s;
        s.id = p.id;
        s.type = p.type;
        s.hasReceipt = std::any_of(record_.owned.begin(), record_.owned.end(),
                                   [&](const StorePurchase& o) { return o.productId == p.id; });
        for (const auto& [product, expires] : record_.subscriptions) {
            if (product != p.id) continue;
            s.expiresUtcMs = expires;
            s.subscribedNow = expires > now;
        }
        out.push_back(s);
    }
    return out;
}

void SandboxStore::FinishPurchase(const std::string& orderId) {
    std::lock_guard lock(mutex_);
    auto& pending = record_.pending;
    const auto before = pending.size();
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [&](const StorePurchase& p) { return p.orderId == orderId; }),
                  pending.end());
    // An unknown or already finished order changes nothing and costs no write. Owned entries are
    // untouched, so finishing does not take the product away.
    if (pending.size() != before) WriteLocked();
}

void SandboxStore::Shutdown() {
    // Waiting comes before clearing, so results already queued still reach the listener, which
    // must live until this returns. Jobs posted later find it null and tell nobody.
    worker_.WaitIdle();
    listener_ = nullptr;
}

}  // namespace kits
