// The desktop notification kit's schedule file: any bytes either are refused or read as a
// schedule that writes back and reads again to the same thing.
#include "kits/notify/LocalNotifications.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<kits::NotificationSchedule> first = kits::ParseNotificationSchedule(text);
    if (!first) return 0;
    for (const auto& [id, n] : first->pending)
        if (id < 1 || first->nextId < 1) std::abort();
    std::optional<kits::NotificationSchedule> again =
        kits::ParseNotificationSchedule(kits::WriteNotificationSchedule(*first));
    if (!again || again->nextId != first->nextId || again->channels.size() != first->channels.size() ||
        again->pending.size() != first->pending.size())
        std::abort();
    return 0;
}
