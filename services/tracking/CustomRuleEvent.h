#pragma once
// Attribution rules: remote configuration names normal events (optionally with a parameter and
// a value test) that should also reach the attribution kit under another name. The remote text
// is a JSON array of
//   {"eventName","paramName","paramValue","comparisonMethod","appsflyerEventName"}
// A rule without a parameter name hits every event of its name; with a parameter name and no
// value it hits when the parameter is present; otherwise it compares the parameter's text form
// with "=" (any of the ';'-separated texts) or as a 32-bit integer with ">", "<", ">=", "<="
// (against at least one of the numbers) or "><" / "<>" (strictly inside / outside two numbers).

#include "services/tracking/TrackingParams.h"

#include "engine/io/JsonRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

struct CustomRuleEvent {
    enum class eCompareType : int { None = 0, Equal = 1, More = 2, Less = 3, Equal_More = 4, Equal_Less = 5, Inside = 6, Outside = 7 };
    // The matcher Build chose.
    enum class process_event_method : int { None = 0, NameOnly, NameAndParamName, NameAndParamNameAndValue };

    std::string eventName;
    std::string paramName;
    std::string paramValue;
    std::string comparisonMethod;
    std::string appsflyerEventName;

    eCompareType compareType = eCompareType::None;
    std::vector<std::int32_t> intValueList;
    std::vector<std::string> stringValueList;
    process_event_method callbackMethod = process_event_method::None;

    // Accepts or rejects the rule and chooses its matcher.
    bool Build();
    // The limited event to send on a hit.
    std::optional<std::string> ProcessEvent(const TrackingParams* parameters) const;

    std::optional<std::string> ProcessEventNameOnly(const TrackingParams* parameters) const;
    std::optional<std::string> ProcessEventNameAndParamName(const TrackingParams* parameters) const;
    std::optional<std::string> ProcessEventNameAndParamNameAndValue(const TrackingParams* parameters) const;

    static std::optional<eCompareType> CompareTypeOf(std::string_view method);
};
ZEP_RECORD(CustomRuleEvent, eventName, paramName, paramValue, comparisonMethod, appsflyerEventName)

// Accepted rules by event name, each list in input order.
using CustomRuleTable = std::unordered_map<std::string, std::vector<CustomRuleEvent>>;

// The table of a remote text: empty for an empty text; nullopt (with a warning) when the text
// is not a JSON array. Elements that are not rule objects, and rules Build rejects, are left out.
std::optional<CustomRuleTable> BuildCustomRuleTable(std::string_view json);

}  // namespace game
