/*
 * Routes callers to one replaceable attribution kit and provides two: one that appends events to a
 * log in the data folder, one that records calls in memory for tests. In the local kit, Start
 * needs a successful Init first, and until Start its events and cross-promotion calls do nothing.
 * A tap also calls the listener given to Init, before the tap call returns.
 */
#include "kits/attribution/Attribution.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace kits {

namespace {

IAttribution*& Installed() {
    static IAttribution* kit = nullptr;
    return kit;
}

// A key given twice keeps its first position but takes its last value: a=1, b=2, a=3 becomes a=3,
// b=2.
nlohmann::ordered_json ValuesJson(const AttributionValues& values) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values) out[key] = value;
    return out;
}

}  // namespace

IAttribution& IAttribution::Current() {
    if (IAttribution* kit = Installed()) return *kit;
    // Made at the first use with no kit installed and then kept, so its started state and listener
    // survive while another kit is installed.
    static LocalAttribution builtIn;
    return builtIn;
}

void IAttribution::SetCurrent(IAttribution* kit) { Installed() = kit; }

// --- LocalAttribution --------------------------------------------------------------------------

LocalAttribution::LocalAttribution() : events_(kEventsFile, kMaxLines), deviceId_(kDeviceIdFile) {}

void LocalAttribution::Init(const std::string& devKey, const std::string& appId, IAttributionListener* listener) {
    // A refused Init changes nothing: values from an earlier successful Init stay in force.
    if (devKey.empty() || appId.empty()) {
        engine::Log::Warning("the attribution kit needs a developer key and an application id");
        return;
    }
    devKey_ = devKey;
    appId_ = appId;
    listener_ = listener;
    initialised_ = true;
}

void LocalAttribution::Start() {
    if (!initialised_) {
        engine::Log::Warning("the attribution kit was started without being initialised");
        return;
    }
    started_ = true;
}

std::string LocalAttribution::DeviceId() { return started_ ? deviceId_.Get() : std::string(); }

void LocalAttribution::SendEvent(const std::string& name, const AttributionValues& values) {
    // Like the real service, nothing is recorded for a kit that never started.
    if (!started_ || name.empty()) return;
    events_.Append(name, ValuesJson(values));
}

void LocalAttribution::RecordCrossPromoteImpression(const std::string& appId, const std::string& campaign,
                                                    const AttributionValues& values) {
    if (!started_) return;
    auto params = ValuesJson(values);
    // Set after the caller's values, so a value of the same name gives way to the argument.
    params["promoted_app_id"] = appId;
    params["campaign"] = campaign;
    events_.Append("cross_promotion_impression", params);
}

void LocalAttribution::AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                             const AttributionValues& values) {
    if (!started_) return;
    auto params = ValuesJson(values);
    params["promoted_app_id"] = appId;
    params["campaign"] = campaign;
    // The tap is logged before the link is tried, so it is recorded even when no link can be made.
    events_.Append("cross_promotion_tap", params);
    const std::string page = engine::Settings::I().GetString(kStorePageSetting);
    if (page.empty() || appId.empty()) {
        engine::Log::Warning("no store link can be made: the store page setting or the application id is empty");
        return;
    }
    // Joined with no separator: a page setting ending in "id=" and the application id "42" give a
    // link ending in "id=42".
    if (listener_) listener_->OnOpenStoreLinkGenerated(page + appId);
}

void LocalAttribution::RemoveListener(IAttributionListener* listener) {
    // A late call from a listener that was already replaced leaves its successor in place.
    if (listener_ == listener) listener_ = nullptr;
}

// --- ScriptedAttribution -----------------------------------------------------------------------

std::string ScriptedAttribution::SentEvent::Value(std::string_view key) const {
    // The first match wins when a key repeats. A missing key reads as empty text, so use Has to
    // tell it from an empty value.
    for (const auto& [k, v] : values)
        if (k == key) return v;
    return {};
}

bool ScriptedAttribution::SentEvent::Has(std::string_view key) const {
    for (const auto& [k, v] : values)
        if (k == key) return true;
    return false;
}

void ScriptedAttribution::Init(const std::string& key, const std::string& id, IAttributionListener* l) {
    ++initCalls;
    devKey = key;
    appId = id;
    listener = l;
}

void ScriptedAttribution::Start() { started = true; }

void ScriptedAttribution::SendEvent(const std::string& name, const AttributionValues& values) {
    // Recorded even before Start, unlike in the local kit, and stored first so that onCall already
    // finds it in events.
    events.push_back(SentEvent{name, values});
    if (onCall) onCall("attribution " + name);
}

void ScriptedAttribution::RecordCrossPromoteImpression(const std::string& id, const std::string& campaign,
                                                       const AttributionValues& values) {
    promoCalls.push_back(PromoCall{false, id, campaign, values});
}

void ScriptedAttribution::AttributeAndOpenStore(const std::string& id, const std::string& campaign,
                                                const AttributionValues& values) {
    promoCalls.push_back(PromoCall{true, id, campaign, values});
    if (listener) listener->OnOpenStoreLinkGenerated(storeLink);
}

std::vector<std::string> ScriptedAttribution::EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name);
    return names;
}

}  // namespace kits
