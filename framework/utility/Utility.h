#pragma once
// Small services every subsystem uses: the program's "now", countdown texts, the save folder,
// connectivity, delayed callbacks, the device identifier that keys the save file and a few
// helpers. Main thread only; the cached fields are plain statics.

#include "framework/utility/DateTime.h"

#include "engine/core/Task.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Utility {
public:
    // The device clock now, in UTC: "now" for every timer, cooldown and stored time stamp.
    static DateTime GetCurrentTime();
    // Midnight (UTC) of GetCurrentTime.
    static DateTime GetCurrentDate();
    // The device clock now in the local time zone; only the daily features use it.
    static DateTime GetCurrentLocalTime();
    // Today's local date as the text the daily features store and compare: the short date of the
    // wall clock's culture ("2025-12-26" invariant, "12/26/2025" en-US, "2025/12/26" ja-JP). The
    // process locale plays no part, so a stored date changes only with the zone or the culture.
    static std::string GetLocalShortDate();
    // The same text for the date of a local time.
    static std::string ToShortDate(const DateTime& local);
    // Seconds from 0001-01-01 00:00:00 to GetCurrentTime (not Unix time).
    static double GetCurrentTimeSecond();

    // "hh:mm:ss" of the time rounded up to whole seconds; hours take as many digits as they need.
    // Negative times read as 0.
    static std::string TimeFormat(float time);
    // A whole number with its thousands grouped by commas ("1,234,567"; 0 is "0").
    static std::string GroupThousands(long long value);

    // The persistent data folder followed by "/".
    static std::string GetSavePath();
    // The file name at the end of a URL without its query; nullopt for no URL or one without "/".
    static std::optional<std::string> GetUrlFilename(std::optional<std::string_view> url);

    // Any network reachability, read now.
    static bool HasInternet();
    // HasInternet, read again only when 3 s or more of unscaled time passed since the last read.
    static bool DelayHasInternet();
    // The device's IPv4 addresses.
    static std::vector<std::string> GetLocalIPAddress();

    // Waits `time` seconds of scaled game time, then runs the callback; the caller starts it on
    // one of its own components.
    static engine::Task CRDelayFunction(float time, std::function<void()> callback);

    // The device identifier: fixed at the first call of the installation and kept in the
    // preference "didu"; never empty.
    static std::string GetUDID();
    // Makes id the device identifier from now on and stores it (the save system found the save
    // scrambled with it, not with the stored one). False when it could not be stored.
    static bool AdoptUDID(const std::string& id);
    // The advertising identifier, or "".
    static std::string GetAndroidAdvertiserId();

    // A new list of `length` elements: the input's first elements, then defaultValue.
    template <typename T>
    static std::vector<T> ResizeArray(const std::vector<T>& input, int length, const T& defaultValue) {
        std::vector<T> out;
        if (length <= 0) return out;
        out.reserve(static_cast<std::size_t>(length));
        for (std::size_t i = 0; i < static_cast<std::size_t>(length); ++i)
            out.push_back(i < input.size() ? input[i] : defaultValue);
        return out;
    }

    static constexpr const char* kDeviceIdPreference = "didu";
    static constexpr double kInternetCacheSeconds = 3.0;

    // Forgets the cached identifier, folder and connectivity reading (a new run, tests).
    static void ResetCaches();

private:
    static inline std::string sDeviceUDID;
    static inline std::string sSavePath;
    static inline std::uint64_t sSavePathGeneration = 0;
    static inline bool sLastInternetState = true;
    static inline double sLastInternetCheckTime = -999;
};

}  // namespace game
