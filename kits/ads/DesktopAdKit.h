#pragma once
// The mediation kit a player meets on the desktop: house adverts for the game itself, drawn in
// the game window over everything else.
//
// - Interstitial and app-open: a full-screen advert with a close button that appears after
//   "ads_close_seconds".
// - Rewarded: a full-screen advert with a countdown of "ads_reward_seconds"; the reward arrives
//   when it reaches zero. The close button is there from the start, so closing early skips the
//   reward.
// - Banner: a strip at its position while it is shown.
// - Loads take "ads_load_seconds" and fill with the probability "ads_fill_rate" (0..1); a share
//   "ads_display_fail_rate" of the shows fails to display. So every outcome can be tried by hand.
// Tapping the advert itself counts as a click.

#include "kits/ads/AdKit.h"

#include "engine/core/Object.h"

#include <map>
#include <optional>
#include <string>

namespace engine {
class GameObject;
namespace ui {
class Text;
class Image;
}  // namespace ui
}  // namespace engine

namespace kits {

class DesktopAdKit final : public AdKit {
public:
    struct Settings {
        double fillRate = 1.0;
        double loadSeconds = 2.0;
        double rewardSeconds = 5.0;
        double closeSeconds = 1.5;
        double displayFailRate = 0.0;
    };
    static constexpr int kSortOrder = 30000;

    explicit DesktopAdKit(Settings settings);
    // From the settings "ads_fill_rate", "ads_load_seconds", "ads_reward_seconds",
    // "ads_close_seconds" and "ads_display_fail_rate"; values out of range are clamped.
    static Settings SettingsFromEngine();
    ~DesktopAdKit() override;

    void Start() override;
    void CreateBanner(const std::string& unit, AdViewPosition position) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;
    void Load(AdFormat format, const std::string& unit) override;
    bool IsReady(AdFormat format, const std::string& unit) const override;
    void Show(AdFormat format, const std::string& unit) override;

    // The advert on screen, for the window and the tests: its format and unit.
    bool Showing() const { return showing_.has_value(); }
    std::optional<AdFormat> ShowingFormat() const;
    bool CloseVisible() const;
    // Seconds left on the rewarded countdown (0 once earned).
    double RewardSecondsLeft() const;
    bool BannerVisible() const { return bannerShown_; }
    // Closes the advert on screen as its close button does.
    void Close();

    static const Settings& Clamp(Settings& s);

protected:
    void OnUpdate() override;

private:
    void Fill(AdFormat format, const std::string& unit);
    void BuildAdvert();
    void BuildBanner();
    void Refresh();
    void Destroy();

    struct OnScreen {
        AdFormat format;
        std::string unit;
        double shownAt;
        bool rewarded = false;
    };
    Settings settings_;
    std::map<std::string, bool> ready_;
    std::optional<OnScreen> showing_;
    std::string bannerUnit_;
    AdViewPosition bannerPosition_ = AdViewPosition::BottomCenter;
    bool bannerShown_ = false;

    engine::Handle<engine::GameObject> root_;
    engine::Handle<engine::GameObject> advert_;
    engine::Handle<engine::GameObject> close_;
    engine::Handle<engine::GameObject> banner_;
    engine::Handle<engine::ui::Text> countdown_;
    engine::Handle<engine::ui::Text> title_;
};

}  // namespace kits
