/*
 * Drives the sandbox store and the scripted store through purchases, restarts and restores, and
 * checks what they report to a listener. A test starts a store with a Recorder and the shared
 * product list, asks for something, then calls WaitIdle before it looks at the results, since
 * reports arrive on another thread. Restarts are played by building a second store over the same
 * file, or over the same shared state for the scripted one. The fixture supplies that file's
 * folder, the answer to the purchase prompt and the clock, so a test can move time by changing one
 * number.
 */
#include "kits/store/SandboxStore.h"
#include "kits/store/ScriptedStore.h"

#include "tests/support/TempDir.h"

#include "engine/io/DataFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

using kits::SandboxStore;
using kits::StoreProduct;
using kits::StoreProductType;

// Records what the store reports, from whichever thread it reports on.
struct Recorder : kits::StoreListener {
    // Guards log and successes. offMainThread is atomic and can be read without it.
    std::mutex m;
    std::vector<std::string> log;
    std::vector<kits::StorePurchase> successes;
    std::atomic<bool> offMainThread{false};
    // Taken when the Recorder is built, so build it on the test's own thread or offMainThread
    // means nothing.
    std::thread::id main = std::this_thread::get_id();
    // Takes m itself, and std::mutex is not recursive, so a caller must have let go of it first.
    void Note(std::string s) {
        std::lock_guard lock(m);
        log.push_back(std::move(s));
        if (std::this_thread::get_id() != main) offMainThread = true;
    }
    void OnPrice(const std::string& id, double, const std::string&) override { Note("price " + id); }
    void OnRefreshed() override { Note("refreshed"); }
    void OnPurchaseSucceeded(const kits::StorePurchase& p) override {
        {
            // The inner block ends this lock before Note takes m again; holding it across that
            // call would deadlock.
            std::lock_guard lock(m);
            successes.push_back(p);
        }
        Note("success " + p.productId);
    }
    void OnPurchaseFailed(const std::string& message) override { Note("failed " + message); }
};

// One product of each type. The last number is the subscription's period in days: 7 for a.week, 0
// where there is none.
std::vector<StoreProduct> Products() {
    return {{"a.coin", StoreProductType::Consumable, 0.99, "USD", "Coins", 0},
            {"a.noads", StoreProductType::NonConsumable, 2.99, "EUR", "No ads", 0},
            {"a.week", StoreProductType::Subscription, 4.99, "USD", "Week", 7}};
}

class SandboxStoreTest : public ::testing::Test {
protected:
    // dir is a member, so it exists before this body runs, and the destructor body clears the
    // override before dir is destroyed.
    SandboxStoreTest() { engine::DataFolder::SetOverride(dir.Path()); }
    ~SandboxStoreTest() override { engine::DataFolder::SetOverride({}); }
    // Builds a store over the fixture's one file. The prompt is noted and answered on the spot
    // with confirm, and the clock reads now at the time of asking, so a later change to now
    // reaches a store already built.
    std::unique_ptr<SandboxStore> Make(bool confirm) {
        return std::make_unique<SandboxStore>(
            dir.Path() / SandboxStore::kFileName,
            [this, confirm](const SandboxStore::PromptRequest& r, std::function<void(bool)> answer) {
                prompts.push_back(r);
                answer(confirm);
            },
            [this] { return now; });
    }
    testsupport::TempDir dir;
    std::vector<SandboxStore::PromptRequest> prompts;
    std::int64_t now = 1'710'496'800'000;
};

TEST_F(SandboxStoreTest, AConfirmedPurchaseIsKeptPendingOnDiskUntilFinishedAndReportedOffTheMainThread) {
    Recorder rec;
    auto store = Make(true);
    store->Initialise(&rec, Products());
    store->Buy("a.noads");
    store->WaitIdle();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].price, "2.99 EUR");
    ASSERT_EQ(rec.successes.size(), 1u);
    EXPECT_TRUE(rec.offMainThread);
    EXPECT_TRUE(store->IsOwned("a.noads"));
    const auto file = dir.Path() / SandboxStore::kFileName;
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Not finished: a new store (the game was killed) delivers it again at start.
    store->Shutdown();
    // The first store is shut down and gone before the next one opens the same file.
    store.reset();
    Recorder again;
    auto second = Make(true);
    second->Initialise(&again, Products());
    second->WaitIdle();
    ASSERT_EQ(again.successes.size(), 1u);
    // The same order number shows this is the old purchase delivered again and not a second one.
    EXPECT_EQ(again.successes[0].orderId, rec.successes[0].orderId);
    // Finishing ends the redelivery but not the ownership, which the third store checks
    // separately.
    second->FinishPurchase(again.successes[0].orderId);
    second->Shutdown();
    second.reset();
    Recorder third;
    auto last = Make(true);
    last->Initialise(&third, Products());
    last->WaitIdle();
    EXPECT_TRUE(third.successes.empty());
    EXPECT_TRUE(last->IsOwned("a.noads"));  // still owned: a restore brings it back
    last->Restore();
    last->WaitIdle();
    ASSERT_EQ(third.successes.size(), 1u);
    EXPECT_EQ(third.successes[0].orderId, rec.successes[0].orderId);
}

TEST_F(SandboxStoreTest, CancelFailsAndAProductTheStoreDoesNotSellFails) {
    Recorder rec;
    auto store = Make(false);
    store->Initialise(&rec, Products());
    store->Buy("a.coin");
    store->Buy("a.nothing");
    store->WaitIdle();
    // The log is searched under its lock, as Note writes it from the store's thread.
    std::lock_guard lock(rec.m);
    EXPECT_NE(std::find(rec.log.begin(), rec.log.end(), "failed Purchase cancelled."), rec.log.end());
    EXPECT_NE(std::find(rec.log.begin(), rec.log.end(), "failed This product is not sold here."), rec.log.end());
    EXPECT_TRUE(rec.successes.empty());
}

TEST_F(SandboxStoreTest, ASubscriptionRunsItsPeriodAndRenewsFromItsEnd) {
    Recorder rec;
    auto store = Make(true);
    store->Initialise(&rec, Products());
    store->Buy("a.week");
    store->WaitIdle();
    // Looks the product up afresh at each call, because subscribedNow depends on the clock that
    // the test moves.
    auto status = [&] {
        for (const auto& s : store->Products())
            if (s.id == "a.week") return s;
        return kits::StoreProductStatus{};
    };
    EXPECT_TRUE(status().subscribedNow);
    EXPECT_EQ(status().expiresUtcMs, now + 7 * 86'400'000LL);
    store->Buy("a.week");
    store->WaitIdle();
    // Bought while still running, the second week is added to the end of the first: now + 7 + 7
    // days, where counting from the purchase would give now + 7 again.
    EXPECT_EQ(status().expiresUtcMs, now + 14 * 86'400'000LL);
    const std::size_t before = rec.successes.size();
    store->Restore();
    store->WaitIdle();
    EXPECT_EQ(rec.successes.size(), before + 1);  // running: it comes back
    // Fifteen days on is one day past the end at day 14. The receipt stays, but a restore delivers
    // nothing more.
    now += 15LL * 86'400'000;
    EXPECT_FALSE(status().subscribedNow);
    EXPECT_TRUE(status().hasReceipt);
    store->Restore();
    store->WaitIdle();
    EXPECT_EQ(rec.successes.size(), before + 1);  // lapsed: nothing to restore
}

TEST_F(SandboxStoreTest, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    const auto file = dir.Path() / SandboxStore::kFileName;
    std::filesystem::create_directories(file.parent_path());
    // The outer object is never closed and the product is a number, so this cannot be read as a
    // record.
    std::ofstream(file) << "{\"owned\":[{\"product\":5}]";
    Recorder rec;
    auto store = Make(true);
    store->Initialise(&rec, Products());
    store->WaitIdle();
    EXPECT_FALSE(store->IsOwned("a.noads"));
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".unreadable"));
}

TEST(SandboxStoreRecordTest, RecordsReadBackAsWritten) {
    SandboxStore::Record r;
    r.owned = {{"a.noads", "sandbox-1"}};
    r.pending = {{"a.coin", "sandbox-2"}};
    r.subscriptions = {{"a.week", 123}};
    r.nextOrder = 3;
    auto back = SandboxStore::ParseRecord(SandboxStore::WriteRecord(r));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->owned[0].orderId, "sandbox-1");
    EXPECT_EQ(back->pending[0].productId, "a.coin");
    EXPECT_EQ(back->subscriptions, r.subscriptions);
    EXPECT_EQ(back->nextOrder, 3);
    // In turn: an array at the top, an order counter of zero, an empty order id, a subscription
    // with no end, and text that is not JSON.
    for (const char* bad : {"[]", "{\"nextOrder\":0}", "{\"pending\":[{\"product\":\"a\",\"order\":\"\"}]}",
                            "{\"subscriptions\":[{\"product\":\"a\"}]}", "not json"})
        EXPECT_FALSE(SandboxStore::ParseRecord(bad)) << bad;
}

TEST(ScriptedStoreTest, HangsUntilReleasedAndKeepsOwnedProductsForANewStore) {
    Recorder rec;
    auto store = std::make_unique<kits::ScriptedStore>();
    store->Initialise(&rec, Products());
    store->QueueScript({kits::ScriptedStore::Outcome::Hang, ""});
    store->Buy("a.noads");
    // Returns even though the purchase hangs, so the empty list below means held back and not
    // merely late.
    store->WaitIdle();
    EXPECT_TRUE(rec.successes.empty());
    store->ReleaseHung();
    store->WaitIdle();
    ASSERT_EQ(rec.successes.size(), 1u);
    // The state is held here and handed to the next store, which stands in for the file a sandbox
    // store would reopen.
    auto state = store->SharedState();
    store->Shutdown();
    kits::ScriptedStore next(state);
    Recorder rec2;
    next.Initialise(&rec2, Products());
    next.WaitIdle();
    EXPECT_TRUE(next.IsOwned("a.noads"));
    EXPECT_EQ(rec2.successes.size(), 1u);  // never finished: delivered again
}

}  // namespace
