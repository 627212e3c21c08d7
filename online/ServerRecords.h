#pragma once
// Records of the game server and the authentication server that the online save records hold.
// Field names are the wire and save keys.

#include "engine/io/JsonRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game::Vorn_Server {

enum class eLeagueType : int { Bronze = 0, Silver = 1, Gold = 2, Diamond = 3 };
enum class eUserAuthenType : int { Guest = 0, Facebook = 1 };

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

    void Clear() { *this = ProfileAuthenUserInfo{}; }
};
ZEP_RECORD(ProfileAuthenUserInfo, id, usertype, nonce, token, status, updatedAt, updatedBy, createdAt)

// The progress snapshot sent to the game server and kept as the device snapshot.
struct ProfileFullInfo {
    std::string userid;
    std::string username;
    int avatarId = 0;
    std::string avatarUrl;
    std::string countryCode;
    int totalStar = 0;
    int levelMax = 0;
    int totalBestScore = 0;
    std::vector<int> levels;
    std::vector<int> bestScores;
    std::vector<int> resInt;  // coins, then the Bomb, Rainbow, Thunder and Laser stock
    std::vector<int> attInt;  // level-chest progress, star-chest progress
};
ZEP_RECORD(ProfileFullInfo, userid, username, avatarId, avatarUrl, countryCode, totalStar, levelMax, totalBestScore,
           levels, bestScores, resInt, attInt)

// The season event.
struct OnlineEventInfo {
    std::string status;  // "started" while the season runs
    bool enable = false;
    std::string eventName;
    std::int64_t eventStartTime = 0;  // Unix seconds
    std::int64_t eventEndTime = 0;
    std::int64_t eventLockTime = 0;
};
ZEP_RECORD(OnlineEventInfo, status, enable, eventName, eventStartTime, eventEndTime, eventLockTime)

struct OnlineGiftItemInfo {
    int gameType = 0;
    int itemId = 0;
    int count = 0;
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
};
ZEP_RECORD(OnlineGiftInfo, giftId, sourceType, content, expireTime, items, info)

}  // namespace game::Vorn_Server
