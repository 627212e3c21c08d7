#pragma once
// Binds a text on the same object (engine::ui::Text or OutlinedText) to a localisation term and
// its named parameters, and writes the localised text again whenever the term, a parameter or
// the language changes.
//
//   auto* loc = label->AddComponent<LocalizedText>();
//   loc->SetTerm("Level_Name");
//   loc->SetParameterValue("LevelView", "12");
//
// A parameter marked `localize` whose value is itself a term shows that term's text (a league
// name handed over as "Gold_Name"); any other value is shown as it is, never scanned for
// placeholders of its own.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/text/Localization.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class LocalizedText : public engine::Component {
public:
    const std::string& Term() const { return term_; }
    void SetTerm(std::string_view term);

    void SetParameterValue(std::string_view name, std::string value, bool localize = false);
    // The value given for a parameter, or null.
    const std::string* ParameterValue(std::string_view name) const;
    size_t ParameterCount() const { return params_.size(); }
    void ClearParameters();

    // The text as it reads now in the current language (empty with no term).
    std::string Localized() const;
    // Writes Localized() into the text component.
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Param {
        std::string name, value;
        bool localize = false;
    };
    std::string term_;
    std::vector<Param> params_;
};

}  // namespace game
