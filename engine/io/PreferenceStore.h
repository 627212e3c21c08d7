#pragma once
// Small named settings that survive between runs (volume, switches, counters, last-seen texts):
// strings, 32-bit integers and floats under string keys, kept in one JSON file.
//
// A key holds one type at a time; setting it with another type replaces it, and reading it as
// another type gives the caller's default. Changes live in memory until Save(), which writes
// the whole file atomically (the app calls it on pause and at quit). A file that cannot be
// read or parsed is reported and treated as empty; single unusable entries are reported and
// skipped. Either way the file stays on disk untouched until a Save with something to write.
//
// The file looks like {"ints":{"Key":1},"floats":{"Volume":0.5},"strings":{"Name":"Ann"}},
// keys sorted. Main thread only.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.json";

    // The game's store, "prefs.json" in the data folder, loaded on first use. It is opened
    // again from the new folder when the data folder changes (unsaved changes are dropped).
    static PreferenceStore& Main();

    // A store on an explicit file, loaded now.
    explicit PreferenceStore(std::filesystem::path file);

    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;

    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file if anything changed since it was loaded or last saved. False (and the
    // changes kept for the next try) when the write fails.
    bool Save();

    bool IsDirty() const { return dirty_; }
    std::size_t Count() const { return values_.size(); }
    const std::filesystem::path& FilePath() const { return file_; }

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    void Load();
    std::string Serialise() const;
    void Put(std::string_view key, Value value);

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
};

}  // namespace engine
