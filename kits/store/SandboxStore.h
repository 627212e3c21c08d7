#pragma once
// The desktop store: nothing is ever charged. Every purchase is confirmed by the person at the
// window through a dialog the game draws (the Prompt), and the result comes from the store's
// worker thread. What the store knows is kept in "store/sandbox_store.json" in the data folder,
// written atomically (0600): the owned products (non-consumables and subscriptions), the
// purchases delivered but not yet finished by the game, and each subscription's expiry.
//
// File format:
//   {"version":1,"nextOrder":4,
//    "owned":[{"product":"...","order":"sandbox-2"}],
//    "pending":[{"product":"...","order":"sandbox-3"}],
//    "subscriptions":[{"product":"...","expiresUtcMs":1710496800000}]}
// A file that cannot be read is logged, kept beside as ".unreadable" and replaced by an empty
// store, so a damaged file never stops the game.

#include "kits/store/Store.h"
#include "kits/store/StoreWorker.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kits {

class SandboxStore final : public Store {
public:
    static constexpr const char* kFileName = "store/sandbox_store.json";

    struct PromptRequest {
        std::string productId;
        std::string title;
        std::string price;  // "$0.99", "0.99 EUR"
        bool subscription = false;
        int subscriptionDays = 0;
    };
    // Shows the confirmation on the main thread; answer(true) buys, answer(false) cancels. The
    // answer may come frames later, exactly once.
    using Prompt = std::function<void(const PromptRequest& request, std::function<void(bool)> answer)>;
    // The UTC time in ms (the game's wall clock).
    using Clock = std::function<std::int64_t()>;

    struct Record {
        std::vector<StorePurchase> owned;
        std::vector<StorePurchase> pending;
        std::vector<std::pair<std::string, std::int64_t>> subscriptions;
        int nextOrder = 1;
    };
    // Reads the file's text; nullopt when it is not a store file.
    static std::optional<Record> ParseRecord(std::string_view text);
    static std::string WriteRecord(const Record& record);

    SandboxStore(std::filesystem::path file, Prompt prompt, Clock clock);
    ~SandboxStore() override;

    void WaitIdle() { worker_.WaitIdle(); }
    // A dialog is open and waits for its answer.
    bool IsPrompting() const { return prompting_; }

    void Initialise(StoreListener* listener, std::vector<StoreProduct> products) override;
    void Buy(const std::string& productId) override;
    bool IsOwned(const std::string& productId) const override;
    void Restore() override;
    bool CanListProducts() const override { return true; }
    std::vector<StoreProductStatus> Products() const override;
    void FinishPurchase(const std::string& orderId) override;
    void Shutdown() override;

private:
    const StoreProduct* Find(const std::string& id) const;
    void Load();
    void WriteLocked();
    void Answer(const std::string& productId, bool confirmed);

    std::filesystem::path file_;
    Prompt prompt_;
    Clock clock_;
    mutable std::mutex mutex_;
    Record record_;
    StoreListener* listener_ = nullptr;
    std::vector<StoreProduct> products_;
    bool prompting_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    StoreWorker worker_;
};

}  // namespace kits
