#pragma once
// "Popup/CoinFlyPopup": the animation of every coin reward. Eight coins burst out of a point and
// fly to the coin counter; the reward flow that opened it grants its coins when the first coin
// lands.
//
// Parameters, positional:
//   [0] engine::Vec2            where the coins appear (world position of the reward's icon)
//   [1] std::function<void()>   run once, when the first coin reaches the counter (the grant);
//                               may be empty
//   [2] bool                    optional: true (default) flies to the counter on the right, which
//                               this popup then shows; false to the one on the left (the shop's)
//   [3] std::function<void()>   read only when there are exactly four entries: run 0.3 s after
//                               the last coin lands, just before the popup closes
//
// Timeline on game time from the push: bursts for 0.2 s, coin i lands at 0.6 + 0.05 i s (the
// grant at 0.6 s), the last at 0.95 s, the end action and the close at 1.25 s. A paused game
// pauses it. The back key does nothing: the effect cannot be cut short. Should the popup be
// closed early anyway (a full screen opening closes every popup), a grant not yet made is made
// then, so a reward is never lost.

#include "framework/ui/BaseUIMenu.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/tween/Tween.h"

#include <array>
#include <functional>
#include <vector>

namespace engine::ui {
class Animator;
class RectTransform;
}  // namespace engine::ui

namespace game {

class CoinBar;

class CoinFlyPopup : public BaseUIMenu {
public:
    static constexpr int kCoinCount = 8;
    static constexpr float kBurstSeconds = 0.2f;
    static constexpr float kBurstReach = 90;
    static constexpr float kBurstScale = 1.43f;
    static constexpr float kFlightDelay = 0.1f;
    static constexpr float kFlightStagger = 0.05f;
    static constexpr float kFlightSeconds = 0.3f;
    static constexpr float kLandScaleSeconds = 0.2f;
    static constexpr float kCloseDelay = 0.3f;

    // ---- template parts (set by the factory) ----------------------------------------------------
    engine::Handle<engine::GameObject> Container;
    engine::Handle<engine::ui::RectTransform> GiftEndPos_Right, GiftEndPos_Left, TargetPosition;
    engine::Handle<engine::GameObject> CoinBarObject;
    engine::Handle<engine::ui::Animator> coinAnimRight, coinAnimLeft, coinAnimator;
    bool isRight = true;

    void Init(const UIParams& initParams) override;
    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;
    void Update() override;

    // ---- state, for tests -------------------------------------------------------------------
    int CoinsLanded() const { return landed_; }
    int CoinsOut() const;
    bool HasEndAction() const { return static_cast<bool>(endAction_); }

private:
    engine::GameObject* TakeCoin();
    void ReturnCoin(engine::GameObject* coin);
    void ReturnAllCoins();
    void Land(int index, int serial, engine::GameObject* coin);
    void Grant();
    // Closed by the screen manager before its time.
    void OnClosed();

    std::vector<engine::Handle<engine::GameObject>> pool_;
    std::vector<engine::Sequence> flights_;
    std::function<void()> grant_, endAction_;
    int landed_ = 0;
    int serial_ = 0;
    float closeIn_ = -1;
};

engine::GameObject* BuildCoinFlyPopup(engine::Scene& scene, engine::GameObject* parent);

}  // namespace game
