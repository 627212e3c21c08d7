#pragma once
// The install-attribution kit: started with a developer key, an application id and a listener
// for conversion data; a device identifier of its own; events with text values; the
// uninstall-measurement token; cross-promotion impressions and taps (a tap hands a store link
// back to the listener).
//
// The game's kit is LocalAttribution, which keeps everything in the data folder:
//   attribution/events.jsonl   one JSON object per line: {"time","name","params"}
//   attribution/device_id      its device identifier, made once
// The uninstall token stays in memory (it is a credential and never written or logged).
// Tests install a ScriptedAttribution (SetCurrent), which records calls in memory and can
// raise the listener's callbacks. Main thread only.

#include "kits/analytics/KitStorage.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kits {

// Text values in the order given.
using AttributionValues = std::vector<std::pair<std::string, std::string>>;

class IAttributionListener {
public:
    virtual ~IAttributionListener() = default;
    virtual void OnConversionDataSuccess(const std::string& /*conversionData*/) {}
    virtual void OnConversionDataFail(const std::string& /*error*/) {}
    virtual void OnAppOpenAttribution(const std::string& /*attributionData*/) {}
    virtual void OnAppOpenAttributionFailure(const std::string& /*error*/) {}
    virtual void OnInviteLinkGenerated(const std::string& /*link*/) {}
    virtual void OnInviteLinkFailure(const std::string& /*error*/) {}
    virtual void OnOpenStoreLinkGenerated(const std::string& /*link*/) {}
};

class IAttribution {
public:
    virtual ~IAttribution() = default;

    virtual void Init(const std::string& devKey, const std::string& appId, IAttributionListener* listener) = 0;
    virtual void Start() = 0;
    virtual bool IsStarted() const = 0;
    // The kit's own device identifier; empty before Start.
    virtual std::string DeviceId() = 0;
    virtual void SendEvent(const std::string& name, const AttributionValues& values) = 0;
    virtual void SetUninstallToken(const std::string& token) = 0;
    virtual void RecordCrossPromoteImpression(const std::string& appId, const std::string& campaign,
                                              const AttributionValues& values) = 0;
    // Records the tap and hands the store link for appId to the listener.
    virtual void AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                       const AttributionValues& values) = 0;
    // Forgets the listener if it is this one (it is going away).
    virtual void RemoveListener(IAttributionListener* listener) = 0;

    // The kit the game uses: the installed one, else the built-in LocalAttribution.
    static IAttribution& Current();
    // Installs a kit (it must outlive its use); null restores the built-in one.
    static void SetCurrent(IAttribution* kit);
};

class LocalAttribution final : public IAttribution {
public:
    static constexpr const char* kEventsFile = "attribution/events.jsonl";
    static constexpr const char* kDeviceIdFile = "attribution/device_id";
    static constexpr std::size_t kMaxLines = 2000;
    // The setting holding the store page address the application id is appended to.
    static constexpr const char* kStorePageSetting = "store_page_url";

    LocalAttribution();

    void Init(const std::string& devKey, const std::string& appId, IAttributionListener* listener) override;
    void Start() override;
    bool IsStarted() const override { return started_; }
    std::string DeviceId() override;
    void SendEvent(const std::string& name, const AttributionValues& values) override;
    void SetUninstallToken(const std::string& token) override { uninstallToken_ = token; }
    void RecordCrossPromoteImpression(const std::string& appId, const std::string& campaign,
                                      const AttributionValues& values) override;
    void AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                               const AttributionValues& values) override;
    void RemoveListener(IAttributionListener* listener) override;

    bool HasUninstallToken() const { return !uninstallToken_.empty(); }
    JsonLinesLog& Events() { return events_; }

private:
    JsonLinesLog events_;
    StoredIdentifier deviceId_;
    std::string devKey_;
    std::string appId_;
    IAttributionListener* listener_ = nullptr;
    std::string uninstallToken_;
    bool initialised_ = false;
    bool started_ = false;
};

class ScriptedAttribution final : public IAttribution {
public:
    struct SentEvent {
        std::string name;
        AttributionValues values;
        std::string Value(std::string_view key) const;
        bool Has(std::string_view key) const;
    };
    struct PromoCall {
        bool tap = false;
        std::string appId;
        std::string campaign;
        AttributionValues values;
    };

    void Init(const std::string& devKey, const std::string& appId, IAttributionListener* listener) override;
    void Start() override;
    bool IsStarted() const override { return started; }
    std::string DeviceId() override { return started ? deviceId : std::string(); }
    void SendEvent(const std::string& name, const AttributionValues& values) override;
    void SetUninstallToken(const std::string& token) override { uninstallTokens.push_back(token); }
    void RecordCrossPromoteImpression(const std::string& appId, const std::string& campaign,
                                      const AttributionValues& values) override;
    void AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                               const AttributionValues& values) override;
    void RemoveListener(IAttributionListener* l) override {
        if (listener == l) listener = nullptr;
    }

    std::vector<std::string> EventNames() const;

    std::string devKey;
    std::string appId;
    IAttributionListener* listener = nullptr;
    bool started = false;
    int initCalls = 0;
    std::string deviceId = "scripted-attribution-id";
    std::string storeLink = "https://store.example/app";
    std::vector<SentEvent> events;
    std::vector<std::string> uninstallTokens;
    std::vector<PromoCall> promoCalls;
    // Told of every event sent ("attribution NAME"), to check the order of calls across kits.
    std::function<void(const std::string&)> onCall;
};

}  // namespace kits
