/*
 * Implements the shared helpers on top of the engine's clock, device, data folder and preference
 * store. Time stamps come from the wall clock in milliseconds, while the connectivity cache is
 * aged by the engine's unscaled time. The device identifier, save path and connectivity reading
 * are kept in static fields shared by all callers, filled on first use and reset by ResetCaches.
 */
#include "framework/utility/Utility.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/io/DataFolder.h"
#include "engine/io/PreferenceStore.h"

#include <fmt/format.h>

#include <cmath>
#include <exception>

namespace game {

DateTime Utility::GetCurrentTime() { return DateTime::FromUnixMs(engine::WallClock::Current().UtcNowMs()); }

DateTime Utility::GetCurrentDate() { return GetCurrentTime().Date(); }

DateTime Utility::GetCurrentLocalTime() { return DateTime::FromUnixMs(engine::WallClock::Current().LocalNowMs()); }

std::string Utility::GetLocalShortDate() { return ToShortDate(GetCurrentLocalTime()); }

std::string Utility::ToShortDate(const DateTime& local) {
    return engine::WallClock::Current().Culture().FormatShortDate(local.Year(), local.Month(), local.Day());
}

double Utility::GetCurrentTimeSecond() {
    return static_cast<double>(engine::WallClock::Current().UtcNowMs()) / 1000.0 +
           static_cast<double>(DateTime::UnixEpochTicks / DateTime::TicksPerSecond);
}

std::string Utility::TimeFormat(float time) {
    // Rounding up keeps a countdown from showing zero early: 0.2 reads 00:00:01 and 3661.2 reads
    // 01:01:02. Infinity and NaN read as zero, and the cap keeps the integer conversion in range.
    double rounded = std::isfinite(time) ? std::ceil(static_cast<double>(time)) : 0.0;
    if (rounded < 0) rounded = 0;
    if (rounded > 9.0e15) rounded = 9.0e15;
    const auto s = static_cast<std::int64_t>(rounded);
    return fmt::format("{:02}:{:02}:{:02}", s / 3600, (s % 3600) / 60, (s % 3600) % 60);
}

std::string Utility::GetSavePath() {
    const std::uint64_t generation = engine::DataFolder::Generation();
    // A changed generation number makes the cached path be built again.
    if (sSavePath.empty() || generation != sSavePathGeneration) {
        sSavePath = engine::DataFolder::Path().string();
        if (sSavePath.empty() || sSavePath.back() != '/') sSavePath += '/';
        sSavePathGeneration = generation;
    }
    return sSavePath;
}

std::optional<std::string> Utility::GetUrlFilename(std::optional<std::string_view> url) {
    if (!url) return std::nullopt;
    std::string_view u = *url;
    // The query goes first because it may hold a slash: a/b.png?x=c/d gives b.png. A URL ending in
    // a slash gives an empty name, not nullopt.
    if (auto q = u.find('?'); q != std::string_view::npos) u = u.substr(0, q);
    const auto slash = u.rfind('/');
    if (slash == std::string_view::npos) return std::nullopt;
    return std::string(u.substr(slash + 1));
}

bool Utility::HasInternet() { return engine::Device::IsNetworkReachable(); }

bool Utility::DelayHasInternet() {
    const double now = engine::Time::UnscaledTime();
    // The starting value of -999 makes the first call read; the absolute difference also forces a
    // read after the time has jumped back by 3 s or more.
    if (std::abs(now - sLastInternetCheckTime) >= kInternetCacheSeconds) {
        sLastInternetCheckTime = now;
        sLastInternetState = HasInternet();
    }
    return sLastInternetState;
}

std::vector<std::string> Utility::GetLocalIPAddress() { return engine::Device::LocalIPv4Addresses(); }

engine::Task Utility::CRDelayFunction(float time, std::function<void()> callback) {
    co_await engine::WaitSeconds(time);
    if (callback) callback();
}

// Tries the cached value, then the stored preference, then the device; a value from the last step
// is stored at once.
std::string Utility::GetUDID() {
    if (!sDeviceUDID.empty()) return sDeviceUDID;
    auto& prefs = engine::PreferenceStore::Main();
    sDeviceUDID = prefs.GetString(kDeviceIdPreference, "");
    if (sDeviceUDID.empty()) {
        sDeviceUDID = engine::Device::DeviceId();
        if (sDeviceUDID.empty()) {
            // The device layer promises an id; a fixed one still beats an unscrambled save.
            engine::Log::Error("no device identifier available; using a fixed one");
            sDeviceUDID = "zepporine-device";
        }
        prefs.SetString(kDeviceIdPreference, sDeviceUDID);
        // The save file cannot be read back without this key: store it now, not at the next pause.
        if (!prefs.Save()) engine::Log::Error("the device identifier could not be stored; it will be retried");
    }
    return sDeviceUDID;
}

bool Utility::AdoptUDID(const std::string& id) {
    if (id.empty()) return false;
    // Set before saving, so the identifier is in use for this run even when false is returned for
    // a failed save.
    sDeviceUDID = id;
    auto& prefs = engine::PreferenceStore::Main();
    prefs.SetString(kDeviceIdPreference, id);
    if (prefs.Save()) return true;
    engine::Log::Error("the device identifier could not be stored; it will be retried");
    return false;
}

std::string Utility::GetAndroidAdvertiserId() {
    try {
        return engine::Device::AdvertisingId();
    } catch (const std::exception& e) {
        engine::Log::Warning("advertising identifier unavailable: {}", e.what());
        return "";
    }
}

// The stored preference is left alone, so the next GetUDID reads the identifier back from it.
void Utility::ResetCaches() {
    sDeviceUDID.clear();
    sSavePath.clear();
    sSavePathGeneration = 0;
    sLastInternetState = true;
    sLastInternetCheckTime = -999;
}

std::string Utility::GroupThousands(long long value) {
    const bool negative = value < 0;
    // Digits of the magnitude, safe for the most negative value too.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the count of digits left is a multiple of three: 1234567 gets one
        // before 2 and one before 5. The sign is added last, so it is not counted.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

}  // namespace game
