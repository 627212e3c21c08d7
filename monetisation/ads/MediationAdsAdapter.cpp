/*
 * Binds the advert engine to one mediation kit: requests go out as kit calls, and the kit's events
 * come back through a listener that updates load state, availability and the pending show
 * callback. Init installs the listener and starts the kit; the unit list is built only when the
 * kit reports that it has started. A show is recorded as the current full-screen advert, and
 * display events that don't match it are dropped. It ends by being hidden, by failing or by a
 * display time-out, while a rewarded one may also wait briefly for a late reward. OnFrame drives
 * the kit and both timers.
 */
#include "monetisation/ads/MediationAdsAdapter.h"

#include "engine/core/Log.h"

namespace game {
namespace {

// NUM is the answer for a format outside the list; it is not a usable advert type.
AdsType TypeOf(kits::AdFormat format) {
    switch (format) {
        case kits::AdFormat::Banner: return AdsType::Banner;
        case kits::AdFormat::Interstitial: return AdsType::Interstitial;
        case kits::AdFormat::Rewarded: return AdsType::RewardedVideo;
        case kits::AdFormat::AppOpen: return AdsType::AppOpen;
    }
    return AdsType::NUM;
}

// Empty for types this kit has no format for, so only the four listed types may be dereferenced
// without a check.
std::optional<kits::AdFormat> FormatOf(AdsType type) {
    switch (type) {
        case AdsType::Banner: return kits::AdFormat::Banner;
        case AdsType::Interstitial: return kits::AdFormat::Interstitial;
        case AdsType::RewardedVideo: return kits::AdFormat::Rewarded;
        case AdsType::AppOpen: return kits::AdFormat::AppOpen;
        default: return std::nullopt;
    }
}

}  // namespace

MediationAdsAdapter::MediationAdsAdapter(std::shared_ptr<kits::AdKit> kit) : kit_(std::move(kit)) {}

MediationAdsAdapter::~MediationAdsAdapter() {
    // The listener's lambdas capture this, so they must be taken out before the object goes; the
    // kit is shared and may live longer.
    if (kit_) kit_->SetListener({});
}

kits::AdViewPosition MediationAdsAdapter::AdapterBannerPosition(BannerPosition position) {
    using P = kits::AdViewPosition;
    switch (position) {
        case BannerPosition::Top: return P::TopCenter;
        case BannerPosition::Bottom: return P::BottomCenter;
        case BannerPosition::TopLeft: return P::TopLeft;
        case BannerPosition::TopRight: return P::TopRight;
        case BannerPosition::BottomLeft: return P::BottomLeft;
        case BannerPosition::BottomRight: return P::BottomRight;
        case BannerPosition::Center: return P::Centered;
        case BannerPosition::CenterLeft: return P::CenterLeft;
        case BannerPosition::CenterRight: return P::CenterRight;
    }
    return P::BottomCenter;
}

std::unique_ptr<AdStatusHandler> MediationAdsAdapter::CreateAdHandler(AdsType type, const std::string& id) {
    // Dereferences the kit, so one must have been given to the constructor before any unit is
    // created.
    return std::make_unique<KitAdStatusHandler>(type, id, *kit_);
}

void MediationAdsAdapter::Init(const BaseAdapterConfig& config) {
    mConfig = config;
    kits::AdKitListener l;
    l.started = [this] { OnStarted(); };
    l.loaded = [this](kits::AdFormat f, const std::string& unit) { OnLoadResult(f, unit, true, "", ""); };
    l.loadFailed = [this](kits::AdFormat f, const std::string& unit, const kits::AdKitError& e) {
        OnLoadResult(f, unit, false, e.codeName, e.message);
    };
    l.displayed = [this](kits::AdFormat f, const std::string& unit) { OnDisplayed(f, unit); };
    l.displayFailed = [this](kits::AdFormat f, const std::string& unit, const std::optional<kits::AdKitError>& e,
                             const std::optional<kits::AdKitInfo>& info) {
        // OnDisplayFailed does not check which show it ends, so an event for another unit has to
        // be stopped here.
        if (!IsCurrentShow(f, unit)) return;
        if (e)
            OnDisplayFailed(TypeOf(f), e->codeName, e->message);
        else
            OnDisplayFailed(TypeOf(f), "-1", info ? info->network : "");
    };
    l.hidden = [this](kits::AdFormat f, const std::string& unit) { OnHidden(f, unit); };
    l.clicked = [this](kits::AdFormat f, const std::string&) {
        if (host_) host_->TrackAdsClick(TypeOf(f));
    };
    l.revenuePaid = [this](kits::AdFormat f, const std::string&, const std::optional<kits::AdKitInfo>& info) {
        // Revenue without its info is not tracked, since the amount and network come from there.
        // The currency is always reported as USD.
        if (info && host_) host_->TrackAdsRevenue(TypeOf(f), info->revenue, info->network, "USD");
    };
    l.rewardReceived = [this](const std::string& unit) {
        // A reward counts while its advert is the current show or during the grace after it
        // closed. Only the flag is set here; the caller is answered from OnHidden or OnFrame.
        const bool showing = mCurrentFullscreenAd && mCurrentFullscreenType == AdsType::RewardedVideo &&
                             mCurrentFullscreenAd->_Id == unit;
        const bool waiting = rewardGrace_ && rewardGrace_->unit == unit;
        if (showing || waiting) mHaveRewarded = true;
    };
    // The listener goes in before Start, so a start event raised during that call is not lost.
    // Init itself does not set mInited; OnStarted does.
    kit_->SetListener(std::move(l));
    kit_->SetSdkKey(config.Android.ApplovingSDKKey);
    kit_->Start();
}

void MediationAdsAdapter::OnStarted() {
    // A repeated start event must not rebuild the unit list.
    if (kitStarted_) return;
    kitStarted_ = true;
    // Applies a mute chosen before the kit was running, which SetMute could only remember.
    kit_->SetMuted(mIsMuted);
    UpdateDownloadList();
    // Set last, so whoever sees the adapter as inited also finds the unit list built.
    mInited = true;
}

void MediationAdsAdapter::SetMute(bool muted) {
    mIsMuted = muted;
    if (kitStarted_) kit_->SetMuted(muted);
}

void MediationAdsAdapter::SetCustomUserId(const std::string& userId) { kit_->SetUserId(userId); }

void MediationAdsAdapter::DownloadAd(AdStatusHandler& unit) {
    BaseAdsAdapter::DownloadAd(unit);
    switch (unit._Type) {
        // A banner takes its screen position when it is created, from the value held at that
        // moment.
        case AdsType::Banner: kit_->CreateBanner(unit._Id, AdapterBannerPosition(mBannerPosition)); break;
        case AdsType::Interstitial: kit_->Load(kits::AdFormat::Interstitial, unit._Id); break;
        case AdsType::RewardedVideo: kit_->Load(kits::AdFormat::Rewarded, unit._Id); break;
        case AdsType::AppOpen: kit_->Load(kits::AdFormat::AppOpen, unit._Id); break;
        default: break;  // no such adverts in this kit: the load times out
    }
}

void MediationAdsAdapter::OnLoadResult(kits::AdFormat format, const std::string& id, bool result, const std::string& code,
                                       const std::string& message) {
    const AdsType type = TypeOf(format);
    AdStatusHandler* unit = Unit(id);
    if (!unit) return;  // not one of ours
    // A result for the unit being loaded completes that load. One for another unit, such as an
    // answer after the engine moved on, only refreshes that unit's cached availability and frees
    // the type's current download.
    if (GetCurrentDownload(type) == unit) {
        AdDownloadCallback(type, result, code, message);
    } else {
        unit->OnAdAvailabilityUpdate(clock_.scaled, result);
        ForceFreeCurrentDownload(type);
    }
    if (format == kits::AdFormat::Banner) {
        // ShowAdsBanner may have been called before a banner was ready, so each banner result
        // applies the remembered wish again.
        if (mBannerAdVisibility)
            ShowAdsBanner();
        else
            HideAdsBanner();
    }
}

void MediationAdsAdapter::ShowAdsBanner() {
    // The wish is stored even when nothing can be shown yet; OnLoadResult calls back in here once
    // the banner has loaded. Only the first default banner unit is ever shown.
    mBannerAdVisibility = true;
    const auto& banners = DefaultList(AdsType::Banner);
    if (!banners.empty() && banners.front()->_Available) {
        kit_->ShowBanner(banners.front()->_Id);
        if (host_) host_->OnBannerAdsChanged(true);
    }
}

void MediationAdsAdapter::HideAdsBanner() {
    mBannerAdVisibility = false;
    if (host_) host_->OnBannerAdsChanged(false);
    const auto& banners = DefaultList(AdsType::Banner);
    if (!banners.empty()) kit_->HideBanner(banners.front()->_Id);
}

bool MediationAdsAdapter::Show(AdsType type, Callback callback, std::string_view unit) {
    // On false the callback is neither stored nor called, so the caller has to answer for itself.
    if (!Available(type, unit)) return false;
    AdStatusHandler* chosen = ShowUnit(type, unit);
    if (!chosen) return false;
    // The callback, current advert and time-out are all in place before the kit is called, so an
    // event raised inside Show already finds the show it belongs to.
    PendingCallback(type) = std::move(callback);
    mCurrentFullscreenAd = chosen;
    mCurrentFullscreenType = type;
    currentUnitId_ = chosen->_Id;
    if (type == AdsType::RewardedVideo) {
        // Clears what an earlier rewarded show left behind: an old reward would pay for this
        // advert, and an old grace period would end it with false.
        mHaveRewarded = false;
        rewardGrace_.reset();
    }
    displayTimeout_ = DisplayTimeout{type, clock_.real, clock_.frame};
    // The dereference relies on callers passing only interstitial, rewarded or app-open, which all
    // have a kit format.
    kit_->Show(*FormatOf(type), chosen->_Id);
    return true;
}

bool MediationAdsAdapter::ShowAdsInterstitial(Callback callback, std::string_view unit) {
    return Show(AdsType::Interstitial, std::move(callback), unit);
}

bool MediationAdsAdapter::ShowAdsReward(Callback callback, std::string_view unit) {
    return Show(AdsType::RewardedVideo, std::move(callback), unit);
}

bool MediationAdsAdapter::ShowAdAppOpen(Callback callback, std::string_view unit) {
    return Show(AdsType::AppOpen, std::move(callback), unit);
}

// Both format and unit must match. It is false once mCurrentFullscreenAd is cleared, which drops
// late events of a show that was given up.
bool MediationAdsAdapter::IsCurrentShow(kits::AdFormat format, const std::string& unit) const {
    return mCurrentFullscreenAd && TypeOf(format) == mCurrentFullscreenType && mCurrentFullscreenAd->_Id == unit;
}

void MediationAdsAdapter::OnDisplayed(kits::AdFormat format, const std::string& unit) {
    // A second displayed event is ignored; it would otherwise wipe a reward already earned and
    // report the show twice.
    if (!IsCurrentShow(format, unit) || mFullScreenAdShowing) return;
    const AdsType type = TypeOf(format);
    // App-open adverts leave the game's volume alone, here and in both places that restore it.
    if (type != AdsType::AppOpen && host_) host_->SetListenerVolume(0);
    mFullScreenAdShowing = true;
    displayTimeout_.reset();
    if (type == AdsType::RewardedVideo) mHaveRewarded = false;
    if (host_) host_->OnFullScreenAdsShown();
    AdDisplayResultCallback(type, true, "", "");
}

void MediationAdsAdapter::OnDisplayFailed(AdsType type, const std::string& code, const std::string& message) {
    if (type != AdsType::AppOpen && host_) host_->SetListenerVolume(1);
    displayTimeout_.reset();
    Callback callback = TakeCallback(type);
    if (callback) callback(false);
    // The unit is marked unavailable so that it is not offered again from the cache straight after
    // failing.
    if (mCurrentFullscreenAd) mCurrentFullscreenAd->OnAdAvailabilityUpdate(clock_.scaled, false);
    mCurrentFullscreenAd = nullptr;
    mFullScreenAdShowing = false;
    AdDisplayResultCallback(type, false, code, message);
}

void MediationAdsAdapter::OnHidden(kits::AdFormat format, const std::string& unit) {
    if (!IsCurrentShow(format, unit)) return;
    const AdsType type = TypeOf(format);
    displayTimeout_.reset();
    if (type != AdsType::AppOpen && host_) host_->SetListenerVolume(1);
    if (type == AdsType::RewardedVideo) {
        mCurrentFullscreenAd->OnAdAvailabilityUpdate(clock_.scaled, false);
        // Clearing the current advert makes a repeated hidden event a no-op. mFullScreenAdShowing
        // stays set during the grace, so FullscreenAdShowing still answers true until
        // FinishReward.
        mCurrentFullscreenAd = nullptr;
        if (mHaveRewarded) {
            FinishReward(true);
            return;
        }
        // The reward may still be on its way: wait a moment before calling it a skip.
        rewardGrace_ = RewardGrace{unit, clock_.real};
        return;
    }
    // The caller hears of the close while the advert still counts as up, so a new full-screen
    // request made from inside the callback is refused.
    Callback callback = TakeCallback(type);
    if (callback) callback(true);
    if (mCurrentFullscreenAd) mCurrentFullscreenAd->OnAdAvailabilityUpdate(clock_.scaled, false);
    mCurrentFullscreenAd = nullptr;
    mFullScreenAdShowing = false;
}

void MediationAdsAdapter::FinishReward(bool rewarded) {
    rewardGrace_.reset();
    // Unlike OnHidden, this clears the state before the callback runs, so the callback may start
    // the next full-screen advert.
    mFullScreenAdShowing = false;
    mHaveRewarded = false;
    Callback callback = TakeCallback(AdsType::RewardedVideo);
    if (callback) callback(rewarded);
}

void MediationAdsAdapter::OnFrame() {
    // The kit runs before the timers, so a reward it delivers in the very frame the grace ends
    // still counts.
    if (kit_) kit_->Update(clock_.real);
    if (rewardGrace_) {
        if (mHaveRewarded)
            FinishReward(true);
        else if (clock_.real - rewardGrace_->startReal >= kRewardGraceSeconds)
            FinishReward(false);
    }
    // Both limits must pass. A show started at frame 100 cannot be given up before frame 191, so a
    // long pause with no frames running does not fail it by elapsed time alone.
    if (displayTimeout_ && clock_.real - displayTimeout_->startReal >= kDisplayTimeoutSeconds &&
        clock_.frame > displayTimeout_->startFrame + kDisplayTimeoutFrames) {
        const AdsType type = displayTimeout_->type;
        engine::Log::Warning("ads: the {} advert never came on screen; the show is given up",
                             type == AdsType::RewardedVideo ? "rewarded" : type == AdsType::AppOpen ? "app-open" : "interstitial");
        OnDisplayFailed(type, "-1", "");
    }
}

}  // namespace game
