#pragma once
// Game settings (server addresses, keys, switches): resources/settings.json, then ZEPPORINE_*
// environment variables, then `--set key=value` on the command line, each overriding the last.
// A key "server_url" is overridden by the variable ZEPPORINE_SERVER_URL.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Settings {
public:
    static Settings& I();

    // Reads a flat JSON object; a missing file is fine, a broken one is reported and skipped.
    bool LoadFile(const std::string& path);
    // Applies ZEPPORINE_<KEY> for every known key.
    void ApplyEnvironment();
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
};

}  // namespace engine
