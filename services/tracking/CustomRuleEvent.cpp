/*
 * Turns the remote attribution rules into a table keyed by event name and decides whether an
 * event, with its parameters, should be reported under a rule's attribution name. Build validates
 * one rule and picks one of three matching methods according to which fields are filled;
 * ProcessEvent then dispatches to that method and returns the attribution name or std::nullopt.
 * Build must succeed before ProcessEvent can match, because a rule left at None matches nothing.
 * BuildCustomRuleTable runs Build on each parsed rule and keeps those that pass.
 */
#include "services/tracking/CustomRuleEvent.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <utility>

namespace game {

// The whole text must match, so "=>" or a sign with a blank beside it is unknown.
std::optional<CustomRuleEvent::eCompareType> CustomRuleEvent::CompareTypeOf(std::string_view method) {
    if (method == "=") return eCompareType::Equal;
    if (method == ">") return eCompareType::More;
    if (method == "<") return eCompareType::Less;
    if (method == ">=") return eCompareType::Equal_More;
    if (method == "<=") return eCompareType::Equal_Less;
    if (method == "><") return eCompareType::Inside;
    if (method == "<>") return eCompareType::Outside;
    return std::nullopt;
}

bool CustomRuleEvent::Build() {
    // Everything derived is reset first, so a rule that fails below stays at None and matches
    // nothing, even if an earlier Build succeeded.
    compareType = eCompareType::None;
    intValueList.clear();
    stringValueList.clear();
    callbackMethod = process_event_method::None;

    if (eventName.empty() || appsflyerEventName.empty()) return false;
    if (paramName.empty()) {
        callbackMethod = process_event_method::NameOnly;
        return true;
    }
    // With no value to compare, the parameter's presence is enough. The comparison method is not
    // looked at, so an unknown one does not reject such a rule.
    if (paramValue.empty()) {
        callbackMethod = process_event_method::NameAndParamName;
        return true;
    }
    const auto type = CompareTypeOf(comparisonMethod);
    if (!type) return false;

    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Empty pieces are kept: "5;" gives "5" and "", and under "=" the second one matches an empty
    // parameter text.
    while (true) {
        const std::size_t at = paramValue.find(';', start);
        pieces.push_back(paramValue.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }

    // Equality compares texts and needs no numbers. For the other comparisons a single piece that
    // is no integer rejects the whole rule.
    if (*type != eCompareType::Equal) {
        std::vector<std::int32_t> numbers;
        for (const auto& piece : pieces) {
            const auto n = ParseInt32(piece);
            if (!n) return false;
            numbers.push_back(*n);
        }
        if (*type == eCompareType::Inside || *type == eCompareType::Outside) {
            if (numbers.size() != 2) return false;
            // Bounds may come in either order: "10;5" is stored as 5, 10, which the range checks
            // in ProcessEventNameAndParamNameAndValue rely on.
            if (numbers[0] > numbers[1]) std::swap(numbers[0], numbers[1]);
        }
        intValueList = std::move(numbers);
    }
    compareType = *type;
    stringValueList = std::move(pieces);
    callbackMethod = process_event_method::NameAndParamNameAndValue;
    return true;
}

std::optional<std::string> CustomRuleEvent::ProcessEvent(const TrackingParams* parameters) const {
    switch (callbackMethod) {
        case process_event_method::NameOnly: return ProcessEventNameOnly(parameters);
        case process_event_method::NameAndParamName: return ProcessEventNameAndParamName(parameters);
        case process_event_method::NameAndParamNameAndValue: return ProcessEventNameAndParamNameAndValue(parameters);
        case process_event_method::None: break;
    }
    return std::nullopt;
}

// Parameters are ignored here, so a null pointer still matches.
std::optional<std::string> CustomRuleEvent::ProcessEventNameOnly(const TrackingParams*) const { return appsflyerEventName; }

std::optional<std::string> CustomRuleEvent::ProcessEventNameAndParamName(const TrackingParams* parameters) const {
    if (parameters && parameters->Contains(paramName)) return appsflyerEventName;
    return std::nullopt;
}

std::optional<std::string> CustomRuleEvent::ProcessEventNameAndParamNameAndValue(const TrackingParams* parameters) const {
    if (!parameters) return std::nullopt;
    const auto text = parameters->Text(paramName);
    if (!text) return std::nullopt;
    if (compareType == eCompareType::Equal) {
        // Exact text comparison against each piece: "5;10" matches "5" but not "05".
        if (std::find(stringValueList.begin(), stringValueList.end(), *text) != stringValueList.end())
            return appsflyerEventName;
        return std::nullopt;
    }
    const auto v = ParseInt32(*text);
    if (!v || intValueList.empty()) return std::nullopt;
    const std::int32_t x = *v;
    // One matching number is enough, so a list acts through its easiest bound: with ">" and "3;8"
    // a value of 5 hits, because 5 > 3.
    auto any = [&](auto pred) { return std::any_of(intValueList.begin(), intValueList.end(), pred); };
    bool hit = false;
    switch (compareType) {
        case eCompareType::More: hit = any([&](std::int32_t n) { return x > n; }); break;
        case eCompareType::Less: hit = any([&](std::int32_t n) { return x < n; }); break;
        case eCompareType::Equal_More: hit = any([&](std::int32_t n) { return x >= n; }); break;
        case eCompareType::Equal_Less: hit = any([&](std::int32_t n) { return x <= n; }); break;
        case eCompareType::Inside:
            // Both ends are excluded: for 5, 10 the value 7 hits, while 5 and 10 do not.
            hit = intValueList.size() == 2 && intValueList[0] < x && x < intValueList[1];
            break;
        case eCompareType::Outside:
            // The ends are excluded here too, so for 5, 10 the values 4 and 11 hit, and a value
            // equal to a bound matches neither range type.
            hit = intValueList.size() == 2 && (x < intValueList[0] || x > intValueList[1]);
            break;
        default: break;
    }
    if (hit) return appsflyerEventName;
    return std::nullopt;
}

std::optional<CustomRuleTable> BuildCustomRuleTable(std::string_view json) {
    CustomRuleTable table;
    // Empty text yields an empty table, meaning no rules, whereas std::nullopt tells the caller to
    // keep the rules it has.
    if (json.empty()) return table;
    std::string error;
    const auto parsed = engine::ParseJsonText(json, &error);
    if (!parsed || !parsed->is_array()) {
        engine::Log::Warning("the attribution rules are not a JSON array ({}); keeping the rules in force",
                             parsed ? "another JSON value" : error);
        return std::nullopt;
    }
    for (const auto& element : *parsed) {
        if (!element.is_object()) {
            engine::Log::Warning("an attribution rule that is not an object was left out");
            continue;
        }
        CustomRuleEvent rule;
        // One bad element costs only itself; the loop goes on and the other rules still load.
        if (!engine::FromJsonValue(element, rule)) continue;
        if (!rule.Build()) continue;  // rejected rules are left out without a word, as remote texts expect
        // Rules sharing an event name are kept together in the order of the array. The key is
        // looked up before push_back moves the rule, so eventName is still intact.
        table[rule.eventName].push_back(std::move(rule));
    }
    return table;
}

}  // namespace game
