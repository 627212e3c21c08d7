#pragma once
// "Popup/OutOfBubblesPopup": the moves ran out. The player may continue for coins (five moves and
// a Laser for 150 coins), continue for a rewarded advert (the moves of this offer, from the remote
// values), or give up, which ends the level. The level waits with IsPlaying off while it shows;
// the back key does nothing.
//
// Opened with {int offer number, 1 or 2}; without it the number is the level flow's open offer.
//
// While a rewarded advert plays, the buttons wait for its answer. When no advert is ready (or
// another one is already up) the advert layer never answers, so the buttons are only locked when
// an advert will really be shown, and one answer grants at most one continue.

#include "framework/ui/BaseUIMenu.h"

#include "engine/core/Object.h"

#include <cstdint>
#include <string_view>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}

namespace game {

class OutlinedText;

class OutOfBubblesPopup : public BaseUIMenu {
public:
    static constexpr int kContinueCoinPrice = 150;
    static constexpr int kContinueMoves = 5;
    static constexpr int kMaxCoinAdsForFreeCoin = 4;
    static constexpr std::string_view kAdsLocation = "OutOfMove";
    static constexpr std::string_view kAdsItemKind = "get_3_moves";

    // Set by the template.
    engine::Handle<engine::ui::Button> ButtonQuit;
    engine::Handle<engine::ui::Button> ButtonPlayOn;
    engine::Handle<engine::ui::Button> ButtonAds;
    engine::Handle<OutlinedText> TextAds;
    engine::Handle<OutlinedText> TextPrice;
    engine::Handle<engine::GameObject> AdsContent;
    // "Not enough coins!", shown when the coins to continue are short and no screen sells them.
    engine::Handle<engine::GameObject> ObjNotice;
    // Moves the advert gives in this offer.
    int amountMoveAds = 3;

    int OfferNumber() const { return offer_; }
    bool IsWaitingForAdvert() const { return waitingAdvert_; }

    void Init(const UIParams& initParams) override;

    void OnQuit();
    void OnPlayOn();
    void OnAds();

    void Awake() override;
    void OnDestroy() override;

private:
    void OnAdsResult(std::uint64_t ticket, bool rewarded);
    void SetButtonsLocked(bool locked);

    int offer_ = 1;
    bool waitingAdvert_ = false;
    // Each advert request gets a ticket; only the answer to the current one counts, once.
    std::uint64_t ticket_ = 0;
};

engine::GameObject* BuildOutOfBubblesPopup(engine::Scene& scene, engine::GameObject* parent);

}  // namespace game
