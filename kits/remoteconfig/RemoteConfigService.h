#pragma once
// Remote configuration as the game uses it: defaults set by the game, values fetched from a
// document somewhere else, made current in one activation step, and read one key at a time
// together with where the value came from.
//
//   Static   neither a default nor an activated value exists; the value reads as "" / false / 0
//   Default  the value set with SetDefaultsAsync
//   Remote   the value of the last activated fetch
//
// A fetch replaces the whole fetched set (a key missing from the document is gone from it);
// activation makes the fetched set the one GetValue reads.
//
// Every asynchronous step finishes on the main thread and never inside the call that started
// it: the owner calls Update() once a frame, and the continuation is handed to the dispatcher
// (the game hands in its main-thread dispatcher). Without a dispatcher, continuations run at the
// end of the next Update (the one that finished the step, for steps finished inside Update).
//
// Conversions of a value's text are the kit's own and never depend on the machine's language or
// region: numbers are plain decimal text with '.' as the decimal mark, so "1.5" reads 1.5 on
// every machine and "1,5" reads as no number.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kits {

enum class ValueSource { Static, Default, Remote };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

// "Static", "Default", "Remote"; "Success", "Failure", "Pending"; "Invalid", "Throttled", "Error".
const char* ToString(ValueSource source);
const char* ToString(LastFetchStatus status);
const char* ToString(FetchFailureReason reason);

class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

    ValueSource Source() const { return source_; }
    const std::string& StringValue() const { return text_; }
    // True for "1", "true", "t", "yes", "y", "on" (case ignored, blanks around allowed).
    bool BoolValue() const;
    // A whole decimal number; a decimal fraction is cut towards zero; anything else reads 0.
    std::int64_t LongValue() const;
    // A finite decimal number (optional sign and exponent); anything else reads 0.
    double DoubleValue() const;

private:
    std::string text_;
    ValueSource source_ = ValueSource::Static;
};

struct FetchInfo {
    // Before the first fetch: Failure with the reason Invalid (nothing fetched yet).
    LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
    FetchFailureReason failureReason = FetchFailureReason::Invalid;  // meaningful for Failure only
    std::int64_t fetchTimeUtcMs = 0;     // the last successful fetch; 0 when none
    std::int64_t throttledEndUtcMs = 0;  // the end of the last throttle; 0 when none
};

class RemoteConfigService {
public:
    using Dispatcher = std::function<void(std::function<void()>)>;
    using Values = std::map<std::string, std::string, std::less<>>;

    RemoteConfigService() = default;
    virtual ~RemoteConfigService();
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    void SetDispatcher(Dispatcher dispatcher) { dispatcher_ = std::move(dispatcher); }

    // Replaces the defaults; done(accepted) follows.
    void SetDefaultsAsync(Values defaults, std::function<void(bool accepted)> done);
    // Fetches the document; done receives the fetch information as it stands once the fetch
    // ended. A fetch asked for while another runs ends at the next Update with the status Pending
    // (the running fetch goes on and answers its own caller).
    void FetchAsync(std::function<void(const FetchInfo&)> done);
    // Makes the fetched values current; done(true) when there was a fetch not yet activated.
    void ActivateAsync(std::function<void(bool activated)> done);

    ConfigValue GetValue(std::string_view key) const;
    // Every key that has a default or an activated value, sorted.
    std::vector<std::string> Keys() const;
    const FetchInfo& Info() const { return info_; }
    bool IsFetching() const { return fetching_; }

    // Once a frame, on the main thread.
    void Update();

protected:
    struct FetchResult {
        LastFetchStatus status = LastFetchStatus::Failure;
        FetchFailureReason reason = FetchFailureReason::Error;
        Values values;                       // for Success
        std::int64_t throttledEndUtcMs = 0;  // for Failure / Throttled
    };

    // Starts getting the document. The subclass calls FinishFetch exactly once, later: from
    // OnUpdate or from a network callback, never from inside BeginFetch.
    virtual void BeginFetch() = 0;
    virtual void OnUpdate() {}
    // What the scripted form varies; the real service accepts at once.
    virtual bool AcceptDefaults() { return true; }
    virtual int StepDelayFrames() const { return 0; }

    void FinishFetch(FetchResult result);
    // Runs work in the Update `frames` frames after the next one (0: the next Update).
    void Later(int frames, std::function<void()> work);
    // Hands a continuation to the dispatcher.
    void Post(std::function<void()> continuation);

private:
    struct Step {
        int frames = 0;
        std::function<void()> work;
    };

    Dispatcher dispatcher_;
    Values defaults_;
    Values fetched_;
    Values active_;
    bool hasUnactivatedFetch_ = false;
    bool fetching_ = false;
    FetchInfo info_;
    std::vector<std::function<void(const FetchInfo&)>> fetchWaiters_;
    std::vector<Step> steps_;
    std::vector<std::function<void()>> undispatched_;
};

}  // namespace kits
