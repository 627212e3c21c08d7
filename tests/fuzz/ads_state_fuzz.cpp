// The saved advert record and the house-advert settings read from any bytes: the record loads
// with sound defaults, always has its credit entry and writes back what it read; the settings
// always end in range. Input: the record text, then after a NUL byte the five setting values
// separated by new lines (fill rate, load seconds, reward seconds, close seconds, fail rate).
#include "monetisation/ads/GameAds.h"

#include "kits/ads/DesktopAdKit.h"

#include "engine/core/Settings.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void CheckRecord(const std::string& text) {
    game::GameAds ads;
    ads.SetData(text);
    const auto& record = ads.Record();
    if (!record || !record->TotalOfferwallCreditRewarded.Contains("Credits")) std::abort();
    if (ads._UseInterstitialForRewardAd != record->UseInterstitialForReward) std::abort();
    const std::optional<std::string> written = ads.GetData();
    if (!written) std::abort();
    game::GameAds again;
    again.SetData(*written);
    if (again.GetData() != written) std::abort();
}

void CheckSettings(std::string_view text) {
    const char* keys[] = {"ads_fill_rate", "ads_load_seconds", "ads_reward_seconds", "ads_close_seconds",
                          "ads_display_fail_rate"};
    auto& settings = engine::Settings::I();
    settings.Clear();
    for (const char* key : keys) {
        const std::size_t end = text.find('\n');
        settings.Set(key, std::string(text.substr(0, end)));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    const kits::DesktopAdKit::Settings s = kits::DesktopAdKit::SettingsFromEngine();
    for (double v : {s.fillRate, s.loadSeconds, s.rewardSeconds, s.closeSeconds, s.displayFailRate})
        if (!std::isfinite(v) || v < 0) std::abort();
    if (s.fillRate > 1 || s.displayFailRate > 1 || s.loadSeconds > 600 || s.rewardSeconds > 600 || s.closeSeconds > 600)
        std::abort();
    settings.Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    CheckRecord(std::string(input.substr(0, split)));
    if (split != std::string_view::npos) CheckSettings(input.substr(split + 1));
    return 0;
}
