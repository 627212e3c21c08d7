#pragma once
// A headless main scene with what a purchase touches: the tuning, the player's progress, the
// advert and subscription records, the dispatcher and the game's purchase manager over a
// scripted store. A "kill" drops the scene without the quit save; a new run loads what is on disk.

#include "state/GameConfig.h"
#include "state/GameData.h"
#include "state/GameManager.h"
#include "framework/config/FrameworkGlobalConfig.h"
#include "framework/save/SaveGameManager.h"
#include "framework/singleton/MainThreadDispatcher.h"
#include "kits/store/ScriptedStore.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/purchases/GameIAP.h"
#include "monetisation/purchases/IAPCatalogue.h"
#include "monetisation/subscriptions/SubScriptionManager.h"

#include "tests/support/SaveTestEnvironment.h"

#include "engine/core/App.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace purchasetest {

inline game::PackageInfo Pack(std::string name, std::string id, std::vector<game::RewardInfo> rewards,
                              game::eProductType type = game::eProductType::Consumable, double price = 0.99,
                              std::string currency = "USD") {
    game::PackageInfo p;
    p.PackageName = std::move(name);
    p.PackageIdentifier = {id, id, id};
    p.Rewards = std::move(rewards);
    p.Type = type;
    p.Price = price;
    p.Currency = std::move(currency);
    return p;
}

// Coins, boosters, a variant of the coin pack, remove-ads and a weekly subscription.
inline std::vector<game::PackageInfo> SmallCatalogue() {
    using game::eProductType;
    return {Pack("Coin Pack 1", "com.zep.game.coin1", {{"Coin", 500}}),
            Pack("Pop Bundle", "com.zep.game.pop", {{"Coin", 2500}, {"Bomb", 2}, {"Thunder", 1}}, eProductType::Consumable, 4.99),
            Pack("Coin Pack 1 Off", "com.zep.game.coin1.off", {{"Coin", 500}}, eProductType::Consumable, 0.49),
            Pack("Remove Pop-up-Ads", "com.zep.game.removeads", {{"RemoveAds", 1}}, eProductType::NonConsumable, 2.99),
            Pack("SubScription Week", "com.zep.game.subweek", {{"Coin", 1000}, {"Thunder", 3}},
                 eProductType::Subscription, 4.99)};
}

class GameRun {
public:
    explicit GameRun(std::shared_ptr<kits::ScriptedStore> store) : store_(std::move(store)), app_(Options()) {
        game::IAPManager::StoreProvider = [s = store_] { return s; };
        game::GameManager::PauseAds = false;
        engine::Scene& scene = app_.GetScene();
        {
            engine::Scene::Batch batch(scene);
            scene.CreateObject("GameConfig")->AddComponent<game::GameConfig>();
            data = scene.CreateObject("GameData")->AddComponent<game::GameData>();
            ads = scene.CreateObject("AdsManager")->AddComponent<game::AdsManager>();
            sub = scene.CreateObject("SubScriptionManager")->AddComponent<game::SubScriptionManager>();
            scene.CreateObject("MainThreadDispatcher")->AddComponent<game::MainThreadDispatcher>();
            iap = scene.CreateObject("IAPManager")->AddComponent<game::GameIAP>();
        }
        data->RegisterSaveData();
        ads->RegisterSaveData();
        sub->RegisterSaveData();
        game::SaveGameManager::I().Load(true, true, true);
        Step();  // Start: the store is initialised
        Settle();
    }
    ~GameRun() {
        if (store_) store_->WaitIdle();
        game::IAPManager::StoreProvider = nullptr;
        game::MainThreadDispatcher::Clear();
    }

    static engine::AppOptions Options() {
        engine::AppOptions o;
        o.headless = true;
        return o;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app_.Step(1.0 / 60.0);
    }
    // Everything the store handed over has reached the main thread and run.
    void Settle() {
        for (int i = 0; i < 4; ++i) {
            store_->WaitIdle();
            Step();
        }
    }
    engine::App& App() { return app_; }

    game::GameData* data = nullptr;
    game::AdsManager* ads = nullptr;
    game::SubScriptionManager* sub = nullptr;
    game::GameIAP* iap = nullptr;

private:
    std::shared_ptr<kits::ScriptedStore> store_;
    engine::App app_;
};

class PurchaseFixture : public ::testing::Test {
protected:
    PurchaseFixture() : env() {
        game::FrameworkGlobalConfig::Current().IAPConfig.Data = SmallCatalogue();
        store = std::make_shared<kits::ScriptedStore>();
        run = std::make_unique<GameRun>(store);
    }
    ~PurchaseFixture() override {
        run.reset();
        game::FrameworkGlobalConfig::Current() = {};
        game::SubScriptionManager::EventOnUpdateUISubScription.Clear();
        game::SubScriptionManager::EventOnUpdatePopupSusscesSubScription.Clear();
        game::IAPManager::EventOnIAPPackRefreshed.Clear();
    }
    // Drops the run without any quit save (as a kill does) and starts a new one on the same disk
    // and the same phone store.
    void KillAndRestart() {
        auto state = store->SharedState();
        run.reset();
        env.Restart();
        store = std::make_shared<kits::ScriptedStore>(state);
        run = std::make_unique<GameRun>(store);
    }
    int Boosters(game::BoosterType type) const {
        const game::BoosterDataSave* b = run->data->GetBoosterDataSave(type);
        return b ? b->Amount : -1;
    }
    int Coins() const { return run->data->Data.Coin; }

    testsupport::SaveTestEnvironment env;
    std::shared_ptr<kits::ScriptedStore> store;
    std::unique_ptr<GameRun> run;
};

}  // namespace purchasetest
