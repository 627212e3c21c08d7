/*
 * Plays the coin reward as eight tween sequences and ties the reward's callbacks to their
 * landings. Init settles any earlier run, reads the parameters and launches the coins; each
 * finished sequence calls Land, where coin 0 triggers the grant and the last coin arms closeIn_.
 * Update counts that delay down, runs the end action and pops the popup. An early close arrives
 * through the screen manager's event in OnClosed, which makes an outstanding grant. Coins come
 * from a pool that is reused from one push to the next, and serial_ tells the landings of one push
 * from those of another.
 */
#include "meta/home/CoinFlyPopup.h"

#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/PopupKit.h"
#include "meta/home/CoinBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::ui::RectOf;

namespace {

engine::RandomStream& Cosmetic() { return engine::Random::Stream("ui.cosmetic"); }

// The counter's coin picture: a little pop each time a coin lands.
engine::ui::Animator* AddCoinAnimator(GameObject* coin) {
    // Both states put the scale back to 1 first. Coins land 0.05 s apart while a pop lasts 0.17 s,
    // so a new pop can begin while the picture is still enlarged.
    auto* animator = coin->AddComponent<engine::ui::Animator>();
    animator->AddState("Coin Off", [](GameObject* g) {
        auto seq = engine::Sequence::Create();
        g->transform().SetLocalScale(1.0f);
        seq.AppendInterval(0.01f);
        return seq;
    });
    animator->AddState("Coin On", [](GameObject* g) {
        auto seq = engine::Sequence::Create();
        g->transform().SetLocalScale(1.0f);
        seq.Append(engine::Tweens::Scale(g, 1.25f, 0.07f).SetEase(engine::Ease::OutQuad));
        seq.Append(engine::Tweens::Scale(g, 1.0f, 0.1f).SetEase(engine::Ease::InQuad));
        return seq;
    });
    return animator;
}

}  // namespace

int CoinFlyPopup::CoinsOut() const {
    int n = 0;
    for (const auto& h : pool_)
        if (const GameObject* g = h.Get(); g && g->ActiveSelf()) ++n;
    return n;
}

// Hands out an inactive coin from the pool, or adds one when none is free. Init returns every coin
// before taking eight, so later pushes reuse those of the first. A reused coin keeps its old place
// and scale, which the caller must set.
GameObject* CoinFlyPopup::TakeCoin() {
    for (auto& h : pool_)
        if (GameObject* g = h.Get(); g && !g->ActiveSelf()) {
            g->SetActive(true);
            return g;
        }
    GameObject* parent = Container.Get() ? Container.Get() : gameObject();
    engine::ui::Image* coin = kit::AddImage(parent, "Coin", "coin", {0.5f, 0.5f}, {0, 0}, {100, 100});
    coin->SetPreserveAspect(true);
    pool_.emplace_back(coin->gameObject());
    return coin->gameObject();
}

void CoinFlyPopup::ReturnCoin(GameObject* coin) {
    if (!coin) return;
    // Tweens still bound to the coin are stopped before it is hidden, or they would go on moving
    // it after its next use began.
    engine::Tweens::Kill(coin);
    coin->SetActive(false);
}

void CoinFlyPopup::ReturnAllCoins() {
    for (auto& seq : flights_) seq.Kill();
    flights_.clear();
    for (auto& h : pool_) ReturnCoin(h.Get());
}

void CoinFlyPopup::Grant() {
    // Taken out first: the grant may open or close screens, and must never run twice.
    std::function<void()> grant = std::move(grant_);
    // A moved-from std::function may still hold something, so it is emptied explicitly; the next
    // call then finds nothing to run.
    grant_ = nullptr;
    if (grant) grant();
}

void CoinFlyPopup::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    // Each flight carries the number of its push, and Land ignores one that no longer matches.
    ++serial_;
    // A push over an effect still flying settles the old one first.
    Grant();
    ReturnAllCoins();
    landed_ = 0;
    closeIn_ = -1;

    Vec2 start = transform().Position();
    if (const Vec2* at = UIParam<Vec2>(initParams, 0))
        start = *at;
    else
        engine::Log::Warning("coin effect: no start position; the coins start mid-screen");
    grant_ = UIParamAction(initParams, 1);
    const std::size_t count = UIParamCount(initParams);
    // Two entries mean the right side and no end action; three add the choice of side; four add
    // the end action. With five, the side is still read but the end action is not.
    isRight = count >= 3 ? UIParamOr<bool>(initParams, 2, true) : true;
    endAction_ = count == 4 ? UIParamAction(initParams, 3) : nullptr;

    TargetPosition = isRight ? GiftEndPos_Right : GiftEndPos_Left;
    if (engine::ui::Animator* a = coinAnimRight.Get()) a->gameObject()->SetActive(isRight);
    if (GameObject* bar = CoinBarObject.Get()) bar->SetActive(isRight);
    if (engine::ui::Animator* a = coinAnimLeft.Get()) a->gameObject()->SetActive(!isRight);
    coinAnimator = isRight ? coinAnimRight : coinAnimLeft;
    // Brings the picture back to normal size in case the last run stopped in the middle of a pop.
    if (engine::ui::Animator* a = coinAnimator.Get()) a->Play("Coin Off");

    // Without a target the coins fly back to where they started, so they still land and the grant
    // still happens.
    const Vec2 target = TargetPosition ? TargetPosition->gameObject()->transform().Position() : start;
    engine::RandomStream& rng = Cosmetic();
    const int serial = serial_;
    for (int i = 0; i < kCoinCount; ++i) {
        GameObject* coin = TakeCoin();
        coin->SetAsLastSibling();
        coin->transform().SetPosition(start);
        coin->transform().SetLocalScale(0.0f);
        const float a = rng.Range(0.0f, kBurstReach);
        // The sign is drawn apart from the distance, so a coin may burst up to 90 units either way
        // on each axis. From x = 500, a = 40 with a negative sign gives 460.
        const float sa = rng.Range(0, 2) == 0 ? 1.0f : -1.0f;
        const float b = rng.Range(0.0f, kBurstReach);
        const float sb = rng.Range(0, 2) == 0 ? 1.0f : -1.0f;
        const Vec2 burst = start + Vec2{sa * a, sb * b};
        // Coin 0 leaves at 0.2 + 0.1 = 0.3 s and coin 7 at 0.65 s. With equal flight times they
        // land in index order, which Land relies on.
        const float flightAt = kBurstSeconds + kFlightDelay + kFlightStagger * static_cast<float>(i);
        engine::Sequence seq = engine::Sequence::Create();
        seq.Insert(0, engine::Tweens::Move(coin, burst, kBurstSeconds).SetEase(engine::Ease::InQuad));
        seq.Insert(0, engine::Tweens::Scale(coin, kBurstScale, kBurstSeconds).SetEase(engine::Ease::Linear));
        seq.Insert(flightAt, engine::Tweens::Move(coin, target, kFlightSeconds).SetEase(engine::Ease::Linear));
        // The coin shrinks from 1.43 to 1 within the first 0.2 s of its 0.3 s flight, so it
        // arrives at normal size.
        seq.Insert(flightAt, engine::Tweens::Scale(coin, 1.0f, kLandScaleSeconds).SetEase(engine::Ease::Linear));
        engine::Handle<CoinFlyPopup> self(this);
        engine::Handle<GameObject> h(coin);
        seq.OnComplete([self, i, serial, h] {
            if (CoinFlyPopup* p = self.Get()) p->Land(i, serial, h.Get());
        });
        // Binds the sequence to its coin, the object by which ReturnCoin stops tweens.
        seq.SetTarget(coin);
        flights_.push_back(seq);
    }
}

void CoinFlyPopup::Land(int index, int serial, GameObject* coin) {
    if (serial != serial_) return;
    ++landed_;
    if (engine::ui::Animator* a = coinAnimator.Get()) a->Play("Coin On");
    if (index == 0) Grant();
    if (index == kCoinCount - 1) closeIn_ = kCloseDelay;
    ReturnCoin(coin);
}

void CoinFlyPopup::Update() {
    // A negative value means no close is pending; Land sets the delay when the last coin arrives.
    if (closeIn_ < 0) return;
    closeIn_ -= engine::Time::DeltaTime();
    if (closeIn_ >= 0) return;
    closeIn_ = -1;
    std::function<void()> end = std::move(endAction_);
    endAction_ = nullptr;
    if (end) end();
    // The end action may already have closed this popup, so it is popped only if still open.
    if (IsOpen()) Pop();
}

void CoinFlyPopup::Awake() {
    // Every way of closing a screen passes here (also the manager's close by identifier, which
    // skips Pop), but the end of the game does not: a reward is never granted while it shuts down.
    CanvasManager::EventOnMenuPopped.Add(
        [this](BaseUIMenu* menu) {
            // The event reports every menu that closes, so others are filtered out.
            if (menu == this) OnClosed();
        },
        this);
}

void CoinFlyPopup::OnDestroy() { CanvasManager::EventOnMenuPopped.RemoveOwner(this); }

// After a normal run the grant has been made and the end action taken, so only cleanup is left. On
// an early close the grant is made but the end action is dropped without running.
void CoinFlyPopup::OnClosed() {
    Grant();
    endAction_ = nullptr;
    closeIn_ = -1;
    ReturnAllCoins();
}

// Leaves grant_ in place, since being disabled is not the same as being closed: OnClosed or the
// next Init makes the grant.
void CoinFlyPopup::OnDisable() {
    endAction_ = nullptr;
    closeIn_ = -1;
    ReturnAllCoins();
}

GameObject* BuildCoinFlyPopup(engine::Scene& scene, GameObject* parent) {
    auto* popup = CreateMenuRoot<CoinFlyPopup>(scene, parent, "CoinFlyPopup", eUILayer::Popup);
    GameObject* root = popup->gameObject();
    // The counter the coins fly to, where the home screen has its own.
    GameObject* coinPicture = nullptr;
    CoinBar* bar = BuildCoinBar(root, {1, 1}, {-70, -70}, false, &coinPicture);
    popup->CoinBarObject.Reset(bar->gameObject());
    popup->GiftEndPos_Right.Reset(RectOf(coinPicture));
    popup->coinAnimRight.Reset(AddCoinAnimator(coinPicture));
    engine::ui::Image* left = kit::AddImage(root, "CoinLeft", "coin", {0, 1}, {60, -60}, {120, 120});
    left->SetPreserveAspect(true);
    popup->GiftEndPos_Left.Reset(RectOf(left->gameObject()));
    popup->coinAnimLeft.Reset(AddCoinAnimator(left->gameObject()));
    // Made after the counter and the left picture, so the flying coins are drawn over both.
    popup->Container.Reset(kit::FillNode(root, "Container"));
    root->SetActive(false);
    return root;
}

}  // namespace game
