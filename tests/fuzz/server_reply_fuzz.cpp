// Every reply record of the game's servers read from any bytes: never a crash or a throw, and
// whatever was read writes back to text that reads back to the same record.
#include "online/ServerRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace game::Vorn_Server;

// Reads the text into a fresh record, writes it out, reads that back and writes it again. The two
// written texts are compared, not the records, so the record types need no equality operator, and
// whatever the first reading dropped from the input does not matter. The outcome of ReadReply is
// not looked at: a record left by a refused reply has to survive the round trip too. The record is
// returned so that the caller can run its queries on it.
template <typename T>
T ReadAndCheck(std::string_view text) {
    T record;
    ReadReply(text, record, "fuzz");
    const std::string written = engine::ToJson(record);
    T again;
    if (!engine::FromJson(written, again) || engine::ToJson(again) != written) std::abort();
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);

    // The envelope's content decides nothing here: each record type below gets the same whole
    // input.
    const auto envelope = ReadAndCheck<ServerResponseData>(text);
    (void)envelope.IsHashNotMatch();
    ReadAndCheck<ProfileAuthenData>(text);
    ReadAndCheck<NonceData>(text);
    ReadAndCheck<ProfileData>(text);
    ReadAndCheck<ProfileFullData>(text);
    ReadAndCheck<ProfileBackupResponseData>(text);
    (void)ReadAndCheck<CountryInfo>(text).IsSuccess();
    const auto players = ReadAndCheck<RankingPlayerData>(text);
    (void)players.GetStartDateFormat();
    (void)ReadAndCheck<RankingTeamData>(text).GetStartDate();
    for (const auto& season : ReadAndCheck<OnlineHallOfFameData>(text).data) (void)season.GetStartDateFormat();
    (void)ReadAndCheck<OnlineEventData>(text).data.eventInfo.IsValidAt(0);
    const auto gifts = ReadAndCheck<OnlineGiftData>(text);
    const auto sorted = gifts.GetSortList();
    // Sorting may reorder gifts but neither lose nor duplicate one.
    if (sorted.size() != gifts.data.size()) std::abort();
    // Source types must never rise along the list: 3, 3, 1 passes and 1, 3 aborts. Starting at 1
    // leaves empty and single-item lists without a comparison.
    for (std::size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i - 1].sourceType < sorted[i].sourceType) std::abort();
    for (const auto& gift : gifts.data) {
        (void)gift.GetRank();
        (void)gift.GetStartTime();
        (void)gift.GetStartTimeFormat();
        for (const auto& item : gift.items) (void)item.GetRewardInfo();
    }
    ReadAndCheck<TeamIdData>(text);
    (void)ReadAndCheck<TeamFullInfoData>(text).data.IsAdminTeam("u");
    ReadAndCheck<TeamFindData>(text);
    return 0;
}
