#pragma once
// An advert adapter whose answers the test scripts: ready or not, earned or refused, answered at
// once or held until the test answers. It stands in front of the game's own adapter (the real
// engine and kit) through game::GameAds::SetAdapter, for tests of the screens that ask for
// adverts; the engine itself is tested with the scripted mediation kit.

#include "monetisation/ads/BaseAdsAdapter.h"
#include "monetisation/ads/GameAds.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

class ScriptedAdsNetwork : public game::BaseAdsAdapter {
public:
    bool rewardedReady = true;
    bool interstitialReady = true;
    bool earn = true;               // the answer a shown advert gives
    bool holdRewarded = false;      // rewarded requests wait for AnswerNext
    bool holdInterstitials = false; // interstitial requests wait for AnswerNext
    std::vector<std::string> shown;  // "rewarded:<location>", "inter:<location>"
    std::vector<std::function<void(bool)>> waiting;

    ScriptedAdsNetwork() { mInited = true; }

    // Holds (or answers at once) every kind of request.
    void HoldAnswers(bool hold) { holdRewarded = holdInterstitials = hold; }

    bool IsRewardAdAvailable(std::string_view) override { return rewardedReady; }
    bool IsInterstitialAdAvailable(std::string_view) override { return interstitialReady; }
    bool ShowAdsReward(Callback done, std::string_view) override {
        if (!rewardedReady) return false;
        shown.push_back("rewarded:" + LastLocation(game::AdsType::RewardedVideo));
        Answer(std::move(done), holdRewarded);
        return true;
    }
    bool ShowAdsInterstitial(Callback done, std::string_view) override {
        if (!interstitialReady) return false;
        shown.push_back("inter:" + LastLocation(game::AdsType::Interstitial));
        Answer(std::move(done), holdInterstitials);
        return true;
    }
    // Answers the oldest held request.
    void AnswerNext(bool result) {
        if (waiting.empty()) return;
        auto done = std::move(waiting.front());
        waiting.erase(waiting.begin());
        done(result);
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& s : shown) n += s == what ? 1 : 0;
        return n;
    }

private:
    static std::string LastLocation(game::AdsType type) {
        game::AdsManager* ads = game::AdsManager::IsInstanceValid() ? game::AdsManager::I() : nullptr;
        if (!ads) return {};
        const auto& data = ads->LastShowData(type);
        if (!data) return {};
        return data->Text("location").value_or("");
    }
    void Answer(Callback done, bool hold) {
        if (hold) {
            waiting.push_back(std::move(done));
        } else {
            done(earn);
        }
    }
};

}  // namespace testsupport
