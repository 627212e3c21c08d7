#pragma once
// Configuration tables read from data assets with a built-in fallback: a missing or unreadable
// asset, one that is not a table, or one that fails its check (a Validate(const T&, std::string*)
// found beside T) is logged and the built-in table is used instead, so a broken asset never
// leaves the game without its tuning.

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/io/JsonRecord.h"

#include <string>
#include <string_view>

namespace game {

template <typename T>
T LoadTable(std::string_view path, T (*builtIn)()) {
    auto json = engine::Resources::LoadJsonShared(path);
    if (!json) {
        engine::Log::Error("Config {}: the asset is missing or unreadable; using the built-in table", path);
        return builtIn();
    }
    T table{};
    if (!engine::FromJsonValue(*json, table)) {
        engine::Log::Error("Config {}: the asset is not a table; using the built-in table", path);
        return builtIn();
    }
    std::string why;
    if (!Validate(table, &why)) {
        engine::Log::Error("Config {}: {}; using the built-in table", path, why);
        return builtIn();
    }
    return table;
}

}  // namespace game
