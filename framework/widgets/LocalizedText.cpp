/*
 * Keeps a term and a list of named parameters, and funnels each change through Refresh, which
 * builds the string and writes it to whichever text components the object has. The language
 * subscription lasts only from OnEnable to OnDisable.
 */
#include "framework/widgets/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/widgets/OutlinedText.h"

#include <algorithm>

namespace game {

void LocalizedText::SetTerm(std::string_view term) {
    term_ = std::string(term);
    Refresh();
}

void LocalizedText::SetParameterValue(std::string_view name, std::string value, bool localize) {
    // Names stay unique: setting a known name replaces its value and its localize flag in place.
    auto it = std::find_if(params_.begin(), params_.end(), [&](const Param& p) { return p.name == name; });
    if (it == params_.end()) {
        params_.push_back({std::string(name), std::move(value), localize});
    } else {
        it->value = std::move(value);
        it->localize = localize;
    }
    Refresh();
}

const std::string* LocalizedText::ParameterValue(std::string_view name) const {
    // The pointer refers into params_, so it holds only until the parameters next change.
    for (const auto& p : params_)
        if (p.name == name) return &p.value;
    return nullptr;
}

void LocalizedText::ClearParameters() {
    params_.clear();
    Refresh();
}

std::string LocalizedText::Localized() const {
    if (term_.empty()) return {};
    engine::Localization::Parameters values;
    values.reserve(params_.size());
    for (const auto& p : params_) {
        // A value marked localize that is no known term, such as "12", is passed through
        // unchanged.
        bool isTerm = p.localize && !p.value.empty() && engine::Localization::Has(p.value);
        values.emplace_back(p.name, isTerm ? engine::Localization::Get(p.value) : p.value);
    }
    return engine::Localization::Get(term_, values);
}

void LocalizedText::Refresh() {
    // Clearing the term leaves the last text showing rather than blanking it.
    if (!gameObject() || term_.empty()) return;
    std::string text = Localized();
    if (auto* t = GetComponent<engine::ui::Text>()) t->SetText(text);
    if (auto* t = GetComponent<OutlinedText>()) t->SetText(text);
}

void LocalizedText::Awake() { Refresh(); }

void LocalizedText::OnEnable() {
    engine::Localization::LanguageChanged().Add([this](engine::Language) { Refresh(); }, this);
    // Catches a language change that happened while the component was disabled and not subscribed.
    Refresh();
}

void LocalizedText::OnDisable() { engine::Localization::LanguageChanged().RemoveOwner(this); }

}  // namespace game
