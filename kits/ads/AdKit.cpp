/*
 * Holds the kit's events until they are due: Post stamps each with a due time and a running
 * number, and Update hands the due ones to the listener, then calls OnUpdate.
 */
#include "kits/ads/AdKit.h"

#include <algorithm>

namespace kits {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::AppOpen: return "app-open";
    }
    return "unknown";
}

// A negative or NaN delay counts as 0.
void AdKit::Post(double delay, Event event) {
    queue_.push_back({now_ + (delay > 0 ? delay : 0), nextOrder_++, std::move(event)});
}

void AdKit::Update(double now) {
    // Time does not run backwards: an earlier `now` leaves the clock where it was.
    if (now > now_) now_ = now;
    // Events posted while this runs wait for the next Update, even when already due.
    const std::uint64_t limit = nextOrder_;
    for (;;) {
        auto due = queue_.end();
        for (auto it = queue_.begin(); it != queue_.end(); ++it) {
            if (it->order >= limit || it->due > now_) continue;
            if (due == queue_.end() || it->due < due->due || (it->due == due->due && it->order < due->order)) due = it;
        }
        if (due == queue_.end()) break;
        // The event is moved out and erased before it runs, because it may call Post and
        // reallocate queue_. The search restarts from the beginning for the same reason.
        Event event = std::move(due->event);
        queue_.erase(due);
        event(listener_);
    }
    OnUpdate();
}

}  // namespace kits
