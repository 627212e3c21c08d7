// The save file from any bytes, as a start of the game reads it: decoded with the device
// identifier, its dictionary read, and the player's progress and the piggy bank given their
// records (with the damage checks, the backup fallback and the keeping of damaged copies).
// The input is the file's plain text; it is scrambled here as the game writes it, so the fuzzer
// works on JSON.

#include "framework/save/SaveGameManager.h"
#include "framework/utility/Utility.h"
#include "meta/piggybank/PiggyBankManager.h"
#include "state/GameConfig.h"
#include "state/GameData.h"
#include "tests/fuzz/FuzzSupport.h"

#include "engine/core/App.h"
#include "engine/device/Device.h"
#include "engine/io/DataFolder.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
constexpr const char* kDeviceId = "0123456789abcdef0123456789abcdef";

engine::AppOptions Headless() {
    engine::AppOptions o;
    o.headless = true;
    return o;
}

struct Game {
    engine::App app{Headless()};
    fs::path folder;
    game::GameData* data = nullptr;
    game::PiggyBankManager* piggy = nullptr;

    Game() {
        // In memory where there is such a folder: damaged copies are moved aside, which syncs.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        folder = base / ("zep-fuzz-save-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        engine::DataFolder::SetOverride(folder);
        engine::DeviceOverrides overrides;
        overrides.deviceId = kDeviceId;
        engine::Device::SetOverrides(overrides);
        app.GetScene().CreateObject("GameConfig")->AddComponent<game::GameConfig>();
        data = app.GetScene().CreateObject("GameData")->AddComponent<game::GameData>();
        piggy = app.GetScene().CreateObject("PiggyBank")->AddComponent<game::PiggyBankManager>();
    }
    ~Game() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    void Clear() {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::fuzz::QuietLog();
    static Game game;
    game.Clear();
    std::string bytes(zep::fuzz::Text(data, size));
    game::SaveGameManager::SimpleEncrypt(bytes, kDeviceId);
    std::ofstream(game.folder / game::SaveGameManager::MANDATORY_SAVE_NAME, std::ios::binary) << bytes;
    auto& save = game::SaveGameManager::I();
    save.Reset();
    game::Utility::ResetCaches();
    game.data->RegisterSaveData();
    game.piggy->RegisterSaveData();
    save.Load(true, false, true);
    return 0;
}
