/*
 * Schedules local reminders when the game is paused and cancels them when it resumes. The
 * identifiers returned by the notification kit live in the preference store, which links a pause
 * to a later cancel, even one made by another run of the process. The set-up coroutine sets a flag
 * there too, and the pause handler does nothing until that flag is 1. A separate component pulses
 * a badge with a looping tween.
 */
#include "services/notify/NotifyManager.h"

#include "state/GameData.h"
#include "framework/utility/Utility.h"
#include "kits/notify/LocalNotifications.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/io/PreferenceStore.h"

#include <cmath>
#include <limits>

namespace game {

namespace {
engine::PreferenceStore& Prefs() { return engine::PreferenceStore::Main(); }
}  // namespace

bool NotifyManager::isRequested() { return Prefs().GetInt(kIsRequested, 0) == 1; }
void NotifyManager::SetIsRequested(bool value) { Prefs().SetInt(kIsRequested, value ? 1 : 0); }
int NotifyManager::spinReady() { return Prefs().GetInt(kSpinReady, 0); }
int NotifyManager::comeBack1() { return Prefs().GetInt(kComeBack1, 0); }
int NotifyManager::comeBack2() { return Prefs().GetInt(kComeBack2, 0); }

// The identifiers stay stored after the cancel, so a later call may cancel the same ones again. A
// key that was never written reads as 0 and is skipped.
void NotifyManager::CancelStored() {
    auto& kit = kits::LocalNotifications::Current();
    for (const char* key : {kSpinReady, kComeBack1, kComeBack2})
        if (int id = Prefs().GetInt(key, 0); id > 0) kit.Cancel(id);
}

engine::Task NotifyManager::RequestAuthorization() {
    kits::LocalNotifications::Current().RegisterChannel(
        {kChannelId, kChannelName, kChannelDescription, kits::NotificationImportance::High});
    CancelStored();
    SetIsRequested(true);
    co_await engine::NextFrame{};
}

int NotifyManager::Send(const char* key, const char* text, std::int64_t seconds) {
    kits::LocalNotification n;
    n.channel = kChannelId;
    n.title = kTitle;
    n.text = text;
    n.smallIcon = kSmallIcon;
    n.largeIcon = kLargeIcon;
    n.fireUtcMs = engine::WallClock::Current().UtcNowMs() + seconds * 1000;
    const int id = kits::LocalNotifications::Current().Schedule(n);
    Prefs().SetInt(key, id);
    return id;
}

// Widening before the addition keeps it from overflowing at the largest int. The extra second
// makes up for the fraction the pause handler cuts off: 90.7 s left becomes 90, then 91, so the
// reminder is not set before the spin is free.
void NotifyManager::SendNotifySpinReady(int totalSecond) { Send(kSpinReady, kSpinText, std::int64_t(totalSecond) + 1); }
void NotifyManager::SendNotifyComeBack1(int totalSecond) { Send(kComeBack1, kComeBack1Text, totalSecond); }
void NotifyManager::SendNotifyComeBack2(int totalSecond) { Send(kComeBack2, kComeBack2Text, totalSecond); }

void NotifyManager::Start() {
    if (engine::Settings::I().GetBool(kSetting, true)) StartCoroutine(RequestAuthorization());
}

void NotifyManager::Update() {
    const double now = engine::Time::RealtimeSinceStartup();
    // nextDeliveryCheck_ starts at 0, so the first frame checks at once.
    if (now < nextDeliveryCheck_) return;
    nextDeliveryCheck_ = now + 1.0;
    kits::LocalNotifications::Current().Update(engine::WallClock::Current().UtcNowMs());
}

void NotifyManager::OnApplicationPause(bool paused) {
    if (!isRequested()) return;
    if (!paused) {
        CancelStored();
        return;
    }
    GameData* data = GameData::I();
    if (data && data->IsLoaded()) {
        const double seconds = (data->NextCasinoTime() - Utility::GetCurrentTime()).TotalSeconds();
        const auto& levels = data->Data.Levels;
        // The size is tested first, so a short level list counts as locked instead of being read
        // out of range; level 20 is index 19.
        const bool levelUnlocked =
            levels.size() >= static_cast<size_t>(kSpinReminderLevel) && levels[kSpinReminderLevel - 1].IsUnlocked;
        // A spin years away (a damaged time) is not worth a reminder, and would not fit.
        if (seconds > 0 && levelUnlocked && seconds < std::numeric_limits<int>::max())
            SendNotifySpinReady(static_cast<int>(seconds));
    }
    SendNotifyComeBack1(kComeBack1Seconds);
    SendNotifyComeBack2(kComeBack2Seconds);
    // The identifiers must outlive a process that is killed while away.
    Prefs().Save();
}

// ---- NotificationEffect -------------------------------------------------------------------------

void NotificationEffect::OnEnable() {
    engine::GameObject* go = gameObject();
    go->transform().SetLocalScale(ScaleFrom);
    mEffect = engine::Sequence::Create();
    mEffect.Append(engine::Tween::Scale(go, ScaleTo, ScaleTime))
        .Append(engine::Tween::Scale(go, ScaleFrom, ScaleTime))
        .SetLoops(-1);
    running_ = true;
}

void NotificationEffect::OnDisable() {
    // A loop count of -1 never ends by itself, so the sequence has to be killed here; running_
    // limits that to one kill per enable.
    if (!running_) return;
    running_ = false;
    mEffect.Kill();
    mEffect = {};
}

}  // namespace game
