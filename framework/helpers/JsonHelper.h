#pragma once
// Bare JSON arrays through the record serialiser, whose top level is always an object: the
// array is read and written as the member of a one-field wrapper record.
//
//   auto rules = JsonHelper::getJsonArray<CustomRule>(text);   // [ {...}, {...} ]
//   auto list = mProject::JsonHelper::FromJson<Item>(text);    // {"Items":[...]}

#include "engine/io/JsonRecord.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

template <typename T>
struct WrapperArray {
    std::vector<T> array;
};
template <typename T>
struct WrappeList {
    std::vector<T> list;
};
template <typename T>
struct Wrapper {
    std::vector<T> Items;
};

template <typename T, typename V>
void ZepRecordVisit(const WrapperArray<T>*, V&& visit) {
    visit("array", "\"array\":", &WrapperArray<T>::array);
}
template <typename T, typename V>
void ZepRecordVisit(const WrappeList<T>*, V&& visit) {
    visit("list", "\"list\":", &WrappeList<T>::list);
}
template <typename T, typename V>
void ZepRecordVisit(const Wrapper<T>*, V&& visit) {
    visit("Items", "\"Items\":", &Wrapper<T>::Items);
}

class JsonHelper {
public:
    // A bare JSON array of T; empty (with a warning) when the text is not one.
    template <typename T>
    static std::vector<T> getJsonArray(std::string_view json) {
        std::string wrapped = "{ \"array\": ";
        wrapped += json;
        wrapped += "}";
        WrapperArray<T> wrapper;
        engine::FromJson(wrapped, wrapper);
        return std::move(wrapper.array);
    }
    // {"Items":[...]} for a list.
    template <typename T>
    static std::string ToJson(const std::vector<T>& items) {
        return engine::ToJson(Wrapper<T>{items});
    }
    template <typename T>
    static std::vector<T> FromJson(std::string_view json) {
        Wrapper<T> wrapper;
        engine::FromJson(json, wrapper);
        return std::move(wrapper.Items);
    }
};

namespace mProject {

class JsonHelper {
public:
    // The Items of {"Items":[...]}.
    template <typename T>
    static std::vector<T> FromJson(std::string_view json) {
        return game::JsonHelper::FromJson<T>(json);
    }
    // The list as {"Items":[...]}; indented with two spaces when prettyPrint.
    template <typename T>
    static std::string ToJson(const std::vector<T>& items, bool prettyPrint = false) {
        std::string compact = game::JsonHelper::ToJson(items);
        if (!prettyPrint) return compact;
        auto parsed = engine::ParseJsonText(compact);
        return parsed ? parsed->dump(2) : compact;
    }
};

}  // namespace mProject

}  // namespace game
