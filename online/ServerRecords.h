#pragma once
// The messages the game exchanges with its game server, its authentication server and the
// geolocation service. A field's name is its JSON key; records are written compactly in field
// order with every field present (never null) and read leniently: unknown keys are ignored,
// missing keys and values of the wrong type keep the defaults.
//
// Every reply of the two servers starts with the envelope ServerResponseData, whose statusCode
// tells success (0) or the kind of failure. The authentication server signals a refused login
// signature with statusCode 401 inside an HTTP 200 reply.

#include "framework/utility/DateTime.h"

#include "engine/io/JsonRecord.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace game::Vorn_Server {

enum class eServerStatusType : int {
    SUCCESS = 0,
    ERR_SYSTEM_ERROR = 1,
    ERR_INVALID_SESSION = 2,
    ERR_NOT_EXISTS = 3,
    ERR_INVALID_PARAM = 4,
    ERR_INVALID_SEQUENCE = 5,
    ERR_NOT_ENOUGH = 6,
    ERR_FULL_STORAGE = 7,
    ERR_LIMITED = 8,
    ERR_CONTINUE = 9,
    ERR_SERVER_NOT_READY = 10,
    ERR_ALREADY_EXISTS = 11,
    ERR_UNAUTHORIZED = 401,
};

enum class eLeagueType : int { Bronze = 0, Silver = 1, Gold = 2, Diamond = 3 };
enum class eUserAuthenType : int { Guest = 0, Facebook = 1 };
enum class eResourceType : int { Coin = 0, Bomb = 1, Rainbow = 2, Thunder = 3, Laser = 4 };
enum class eOnlineGiftType : int { None = 0, LocalPlayer = 1, GlobalPlayer = 2, GlobalTeam = 3 };
enum class eRankingRewardType : int { Coin = 0, Bomb = 1, Rainbow = 2, Thunder = 3, Laser = 4 };
enum class eOnlineCacheType : int {
    MyTeamInfo = 0,
    FindTeamInfo = 1,
    GlobalRankCurrentPlayer = 2,
    GlobalRankLastPlayer = 3,
    LocalRankPlayer = 4,
    RankCurrentTeam = 5,
    RankLastTeam = 6,
    HallOfFame = 7,
};

// --- envelope -----------------------------------------------------------------------------------

struct ServerAttributesInfo {
    std::string error;
};
ZEP_RECORD(ServerAttributesInfo, error)

struct ServerResponseData {
    int statusCode = 0;
    std::string message;
    std::string error;
    ServerAttributesInfo attributes;

    bool IsSuccess() const { return statusCode == 0; }
    bool IsNotExist() const { return statusCode == 3; }
    // The player's team is gone (the server reuses the invalid-parameter number for it).
    bool IsTeamNotFound() const { return statusCode == 4; }
    // The device's data hash is not the server's.
    bool IsHashNotMatch() const;
    bool IsServerNotReady() const { return statusCode == 10; }
    // A login signature was refused.
    bool IsUnauthorized() const { return statusCode == 401; }
    // Reply handlers hand over the statuses they do not handle; the player sees nothing of them.
    void ShowErrorMessage(std::string_view path) const;
};
#define ZEP_ENVELOPE_FIELDS_ statusCode, message, error, attributes
ZEP_RECORD(ServerResponseData, ZEP_ENVELOPE_FIELDS_)

// Reads a whole reply text into a reply record. False (with a log line) when the text is empty,
// not JSON or not an object: callers treat that like a failed request.
template <engine::JsonObjectType T>
bool ReadReply(std::string_view text, T& reply, std::string_view what) {
    if (text.empty()) {
        engine::Log::Warning("server reply to {} is empty", what);
        return false;
    }
    if (!engine::FromJson(text, reply)) {
        engine::Log::Warning("server reply to {} is not a JSON object", what);
        return false;
    }
    return true;
}

// --- authentication server ----------------------------------------------------------------------

struct AuthenBodyData {
    std::string id;
    std::string sig;
};
ZEP_RECORD(AuthenBodyData, id, sig)

// An identity on the authentication server, with its long-lived login token and current nonce.
struct ProfileAuthenUserInfo {
    std::string id;
    std::string usertype;
    std::string nonce;
    std::string token;
    std::string status;
    std::string updatedAt;
    std::string updatedBy;
    std::string createdAt;

    // Lower-case hex MD5 of token immediately followed by nonce.
    std::string GetSignature() const;
    AuthenBodyData GetAuthenBody() const { return {id, GetSignature()}; }
    void Clear() { *this = ProfileAuthenUserInfo{}; }
};
ZEP_RECORD(ProfileAuthenUserInfo, id, usertype, nonce, token, status, updatedAt, updatedBy, createdAt)

struct ProfileAuthenInfo {
    std::string accessToken;  // this identity's session token for this run
    ProfileAuthenUserInfo user;
};
ZEP_RECORD(ProfileAuthenInfo, accessToken, user)

struct ProfileAuthenData : ServerResponseData {
    ProfileAuthenInfo data;
};
ZEP_RECORD(ProfileAuthenData, ZEP_ENVELOPE_FIELDS_, data)

struct NonceData : ServerResponseData {
    std::string nonce;
};
ZEP_RECORD(NonceData, ZEP_ENVELOPE_FIELDS_, nonce)

struct AccessTokenData {
    std::string accessToken;
};
ZEP_RECORD(AccessTokenData, accessToken)

// --- profile, snapshot, backup and score ----------------------------------------------------------

struct ProfileInfo {
    std::string userid;
    std::string username;
    int avatarId = 0;
    std::string countryCode;
    int totalStar = 0;
    int levelMax = 0;
};
ZEP_RECORD(ProfileInfo, userid, username, avatarId, countryCode, totalStar, levelMax)

struct ProfileData : ServerResponseData {
    ProfileInfo userData;
    std::int64_t serverTime = 0;
};
ZEP_RECORD(ProfileData, ZEP_ENVELOPE_FIELDS_, userData, serverTime)

struct ProfileBodyData {
    std::string username;
    int avatarId = 0;
    std::string countryCode;
    int totalStar = 0;
    int levelMax = 0;
};
ZEP_RECORD(ProfileBodyData, username, avatarId, countryCode, totalStar, levelMax)

// The progress snapshot sent to the game server and kept as the device snapshot.
struct ProfileFullInfo {
    std::string userid;
    std::string username;
    int avatarId = 0;
    std::string avatarUrl;  // never set by the game
    std::string countryCode;
    int totalStar = 0;
    int levelMax = 0;  // 0-based index of the highest unlocked level
    int totalBestScore = 0;
    std::vector<int> levels;
    std::vector<int> bestScores;
    std::vector<int> resInt;  // coins, then the Bomb, Rainbow, Thunder and Laser stock
    std::vector<int> attInt;  // level-chest progress, star-chest progress

    // The country of the device's system language (English's when it has none).
    void SetDefaultCountry();
    ProfileBodyData ToProfileBody() const { return {username, avatarId, countryCode, totalStar, levelMax}; }
};
ZEP_RECORD(ProfileFullInfo, userid, username, avatarId, avatarUrl, countryCode, totalStar, levelMax, totalBestScore,
           levels, bestScores, resInt, attInt)

struct ProfileFullInfos {
    ProfileFullInfo userData;
    std::string dataHash;
};
ZEP_RECORD(ProfileFullInfos, userData, dataHash)

struct ProfileFullData : ServerResponseData {
    ProfileFullInfos data;
};
ZEP_RECORD(ProfileFullData, ZEP_ENVELOPE_FIELDS_, data)

struct ProfileFullBodyData {
    ProfileFullInfo data;
    std::string accessToken;
};
ZEP_RECORD(ProfileFullBodyData, data, accessToken)

struct ProfileBackupResponseInfo {
    std::string userid;
    std::string dataHash;
};
ZEP_RECORD(ProfileBackupResponseInfo, userid, dataHash)

struct ProfileBackupResponseData : ServerResponseData {
    ProfileBackupResponseInfo data;
};
ZEP_RECORD(ProfileBackupResponseData, ZEP_ENVELOPE_FIELDS_, data)

struct ResolveRestoreBodyData {
    std::string accessToken;
    int opt = 0;
    std::string userid;
    std::string dataHash;
};
ZEP_RECORD(ResolveRestoreBodyData, accessToken, opt, userid, dataHash)

struct ScoreBodyData {
    int totalStar = 0;
    int levelMax = 0;
    int amountStar = 0;
};
ZEP_RECORD(ScoreBodyData, totalStar, levelMax, amountStar)

// Reply of the geolocation service (no envelope).
struct CountryInfo {
    std::string status;
    std::string country;
    std::string countryCode;

    bool IsSuccess() const;
};
ZEP_RECORD(CountryInfo, status, country, countryCode)

// --- leaderboards, hall of fame, season event -----------------------------------------------------

struct RankingPlayerInfo {
    std::string userid;
    int rank = 0;
    std::string username;
    int avatarId = 0;
    std::string countryCode;
    int totalStar = 0;
    int levelMax = 0;
    std::string teamid;
    std::string teamName;
    int teamType = 0;  // 1 public, 2 private
    int teamIcon = 0;

    bool IsPlayerInPublicTeam() const { return teamType == 1; }
    bool IsPlayerInPrivateTeam() const { return teamType == 2; }
};
ZEP_RECORD(RankingPlayerInfo, userid, rank, username, avatarId, countryCode, totalStar, levelMax, teamid, teamName,
           teamType, teamIcon)

// The start of a season from its date-time text (the smallest date-time when empty or unreadable),
// and that date as "MMM yyyy" in the current language ("" when empty or unreadable).
DateTime StartDateOf(std::string_view dateTimeText);
std::string StartDateFormatOf(std::string_view dateTimeText);
// "MMM yyyy" in the current language: "Mar 2024", "2024年3月".
std::string FormatMonthYear(const DateTime& date);

struct RankingPlayerData : ServerResponseData {
    RankingPlayerInfo memberRanking;
    std::vector<RankingPlayerInfo> topRankings;
    std::string startDate;
    std::string endDate;

    DateTime GetStartDate() const { return StartDateOf(startDate); }
    std::string GetStartDateFormat() const { return StartDateFormatOf(startDate); }
    std::vector<RankingPlayerInfo> GetSmallListTopRankings() const { return topRankings; }
};
ZEP_RECORD(RankingPlayerData, ZEP_ENVELOPE_FIELDS_, memberRanking, topRankings, startDate, endDate)

struct RankingTeamInfo {
    std::string teamid;
    int rank = 0;
    std::string name;
    int icon = 0;
    int type = 0;  // 1 public, 2 private
    int chestLevel = 0;
    int score = 0;

    bool IsPublicTeam() const { return type == 1; }
    bool IsPrivateTeam() const { return type == 2; }
};
ZEP_RECORD(RankingTeamInfo, teamid, rank, name, icon, type, chestLevel, score)

struct RankingTeamData : ServerResponseData {
    RankingTeamInfo memberRanking;
    std::vector<RankingTeamInfo> topRankings;
    std::string startDate;
    std::string endDate;

    DateTime GetStartDate() const { return StartDateOf(startDate); }
    std::string GetStartDateFormat() const { return StartDateFormatOf(startDate); }
    std::vector<RankingTeamInfo> GetSmallListTopRankings() const { return topRankings; }
};
ZEP_RECORD(RankingTeamData, ZEP_ENVELOPE_FIELDS_, memberRanking, topRankings, startDate, endDate)

struct OnlineHallOfFameInfo {
    std::string startDate;
    std::string endDate;
    std::vector<RankingPlayerInfo> tops;

    DateTime GetStartDate() const { return StartDateOf(startDate); }
    std::string GetStartDateFormat() const { return StartDateFormatOf(startDate); }
};
ZEP_RECORD(OnlineHallOfFameInfo, startDate, endDate, tops)

struct OnlineHallOfFameData : ServerResponseData {
    std::vector<OnlineHallOfFameInfo> data;

    std::vector<OnlineHallOfFameInfo> GetSmallListData() const { return data; }
};
ZEP_RECORD(OnlineHallOfFameData, ZEP_ENVELOPE_FIELDS_, data)

// The season event.
struct OnlineEventInfo {
    std::string status;  // "started" while the season runs
    bool enable = false;
    std::string eventName;
    std::int64_t eventStartTime = 0;  // Unix seconds
    std::int64_t eventEndTime = 0;
    std::int64_t eventLockTime = 0;

    // A named event whose end is now or later (UTC seconds from the wall clock).
    bool IsValid() const;
    bool IsValidAt(std::int64_t nowUnixSeconds) const { return !eventName.empty() && eventEndTime >= nowUnixSeconds; }
    bool IsStart() const;
    std::int64_t GetEventLockTime(std::int64_t delaySeconds) const { return eventLockTime + delaySeconds; }
    std::int64_t GetEventEndTime(std::int64_t delaySeconds) const { return eventEndTime + delaySeconds; }
    OnlineEventInfo Clone() const { return *this; }
    // Same name and times; status and enable are not compared.
    bool IsSame(const OnlineEventInfo& other) const {
        return eventName == other.eventName && eventStartTime == other.eventStartTime &&
               eventEndTime == other.eventEndTime && eventLockTime == other.eventLockTime;
    }
};
ZEP_RECORD(OnlineEventInfo, status, enable, eventName, eventStartTime, eventEndTime, eventLockTime)

struct OnlineEventInfos {
    OnlineEventInfo eventInfo;
};
ZEP_RECORD(OnlineEventInfos, eventInfo)

struct OnlineEventData : ServerResponseData {
    OnlineEventInfos data;
};
ZEP_RECORD(OnlineEventData, ZEP_ENVELOPE_FIELDS_, data)

// --- season gifts ---------------------------------------------------------------------------------

struct RankingRewardInfo {
    eRankingRewardType Type = eRankingRewardType::Coin;
    int Amount = 0;
};

struct OnlineGiftItemInfo {
    int gameType = 0;
    int itemId = 0;
    int count = 0;

    // itemId 0 Coin, 1 Bomb, 2 Laser, 3 Rainbow, 4 Thunder; anything else Coin.
    RankingRewardInfo GetRewardInfo() const;
};
ZEP_RECORD(OnlineGiftItemInfo, gameType, itemId, count)

struct OnlineGiftPlusInfo {
    std::string name;   // "rank" or "starttime", any case
    std::string value;  // decimal integer text
};
ZEP_RECORD(OnlineGiftPlusInfo, name, value)

// One season gift waiting to be claimed.
struct OnlineGiftInfo {
    std::string giftId;
    int sourceType = 0;
    std::string content;
    std::int64_t expireTime = 0;
    std::vector<OnlineGiftItemInfo> items;
    std::vector<OnlineGiftPlusInfo> info;

    eOnlineGiftType GetGiftType() const;
    // The "rank" extra; 0 when missing or unreadable.
    int GetRank() const;
    // The "starttime" extra as a UTC date-time; the smallest date-time when missing or unreadable.
    DateTime GetStartTime() const;
    std::string GetStartTimeFormat() const;
};
ZEP_RECORD(OnlineGiftInfo, giftId, sourceType, content, expireTime, items, info)

struct OnlineGiftData : ServerResponseData {
    std::vector<OnlineGiftInfo> data;

    // Highest sourceType first; equal ones keep their order.
    std::vector<OnlineGiftInfo> GetSortList() const;
};
ZEP_RECORD(OnlineGiftData, ZEP_ENVELOPE_FIELDS_, data)

struct GiftBodyData {
    std::vector<std::string> giftIds;

    GiftBodyData() = default;
    explicit GiftBodyData(std::vector<std::string> ids) : giftIds(std::move(ids)) {}
    explicit GiftBodyData(const std::vector<OnlineGiftInfo>& gifts);
};
ZEP_RECORD(GiftBodyData, giftIds)

// --- teams ----------------------------------------------------------------------------------------

inline constexpr int kTeamIconCount = 28;

struct TeamBodyData {
    std::string name;
    int icon = 0;  // team flag 0 to 27
    std::string description;
    int type = 1;  // 1 public, 2 private
    int requiredLevel = 0;
    int requiredLeague = 0;

    void Clear() { *this = TeamBodyData{}; }
    void RandomIcon();
    void SetPublicTeam() { type = 1; }
    void SetPrivateTeam() { type = 2; }
    bool IsPublicTeam() const { return type == 1; }
    bool IsPrivateTeam() const { return type == 2; }
};
ZEP_RECORD(TeamBodyData, name, icon, description, type, requiredLevel, requiredLeague)

struct TeamIdInfo {
    std::string teamid;
};
ZEP_RECORD(TeamIdInfo, teamid)

struct TeamIdData : ServerResponseData {
    TeamIdInfo data;
};
ZEP_RECORD(TeamIdData, ZEP_ENVELOPE_FIELDS_, data)

struct UserIdInfo {
    std::string userid;
};
ZEP_RECORD(UserIdInfo, userid)

struct TeamMemberInfo {
    std::string userid;
    std::string username;
    int role = 0;  // 1 admin, 2 member
    int avatarId = 0;
    int helpScore = 0;
    int levelMax = 0;

    bool IsAdmin() const { return role == 1; }
    bool IsMember() const { return role == 2; }
};
ZEP_RECORD(TeamMemberInfo, userid, username, role, avatarId, helpScore, levelMax)

struct TeamFullInfo {
    std::string teamid;
    std::string name;
    int type = 0;
    int icon = 0;
    std::string description;
    int memberCount = 0;
    int requiredLevel = 0;
    int requiredLeague = 0;
    int levelChest = 0;
    int weeklyHelp = 0;
    int totalLevel = 0;
    std::vector<TeamMemberInfo> members;

    bool IsPublicTeam() const { return type == 1; }
    bool IsPrivateTeam() const { return type == 2; }
    // The first member with that id is an admin; false when nobody has it.
    bool IsAdminTeam(std::string_view userId) const;
    std::vector<TeamMemberInfo> GetSmallListMembers() const { return members; }
};
ZEP_RECORD(TeamFullInfo, teamid, name, type, icon, description, memberCount, requiredLevel, requiredLeague, levelChest,
           weeklyHelp, totalLevel, members)

struct TeamFullInfoData : ServerResponseData {
    TeamFullInfo data;
};
ZEP_RECORD(TeamFullInfoData, ZEP_ENVELOPE_FIELDS_, data)

struct TeamFindInfo {
    std::string teamid;
    std::string name;
    int type = 0;
    int icon = 0;
    int memberCount = 0;
    int levelChest = 0;
    int requiredLevel = 0;
    int requiredLeague = 0;

    bool IsPublicTeam() const { return type == 1; }
    bool IsPrivateTeam() const { return type == 2; }
};
ZEP_RECORD(TeamFindInfo, teamid, name, type, icon, memberCount, levelChest, requiredLevel, requiredLeague)

struct TeamFindData : ServerResponseData {
    std::vector<TeamFindInfo> data;
};
ZEP_RECORD(TeamFindData, ZEP_ENVELOPE_FIELDS_, data)

#undef ZEP_ENVELOPE_FIELDS_

// --- URLs -----------------------------------------------------------------------------------------

// A URL query value: ASCII letters, digits and "-_.~" stay, every other byte of the UTF-8 text
// becomes %XX (a space is %20).
std::string EncodeQueryValue(std::string_view value);
// base followed by the path template with {0}, {1} ... replaced by the encoded arguments in order.
std::string FormatUrl(std::string_view base, std::string_view pathTemplate,
                      std::initializer_list<std::string_view> args = {});

}  // namespace game::Vorn_Server
