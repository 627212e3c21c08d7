#pragma once
// Localised texts by term, in English or Japanese.
//
// Terms live in resources/Localization/<LanguageName>.json (English.json, Japanese.json): one
// flat JSON object mapping each term to its text. Tables are read on first use; call Reload
// after the resources root or the files change.
//
// A text may carry named parameters written {[Name]}, where Name is letters, digits and '_':
//   "Level_Name": "Level {[LevelView]}"
// Get(term, {{"LevelView", "12"}}) fills them from the call first, then from the values set
// with SetParameter. Values are inserted as they are, never scanned for further parameters;
// a parameter without a value stays in the text as written, so the omission shows.
//
// A term missing from the current language falls back to its English text; a term missing
// from both shows the term itself. Either way it is logged once per term and language.

#include "engine/core/Event.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class Language { English, Japanese };

class Localization {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    static Language CurrentLanguage();
    static std::string_view CurrentCode() { return Code(CurrentLanguage()); }
    // Raises LanguageChanged when the language actually changes.
    static void SetLanguage(Language language);
    // Listeners refresh their texts; they receive the new language.
    static Event<Language>& LanguageChanged();

    static std::string_view Code(Language language);  // "en", "ja"
    static std::string_view Name(Language language);  // "English", "Japanese": also the file name
    // "en"/"ja" in any case, also with a region ("ja_JP", "ja-JP"); nullopt for anything else.
    static std::optional<Language> FromCode(std::string_view code);

    static std::string Get(std::string_view term);
    static std::string Get(std::string_view term, const Parameters& parameters);
    // True when the current language has its own text for the term.
    static bool Has(std::string_view term);

    // Values used for parameters that a Get call does not give.
    static void SetParameter(std::string_view name, std::string value);
    static void ClearParameter(std::string_view name);
    static void ClearParameters();

    // Fills {[Name]} placeholders in any text: call parameters first, then the set ones.
    static std::string Format(std::string_view text, const Parameters& parameters = {});

    // Forgets the loaded tables and the terms already reported missing.
    static void Reload();
};

}  // namespace engine
