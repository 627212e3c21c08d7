#pragma once
// Reminders while the game is away: once the lucky spin is free again, one day after leaving and
// two days after leaving. Every pause schedules them anew (their identifiers replace the stored
// ones) and every resume cancels them, so a player who is in the game never gets one. Nothing
// happens on a device where the set-up has not run ("isRequested" is not 1).
//
// A desktop asks no permission to show notifications, so the set-up runs each time the manager
// first runs (setting "local_notifications", on unless "false"): it registers the channel and
// cancels whatever the last run left scheduled. While the game runs, the manager lets the kit
// deliver what falls due, once a second.

#include "framework/singleton/Singleton.h"

#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <string_view>

namespace kits {
struct LocalNotification;
}

namespace game {

class NotifyManager : public ManualSingletonMono<NotifyManager> {
public:
    static constexpr std::string_view ShortName() { return "NotifyManager"; }

    // Preference keys.
    static constexpr const char* kIsRequested = "isRequested";
    static constexpr const char* kSpinReady = "spinReady";
    static constexpr const char* kComeBack1 = "comeBack1";
    static constexpr const char* kComeBack2 = "comeBack2";
    static constexpr const char* kSetting = "local_notifications";

    static constexpr const char* kChannelId = "channel_id";
    static constexpr const char* kChannelName = "Default Channel";
    static constexpr const char* kChannelDescription = "Generic notifications";
    static constexpr const char* kTitle = "Zepporine!";
    static constexpr const char* kSpinText = "Spin to Win, Your 'Lucky Spin' is ready!";
    static constexpr const char* kComeBack1Text = "Come back and popup more bubbles!";
    static constexpr const char* kComeBack2Text = "We miss you! Tap here to continue with Zepporine!";
    static constexpr const char* kSmallIcon = "app_icon_small";
    static constexpr const char* kLargeIcon = "app_icon_large";
    static constexpr int kComeBack1Seconds = 86400;
    static constexpr int kComeBack2Seconds = 172800;
    // The level whose unlocking allows the spin reminder (its record, counted from 1).
    static constexpr int kSpinReminderLevel = 20;

    static bool isRequested();
    static void SetIsRequested(bool value);
    static int spinReady();
    static int comeBack1();
    static int comeBack2();

    // The set-up: channel, cancel the stored reminders, "isRequested" = 1; then one frame.
    engine::Task RequestAuthorization();
    // The player's opt-in; there is nothing to ask on a desktop.
    void Request() {}

    void SendNotifySpinReady(int totalSecond);
    void SendNotifyComeBack1(int totalSecond);
    void SendNotifyComeBack2(int totalSecond);

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    static void CancelStored();
    static int Send(const char* key, const char* text, std::int64_t seconds);

    double nextDeliveryCheck_ = 0;
};

// The pulse of a notice badge: from ScaleFrom to ScaleTo and back, ScaleTime each way, for as long
// as the component is enabled; disabling it stops the pulse where it stands.
class NotificationEffect : public engine::Component {
public:
    engine::Vec2 ScaleFrom{1, 1};
    engine::Vec2 ScaleTo{1.2f, 1.2f};
    float ScaleTime = 0.8f;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence mEffect;
    bool running_ = false;
};

}  // namespace game
