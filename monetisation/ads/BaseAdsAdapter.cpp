/*
 * Keeps adverts loaded ahead of need and picks the unit to show. Init turns the configuration into
 * unit handlers, owned by one map and listed by priority and by type. StartAdsThread then creates
 * request loops, small state machines that Update advances once a frame: pick a missing unit, wait
 * for any full-screen advert to close, download, and back off after an error. A loop and the
 * download callback meet through the load state and current unit kept per type. Availability is
 * polled sparingly and cached in each handler, and the result callbacks wait in one slot per kind
 * of show.
 */
#include "monetisation/ads/BaseAdsAdapter.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace game {

// Empty parts are kept so that placement pairs do not shift: "a;;b" gives "a", "", "b", and "a;"
// gives "a", "". Empty text gives no parts at all.
std::vector<std::string> SplitAdsIds(const std::string& text) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(';', start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

namespace {

// The order in which the unit lists take the types.
constexpr std::array<AdsType, 6> kListOrder{AdsType::AppOpen,     AdsType::RewardedVideo, AdsType::OfferWall,
                                            AdsType::Interstitial, AdsType::Banner,        AdsType::InterstitialRewardedVideo};

}  // namespace

const std::string& BaseAdapterConfig::PlatformConfig::IdsOf(AdsType type) const {
    // A static empty string, because the method returns a reference and an unknown type has no
    // member to refer to.
    static const std::string none;
    switch (type) {
        case AdsType::Banner: return BannerlId;
        case AdsType::Interstitial: return InterstitialId;
        case AdsType::RewardedVideo: return RewardedVideoId;
        case AdsType::InterstitialRewardedVideo: return InterstitialRewardedId;
        case AdsType::OfferWall: return OfferWallId;
        case AdsType::AppOpen: return AppOpenId;
        default: return none;
    }
}

// ---- AdStatusHandler ---------------------------------------------------------------------------

bool AdStatusHandler::Poll() {
    switch (_Type) {
        case AdsType::Banner: return BannerAdAvailable();
        case AdsType::Interstitial: return InterstitialAdAvailable();
        case AdsType::RewardedVideo: return RewardAdAvailable();
        case AdsType::InterstitialRewardedVideo: return InterstitialRewardAdAvailable();
        case AdsType::OfferWall: return OfferWallAvailable();
        case AdsType::AppOpen: return AppOpenAdAvailable();
        default: return false;
    }
}

// Answers from the cached state and polls again only after an interval that depends on that state.
// An advert must also have been available for safeTime: one first seen at 10 with a safe time of 2
// counts from 12 on.
bool AdStatusHandler::IsAvailable(double now, double safeTime) {
    const double interval = _Available ? kAvailableRepoll : kMissingRepoll;
    if (mLastCheckTime + interval < now) {
        const bool result = Poll();
        // Only a change goes through the update; an unchanged result moves the check time alone.
        // Otherwise each poll would restart the safe time of an advert that is already there.
        if (result != _Available)
            OnAdAvailabilityUpdate(now, result);
        else
            mLastCheckTime = now;
    }
    return _Available && now >= mAdAvailableTime + safeTime;
}

void AdStatusHandler::OnAdAvailabilityUpdate(double now, bool result) {
    mLastCheckTime = now;
    _Available = result;
    // The largest double stands for "not available", a moment the clock does not reach.
    mAdAvailableTime = result ? now : std::numeric_limits<double>::max();
}

// Skips the interval and stamps the time anew, so an advert found here starts its safe time now
// even if it was available before.
void AdStatusHandler::ForceCheckAvailable(double now) { OnAdAvailabilityUpdate(now, Poll()); }

// ---- BaseAdsAdapter ----------------------------------------------------------------------------

void BaseAdsAdapter::Init(const BaseAdapterConfig& config) {
    // The configuration is copied before the lists are built, because UpdateDownloadList reads the
    // copy and does nothing without it.
    mConfig = config;
    UpdateDownloadList();
    mInited = true;
}

std::unique_ptr<AdStatusHandler> BaseAdsAdapter::CreateAdHandler(AdsType type, const std::string& id) {
    return std::make_unique<AdStatusHandler>(type, id);
}

AdStatusHandler* BaseAdsAdapter::Unit(std::string_view id) const {
    auto it = mAdDownloadHandler.find(id);
    return it == mAdDownloadHandler.end() ? nullptr : it->second.get();
}

void BaseAdsAdapter::UpdateDownloadList() {
    if (!mConfig) return;
    const auto& platform = mConfig->Android;
    auto enabled = [this](AdsType t) { return !host_ || host_->IsAdEnabled(t); };
    auto make = [this](AdsType t, const std::string& id) -> AdStatusHandler* {
        // An id gets one handler, owned by the type that reaches it first in the passes below. An
        // empty or repeated id gives null, and the caller then adds it to no list.
        if (id.empty() || Unit(id)) return nullptr;
        auto unit = CreateAdHandler(t, id);
        AdStatusHandler* raw = unit.get();
        // The map owns the handler; the lists and loops hold plain pointers to it, so an entry
        // must stay in the map while they are in use.
        mAdDownloadHandler.emplace(id, std::move(unit));
        return raw;
    };
    std::array<std::vector<std::string>, kAdsTypeCount> ids, pairs;
    std::size_t longest = 0, mostPairs = 0;
    for (AdsType t : kListOrder) {
        ids[Index(t)] = SplitAdsIds(platform.IdsOf(t));
        pairs[Index(t)] = SplitAdsIds(platform.placementConfig[std::size_t(Index(t))]);
        longest = std::max(longest, ids[Index(t)].size());
        mostPairs = std::max(mostPairs, pairs[Index(t)].size() / 2);
    }
    // The first id of each type: high priority and the type's preferred default unit.
    for (AdsType t : kListOrder) {
        // The first id is taken by position: if it is empty or already claimed, the type gets no
        // high-priority unit here, and its later ids do not move up.
        if (!enabled(t) || ids[Index(t)].empty()) continue;
        if (AdStatusHandler* unit = make(t, ids[Index(t)][0])) {
            mAdHighPriorityList.push_back(unit);
            mDefaultLists[Index(t)].push_back(unit);
        }
    }
    // Placement units: loaded at low priority, never used without their placement.
    for (std::size_t k = 0; k < mostPairs; ++k)
        for (AdsType t : kListOrder) {
            // Pair k has its unit at index 2k+1. In "p1;u1;p2;u2", k = 1 reads index 3, "u2", and
            // needs at least 4 parts.
            if (!enabled(t) || pairs[Index(t)].size() < 2 * k + 2) continue;
            if (AdStatusHandler* unit = make(t, pairs[Index(t)][2 * k + 1])) mAdLowPriorityList.push_back(unit);
        }
    // The other ids: low priority and default units after the first.
    for (std::size_t k = 1; k < longest; ++k)
        for (AdsType t : kListOrder) {
            if (!enabled(t) || ids[Index(t)].size() <= k) continue;
            if (AdStatusHandler* unit = make(t, ids[Index(t)][k])) {
                mAdLowPriorityList.push_back(unit);
                mDefaultLists[Index(t)].push_back(unit);
            }
        }
}

void BaseAdsAdapter::StartAdsThread() {
    // Loops are created once; later calls change nothing.
    if (!mConfig || mThreadsStarted) return;
    mThreadsStarted = true;
    if (!mConfig->Android.LoadMultipleAds) {
        // Without parallel loading, a single loop of type NUM serves the units of every type, one
        // download at a time.
        StartLoop(AdsType::NUM, 0);
        return;
    }
    // The starts are staggered in scaled seconds. With app-open adverts enabled they begin at 0,
    // rewarded at 4, interstitial at 5, banner at 6, offerwall at 7 and rewarded interstitial at
    // 8; without them the other five begin at 0 to 4.
    double d = 0;
    if (!host_ || host_->IsAdEnabled(AdsType::AppOpen)) {
        StartLoop(AdsType::AppOpen, 0);
        d = 4;
    }
    StartLoop(AdsType::RewardedVideo, d);
    StartLoop(AdsType::Interstitial, d + 1);
    StartLoop(AdsType::Banner, d + 2);
    StartLoop(AdsType::OfferWall, d + 3);
    StartLoop(AdsType::InterstitialRewardedVideo, d + 4);
}

void BaseAdsAdapter::StartLoop(AdsType type, double delay) {
    RequestLoop loop;
    loop.type = type;
    loop.startAt = delay > 0 ? clock_.scaled + delay : clock_.scaled;
    loops_.push_back(std::move(loop));
    // Like a routine: it runs at once up to its first wait.
    Tick(loops_.back());
}

void BaseAdsAdapter::Update(const AdsClock& clock) {
    // The clock is stored first, since the loops and the availability checks read it instead of
    // taking a time argument.
    clock_ = clock;
    OnFrame();
    for (std::size_t i = 0; i < loops_.size(); ++i) Tick(loops_[i]);
}

double BaseAdsAdapter::DownloadTimeout() const {
    const int remote = host_ ? host_->GetAdsDownloadTimeout() : -1;
    // The host's value must be above 30 seconds to count: 45 is used, while 30 or -1 falls back to
    // the configuration.
    if (remote > 30) return remote;
    return mConfig ? mConfig->AdsDownloadTimeout : 180.0;
}

// Finds the next unit to load, preferred units first, without taking the same one twice in a row.
// With preferred A and others B and C, all failing, the picks run A, B, A, C: after A the scan
// goes to the low list, and after B or C it is A's turn again.
AdStatusHandler* BaseAdsAdapter::Choose(RequestLoop& loop) {
    const double now = clock_.scaled;
    for (AdStatusHandler* unit : loop.high)
        if (!unit->IsAvailable(now, 0) && unit != loop.last) {
            loop.last = unit;
            return unit;
        }
    // The low-priority units take turns; with none at all the scan still forgets the last unit,
    // so a single preferred unit that failed is tried again.
    AdStatusHandler* found = nullptr;
    if (!loop.low.empty()) {
        const std::size_t n = loop.low.size();
        const std::size_t start = std::size_t(loop.rotation) % n;
        for (std::size_t i = 0; i < n; ++i) {
            AdStatusHandler* unit = loop.low[(start + i) % n];
            if (!unit->IsAvailable(now, 0) && unit != loop.last) {
                found = unit;
                break;
            }
        }
    }
    // The rotation advances even when nothing was found, so the next scan starts one unit further
    // on.
    loop.rotation += 1;
    loop.last = found;
    return found;
}

void BaseAdsAdapter::Tick(RequestLoop& loop) {
    using Phase = RequestLoop::Phase;
    const double now = clock_.scaled;
    switch (loop.phase) {
        case Phase::Ended: return;
        case Phase::Starting: {
            if (now < loop.startAt) return;
            const bool all = loop.type == AdsType::NUM;
            // The loop copies its units when it starts, so the unit lists must be complete by
            // then.
            for (AdStatusHandler* u : mAdHighPriorityList)
                if (all || u->_Type == loop.type) loop.high.push_back(u);
            for (AdStatusHandler* u : mAdLowPriorityList)
                if (all || u->_Type == loop.type) loop.low.push_back(u);
            // A loop without a preferred unit ends for good, even if it has low-priority units.
            if (loop.high.empty()) {
                loop.phase = Phase::Ended;
                return;
            }
            loop.phase = Phase::Pass;
            [[fallthrough]];
        }
        case Phase::Pass: {
            // Offline, the loop stays in this phase and asks again on the next frame; no error is
            // counted.
            if (host_ && !host_->DelayHasInternet()) return;
            AdStatusHandler* unit = Choose(loop);
            if (!unit) return;
            loop.chosen = unit;
            loop.phase = Phase::WaitFullscreen;
            [[fallthrough]];
        }
        case Phase::WaitFullscreen: {
            // No download is started while a full-screen advert is up. The chosen unit is kept for
            // when it closes.
            if (FullscreenAdShowing()) return;
            AdStatusHandler* unit = loop.chosen;
            // The wait may have been long, so the unit is polled afresh; if it has become
            // available, the download is skipped.
            unit->ForceCheckAvailable(now);
            if (unit->_Available) {
                loop.phase = Phase::Pass;
                return;
            }
            DownloadAd(*unit);
            // The unit's own type is noted, because the single loop's type is NUM and has no load
            // state of its own.
            loop.loadType = unit->_Type;
            loop.downloadTime = 0;
            loop.phase = Phase::Downloading;
            return;
        }
        case Phase::Downloading: {
            const int t = Index(loop.loadType);
            if (mAdsLoadStateArray[t] == AdsLoadState::Downloading) {
                loop.downloadTime += clock_.dt;
                if (loop.downloadTime >= DownloadTimeout()) {
                    // The state is set here as well because AdDownloadCallback returns early when
                    // no current unit is recorded; the loop must still leave the download phase.
                    mAdsLoadStateArray[t] = AdsLoadState::Error;
                    AdDownloadCallback(loop.loadType, false, "timeout", "");
                }
            }
            switch (mAdsLoadStateArray[t]) {
                case AdsLoadState::Downloading: return;
                case AdsLoadState::Loaded:
                    // A success resets the back-off, so the next failure starts again at the
                    // shortest step of the count.
                    loop.errors = 0;
                    if (host_) host_->TrackAdsDownloaded(loop.loadType, loop.downloadTime);
                    loop.phase = Phase::Pass;
                    return;
                case AdsLoadState::Error: {
                    const double retry = mConfig ? mConfig->AdsErrorRetryInterval : 3.0;
                    // The extra delay is picked by the failures so far, up to index 3: the first
                    // failure uses entry 0, the fourth entry 3, and later ones stay there.
                    loop.waitUntil = now + retry + sAdsErrorDelayTime[std::size_t(std::min(loop.errors, 3))];
                    loop.phase = Phase::Backoff;
                    return;
                }
                // Idle means the download was released by ForceFreeCurrentDownload: the loop picks
                // again without a wait or an error.
                case AdsLoadState::Idle: loop.phase = Phase::Pass; return;
            }
            return;
        }
        case Phase::Backoff:
            if (now < loop.waitUntil) return;
            // Counted after the wait, so the delay just served used the number of earlier
            // failures.
            loop.errors += 1;
            loop.phase = Phase::Pass;
            return;
    }
}

// Marks the type as loading and records which unit the result will belong to; the request itself
// is not made here.
void BaseAdsAdapter::DownloadAd(AdStatusHandler& unit) {
    mAdsLoadStateArray[Index(unit._Type)] = AdsLoadState::Downloading;
    mCurrentDownloadArray[Index(unit._Type)] = &unit;
}

void BaseAdsAdapter::ForceFreeCurrentDownload(AdsType type) {
    mCurrentDownloadArray[Index(type)] = nullptr;
    mAdsLoadStateArray[Index(type)] = AdsLoadState::Idle;
}

void BaseAdsAdapter::AdDownloadCallback(AdsType type, bool result, const std::string& code, const std::string& message) {
    AdStatusHandler* current = mCurrentDownloadArray[Index(type)];
    // A result without a current unit is dropped, such as a late answer after a time-out has
    // already cleared it.
    if (!current || current->_Type != type) return;
    mAdsLoadStateArray[Index(type)] = result ? AdsLoadState::Loaded : AdsLoadState::Error;
    if (!result && host_) host_->TrackAdsDownloadFail(type, code, message);
    current->OnAdAvailabilityUpdate(clock_.scaled, result);
    mCurrentDownloadArray[Index(type)] = nullptr;
}

void BaseAdsAdapter::AdDisplayResultCallback(AdsType type, bool result, const std::string& code,
                                             const std::string& message) {
    if (!host_) return;
    if (result)
        host_->OnAdsShowSuccess(type);
    else
        host_->TrackAdsShowFail(type, code, message);
}

bool BaseAdsAdapter::Available(AdsType type, std::string_view unit) {
    const double now = clock_.scaled;
    // A named unit is judged alone: if it is unknown or not ready the answer is false, with no
    // fallback to the default units.
    if (!unit.empty()) {
        AdStatusHandler* u = Unit(unit);
        return u && u->IsAvailable(now, AdsAvailableSafeTime);
    }
    for (AdStatusHandler* u : mDefaultLists[Index(type)])
        if (u->IsAvailable(now, AdsAvailableSafeTime)) return true;
    return false;
}

AdStatusHandler* BaseAdsAdapter::ShowUnit(AdsType type, std::string_view unit) {
    // A named unit is returned without an availability check, and null if unknown, so the caller
    // has to check it. Among the default units the first ready one wins, in configuration order.
    if (!unit.empty()) return Unit(unit);
    for (AdStatusHandler* u : mDefaultLists[Index(type)])
        if (u->IsAvailable(clock_.scaled, AdsAvailableSafeTime)) return u;
    return nullptr;
}

BaseAdsAdapter::Callback& BaseAdsAdapter::PendingCallback(AdsType type) {
    switch (type) {
        case AdsType::RewardedVideo:
        // Both rewarded kinds share one slot, so a show of either replaces the callback left by
        // the other.
        case AdsType::InterstitialRewardedVideo: return mRewardAdCallback;
        case AdsType::AppOpen: return mAppOpenCallback;
        default: return mInterstitialAdCallback;
    }
}

BaseAdsAdapter::Callback BaseAdsAdapter::TakeCallback(AdsType type) {
    Callback& slot = PendingCallback(type);
    Callback taken = std::move(slot);
    // A moved-from std::function has no guaranteed state, so the slot is emptied explicitly.
    // Taking the callback out before it is called keeps it from firing twice and leaves the slot
    // free for a new show.
    slot = nullptr;
    return taken;
}

namespace {
BaseAdsAdapter::Callback Chain(BaseAdsAdapter::Callback first, BaseAdsAdapter::Callback then) {
    // With one side empty the other is returned unwrapped; with both empty the result is empty
    // too, so callers must still test it.
    if (!first) return then;
    if (!then) return first;
    return [first = std::move(first), then = std::move(then)](bool result) {
        first(result);
        then(result);
    };
}
}  // namespace

void BaseAdsAdapter::AddInterstitialCallback(Callback listener) {
    // Adds to the pending callback instead of replacing it: the one already waiting runs first,
    // then the listener.
    mInterstitialAdCallback = Chain(std::move(mInterstitialAdCallback), std::move(listener));
}

void BaseAdsAdapter::AddRewardCallback(Callback listener) {
    mRewardAdCallback = Chain(std::move(mRewardAdCallback), std::move(listener));
}

bool BaseAdsAdapter::ShowAdsInterstitial(Callback callback, std::string_view) {
    // The base version stores the callback, replacing any pending one, and returns false because
    // it shows nothing itself; the three show methods below work the same way.
    mInterstitialAdCallback = std::move(callback);
    return false;
}

bool BaseAdsAdapter::ShowAdsReward(Callback callback, std::string_view) {
    mRewardAdCallback = std::move(callback);
    return false;
}

bool BaseAdsAdapter::ShowAdsInterstitialReward(Callback callback, std::string_view) {
    mRewardAdCallback = std::move(callback);
    return false;
}

bool BaseAdsAdapter::ShowAdAppOpen(Callback callback, std::string_view) {
    mAppOpenCallback = std::move(callback);
    return false;
}

}  // namespace game
