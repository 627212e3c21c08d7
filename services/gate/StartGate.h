#pragma once
// The start gate: before the main scene loads, the game checks whether it may run in the
// player's country. The start scene holds one APlayerFilter, which compares the system language,
// the region of the locale and, when the network is reachable and a geolocation address is set,
// the country that address reports, with lists of restricted values. Any match keeps the player
// on the start scene for good; otherwise the main scene loads.
//
// Only a positive match stops the game. An unreadable region, no network, a failed, slow,
// huge, empty or garbled reply, a reply without "country_code" or with a code that is not two
// letters all let the game start. The wait for the reply is bounded by the setting
// "ip_geolocation_timeout_seconds" (unscaled game time); the address is the setting
// "ip_geolocation_url", and an empty one switches the network check off.

#include "engine/core/Component.h"
#include "engine/device/Device.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Settings.
inline constexpr const char* kGeolocationUrlSetting = "ip_geolocation_url";
inline constexpr const char* kGeolocationTimeoutSetting = "ip_geolocation_timeout_seconds";
inline constexpr double kDefaultGeolocationTimeoutSeconds = 5.0;
// A geolocation reply is a small object; anything bigger is not one.
inline constexpr std::size_t kMaxGeolocationReplyBytes = 64 * 1024;

// True when any entry of the list is found in the lower-cased text.
bool ContainsAnyLowered(std::string_view text, const std::vector<std::string>& entries);

// The lower-case two-letter "country_code" of a geolocation reply; nullopt when the reply is not
// a JSON object, has no such field, or the field is not two ASCII letters.
std::optional<std::string> CountryCodeOfReply(std::string_view reply);

// What the gate decided.
enum class GateResult {
    Checking,
    Passed,
    StoppedByLanguage,
    StoppedByRegion,
    StoppedByCountry,
};
const char* ToString(GateResult result);

// The decision from what the gate has seen: the system language, the locale's region ("" when
// none), and the reply of the geolocation service (nullopt when none came).
struct GateInputs {
    engine::SystemLanguage language = engine::SystemLanguage::English;
    std::string region;
    std::optional<std::string> reply;
};
struct GateLists {
    std::vector<engine::SystemLanguage> languages;
    std::vector<std::string> regions;
    std::vector<std::string> countries;
};
GateResult DecideStartGate(const GateInputs& inputs, const GateLists& lists);

class APlayerFilter : public engine::Component {
public:
    std::vector<engine::SystemLanguage> RestrictLanguages{engine::SystemLanguage::Chinese,
                                                          engine::SystemLanguage::ChineseSimplified,
                                                          engine::SystemLanguage::ChineseTraditional};
    std::vector<std::string> RestrictRegions{"cn", "zh"};
    std::vector<std::string> RestrictRegionsByIP{"cn"};
    // The geolocation address and the bound on its wait; read from the settings when created.
    std::string IPSite;
    double TimeoutSeconds = kDefaultGeolocationTimeoutSeconds;
    // The scene that loads when the gate passes.
    int NextSceneIndex = 1;

    APlayerFilter();

    void Start() override;

    GateResult Result() const { return result_; }
    // The result of the last gate that ran in this process (Checking before any ran).
    static GateResult LastResult() { return sLastResult; }
    static void ResetLastResult() { sLastResult = GateResult::Checking; }

private:
    engine::Task CRCheckThread();
    void Finish(GateResult result);

    GateResult result_ = GateResult::Checking;
    static inline GateResult sLastResult = GateResult::Checking;
};

}  // namespace game
