/*
 * Turns times, JSON values and random bytes into text, and keeps two kinds of small file in the
 * data folder. The event log and the stored identifier both cache their file in memory and compare
 * the folder's generation on each access, reading again when it has changed. Appending goes
 * through that check first, then trims the oldest lines and writes the whole log back.
 */
#include "kits/analytics/KitStorage.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"

#include <fmt/format.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <random>

namespace kits {

namespace {

// Days since 1970-01-01 to a proleptic Gregorian date.
void CivilFromDays(std::int64_t z, std::int64_t& year, unsigned& month, unsigned& day) {
    // Moves day 0 to 0000-03-01, so that years start in March and a leap day falls at the end. For
    // 1970-01-01, z becomes 719468, giving era 4, day 135080 of the era, year 369 of the era and
    // day 306 of that year; mp is then 10, which is January 1, and the year is 369 + 1600 + 1 =
    // 1970.
    z += 719468;
    // An era is 400 years, or 146097 days. The offset for negative z makes the division round
    // down, which keeps doe in 0..146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next calendar year.
    year = static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    // C++ division rounds toward zero. For -1 ms the quotient 0 becomes -1, leaving 86399999 ms of
    // the day: 1969-12-31T23:59:59.999Z.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

std::string UtcTimestamp(std::int64_t utcMs) {
    const std::int64_t days = FloorDiv(utcMs, 86'400'000);
    const std::int64_t msOfDay = utcMs - days * 86'400'000;
    std::int64_t year = 0;
    unsigned month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    const auto h = msOfDay / 3'600'000, m = (msOfDay / 60'000) % 60, s = (msOfDay / 1000) % 60, ms = msOfDay % 1000;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", year, month, day, h, m, s, ms);
}

std::string UtcTimestampNow() { return UtcTimestamp(engine::WallClock::Current().UtcNowMs()); }

std::string DumpJson(const nlohmann::ordered_json& value) {
    try {
        return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    } catch (const std::exception& e) {
        engine::Log::Error("a JSON value could not be written: {}", e.what());
        // Still valid JSON, so a log line built from it can be parsed.
        return "{}";
    }
}

std::string NewIdentifier() {
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        // Used only when OpenSSL can't deliver random bytes.
        std::random_device rd;
        for (auto& b : bytes) b = static_cast<unsigned char>(rd() & 0xFF);
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (unsigned char b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0F]);
    }
    return out;
}

bool IsIdentifier(std::string_view text) {
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// --- JsonLinesLog ------------------------------------------------------------------------------

JsonLinesLog::JsonLinesLog(std::filesystem::path relativePath, std::size_t maxLines)
    : path_(std::move(relativePath)), maxLines_(std::max<std::size_t>(maxLines, 1)) {}

void JsonLinesLog::Follow() {
    const std::uint64_t generation = engine::DataFolder::Generation();
    if (loaded_ && generation == generation_) return;
    // Set before the read, so a missing file counts as an empty log and isn't looked for again
    // until the generation changes.
    loaded_ = true;
    generation_ = generation;
    lines_.clear();
    const auto text = engine::DataFolder::ReadFile(path_);
    if (!text) return;
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        // A last line without a newline is kept; empty lines are dropped below.
        if (end == std::string::npos) end = text->size();
        if (end > start) lines_.emplace_back(text->substr(start, end - start));
        start = end + 1;
    }
    while (lines_.size() > maxLines_) lines_.pop_front();
}

bool JsonLinesLog::Append(std::string_view name, const nlohmann::ordered_json& params) {
    // Must come before the push: after a folder change it discards the old folder's lines, which
    // would otherwise be written into the new one.
    Follow();
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["time"] = UtcTimestampNow();
    line["name"] = std::string(name);
    line["params"] = params.is_object() ? params : nlohmann::ordered_json::object();
    // The compact dump escapes line breaks inside strings, so an entry stays on one line.
    lines_.push_back(DumpJson(line));
    while (lines_.size() > maxLines_) lines_.pop_front();

    std::string text;
    for (const auto& l : lines_) {
        text += l;
        text += '\n';
    }
    // After a failed write the line is still in lines_, so the next Append in the same folder
    // writes it too.
    return engine::DataFolder::AtomicWrite(path_, text);
}

const std::deque<std::string>& JsonLinesLog::Lines() {
    Follow();
    return lines_;
}

// --- StoredIdentifier --------------------------------------------------------------------------

StoredIdentifier::StoredIdentifier(std::filesystem::path relativePath) : path_(std::move(relativePath)) {}

// Returns a reference to the cached member, whose text changes when a later call finds another
// folder generation. Callers that need the old value must copy it.
const std::string& StoredIdentifier::Get() {
    const std::uint64_t generation = engine::DataFolder::Generation();
    if (!value_.empty() && generation == generation_) return value_;
    generation_ = generation;
    value_.clear();
    if (auto text = engine::DataFolder::ReadFile(path_)) {
        std::string trimmed = *text;
        // Removes the newline added on writing, which would fail the exact length check.
        while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r' || trimmed.back() == ' '))
            trimmed.pop_back();
        if (IsIdentifier(trimmed))
            value_ = trimmed;
        else
            engine::Log::Warning("the identifier file {} is unusable; making a new identifier", path_.string());
    }
    if (value_.empty()) {
        value_ = NewIdentifier();
        engine::DataFolder::AtomicWrite(path_, value_ + "\n");
    }
    return value_;
}

}  // namespace kits
