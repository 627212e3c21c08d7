#pragma once
// What the local analytics and attribution kits keep in the data folder: an event log of JSON
// lines, a generated identifier, and the helpers both need (a UTC time stamp, a JSON dump that
// never throws).
//
// Files live below the data folder and follow it when it changes (tests switch folders); each
// write replaces the whole file atomically, so a crash never leaves half a line behind. The
// log keeps only its newest lines, which bounds both the file and the cost of rewriting it.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>

namespace kits {

// "2024-03-15T10:00:00.000Z": the same text whatever the locale.
std::string UtcTimestamp(std::int64_t utcMs);
// The wall clock's now, as above.
std::string UtcTimestampNow();

// Compact JSON; bytes that are not UTF-8 become U+FFFD instead of throwing.
std::string DumpJson(const nlohmann::ordered_json& value);

// 32 lower-case hex digits from the system's random source.
std::string NewIdentifier();
bool IsIdentifier(std::string_view text);

// One JSON object per line: {"time":"...","name":"...","params":{...}}.
class JsonLinesLog {
public:
    JsonLinesLog(std::filesystem::path relativePath, std::size_t maxLines);

    // Appends one line and rewrites the file; false (the line kept in memory) when the write fails.
    bool Append(std::string_view name, const nlohmann::ordered_json& params);

    // The lines as they are in the file (oldest first).
    const std::deque<std::string>& Lines();
    const std::filesystem::path& RelativePath() const { return path_; }
    std::size_t MaxLines() const { return maxLines_; }

private:
    void Follow();

    std::filesystem::path path_;
    std::size_t maxLines_;
    std::deque<std::string> lines_;
    std::uint64_t generation_ = 0;
    bool loaded_ = false;
};

// An identifier kept in a file of the data folder: read on first use; made and stored when the
// file is missing or holds anything but an identifier.
class StoredIdentifier {
public:
    explicit StoredIdentifier(std::filesystem::path relativePath);
    const std::string& Get();

private:
    std::filesystem::path path_;
    std::string value_;
    std::uint64_t generation_ = 0;
};

}  // namespace kits
