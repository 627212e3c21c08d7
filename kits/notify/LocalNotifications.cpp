/*
 * Keeps reminders and channels in a schedule file and shows each reminder through libnotify once
 * its time has come. Every public operation of the desktop kit first calls Load, which reads the
 * file again only when the data folder's generation has changed. Changes are made to the schedule
 * in memory and then written out whole by Store. Nothing fires by itself: Update has to be called
 * with the current time, and it removes due reminders, stores the rest and then delivers.
 */
#include "kits/notify/LocalNotifications.h"

#include "kits/analytics/KitStorage.h"

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/JsonRecord.h"

#include <libnotify/notify.h>

#include <cstdlib>
#include <limits>

namespace kits {

// ---- current kit --------------------------------------------------------------------------------

namespace {
LocalNotifications*& Installed() {
    static LocalNotifications* kit = nullptr;
    return kit;
}

// The limit is in bytes, so the result can be shorter than max: "aé" is three bytes, and cutting
// it to 2 would split the é, so only "a" is kept.
std::string Cut(std::string_view text, std::size_t max) {
    if (text.size() <= max) return std::string(text);
    // Cut on a character boundary: never in the middle of a UTF-8 sequence.
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

// The parser casts the number to NotificationImportance after this check, so a value added to the
// enum must be let through here too, or channels using it are dropped on reading.
bool IsImportance(std::int64_t value) { return value == 0 || (value >= 2 && value <= 4); }
}  // namespace

LocalNotifications& LocalNotifications::Current() {
    if (LocalNotifications* kit = Installed()) return *kit;
    static DesktopLocalNotifications desktop;
    return desktop;
}

void LocalNotifications::SetCurrent(LocalNotifications* kit) { Installed() = kit; }

// ---- the schedule file --------------------------------------------------------------------------

std::optional<NotificationSchedule> ParseNotificationSchedule(std::string_view text, std::string* error) {
    // Only text that is not a JSON object fails as a whole. Below that level a bad entry is
    // skipped and a bad optional field falls back to empty, so one broken reminder does not cost
    // the player the others.
    std::optional<engine::OrderedJson> json = engine::ParseJsonText(text, error);
    if (!json) return std::nullopt;
    if (!json->is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    const auto text_of = [](const engine::OrderedJson& o, const char* key) -> std::optional<std::string> {
        auto it = o.find(key);
        if (it == o.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    const auto int_of = [](const engine::OrderedJson& o, const char* key) -> std::optional<std::int64_t> {
        auto it = o.find(key);
        if (it == o.end() || !it->is_number_integer()) return std::nullopt;
        // The JSON library counts unsigned numbers as integers too. One above the signed range,
        // such as 9223372036854775808, would turn negative in the conversion, so it is treated as
        // absent.
        if (it->is_number_unsigned()) {
            const auto u = it->get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
            return static_cast<std::int64_t>(u);
        }
        return it->get<std::int64_t>();
    };
    constexpr std::int64_t kMaxId = std::numeric_limits<int>::max();

    NotificationSchedule out;
    // A missing or out-of-range value leaves the struct's default; the check after the pending
    // list may still raise it.
    if (auto next = int_of(*json, "next_id"); next && *next >= 1 && *next <= kMaxId) out.nextId = static_cast<int>(*next);
    if (auto it = json->find("channels"); it != json->end() && it->is_array()) {
        for (const auto& c : *it) {
            if (!c.is_object()) continue;
            auto id = text_of(c, "id");
            auto importance = int_of(c, "importance");
            if (!id || id->empty() || !importance || !IsImportance(*importance)) continue;
            out.channels.push_back({*id, text_of(c, "name").value_or(""), text_of(c, "description").value_or(""),
                                    static_cast<NotificationImportance>(*importance)});
        }
    }
    if (auto it = json->find("pending"); it != json->end() && it->is_array()) {
        for (const auto& p : *it) {
            if (!p.is_object()) continue;
            auto id = int_of(p, "id");
            auto fire = int_of(p, "fire_utc_ms");
            auto title = text_of(p, "title");
            // Identifier, fire time and title are required. The range check also makes the later
            // narrowing to int lossless.
            if (!id || *id < 1 || *id > kMaxId || !fire || !title) continue;
            LocalNotification n;
            n.channel = text_of(p, "channel").value_or("");
            n.title = *title;
            n.text = text_of(p, "text").value_or("");
            n.smallIcon = text_of(p, "small_icon").value_or("");
            n.largeIcon = text_of(p, "large_icon").value_or("");
            n.fireUtcMs = *fire;
            // If an identifier appears twice in the file, the later entry replaces the earlier
            // one.
            out.pending[static_cast<int>(*id)] = std::move(n);
        }
    }
    // Never hand out an identifier that is still in the file.
    if (!out.pending.empty() && out.pending.rbegin()->first >= out.nextId)
        out.nextId = out.pending.rbegin()->first < kMaxId ? out.pending.rbegin()->first + 1 : 1;
    // Example: pending identifiers 3 and 7 with a stored next_id of 5 give 8, while a stored 9
    // stays 9. If the highest is already the largest int, counting restarts at 1, and Schedule
    // steps over those still taken.
    return out;
}

// The key names here must match those ParseNotificationSchedule looks up; a renamed required key
// would make it skip the entries on the next read.
std::string WriteNotificationSchedule(const NotificationSchedule& schedule) {
    engine::OrderedJson json = engine::OrderedJson::object();
    json["next_id"] = schedule.nextId;
    json["channels"] = engine::OrderedJson::array();
    for (const auto& c : schedule.channels)
        json["channels"].push_back({{"id", c.id},
                                    {"name", c.name},
                                    {"description", c.description},
                                    {"importance", static_cast<int>(c.importance)}});
    json["pending"] = engine::OrderedJson::array();
    for (const auto& [id, n] : schedule.pending)
        json["pending"].push_back({{"id", id},
                                   {"channel", n.channel},
                                   {"title", n.title},
                                   {"text", n.text},
                                   {"small_icon", n.smallIcon},
                                   {"large_icon", n.largeIcon},
                                   {"fire_utc_ms", n.fireUtcMs}});
    return DumpJson(json);
}

// ---- the desktop kit ----------------------------------------------------------------------------

const NotificationSchedule& DesktopLocalNotifications::Snapshot() {
    // The returned reference is to the live schedule, so later calls on the kit change what the
    // caller sees through it.
    Load();
    return schedule_;
}

void DesktopLocalNotifications::Load() {
    // The data folder can change under a running process (tests): read it again then.
    if (loaded_ && loadedGeneration_ == engine::DataFolder::Generation()) return;
    // Marked as loaded before reading, so a missing or damaged file is tried, and warned about,
    // once per generation and not on every call.
    loaded_ = true;
    loadedGeneration_ = engine::DataFolder::Generation();
    schedule_ = {};
    std::optional<std::string> text = engine::DataFolder::ReadFile(kScheduleFile);
    if (!text) return;
    std::string error;
    if (auto parsed = ParseNotificationSchedule(*text, &error))
        schedule_ = std::move(*parsed);
    else
        engine::Log::Warning("notifications: the schedule file is damaged ({}); starting with an empty one", error);
}

void DesktopLocalNotifications::Store() {
    if (!engine::DataFolder::AtomicWrite(kScheduleFile, WriteNotificationSchedule(schedule_)))
        engine::Log::Warning("notifications: the schedule could not be written");
}

void DesktopLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    Load();
    for (auto& c : schedule_.channels)
        if (c.id == channel.id) {
            // Registering the same channel again, for example at each start, costs no file write.
            if (c == channel) return;
            c = channel;
            Store();
            return;
        }
    schedule_.channels.push_back(channel);
    Store();
}

int DesktopLocalNotifications::Schedule(const LocalNotification& notification) {
    Load();
    int id = schedule_.nextId;
    // Wrapping round after two thousand million reminders skips identifiers still pending.
    while (schedule_.pending.count(id)) id = id < std::numeric_limits<int>::max() ? id + 1 : 1;
    // Moves past the identifier just given, so cancelling a reminder does not free its number for
    // the very next one. With next 5 and both 5 and 6 pending, this call returns 7 and leaves 8.
    schedule_.nextId = id < std::numeric_limits<int>::max() ? id + 1 : 1;
    LocalNotification kept = notification;
    kept.title = Cut(kept.title, kMaxTextBytes);
    kept.text = Cut(kept.text, kMaxTextBytes);
    schedule_.pending[id] = std::move(kept);
    Store();
    return id;
}

void DesktopLocalNotifications::Cancel(int id) {
    Load();
    // An unknown or already delivered identifier erases nothing, so the file is left alone.
    if (schedule_.pending.erase(id)) Store();
}

void DesktopLocalNotifications::Update(std::int64_t nowUtcMs) {
    Load();
    std::vector<LocalNotification> due;
    for (auto it = schedule_.pending.begin(); it != schedule_.pending.end();) {
        // A reminder due exactly now counts: at 1000, those set for 999 and 1000 go out and 1001
        // stays. Delivery follows identifier order, not fire time.
        if (it->second.fireUtcMs <= nowUtcMs) {
            due.push_back(std::move(it->second));
            it = schedule_.pending.erase(it);
        } else {
            ++it;
        }
    }
    if (due.empty()) return;
    // Stored before delivery, so if the process dies while showing reminders they are not shown
    // again at the next start.
    Store();
    for (const auto& n : due) Deliver(n);
}

void DesktopLocalNotifications::Deliver(const LocalNotification& notification) {
    // Without a session bus there is no notification service to reach (and asking for one would
    // try to start a bus): the log is all the player gets.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus) {
        engine::Log::Info("notification (no desktop session): {}: {}", notification.title, notification.text);
        return;
    }
    // Initialises libnotify at the first delivery that needs it; a failed attempt is repeated at
    // the next one.
    if (!notify_is_initted() && !notify_init("Zepporine")) {
        engine::Log::Warning("notification service unavailable: {}: {}", notification.title, notification.text);
        return;
    }
    NotifyNotification* shown = notify_notification_new(notification.title.c_str(), notification.text.c_str(), nullptr);
    // GLib expects the error pointer to be null on entry and allocates the error only on failure,
    // hence the free in that branch.
    GError* error = nullptr;
    if (!notify_notification_show(shown, &error)) {
        engine::Log::Warning("notification not shown ({}): {}", error ? error->message : "unknown error",
                             notification.title);
        if (error) g_error_free(error);
    }
    // Drops this process's reference on both paths; a notification already handed to the desktop
    // stays on screen.
    g_object_unref(G_OBJECT(shown));
}

}  // namespace kits
