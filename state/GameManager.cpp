/*
 * Runs the main scene's root component and holds the class-wide state behind it: the instance
 * handle, the popup queue and the level request. Control moves on by callbacks: Start hands
 * OnLoadingComplete to the loading screen, which leads after a delay to EntryStep and so to the
 * home screen or the first level. Push fills the queue and Update empties it, one popup at a time.
 * Pause and focus events share mSaveInInterrupt so that one interruption saves once, and lastTime
 * carries the moment of leaving to ShowAdsInter, which ends in AfterReturnAdvert. mInited holds
 * those interruption saves back until Start has finished its normal path.
 */
#include "state/GameManager.h"

#include "state/GameData.h"
#include "state/GlobalInfo.h"
#include "framework/config/PackageInfo.h"
#include "framework/save/SaveGameManager.h"
#include "framework/sound/SoundController.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "engine/ui/Canvas.h"
#include "framework/utility/Utility.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/subscriptions/SubScriptionManager.h"
#include "services/tracking/GameTracking.h"

#include "engine/assets/Templates.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/io/PreferenceStore.h"
#include "engine/render/Screen.h"
#include "engine/text/Localization.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace game {

namespace {

double RealNow() { return engine::Time::RealtimeSinceStartup(); }

// "1234567" -> "1,234,567".
std::string GroupThousands(int64_t value) {
    // The sign is taken off before grouping so it is not counted as a digit: -123456 becomes
    // "-123,456", where counting the sign would give "-,123,456". A comma goes in wherever the
    // digits still to come are a multiple of three.
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[static_cast<size_t>(i)];
    }
    return negative ? "-" + out : out;
}

}  // namespace

// ---- class-wide ---------------------------------------------------------------------------------

GameManager* GameManager::I() { return sInstance.Get(); }

const std::vector<engine::SystemLanguage>& GameManager::RestrictLanguages() {
    static const std::vector<engine::SystemLanguage> languages{
        engine::SystemLanguage::Chinese, engine::SystemLanguage::ChineseSimplified,
        engine::SystemLanguage::ChineseTraditional};
    return languages;
}

// Entries must be lower case, because MaybeChina lower-cases the device's region before it looks
// for them.
const std::vector<std::string>& GameManager::RestrictRegions() {
    static const std::vector<std::string> regions{"cn", "zh"};
    return regions;
}

// isFirst only jumps ahead of waiting entries; a popup already open stays up. Several popups
// pushed with isFirst open newest first.
void GameManager::Push(std::string identifier, UIParams initParams, bool isFirst) {
    PopupInfo info{std::move(identifier), std::move(initParams)};
    if (isFirst)
        sListPopup.push_front(std::move(info));
    else
        sListPopup.push_back(std::move(info));
}

// Drops only what is still waiting: the popup the queue opened last stays open and still holds
// back later entries.
void GameManager::ClearAllPopup() { sListPopup.clear(); }

const std::deque<PopupInfo>& GameManager::ListPopup() { return sListPopup; }

BaseUIMenu* GameManager::CurrentUI() { return sCurrentUI.Get(); }

// Leaves the instance handle, the advert hooks and the consent times as they are.
void GameManager::ResetStatics() {
    sListPopup.clear();
    sCurrentUI.Reset();
    sStartGameCount = 0;
    sStopGameCount = 0;
    RequestedLevelIndex = 0;
    PauseAds = false;
    IsIpad = false;
    IsChina = false;
    IsFirstPlay = false;
}

void GameManager::CheckNetwork(const std::function<void()>& callBack) {
    if (!Utility::HasInternet()) {
        CanvasManager::Push(std::string(GlobalInfo::UINoNetworkPopup));
        return;
    }
    if (callBack) callBack();
}

std::string GameManager::GetDisplayPrice(const PackageInfo& info) {
    if (info.Currency.empty()) {
        // Whole prices read "$ 5"; others keep their cents ("$ 4.99"), never cut to "$ 4".
        const double cents = std::round(info.Price * 100.0);
        // The price is rounded to whole cents before the test, so floating-point noise cannot
        // decide the form: 4.99 gives 499 and "$ 4.99", while 4.999 gives 500 and "$ 5".
        if (std::fmod(cents, 100.0) == 0) return fmt::format("$ {}", static_cast<int64_t>(cents / 100.0));
        return fmt::format("$ {:.2f}", cents / 100.0);
    }
    // The cast cuts off any fraction, as dong amounts are shown without decimals.
    if (info.Currency == "VND") return GroupThousands(static_cast<int64_t>(info.Price)) + " VND";
    return info.DisplayPrice;
}

// Exactly 86400 s is not beyond a day and reads "24:00:00". Rounding up keeps a running countdown
// from showing zero early: 0.2 s reads "00:00:01", and 3661.2 s becomes 3662 and reads "01:01:02".
std::string GameManager::TimeFormat(float time) {
    const double t = std::fabs(static_cast<double>(time));
    if (t > 86400.0) {
        // Partial days count as a whole day: 86401 s and 172800 s are both "2 days".
        return fmt::format("{} days", static_cast<int64_t>(std::ceil(t / 86400.0)));
    }
    const int64_t s = static_cast<int64_t>(std::ceil(static_cast<double>(time)));
    const int64_t h = s / 3600, m = (s % 3600) / 60, sec = (s % 3600) % 60;
    return fmt::format("{:02}:{:02}:{:02}", h, m, sec);
}

// The language decides first, and the region is read only when the language does not match. A
// region that cannot be read counts as unrestricted, so the failure never stops Awake.
bool GameManager::MaybeChina() {
    const auto& languages = RestrictLanguages();
    if (!languages.empty() &&
        std::find(languages.begin(), languages.end(), engine::Device::Language()) != languages.end())
        return true;
    const auto& regions = RestrictRegions();
    if (regions.empty()) return false;
    std::string region;
    try {
        region = engine::Device::Region();
    } catch (const std::exception& e) {
        engine::Log::Warning("region could not be read: {}", e.what());
        return false;
    }
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(region.begin(), region.end(), region.begin(), [](unsigned char c) { return std::tolower(c); });
    // A substring match, so a region string such as "zh-hans" is caught as well as a bare code.
    for (const auto& r : regions)
        if (region.find(r) != std::string::npos) return true;
    return false;
}

bool GameManager::IsTabletAspect(float inverseAspect) { return inverseAspect >= 1.3333334f && inverseAspect < 1.775f; }

// ---- lifecycle ----------------------------------------------------------------------------------

void GameManager::Awake() {
    engine::Localization::SetLanguage(GlobalInfo::CurrentLanguage() == GlobalInfo::Japanese ? engine::Language::Japanese
                                                                                           : engine::Language::English);
    if (engine::App* app = engine::App::Current()) app->SetTargetFrameRate(kTargetFrameRate);
    sInstance.Reset(this);
    IsChina = MaybeChina();
    const int w = engine::Screen::Width(), h = engine::Screen::Height();
    // The width test guards the division when the screen has no size yet; the flag is then false.
    IsIpad = w > 0 && IsTabletAspect(static_cast<float>(h) / static_cast<float>(w));
}

void GameManager::Start() {
    // Every scene-placed manager has registered by now: the scene's Awakes all ran first.
    RegisterSaveOwners();
    SaveGameManager::I().Load(true, true, true);
    if (AdsManager* ads = AdsManager::I()) ads->UpdateAdThread();
    LinkPopupChain();

    // The level editor starts the game straight into the level it asks for, and nothing of that
    // run is saved.
    auto& prefs = engine::PreferenceStore::Main();
    if (prefs.GetInt(kPlayFromEditorPreference, 0) >= 1) {
        if (BaseUIMenu* first = CanvasManager::Init(std::string(GlobalInfo::UIDefaultPath), std::string(GlobalInfo::UILoading)))
            first->Pop();
        // The request is cleared and stored before the level starts, so it works once and the next
        // launch takes the normal path.
        prefs.SetInt(kPlayFromEditorPreference, 0);
        prefs.Save();
        RequestedLevelIndex = prefs.GetInt(kEditorPlayLevelPreference, 0);
        StopGame();
        StartGame();
        // Leaves before mInited is set and AutoSave starts, so on this path pausing or losing
        // focus writes nothing and no periodic save runs.
        return;
    }

    if (BaseUIMenu* first = CanvasManager::Init(std::string(GlobalInfo::UIDefaultPath), std::string(GlobalInfo::UILoading)))
        first->Pop();
    CanvasManager::Push(std::string(GlobalInfo::UILoading),
                        UIParams{UIParamList{std::function<void()>([this] { OnLoadingComplete(); })}});

    // The level-end popups exist, hidden, before the first level ends. Opened without
    // parameters, so they record nothing.
    for (std::string_view id : {GlobalInfo::UICompletePopup, GlobalInfo::UIGameoverPopup}) {
        CanvasManager::Push(std::string(id));
        CanvasManager::Pop(std::string(id));
    }

    if (engine::ui::Canvas* canvas = CanvasManager::UICanvas()) {
        if (engine::GameObject* overlay = engine::Templates::Instantiate(kAdsLoadingTemplate, canvas->gameObject())) {
            CanvasManager::SetSystemLoadingPopup(overlay);
            overlay->SetActive(false);
        }
    }

    // Set only once the save is loaded and the screens exist; a pause or focus loss before this
    // point does not save.
    mInited = true;
    StartCoroutine(AutoSave());
}

bool GameManager::RateGame() {
    const std::string page = engine::Settings::I().GetString("store_page_url");
    if (page.empty()) {
        engine::Log::Info("rate game: no store page is set");
        return false;
    }
    // The two settings are joined with nothing between them, so the page setting must itself end
    // with whatever separator the id needs.
    const std::string url = page + engine::Settings::I().GetString("app_id");
    if (!engine::Device::OpenUrl(url)) {
        engine::Log::Warning("rate game: the store page could not be opened");
        return false;
    }
    return true;
}

void GameManager::OnLoadingComplete() {
    StartCoroutine(Utility::CRDelayFunction(static_cast<float>(kEntryDelaySeconds), [this] { EntryStep(); }));
    SoundExt::PlayMusicLoop(SoundSlot::menu);
}

// Without GameData the run is treated as a returning player's and the home screen opens.
void GameManager::EntryStep() {
    if (SubScriptionManager* sub = SubScriptionManager::I()) sub->ViewedSubScription();
    GameData* data = GameData::I();
    if (!data || !data->Data.IsFirstPlay) {
        CanvasManager::Push(std::string(GlobalInfo::UIMenuMain));
        return;
    }
    // The very first run goes straight into level 1; the home screen shows when the player
    // leaves it.
    IsFirstPlay = true;
    // The saved flag is cleared before the level starts, so later launches go to the home screen.
    // The static IsFirstPlay set above is a different flag and stays true for the rest of this
    // run.
    data->Data.IsFirstPlay = false;
    data->SetDataChanged(true);
    RequestedLevelIndex = 0;
    GameTracking::TrackingBeginTutorial();
    StartGame();
    GlobalInfo* info = GlobalInfo::IsInstanceValid() ? GlobalInfo::I() : nullptr;
    AdsManager* ads = AdsManager::IsInstanceValid() ? AdsManager::I() : nullptr;
    // A missing GlobalInfo or AdsManager means no banner here, whereas AfterReturnAdvert treats a
    // missing GlobalInfo as leave to make its offer.
    if (info && info->IsStatusBanerAndAdsInter && ads && !ads->IsAdsRemoved()) ads->ShowBanner();
}

void GameManager::Update() {
    if (sListPopup.empty()) return;
    // A popup counts as closed when its object is gone or is inactive in the hierarchy, so hiding
    // it is enough to let the next entry open.
    if (BaseUIMenu* shown = sCurrentUI.Get(); shown && shown->gameObject()->ActiveInHierarchy()) return;
    // Taken off before it opens, so a popup that queues another from its Init cannot lose it.
    PopupInfo head = std::move(sListPopup.front());
    sListPopup.pop_front();
    sCurrentUI.Reset(CanvasManager::Push(head.identifier, std::move(head.initParams)));
}

void GameManager::OnDestroy() {
    // Only the registered instance clears the class-wide state; one that a newer instance has
    // already replaced must not wipe its successor's handle.
    if (sInstance.Get() != this) return;
    sInstance.Reset();
    // The level's session points into this scene; a later scene must not quit a dead board.
    DropLevelSessions();
}

engine::Task GameManager::AutoSave() {
    for (;;) {
        co_await engine::WaitSeconds(kAutoSaveSeconds);
        // The daily check runs before the save so that what it changes can go out in the same
        // write.
        if (GameData* data = GameData::I()) data->CheckDay();
        SaveGameManager::I().SaveInBackground(true, true, true);
    }
}

// The flag is set here and cleared on return. When focus loss and pause arrive together, the first
// one saves and the second finds the flag set and skips. Preferences are a separate store and need
// their own Save.
void GameManager::InterruptSave() {
    mSaveInInterrupt = true;
    SaveGameManager::I().Save(true, false, false);
    engine::PreferenceStore::Main().Save();
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused) {
        lastTime = RealNow();
        if (mInited && !mSaveInInterrupt) InterruptSave();
    } else {
        StartCoroutine(ShowAdsInter());
        mSaveInInterrupt = false;
    }
}

void GameManager::OnApplicationFocus(bool focused) {
    if (!focused) {
        if (mInited && !mSaveInInterrupt) InterruptSave();
    } else {
        mSaveInInterrupt = false;
    }
}

void GameManager::OnApplicationQuit() {
    // Always written: on a desktop the game keeps running while it has no focus, so a change
    // made after a focus-loss save must still reach the file. A save with nothing changed
    // touches no file.
    InterruptSave();
    SaveGameManager::I().Flush();
}

engine::Task GameManager::ShowAdsInter() {
    // Waits out the frame of the return, so the checks below see the state left by that frame's
    // other handlers.
    co_await engine::EndOfFrame{};
    // Tested before the other exits so that the flag is used up by this return, whichever of them
    // would have applied.
    if (PauseAds) {
        PauseAds = false;
        lastTime = RealNow();
        co_return;
    }
    SubScriptionManager* sub = SubScriptionManager::I();
    if (sub && (sub->GetViewSubScription() || sub->GetRemoveAds())) co_return;
    if (CanvasManager::IsSpecificUIShown(std::string(GlobalInfo::UISubScriptionMenu))) co_return;
    AdsManager* ads = AdsManager::IsInstanceValid() ? AdsManager::I() : nullptr;
    const bool removed = ads && ads->IsAdsRemoved();
    const bool fullscreen = IsFullscreenAdShowing && IsFullscreenAdShowing();
    // The time away must exceed the limit: 45.0 s shows nothing, 45.1 s goes on.
    if (!(RealNow() - lastTime > kReturnAdvertSeconds) || fullscreen || removed) co_return;
    const bool wanted = !IsShowAdsInterrupt || IsShowAdsInterrupt();
    if (wanted && ShowInterruptAdvert) {
        // The advert may finish after this component is destroyed, so the callback holds a handle
        // and does nothing once the object is gone.
        engine::Handle<GameManager> self(this);
        ShowInterruptAdvert([self] {
            if (GameManager* gm = self.Get()) gm->AfterReturnAdvert();
        });
    } else {
        AfterReturnAdvert();
    }
}

void GameManager::AfterReturnAdvert() {
    lastTime = RealNow();
    GlobalInfo* info = GlobalInfo::IsInstanceValid() ? GlobalInfo::I() : nullptr;
    const bool offerOn = !info || info->IsStatusPackRemoveAds;
    AdsManager* ads = AdsManager::IsInstanceValid() ? AdsManager::I() : nullptr;
    const bool removed = ads && ads->IsAdsRemoved();
    // The offer is made only when no menu occupies the Popup layer, and it goes through the queue,
    // so Update opens it later.
    if (offerOn && !CanvasManager::GetCurrentMenuByLayer(eUILayer::Popup) && !removed) {
        const int maxLevel = GameData::I() ? GameData::I()->MaxLevelPlayed() : 0;
        // The second parameter turns true from a maxLevel of 100: 99 + 1 is not above 100, 100 + 1
        // is.
        Push(std::string(GlobalInfo::UIRemoveAdsPopup), UIParams{UIParamList{false, maxLevel + 1 > 100}});
    }
}

}  // namespace game
