/*
 * Looks up terms in per-language tables and fills their placeholders from call and stored
 * parameters. One State, guarded by one mutex, holds the language, tables, stored parameters and
 * reported terms. Public methods that touch it take the lock and then call the helpers ending in
 * Locked, which expect it to be held and must not take it again. Get runs LookupLocked, which
 * loads tables through TableLocked when needed, and passes the result to FormatLocked.
 */
#include "engine/text/Localization.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <array>
#include <mutex>
#include <set>
#include <unordered_map>

namespace engine {
namespace {

// Sizes State::tables, so it must stay above the highest value Index returns.
constexpr int kLanguageCount = 2;

struct Table {
    bool loaded = false;
    std::unordered_map<std::string, std::string> terms;
};

struct State {
    std::mutex mutex;
    Language language = Language::English;
    std::array<Table, kLanguageCount> tables;
    std::unordered_map<std::string, std::string> parameters;
    // Keyed by language as well, so a term missing in both languages is logged once for each.
    std::set<std::pair<int, std::string>> reported;  // (language, term) already logged
};

State& S() {
    static State state;
    return state;
}

int Index(Language language) { return language == Language::Japanese ? 1 : 0; }

// Reads the language's file on the first call, while the mutex is held. The reference it returns
// is for use under that same lock, because Reload replaces the tables' contents.
Table& TableLocked(State& s, Language language) {
    Table& table = s.tables[Index(language)];
    if (table.loaded) return table;
    // Set before reading, so a missing or malformed file leaves an empty table and is not read and
    // logged again on each lookup, only after Reload.
    table.loaded = true;
    const std::string path = "Localization/" + std::string(Localization::Name(language));
    const auto json = Resources::LoadJsonShared(path);
    if (!json) {
        Log::Warning("Localization: no {} texts; terms will show as they are", Localization::Name(language));
        return table;
    }
    if (!json->is_object()) {
        Log::Warning("Localization: '{}' is not an object of term -> text; ignoring it", path);
        return table;
    }
    for (const auto& [term, text] : json->items()) {
        if (!text.is_string()) {
            Log::Warning("Localization: term '{}' in '{}' is not a text; skipping it", term, path);
            continue;
        }
        table.terms.emplace(term, text.get<std::string>());
    }
    return table;
}

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Returns a pointer into one of the two containers, or null when neither has the name. If the call
// gives a name twice, the first one wins.
const std::string* FindParameter(std::string_view name, const Localization::Parameters& given,
                                 const std::unordered_map<std::string, std::string>& set) {
    for (const auto& [key, value] : given)
        if (key == name) return &value;
    if (auto it = set.find(std::string(name)); it != set.end()) return &it->second;
    return nullptr;
}

// Copies the text piece by piece. In "Level {[LevelView]}" open is 6 and end stops at 17, on the
// ']'; "Level " and the value are appended and pos becomes 19, the end of the text.
std::string FormatLocked(std::string_view text, const Localization::Parameters& given,
                         const std::unordered_map<std::string, std::string>& set) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find("{[", pos);
        if (open == std::string_view::npos) break;
        std::size_t end = open + 2;
        while (end < text.size() && IsNameChar(text[end])) ++end;
        // Needs at least one name character, so "{[]}" stays as written. The check on end + 1
        // comes before both reads, so text cut off inside a placeholder is not read past its end.
        const bool closed = end > open + 2 && end + 1 < text.size() && text[end] == ']' && text[end + 1] == '}';
        const std::string* value = closed ? FindParameter(text.substr(open + 2, end - open - 2), given, set) : nullptr;
        if (!value) {
            // Not a placeholder, or one without a value: keep "{[" and carry on after it.
            out.append(text.substr(pos, open + 2 - pos));
            // Skipping only the two opening characters lets a later placeholder still be found: in
            // "{[a {[b]}" the b is filled.
            pos = open + 2;
            continue;
        }
        out.append(text.substr(pos, open - pos));
        out.append(*value);
        pos = end + 2;
    }
    // Also covers text without placeholders; when pos equals the size this appends nothing.
    out.append(text.substr(pos));
    return out;
}

// The text for a term in the current language, its English text, or the term itself.
std::string LookupLocked(State& s, std::string_view term) {
    const std::string key(term);
    const Table& current = TableLocked(s, s.language);
    if (auto it = current.terms.find(key); it != current.terms.end()) return it->second;
    // emplace reports whether the pair was new, which limits the warnings below to the first miss.
    const bool firstReport = s.reported.emplace(Index(s.language), key).second;
    if (s.language != Language::English) {
        // Loading English fills another element of the array, so `current` is left as it was.
        const Table& english = TableLocked(s, Language::English);
        if (auto it = english.terms.find(key); it != english.terms.end()) {
            if (firstReport)
                Log::Warning("Localization: term '{}' has no {} text; showing the English one", term,
                             Localization::Name(s.language));
            return it->second;
        }
    }
    if (firstReport) Log::Warning("Localization: unknown term '{}'", term);
    return key;
}

}  // namespace

Language Localization::CurrentLanguage() {
    std::lock_guard lock(S().mutex);
    return S().language;
}

void Localization::SetLanguage(Language language) {
    {
        // The inner scope releases the mutex before the event is raised. Listeners usually call
        // Get, which locks the same non-recursive mutex and would deadlock if it were still held.
        std::lock_guard lock(S().mutex);
        if (S().language == language) return;
        S().language = language;
    }
    Log::Info("Localization: language is now {}", Name(language));
    LanguageChanged().Invoke(language);
}

Event<Language>& Localization::LanguageChanged() {
    static Event<Language> event;
    return event;
}

std::string_view Localization::Code(Language language) { return language == Language::Japanese ? "ja" : "en"; }

std::string_view Localization::Name(Language language) {
    return language == Language::Japanese ? "Japanese" : "English";
}

// "ja_JP" is cut to "ja" and "EN" is lowered to "en", while "jpn" fails the length check. A code
// that starts with a separator becomes empty and gives nullopt.
std::optional<Language> Localization::FromCode(std::string_view code) {
    if (const auto sep = code.find_first_of("_-"); sep != std::string_view::npos) code = code.substr(0, sep);
    if (code.size() != 2) return std::nullopt;
    // Lowers ASCII letters only, so the result does not depend on the C locale.
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    const std::string lc{lower(code[0]), lower(code[1])};
    if (lc == "en") return Language::English;
    if (lc == "ja") return Language::Japanese;
    return std::nullopt;
}

std::string Localization::Get(std::string_view term) { return Get(term, {}); }

std::string Localization::Get(std::string_view term, const Parameters& parameters) {
    std::lock_guard lock(S().mutex);
    // An unknown term comes back as its own text and is formatted like any other, so placeholders
    // inside it are filled too.
    const std::string text = LookupLocked(S(), term);
    return FormatLocked(text, parameters, S().parameters);
}

// May load the current table, but neither falls back to English nor marks the term as reported.
bool Localization::Has(std::string_view term) {
    std::lock_guard lock(S().mutex);
    const Table& table = TableLocked(S(), S().language);
    return table.terms.find(std::string(term)) != table.terms.end();
}

// Replaces an earlier value of the same name, whatever the language. No event is raised, so texts
// already fetched keep the old value.
void Localization::SetParameter(std::string_view name, std::string value) {
    std::lock_guard lock(S().mutex);
    S().parameters[std::string(name)] = std::move(value);
}

void Localization::ClearParameter(std::string_view name) {
    std::lock_guard lock(S().mutex);
    S().parameters.erase(std::string(name));
}

void Localization::ClearParameters() {
    std::lock_guard lock(S().mutex);
    S().parameters.clear();
}

std::string Localization::Format(std::string_view text, const Parameters& parameters) {
    std::lock_guard lock(S().mutex);
    return FormatLocked(text, parameters, S().parameters);
}

// Resetting `loaded` makes the next lookup read the file again. The language and stored parameters
// stay, and LanguageChanged is not raised, so callers must refresh displayed texts themselves.
void Localization::Reload() {
    std::lock_guard lock(S().mutex);
    for (auto& table : S().tables) table = Table{};
    S().reported.clear();
}

}  // namespace engine
