/*
 * Turns a reported event into three parallel lists of names, kinds and texts that can be stored as
 * JSON, and turns such a record back into a parameter set. CreateEvent and GetParams mirror each
 * other: KindOf picks the tag on the way in, and the same tag picks the parser on the way out.
 * AddEvent keeps the queue in order of arrival and within its limit.
 */
#include "services/tracking/OfflineEvent.h"

#include <algorithm>

namespace game {

OfflineEvent::eValueType OfflineEvent::KindOf(const TrackingValue& value) {
    if (std::holds_alternative<float>(value)) return eValueType::FLOAT;
    if (std::holds_alternative<double>(value)) return eValueType::DOUBLE;
    if (std::holds_alternative<TrackingDecimal>(value)) return eValueType::DECIMAL;
    if (std::holds_alternative<std::int32_t>(value)) return eValueType::INT;
    if (std::holds_alternative<std::int64_t>(value)) return eValueType::LONG;
    // A value of no numeric kind is tagged as text, which GetParams hands back unparsed.
    return eValueType::STRING;
}

OfflineEvent OfflineEvent::CreateEvent(bool isNormalEvent, const std::string& eventName,
                                       const TrackingParams* parameters) {
    OfflineEvent event;
    event.normal = isNormalEvent;
    event.eName = eventName;
    if (parameters) {
        for (const auto& [name, value] : *parameters) {
            event.pName.push_back(name);
            event.types.push_back(KindOf(value));
            event.values.push_back(TrackingValueText(value));
        }
    }
    return event;
}

TrackingParams OfflineEvent::GetParams() const {
    TrackingParams params;
    // The shortest list sets the count: 3 names, 2 kinds and 3 values give 2 entries, so no index
    // runs past an end.
    const std::size_t count = std::min({pName.size(), types.size(), values.size()});
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& text = values[i];
        // Starting from the text means a failed parse below needs no branch of its own.
        TrackingValue value = text;
        switch (types[i]) {
            case eValueType::FLOAT:
                if (auto v = ParseFloat(text)) value = *v;
                break;
            case eValueType::DOUBLE:
                if (auto v = ParseDouble(text)) value = *v;
                break;
            case eValueType::DECIMAL:
                // Wrapped again so that KindOf would still see a decimal, not a plain double.
                if (auto v = ParseDouble(text)) value = TrackingDecimal{*v};
                break;
            case eValueType::INT:
                if (auto v = ParseInt32(text)) value = *v;
                break;
            case eValueType::LONG:
                if (auto v = ParseInt64(text)) value = *v;
                break;
            case eValueType::STRING:
            default: break;
        }
        params.Set(pName[i], std::move(value));
    }
    return params;
}

void OfflineEventHandler::AddEvent(bool normal, const std::string& eName, const TrackingParams* parameters) {
    // Makes room before the append: with 50 records 50 - 50 + 1 = 1 goes, and with 53 it is 4, so
    // the push below ends at 50 either way.
    if (events.size() >= MAX_EVENT) events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(events.size() - MAX_EVENT + 1));
    events.push_back(OfflineEvent::CreateEvent(normal, eName, parameters));
}

}  // namespace game
