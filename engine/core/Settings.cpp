/*
 * Keeps settings from a flat JSON object and from environment variables as text in one map, which
 * the typed getters parse anew on each call. LoadFile has to run before ApplyEnvironment, because
 * the file's keys help decide which variables are looked up and the later write wins. The file's
 * keys are held apart from the values, so a key given as null is known yet gains no value.
 */
#include "engine/core/Settings.h"

#include "engine/core/Log.h"

#include "engine/io/JsonRecord.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

Settings& Settings::I() {
    static Settings settings;
    return settings;
}

bool Settings::LoadFile(const std::string& path) {
    // The key list and the flag are reset but values_ is not, so a reload overwrites the keys it
    // names and leaves other values standing.
    fileKeys_.clear();
    fileRead_ = false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error("the settings file {} is missing; every setting keeps its built-in default", path);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("the settings file {} cannot be read; every setting keeps its built-in default", path);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto parsed = ParseJsonText(ss.str());
    if (!parsed || !parsed->is_object()) {
        Log::Error("settings file {} is not a JSON object; using defaults", path);
        return false;
    }
    fileRead_ = true;
    // Scalars are stored as text: 8080 becomes "8080", while 1.0 stays "1.0", which GetDouble
    // accepts and GetInt turns down.
    for (auto& [key, value] : parsed->items()) {
        fileKeys_.insert(key);
        if (value.is_string())
            values_[key] = value.get<std::string>();
        else if (value.is_boolean())
            values_[key] = value.get<bool>() ? "true" : "false";
        else if (value.is_number())
            values_[key] = value.dump();
        else if (!value.is_null())
            Log::Warning("setting '{}' is neither text, number nor switch; ignored", key);
    }
    return true;
}

std::string Settings::EnvName(std::string_view key) {
    // "api.key-2" gives ZEPPORINE_API_KEY_2, so keys that differ just in case or punctuation share
    // one variable.
    std::string name = "ZEPPORINE_";
    for (char ch : key) name += std::isalnum(static_cast<unsigned char>(ch)) ? char(std::toupper(static_cast<unsigned char>(ch))) : '_';
    return name;
}

void Settings::ApplyEnvironment() {
    // Joining both key sets lets a variable fill a key that the file names with null.
    std::set<std::string, std::less<>> keys = fileKeys_;
    for (const auto& entry : values_) keys.insert(entry.first);
    // A variable that is set but empty still replaces the value.
    for (const std::string& key : keys)
        if (const char* env = std::getenv(EnvName(key).c_str())) values_[key] = env;
}

bool Settings::IsKnown(std::string_view key) const { return !fileRead_ || fileKeys_.find(key) != fileKeys_.end(); }

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

int Settings::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    int v = 0;
    // The whole text must be a number in range: "12" gives 12, but "12px" and " 12" give the
    // fallback.
    auto [p, ec] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
    return ec == std::errc() && p == it->second.data() + it->second.size() ? v : fallback;
}

double Settings::GetDouble(std::string_view key, double fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    double v = 0;
    auto [p, ec] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
    return ec == std::errc() && p == it->second.data() + it->second.size() ? v : fallback;
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // The match is exact, so "TRUE" matches neither list and gives the fallback.
    if (it->second == "true" || it->second == "1" || it->second == "yes") return true;
    if (it->second == "false" || it->second == "0" || it->second == "no") return false;
    return fallback;
}

}  // namespace engine
