#pragma once
// Data assets loaded by resource path: "Levels/Level12" is resources/Levels/Level12.json.
//
// The resources root is, in order: the folder set with SetRoot; a "resources" folder beside
// the executable (the build links one there); "resources" in the current folder; the folder
// named by ZEPPORINE_RESOURCES. The choice is logged once.
//
// A resource path is relative, uses '/' between parts, and has no extension. Paths with "..",
// ".", empty parts, a leading '/', a backslash or a control character are refused, so an asset
// name read from a file can never reach outside the root.
//
// Parsed assets are cached until ClearCache; the cache is safe to use from several threads.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    // The root in use, found on first use. Empty when no candidate exists (logged as an error).
    static std::filesystem::path Root();
    // Overrides every other choice; an empty path goes back to searching. Clears the cache.
    static void SetRoot(const std::filesystem::path& root);

    static bool IsValidPath(std::string_view resourcePath);
    // The file behind a resource path ("config/Boosters" -> <root>/config/Boosters.json);
    // nullopt (logged) when the path is refused or there is no root.
    static std::optional<std::filesystem::path> FilePath(std::string_view resourcePath,
                                                         std::string_view extension = ".json");
    // True when the asset file exists; refuses bad paths quietly.
    static bool Exists(std::string_view resourcePath, std::string_view extension = ".json");

    // The parsed JSON asset, or nullopt with a warning when it is refused, missing or malformed.
    static std::optional<nlohmann::ordered_json> LoadJson(std::string_view resourcePath);
    // The same without a copy: a shared, read-only view of the cached value (null on failure).
    static std::shared_ptr<const nlohmann::ordered_json> LoadJsonShared(std::string_view resourcePath);
    // The raw text of an asset (not cached), or nullopt with a warning.
    static std::optional<std::string> LoadText(std::string_view resourcePath, std::string_view extension = ".json");

    // The names (no folder, no extension) of the JSON assets directly inside a folder
    // ("Levels/" or "Levels"), sorted by the number their digits spell, so Level2 < Level10;
    // equal numbers by name, and names without digits last. Empty (logged) for a bad folder.
    static std::vector<std::string> List(std::string_view folder);
    // The ordering List uses, for callers that sort names of their own.
    static bool DigitsLess(std::string_view a, std::string_view b);

    static void ClearCache();
};

}  // namespace engine
