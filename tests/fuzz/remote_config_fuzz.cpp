// A remote-configuration reply from any bytes, as the game takes it in: the shipped service
// fetches it (from a file, the same reading as an HTTP reply's body) and activates it, the game
// applies every key it knows, the attribution rules it carries are built and matched against
// events, and the game's queries run over the levels and counts they are asked for. Never a
// crash or undefined behaviour, and what the game stored writes back to a record that reads
// back the same.

#include "kits/remoteconfig/RemoteConfig.h"
#include "services/evaluate/EvaluateUserManager.h"
#include "services/remoteconfig/GameRemoteConfig.h"
#include "services/remoteconfig/RemoteConfigHooks.h"
#include "services/tracking/CustomRuleEvent.h"
#include "state/GameConfig.h"
#include "state/GameData.h"
#include "tests/fuzz/FuzzSupport.h"

#include "engine/audio/Haptics.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/device/Device.h"
#include "engine/io/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void Require(bool condition) {
    if (!condition) std::abort();
}

engine::AppOptions Headless() {
    engine::AppOptions o;
    o.headless = true;
    return o;
}

// Events the rules are matched against: the kinds of parameter the game's events carry.
std::vector<std::pair<std::string, game::TrackingParams>> Events() {
    std::vector<std::pair<std::string, game::TrackingParams>> events;
    game::TrackingParams level;
    level.Set("level", std::int32_t{12});
    level.Set("mode", std::string("Normal"));
    events.emplace_back("level_start", level);
    game::TrackingParams purchase;
    purchase.Set("value", 4.99);
    purchase.Set("pack", std::string("coin_pack_1"));
    purchase.Set("count", std::int64_t{-3});
    events.emplace_back("iap_purchase", purchase);
    events.emplace_back("FIRST_LAUNCH", game::TrackingParams{});
    return events;
}

struct Game {
    fs::path folder;
    fs::path reply;
    engine::App app{Headless()};
    game::GameData* data = nullptr;
    game::GameRemoteConfig* remote = nullptr;
    game::CustomRuleTable rules;
    std::vector<std::pair<std::string, game::TrackingParams>> events = Events();

    Game() {
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        folder = base / ("zep-fuzz-remote-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        reply = folder / "reply.json";
        engine::DataFolder::SetOverride(folder);
        engine::Haptics::SetEnabled(false);
        app.GetScene().CreateObject("GameConfig")->AddComponent<game::GameConfig>();
        data = app.GetScene().CreateObject("GameData")->AddComponent<game::GameData>();
        remote = app.GetScene().CreateObject("GameRemoteConfig")->AddComponent<game::GameRemoteConfig>();
        game::RemoteConfigHooks::IsTrackingAvailable = [] { return true; };
        game::RemoteConfigHooks::UpdateCustomRuleData = [this](const std::string& text) {
            if (auto table = game::BuildCustomRuleTable(text)) rules = std::move(*table);
        };
        game::RemoteConfigHooks::UpdateIapConfigExt = [](const std::map<std::string, int>& offers) {
            for (const auto& entry : offers) Require(!entry.first.empty());
        };
    }
    ~Game() {
        game::RemoteConfigHooks::Clear();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // The fetch and the activation, each finished within a few service updates.
    bool Receive(kits::RemoteConfig& service) {
        bool fetched = false, ok = false;
        service.FetchAsync([&](const kits::FetchInfo& info) {
            fetched = true;
            ok = info.lastFetchStatus == kits::LastFetchStatus::Success;
        });
        for (int i = 0; i < 4 && !fetched; ++i) service.Update();
        Require(fetched);
        if (!ok) return false;
        bool activated = false;
        service.ActivateAsync([&](bool) { activated = true; });
        for (int i = 0; i < 4 && !activated; ++i) service.Update();
        Require(activated);
        return true;
    }

    void Queries() {
        const game::GameRemoteConfig& r = *remote;
        for (int level : {-1, 0, 1, 20, 21, 500, 1000, 1001, 10000, INT_MAX}) {
            const int skip = r.GetSkipLevelNum(level);
            (void)game::GameConfig::GetLevelMappingIndex(level, skip);
            (void)r.GetAdsInterStep(level);
        }
        for (int streak : {0, 1, 7, INT_MAX}) {
            data->Data.StreakWin = streak;
            data->Data.StreakLose = streak;
            (void)r.GetMoveLeftPlus(data->MaxLevelPlayed());
            data->Data.StreakWin = 0;
            (void)r.GetMoveLeftPlus(data->MaxLevelPlayed());
        }
        for (int i : {INT_MIN, -1, 0, 1, 5, INT_MAX}) {
            (void)r.GetPopupBundleInMain(i);
            (void)r.GetOfferPrice(i);
            (void)r.GetOutOfMoveNumAds(i);
        }
        for (int max : {0, 50, INT_MAX - 1}) {
            data->Data.MaxLevelPlayed = max;
            (void)r.IsShowAdsBackToMain();
            (void)r.IsShowAdsInterrupt();
        }
        data->Data.MaxLevelPlayed = 0;
        (void)r.GetAdsInterStart();
        for (int kind = 0; kind <= 4; ++kind) r.UseVibration(kind);
        for (const auto& [name, params] : events) {
            auto hit = rules.find(name);
            if (hit == rules.end()) continue;
            for (const auto& rule : hit->second) {
                (void)rule.ProcessEvent(&params);
                (void)rule.ProcessEvent(nullptr);
            }
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::fuzz::QuietLog();
    static Game game;
    std::ofstream(game.reply, std::ios::binary | std::ios::trunc) << zep::fuzz::Text(data, size);

    game.rules.clear();
    game.remote->SetData("");
    game.remote->OnAllDataLoaded();
    auto service = std::make_shared<kits::RemoteConfig>("file://" + game.reply.string());
    game.remote->SetService(service);
    if (game.Receive(*service)) game.remote->UpdateGameParams();
    game.Queries();

    // What was stored survives a save and a load.
    if (auto stored = game.remote->GetData()) {
        game::GameRemoteConfig::SaveGameData again;
        Require(engine::FromJson(*stored, again));
        game.remote->SetData(*stored);
        game.remote->OnAllDataLoaded();
        game.Queries();
    }
    game.remote->SetService(nullptr);
    return 0;
}
