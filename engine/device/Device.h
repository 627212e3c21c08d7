#pragma once
// What the game may ask about the machine it runs on: a private device id, model, system,
// language and region, an advertising id stand-in, network reachability, local addresses, and
// opening a web or mail link in the user's browser.
//
// Every answer can be overridden (Device::SetOverrides) so tests and scripted sessions see a
// fixed device. The persistent identifiers live in the data folder given to SetDataFolder.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The system languages the game can tell apart. The order is fixed; tables may index by it.
enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
    English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
    Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese,
    Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish,
    Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Unknown,
};
inline constexpr int kSystemLanguageCount = static_cast<int>(SystemLanguage::Unknown) + 1;

// "Japanese", "ChineseSimplified", "Unknown", ...
std::string_view SystemLanguageName(SystemLanguage language);
// The inverse of SystemLanguageName; nullopt for any other text.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);

enum class NetworkReachability {
    NotReachable,
    ViaCarrier,    // a mobile data link (wwan, ppp)
    ViaLocalArea,  // wifi or cable
};

// A POSIX locale name taken apart: language[_REGION][.codeset][@modifier].
struct LocaleInfo {
    std::string languageCode;  // lower case, "ja"; "en" for C/POSIX/empty; "" when unreadable
    std::string region;        // upper case two letters, "JP"; "" when absent or not two letters
    SystemLanguage language = SystemLanguage::English;
};

// Fixed answers for tests and scripted sessions. An unset field means "ask the machine".
struct DeviceOverrides {
    std::optional<std::string> deviceId;
    std::optional<std::string> model;
    std::optional<std::string> operatingSystem;
    std::optional<std::string> locale;  // parsed like the LANG value, e.g. "ja_JP.UTF-8"
    std::optional<std::string> region;  // replaces only the region taken from the locale
    std::optional<std::string> advertisingId;
    std::optional<NetworkReachability> reachability;
    std::optional<std::vector<std::string>> localIPv4;
    // Files tried in turn for the machine id, instead of /etc/machine-id and
    // /var/lib/dbus/machine-id. An empty list means "this machine has no machine id".
    std::optional<std::vector<std::filesystem::path>> machineIdFiles;
    // The user id mixed into the device id, instead of getuid().
    std::optional<uint32_t> userId;
};

class Device {
public:
    // The launcher receives the full argument vector ({"xdg-open", url}) and reports whether
    // the program was started.
    using UrlLauncher = std::function<bool(const std::vector<std::string>& argv)>;

    static constexpr std::size_t kMaxUrlLength = 2048;
    static constexpr std::string_view kProductName = "Zepporine";

    // The folder that keeps the stored identifiers (files "device_id" and "advertising_id").
    // Without one they still work, but only for the life of the process.
    static void SetDataFolder(const std::filesystem::path& folder);
    static std::filesystem::path DataFolder();

    // 32 lower-case hex digits, stable for this user on this machine and never empty: a
    // salted SHA-256 of the machine id and the user id, so the machine id itself cannot be
    // read back from it. Without a machine id, a random id is made once and kept in the data
    // folder.
    static std::string DeviceId();

    // The hash behind DeviceId, exposed so its properties can be checked directly.
    static std::string HashDeviceId(std::string_view machineId, uint32_t userId);

    // The maker's product name from the firmware tables, else "Linux PC (<machine>)".
    static std::string Model();
    // "Debian GNU/Linux 12 (bookworm); Linux 6.1.0-13-amd64", or "Linux <release>".
    static std::string OperatingSystem();

    // The locale that governs messages: LC_ALL, else LC_MESSAGES, else LANG (first non-empty).
    static std::string LocaleName();
    static LocaleInfo Locale();
    static SystemLanguage Language() { return Locale().language; }
    static std::string LanguageCode() { return Locale().languageCode; }
    // The two-letter region of the locale ("JP"), or "" when the locale names none. An empty
    // region is a real answer ("unknown"), not a failure: callers must not assume "US".
    static std::string Region();

    static LocaleInfo ParseLocale(std::string_view locale);
    static SystemLanguage LanguageFromCode(std::string_view code, std::string_view region = {});

    // A random UUID (version 4, lower case) made once and kept in the data folder; separate
    // from the device id and replaced by ResetAdvertisingId, which returns the new value.
    static std::string AdvertisingId();
    static std::string ResetAdvertisingId();

    static std::string AppVersion();  // "0.1.0"
    static std::string ProductName() { return std::string(kProductName); }

    // Any interface that is up, not loopback, and carries a routable IPv4 or IPv6 address.
    static NetworkReachability Reachability();
    static bool IsNetworkReachable() { return Reachability() != NetworkReachability::NotReachable; }

    // Dotted IPv4 addresses of the interfaces that are up: non-loopback first, then loopback.
    static std::vector<std::string> LocalIPv4Addresses();

    // Accepts http://host..., https://host... and mailto:... only: printable ASCII without
    // spaces, at most kMaxUrlLength bytes. Percent-encode anything else first.
    static bool IsOpenableUrl(std::string_view url);
    // Hands an accepted URL to xdg-open (no shell involved). False when refused or not started.
    static bool OpenUrl(std::string_view url);
    // Replaces the launcher; an empty function restores xdg-open. Returns the previous one.
    static UrlLauncher SetUrlLauncher(UrlLauncher launcher);

    static void SetOverrides(DeviceOverrides overrides);
    static DeviceOverrides Overrides();
    static void ClearOverrides() { SetOverrides({}); }

    // Forgets the identifiers read so far, so the next call reads files again.
    static void ResetCache();
};

}  // namespace engine
