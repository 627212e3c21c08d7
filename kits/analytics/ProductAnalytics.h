#pragma once
// The product analytics kit: events with typed parameters (text, 64-bit float, 64-bit integer),
// a user id, user properties, a collection switch, the kit's standard event and parameter
// names, and an installation identifier handed out asynchronously.
//
// The game's kit is LocalProductAnalytics, which keeps everything in the data folder:
//   analytics/events.jsonl      one JSON object per line: {"time","name","params"}
//   analytics/user.json         {"userId":"...","properties":{...}}
//   analytics/installation_id   the installation identifier, made once
// Tests install a ScriptedProductAnalytics instead (SetCurrent), which records every call in
// memory and lets the test decide when the kit is available and when the identifier arrives.
// Main thread only.

#include "kits/analytics/KitStorage.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kits {

using AnalyticsValue = std::variant<std::string, double, std::int64_t>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};
using AnalyticsParameters = std::vector<AnalyticsParameter>;

// The kit's standard names.
struct AnalyticsNames {
    static constexpr const char* EventLogin = "login";
    static constexpr const char* EventTutorialBegin = "tutorial_begin";
    static constexpr const char* EventTutorialComplete = "tutorial_complete";
    static constexpr const char* EventLevelStart = "level_start";
    static constexpr const char* EventLevelEnd = "level_end";
    static constexpr const char* EventLevelUp = "level_up";
    static constexpr const char* EventPostScore = "post_score";
    static constexpr const char* EventEarnVirtualCurrency = "earn_virtual_currency";
    static constexpr const char* EventSpendVirtualCurrency = "spend_virtual_currency";
    static constexpr const char* EventSelectContent = "select_content";

    static constexpr const char* ParameterLevel = "level";
    static constexpr const char* ParameterCharacter = "character";
    static constexpr const char* ParameterScore = "score";
    static constexpr const char* ParameterValue = "value";
    static constexpr const char* ParameterCurrency = "currency";
    static constexpr const char* ParameterVirtualCurrencyName = "virtual_currency_name";
    static constexpr const char* ParameterItemName = "item_name";
    static constexpr const char* ParameterContentType = "content_type";
    static constexpr const char* ParameterItemId = "item_id";
    static constexpr const char* ParameterSuccess = "success";
};

// The answer to one installation-identifier request. It either completes by itself once the
// frame counter reaches a given frame, or waits for Resolve / Fail.
class InstallationIdRequest {
public:
    enum class State { Pending, Succeeded, Failed };

    static std::shared_ptr<InstallationIdRequest> AtFrame(std::int64_t frame, std::string id);
    static std::shared_ptr<InstallationIdRequest> Manual();

    State GetState() const;
    bool IsDone() const { return GetState() != State::Pending; }
    // The identifier once succeeded; empty otherwise.
    std::string Id() const { return GetState() == State::Succeeded ? id_ : std::string(); }

    void Resolve(std::string id);
    void Fail();

private:
    State state_ = State::Pending;
    std::int64_t readyFrame_ = -1;  // -1: manual
    std::string id_;
};

class IProductAnalytics {
public:
    virtual ~IProductAnalytics() = default;

    // The kit has started and can be used.
    virtual bool IsAvailable() const = 0;
    // Runs the action at once when the kit is available, else once it becomes available.
    virtual void WhenAvailable(std::function<void()> action) = 0;

    virtual void SetUserId(const std::string& id) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
    virtual std::shared_ptr<InstallationIdRequest> RequestInstallationId() = 0;

    // The kit the game uses: the installed one, else the built-in LocalProductAnalytics.
    static IProductAnalytics& Current();
    // Installs a kit (it must outlive its use); null restores the built-in one.
    static void SetCurrent(IProductAnalytics* kit);
};

// Parameters as the JSON object the log writes: texts as strings, numbers as numbers.
nlohmann::ordered_json AnalyticsParametersJson(const AnalyticsParameters& parameters);

class LocalProductAnalytics final : public IProductAnalytics {
public:
    static constexpr const char* kEventsFile = "analytics/events.jsonl";
    static constexpr const char* kUserFile = "analytics/user.json";
    static constexpr const char* kInstallationIdFile = "analytics/installation_id";
    static constexpr std::size_t kMaxLines = 2000;

    LocalProductAnalytics();

    bool IsAvailable() const override { return true; }
    void WhenAvailable(std::function<void()> action) override;
    void SetUserId(const std::string& id) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { collectionEnabled_ = enabled; }
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    // Completes at the next frame with the identifier kept in the data folder.
    std::shared_ptr<InstallationIdRequest> RequestInstallationId() override;

    bool CollectionEnabled() const { return collectionEnabled_; }
    std::string UserId();
    std::map<std::string, std::string> UserProperties();
    JsonLinesLog& Events() { return events_; }

private:
    void FollowUser();
    void WriteUser();

    JsonLinesLog events_;
    StoredIdentifier installationId_;
    bool collectionEnabled_ = true;
    std::string userId_;
    std::map<std::string, std::string> properties_;
    std::uint64_t userGeneration_ = 0;
    bool userLoaded_ = false;
};

// Records every call; availability and the identifier are the test's to decide.
class ScriptedProductAnalytics final : public IProductAnalytics {
public:
    enum class IdMode {
        NextFrame,  // each request succeeds one frame after it was made (the default)
        Manual,     // requests wait for ResolvePending / FailPending
        Fail,       // each request fails one frame after it was made
    };
    struct LoggedEvent {
        std::string name;
        AnalyticsParameters parameters;
        bool withParameters = false;
        const AnalyticsValue* Find(std::string_view parameter) const;
    };

    explicit ScriptedProductAnalytics(bool available = true) : available_(available) {}

    bool IsAvailable() const override { return available_; }
    void WhenAvailable(std::function<void()> action) override;
    void SetUserId(const std::string& id) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    std::shared_ptr<InstallationIdRequest> RequestInstallationId() override;

    // Becoming available runs the actions waiting for it, in order.
    void SetAvailable(bool available);
    void SetIdMode(IdMode mode) { idMode_ = mode; }
    void SetInstallationId(std::string id) { installationId_ = std::move(id); }
    void ResolvePending();
    void FailPending();

    std::vector<LoggedEvent> events;
    std::string userId;
    std::map<std::string, std::string> userProperties;
    bool collectionEnabled = false;
    int idRequests = 0;
    // Told of every call ("event NAME", "property NAME=VALUE", "user ID"), to check the order
    // of calls across kits.
    std::function<void(const std::string&)> onCall;

    std::vector<std::string> EventNames() const;
    // The last event of that name, or null.
    const LoggedEvent* Last(std::string_view name) const;

private:
    void Note(const std::string& what) const {
        if (onCall) onCall(what);
    }

    bool available_;
    IdMode idMode_ = IdMode::NextFrame;
    std::string installationId_ = "scripted-installation-id";
    std::vector<std::function<void()>> waiting_;
    std::vector<std::shared_ptr<InstallationIdRequest>> pending_;
};

}  // namespace kits
