#pragma once
// An advert network whose answers the test scripts: ready or not, earned or refused, answered at
// once or held until the test answers. Install it with game::GameAds::SetAdapter.

#include "monetisation/ads/GameAds.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

class ScriptedAdsNetwork : public game::IAdsAdapter {
public:
    bool rewardedReady = true;
    bool interstitialReady = true;
    bool earn = true;               // the answer a shown advert gives
    bool holdRewarded = false;      // rewarded requests wait for AnswerNext
    bool holdInterstitials = false; // interstitial requests wait for AnswerNext
    std::vector<std::string> shown;  // "rewarded:<placement>", "inter:<placement>"
    std::vector<std::function<void(bool)>> waiting;

    // Holds (or answers at once) every kind of request.
    void HoldAnswers(bool hold) { holdRewarded = holdInterstitials = hold; }

    bool IsRewardedReady(std::string_view) override { return rewardedReady; }
    bool IsInterstitialReady(std::string_view) override { return interstitialReady; }
    void ShowRewarded(std::string_view placement, std::function<void(bool)> done) override {
        shown.push_back("rewarded:" + std::string(placement));
        Answer(std::move(done), holdRewarded);
    }
    void ShowInterstitial(std::string_view placement, std::function<void(bool)> done) override {
        shown.push_back("inter:" + std::string(placement));
        Answer(std::move(done), holdInterstitials);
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
    void Answer(std::function<void(bool)> done, bool hold) {
        if (hold)
            waiting.push_back(std::move(done));
        else
            done(earn);
    }
};

}  // namespace testsupport
