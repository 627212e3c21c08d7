#pragma once
// The purchase catalogue asset (resources/config/IAPPackages.json) and its checks.
//
// A catalogue is refused as a whole when any check fails, with one log line saying why; the
// purchase layer then stays closed (no shop, no purchase), which is safer than selling from a
// catalogue that may pay the wrong reward:
//   - at least one pack; pack names and store identifiers present and unique;
//   - store identifiers of dot-separated, non-empty parts;
//   - a known product type, a finite price of at least 0, a currency of three capital letters
//     (or none);
//   - rewards with known names and amounts above 0;
//   - grouping: when identifiers differ in part count, every identifier of the largest count is a
//     price variant and must be five parts long, its first four parts being the identifier of
//     another pack of the catalogue (its base product).

#include "framework/config/PackageInfo.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

namespace IAPCatalogue {

inline constexpr std::string_view kAssetPath = "config/IAPPackages";

// The dot-separated parts of a store identifier.
std::vector<std::string> SplitId(std::string_view id);
// The part count from which an identifier is a price variant: the largest count, or one more
// when every identifier has the same count (then nothing is grouped).
int GroupingDepth(const std::vector<PackageInfo>& packs);
// The group identifier of a store identifier: its first four parts when it has at least `depth`
// parts, otherwise the identifier itself.
std::string GroupId(std::string_view id, int depth);

bool Validate(const IAPPackages& catalogue, std::string* why);
// Parses and checks the text of a catalogue; nullopt (with `why`) when refused.
std::optional<IAPPackages> Parse(std::string_view text, std::string* why);
// Loads the asset into the framework configuration. On refusal the configuration keeps an empty
// catalogue and the error is logged. True when a catalogue was loaded.
bool LoadIntoConfig(std::string_view assetPath = kAssetPath);

}  // namespace IAPCatalogue

}  // namespace game
