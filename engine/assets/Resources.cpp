/*
 * Finds the resources folder, then turns checked resource paths into files, text, parsed JSON and
 * sorted name lists. One State behind a single mutex holds the root choice and the JSON cache. A
 * load passes through IsValidPath, then Root, then ReadAssetFile, and a parsed document is cached
 * under its resource path. The mutex is not recursive, so code that holds it uses RootLocked
 * instead of Root, and files are read and parsed with it released. File system errors are
 * collected in error codes and come back as empty results.
 */
#include "engine/assets/Resources.h"

#include "engine/io/JsonRecord.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <utility>

#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Far beyond any level or configuration asset; a bigger file is a mistake, not data.
constexpr std::uintmax_t kMaxAssetBytes = 64u * 1024u * 1024u;
// Counted in bytes; a path of exactly 512 is still accepted.
constexpr std::size_t kMaxPathLength = 512;

// The mutex guards all the other fields. An unset foundRoot means not searched yet, while an empty
// path in it means searched without success, so a failed search is neither repeated nor logged
// again.
struct State {
    std::mutex mutex;
    fs::path overrideRoot;
    std::optional<fs::path> foundRoot;  // set once the search has run
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::ordered_json>> cache;
};

State& S() {
    static State state;
    return state;
}

fs::path ExecutableFolder() {
    std::error_code ec;
    // This link exists on Linux. Where it cannot be read, the empty result makes SearchRoot move
    // on to the current folder.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// Runs the search and logs the outcome; called once per root setting, under the lock.
fs::path SearchRoot() {
    if (const fs::path exeFolder = ExecutableFolder(); IsFolder(exeFolder) && IsFolder(exeFolder / "resources")) {
        const fs::path beside = exeFolder / "resources";
        Log::Info("Resources: using {} (beside the executable)", beside.string());
        return beside;
    }
    std::error_code ec;
    // ec has to be checked as well: if current_path fails it returns an empty path, and
    // "resources" alone would still be tried as a relative folder.
    if (const fs::path here = fs::current_path(ec) / "resources"; !ec && IsFolder(here)) {
        Log::Info("Resources: using {} (current folder)", here.string());
        return here;
    }
    if (const char* env = std::getenv("ZEPPORINE_RESOURCES"); env && *env) {
        if (IsFolder(env)) {
            Log::Info("Resources: using {} (ZEPPORINE_RESOURCES)", env);
            return env;
        }
        // Reported separately, so that a mistyped variable is not mistaken for an unset one; the
        // general error below follows too.
        Log::Error("Resources: ZEPPORINE_RESOURCES names {}, which is not a folder", env);
    }
    Log::Error("Resources: no resources folder found beside the executable, in the current folder "
               "or in ZEPPORINE_RESOURCES; assets will be missing");
    return {};
}

// The caller must hold the mutex. An override is returned even when it is not a folder, so a bad
// SetRoot does not fall back to the search.
fs::path RootLocked(State& s) {
    if (!s.overrideRoot.empty()) return s.overrideRoot;
    if (!s.foundRoot) s.foundRoot = SearchRoot();
    return *s.foundRoot;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of a name as one number, written without leading zeros ("" when none).
std::string DigitsOf(std::string_view name, bool& any) {
    std::string digits;
    any = false;
    for (char c : name) {
        if (!IsDigit(c)) continue;
        any = true;
        // Skips leading zeros, so "Level007" gives "7". "Level0" gives "" with any set to true,
        // which still tells it apart from a name without digits.
        if (digits.empty() && c == '0') continue;
        digits.push_back(c);
    }
    return digits;
}

std::optional<std::string> ReadAssetFile(const fs::path& file, std::string_view resourcePath) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        Log::Warning("Resources: asset '{}' is missing ({})", resourcePath, file.string());
        return std::nullopt;
    }
    const auto size = fs::file_size(file, ec);
    if (ec || size > kMaxAssetBytes) {
        Log::Warning("Resources: asset '{}' cannot be read ({})", resourcePath,
                     ec ? ec.message() : std::string("larger than the asset limit"));
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Warning("Resources: asset '{}' cannot be opened", resourcePath);
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // The file may have shrunk since its size was taken; this cuts the text to the bytes actually
    // read.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

}  // namespace

fs::path Resources::Root() {
    std::lock_guard lock(S().mutex);
    return RootLocked(S());
}

void Resources::SetRoot(const fs::path& root) {
    std::lock_guard lock(S().mutex);
    S().overrideRoot = root;
    // Both the search result and the cached documents belong to the previous root. Documents
    // already handed out stay alive through their shared_ptr.
    S().foundRoot.reset();
    S().cache.clear();
    if (!root.empty()) {
        if (IsFolder(root))
            Log::Info("Resources: using {} (set by the game)", root.string());
        else
            Log::Error("Resources: the resources folder {} does not exist", root.string());
    }
}

bool Resources::IsValidPath(std::string_view path) {
    if (path.empty() || path.size() > kMaxPathLength || path.front() == '/') return false;
    for (char c : path) {
        // Compared as unsigned, so the bytes of UTF-8 names, 0x80 and up, are not taken for
        // control characters.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || c == '\\') return false;
    }
    std::size_t start = 0;
    // The <= lets a trailing slash produce one last empty part: in "Levels/" start reaches 7, the
    // size, and the path is refused. Dots are refused only as whole parts, so "a..b" passes.
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = slash + 1;
    }
    return true;
}

std::optional<fs::path> Resources::FilePath(std::string_view resourcePath, std::string_view extension) {
    if (!IsValidPath(resourcePath)) {
        Log::Warning("Resources: refused the resource path '{}'", resourcePath);
        return std::nullopt;
    }
    const fs::path root = Root();
    if (root.empty()) return std::nullopt;
    // The extension is appended, not substituted, so "a.b" becomes "a.b.json". Whether the file
    // exists is left to the caller.
    return root / (std::string(resourcePath) + std::string(extension));
}

bool Resources::Exists(std::string_view resourcePath, std::string_view extension) {
    if (!IsValidPath(resourcePath)) return false;
    const fs::path root = Root();
    if (root.empty()) return false;
    std::error_code ec;
    return fs::is_regular_file(root / (std::string(resourcePath) + std::string(extension)), ec);
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath, std::string_view extension) {
    const auto file = FilePath(resourcePath, extension);
    if (!file) return std::nullopt;
    return ReadAssetFile(*file, resourcePath);
}

std::shared_ptr<const nlohmann::ordered_json> Resources::LoadJsonShared(std::string_view resourcePath) {
    {
        // The lock ends with this block, because LoadText takes the same mutex through Root and
        // would deadlock. Failures are not cached, so a later call tries the file again.
        std::lock_guard lock(S().mutex);
        if (auto it = S().cache.find(std::string(resourcePath)); it != S().cache.end()) return it->second;
    }
    const auto text = LoadText(resourcePath, ".json");
    if (!text) return nullptr;
    // The shared parser refuses absurd nesting, which would otherwise overflow the stack.
    std::string error;
    auto doc = ParseJsonText(*text, &error);
    if (!doc) {
        Log::Warning("Resources: asset '{}' is malformed: {}", resourcePath, error);
        return nullptr;
    }
    auto parsed = std::make_shared<const nlohmann::ordered_json>(std::move(*doc));
    std::lock_guard lock(S().mutex);
    // Another thread may have loaded it meanwhile; keep the first so every caller shares one.
    return S().cache.emplace(std::string(resourcePath), std::move(parsed)).first->second;
}

std::optional<nlohmann::ordered_json> Resources::LoadJson(std::string_view resourcePath) {
    auto shared = LoadJsonShared(resourcePath);
    if (!shared) return std::nullopt;
    // Deep copy, so the caller can change it without touching the cached document.
    return *shared;
}

bool Resources::DigitsLess(std::string_view a, std::string_view b) {
    bool anyA, anyB;
    const std::string da = DigitsOf(a, anyA), db = DigitsOf(b, anyB);
    if (anyA != anyB) return anyA;  // numbered names first
    // Without leading zeros a longer digit string is a larger number, and equal lengths compare
    // correctly as text, so numbers of any size work without overflow. "Level2" and "Level10"
    // compare as 1 digit against 2. "Level02" and "Level2" tie and fall through to the names.
    if (da.size() != db.size()) return da.size() < db.size();
    if (da != db) return da < db;
    return a < b;
}

std::vector<std::string> Resources::List(std::string_view folder) {
    std::string_view trimmed = folder;
    while (!trimmed.empty() && trimmed.back() == '/') trimmed.remove_suffix(1);
    // Trailing slashes are gone by now, since IsValidPath would refuse them. An empty name stands
    // for the root itself.
    if (!trimmed.empty() && !IsValidPath(trimmed)) {
        Log::Warning("Resources: refused the resource folder '{}'", folder);
        return {};
    }
    const fs::path root = Root();
    if (root.empty()) return {};
    const fs::path dir = trimmed.empty() ? root : root / std::string(trimmed);
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        Log::Warning("Resources: cannot list the resource folder '{}' ({})", folder, ec.message());
        return {};
    }
    // A range-based for would advance with the throwing ++; increment(ec) reports the error
    // instead, and the names gathered so far are still returned.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path& p = it->path();
        // A separate code, so that one unreadable entry is skipped without ending the listing.
        std::error_code fileEc;
        if (p.extension() == ".json" && fs::is_regular_file(p, fileEc)) names.push_back(p.stem().string());
    }
    if (ec) Log::Warning("Resources: listing '{}' stopped early ({})", folder, ec.message());
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return DigitsLess(a, b); });
    return names;
}

void Resources::ClearCache() {
    std::lock_guard lock(S().mutex);
    S().cache.clear();
}

}  // namespace engine
