#pragma once
// The deferred queue: events reported before the analytics kit is ready wait here, and survive
// restarts as JSON in the preference "afofflineevent":
//   {"events":[{"normal":true,"eName":"X","pName":["a"],"types":[4],"values":["1"]}]}
// Each value is kept as its text form with its kind, so a replay gives a float back as a
// float and an integer as an integer; texts, booleans and enumeration values come back as text.
// The queue holds at most MAX_EVENT records; a new one pushes out the oldest.

#include "services/tracking/TrackingParams.h"

#include "engine/io/JsonRecord.h"

#include <cstddef>
#include <string>
#include <vector>

namespace game {

struct OfflineEvent {
    enum class eValueType : int { STRING = 0, FLOAT = 1, DOUBLE = 2, DECIMAL = 3, INT = 4, LONG = 5 };

    bool normal = true;
    std::string eName;
    std::vector<std::string> pName;
    std::vector<eValueType> types;
    std::vector<std::string> values;

    // Copies the flag, the name and every entry of the set (null: no entries).
    static OfflineEvent CreateEvent(bool isNormalEvent, const std::string& eventName, const TrackingParams* parameters);
    // A new set with each value read back by its kind; a text that no longer reads as its kind
    // stays text. Damaged records (arrays of different lengths) give the entries all three have.
    TrackingParams GetParams() const;

    static eValueType KindOf(const TrackingValue& value);
};
ZEP_RECORD(OfflineEvent, normal, eName, pName, types, values)

struct OfflineEventHandler {
    static constexpr std::size_t MAX_EVENT = 50;

    std::vector<OfflineEvent> events;

    void AddEvent(bool normal, const std::string& eName, const TrackingParams* parameters);
};
ZEP_RECORD(OfflineEventHandler, events)

}  // namespace game
