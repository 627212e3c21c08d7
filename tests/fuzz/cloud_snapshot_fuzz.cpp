// A cloud backup reply read from any bytes: never a crash, and a snapshot passes the restore
// check only when every value it would write into the player's progress is in range. The same
// bytes as leaderboard, hall-of-fame, event and gift replies: the cache hands back equal copies,
// the hall of fame keeps the twelve newest seasons, and no claimed gift survives the filter.
#include "online/OnlineDataCache.h"
#include "online/OnlineManager.h"
#include "online/ServerRecords.h"
#include "state/GameDataConstants.h"

#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>
#include <string_view>

namespace {

using namespace game::Vorn_Server;

void CheckSnapshot(const ProfileFullInfo& cloud) {
    if (!game::OnlineManager::CheckCloudSnapshot(cloud).empty()) return;
    if (cloud.levelMax < 0 || cloud.levelMax >= game::GameDataConstants::kLevelCount) std::abort();
    if (cloud.levels.size() > static_cast<std::size_t>(game::GameDataConstants::kLevelCount)) std::abort();
    for (int stars : cloud.levels)
        if (stars < 0 || stars > 3) std::abort();
    for (int score : cloud.bestScores)
        if (score < 0) std::abort();
    for (std::size_t i = 0; i < cloud.resInt.size() && i < 5; ++i)
        if (cloud.resInt[i] < 0) std::abort();
    for (int chest : cloud.attInt)
        if (chest < 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);

    ProfileFullData backup;
    if (ReadReply(text, backup, "fuzz")) CheckSnapshot(backup.data.userData);
    ProfileFullInfo bare;
    if (ReadReply(text, bare, "fuzz")) CheckSnapshot(bare);

    // Gift lists come out ordered by source, highest first, keeping the server's order otherwise.
    OnlineGiftData gifts;
    ReadReply(text, gifts, "fuzz");
    const auto sorted = gifts.GetSortList();
    if (sorted.size() != gifts.data.size()) std::abort();
    for (std::size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i - 1].sourceType < sorted[i].sourceType) std::abort();

    // Whatever a leaderboard or event reply holds, the cache hands back an equal copy.
    game::OnlineDataCache::Now = [] { return 0.0; };
    game::OnlineDataCache cache;
    RankingPlayerData board;
    ReadReply(text, board, "fuzz");
    cache.Add(eOnlineCacheType::GlobalRankCurrentPlayer, board);
    const auto read = cache.Get<RankingPlayerData>(eOnlineCacheType::GlobalRankCurrentPlayer);
    if (!read || engine::ToJson(*read) != engine::ToJson(board)) std::abort();
    RankingTeamData teams;
    ReadReply(text, teams, "fuzz");
    cache.Add(eOnlineCacheType::RankCurrentTeam, teams);
    const auto readTeams = cache.Get<RankingTeamData>(eOnlineCacheType::RankCurrentTeam);
    if (!readTeams || engine::ToJson(*readTeams) != engine::ToJson(teams)) std::abort();
    OnlineEventData event;
    ReadReply(text, event, "fuzz");
    cache.Add(eOnlineCacheType::HallOfFame, event);
    if (!cache.Get<OnlineEventData>(eOnlineCacheType::HallOfFame)) std::abort();
    // A record of another type under a key reads as absent, never as a wrong cast.
    if (cache.Get<RankingPlayerData>(eOnlineCacheType::HallOfFame)) std::abort();
    game::OnlineDataCache::Now = nullptr;

    // The hall of fame keeps the twelve newest seasons, newest first.
    OnlineHallOfFameData fame;
    ReadReply(text, fame, "fuzz");
    const auto listed = fame.data;
    game::OnlineManager::KeepNewestSeasons(fame);
    if (fame.data.size() != std::min(listed.size(), game::OnlineManager::kHallOfFameSeasons)) std::abort();
    for (std::size_t i = 0; i < fame.data.size(); ++i)
        if (engine::ToJson(fame.data[i]) != engine::ToJson(listed[listed.size() - 1 - i])) std::abort();

    // Claimed gifts never come back, whatever the list holds; the others keep their order.
    std::vector<std::string> queued;
    std::unordered_set<std::string> deleted;
    for (std::size_t i = 0; i < gifts.data.size(); ++i) {
        if (i % 3 == 0) queued.push_back(gifts.data[i].giftId);
        if (i % 3 == 1) deleted.insert(gifts.data[i].giftId);
    }
    auto kept = sorted;
    game::OnlineManager::DropClaimedGifts(kept, queued, deleted);
    auto claimed = [&](const std::string& id) {
        return deleted.count(id) != 0 || std::find(queued.begin(), queued.end(), id) != queued.end();
    };
    std::size_t next = 0;
    for (const auto& gift : sorted) {
        if (claimed(gift.giftId)) continue;
        if (next >= kept.size() || kept[next].giftId != gift.giftId) std::abort();
        ++next;
    }
    if (next != kept.size()) std::abort();
    return 0;
}
