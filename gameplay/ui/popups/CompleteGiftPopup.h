#pragma once
// "Popup/CompleteRewardNewPopup": the gift of a full experience bar. A small coin reward the
// player takes as it is, or multiplies by 2 to 5 with a rewarded advert: an arrow swings along a
// bar of multiplier zones, and the zone under it when the advert button is pressed is the one
// paid. After the claim coins burst from the middle, fly to the coin counter, are granted when
// the first one arrives, and the popup closes half a second after the last.
//
// Parameters: [0] the base coin value (int), [1] an action (std::function<void(bool)>) told
// whether the gift was claimed with an advert. Without them the action is empty and the base
// value stays as it was. There is no back-key action: the player chooses a claim.

#include "framework/ui/BaseUIMenu.h"

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

namespace game {

class OutlinedText;

class CompleteRewardNewPopup : public BaseUIMenu {
public:
    static constexpr std::string_view kBarId = "Complete_Bar";
    static constexpr std::string_view kAdsLocation = "complete_claim_new";
    static constexpr float kSwingSeconds = 1.0f;
    static constexpr float kCloseDelay = 0.5f;

    // Multiplier zones over the arrow's anchored x, tested in order, both ends included, so a
    // shared end belongs to the earlier zone.
    struct Zone {
        float from, to;
        int multiplier;
    };
    static constexpr std::array<Zone, 7> dictPosXValue{{{-310, -270, 2},
                                                       {-270, -180, 3},
                                                       {-180, -70, 4},
                                                       {-70, 70, 5},
                                                       {70, 180, 4},
                                                       {180, 270, 3},
                                                       {270, 310, 2}}};
    // The multiplier of the first zone holding x; none outside every zone.
    static std::optional<int> MultiplierAt(float x);

    // ---- template parts (set by the factory) ----------------------------------------------------
    engine::Handle<OutlinedText> TextRewardValue, TextXReward;
    engine::Handle<engine::ui::RectTransform> Arrow, StartArrowPos, EndArrowPos, Center;
    engine::Handle<engine::ui::Button> ButtonClaimAds, ButtonClaim;
    engine::Handle<engine::GameObject> CoinBar, CoinPos, CoinLayer;
    engine::Handle<OutlinedText> CoinBarText;

    int RewardValue = 5;
    int xValue = 2;
    bool canClickButton = false;
    std::function<void(bool)> callback;

    void Init(const UIParams& initParams) override;
    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;
    void Update() override;
    // Closing the game with the gift still open pays it: the coins on their way, or the plain
    // claim when nothing was chosen yet. A gift is never lost.
    void OnApplicationQuit() override;

    void OnButtonClaimClick();
    void OnButtonClaimAdsClick();
    void Claim(int scale);
    // Reads the arrow and shows the multiplier and the coins on offer.
    void UpdateMultiplier();

    // ---- state, for tests -------------------------------------------------------------------
    const engine::Sequence& Bar() const { return bar_; }
    bool IsWaitingForAdvert() const { return advertPending_; }
    // Coins of the current claim (flying or arrived).
    int CoinCount() const { return static_cast<int>(Coins.size()); }
    bool IsClaimed() const { return claimed_; }
    // The coins of this showing reached the player.
    bool IsPaid() const { return pendingGrant_ == nullptr && claimed_; }

private:
    void StartBar();
    void SpawnCoins(float factor);
    engine::Task ClaimAnim(float factor, std::function<void()> grant);
    void ReturnCoins();
    engine::GameObject* TakeCoin();

    std::vector<engine::Handle<engine::GameObject>> Coins;
    std::vector<engine::Handle<engine::GameObject>> pool_;
    engine::Sequence bar_;
    bool advertPending_ = false;
    std::function<void()> pendingGrant_;  // the claim's payment until it is made
    bool claimed_ = false;
    bool closeDue_ = false;
    int serial_ = 0;
};

engine::GameObject* BuildCompleteRewardNewPopup(engine::Scene& scene, engine::GameObject* parent);

}  // namespace game
