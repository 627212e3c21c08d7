/*
 * Runs a reward popup in which an arrow swings over multiplier zones and the player claims either
 * the plain amount or the multiplied one after an advert. Each showing starts in Init, which
 * resets the state and restarts the swing; every swing update refreshes the multiplier and the
 * amount on screen. Both buttons pass through one click gate and end in Claim, which builds a
 * pay-once closure and hands it to the coin animation. The animation pays when the first coin
 * lands, or at its end at the latest, and then raises a flag that Update turns into the actual
 * close.
 */
#include "gameplay/ui/popups/CompleteGiftPopup.h"

#include "state/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"
#include "framework/sound/SoundController.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/utility/Utility.h"
#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/PopupKit.h"
#include "monetisation/ads/GameAds.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <string>

namespace game {

using engine::GameObject;
using engine::Vec2;
using namespace engine::ui;

namespace {

constexpr float kBurstSeconds = 0.2f;
constexpr float kBurstScale = 1.14f;
// Longer than the 0.2 s burst, so the coins are at rest on their ring before ClaimAnim sends them
// off.
constexpr float kBurstWait = 0.3f;
constexpr float kFlySeconds = 0.3f;
constexpr float kFlyScaleSeconds = 0.28f;
constexpr float kFlyStagger = 0.03f;

engine::RandomStream& Cosmetic() { return engine::Random::Stream("ui.cosmetic"); }

// The up vector turned counter-clockwise by degrees.
Vec2 UpRotated(float degrees) {
    const float r = degrees * 3.14159265f / 180.0f;
    return {-std::sin(r), std::cos(r)};
}

// A rewarded request answers only when it was shown or the network is missing; a screen that
// waits for it must know beforehand whether an answer can come at all.
bool RewardWillAnswer() {
    if (!Utility::HasInternet()) return true;
    return GameAds::IsRewardAvailable({}, {}, false) && !GameAds::IsFullscreenAdShowing();
}

}  // namespace

// Both ends of a zone count as inside, so on a border shared by two zones the one listed first
// wins. Outside every zone there is no value, and UpdateMultiplier then keeps the last one.
std::optional<int> CompleteRewardNewPopup::MultiplierAt(float x) {
    for (const Zone& z : dictPosXValue)
        if (x >= z.from && x <= z.to) return z.multiplier;
    return std::nullopt;
}

void CompleteRewardNewPopup::Awake() {
    // Handlers are added with this popup as owner, which is what lets OnDestroy remove them
    // without keeping a token for each.
    if (auto* b = ButtonClaim.Get()) b->OnClick().Add([this] { OnButtonClaimClick(); }, this);
    if (auto* b = ButtonClaimAds.Get()) b->OnClick().Add([this] { OnButtonClaimAdsClick(); }, this);
    GameData::OnCoinChanged.Add(
        [this] {
            if (auto* t = CoinBarText.Get())
                t->SetText(fmt::format("{}", GameData::IsInstanceValid() ? GameData::I()->Coin() : 0));
        },
        this);
}

// The coin event belongs to GameData rather than to this popup, and its handler captures this, so
// it has to be removed here or a later coin change would call into a destroyed object.
void CompleteRewardNewPopup::OnDestroy() {
    if (auto* b = ButtonClaim.Get()) b->OnClick().RemoveOwner(this);
    if (auto* b = ButtonClaimAds.Get()) b->OnClick().RemoveOwner(this);
    GameData::OnCoinChanged.RemoveOwner(this);
    bar_.Kill();
}

// The swing loops without end and its update callback captures this, so it must not outlive the
// showing. Init starts a fresh one next time.
void CompleteRewardNewPopup::OnDisable() { bar_.Kill(); }

void CompleteRewardNewPopup::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    ++serial_;  // an advert answer meant for an earlier showing is ignored
    if (initParams) {
        // Accepts 1 to 1,000,000 and drops any fraction, so 12.7 becomes 12. The upper limit keeps
        // the product with a multiplier well inside an int: 1,000,000 times 5 is 5,000,000. Any
        // other value leaves the amount from before in place.
        if (std::optional<double> base = UIParamNumber(initParams, 0); base && *base >= 1 && *base <= 1e6)
            RewardValue = static_cast<int>(*base);
        else
            engine::Log::Warning("gift popup: no usable base value; keeping {}", RewardValue);
        const auto* cb = UIParam<std::function<void(bool)>>(initParams, 1);
        // Cleared when no callback is passed, so one from an earlier showing is not called again.
        callback = cb ? *cb : nullptr;
    } else {
        callback = nullptr;
    }
    SoundExt::PlaySound(SoundSlot::popup_in);
    // One gate for both buttons: the first tap closes it, and only an advert that brings no
    // reward, or a new Init, opens it again.
    canClickButton = true;
    advertPending_ = false;
    claimed_ = false;
    closeDue_ = false;
    StartBar();
    // Clears coins still out from an earlier showing that ended before its animation did.
    ReturnCoins();
    if (auto* bar = CoinBar.Get()) bar->SetActive(false);
}

void CompleteRewardNewPopup::StartBar() {
    // The old swing is stopped through its handle and through its id, so two sequences never pull
    // the same arrow.
    bar_.Kill();
    engine::Tweens::KillById(std::string(kBarId));
    RectTransform* arrow = Arrow.Get();
    RectTransform* from = StartArrowPos.Get();
    RectTransform* to = EndArrowPos.Get();
    if (!arrow || !from || !to) {
        engine::Log::Error("gift popup: the template has no arrow path");
        return;
    }
    engine::Tweens::Kill(arrow->gameObject());
    arrow->SetAnchoredPosition(from->AnchoredPosition());
    // The height is taken once from the start marker and used for both legs, so the arrow moves
    // only sideways even if the end marker sits higher or lower.
    const float y = arrow->AnchoredPosition().y;
    bar_ = engine::Sequence::Create();
    bar_.Append(AnchorPosTo(arrow, {to->AnchoredPosition().x, y}, kSwingSeconds).SetEase(engine::Ease::InOutQuad));
    bar_.Append(AnchorPosTo(arrow, {from->AnchoredPosition().x, y}, kSwingSeconds).SetEase(engine::Ease::InOutQuad));
    bar_.SetLoops(-1).SetUpdate(true).SetId(std::string(kBarId)).SetTarget(this).OnUpdate([this] { UpdateMultiplier(); });
    // Fills in the texts at once instead of leaving the template's or the last showing's values
    // until the first swing update.
    UpdateMultiplier();
}

// With a base of 10 and the arrow in a x3 zone the labels read "x3" and "30". The stored xValue is
// also what the advert button freezes, so the label and the payment come from the same number.
void CompleteRewardNewPopup::UpdateMultiplier() {
    if (RectTransform* arrow = Arrow.Get())
        if (std::optional<int> m = MultiplierAt(arrow->AnchoredPosition().x)) xValue = *m;
    if (auto* t = TextXReward.Get()) t->SetText(fmt::format("x{}", xValue));
    if (auto* t = TextRewardValue.Get()) t->SetText(fmt::format("{}", RewardValue * xValue));
}

void CompleteRewardNewPopup::OnButtonClaimClick() {
    if (!canClickButton) return;
    canClickButton = false;
    SoundExt::PlaySound(SoundSlot::common_button);
    bar_.Kill();
    // Calls a copy, so the function stays alive while it runs even if the call replaces or clears
    // the member. False tells the receiver that the plain amount was claimed.
    if (auto cb = callback) cb(false);
    Claim(1);
}

void CompleteRewardNewPopup::OnButtonClaimAdsClick() {
    if (!canClickButton) return;
    canClickButton = false;
    SoundExt::PlaySound(SoundSlot::common_button);
    // The arrow stops where it is: the multiplier shown now is the one paid.
    bar_.Pause();
    const int frozen = xValue;
    // Remembers which showing asked. Init raises serial_, so an answer that arrives after the
    // popup was opened again no longer matches and is dropped.
    const int serial = serial_;
    // Read before the request, since showing an advert can itself change what is available.
    const bool willAnswer = RewardWillAnswer();
    advertPending_ = true;
    // Shared by the callback and the check after the request, so exactly one of them settles this
    // tap, whether the answer comes during the call or much later.
    auto answered = std::make_shared<bool>(false);
    engine::Handle<CompleteRewardNewPopup> self(this);
    GameAds::ShowReward(
        [self, serial, frozen, answered](bool rewarded) {
            if (*answered) return;
            *answered = true;
            // The popup may be gone by the time the advert ends, hence a handle instead of a
            // captured this.
            CompleteRewardNewPopup* p = self.Get();
            if (!p || p->serial_ != serial) return;
            p->advertPending_ = false;
            if (rewarded) {
                p->bar_.Kill();
                if (auto cb = p->callback) cb(true);
                // Pays the multiplier frozen at the tap: stopped at x4 with a base of 10, the
                // claim is 40.
                p->Claim(frozen);
            } else {
                // Without a reward the arrow swings on from where it paused and both buttons work
                // again.
                p->bar_.Play();
                p->canClickButton = true;
            }
        },
        kAdsLocation, "coin", true);
    // When an answer is still expected, this is skipped and the popup stays paused with its
    // buttons closed until the callback runs.
    if (!*answered && !willAnswer) {
        // No advert was ready: the notice is the only answer, so the gift waits again.
        *answered = true;
        advertPending_ = false;
        bar_.Play();
        canClickButton = true;
    }
}

void CompleteRewardNewPopup::Claim(int scale) {
    if (scale < 1) scale = 1;
    claimed_ = true;
    // The label still shows the product from the swing, so a plain claim puts the base amount
    // back.
    if (scale == 1)
        if (auto* t = TextRewardValue.Get()) t->SetText(fmt::format("{}", RewardValue));
    // Sets the size of the coin burst, not the payment: every multiplied claim gets three times
    // the coins, be it x2 or x5.
    const float factor = scale == 1 ? 1.0f : 3.0f;
    const int amount = scale * RewardValue;
    auto granted = std::make_shared<bool>(false);
    // Copies of this closure share one flag, so it can be called from the first coin and again at
    // the end of ClaimAnim and still pays once. It captures the amount rather than the popup, so
    // it does not depend on the popup's state when it runs.
    auto grant = [granted, amount, scale] {
        if (*granted) return;
        *granted = true;
        if (GameData::IsInstanceValid())
            GameData::I()->CoinEarn(amount, scale > 1 ? GameData::CoinReason::AdsCompleteReward
                                                      : GameData::CoinReason::CompleteReward);
        else
            engine::Log::Error("gift popup: no player data to pay {} coins into", amount);
        SoundExt::PlaySound(SoundSlot::common_getcoin);
    };
    if (auto* bar = CoinBar.Get()) bar->SetActive(true);
    // Shows the balance before the payment; later changes reach this text through the handler
    // added in Awake.
    if (auto* t = CoinBarText.Get())
        t->SetText(fmt::format("{}", GameData::IsInstanceValid() ? GameData::I()->Coin() : 0));
    StartCoroutine(ClaimAnim(factor, std::move(grant)));
}

// An inactive coin in the pool is a free one, so the pool grows only to the largest number in use
// at once. A reused coin keeps its old position, scale and rotation, which SpawnCoins therefore
// resets.
GameObject* CompleteRewardNewPopup::TakeCoin() {
    for (auto& h : pool_)
        if (GameObject* g = h.Get(); g && !g->ActiveSelf()) {
            g->SetActive(true);
            return g;
        }
    GameObject* layer = CoinLayer.Get() ? CoinLayer.Get() : gameObject();
    Image* coin = kit::AddImage(layer, "Coin", "coin", {0.5f, 0.5f}, {0, 0}, {110, 110});
    coin->SetPreserveAspect(true);
    pool_.emplace_back(coin->gameObject());
    return coin->gameObject();
}

void CompleteRewardNewPopup::ReturnCoins() {
    for (auto& h : Coins)
        if (GameObject* g = h.Get()) {
            // Tweens go first: one left running would keep moving the coin after TakeCoin hands it
            // out again.
            engine::Tweens::Kill(g);
            g->SetActive(false);
        }
    Coins.clear();
}

void CompleteRewardNewPopup::SpawnCoins(float factor) {
    engine::RandomStream& rng = Cosmetic();
    float angle = static_cast<float>(rng.Range(0, 360));
    // A draw of 4 gives 4 coins for a plain claim and 12 for a multiplied one, spaced 90 or 30
    // degrees apart. The draw starts at 3 and the factor is at least 1, so the division below
    // never meets zero.
    const int n = static_cast<int>(static_cast<float>(rng.Range(3, 6)) * factor);
    const float step = 360.0f / static_cast<float>(n);
    const Vec2 centre = Center.Get() ? Center.Get()->transform().Position() : transform().Position();
    for (int k = 0; k < n; ++k) {
        GameObject* coin = TakeCoin();
        coin->transform().SetPosition(centre);
        coin->transform().SetLocalScale(1.0f);
        coin->transform().SetLocalRotation(0);
        engine::Tweens::LocalRotate(coin, rng.Range(0.0f, 360.0f), kBurstSeconds).SetUpdate(true);
        engine::Tweens::Scale(coin, kBurstScale, kBurstSeconds).SetUpdate(true);
        // A jitter of up to 10 degrees and a varying distance keep the ring from looking regular.
        const Vec2 offset = UpRotated(angle + rng.Range(-10.0f, 10.0f)) * static_cast<float>(rng.Range(150, 180));
        engine::Tweens::Move(coin, centre + offset, kBurstSeconds).SetUpdate(true);
        Coins.emplace_back(coin);
        angle += step;
    }
    // Coins leave in list order, so shuffling makes them take off from random places on the ring.
    // It has to happen before ClaimAnim ties its arrival flags to list positions.
    rng.Shuffle(Coins);
}

// Plays the burst, the flight and the closing delay in turn. The closure is taken by value so that
// it lives as long as the task, across every wait.
engine::Task CompleteRewardNewPopup::ClaimAnim(float factor, std::function<void()> grant) {
    ReturnCoins();
    SpawnCoins(factor);
    co_await engine::WaitRealSeconds(kBurstWait);
    const Vec2 target = CoinPos.Get() ? CoinPos.Get()->transform().Position() : transform().Position();
    const std::size_t count = Coins.size();
    // Shared with the tween callbacks, which can still fire after this task has ended.
    auto arrived = std::make_shared<std::vector<bool>>(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        GameObject* coin = Coins[i].Get();
        if (!coin) continue;
        engine::Tweens::Kill(coin);
        engine::Handle<GameObject> h(coin);
        // Dividing the stagger by the factor keeps large bursts as quick as small ones: the fifth
        // of 5 coins starts after 0.12 s, the twelfth of 12 after 0.11 s.
        engine::Tweens::Move(coin, target, kFlySeconds)
            .SetDelay(static_cast<float>(i) * kFlyStagger / factor)
            .SetUpdate(true)
            .OnStart([h] {
                // Runs only after the coin's delay, by which time it may have been destroyed, so
                // the handle is asked again.
                GameObject* g = h.Get();
                if (!g) return;
                engine::Tweens::LocalRotate(g, 0, kFlySeconds).SetUpdate(true);
                g->SetAsLastSibling();
                engine::Tweens::Scale(g, 1.0f, kFlyScaleSeconds).SetUpdate(true);
            })
            .OnComplete([i, grant, arrived] {
                // Coin 0 has no delay and lands first, so the payment and its sound coincide with
                // the first arrival.
                if (i == 0) grant();
                (*arrived)[i] = true;
            });
    }
    // A coin that is gone (its tween stopped with it) counts as arrived, so the popup never waits
    // on it; the claim pays all the same.
    // The condition captures only plain pointers: g++ 12 may destroy the temporaries of a co_await
    // expression twice, which a captured shared pointer does not survive.
    const std::vector<bool>* flags = arrived.get();
    // The raw pointer stays valid because the shared vector is held by this task while it waits.
    // If ReturnCoins empties the list meanwhile, the size check ends the wait.
    co_await engine::WaitUntil([this, flags] {
        for (std::size_t i = 0; i < flags->size(); ++i)
            if (!(*flags)[i] && i < Coins.size() && Coins[i].Get()) return false;
        return true;
    });
    // Does nothing if coin 0 has already paid; it matters when that coin vanished before landing.
    grant();
    co_await engine::WaitRealSeconds(kCloseDelay);
    // Closing deactivates this object, which ends its tasks: done from Update, not from here.
    closeDue_ = true;
}

void CompleteRewardNewPopup::Update() {
    if (!closeDue_) return;
    // Lowered before closing, so one claim leads to one Pop.
    closeDue_ = false;
    ReturnCoins();
    Pop();
}

// ---- template ------------------------------------------------------------------------------

GameObject* BuildCompleteRewardNewPopup(engine::Scene& scene, GameObject* parent) {
    auto* popup = CreateMenuRoot<CompleteRewardNewPopup>(scene, parent, "CompleteRewardNewPopup", eUILayer::Popup);
    GameObject* root = popup->gameObject();
    kit::PopupFrame frame = kit::BuildPopupFrame(root, {920, 1160}, "CompleteRewardTitle_Name");
    GameObject* panel = frame.panel;

    // The present, glowing, with the coins on offer below it.
    GameObject* icon = kit::Node(panel, "Gift", {0.5f, 0.5f}, {0, 300}, {300, 300});
    auto* glow = kit::AddImage(icon, "Glow", "glow", {0.5f, 0.5f}, {0, 0}, {460, 460});
    glow->SetColor({1, 0.86f, 0.4f, 1});
    auto* gift = kit::AddImage(icon, "Box", "gift", {0.5f, 0.5f}, {0, 0}, {260, 260});
    gift->SetPreserveAspect(true);
    kit::AddIdleBob(gift->gameObject(), {0, 14}, 2.2f);
    // SpawnCoins uses this point as the middle of the burst, so the coins come out of the present.
    popup->Center.Reset(RectOf(icon));

    GameObject* offer = kit::Node(panel, "Offer", {0.5f, 0.5f}, {0, 90}, {420, 120});
    auto* coinIcon = kit::AddImage(offer, "Coin", "coin", {0, 0.5f}, {40, 0}, {100, 100});
    coinIcon->SetPreserveAspect(true);
    GameObject* valueArea = kit::Node(offer, "Value", {1, 0.5f}, {0, 0}, {260, 120});
    popup->TextRewardValue.Reset(kit::AddLabel(valueArea, "", "10", 92, engine::Color::Hex(0xFFF3B0),
                                               engine::Color::Hex(0xFFB92E), kit::kNavy, 7));

    // The multiplier bar: seven zones, brightest in the middle, and the arrow swinging above.
    GameObject* bar = kit::Node(panel, "Bar", {0.5f, 0.5f}, {0, -80}, {640, 90});
    kit::AddImage(bar, "Back", "bar_bg", {0.5f, 0.5f}, {0, 0}, {660, 96}, ImageType::Sliced);
    // Indexed by multiplier minus 2, so x2 takes the first colour and x5 the last. A zone with a
    // multiplier outside 2 to 5 would read past the table, so extend it together with the zones.
    const engine::Color zoneColours[] = {engine::Color::Hex(0x6FA8FF), engine::Color::Hex(0x63D47A),
                                         engine::Color::Hex(0xFFC23D), engine::Color::Hex(0xFF6B5E)};
    for (const auto& z : CompleteRewardNewPopup::dictPosXValue) {
        const float width = z.to - z.from;
        const float mid = (z.from + z.to) * 0.5f;
        // Zones are placed in the same centre-based coordinates as the arrow, so what lies under
        // it is what MultiplierAt finds. A zone from 100 to 200 sits at 150 and is drawn 96 wide;
        // the 4 units are a visual gap only, and the lookup uses the full range.
        auto* zone = kit::AddImage(bar, "Zone", "white", {0.5f, 0.5f}, {mid, 0}, {width - 4, 64});
        zone->SetColor(zoneColours[z.multiplier - 2]);
        GameObject* label = kit::Node(zone->gameObject(), "Label", {0.5f, 0.5f}, {0, 0}, {width, 64});
        kit::AddLabel(label, "", fmt::format("x{}", z.multiplier), 40, engine::Color::White(),
                      engine::Color::Hex(0xF2F6FF), kit::kNavy, 4);
    }
    // Both markers share the arrow's parent and anchor, because StartBar copies their anchored
    // positions straight to the arrow.
    popup->StartArrowPos.Reset(RectOf(kit::Node(bar, "ArrowStart", {0.5f, 0.5f}, {-300, 80}, {10, 10})));
    popup->EndArrowPos.Reset(RectOf(kit::Node(bar, "ArrowEnd", {0.5f, 0.5f}, {300, 80}, {10, 10})));
    auto* arrow = kit::AddImage(bar, "Arrow", "arrow", {0.5f, 0.5f}, {-300, 80}, {80, 80});
    arrow->SetPreserveAspect(true);
    arrow->gameObject()->transform().SetLocalRotation(-90);  // pointing down at the zones
    popup->Arrow.Reset(arrow->GetRectTransform());

    GameObject* xArea = kit::Node(panel, "Multiplier", {0.5f, 0.5f}, {0, -190}, {300, 100});
    popup->TextXReward.Reset(kit::AddLabel(xArea, "", "x2", 80, engine::Color::White(), engine::Color::Hex(0xFFE6EC),
                                           kit::kRibbonInk, 6));

    popup->ButtonClaimAds.Reset(kit::AddButton(panel, "ButtonClaimAds", kit::ButtonColour::Green,
                                               "ClaimMultiplied_Name", {0.5f, 0}, {50, 200}, {560, 160}));
    auto* video = kit::AddImage(popup->ButtonClaimAds.Get()->gameObject(), "Video", "icon_video", {0, 0.5f}, {30, 8},
                                {90, 90});
    video->SetPreserveAspect(true);
    popup->ButtonClaim.Reset(
        kit::AddButton(panel, "ButtonClaim", kit::ButtonColour::Blue, "Claim_Name", {0.5f, 0}, {0, 50}, {380, 120}, 48));

    // The coin counter the coins fly to, at the top of the screen.
    GameObject* counter = kit::Node(root, "CoinBar", {0.5f, 1}, {0, -70}, {400, 110});
    kit::AddImage(counter, "Back", "panel_header", {0.5f, 0.5f}, {0, 0}, {400, 110}, ImageType::Sliced);
    auto* target = kit::AddImage(counter, "Coin", "coin", {0, 0.5f}, {20, 0}, {90, 90});
    target->SetPreserveAspect(true);
    GameObject* countArea = kit::Node(counter, "Count", {1, 0.5f}, {-20, 0}, {260, 100});
    popup->CoinBarText.Reset(kit::AddLabel(countArea, "", "0", 56, engine::Color::White(), engine::Color::Hex(0xF2F6FF),
                                           kit::kNavy, 5));
    popup->CoinBar.Reset(counter);
    popup->CoinPos.Reset(target->gameObject());
    // Holds the flying coins; TakeCoin falls back to the popup's own object when it is not set.
    popup->CoinLayer.Reset(kit::FillNode(root, "Coins"));
    // Stays hidden until Claim shows it, and Init hides it again for each new showing.
    counter->SetActive(false);

    root->SetActive(false);
    return root;
}

}  // namespace game
