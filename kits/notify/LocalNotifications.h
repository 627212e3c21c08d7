#pragma once
// The local notifications service as the game uses it: register a channel, schedule a
// notification (title, text, small and large icon names) on a channel for a moment and get its
// identifier, cancel by identifier.
//
// The game's kit is DesktopLocalNotifications: it keeps the schedule in the data folder
// (kScheduleFile, one JSON object, replaced atomically, 0600) so a schedule made before the game
// was closed is still known at the next start, and while the game runs it delivers the
// notifications that fall due through the desktop's notification service. Where the desktop has
// no session bus (a CI machine, a console), delivery only logs the notification and goes on.
// Tests install a ScriptedLocalNotifications (SetCurrent), which records every call and
// delivers nothing. Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kits {

// The service's importance levels.
enum class NotificationImportance : int { None = 0, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    friend bool operator==(const NotificationChannel&, const NotificationChannel&) = default;
};

struct LocalNotification {
    std::string channel;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::int64_t fireUtcMs = 0;  // when it falls due
    friend bool operator==(const LocalNotification&, const LocalNotification&) = default;
};

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;

    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // The identifier of the new notification: positive, never handed out twice by one kit.
    virtual int Schedule(const LocalNotification& notification) = 0;
    // Harmless for an identifier that was never scheduled or already went.
    virtual void Cancel(int id) = 0;
    // Delivers what fell due by `nowUtcMs`; the owner calls it while the game runs.
    virtual void Update(std::int64_t nowUtcMs) { (void)nowUtcMs; }

    // The installed kit, else the desktop kit.
    static LocalNotifications& Current();
    static void SetCurrent(LocalNotifications* kit);
};

// What the schedule file holds.
struct NotificationSchedule {
    int nextId = 1;
    std::vector<NotificationChannel> channels;
    std::map<int, LocalNotification> pending;
};
// The file's text; nullopt (with the reason in *error) when it is not a schedule. Entries that
// are not well-formed are skipped; identifiers are positive and below 2^31.
std::optional<NotificationSchedule> ParseNotificationSchedule(std::string_view text, std::string* error = nullptr);
std::string WriteNotificationSchedule(const NotificationSchedule& schedule);

class DesktopLocalNotifications final : public LocalNotifications {
public:
    static constexpr const char* kScheduleFile = "notifications.json";
    // Texts longer than this are cut before they reach the desktop (and the file).
    static constexpr std::size_t kMaxTextBytes = 1024;

    void RegisterChannel(const NotificationChannel& channel) override;
    int Schedule(const LocalNotification& notification) override;
    void Cancel(int id) override;
    void Update(std::int64_t nowUtcMs) override;

    // The schedule as the kit knows it (read from the file on first use).
    const NotificationSchedule& Snapshot();

private:
    void Load();
    void Store();
    void Deliver(const LocalNotification& notification);

    NotificationSchedule schedule_;
    std::uint64_t loadedGeneration_ = 0;
    bool loaded_ = false;
};

class ScriptedLocalNotifications final : public LocalNotifications {
public:
    void RegisterChannel(const NotificationChannel& channel) override { channels.push_back(channel); }
    int Schedule(const LocalNotification& notification) override {
        const int id = nextId++;
        scheduled[id] = notification;
        return id;
    }
    void Cancel(int id) override {
        cancelled.push_back(id);
        scheduled.erase(id);
    }

    std::vector<NotificationChannel> channels;
    std::map<int, LocalNotification> scheduled;  // still pending
    std::vector<int> cancelled;
    int nextId = 1;
};

}  // namespace kits
