/*
 * Turns the catalogue text into a checked pack list and places it in the framework configuration,
 * all or nothing. Loading empties the configuration, then parsing reads the JSON and hands the
 * result to the validation, which stops at the first broken rule and passes its reason back up to
 * be logged. The identifier helpers define how price variants are grouped, and the validation uses
 * them to make sure each variant has its base pack.
 */
#include "monetisation/purchases/IAPCatalogue.h"

#include "framework/config/FrameworkGlobalConfig.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/io/JsonRecord.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace game::IAPCatalogue {

namespace {

// Returns false so that a check can record its reason and leave in one statement. A null why drops
// the text.
bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

// These names must stay in step with GameIAP::MyHandle, which handles all of them but "Coin". A
// reward added there alone would make the whole catalogue be refused; one added here alone would
// be accepted and pay nothing.
bool KnownReward(const std::string& name) {
    static const std::set<std::string> names{"Coin", "Bomb", "Rainbow", "Thunder", "Laser", "RemoveAds"};
    return names.count(name) > 0;
}

bool GoodCurrency(const std::string& c) {
    if (c.empty()) return true;
    return c.size() == 3 && std::all_of(c.begin(), c.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
}

}  // namespace

// Empty parts are kept, which is how Validate finds stray dots: "a..b" gives "a", "" and "b", and
// "a." ends with an empty part. An empty identifier gives one empty part.
std::vector<std::string> SplitId(std::string_view id) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = id.find('.', start);
        parts.emplace_back(id.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

// Part counts 4, 4 and 5 give 5, so only the five-part identifier is a variant. Counts of 4
// throughout also give 5, which no identifier reaches.
int GroupingDepth(const std::vector<PackageInfo>& packs) {
    int smallest = 999, largest = -1;
    for (const auto& p : packs) {
        const int n = static_cast<int>(SplitId(p.PackageIdentifier.getString()).size());
        smallest = std::min(smallest, n);
        largest = std::max(largest, n);
    }
    return smallest == largest ? largest + 1 : largest;
}

std::string GroupId(std::string_view id, int depth) {
    const auto parts = SplitId(id);
    // The second test protects the four indexed parts when depth is below 4. With depth 5,
    // "a.b.c.d.e" becomes "a.b.c.d", while "a.b.c.d" is returned whole.
    if (static_cast<int>(parts.size()) >= depth && parts.size() >= 4)
        return fmt::format("{}.{}.{}.{}", parts[0], parts[1], parts[2], parts[3]);
    return std::string(id);
}

bool Validate(const IAPPackages& catalogue, std::string* why) {
    const auto& packs = catalogue.CurrentData();
    if (packs.empty()) return Fail(why, "the catalogue has no packs");
    std::set<std::string> names, ids;
    for (std::size_t i = 0; i < packs.size(); ++i) {
        const PackageInfo& p = packs[i];
        const std::string& id = p.PackageIdentifier.getString();
        // Names the pack in every message: by its quoted name, or by its position counted from 0
        // when it has none.
        const std::string where = p.PackageName.empty() ? fmt::format("pack {}", i) : "\"" + p.PackageName + "\"";
        if (p.PackageName.empty()) return Fail(why, where + " has no name");
        if (!names.insert(p.PackageName).second) return Fail(why, where + " is named twice");
        if (id.empty()) return Fail(why, where + " has no store identifier");
        if (!ids.insert(id).second) return Fail(why, where + ": store identifier \"" + id + "\" is used twice");
        for (const auto& part : SplitId(id))
            if (part.empty()) return Fail(why, where + ": store identifier \"" + id + "\" has an empty part");
        const int type = static_cast<int>(p.Type);
        // The value is compared as a number because an enum read from data can hold one that
        // matches no enumerator.
        if (type < 0 || type > 2) return Fail(why, where + " has an unknown product type");
        // The finite test is needed beside the sign test: NaN < 0 is false, so a NaN price would
        // otherwise pass.
        if (!std::isfinite(p.Price) || p.Price < 0) return Fail(why, where + " has a bad price");
        if (!GoodCurrency(p.Currency)) return Fail(why, where + " has a bad currency code \"" + p.Currency + "\"");
        for (const RewardInfo& r : p.Rewards) {
            if (!KnownReward(r.Name)) return Fail(why, where + " has an unknown reward \"" + r.Name + "\"");
            if (r.Amount <= 0) return Fail(why, where + ": reward \"" + r.Name + "\" has no amount");
        }
    }
    // Grouping needs a second pass, because a variant may be listed before its base and ids is
    // complete only now.
    const int depth = GroupingDepth(packs);
    for (const PackageInfo& p : packs) {
        const std::string& id = p.PackageIdentifier.getString();
        const auto parts = SplitId(id);
        if (static_cast<int>(parts.size()) < depth) continue;
        // A price variant: five parts, grouped under the four-part identifier of its base pack.
        if (parts.size() != 5)
            return Fail(why, "\"" + p.PackageName + "\": price variant \"" + id + "\" must have five parts");
        const std::string base = GroupId(id, depth);
        // The depth is 5 at this point, so a four-part base found in ids cannot itself be a
        // variant.
        if (!ids.count(base))
            return Fail(why, "\"" + p.PackageName + "\": price variant \"" + id + "\" has no base pack \"" + base + "\"");
    }
    return true;
}

std::optional<IAPPackages> Parse(std::string_view text, std::string* why) {
    std::string error;
    auto json = engine::ParseJsonText(text, &error);
    if (!json) {
        Fail(why, "the catalogue is not JSON (" + error + ")");
        return std::nullopt;
    }
    // The order matters: "Data" is looked up only in an object and indexed only once it is known
    // to exist.
    if (!json->is_object() || !json->contains("Data") || !(*json)["Data"].is_array()) {
        Fail(why, "the catalogue has no \"Data\" list");
        return std::nullopt;
    }
    IAPPackages catalogue;
    if (!engine::FromJsonValue(*json, catalogue)) {
        Fail(why, "the catalogue cannot be read");
        return std::nullopt;
    }
    // A pack the reader could not take (a list element of the wrong type) comes back as a
    // default pack without a name, which the checks refuse.
    if (catalogue.Data.size() != (*json)["Data"].size()) {
        Fail(why, "the catalogue lost packs while reading");
        return std::nullopt;
    }
    // Validate has already filled why, so nothing is added to it here.
    if (!Validate(catalogue, why)) return std::nullopt;
    return catalogue;
}

bool LoadIntoConfig(std::string_view assetPath) {
    // Emptied before anything can fail, so a failed reload does not leave an earlier catalogue on
    // sale. The new one is moved in only after every check has passed.
    FrameworkGlobalConfig::Current().IAPConfig = IAPPackages{};
    auto text = engine::Resources::LoadText(assetPath);
    if (!text) {
        engine::Log::Error("Purchase catalogue {}: missing or unreadable; the shop stays closed", assetPath);
        return false;
    }
    std::string why;
    auto catalogue = Parse(*text, &why);
    if (!catalogue) {
        engine::Log::Error("Purchase catalogue {}: refused: {}; the shop stays closed", assetPath, why);
        return false;
    }
    FrameworkGlobalConfig::Current().IAPConfig = std::move(*catalogue);
    return true;
}

}  // namespace game::IAPCatalogue
