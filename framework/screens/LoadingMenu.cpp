/*
 * Shows a loading screen whose bar fills by a tween, after which a coroutine runs the caller's
 * action and closes the screen. Init parks the action in pending_, and the coroutine, a new
 * opening or OnDisable takes it out again; each empties the field before handing the action on,
 * which is what keeps it to a single run. LateUpdate copies the fill amount of an invisible bar to
 * the visible bar and the percentage. The builder lays out the animated scene and gives the menu
 * the nodes that LateUpdate drives.
 */
#include "framework/screens/LoadingMenu.h"

#include "state/GameManager.h"
#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"
#include "framework/singleton/MainThreadDispatcher.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/LocalizedText.h"
#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/PopupKit.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using namespace engine::ui;

namespace {
bool& ActionFirstSwitch() {
    // The feature flag is read once, on first use; after that only SetRunActionFirst changes the
    // value.
    static bool value = GameManager::SubscriptionFeature;
    return value;
}
}  // namespace

bool LoadingMenu::RunActionFirst() { return ActionFirstSwitch(); }
void LoadingMenu::SetRunActionFirst(bool v) { ActionFirstSwitch() = v; }

void LoadingMenu::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    // A new opening starts loading over; whoever waited on the last one is told it is over.
    fillTween_.Kill();
    // Tween and routine end before the old action runs; left alive, the old routine could close
    // the new opening.
    routine_.Stop();
    RunPending();
    // Without parameters no tween or routine starts, so the screen stays until other code closes
    // it.
    if (!initParams) return;

    Image* bar = ImgProgressBar.Get();
    pending_ = UIParamAction(initParams, 0);
    // With no bar there is no fill to wait for, so the routine starts at once.
    if (!bar) {
        routine_ = StartCoroutine(CRLoading());
        return;
    }
    bar->SetFillAmount(0);
    engine::Handle<LoadingMenu> self(this);
    // The callback holds a handle, not this, so a menu destroyed before the tween ends is simply
    // skipped. It fires when the tween ends at 0.8 s, not when the bar first looks full.
    fillTween_ = FillTo(bar, kFillTarget, kFillSeconds).SetEase(engine::Ease::Linear).OnComplete([self] {
        if (LoadingMenu* menu = self.Get()) menu->routine_ = menu->StartCoroutine(menu->CRLoading());
    });
}

engine::Task LoadingMenu::CRLoading() {
    // Counted from the opening with a bar, the action runs at about 0.8 s and the screen closes at
    // about 3.05 s (0.8 + 0.25 + 2).
    if (RunActionFirst()) {
        RunPending();
        co_await engine::WaitSeconds(kFrontDelay);
        // Over whatever the action opened on this layer meanwhile.
        gameObject()->SetAsLastSibling();
        co_await engine::WaitSeconds(kCloseDelay);
        Pop();
    } else {
        co_await engine::WaitSeconds(kCloseDelay);
        // Here the action runs at about 2.8 s (0.8 + 2). It comes before Pop so that OnDisable
        // finds nothing pending and does not put it off to the next frame.
        RunPending();
        Pop();
    }
}

void LoadingMenu::RunPending() {
    if (!pending_) return;
    auto action = std::move(pending_);
    // Emptied before the call: the action may open this screen again, and clearing afterwards
    // would wipe the new opening's action. The explicit null is needed because a moved-from
    // std::function has no specified content.
    pending_ = nullptr;
    action();
}

void LoadingMenu::OnDisable() {
    // A tween that ran on would start the loading routine on a closed screen.
    fillTween_.Kill();
    if (!pending_) return;
    // Closed before loading was over: the action still runs, next frame, outside the closing.
    auto action = std::move(pending_);
    pending_ = nullptr;
    MainThreadDispatcher::I();
    MainThreadDispatcher::Enqueue(std::move(action));
}

void LoadingMenu::LateUpdate() {
    Image* bar = ImgProgressBar.Get();
    if (!bar) return;
    float fill = bar->FillAmount();
    if (RectTransform* visual = FillVisual.Get()) {
        // Half full gives 399 of the template's 798 units.
        visual->SetSizeWithCurrentAnchors(0, FillWidth * fill);
        // At 0.001 or less the bar is hidden, not drawn with next to no width.
        visual->gameObject()->SetActive(fill > 0.001f);
    }
    // Rounds to the nearest whole percent, so a fill of 0.534 shows 53%.
    if (OutlinedText* percent = PercentText.Get())
        percent->SetText(fmt::format("{}%", static_cast<int>(std::lround(fill * 100))));
}

// ---- template -----------------------------------------------------------------------------------

namespace {

// A ball that bounces on its shadow, `delay` seconds behind the first.
void AddBouncingBall(GameObject* row, const char* sprite, float x, float delay) {
    // kHalf is the time of the rise and of the fall alike; the shadow uses it too and so keeps
    // pace with the ball.
    constexpr float kSize = 124, kHeight = 120, kHalf = 0.34f;
    Image* shadow = kit::AddImage(row, "Shadow", "shadow", {0.5f, 0.5f}, {x, -kSize * 0.5f - 6}, {kSize * 1.1f, 40});
    shadow->SetColor({0.1f, 0.05f, 0.25f, 0.55f});
    Image* ball = kit::AddImage(row, sprite, sprite, {0.5f, 0.5f}, {x, 0}, {kSize, kSize});
    ball->SetPreserveAspect(true);

    auto* hop = ball->gameObject()->AddComponent<Animator>();
    hop->SetUnscaledTime(true);
    // The state's function runs later, when the ball may be gone; it then returns an empty
    // sequence.
    engine::Handle<RectTransform> ballRect(RectOf(ball->gameObject()));
    hop->AddState("Bounce", [ballRect, x, delay](GameObject* g) {
        auto seq = engine::Sequence::Create();
        RectTransform* r = ballRect.Get();
        if (!r) return seq;
        // Each start puts the ball back on the ground at full size, so a bounce cut off in mid-air
        // leaves no offset behind.
        r->SetAnchoredPosition({x, 0});
        g->transform().SetLocalScale({1, 1});
        // Up and down, then a quick squash where it lands.
        seq.Append(AnchorPosTo(r, {x, kHeight}, kHalf).SetEase(engine::Ease::OutQuad));
        seq.Append(AnchorPosTo(r, {x, 0}, kHalf).SetEase(engine::Ease::InQuad));
        seq.Append(engine::Tweens::Scale(g, Vec2{1.14f, 0.86f}, 0.07f).SetEase(engine::Ease::OutQuad));
        seq.Append(engine::Tweens::Scale(g, Vec2{1, 1}, 0.09f).SetEase(engine::Ease::OutQuad));
        seq.SetLoops(-1);
        if (delay > 0) seq.SetDelay(delay);
        return seq;
    });
    hop->SetDefaultState("Bounce");

    auto* breathe = shadow->gameObject()->AddComponent<Animator>();
    breathe->SetUnscaledTime(true);
    breathe->AddState("Follow", [delay](GameObject* g) {
        auto seq = engine::Sequence::Create();
        g->transform().SetLocalScale({1, 1});
        seq.Append(engine::Tweens::Scale(g, Vec2{0.55f, 0.55f}, kHalf).SetEase(engine::Ease::OutQuad));
        seq.Append(engine::Tweens::Scale(g, Vec2{1, 1}, kHalf).SetEase(engine::Ease::InQuad));
        // Waits out the ball's squash, 0.07 + 0.09 s. Both loops then last 0.84 s; if one changes
        // without the other, the shadow drifts away from its ball.
        seq.AppendInterval(0.16f);
        seq.SetLoops(-1);
        if (delay > 0) seq.SetDelay(delay);
        return seq;
    });
    breathe->SetDefaultState("Follow");
}

}  // namespace

GameObject* BuildLoadingMenu(engine::Scene& scene, GameObject* parent) {
    auto* menu = CreateMenuRoot<LoadingMenu>(scene, parent, "Loading", eUILayer::Menu);
    GameObject* root = menu->gameObject();

    // The sky, large enough to cover any phone or tablet shape without stretching.
    Image* sky = kit::AddImage(root, "Background", "background_menu", {0.5f, 0.5f}, {0, 0}, {1500, 2667});
    sky->SetRaycastTarget(true);  // nothing under the loading screen takes touches

    // Balls drifting in the sky.
    struct Drift {
        const char* sprite;
        Vec2 pos;
        float size, seconds, delay;
    };
    const Drift drifts[] = {
        {"ball_pink", {-390, 700}, 110, 3.2f, 0.0f},  {"ball_sky", {395, 560}, 92, 2.8f, 0.6f},
        {"ball_green", {-430, 90}, 84, 3.6f, 1.1f},   {"ball_orange", {420, 40}, 104, 3.0f, 0.3f},
        {"ball_yellow", {-250, 520}, 60, 2.6f, 0.9f}, {"ball_red", {250, 760}, 66, 3.4f, 1.4f},
    };
    // Each ball has its own period and delay, so they do not move as one block.
    for (const Drift& d : drifts) {
        Image* ball = kit::AddImage(root, d.sprite, d.sprite, {0.5f, 0.5f}, d.pos, {d.size, d.size});
        ball->SetPreserveAspect(true);
        kit::AddIdleBob(ball->gameObject(), {0, 22}, d.seconds, d.delay);
    }

    // The title, glowing warm against the sky.
    Image* glow = kit::AddImage(root, "TitleGlow", "glow", {0.5f, 0.5f}, {0, 330}, {1250, 620});
    glow->SetColor({1, 0.97f, 0.85f, 0.9f});
    GameObject* titleBox = kit::Node(root, "Title", {0.5f, 0.5f}, {0, 330}, {960, 320});
    OutlinedText* title = kit::AddLabel(titleBox, "", "Zepporine", 210, Color::Hex(0xFFF27A), Color::Hex(0xFF9A1F),
                                        kit::kNavy, 11);
    title->SetShadow({0.08f, 0.06f, 0.25f, 0.45f}, {0, -16});
    kit::AddIdleBob(titleBox, {0, 16}, 3.0f);

    // Three balls bouncing one after another.
    GameObject* row = kit::Node(root, "Bouncers", {0.5f, 0.5f}, {0, -200}, {600, 300});
    // The delays step by 0.16 s, so the bounces run from left to right.
    AddBouncingBall(row, "ball_red", -180, 0.0f);
    AddBouncingBall(row, "ball_yellow", 0, 0.16f);
    AddBouncingBall(row, "ball_blue", 180, 0.32f);

    // The progress bar: a trough, the bar that grows in it, and the percentage over both.
    Image* trough = kit::AddImage(root, "ProgressBar", "bar_bg", {0.5f, 0}, {0, 360}, {820, 88}, ImageType::Sliced);
    trough->SetPixelsPerUnitMultiplier(0.7f);
    constexpr float kInset = 11;
    // 820 less an inset of 11 on both sides leaves 798, and the height 88 leaves 66 in the same
    // way.
    const float fillWidth = 820 - 2 * kInset;
    Image* progress = kit::AddImage(trough->gameObject(), "ImgProgressBar", "", {0, 0.5f}, {kInset, 0},
                                    {fillWidth, 88 - 2 * kInset}, ImageType::Filled);
    progress->SetColor(Color::Clear());  // the amount; the sliced bar below shows it
    progress->SetFillMethod(FillMethod::Horizontal);
    progress->SetFillAmount(0);
    // Starts with no width; LateUpdate sizes it from the invisible bar above.
    Image* visual = kit::AddImage(trough->gameObject(), "Fill", "bar_fill", {0, 0.5f}, {kInset, 0},
                                  {0, 88 - 2 * kInset}, ImageType::Sliced);
    visual->SetPixelsPerUnitMultiplier(0.66f);
    // Added after the fill, so the number lies in front of it.
    GameObject* percentBox = kit::FillNode(trough->gameObject(), "Percent", {0, 6}, {0, -2});
    OutlinedText* percent =
        kit::AddLabel(percentBox, "", "0%", 46, Color::White(), Color::Hex(0xEAF7FF), Color::Hex(0x1E5A20), 4);

    GameObject* captionBox = kit::Node(root, "Caption", {0.5f, 0}, {0, 250}, {820, 90});
    kit::AddLabel(captionBox, "Loading_Name", "Loading...", 58, Color::White(), Color::Hex(0xE6F0FF), kit::kNavy, 6);

    menu->ImgProgressBar.Reset(progress);
    menu->FillVisual.Reset(RectOf(visual->gameObject()));
    menu->PercentText.Reset(percent);
    // LateUpdate multiplies by this width; left at 0, the visible bar would never grow.
    menu->FillWidth = fillWidth;
    root->SetActive(false);
    return root;
}

}  // namespace game
