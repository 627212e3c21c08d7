/*
 * Plays back scripted answers to mediation commands. A command is logged, then takes the unit's
 * next queued script, or the default when the queue is empty, and posts listener calls for later
 * times. Loads and banner creations share one path, which tracks the loads in flight and their
 * peak for each format. A filled load makes its unit ready, and a show uses that readiness up. The
 * queries at the end read the log and these maps without changing them.
 */
#include "kits/ads/ScriptedAdKit.h"

#include <fmt/format.h>

namespace kits {

void ScriptedAdKit::Start() {
    Record("start");
    if (startAfter) Post(*startAfter, [](const AdKitListener& l) {
        if (l.started) l.started();
    });
}

void ScriptedAdKit::Begin(AdFormat format, const std::string& unit) {
    LoadScript script = defaultLoad;
    if (auto it = loads_.find(unit); it != loads_.end() && !it->second.empty()) {
        script = it->second.front();
        it->second.pop_front();
    }
    // The map is keyed by unit, so a second load of a unit still in flight replaces the entry and
    // counts once.
    inFlight_[unit] = format;
    const int key = static_cast<int>(format);
    // Taken after the insert, so the peak includes this load.
    mostInFlight_[key] = std::max(mostInFlight_[key], LoadsInFlight(format));
    // Nothing is posted, so the unit stays in flight until a later load of it answers.
    if (script.kind == LoadScript::Kind::Hang) return;
    Post(script.after, [this, format, unit, script](const AdKitListener& l) {
        // State changes before the listener is called, so a callback that asks IsReady or loads
        // again sees this load as finished.
        inFlight_.erase(unit);
        if (script.kind == LoadScript::Kind::Fill) {
            ready_[unit] = true;
            if (l.loaded) l.loaded(format, unit);
        } else {
            ready_[unit] = false;
            if (l.loadFailed) l.loadFailed(format, unit, script.error);
        }
    });
}

void ScriptedAdKit::CreateBanner(const std::string& unit, AdViewPosition position) {
    Record(fmt::format("banner create {} {}", unit, static_cast<int>(position)));
    bannerPositions_[unit] = position;
    Begin(AdFormat::Banner, unit);
}

void ScriptedAdKit::ShowBanner(const std::string& unit) {
    Record("banner show " + unit);
    bannerShown_[unit] = true;
}

void ScriptedAdKit::HideBanner(const std::string& unit) {
    Record("banner hide " + unit);
    bannerShown_[unit] = false;
}

void ScriptedAdKit::Load(AdFormat format, const std::string& unit) {
    Record(fmt::format("load {} {}", AdFormatName(format), unit));
    Begin(format, unit);
}

bool ScriptedAdKit::IsReady(AdFormat, const std::string& unit) const {
    auto it = ready_.find(unit);
    return it != ready_.end() && it->second;
}

void ScriptedAdKit::Show(AdFormat format, const std::string& unit) {
    Record(fmt::format("show {} {}", AdFormatName(format), unit));
    ShowScript script = defaultShow;
    if (auto it = shows_.find(unit); it != shows_.end() && !it->second.empty()) {
        script = it->second.front();
        it->second.pop_front();
    }
    const bool wasReady = IsReady(format, unit);
    ready_[unit] = false;  // an advert is shown once
    // An unready unit fails at delay 0 whatever its script planned, even one that never displays.
    // A script that already fails keeps its own error and delay. The script has left the queue in
    // either case.
    if (!wasReady && !script.failDisplay) {
        script = ShowScript::DisplayFails(AdKitError{"NOT_READY", "the advert is not ready"});
        script.displayAfter = 0;
    }
    if (!script.displayAfter) return;
    const double at = *script.displayAfter;
    if (script.failDisplay) {
        Post(at, [format, unit, script](const AdKitListener& l) {
            if (l.displayFailed) l.displayFailed(format, unit, script.error, script.info);
        });
        return;
    }
    Post(at, [format, unit](const AdKitListener& l) {
        if (l.displayed) l.displayed(format, unit);
    });
    if (script.revenue) Post(at, [format, unit, info = script.revenue](const AdKitListener& l) {
        if (l.revenuePaid) l.revenuePaid(format, unit, info);
    });
    if (script.click) Post(at + 0.01, [format, unit](const AdKitListener& l) {
        if (l.clicked) l.clicked(format, unit);
    });
    // Reward and close both count from the display. With the defaults the advert displays at 0.1,
    // rewards at 0.6 and hides at 1.1; a rewardAfter above hideAfter gives a reward after the
    // close.
    if (format == AdFormat::Rewarded && script.rewardAfter) Post(at + *script.rewardAfter, [unit](const AdKitListener& l) {
        if (l.rewardReceived) l.rewardReceived(unit);
    });
    if (script.hideAfter) Post(at + *script.hideAfter, [format, unit](const AdKitListener& l) {
        if (l.hidden) l.hidden(format, unit);
    });
}

// Load entries end with the unit, while banner entries have the position after it, hence a suffix
// test for one and a prefix test for the other. The added spaces keep "B1" from matching "B10".
std::vector<double> ScriptedAdKit::LoadTimes(const std::string& unit) const {
    std::vector<double> times;
    for (const auto& c : log_)
        if (c.what.ends_with(" " + unit) && (c.what.starts_with("load ")))
            times.push_back(c.time);
        else if (c.what.starts_with("banner create " + unit + " "))
            times.push_back(c.time);
    return times;
}

int ScriptedAdKit::LoadsInFlight(AdFormat format) const {
    int n = 0;
    for (const auto& [unit, f] : inFlight_) n += f == format ? 1 : 0;
    return n;
}

int ScriptedAdKit::MostLoadsInFlight(AdFormat format) const {
    auto it = mostInFlight_.find(static_cast<int>(format));
    return it == mostInFlight_.end() ? 0 : it->second;
}

std::optional<AdViewPosition> ScriptedAdKit::BannerPosition(const std::string& unit) const {
    auto it = bannerPositions_.find(unit);
    if (it == bannerPositions_.end()) return std::nullopt;
    return it->second;
}

bool ScriptedAdKit::BannerShown(const std::string& unit) const {
    auto it = bannerShown_.find(unit);
    return it != bannerShown_.end() && it->second;
}

int ScriptedAdKit::Shows(const std::string& unit) const {
    int n = 0;
    // The "show " prefix leaves out "banner show" entries.
    for (const auto& c : log_) n += c.what.starts_with("show ") && c.what.ends_with(" " + unit) ? 1 : 0;
    return n;
}

}  // namespace kits
