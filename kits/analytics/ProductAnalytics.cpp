/*
 * Provides access to the current analytics kit, with a local kit that writes to the data folder
 * and a scripted one that records calls in memory. Callers reach a kit through Current, which
 * falls back to the local one when none is installed. The local kit reloads user data when the
 * folder generation changes, and sends events to a JSON lines log. Both kits answer installation
 * id requests with a shared request object that the caller polls, settled by reaching a frame or
 * by an explicit call.
 */
#include "kits/analytics/ProductAnalytics.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/DataFolder.h"
#include "engine/io/JsonRecord.h"

#include <cmath>

namespace kits {

// --- InstallationIdRequest ---------------------------------------------------------------------

std::shared_ptr<InstallationIdRequest> InstallationIdRequest::AtFrame(std::int64_t frame, std::string id) {
    // Stores the answer at once but leaves the state pending; GetState reveals it when the frame
    // count reaches the given frame. An empty id stands for a failure.
    auto request = std::make_shared<InstallationIdRequest>();
    request->readyFrame_ = frame;
    request->id_ = std::move(id);
    return request;
}

std::shared_ptr<InstallationIdRequest> InstallationIdRequest::Manual() { return std::make_shared<InstallationIdRequest>(); }

InstallationIdRequest::State InstallationIdRequest::GetState() const {
    // Worked out on each call and not stored, so no per-frame update is needed. A negative
    // readyFrame_ means the frame count doesn't settle the request.
    if (state_ == State::Pending && readyFrame_ >= 0 && engine::Time::FrameCount() >= readyFrame_)
        return id_.empty() ? State::Failed : State::Succeeded;
    return state_;
}

void InstallationIdRequest::Resolve(std::string id) {
    // An explicit answer is final: later calls to Resolve or Fail change nothing.
    if (state_ != State::Pending) return;
    id_ = std::move(id);
    // Drops any scheduled frame, as the answer is now held in state_.
    readyFrame_ = -1;
    state_ = id_.empty() ? State::Failed : State::Succeeded;
}

void InstallationIdRequest::Fail() {
    if (state_ != State::Pending) return;
    id_.clear();
    readyFrame_ = -1;
    state_ = State::Failed;
}

// --- current kit -------------------------------------------------------------------------------

namespace {
// The pointer is a function-local static, so it is initialised on first use even when called
// during another file's static initialisation.
IProductAnalytics*& Installed() {
    static IProductAnalytics* kit = nullptr;
    return kit;
}
}  // namespace

IProductAnalytics& IProductAnalytics::Current() {
    if (IProductAnalytics* kit = Installed()) return *kit;
    // Constructed the first time Current is called with no kit installed.
    static LocalProductAnalytics builtIn;
    return builtIn;
}

// Stores the bare pointer without taking ownership, so the kit must outlive its installation. Null
// brings back the built-in kit.
void IProductAnalytics::SetCurrent(IProductAnalytics* kit) { Installed() = kit; }

nlohmann::ordered_json AnalyticsParametersJson(const AnalyticsParameters& parameters) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& p : parameters) {
        if (const auto* text = std::get_if<std::string>(&p.value))
            out[p.name] = *text;
        else if (const auto* real = std::get_if<double>(&p.value))
            out[p.name] = std::isfinite(*real) ? nlohmann::ordered_json(*real) : nlohmann::ordered_json();
        else
            out[p.name] = std::get<std::int64_t>(p.value);
    }
    return out;
}

// --- LocalProductAnalytics ---------------------------------------------------------------------

LocalProductAnalytics::LocalProductAnalytics() : events_(kEventsFile, kMaxLines), installationId_(kInstallationIdFile) {}

void LocalProductAnalytics::WhenAvailable(std::function<void()> action) {
    // The local kit needs no start-up, so the action runs inside this call.
    if (action) action();
}

// Brings the cached user data in line with the current folder. The old values are cleared before
// reading, so a missing or damaged file leaves no data from the previous folder behind.
void LocalProductAnalytics::FollowUser() {
    const std::uint64_t generation = engine::DataFolder::Generation();
    if (userLoaded_ && generation == userGeneration_) return;
    userLoaded_ = true;
    userGeneration_ = generation;
    userId_.clear();
    properties_.clear();
    const auto text = engine::DataFolder::ReadFile(kUserFile);
    if (!text) return;
    const auto json = engine::ParseJsonText(*text);
    if (!json || !json->is_object()) {
        engine::Log::Warning("the analytics user file is damaged; starting without user data");
        return;
    }
    // Each entry is checked by type on its own, so one wrong value is skipped without losing the
    // rest.
    if (auto it = json->find("userId"); it != json->end() && it->is_string()) userId_ = it->get<std::string>();
    if (auto it = json->find("properties"); it != json->end() && it->is_object())
        for (const auto& [key, value] : it->items())
            if (value.is_string()) properties_[key] = value.get<std::string>();
}

// Writes the id and all properties together, replacing the file. Callers run FollowUser first, so
// that values cached from another folder aren't written here.
void LocalProductAnalytics::WriteUser() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["userId"] = userId_;
    nlohmann::ordered_json props = nlohmann::ordered_json::object();
    for (const auto& [key, value] : properties_) props[key] = value;
    out["properties"] = std::move(props);
    engine::DataFolder::AtomicWrite(kUserFile, DumpJson(out) + "\n");
}

void LocalProductAnalytics::SetUserId(const std::string& id) {
    FollowUser();
    // An unchanged id costs no file write. On a fresh folder this also holds for an empty id,
    // since userId_ starts out empty.
    if (userId_ == id) return;
    userId_ = id;
    WriteUser();
}

void LocalProductAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    if (name.empty()) return;
    FollowUser();
    auto it = properties_.find(name);
    // A missing property differs from an empty one, so setting a new name to "" is still stored.
    if (it != properties_.end() && it->second == value) return;
    properties_[name] = value;
    WriteUser();
}

std::string LocalProductAnalytics::UserId() {
    FollowUser();
    return userId_;
}

std::map<std::string, std::string> LocalProductAnalytics::UserProperties() {
    FollowUser();
    return properties_;
}

void LocalProductAnalytics::LogEvent(const std::string& name) { LogEvent(name, {}); }

void LocalProductAnalytics::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
    // Events logged while collection is off are dropped, not kept for later.
    if (!collectionEnabled_ || name.empty()) return;
    events_.Append(name, AnalyticsParametersJson(parameters));
}

std::shared_ptr<InstallationIdRequest> LocalProductAnalytics::RequestInstallationId() {
    // The identifier is read, or made and stored, during this call; only the answer waits. A
    // request made on frame 100 is pending until frame 101.
    return InstallationIdRequest::AtFrame(engine::Time::FrameCount() + 1, installationId_.Get());
}

// --- ScriptedProductAnalytics ------------------------------------------------------------------

const AnalyticsValue* ScriptedProductAnalytics::LoggedEvent::Find(std::string_view parameter) const {
    for (const auto& p : parameters)
        if (p.name == parameter) return &p.value;
    return nullptr;
}

void ScriptedProductAnalytics::WhenAvailable(std::function<void()> action) {
    if (!action) return;
    if (available_)
        action();
    else
        waiting_.push_back(std::move(action));
}

void ScriptedProductAnalytics::SetAvailable(bool available) {
    // Set before the actions run, so an action that calls WhenAvailable again has its new action
    // run at once.
    available_ = available;
    if (!available_) return;
    // The list is moved out first, so actions that change waiting_ don't disturb the loop.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& action : waiting) action();
}

void ScriptedProductAnalytics::SetUserId(const std::string& id) {
    userId = id;
    Note("user " + id);
}

void ScriptedProductAnalytics::SetAnalyticsCollectionEnabled(bool enabled) { collectionEnabled = enabled; }

void ScriptedProductAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    userProperties[name] = value;
    Note("property " + name + "=" + value);
}

void ScriptedProductAnalytics::LogEvent(const std::string& name) {
    // The last field tells the overloads apart: false here, true for a call with a parameter list,
    // even an empty one.
    events.push_back(LoggedEvent{name, {}, false});
    Note("event " + name);
}

void ScriptedProductAnalytics::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
    events.push_back(LoggedEvent{name, parameters, true});
    Note("event " + name);
}

std::shared_ptr<InstallationIdRequest> ScriptedProductAnalytics::RequestInstallationId() {
    // Counted before the mode is looked at, so failing and manual requests are included.
    ++idRequests;
    switch (idMode_) {
        case IdMode::NextFrame: return InstallationIdRequest::AtFrame(engine::Time::FrameCount() + 1, installationId_);
        // The empty id makes the request report Failed once the next frame is reached.
        case IdMode::Fail: return InstallationIdRequest::AtFrame(engine::Time::FrameCount() + 1, "");
        case IdMode::Manual: break;
    }
    auto request = InstallationIdRequest::Manual();
    // Shared with the caller, who sees the result when ResolvePending or FailPending settles it.
    pending_.push_back(request);
    return request;
}

void ScriptedProductAnalytics::ResolvePending() {
    // Uses the id held now, not the one at the time of the request. Requests already settled keep
    // their result.
    for (auto& r : pending_) r->Resolve(installationId_);
    pending_.clear();
}

void ScriptedProductAnalytics::FailPending() {
    for (auto& r : pending_) r->Fail();
    pending_.clear();
}

std::vector<std::string> ScriptedProductAnalytics::EventNames() const {
    std::vector<std::string> names;
    names.reserve(events.size());
    for (const auto& e : events) names.push_back(e.name);
    return names;
}

const ScriptedProductAnalytics::LoggedEvent* ScriptedProductAnalytics::Last(std::string_view name) const {
    // Searches from the newest event back. The result points into events, so use it before that
    // list changes.
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

}  // namespace kits
