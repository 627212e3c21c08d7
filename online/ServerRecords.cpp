/*
 * Turns the loosely typed fields of server replies into values the game can use, and builds the
 * request addresses. Names and statuses are compared in lower case, and numbers sent as text must
 * be readable in full. Input that is missing or unreadable gives a neutral result, such as rank 0,
 * the minimum date or an empty string, instead of an error. The gift getters search the gift's
 * name and value pairs on each call and cache nothing.
 */
#include "online/ServerRecords.h"

#include "state/GlobalInfo.h"

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/net/Md5.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace game::Vorn_Server {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The whole text must be one number that fits the type: "12" is read, while "", "12a", " 5" and
// "+5" are refused. On failure, out keeps its old value.
template <typename Int>
bool ReadInteger(std::string_view text, Int& out) {
    Int value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return false;
    out = value;
    return true;
}

// Only the entry's name is lowered, so the caller must pass a lower-case name. The first match
// wins, and the pointer is valid only as long as the vector is unchanged.
const OnlineGiftPlusInfo* FindInfo(const std::vector<OnlineGiftPlusInfo>& info, std::string_view name) {
    for (const auto& entry : info)
        if (Lower(entry.name) == name) return &entry;
    return nullptr;
}

}  // namespace

bool ServerResponseData::IsHashNotMatch() const {
    // The status alone is not enough: the message must also contain "hash", in any letter case.
    return statusCode == 5 && Lower(message).find("hash") != std::string::npos;
}

void ServerResponseData::ShowErrorMessage(std::string_view) const {}

// The token comes first and the nonce follows with no separator; another order or a separator
// would change the digest.
std::string ProfileAuthenUserInfo::GetSignature() const { return engine::Md5Hex(token + nonce); }

void ProfileFullInfo::SetDefaultCountry() { countryCode = std::string(GlobalInfo::CountryCode(engine::Device::Language())); }

bool CountryInfo::IsSuccess() const { return Lower(status) == "success"; }

std::string FormatMonthYear(const DateTime& date) {
    static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Keeps the table index below within 0 to 11.
    const int month = std::clamp(date.Month(), 1, 12);
    // March 2024 reads "2024年3月" in Japanese and "Mar 2024" in every other language.
    if (GlobalInfo::CurrentLanguage() == GlobalInfo::Japanese)
        return std::to_string(date.Year()) + "年" + std::to_string(month) + "月";
    return std::string(kMonths[static_cast<std::size_t>(month - 1)]) + " " + std::to_string(date.Year());
}

DateTime StartDateOf(std::string_view dateTimeText) {
    if (dateTimeText.empty()) return DateTime::MinValue();
    return DateTime::Parse(dateTimeText).value_or(DateTime::MinValue());
}

// Unlike StartDateOf, which falls back to the minimum date, this gives "" for a missing or
// unreadable date, so no label for year 1 is produced.
std::string StartDateFormatOf(std::string_view dateTimeText) {
    if (dateTimeText.empty()) return {};
    auto date = DateTime::Parse(dateTimeText);
    return date ? FormatMonthYear(*date) : std::string();
}

bool OnlineEventInfo::IsValid() const { return IsValidAt(engine::WallClock::Current().UtcNowSeconds()); }

bool OnlineEventInfo::IsStart() const { return Lower(status) == "started"; }

RankingRewardInfo OnlineGiftItemInfo::GetRewardInfo() const {
    RankingRewardInfo reward;
    reward.Amount = count;
    // An id outside 1 to 4 becomes coins, with the count as the amount.
    switch (itemId) {
        case 1: reward.Type = eRankingRewardType::Bomb; break;
        case 2: reward.Type = eRankingRewardType::Laser; break;
        case 3: reward.Type = eRankingRewardType::Rainbow; break;
        case 4: reward.Type = eRankingRewardType::Thunder; break;
        default: reward.Type = eRankingRewardType::Coin; break;
    }
    return reward;
}

eOnlineGiftType OnlineGiftInfo::GetGiftType() const {
    // The range is checked before the cast, so a source type such as 0 or 4 gives None and not an
    // unnamed enum value.
    return sourceType >= 1 && sourceType <= 3 ? static_cast<eOnlineGiftType>(sourceType) : eOnlineGiftType::None;
}

int OnlineGiftInfo::GetRank() const {
    const OnlineGiftPlusInfo* entry = FindInfo(info, "rank");
    int rank = 0;
    if (entry && ReadInteger(entry->value, rank)) return rank;
    return 0;
}

DateTime OnlineGiftInfo::GetStartTime() const {
    const OnlineGiftPlusInfo* entry = FindInfo(info, "starttime");
    std::int64_t seconds = 0;
    // Beyond these the date-time has no value (year 1 to 9999).
    constexpr std::int64_t kMin = -62'135'596'800, kMax = 253'402'300'799;
    // The range is tested before the conversion, so a number outside the supported years gives the
    // minimum date.
    if (!entry || !ReadInteger(entry->value, seconds) || seconds < kMin || seconds > kMax) return DateTime::MinValue();
    return DateTime::FromUnixSeconds(seconds);
}

std::string OnlineGiftInfo::GetStartTimeFormat() const {
    const OnlineGiftPlusInfo* entry = FindInfo(info, "starttime");
    std::int64_t seconds = 0;
    // Tested here as well because GetStartTime answers a missing value with a date, which could
    // not be told apart from a real one.
    if (!entry || !ReadInteger(entry->value, seconds)) return {};
    return FormatMonthYear(GetStartTime());
}

std::vector<OnlineGiftInfo> OnlineGiftData::GetSortList() const {
    std::vector<OnlineGiftInfo> sorted = data;
    // Higher source types come first, and the stable sort keeps the server's order among equals:
    // 1, 3a, 2, 3b becomes 3a, 3b, 2, 1. The reply's own list is not changed.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const OnlineGiftInfo& a, const OnlineGiftInfo& b) { return a.sourceType > b.sourceType; });
    return sorted;
}

GiftBodyData::GiftBodyData(const std::vector<OnlineGiftInfo>& gifts) {
    giftIds.reserve(gifts.size());
    for (const auto& gift : gifts) giftIds.push_back(gift.giftId);
}

void TeamBodyData::RandomIcon() { icon = engine::Random::Stream("online.team").Range(0, kTeamIconCount); }

bool TeamFullInfo::IsAdminTeam(std::string_view userId) const {
    for (const auto& member : members)
        if (member.userid == userId) return member.IsAdmin();
    return false;
}

std::string EncodeQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // Works byte by byte, so "a b" becomes "a%20b" and a UTF-8 "é" becomes "%C3%A9". The unsigned
    // type keeps c >> 4 within 0 to 15 for bytes above 127.
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out += static_cast<char>(c);
        } else if (c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

std::string FormatUrl(std::string_view base, std::string_view pathTemplate, std::initializer_list<std::string_view> args) {
    std::string out(base);
    while (!out.empty() && out.back() == '/') out.pop_back();
    const std::vector<std::string_view> values(args);
    // Only the template is scanned, so braces inside an argument are never expanded.
    // "/x?e={0}&s={1}" with "a b" and "c" gives "/x?e=a%20b&s=c".
    for (std::size_t i = 0; i < pathTemplate.size(); ++i) {
        if (pathTemplate[i] == '{') {
            const std::size_t close = pathTemplate.find('}', i);
            std::size_t index = 0;
            if (close != std::string_view::npos && ReadInteger(pathTemplate.substr(i + 1, close - i - 1), index)) {
                // A placeholder whose index has no argument is dropped and leaves nothing in its
                // place.
                if (index < values.size()) out += EncodeQueryValue(values[index]);
                // Stops on the closing brace; the loop's own increment then steps past it.
                i = close;
                continue;
            }
        }
        // A brace that is never closed or does not hold a plain number is copied as ordinary text.
        out += pathTemplate[i];
    }
    return out;
}

}  // namespace game::Vorn_Server
