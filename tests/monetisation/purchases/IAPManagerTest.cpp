/*
 * Checks the purchase layer at two levels: plain calls into catalogue parsing, validation,
 * grouping and price text, and fixture tests that run a headless scene over a scripted store. A
 * purchase report comes from the store's worker and reaches the caller after the main thread has
 * stepped frames, so tests pair WaitIdle with Step, or call Settle, which does both four times.
 * Boosters are credited with the purchase, while coins wait as a pending amount until
 * GrantPurchasedCoins or the next start moves them to the balance. A script must be queued before
 * the request it shapes.
 */
#include "tests/monetisation/purchases/PurchaseTestSupport.h"

#include "engine/assets/Resources.h"
#include "engine/text/Localization.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace purchasetest;
using game::BoosterType;
using game::eProductType;
using Script = kits::ScriptedStore::Script;
using Outcome = kits::ScriptedStore::Outcome;

// Records what a purchase callback delivered and how often. The delegate captures this object's
// address, so an Answer must stay in place and outlive the last report that can reach it.
struct Answer {
    int calls = 0;
    bool ok = false;
    std::string text;
    std::thread::id thread;
    game::IAPManager::CallbackDelegate Callback() {
        return [this](bool b, const std::string& s) {
            ++calls;
            ok = b;
            text = s;
            thread = std::this_thread::get_id();
        };
    }
};

// --- grouping -----------------------------------------------------------------------------------

struct GroupCase {
    std::vector<std::string> ids;
    // In these rows the depth is one more than the part count of the shortest id: four-part ids
    // give 5, the lone five-part id gives 6.
    int depth;
    std::vector<std::string> groups;  // the group of each id
};

TEST(IAPCatalogueTest, GroupingTable) {
    const GroupCase cases[] = {
        // The same part count everywhere: one group per product.
        {{"a.b.c.one", "a.b.c.two", "a.b.c.three"}, 5, {"a.b.c.one", "a.b.c.two", "a.b.c.three"}},
        // A fifth part makes a price variant of its four-part base.
        {{"a.b.c.coin", "a.b.c.coin.sale", "a.b.c.pop"}, 5, {"a.b.c.coin", "a.b.c.coin", "a.b.c.pop"}},
        {{"x.y.z.w.v"}, 6, {"x.y.z.w.v"}},
    };
    for (const auto& c : cases) {
        std::vector<game::PackageInfo> packs;
        for (const auto& id : c.ids) packs.push_back(Pack(id, id, {}));
        EXPECT_EQ(game::IAPCatalogue::GroupingDepth(packs), c.depth) << c.ids.front();
        for (std::size_t i = 0; i < c.ids.size(); ++i)
            EXPECT_EQ(game::IAPCatalogue::GroupId(c.ids[i], c.depth), c.groups[i]) << c.ids[i];
    }
}

TEST(IAPCatalogueTest, BrokenCataloguesAreRefusedWithAReason) {
    struct Case {
        // Serves as the row's label and as text the refusal reason must contain, so rewording a
        // message in Validate can break its row.
        const char* what;
        std::vector<game::PackageInfo> packs;
    } cases[] = {
        {"no packs", {}},
        {"twice", {Pack("A", "a.b.c.d", {}), Pack("A", "a.b.c.e", {})}},
        {"used twice", {Pack("A", "a.b.c.d", {}), Pack("B", "a.b.c.d", {})}},
        {"unknown reward", {Pack("A", "a.b.c.d", {{"Gems", 5}})}},
        {"no amount", {Pack("A", "a.b.c.d", {{"Coin", 0}})}},
        {"currency", {Pack("A", "a.b.c.d", {}, eProductType::Consumable, 1, "usd")}},
        {"empty part", {Pack("A", "a..c.d", {})}},
        // Two- and three-part ids: the variant has no fourth part to group by.
        {"five parts", {Pack("A", "a.b", {}), Pack("B", "a.b.c", {})}},
        {"no base pack", {Pack("A", "a.b.c.d", {}), Pack("B", "a.b.c.x.sale", {})}},
    };
    for (const auto& c : cases) {
        game::IAPPackages catalogue;
        catalogue.Data = c.packs;
        std::string why;
        EXPECT_FALSE(game::IAPCatalogue::Validate(catalogue, &why)) << c.what;
        EXPECT_NE(why.find(c.what), std::string::npos) << c.what << ": " << why;
    }
}

// Reads the real asset, so adding a pack means extending the catalogue, AllPackNames and the
// localised texts together.
TEST(IAPCatalogueTest, TheShippedCatalogueSellsEveryPackOnce) {
    // The root is shared static state: it points at the source tree for this test and is put back
    // to empty at the end.
    engine::Resources::SetRoot(std::filesystem::path(ZEP_SOURCE_DIR) / "resources");
    auto text = engine::Resources::LoadText(game::IAPCatalogue::kAssetPath);
    ASSERT_TRUE(text);
    std::string why;
    auto catalogue = game::IAPCatalogue::Parse(*text, &why);
    ASSERT_TRUE(catalogue) << why;
    std::vector<std::string> names;
    for (const auto& p : catalogue->Data) names.push_back(p.PackageName);
    // Vector equality compares order as well as content, so the asset must list its packs in the
    // order of AllPackNames.
    EXPECT_EQ(names, game::GameIAP::AllPackNames());
    EXPECT_EQ(game::IAPCatalogue::GroupingDepth(catalogue->Data), 5);  // no variants: each pack its own group
    for (const auto& p : catalogue->Data) {
        // A pack called "Coin Pack 1" needs the keys "Coin Pack 1_Name" and "Coin Pack
        // 1Content_Name"; the second has no underscore right after the pack name.
        EXPECT_TRUE(engine::Localization::Has(p.PackageName + "_Name")) << p.PackageName;
        EXPECT_TRUE(engine::Localization::Has(p.PackageName + "Content_Name")) << p.PackageName;
    }
    engine::Resources::SetRoot({});
}

// Covers empty text, cut-off JSON, a wrong root type and wrong field types. Parse must return an
// empty result and still fill in a reason for all of them.
TEST(IAPCatalogueTest, GarbledTextIsRefused) {
    for (const char* text : {"", "{", "[]", "{\"Data\":5}", "{\"Data\":[{\"PackageName\":3}]}", "{\"Data\":[1,2]}"}) {
        std::string why;
        EXPECT_FALSE(game::IAPCatalogue::Parse(text, &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

// --- set-up and prices --------------------------------------------------------------------------

using PurchaseLayerTest = PurchaseFixture;

// Five packs give four groups: "com.zep.game.coin1.off" has a fifth part and falls back to
// "com.zep.game.coin1". The group takes the place where its first pack stands in the catalogue.
TEST_F(PurchaseLayerTest, VariantsJoinTheirBaseGroupAndGroupsKeepCatalogueOrder) {
    std::vector<std::string> groups;
    for (const auto& [name, group] : run->iap->ActivePackages()) groups.push_back(name);
    EXPECT_EQ(groups, (std::vector<std::string>{"Coin Pack 1", "Pop Bundle", "Remove Pop-up-Ads", "SubScription Week"}));
    // Looking up the variant's id returns the shared group, whose current package is the base pack
    // and not the variant that was asked for.
    const game::ActivePackageInfo* coin = run->iap->PackageIdentifierToActivePackage("com.zep.game.coin1.off");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->CurrentActivePackage.PackageName, "Coin Pack 1");
    EXPECT_EQ(coin->PackageList().size(), 2u);
    EXPECT_EQ(game::GameIAP::GetPack("Coin Pack 1 Off"), nullptr);  // only base products are sold
    EXPECT_NE(game::GameIAP::GetPack("Pop Bundle"), nullptr);
}

TEST_F(PurchaseLayerTest, PricesReadFromTheEditorUntilTheStoreAnswers) {
    // This pointer is read again after UpdatePrice, so the update has to change the existing
    // PackageInfo in place. Replacing the object would leave holders of the pointer with the old
    // price or with nothing valid.
    const game::PackageInfo* sold = game::GameIAP::GetPack("Coin Pack 1");  // asked before the change
    // The second argument picks the source: true reads the editor's price, which stays as it was,
    // and false reads the price the store last gave.
    EXPECT_EQ(run->iap->PackageIdentifierToPackageInfo("com.zep.game.coin1", true)->DisplayPrice, "0.99 USD");
    // The store answered at start with the editor's prices: USD reads with the sign.
    EXPECT_EQ(run->iap->PackageIdentifierToPackageInfo("com.zep.game.coin1", false)->DisplayPrice, "$0.99");
    run->iap->UpdatePrice("com.zep.game.coin1", 0.99, "EUR");
    EXPECT_EQ(run->iap->PackageIdentifierToPackageInfo("com.zep.game.coin1", false)->DisplayPrice, "0.99 EUR");
    EXPECT_EQ(run->iap->PackageIdentifierToPackageInfo("com.zep.game.coin1", true)->DisplayPrice, "0.99 USD");
    EXPECT_EQ(sold->DisplayPrice, "0.99 EUR");
    run->iap->UpdatePrice("com.zep.nothing", 1, "USD");  // unknown: nothing happens
}

// USD and EUR rows keep their display text, VND gets its thousands grouped (22000 becomes "22,000
// VND"), and a row without currency or display text is built from the number, so 0.99 gives "$
// 0.99".
TEST(GameIAPPriceTest, PriceTable) {
    struct Case {
        double price;
        const char* currency;
        const char* display;
        const char* expected;
    } cases[] = {
        {0.99, "USD", "$0.99", "$0.99"},
        {0.99, "EUR", "0.99 EUR", "0.99 EUR"},
        {22000, "VND", "22000 VND", "22,000 VND"},
        {0, "VND", "0 VND", "0 VND"},
        {0.99, "", "", "$ 0.99"},  // never "$ 0"
        {5, "", "", "$ 5"},
    };
    for (const auto& c : cases) {
        game::PackageInfo p = Pack("P", "a.b.c.d", {}, eProductType::Consumable, c.price, c.currency);
        p.DisplayPrice = c.display;
        EXPECT_EQ(game::GameIAP::GetDisplayPrice(p), c.expected) << c.price << " " << c.currency;
    }
}

// --- purchases ----------------------------------------------------------------------------------

TEST_F(PurchaseLayerTest, SuccessFromTheStoreThreadAnswersOnceOnTheMainThreadAFrameLater) {
    Answer answer;
    std::vector<std::string> order;
    // Both are filled inside the callback, so they show what was already granted and on disk when
    // the caller was told, not what followed later. The -1 cannot be mistaken for a granted
    // amount.
    int bombsAtAnswer = -1;
    std::string saveAtAnswer;
    const auto main = std::this_thread::get_id();
    run->iap->PurchaseItem("Pop Bundle",
                           [&](bool ok, const std::string& text) {
                               answer.Callback()(ok, text);
                               bombsAtAnswer = Boosters(BoosterType::Bomb);
                               saveAtAnswer = env.ReadPlain(game::SaveGameManager::MANDATORY_SAVE_NAME);
                           },
                           "Shop");
    // Adverts are paused as soon as the request is made and resume with the answer, which is
    // checked again further down.
    EXPECT_TRUE(game::GameManager::PauseAds);
    // Waiting without stepping separates the two threads: the worker is done here, so a call count
    // still at zero shows that it did not call back by itself.
    store->WaitIdle();  // the worker has reported
    EXPECT_EQ(answer.calls, 0);
    run->Step();  // the dispatcher starts the routine, which waits a frame
    EXPECT_EQ(answer.calls, 0);
    run->Step();
    ASSERT_EQ(answer.calls, 1);
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.text, "Pop Bundle");
    EXPECT_EQ(answer.thread, main);
    // Boosters first, then the save, then the answer; the coins wait for the screen.
    EXPECT_EQ(bombsAtAnswer, 2);
    // The field lies in JSON that is itself stored as a string in the save, so its closing quote
    // has a backslash before it and the search text must have one too.
    EXPECT_NE(saveAtAnswer.find("\"PendingIapCoins\\\":2500"), std::string::npos);
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(game::GameManager::PauseAds);
    EXPECT_EQ(run->data->GetPurchaseTime("Pop Bundle"), 1);
    // The last pack is kept as a product id, while the callback above got the pack name.
    EXPECT_EQ(run->iap->LastIAPPack(), "com.zep.game.pop");
    EXPECT_EQ(store->FinishedOrders().size(), 1u);
    // The screen's coin fly lands: the coins arrive once.
    EXPECT_EQ(game::GameIAP::GrantPurchasedCoins(2500), 2500);
    // The return value is the amount really moved: the first call empties the 2500 pending, so the
    // second finds nothing and returns 0.
    EXPECT_EQ(game::GameIAP::GrantPurchasedCoins(2500), 0);
    EXPECT_EQ(Coins(), 2500);
    run->Settle();
    EXPECT_EQ(answer.calls, 1);
}

// A failure takes the same two-frame route as a success. The store's text reaches the caller
// unchanged, adverts resume and the purchase count stays at 0.
TEST_F(PurchaseLayerTest, FailureAnswersOnceWithTheStoresMessage) {
    store->QueueScript({Outcome::Failure, "Purchase cancelled."});
    Answer answer;
    run->iap->PurchaseItem("Coin Pack 1", answer.Callback(), "Shop");
    store->WaitIdle();
    run->Step();
    EXPECT_EQ(answer.calls, 0);
    run->Step();
    ASSERT_EQ(answer.calls, 1);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.text, "Purchase cancelled.");
    EXPECT_FALSE(game::GameManager::PauseAds);
    run->Settle();
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(run->data->GetPurchaseTime("Coin Pack 1"), 0);
}

// The layer keeps one waiting callback, and the second request replaces the first. Payment does
// not depend on it: a success that finds no caller still grants its pack.
TEST_F(PurchaseLayerTest, OverlappingRequestsAnswerOnlyTheLastAndPayBoth) {
    // This script is used up by the first request; the second has none and gets the store's
    // default, a success.
    store->QueueScript({Outcome::Hang, ""});
    Answer first, second;
    run->iap->PurchaseItem("Coin Pack 1", first.Callback(), "Shop");
    run->iap->PurchaseItem("Pop Bundle", second.Callback(), "Shop");
    run->Settle();
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(second.text, "Pop Bundle");
    store->ReleaseHung();  // the first request's success arrives now, answering nobody
    run->Settle();
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);
    // The late pack's 500 go straight to the balance, while the 2500 of the answered pack stay
    // pending for its screen. Crediting one must not sweep up the other.
    EXPECT_EQ(Coins(), 500);  // credited by the layer: nobody flies them in
    EXPECT_EQ(run->data->PendingIapCoins(), 2500);
}

TEST_F(PurchaseLayerTest, AnUnknownProductAnswersFailureAndGrantsNothing) {
    // The text of this outcome is the product id that the store reports in place of the one
    // requested. The catalogue does not hold it, so the reported purchase ends as a failure.
    store->QueueScript({Outcome::OtherId, "com.zep.game.nothing"});
    Answer answer;
    run->iap->PurchaseItem("Coin Pack 1", answer.Callback(), "Shop");
    run->Settle();
    ASSERT_EQ(answer.calls, 1);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.text, "unknow package id");
    EXPECT_EQ(run->iap->LastIAPPack(), "unknown");
    EXPECT_EQ(run->data->PendingIapCoins(), 0);
    EXPECT_EQ(run->data->GetPurchaseTime("Coin Pack 1"), 0);
}

// No frame is stepped here, so the callback runs inside PurchaseItem itself. Callers must have
// their state ready before making the request, as the answer can come before the call returns.
TEST_F(PurchaseLayerTest, AnUnknownPackNameAnswersAtOnceWithoutAskingTheStore) {
    Answer answer;
    run->iap->PurchaseItem("No Such Pack", answer.Callback(), "Shop");
    EXPECT_EQ(answer.calls, 1);
    EXPECT_FALSE(answer.ok);
    EXPECT_TRUE(store->Bought().empty());
    EXPECT_FALSE(game::GameManager::PauseAds);
}

TEST_F(PurchaseLayerTest, ADuplicatedSuccessGrantsOnce) {
    store->QueueScript({Outcome::DuplicateSuccess, ""});
    Answer answer;
    run->iap->PurchaseItem("Pop Bundle", answer.Callback(), "Shop");
    run->Settle();
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(Boosters(BoosterType::Bomb), 2);
    EXPECT_EQ(run->data->GetPurchaseTime("Pop Bundle"), 1);
    // The sum is checked because a second payment could land on either side: pending for the
    // screen, or directly in the balance. Paid twice, it would be 5000.
    EXPECT_EQ(run->data->PendingIapCoins() + Coins(), 2500);
}

// Without a GrantPurchasedCoins call the 500 coins stay pending in the save, and the next start
// moves them to the balance.
TEST_F(PurchaseLayerTest, KilledBeforeTheCoinsLandedTheyArriveOnceAtTheNextStart) {
    Answer answer;
    run->iap->PurchaseItem("Coin Pack 1", answer.Callback(), "Shop");  // the screen never flies them in
    run->Settle();
    ASSERT_EQ(answer.calls, 1);
    EXPECT_EQ(Coins(), 0);
    KillAndRestart();
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(run->data->PendingIapCoins(), 0);
    // The second kill checks that clearing the pending amount was saved along with the coins. If
    // only the coins had been saved, 500 more would arrive and the balance would read 1000.
    KillAndRestart();
    EXPECT_EQ(Coins(), 500);
}

TEST_F(PurchaseLayerTest, APurchaseTheStoreDeliversAgainAfterAKillIsNotPaidTwice) {
    // The grant reached the disk, but the store never heard that the purchase was finished.
    Answer answer;
    run->iap->PurchaseItem("Pop Bundle", answer.Callback(), "Shop");
    run->Settle();
    game::GameIAP::GrantPurchasedCoins(2500);
    // KillAndRestart makes no quit save, so the state that the next run should find, with the
    // coins already landed, is written here.
    game::SaveGameManager::I().Save(true, true, false);
    // The next run's store is built on this same shared state, so an order placed here is
    // delivered while that run starts.
    store->SharedState()->pending.push_back({"com.zep.game.pop", "scripted-1"});
    KillAndRestart();  // launch: the pending order is delivered again
    EXPECT_EQ(Coins(), 2500);
    EXPECT_EQ(Boosters(BoosterType::Bomb), 2);
    EXPECT_EQ(run->data->GetPurchaseTime("Pop Bundle"), 1);
    // A repeated order is not paid, but it must still be finished, or the store would hold it as
    // pending and deliver it at later launches.
    EXPECT_TRUE(store->SharedState()->pending.empty());
}

TEST_F(PurchaseLayerTest, APurchaseKilledBeforeItsGrantWasSavedIsDeliveredAtLaunch) {
    // Nothing in the save knows this order, unlike the repeated one in the test above, so it
    // counts as new and is paid.
    store->SharedState()->pending.push_back({"com.zep.game.coin1", "scripted-9"});
    KillAndRestart();
    EXPECT_EQ(Coins(), 500);  // nobody asked at launch: credited at once
    EXPECT_EQ(run->iap->PurchaseLocation(), "launch");
}

// Restored products pass through the same granting code as a fresh purchase, which is why owning
// the product again also removes the adverts. The location reads "restore" because no screen made
// a request.
TEST_F(PurchaseLayerTest, RestoreBringsOwnedProductsBackThroughTheSuccessPath) {
    store->SharedState()->owned.push_back({"com.zep.game.removeads", "scripted-5"});
    EXPECT_TRUE(run->iap->RestorePurchase());
    run->Settle();
    EXPECT_TRUE(run->ads->IsAdsRemoved());
    EXPECT_EQ(run->iap->PurchaseLocation(), "restore");
    EXPECT_EQ(store->RestoreCount(), 1);
    EXPECT_TRUE(run->iap->IsBoughtPackage("com.zep.game.removeads"));
}

// --- rewards ------------------------------------------------------------------------------------

TEST_F(PurchaseLayerTest, RewardTable) {
    struct Case {
        const char* name;
        BoosterType booster;  // None: no booster changes
    } cases[] = {{"Bomb", BoosterType::Bomb},       {"Rainbow", BoosterType::Rainbow}, {"Thunder", BoosterType::Thunder},
                 {"Laser", BoosterType::Laser},     {"Coin", BoosterType::None},       {"Gems", BoosterType::None}};
    for (const auto& c : cases) {
        // The rows share one run and its totals add up, so amounts are compared with those just
        // before the call, not with fixed numbers.
        const int coins = Coins();
        const int before = c.booster == BoosterType::None ? 0 : Boosters(c.booster);
        game::GameIAP::MyHandle(c.name, 3);
        if (c.booster != BoosterType::None) {
            EXPECT_EQ(Boosters(c.booster), before + 3) << c.name;
        }
        EXPECT_EQ(Coins(), coins) << c.name;  // coins come from the screen
    }
    // Checked before the RemoveAds call to show that none of the rewards above switches adverts
    // off as a side effect.
    EXPECT_FALSE(run->ads->IsAdsRemoved());
    game::GameIAP::MyHandle("RemoveAds", 1);
    EXPECT_TRUE(run->ads->IsAdsRemoved());
}

TEST_F(PurchaseLayerTest, OfferAdvertUnlocksOnlyForPacksWithAnEntry) {
    run->iap->UpdateIapConfigExt({{"Coin Pack 1", 3}, {"No Such Pack", 9}});
    ASSERT_NE(run->iap->GetIapConfigExt("Coin Pack 1"), nullptr);
    EXPECT_EQ(run->iap->GetIapConfigExt("Coin Pack 1")->Count, 3);
    // A known pack without an entry yields a record with a count of 0, whereas a name outside the
    // catalogue yields null even though an entry was sent for it.
    EXPECT_EQ(run->iap->GetIapConfigExt("Pop Bundle")->Count, 0);
    EXPECT_EQ(run->iap->GetIapConfigExt("No Such Pack"), nullptr);
    EXPECT_FALSE(game::GameIAP::IsIAPOfferAds("No Such Pack"));
}

}  // namespace
