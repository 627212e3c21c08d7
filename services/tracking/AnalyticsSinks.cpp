/*
 * Adapts the hub's events to two outside kits and passes the push token from one service to the
 * other. Product events go out with typed values once that kit reports itself available, while
 * attribution events carry every value as text. The push token lives in static state, so it can
 * arrive before or after the attribution sink starts, and Init handles both orders. The
 * attribution sink registers itself as a listener with the kit and OnDestroy withdraws it, so the
 * two must stay paired.
 */
#include "services/tracking/AnalyticsSinks.h"

#include "services/tracking/TrackingManager.h"

#include "framework/utility/Utility.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"

namespace game {

kits::AnalyticsParameters ToKitParameters(const TrackingParams& parameters) {
    kits::AnalyticsParameters out;
    out.reserve(parameters.size());
    for (const auto& [name, value] : parameters) {
        // Numbers are widened explicitly to the kit's 64-bit forms. A float keeps its own
        // rounding: 0.1f goes out as about 0.1000000015, not as 0.1.
        kits::AnalyticsValue converted;
        if (const auto* text = std::get_if<std::string>(&value))
            converted = *text;
        else if (const auto* f = std::get_if<float>(&value))
            converted = static_cast<double>(*f);
        else if (const auto* d = std::get_if<double>(&value))
            converted = *d;
        else if (const auto* m = std::get_if<TrackingDecimal>(&value))
            converted = m->value;
        else if (const auto* i = std::get_if<std::int32_t>(&value))
            converted = static_cast<std::int64_t>(*i);
        else if (const auto* l = std::get_if<std::int64_t>(&value))
            converted = *l;
        else
            converted = TrackingValueText(value);
        out.push_back(kits::AnalyticsParameter{name, std::move(converted)});
    }
    return out;
}

// --- FirebaseAnalytics -------------------------------------------------------------------------

void FirebaseAnalytics::Init(const std::vector<std::string>&) {
    mUDID = Utility::GetUDID();
    // Held weakly on purpose: a shared copy inside the callback would keep the count up, and
    // expired() would never report that the sink is gone.
    std::weak_ptr<int> alive = alive_;
    kits::IProductAnalytics::Current().WhenAvailable([this, alive] {
        if (alive.expired()) return;
        auto& kit = kits::IProductAnalytics::Current();
        // The user id is set before the login event is logged, so that event already belongs to
        // this user.
        kit.SetUserId(mUDID);
        kit.SetAnalyticsCollectionEnabled(true);
        kit.LogEvent(kits::AnalyticsNames::EventLogin);
        initSuccess_ = true;
    });
}

void FirebaseAnalytics::TrackEvent(const std::string& eventName) {
    auto& kit = kits::IProductAnalytics::Current();
    // Asks the kit itself rather than initSuccess_; an event that comes too early is dropped here,
    // not queued.
    if (!kit.IsAvailable()) return;
    kit.LogEvent(eventName);
}

void FirebaseAnalytics::TrackEvent(const std::string& eventName, TrackingParams& parameters) {
    auto& kit = kits::IProductAnalytics::Current();
    if (!kit.IsAvailable()) return;
    kit.LogEvent(eventName, ToKitParameters(parameters));
}

// --- FirebaseMessaging -------------------------------------------------------------------------

void FirebaseMessaging::OnTokenReceived(const std::string& token) {
    // Stored before the listeners run, so one that reads the field sees the new token, and a sink
    // initialised later finds it without any event.
    FirebaseMessagingToken = token;
    EventOnTokenReceived.Invoke(token);
}

void FirebaseMessaging::OnMessageReceived(const std::string& message) { EventOnMessageReceived.Invoke(message); }

void FirebaseMessaging::Reset() {
    FirebaseMessagingToken.clear();
    EventOnTokenReceived.Clear();
    EventOnMessageReceived.Clear();
}

// --- AppsFlyerAnalytics ------------------------------------------------------------------------

void AppsFlyerAnalytics::Init(const std::vector<std::string>& args) {
    const std::string key = args.size() > 0 ? args[0] : std::string();
    const std::string appId = args.size() > 1 ? args[1] : std::string();
    // A missing argument reads as empty, so a short list and an empty string both end here, before
    // the kit is touched.
    if (key.empty() || appId.empty()) {
        engine::Log::Warning("the attribution sink has no developer key or application id and stays off");
        return;
    }
    auto& kit = kits::IAttribution::Current();
    kit.Init(key, appId, this);
    kit.Start();
    initSuccess_ = true;

    // A token that is already known is handed over at once; otherwise the sink waits for the
    // event. The flag keeps a repeated Init from subscribing twice.
    if (!FirebaseMessaging::FirebaseMessagingToken.empty()) {
        kit.SetUninstallToken(FirebaseMessaging::FirebaseMessagingToken);
    } else if (!listeningForToken_) {
        listeningForToken_ = true;
        // The lambda captures nothing; the second argument is the owner under which OnDestroy
        // finds and removes the subscription.
        FirebaseMessaging::EventOnTokenReceived.Add(
            [](const std::string& token) {
                if (!token.empty()) kits::IAttribution::Current().SetUninstallToken(token);
            },
            this);
    }
}

void AppsFlyerAnalytics::TrackEvent(const std::string& eventName) { kits::IAttribution::Current().SendEvent(eventName, {}); }

void AppsFlyerAnalytics::TrackEvent(const std::string& eventName, TrackingParams& parameters) {
    kits::AttributionValues values;
    values.reserve(parameters.size());
    for (const auto& [name, value] : parameters) values.emplace_back(name, TrackingValueText(value));
    kits::IAttribution::Current().SendEvent(eventName, values);
}

std::string AppsFlyerAnalytics::UDID() const {
    if (!initSuccess_) return {};
    return kits::IAttribution::Current().DeviceId();
}

void AppsFlyerAnalytics::OnConversionDataSuccess(const std::string& conversionData) {
    // Conversion data enters the hub as an app resume with an empty second argument. If the hub no
    // longer exists, the data is dropped.
    if (TrackingManager::IsInstanceValid()) TrackingManager::I()->OnAppResume(conversionData, "");
}

void AppsFlyerAnalytics::OnOpenStoreLinkGenerated(const std::string& link) {
    if (!engine::Device::OpenUrl(link)) engine::Log::Warning("the store link could not be opened");
}

void AppsFlyerAnalytics::OnDestroy() {
    FirebaseMessaging::EventOnTokenReceived.RemoveOwner(this);
    // Cleared along with the subscription, so that a later Init can subscribe again.
    listeningForToken_ = false;
    kits::IAttribution::Current().RemoveListener(this);
}

}  // namespace game
