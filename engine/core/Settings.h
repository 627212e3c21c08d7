#pragma once
// Game settings (server addresses, keys, switches): resources/settings.json, then ZEPPORINE_*
// environment variables, then `--set key=value` on the command line, each overriding the last.
// A key "server_url" is overridden by the variable ZEPPORINE_SERVER_URL. The file names every
// setting there is; the environment and `--set` may only change those.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class Settings {
public:
    static Settings& I();

    // Reads a flat JSON object; a missing or broken one is reported and skipped (every setting
    // then keeps its built-in default).
    bool LoadFile(const std::string& path);
    // Applies ZEPPORINE_<KEY> for every key the file names or that is already set.
    void ApplyEnvironment();
    // True when the file read last named the key (with any value, null too), or when no file
    // could be read, so that nothing can be checked.
    bool IsKnown(std::string_view key) const;
    // The keys the file read last named, in order; empty when none was read.
    const std::set<std::string, std::less<>>& FileKeys() const { return fileKeys_; }
    void Set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }
    void Clear() { values_.clear(); }

    bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view key, int fallback) const;
    double GetDouble(std::string_view key, double fallback) const;
    bool GetBool(std::string_view key, bool fallback) const;

    static std::string EnvName(std::string_view key);

private:
    std::map<std::string, std::string, std::less<>> values_;
    std::set<std::string, std::less<>> fileKeys_;
    bool fileRead_ = false;
};

}  // namespace engine
