#pragma once
// The mediation kit that tests drive: every load and show answers as its script says, at scripted
// times after the command (on the owner's clock), never inside the command itself. Every command
// is logged with the kit's time.

#include "kits/ads/AdKit.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kits {

class ScriptedAdKit final : public AdKit {
public:
    struct LoadScript {
        enum class Kind { Fill, Fail, Hang };
        Kind kind = Kind::Fill;
        double after = 0;
        AdKitError error;

        static LoadScript Fill(double after) { return {Kind::Fill, after, {}}; }
        static LoadScript Fail(double after, std::string code = "NO_FILL", std::string text = "no fill") {
            return {Kind::Fail, after, {std::move(code), std::move(text)}};
        }
        static LoadScript Hang() { return {Kind::Hang, 0, {}}; }
    };

    struct ShowScript {
        // Seconds until the advert is on screen; nullopt: it never displays.
        std::optional<double> displayAfter = 0.1;
        // The display fails instead (after displayAfter), with or without error information.
        bool failDisplay = false;
        std::optional<AdKitError> error;
        std::optional<AdKitInfo> info;
        // Seconds on screen before it closes; nullopt: it stays.
        std::optional<double> hideAfter = 1.0;
        // Seconds after display that the reward arrives (may be after the close); nullopt: never.
        std::optional<double> rewardAfter = 0.5;
        bool click = false;
        std::optional<AdKitInfo> revenue;

        static ShowScript Watched(double display = 0.1, double onScreen = 1.0) {
            ShowScript s;
            s.displayAfter = display;
            s.hideAfter = onScreen;
            s.rewardAfter = onScreen * 0.5;
            return s;
        }
        static ShowScript ClosedEarly(double display = 0.1, double onScreen = 1.0) {
            ShowScript s = Watched(display, onScreen);
            s.rewardAfter.reset();
            return s;
        }
        static ShowScript DisplayFails(std::optional<AdKitError> error = std::nullopt, std::optional<AdKitInfo> info = std::nullopt) {
            ShowScript s;
            s.failDisplay = true;
            s.error = std::move(error);
            s.info = std::move(info);
            return s;
        }
        static ShowScript NeverDisplays() {
            ShowScript s;
            s.displayAfter.reset();
            return s;
        }
    };

    struct Command {
        double time;
        std::string what;  // "start", "load rewarded R1", "show interstitial I1", "banner create B1 3" ...
    };

    // Seconds after Start until the kit reports started; nullopt: it never does.
    std::optional<double> startAfter = 0.0;
    // What a load or show does when the unit has no script left.
    LoadScript defaultLoad = LoadScript::Fill(0.5);
    ShowScript defaultShow = ShowScript::Watched();

    void ScriptLoad(const std::string& unit, LoadScript script) { loads_[unit].push_back(std::move(script)); }
    void ScriptShow(const std::string& unit, ShowScript script) { shows_[unit].push_back(std::move(script)); }
    // Makes a unit ready (or not) at once, without a load and without any event.
    void SetReady(const std::string& unit, bool ready) { ready_[unit] = ready; }

    void Start() override;
    void CreateBanner(const std::string& unit, AdViewPosition position) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;
    void Load(AdFormat format, const std::string& unit) override;
    bool IsReady(AdFormat format, const std::string& unit) const override;
    void Show(AdFormat format, const std::string& unit) override;

    const std::vector<Command>& Log() const { return log_; }
    // Times of the load commands for a unit (banner creations count as loads).
    std::vector<double> LoadTimes(const std::string& unit) const;
    int LoadsInFlight(AdFormat format) const;
    int MostLoadsInFlight(AdFormat format) const;
    std::optional<AdViewPosition> BannerPosition(const std::string& unit) const;
    bool BannerShown(const std::string& unit) const;
    int Shows(const std::string& unit) const;

private:
    void Record(std::string what) { log_.push_back({Now(), std::move(what)}); }
    void Begin(AdFormat format, const std::string& unit);

    std::map<std::string, std::deque<LoadScript>> loads_;
    std::map<std::string, std::deque<ShowScript>> shows_;
    std::map<std::string, bool> ready_;
    std::map<std::string, AdFormat> inFlight_;
    std::map<int, int> mostInFlight_;
    std::map<std::string, AdViewPosition> bannerPositions_;
    std::map<std::string, bool> bannerShown_;
    std::vector<Command> log_;
};

}  // namespace kits
