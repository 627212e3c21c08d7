#pragma once
// The advertising mediation kit as the game uses it: it starts, loads adverts by advert unit id,
// tells whether a unit is ready, shows it, and reports what happened through the listener.
//
// Events never arrive inside the command that caused them: they wait in a queue until the owner
// calls Update(now) once a frame (main thread), and each is delivered at or after its due time,
// in due-time order. `now` is the owner's real-time clock in seconds.
//
// Two forms: ScriptedAdKit (tests script every answer at virtual times) and DesktopAdKit (the
// house adverts a player meets in the window).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kits {

enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2, AppOpen = 3 };

// Where the kit places a banner.
enum class AdViewPosition { TopCenter, BottomCenter, TopLeft, TopRight, BottomLeft, BottomRight, Centered, CenterLeft, CenterRight };

struct AdKitError {
    std::string codeName;
    std::string message;
};

struct AdKitInfo {
    std::string network;
    double revenue = 0;
};

struct AdKitListener {
    std::function<void()> started;
    std::function<void(AdFormat, const std::string& unit)> loaded;
    std::function<void(AdFormat, const std::string& unit, const AdKitError&)> loadFailed;
    std::function<void(AdFormat, const std::string& unit)> displayed;
    std::function<void(AdFormat, const std::string& unit, const std::optional<AdKitError>&, const std::optional<AdKitInfo>&)>
        displayFailed;
    std::function<void(AdFormat, const std::string& unit)> hidden;
    std::function<void(AdFormat, const std::string& unit)> clicked;
    std::function<void(AdFormat, const std::string& unit, const std::optional<AdKitInfo>&)> revenuePaid;
    std::function<void(const std::string& unit)> rewardReceived;
};

const char* AdFormatName(AdFormat format);

class AdKit {
public:
    AdKit() = default;
    virtual ~AdKit() = default;
    AdKit(const AdKit&) = delete;
    AdKit& operator=(const AdKit&) = delete;

    void SetListener(AdKitListener listener) { listener_ = std::move(listener); }

    virtual void SetSdkKey(const std::string& key) { sdkKey_ = key; }
    virtual void Start() = 0;
    virtual void SetMuted(bool muted) { muted_ = muted; }
    virtual void SetUserId(const std::string& id) { userId_ = id; }
    // Creating a banner is its load; it shows only when asked.
    virtual void CreateBanner(const std::string& unit, AdViewPosition position) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;
    // Interstitial, rewarded and app-open units.
    virtual void Load(AdFormat format, const std::string& unit) = 0;
    virtual bool IsReady(AdFormat format, const std::string& unit) const = 0;
    virtual void Show(AdFormat format, const std::string& unit) = 0;

    // Delivers the events due at `now` (and moves the kit's own time forward).
    void Update(double now);
    double Now() const { return now_; }
    std::size_t PendingEvents() const { return queue_.size(); }

    const std::string& SdkKey() const { return sdkKey_; }
    bool Muted() const { return muted_; }
    const std::string& UserId() const { return userId_; }

protected:
    using Event = std::function<void(const AdKitListener&)>;
    // Queues an event `delay` seconds after the kit's current time.
    void Post(double delay, Event event);
    // Runs at the end of every Update, after the due events.
    virtual void OnUpdate() {}

private:
    struct Pending {
        double due;
        std::uint64_t order;
        Event event;
    };
    AdKitListener listener_;
    std::vector<Pending> queue_;
    std::uint64_t nextOrder_ = 0;
    double now_ = 0;
    std::string sdkKey_;
    std::string userId_;
    bool muted_ = false;
};

}  // namespace kits
