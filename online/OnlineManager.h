#pragma once
// The game-server client's saved state, "OnlineDataSave": the device progress snapshot, the last
// cloud data hash, the season event and gifts, the team and the block list. The server calls,
// country look-up and cloud backup build on this manager.

#include "framework/save/ISaveData.h"
#include "framework/singleton/Singleton.h"
#include "online/ServerRecords.h"

#include "engine/core/Event.h"
#include "engine/io/JsonRecord.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class OnlineManager : public ManualSingletonMono<OnlineManager>, public ISaveData {
public:
    static constexpr const char* kSaveKey = "OnlineDataSave";
    // The setting that holds the game server's base URL.
    static constexpr const char* kGameUrlSetting = "server_url";
    static constexpr const char* GET_PROFILE_API = "/api/user";
    static constexpr const char* POST_PROFILE_API = "/api/user/postUser";
    // Every game-server call: two immediate retries, 5 s per attempt.
    static inline int RetryCount = 2;
    static inline int TimeoutSeconds = 5;

    struct OnlineDataSave {
        Vorn_Server::ProfileFullInfo ProfileGame;
        std::string ProfileHash;
        Vorn_Server::OnlineEventInfo EventRanking;
        bool IsShowNotifyRanking = true;
        std::vector<Vorn_Server::OnlineGiftInfo> GiftRankings;
        std::vector<std::string> DeleteGiftIds;
        std::string TeamID;
        std::string TeamName;
        bool IsAdminTeam = false;
        Vorn_Server::eLeagueType CurrentLeague = Vorn_Server::eLeagueType::Bronze;
        std::vector<std::string> BlockList;
    };

    static inline engine::Event<> EventOnConflictData;

    // --- save data ---
    // Nothing before the load step, which the save system writes as "".
    std::optional<std::string> GetData() override;
    // Builds the record (a new one for "") and always marks it changed, so the first save after
    // start-up rewrites the whole file.
    void SetData(const std::string& data) override;
    void OnAllDataLoaded() override {}
    void RegisterSaveData() override;
    bool DataChanged() const override { return dataChanged_; }
    void SetDataChanged(bool changed) override { dataChanged_ = changed; }

    // The game server's base URL (the setting) followed by the path with its arguments
    // percent-encoded.
    static std::string GetBubbleURL(std::string_view pathTemplate, std::initializer_list<std::string_view> args = {});

    // The data hash of the last cloud backup this device knows; "" when none.
    std::string ProfileHash() const { return mData ? mData->ProfileHash : std::string(); }
    bool IsUserIdEmpty() const { return !mData || mData->ProfileGame.userid.empty(); }

    // Asks the game server for the player's profile: its user id is kept (saved at once) and the
    // known data hash is forgotten.
    void GetProfile(std::function<void()> callback = {});
    // Sends the snapshot's name, avatar, country, stars and level; the callback runs when the
    // server took it (or is not ready).
    void PostProfile(std::function<void()> callback = {});

    // The cloud backup and the season gifts come with their own build step; until then these
    // do nothing (a guest account never sends them anyway).
    void GetProfileBackup() {}
    void UpdateGiftData() {}
    void OverrideCloudToGameData() {}
    void PostResolveRestore(std::function<void()>) {}
    void PostProfileBackup(std::function<void()>) {}

    // The player's team name; "" when in no team.
    std::string TeamName() const { return mData ? mData->TeamName : std::string(); }
    const std::optional<OnlineDataSave>& Record() const { return mData; }

protected:
    std::optional<OnlineDataSave> mData;
    bool dataChanged_ = false;
};

ZEP_RECORD(OnlineManager::OnlineDataSave, ProfileGame, ProfileHash, EventRanking, IsShowNotifyRanking, GiftRankings,
           DeleteGiftIds, TeamID, TeamName, IsAdminTeam, CurrentLeague, BlockList)

}  // namespace game
