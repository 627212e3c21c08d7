// A cloud backup reply read from any bytes: never a crash, and a snapshot passes the restore
// check only when every value it would write into the player's progress is in range.
#include "online/OnlineDataCache.h"
#include "online/OnlineManager.h"
#include "online/ServerRecords.h"
#include "state/GameDataConstants.h"

#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
    OnlineEventData event;
    ReadReply(text, event, "fuzz");
    cache.Add(eOnlineCacheType::HallOfFame, event);
    if (!cache.Get<OnlineEventData>(eOnlineCacheType::HallOfFame)) std::abort();
    game::OnlineDataCache::Now = nullptr;
    return 0;
}
