#pragma once
// The game-server client's saved state, "OnlineDataSave": the device progress snapshot, the last
// cloud data hash, the season event and gifts, the team and the block list. The server calls,
// country look-up and cloud backup build on this manager.

#include "framework/save/ISaveData.h"
#include "framework/singleton/Singleton.h"
#include "online/OnlineDataCache.h"
#include "online/ServerRecords.h"

#include "engine/core/Event.h"
#include "engine/io/JsonRecord.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace game {

class OnlineManager : public ManualSingletonMono<OnlineManager>, public ISaveData {
public:
    static constexpr const char* kSaveKey = "OnlineDataSave";
    // The setting that holds the game server's base URL.
    static constexpr const char* kGameUrlSetting = "server_url";
    // The setting that holds the country look-up's URL ("" leaves the system language's country).
    static constexpr const char* kCountryUrlSetting = "country_lookup_url";
    static constexpr const char* GET_PROFILE_API = "/api/user";
    static constexpr const char* POST_PROFILE_API = "/api/user/postUser";
    static constexpr const char* POST_SCORE_API = "/api/leaderboards/postScore";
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
    // server took it (or is not ready). A data-hash mismatch means another device moved the
    // cloud on: the home screen's conflict check is told, and the backup is downloaded afresh.
    void PostProfile(std::function<void()> callback = {});
    // After a won level: refreshes the snapshot's levels, resources and chests and posts the
    // totals with the stars the player now holds on that level; the callback as PostProfile's.
    void PostScore(int amountStar, std::function<void()> callback = {});
    // Whether the game-server setting names a server the transport may reach.
    static bool IsServerConfigured();

    // --- the country look-up ---
    // The country of the player's connection, from a geolocation service that answers
    // {"status": "success", "countryCode": "JP"} (the setting; no identity headers). A reply without a two-letter code, a failure or no service set falls
    // back to the system language's country. It travels with the next profile or backup call.
    void UpdateCountry();

    // --- the device snapshot ---
    // Rebuilds the snapshot from the player's progress: name and avatar, levels, resources and
    // chest progress.
    void UpdateProfile();
    void UpdateNameAvatar();
    void UpdateGameplayValue();
    void UpdateResourceValue();
    void UpdateAttributeValue();
    const Vorn_Server::ProfileFullInfo* DeviceData() const { return mData ? &mData->ProfileGame : nullptr; }
    bool IsPlayer(std::string_view userId) const { return mData && !userId.empty() && mData->ProfileGame.userid == userId; }

    // --- cloud backup (social-network accounts only) ---
    // A backup call does nothing at all (no request, no callback) for a guest account, while no
    // identity is signed in, or without a social-network session token.
    static constexpr const char* USER_DATA_API = "/userData";
    static constexpr const char* GET_USER_DATA_API = "/userData?accessToken={0}";
    static constexpr const char* RESOLVE_RESTORE_API = "/userData/resolveRestore";
    // Called with true when the server stored (or restored) the backup, false after an error
    // status or a transport failure.
    using SyncCallback = std::function<void(bool)>;

    // Downloads the backup. Only a successful reply is held; when its hash is not the one this
    // device knows, the snapshot is rebuilt and EventOnConflictData raised. No backup on the
    // server yet: the device is uploaded and EventOnSyncStatus tells how that went.
    void GetProfileBackup();
    void PostProfileBackup(SyncCallback callback);
    void PostResolveRestore(SyncCallback callback);
    void DeleteProfileBackup();
    // Writes the held cloud snapshot into the player's progress: only ever on the player's own
    // choice in the sync popup. A snapshot with a value no real progress can hold (a level past
    // the last, negative coins ...) is refused whole and logged; false then, and when none is held.
    bool OverrideCloudToGameData();
    // Why a cloud snapshot cannot be real progress (a level past the last, stars outside 0..3,
    // a negative amount); "" when it can.
    static std::string CheckCloudSnapshot(const Vorn_Server::ProfileFullInfo& cloud);
    // The cloud snapshot has the device's highest level and the same resources.
    bool IsDataCloudSameAsDevice() const;
    // The cloud holds more stars or a better score than the device on some level: uploading the
    // device over it without asking would throw them away.
    bool CloudHoldsBetterLevels() const;
    // The held cloud snapshot; null when none is held.
    const Vorn_Server::ProfileFullInfo* CloudData() const { return cloud_ ? &cloud_->userData : nullptr; }
    bool IsBackupReady() const;
    // A held download disagrees with the hash this device knows and the account can still sync.
    bool HasCloudConflict() const { return cloud_ && cloud_->dataHash != ProfileHash() && IsBackupReady(); }

    // --- leaderboards, hall of fame and the reply cache ---
    static constexpr const char* EVENT_LEADERBOARD_PLAYER_NAME = "leaderboard_bubble";
    static constexpr const char* EVENT_LEADERBOARD_TEAM_NAME = "leaderboard_bubbleteam";
    static constexpr const char* CURRENT_SEASON = "";
    static constexpr const char* LAST_SEASON = "lastSeason";
    static constexpr const char* GET_GLOBAL_RANKING_API = "/api/leaderboards/getGlobalRankings?eventName={0}&season={1}";
    static constexpr const char* GET_LOCAL_RANKING_API = "/api/leaderboards/getLocalRankings?eventName={0}";
    static constexpr const char* GET_HALL_OF_FAME_API = "/api/leaderboards/historyFrames";
    static constexpr const char* GET_EVENT_INFO_API = "/api/leaderboards/info?eventName={0}";
    static constexpr const char* GET_GIFT_API = "/api/user/gift";
    static constexpr const char* DELETE_GIFT_API = "/api/user/gift";
    static constexpr std::size_t kHallOfFameSeasons = 12;

    using RankingPlayerCallback = std::function<void(const Vorn_Server::RankingPlayerData*)>;
    using RankingTeamCallback = std::function<void(const Vorn_Server::RankingTeamData*)>;
    using HallOfFameCallback = std::function<void(const Vorn_Server::OnlineHallOfFameData*)>;

    // Cache reads hand back copies: a list that re-ranks its rows leaves the cached reply alone.
    std::optional<Vorn_Server::RankingPlayerData> GetRankingPlayerCache(bool isGlobal, bool isCurrentSeason) const;
    std::optional<Vorn_Server::RankingTeamData> GetRankingTeamCache(bool isCurrentSeason) const;
    std::optional<Vorn_Server::OnlineHallOfFameData> GetHallOfFameCache() const;
    // A success runs the callback with the reply, then stores it; any failure runs it once with
    // null and leaves the cache alone.
    void GetRankingPlayerOnline(bool isGlobal, bool isCurrentSeason, RankingPlayerCallback callback);
    void GetRankingTeamOnline(bool isCurrentSeason, RankingTeamCallback callback);
    // The newest season first, at most twelve.
    void GetHallOfFameOnline(HallOfFameCallback callback);
    // A hall-of-fame reply as the server lists it (oldest first) turned into the twelve newest.
    static void KeepNewestSeasons(Vorn_Server::OnlineHallOfFameData& reply);
    void ClearOnlineDataCache(std::initializer_list<Vorn_Server::eOnlineCacheType> keys = {}) { cache_.Clear(keys); }
    OnlineDataCache& Cache() { return cache_; }

    // --- the season event ---
    static inline engine::Event<bool> EventOnUpdateNotifyRanking;
    Vorn_Server::OnlineEventInfo EventRanking() const { return mData ? mData->EventRanking : Vorn_Server::OnlineEventInfo{}; }
    bool IsShowNotifyRanking() const { return mData && mData->IsShowNotifyRanking; }
    void SetIsShowNotifyRanking(bool value);
    void GetCurrentEvent(const std::string& eventName, std::function<void(const Vorn_Server::OnlineEventData&)> onSuccess,
                         std::function<void()> onFail);
    // The callback runs in both outcomes.
    void UpdateEventRanking(std::function<void()> callback = {});

    // --- season gifts ---
    const std::vector<Vorn_Server::OnlineGiftInfo>& GiftRankings() const;
    // Sends the queued deletions, fetches the list and keeps every claimed gift out of it; the
    // callback runs exactly once.
    void UpdateGiftData(std::function<void()> callback = {});
    void CheckDeleteGift();
    void CheckGiftRanking(const std::function<void()>& callback);
    // Removes every gift whose deletion is queued or was confirmed this run, keeping the order.
    static void DropClaimedGifts(std::vector<Vorn_Server::OnlineGiftInfo>& gifts, const std::vector<std::string>& queued,
                                 const std::unordered_set<std::string>& deleted);
    // The player took the gift's rewards: it leaves the list and its deletion is queued.
    void AddToDeleteGift(const std::string& giftId);

    // Stops every game-server request in flight (the home screen was hidden); none of their
    // callbacks runs.
    static void StopConnectServer();

    // The player's team name; "" when in no team.
    std::string TeamName() const { return mData ? mData->TeamName : std::string(); }
    const std::optional<OnlineDataSave>& Record() const { return mData; }

protected:
    void SaveNow();
    // The social-network session token when a backup call may go out.
    std::optional<std::string> BackupToken() const;
    void SendBackupWrite(const std::string& path, const std::string& body, SyncCallback callback);
    // The profile and score posts: same reply handling.
    void SendPlayerPost(const char* path, const std::string& body, std::function<void()> callback);
    void OnDataHashNotMatch();

    std::optional<OnlineDataSave> mData;
    bool dataChanged_ = false;
    // The cloud backup of the last successful download of this run.
    std::optional<Vorn_Server::ProfileFullInfos> cloud_;
    OnlineDataCache cache_;
    // Claimed gifts whose deletion the server confirmed this run: a list reply computed before
    // the deletion must not bring them back.
    std::unordered_set<std::string> deletedGiftIds_;
};

ZEP_RECORD(OnlineManager::OnlineDataSave, ProfileGame, ProfileHash, EventRanking, IsShowNotifyRanking, GiftRankings,
           DeleteGiftIds, TeamID, TeamName, IsAdminTeam, CurrentLeague, BlockList)

}  // namespace game
