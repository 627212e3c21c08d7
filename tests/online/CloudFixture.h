#pragma once
// A fixture for the cloud backup through the real boot: the development server in-process, a
// harness with its game and authentication server set to it, a scripted social-login kit, and
// what the sync and conflict events said.
#include "online/AuthenManager.h"
#include "online/OnlineManager.h"
#include "online/UWRManager.h"
#include "state/GameData.h"

#include "tests/support/GameHarness.h"
#include "tools/devserver/DevServer.h"

#include "kits/social/ScriptedSocialLogin.h"

#include "engine/core/Log.h"
#include "engine/io/JsonRecord.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace cloudtest {

using devserver::DevServer;
using devserver::Fault;
using devserver::FaultKind;
using game::AuthenManager;
using game::BoosterType;
using game::GameData;
using game::OnlineManager;
using game::Vorn_Server::eUserAuthenType;
using testsupport::GameHarness;

constexpr double kFrameSeconds = 0.05;
constexpr const char* kGetBackup = "GET /userData";
constexpr const char* kPostBackup = "POST /userData";
constexpr const char* kRestore = "POST /userData/resolveRestore";
constexpr const char* kDeleteBackup = "DELETE /userData";

// A harness whose game and authentication server are the development server, on the network,
// with coarse frames (the retries count game time) and a scripted social-login kit put in `kit`.
inline testsupport::GameHarnessOptions DevServerHarnessOptions(const DevServer& server, kits::ScriptedSocialLogin*& kit,
                                                               double frameSeconds) {
    testsupport::GameHarnessOptions o;
    o.settings = {{"server_url", server.BaseUrl()}, {"auth_server_url", server.BaseUrl()}};
    o.reachability = engine::NetworkReachability::ViaLocalArea;
    o.frameSeconds = frameSeconds;
    o.socialKit = [&kit]() -> std::unique_ptr<kits::SocialLogin> {
        auto made = std::make_unique<kits::ScriptedSocialLogin>();
        kit = made.get();
        return made;
    };
    return o;
}

class CloudFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start()) << server.Error();
        AuthenManager::EventOnSyncStatus.Add([this](bool ok) { syncStatus.push_back(ok); }, this);
        OnlineManager::EventOnConflictData.Add([this] { ++conflicts; }, this);
    }
    void TearDown() override {
        AuthenManager::EventOnSyncStatus.RemoveOwner(this);
        OnlineManager::EventOnConflictData.RemoveOwner(this);
        game.reset();
        server.Stop();
        OnlineManager::TimeoutSeconds = 5;
    }

    GameHarness& Game(const std::string& deviceId = "device-one") {
        if (!game) {
            testsupport::GameHarnessOptions o = DevServerHarnessOptions(server, kit, kFrameSeconds);
            o.deviceId = deviceId;
            o.settings.insert(o.settings.end(), extraSettings.begin(), extraSettings.end());
            game = std::make_unique<GameHarness>(o);
        }
        return *game;
    }
    AuthenManager* Authen() { return AuthenManager::I(); }
    OnlineManager* Online() { return OnlineManager::I(); }
    GameData* Data() { return GameData::I(); }

    // Frames with a moment between them for the loopback server to answer, until the condition
    // holds or that much wall time has passed.
    bool Run(const std::function<bool()>& done, double wallSeconds = 5) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done()) return true;
            Game().Step();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }
    // Lets every request in flight end.
    void Settle() {
        ASSERT_TRUE(Run([] { return game::UWRManager::I()->InFlightCount() == 0; }));
    }
    void BootSignedIn(const std::string& deviceId = "device-one") {
        // The start gate may wait for its geolocation reply before the main scene loads.
        if (!Game(deviceId).Boot()) {
            ASSERT_TRUE(Run([&] { return Game().Boot(); }));
        }
        ASSERT_TRUE(Run([&] { return AuthenManager::IsAuthened(eUserAuthenType::Guest) && !Online()->IsUserIdEmpty(); }));
        Settle();
    }
    // Links the social account and waits for the first download (and its upload) to end.
    void Link(const std::string& account) {
        kit->QueueLogin(kits::SocialAccessToken{server.IssueSocialToken(account), "social-" + account, 0, {"public_profile"}});
        Authen()->LoginFB();
        ASSERT_TRUE(Run([&] { return AuthenManager::IsAuthened(eUserAuthenType::Facebook) && Authen()->IsUserFacebook(); }));
        ASSERT_TRUE(Run([&] { return server.CountOf(kGetBackup) > 0; }));
        Settle();
    }
    std::string FbId() { return Authen()->Record()->ProfileFB.id; }
    std::string UserId() { return Online()->Record()->ProfileGame.userid; }

    // A device with `unlocked` levels open, each with 2 stars and a score, and 40 coins.
    void PlayLevels(int unlocked) {
        auto& levels = Data()->Data.Levels;
        for (int i = 0; i < unlocked; ++i) {
            levels[i].IsUnlocked = true;
            levels[i].Stars = i + 1 < unlocked ? 2 : 0;
            levels[i].Score = i + 1 < unlocked ? 1000 + i : 0;
            levels[i].IsFirstPlay = i + 1 == unlocked;
        }
        Data()->SetMaxLevelPlayed(unlocked - 1);
        Data()->SetCoin(40);
        Online()->UpdateProfile();
    }
    static nlohmann::json Snapshot(int levelMax, std::vector<int> levels, std::vector<int> scores, std::vector<int> res,
                                   std::vector<int> att) {
        return {{"userid", "u-elsewhere"}, {"username", "Cloudy"}, {"avatarId", 3}, {"avatarUrl", ""},
                {"countryCode", "jp"}, {"totalStar", 0}, {"levelMax", levelMax}, {"totalBestScore", 0},
                {"levels", levels}, {"bestScores", scores}, {"resInt", res}, {"attInt", att}};
    }
    // The parts of the player's record a cloud snapshot could change.
    std::string GameDataJson() {
        const nlohmann::json all = nlohmann::json::parse(*Data()->GetData());
        nlohmann::json progress;
        for (const char* key : {"Levels", "Coin", "MaxLevelPlayed", "Boosters", "LevelChest", "StarChest", "UserName", "CurrentAvatarID"})
            progress[key] = all[key];
        return progress.dump();
    }
    // Where the player's record differs from an earlier copy ("" when it does not).
    std::string ChangeSince(const std::string& before) {
        const std::string now = GameDataJson();
        if (now == before) return "";
        const auto at = std::mismatch(now.begin(), now.end(), before.begin(), before.end()).first - now.begin();
        const auto from = at < 60 ? 0 : at - 60;
        return "now ..." + now.substr(from, 120) + "... was ..." + before.substr(from, 120);
    }

    DevServer server;
    // More settings for the next harness.
    std::vector<std::pair<std::string, std::string>> extraSettings;
    std::unique_ptr<GameHarness> game;
    kits::ScriptedSocialLogin* kit = nullptr;
    std::vector<bool> syncStatus;
    int conflicts = 0;
};

}  // namespace cloudtest
