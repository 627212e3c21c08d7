#pragma once
// The game-server client's saved state, "OnlineDataSave": the device progress snapshot, the last
// cloud data hash, the season event and gifts, the team and the block list. The server calls,
// country look-up and cloud backup build on this manager.

#include "framework/save/ISaveData.h"
#include "framework/singleton/Singleton.h"
#include "online/ServerRecords.h"

#include "engine/core/Event.h"
#include "engine/io/JsonRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class OnlineManager : public ManualSingletonMono<OnlineManager>, public ISaveData {
public:
    static constexpr const char* kSaveKey = "OnlineDataSave";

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
