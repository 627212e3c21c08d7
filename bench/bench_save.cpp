// One auto-save of a full player progress (10,000 level records, every owner registered): the
// records serialised, the file dictionary built and escaped, scrambled with the device
// identifier, the backup rotated and the file written through a synced temporary file.
// Goal: under a quarter of a 60 fps frame (4.17 ms).

#include "state/GameConfig.h"
#include "state/GameData.h"
#include "game/GameDataOwners.h"
#include "framework/save/SaveGameManager.h"
#include "framework/utility/Utility.h"
#include "meta/piggybank/PiggyBankManager.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/subscriptions/SubScriptionManager.h"
#include "online/AuthenManager.h"
#include "online/OnlineManager.h"
#include "services/evaluate/EvaluateUserManager.h"
#include "services/remoteconfig/GameRemoteConfig.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/io/DataFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct SaveWorld {
    SaveWorld() : app(Options()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zep-bench-save-XXXXXX").string();
        if (mkdtemp(tmpl.data())) folder = tmpl;
        engine::DataFolder::SetOverride(folder);
        engine::DeviceOverrides overrides;
        overrides.deviceId = "0123456789abcdef0123456789abcdef";
        engine::Device::SetOverrides(overrides);
        game::Utility::ResetCaches();
        game::SaveGameManager::I().Reset();
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);

        auto& scene = app.GetScene();
        {
            engine::Scene::Batch batch(scene);
            scene.CreateObject("GameConfig")->AddComponent<game::GameConfig>();
            scene.CreateObject("GameData")->AddComponent<game::GameData>();
            scene.CreateObject("Ads")->AddComponent<game::AdsManager>();
            scene.CreateObject("SubScription")->AddComponent<game::SubScriptionManager>();
            scene.CreateObject("PiggyBank")->AddComponent<game::PiggyBankManager>();
            scene.CreateObject("RemoteConfig")->AddComponent<game::GameRemoteConfig>();
            scene.CreateObject("EvaluateUser")->AddComponent<game::EvaluateUserManager>();
            scene.CreateObject("Online")->AddComponent<game::OnlineManager>();
            scene.CreateObject("Authen")->AddComponent<game::AuthenManager>();
        }
        game::RegisterSaveOwners();
        game::SaveGameManager::I().Load(true, true, true);

        // A long-time player: 3,000 levels won with stars and scores, some rewards taken.
        auto& data = *game::GameData::I();
        for (int i = 0; i < 3000; ++i) {
            data.UnlockNextLevel(i);
            data.UpdateLevelStar(i, 1 + i % 3);
            data.UpdateLevelScore(i, 12000 + i * 37);
            if (i % 8 == 3) data.SetLevelRewarded(i);
        }
        data.CoinEarn(123456, game::GameData::CoinReason::Iap);
        data.SetUserName("Zeppo Player");
        game::SaveGameManager::I().Save(true, true, true);
    }
    ~SaveWorld() {
        game::SaveGameManager::I().Reset();
        engine::Device::ClearOverrides();
        engine::DataFolder::SetOverride({});
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    }
    static engine::AppOptions Options() {
        engine::AppOptions o;
        o.headless = true;
        return o;
    }
    engine::App app;
    std::string folder;
};

void BM_AutoSaveFullProgress(benchmark::State& state) {
    SaveWorld world;
    auto& data = *game::GameData::I();
    std::size_t bytes = 0;
    // The synchronous save, as the pause, focus-loss and quit handlers make it: the frame waits
    // for the disk.
    for (auto _ : state) {
        data.CoinEarn(1, game::GameData::CoinReason::Daily);  // one change marks the record
        if (!game::SaveGameManager::I().Save(true, true, true)) state.SkipWithError("the save failed");
    }
    bytes = std::filesystem::file_size(std::filesystem::path(world.folder) / game::SaveGameManager::MANDATORY_SAVE_NAME);
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_AutoSaveFullProgress)->Unit(benchmark::kMillisecond);

// What the frame pays for the auto-save when the writer thread does the disk work: every record
// serialised, the file built, escaped and scrambled, and handed over.
void BM_AutoSaveFrameCost(benchmark::State& state) {
    SaveWorld world;
    auto& data = *game::GameData::I();
    auto& save = game::SaveGameManager::I();
    for (auto _ : state) {
        data.CoinEarn(1, game::GameData::CoinReason::Daily);
        if (!save.SaveInBackground(true, true, true)) state.SkipWithError("the save was not handed over");
        state.PauseTiming();
        save.Flush();  // the write itself is not the frame's
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AutoSaveFrameCost)->Unit(benchmark::kMillisecond);

// The same without the disk: serialising, building the dictionary and scrambling.
void BM_BuildScrambledSave(benchmark::State& state) {
    SaveWorld world;
    auto& data = *game::GameData::I();
    for (auto _ : state) {
        game::SaveGameManager::LoadGameDictionary dict;
        dict.Set("GameDataSave", *data.GetData());
        std::string plain = engine::ToJson(dict);
        game::SaveGameManager::SimpleEncrypt(plain, "0123456789abcdef0123456789abcdef");
        benchmark::DoNotOptimize(plain.data());
    }
}
BENCHMARK(BM_BuildScrambledSave)->Unit(benchmark::kMillisecond);

}  // namespace
