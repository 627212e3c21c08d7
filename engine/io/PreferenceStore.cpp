/*
 * Keeps named settings in one sorted map of variants and moves them to and from a JSON file with
 * three groups, one per type. Load fills the map on construction, the typed getters read it, and
 * the setters all pass through Put, which raises dirty_ only on a real change. Save turns the map
 * back into text with Serialise and hands it to DataFolder. The dirty flag ties these together:
 * loading and a successful save lower it, and Save does nothing while it is down.
 */
#include "engine/io/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/JsonRecord.h"

#include <memory>

namespace engine {

namespace {

constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kStrings = "strings";

}  // namespace

// A new generation destroys the old store and builds another, so a reference kept from an earlier
// call dangles after the data folder changes. Call Main() again instead of holding on to it.
PreferenceStore& PreferenceStore::Main() {
    static std::unique_ptr<PreferenceStore> main;
    static std::uint64_t generation = 0;
    if (!main || generation != DataFolder::Generation()) {
        generation = DataFolder::Generation();
        main = std::make_unique<PreferenceStore>(DataFolder::Path() / kFileName);
    }
    return *main;
}

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void PreferenceStore::Load() {
    // Resetting first means every early return below leaves an empty, clean store, so a later Save
    // will not touch the file until something is set or deleted.
    values_.clear();
    dirty_ = false;
    const auto bytes = DataFolder::ReadFile(file_);
    if (!bytes) return;  // no preferences yet (or unreadable, already reported)

    std::string error;
    const auto doc = ParseJsonText(*bytes, &error);
    if (!doc || !doc->is_object()) {
        Log::Warning("preferences file {} is damaged ({}); starting with no preferences", file_.string(),
                     doc ? "not a JSON object" : error);
        return;
    }
    try {
        // A missing group is normal and passes silently; a group or entry of the wrong kind is
        // logged and skipped while the rest still loads.
        auto group = [&](const char* name, auto read) {
            auto it = doc->find(name);
            if (it == doc->end()) return;
            if (!it->is_object()) {
                Log::Warning("preferences file {}: '{}' is not an object; ignored", file_.string(), name);
                return;
            }
            for (const auto& [key, value] : it->items()) {
                if (!read(key, value))
                    Log::Warning("preferences file {}: '{}' in '{}' has an unusable value; ignored", file_.string(), key,
                                 name);
            }
        };
        // The groups are read in a fixed order into one map, so a key found in two of them ends
        // with the later value: "a" as 1 in ints and as "x" in strings loads as "x".
        group(kInts, [&](const std::string& key, const OrderedJson& value) {
            std::int32_t v = 0;
            if (!detail::ReadValue(value, v)) return false;
            values_[key] = v;
            return true;
        });
        group(kFloats, [&](const std::string& key, const OrderedJson& value) {
            float v = 0.0f;
            if (!detail::ReadValue(value, v)) return false;
            values_[key] = v;
            return true;
        });
        group(kStrings, [&](const std::string& key, const OrderedJson& value) {
            std::string v;
            if (!detail::ReadValue(value, v)) return false;
            values_[key] = std::move(v);
            return true;
        });
    } catch (const std::exception& e) {
        Log::Error("preferences file {} could not be read ({}); starting with no preferences", file_.string(),
                   e.what());
        // Entries stored before the exception are dropped too, so a half-read file does not pass
        // for a complete one.
        values_.clear();
    }
}

std::string PreferenceStore::Serialise() const {
    std::string text;
    {
        detail::JsonOut out(text);
        out.Put('{');
        // The index arrives as an integral_constant because std::get needs it at compile time; its
        // type carries the number into kIndex.
        auto group = [&](const char* name, auto index) {
            constexpr std::size_t kIndex = decltype(index)::value;
            if (kIndex > 0) out.Put(',');
            detail::WriteJsonString(out, name);
            out.PutLiteral(":{");
            bool first = true;
            for (const auto& [key, value] : values_) {
                if (value.index() != kIndex) continue;
                if (!first) out.Put(',');
                first = false;
                detail::WriteJsonString(out, key);
                out.Put(':');
                detail::WriteValue(out, std::get<kIndex>(value));
            }
            out.Put('}');
        };
        // These numbers must follow the order of the alternatives in Value (int, float, string).
        // Reordering the variant without changing them would write values under the wrong group
        // name.
        group(kInts, std::integral_constant<std::size_t, 0>{});
        group(kFloats, std::integral_constant<std::size_t, 1>{});
        group(kStrings, std::integral_constant<std::size_t, 2>{});
        out.Put('}');
    }
    return text;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(fallback);
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t fallback) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (const auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
    return fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (const auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

void PreferenceStore::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        // Variants are equal only if both type and value match, so replacing the int 1 by the
        // float 1.0 counts as a change. A NaN differs even from itself, so storing one again marks
        // the store dirty.
        if (it->second == value) return;
        it->second = std::move(value);
    }
    dirty_ = true;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }
void PreferenceStore::SetInt(std::string_view key, std::int32_t value) { Put(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Put(key, value); }

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    // Set even if the map was already empty, so the next Save writes a file with three empty
    // groups.
    dirty_ = true;
}

bool PreferenceStore::Save() {
    if (!dirty_) return true;
    std::string text;
    try {
        text = Serialise();
    } catch (const std::exception& e) {
        Log::Error("preferences could not be written ({})", e.what());
        return false;
    }
    if (!DataFolder::AtomicWrite(file_, text)) return false;
    // Lowered only after the write succeeded; a failure in either step above leaves the flag up,
    // and the next Save tries again.
    dirty_ = false;
    return true;
}

}  // namespace engine
