// OnlineManager: leaderboards, the hall of fame, the season event and the season gifts.
#include "online/OnlineManager.h"
#include "online/UWRManager.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <memory>

namespace game {

using Vorn_Server::eOnlineCacheType;

namespace {

// The season flag only matters for the global board: a local request uses the one LocalRankPlayer
// slot whichever season is asked for. The cache read and the online fetch both take their key from
// here, which is what lets a stored reply be found again by the same two flags.
eOnlineCacheType PlayerKey(bool isGlobal, bool isCurrentSeason) {
    if (!isGlobal) return eOnlineCacheType::LocalRankPlayer;
    return isCurrentSeason ? eOnlineCacheType::GlobalRankCurrentPlayer : eOnlineCacheType::GlobalRankLastPlayer;
}

eOnlineCacheType TeamKey(bool isCurrentSeason) {
    return isCurrentSeason ? eOnlineCacheType::RankCurrentTeam : eOnlineCacheType::RankLastTeam;
}

// Fetches one reply record; a success goes to onReply, every failure (error status, garbled
// reply, transport failure) to onFail, exactly one of them once.
template <class T>
void FetchRecord(const std::string& url, std::string_view path, std::function<void(T&)> onReply, std::function<void()> onFail) {
    // Two lambdas need the failure handler, one for a bad reply and one for a transport failure,
    // so they share a single function object instead of each holding a copy.
    auto fail = std::make_shared<std::function<void()>>(std::move(onFail));
    // The reply arrives after this call may have returned, so the lambda owns a string copy of the
    // path; the view passed in could be dangling by then.
    UWRManager::I()->GetJsonData(
        url,
        [path = std::string(path), onReply = std::move(onReply), fail](const std::string& text) {
            T reply;
            if (!Vorn_Server::ReadReply(text, reply, path)) {
                if (*fail) (*fail)();
                return;
            }
            // A reply can parse well and still carry an error status. That counts as a failure
            // too, so onReply only ever sees successful records.
            if (!reply.IsSuccess()) {
                reply.ShowErrorMessage(path);
                if (*fail) (*fail)();
                return;
            }
            // onReply is called without an emptiness test, so callers must pass a real function.
            // It receives a mutable reference, which lets the hall of fame trim the reply in place
            // before storing it.
            onReply(reply);
        },
        [fail] {
            if (*fail) (*fail)();
        },
        true, OnlineManager::RetryCount, OnlineManager::TimeoutSeconds);
}

}  // namespace

// --- leaderboards ---------------------------------------------------------------------------------

std::optional<Vorn_Server::RankingPlayerData> OnlineManager::GetRankingPlayerCache(bool isGlobal, bool isCurrentSeason) const {
    // The type read here must be the one GetRankingPlayerOnline stores under the same key.
    return cache_.Get<Vorn_Server::RankingPlayerData>(PlayerKey(isGlobal, isCurrentSeason));
}

std::optional<Vorn_Server::RankingTeamData> OnlineManager::GetRankingTeamCache(bool isCurrentSeason) const {
    return cache_.Get<Vorn_Server::RankingTeamData>(TeamKey(isCurrentSeason));
}

std::optional<Vorn_Server::OnlineHallOfFameData> OnlineManager::GetHallOfFameCache() const {
    return cache_.Get<Vorn_Server::OnlineHallOfFameData>(eOnlineCacheType::HallOfFame);
}

void OnlineManager::GetRankingPlayerOnline(bool isGlobal, bool isCurrentSeason, RankingPlayerCallback callback) {
    // Only the global address takes a season. For a global request about the last season, the
    // query becomes eventName=leaderboard_bubble&season=lastSeason; a local request fills in the
    // event name alone.
    const std::string url = isGlobal ? GetBubbleURL(GET_GLOBAL_RANKING_API, {EVENT_LEADERBOARD_PLAYER_NAME,
                                                                             isCurrentSeason ? CURRENT_SEASON : LAST_SEASON})
                                     : GetBubbleURL(GET_LOCAL_RANKING_API, {EVENT_LEADERBOARD_PLAYER_NAME});
    // The key is fixed now and captured by value, so overlapping requests each store their reply
    // in the slot they were made for.
    const eOnlineCacheType key = PlayerKey(isGlobal, isCurrentSeason);
    auto shared = std::make_shared<RankingPlayerCallback>(std::move(callback));
    FetchRecord<Vorn_Server::RankingPlayerData>(
        url, isGlobal ? "/api/leaderboards/getGlobalRankings" : "/api/leaderboards/getLocalRankings",
        [this, key, shared](Vorn_Server::RankingPlayerData& reply) {
            // The pointer refers to a record local to the reply handler, so the callback must copy
            // whatever it wants to keep. As the cache is written afterwards, a cache read made
            // inside the callback does not see this reply yet.
            if (*shared) (*shared)(&reply);
            cache_.Add(key, reply);
        },
        [shared] {
            if (*shared) (*shared)(nullptr);
        });
}

void OnlineManager::GetRankingTeamOnline(bool isCurrentSeason, RankingTeamCallback callback) {
    // Teams use the global address for both seasons; only the season argument and the cache slot
    // differ.
    const std::string url =
        GetBubbleURL(GET_GLOBAL_RANKING_API, {EVENT_LEADERBOARD_TEAM_NAME, isCurrentSeason ? CURRENT_SEASON : LAST_SEASON});
    const eOnlineCacheType key = TeamKey(isCurrentSeason);
    auto shared = std::make_shared<RankingTeamCallback>(std::move(callback));
    FetchRecord<Vorn_Server::RankingTeamData>(
        url, "/api/leaderboards/getGlobalRankings",
        [this, key, shared](Vorn_Server::RankingTeamData& reply) {
            if (*shared) (*shared)(&reply);
            cache_.Add(key, reply);
        },
        [shared] {
            if (*shared) (*shared)(nullptr);
        });
}

void OnlineManager::GetHallOfFameOnline(HallOfFameCallback callback) {
    auto shared = std::make_shared<HallOfFameCallback>(std::move(callback));
    FetchRecord<Vorn_Server::OnlineHallOfFameData>(
        GetBubbleURL(GET_HALL_OF_FAME_API), GET_HALL_OF_FAME_API,
        [this, shared](Vorn_Server::OnlineHallOfFameData& reply) {
            // Trimming comes first so that the callback and the cache get the same list, newest
            // season first.
            KeepNewestSeasons(reply);
            if (*shared) (*shared)(&reply);
            cache_.Add(eOnlineCacheType::HallOfFame, reply);
        },
        [shared] {
            if (*shared) (*shared)(nullptr);
        });
}

// Reversing has to come before cutting. With 15 seasons S1 to S15, the reversed list is S15 to S1
// and the cut leaves S15 to S4; cutting first would keep the oldest twelve. Calling this twice on
// one reply would flip the order back, so it runs once per download.
void OnlineManager::KeepNewestSeasons(Vorn_Server::OnlineHallOfFameData& reply) {
    // The server lists the oldest season first.
    std::reverse(reply.data.begin(), reply.data.end());
    if (reply.data.size() > kHallOfFameSeasons) reply.data.resize(kHallOfFameSeasons);
}

// --- the season event -----------------------------------------------------------------------------

void OnlineManager::SetIsShowNotifyRanking(bool value) {
    if (!mData) return;
    mData->IsShowNotifyRanking = value;
    // Listeners are told on every call, even when the value did not change. The field is written
    // first, so a listener that reads IsShowNotifyRanking() gets the new value.
    EventOnUpdateNotifyRanking.Invoke(value);
    dataChanged_ = true;
}

void OnlineManager::GetCurrentEvent(const std::string& eventName, std::function<void(const Vorn_Server::OnlineEventData&)> onSuccess,
                                    std::function<void()> onFail) {
    FetchRecord<Vorn_Server::OnlineEventData>(
        GetBubbleURL(GET_EVENT_INFO_API, {eventName}), "/api/leaderboards/info",
        [onSuccess = std::move(onSuccess)](Vorn_Server::OnlineEventData& reply) {
            if (onSuccess) onSuccess(reply);
        },
        std::move(onFail));
}

void OnlineManager::UpdateEventRanking(std::function<void()> callback) {
    if (!mData) return;
    auto shared = std::make_shared<std::function<void()>>(std::move(callback));
    GetCurrentEvent(
        EVENT_LEADERBOARD_PLAYER_NAME,
        [this, shared](const Vorn_Server::OnlineEventData& reply) {
            // The old event is copied before the next line overwrites it, as the comparison below
            // needs both.
            const Vorn_Server::OnlineEventInfo before = mData->EventRanking.Clone();
            mData->EventRanking = reply.data.eventInfo;
            // The same event keeps the player's flag, so a notice already switched off (false)
            // stays off. A different event turns it back on. Listeners are notified in either
            // case.
            SetIsShowNotifyRanking(mData->EventRanking.IsSame(before) ? mData->IsShowNotifyRanking : true);
            if (*shared) (*shared)();
            dataChanged_ = true;
        },
        [this, shared] {
            // A failure does not keep the old event: it is reset to an empty one and the notice is
            // hidden. The next successful reply is then compared with that empty event.
            mData->EventRanking = Vorn_Server::OnlineEventInfo{};
            SetIsShowNotifyRanking(false);
            if (*shared) (*shared)();
            dataChanged_ = true;
        });
}

// --- season gifts ---------------------------------------------------------------------------------

const std::vector<Vorn_Server::OnlineGiftInfo>& OnlineManager::GiftRankings() const {
    // The function returns a reference, so the case without a record needs a list that outlives
    // the call. Otherwise the reference points into the record, and its elements are invalidated
    // when a reply replaces the list or a gift is removed.
    static const std::vector<Vorn_Server::OnlineGiftInfo> none;
    return mData ? mData->GiftRankings : none;
}

void OnlineManager::CheckDeleteGift() {
    if (!mData || mData->DeleteGiftIds.empty()) return;
    // The queue can grow while the request is in flight, so the ids sent are remembered
    // separately.
    std::vector<std::string> sent = mData->DeleteGiftIds;
    UWRManager::I()->DeleteJsonData(
        GetBubbleURL(DELETE_GIFT_API), engine::ToJson(Vorn_Server::GiftBodyData(sent)),
        [this, sent](const std::string& text) {
            Vorn_Server::ServerResponseData reply;
            // An unreadable or refused reply leaves the queue untouched, so the same ids go out
            // again with the next call.
            if (!Vorn_Server::ReadReply(text, reply, DELETE_GIFT_API)) return;
            if (!reply.IsSuccess()) {
                reply.ShowErrorMessage(DELETE_GIFT_API);
                return;
            }
            // Only the ids this request carried are confirmed; a claim made meanwhile stays queued.
            auto& queued = mData->DeleteGiftIds;
            // If a and b were sent and c was claimed meanwhile, the queue goes from a, b, c to
            // just c. The confirmed ids move to deletedGiftIds_, so they are still filtered out
            // after leaving the queue.
            for (const std::string& id : sent) {
                deletedGiftIds_.insert(id);
                queued.erase(std::remove(queued.begin(), queued.end(), id), queued.end());
            }
            CheckGiftRanking({});
            dataChanged_ = true;
        },
        {}, true, RetryCount, TimeoutSeconds);
}

void OnlineManager::DropClaimedGifts(std::vector<Vorn_Server::OnlineGiftInfo>& gifts, const std::vector<std::string>& queued,
                                     const std::unordered_set<std::string>& deleted) {
    // Both sources are needed: the queue is part of the saved record and covers deletions not yet
    // confirmed, while the set covers those confirmed in this run. With gifts g1, g2, g3, g2
    // queued and g1 deleted, only g3 remains.
    const auto gone = [&](const Vorn_Server::OnlineGiftInfo& gift) {
        return deleted.count(gift.giftId) != 0 || std::find(queued.begin(), queued.end(), gift.giftId) != queued.end();
    };
    gifts.erase(std::remove_if(gifts.begin(), gifts.end(), gone), gifts.end());
}

void OnlineManager::CheckGiftRanking(const std::function<void()>& callback) {
    if (mData) {
        DropClaimedGifts(mData->GiftRankings, mData->DeleteGiftIds, deletedGiftIds_);
        dataChanged_ = true;
    }
    if (callback) callback();
}

void OnlineManager::UpdateGiftData(std::function<void()> callback) {
    if (!mData) {
        if (callback) callback();
        return;
    }
    // The list request below does not wait for this deletion, so its reply may still contain gifts
    // already claimed. The filtering in finish removes them.
    CheckDeleteGift();
    auto shared = std::make_shared<std::function<void()>>(std::move(callback));
    // Both outcomes end here: the list is filtered first and the callback runs after, so the
    // callback never sees a claimed gift.
    auto finish = [this, shared] { CheckGiftRanking(*shared); };
    UWRManager::I()->GetJsonData(
        GetBubbleURL(GET_GIFT_API),
        [this, finish](const std::string& text) {
            Vorn_Server::OnlineGiftData reply;
            if (Vorn_Server::ReadReply(text, reply, GET_GIFT_API)) {
                if (reply.IsSuccess()) {
                    // The sorted reply replaces the whole stored list. After an error status or an
                    // unreadable reply the previous list stays and is merely filtered again.
                    mData->GiftRankings = reply.GetSortList();
                    dataChanged_ = true;
                } else {
                    reply.ShowErrorMessage(GET_GIFT_API);
                }
            }
            finish();
        },
        finish, true, RetryCount, TimeoutSeconds);
}

void OnlineManager::AddToDeleteGift(const std::string& giftId) {
    if (!mData) return;
    auto& gifts = mData->GiftRankings;
    const auto it = std::find_if(gifts.begin(), gifts.end(), [&](const auto& g) { return g.giftId == giftId; });
    // A gift that is not in the list is not queued, so a second call for the same id does nothing.
    if (it == gifts.end()) return;
    gifts.erase(it);
    auto& queued = mData->DeleteGiftIds;
    // Keeps each id in the queue once.
    if (std::find(queued.begin(), queued.end(), giftId) == queued.end()) queued.push_back(giftId);
    dataChanged_ = true;
}

}  // namespace game
