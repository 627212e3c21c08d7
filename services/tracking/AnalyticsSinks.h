#pragma once
// The sinks of the analytics hub besides the local collector:
//   FirebaseAnalytics   normal events to the product analytics kit
//   AppsFlyerAnalytics  limited events to the install-attribution kit, and its conversion data
//   FirebaseMessaging   the push-messaging token, which the attribution kit gets for
//                       uninstall measurement

#include "services/tracking/IAnalytic.h"

#include "kits/analytics/ProductAnalytics.h"
#include "kits/attribution/Attribution.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

// The kit's parameters for a set: texts stay texts, floats and decimals become 64-bit floats,
// integers 64-bit integers, booleans and enumeration values their text form.
kits::AnalyticsParameters ToKitParameters(const TrackingParams& parameters);

class FirebaseAnalytics final : public IAnalytic {
public:
    bool InitSuccess() const override { return initSuccess_; }
    void SetInitSuccess(bool value) override { initSuccess_ = value; }
    // Once the kit is available: user id = the device identifier, collection on, the kit's
    // login event, then InitSuccess.
    void Init(const std::vector<std::string>& args) override;
    // Logged whenever the kit is available (the hub holds events back until then).
    void TrackEvent(const std::string& eventName) override;
    void TrackEvent(const std::string& eventName, TrackingParams& parameters) override;
    void ApplicationOnPause(bool) override {}

    const std::string& UDID() const { return mUDID; }

private:
    bool initSuccess_ = false;
    std::string mUDID;
    // The kit may call back after this sink is gone; the callback checks this first.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The push-messaging service's notifications arrive here (the push layer hands them over on
// the main thread); the token is kept for this run only.
class FirebaseMessaging {
public:
    static inline std::string FirebaseMessagingToken;
    static inline engine::Event<const std::string&> EventOnTokenReceived;
    static inline engine::Event<const std::string&> EventOnMessageReceived;

    static void OnTokenReceived(const std::string& token);
    static void OnMessageReceived(const std::string& message);
    // Forgets the token and the listeners (a new run, tests).
    static void Reset();
};

// A child object of the hub.
class AppsFlyerAnalytics final : public engine::Component, public IAnalytic, public kits::IAttributionListener {
public:
    // The kit's callbacks.
    void OnConversionDataSuccess(const std::string& conversionData) override;
    void OnOpenStoreLinkGenerated(const std::string& link) override;

    bool InitSuccess() const override { return initSuccess_; }
    void SetInitSuccess(bool value) override { initSuccess_ = value; }
    // args: developer key, application id. Either empty: the sink stays off.
    void Init(const std::vector<std::string>& args) override;
    void TrackEvent(const std::string& eventName) override;
    // Every value as its text form.
    void TrackEvent(const std::string& eventName, TrackingParams& parameters) override;
    void ApplicationOnPause(bool) override {}

    // The kit's device identifier once started; empty otherwise.
    std::string UDID() const;

    void OnDestroy() override;

private:
    bool initSuccess_ = false;
    bool listeningForToken_ = false;
};

}  // namespace game
