/*
 * Runs an Animator whose named states are built from tween sequences, and checks when states play,
 * end, get replaced or stop. SetUp registers two states on a box, and a listener writes each
 * reported end into a list that the tests compare. The last test leaves the Animator aside and
 * checks the tween helpers for widgets, including what happens when their target goes away. Time
 * moves in frames of 1/60 second, so the tests wait a little longer than a state lasts.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/core/Time.h"

using namespace uitest;

namespace {

// Show lasts 0.3 + 0.2 = 0.5 seconds and Idle 0.25 + 0.75 = 1.0. The waits in the tests depend on
// these lengths.
class AnimatorTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Canvas* canvas = NewCanvas();
        object = Box(canvas->gameObject(), "popup", {0.5f, 0.5f}, {0, 0}, {400, 300});
        image = object->GetComponent<Image>();
        animator = object->AddComponent<Animator>();
        // A state is a function that builds a sequence for the given object. It may also set a
        // starting pose first, here half size.
        animator->AddState("Show", [this](GameObject* g) {
            g->transform().SetLocalScale(0.5f);
            return Sequence::Create().Append(Tween::Scale(g, 1.0f, 0.3f)).Append(Fade(image, 1, 0.2f));
        });
        animator->AddState("Idle", [](GameObject* g) {
            return Sequence::Create().AppendInterval(0.25f).Append(Tween::Scale(g, 1.1f, 0.75f));
        });
        animator->OnStateEnd().Add([this](const std::string& s) { ended.push_back(s); });
    }
    // Rounds to the nearest frame at 60 per second: 0.4 seconds become 24 frames.
    void Seconds(float s) { Step(static_cast<int>(s * 60 + 0.5f)); }

    GameObject* object = nullptr;
    Image* image = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> ended;
};

TEST_F(AnimatorTest, StatesHaveLengthsAndReportTheirEnd) {
    EXPECT_NEAR(animator->StateLength("Show"), 0.5f, 1e-4f);
    EXPECT_NEAR(animator->StateLength("Idle"), 1.0f, 1e-4f);
    // An unknown name gives length 0 and a Play that returns false.
    EXPECT_EQ(animator->StateLength("Nope"), 0);
    EXPECT_FALSE(animator->Play("Nope"));

    object->transform().SetLocalScale(1.0f);
    ASSERT_TRUE(animator->Play("Show"));
    EXPECT_EQ(animator->CurrentState(), "Show");
    EXPECT_TRUE(animator->IsPlaying("Show"));
    Seconds(0.4f);
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_TRUE(ended.empty());
    // 0.6 seconds in total, past the 0.5 of Show.
    Seconds(0.2f);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(ended, (std::vector<std::string>{"Show"}));
    EXPECT_NEAR(object->transform().LocalScale().x, 1.0f, 1e-4f);
    // The state that has ended remains the current one. IsPlaying tells whether it still runs.
    EXPECT_EQ(animator->CurrentState(), "Show");
}

TEST_F(AnimatorTest, ReplacingAStateDropsItsEnd) {
    animator->Play("Show");
    Seconds(0.2f);
    animator->Play("Idle");
    // 0.8 seconds after Show began, when its end would long have been due. Idle is at 0.6 of 1.0,
    // so the list must be empty.
    Seconds(0.6f);
    EXPECT_TRUE(ended.empty());
    Seconds(0.5f);
    EXPECT_EQ(ended, (std::vector<std::string>{"Idle"}));
}

TEST_F(AnimatorTest, UnscaledStatesPlayWhileTheGameIsPaused) {
    Time::SetTimeScale(0);
    animator->Play("Show");
    // Twice the length of Show in real time, yet scaled time stands still and no end comes.
    Seconds(1);
    EXPECT_TRUE(ended.empty());
    animator->SetUnscaledTime(true);
    // Plays the state anew after the switch. The frozen run is replaced, so Show is reported once
    // and not twice.
    animator->Play("Show");
    Seconds(0.6f);
    EXPECT_EQ(ended, (std::vector<std::string>{"Show"}));
    // The time scale is static and would otherwise stay at 0.
    Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, DefaultStatePlaysOnEnableAndStopsOnDisable) {
    animator->SetDefaultState("Idle");
    object->SetActive(false);
    // The object was already active when the default was set, so it is switched off and on to get
    // the enable that starts it.
    object->SetActive(true);
    EXPECT_TRUE(animator->IsPlaying("Idle"));
    object->SetActive(false);
    EXPECT_FALSE(animator->IsPlaying());
    // Longer than Idle lasts: a state stopped by disabling never reports an end.
    Seconds(1.5f);
    EXPECT_TRUE(ended.empty());
}

using WidgetTweenTest = UiFixture;

TEST_F(WidgetTweenTest, WidgetTweensReachTheirEndAndDieWithTheirTarget) {
    Canvas* canvas = NewCanvas();
    GameObject* g = Box(canvas->gameObject(), "w", {0, 0}, {0, 0}, {100, 100});
    auto* image = g->GetComponent<Image>();
    auto* group = g->AddComponent<CanvasGroup>();
    auto* rt = g->GetComponent<RectTransform>();
    image->SetType(ImageType::Filled);
    image->SetFillAmount(0);
    // Four tweens run on one object at once, each on its own property, and must not cancel one
    // another.
    Fade(image, 0.25f, 0.5f);
    FadeGroup(group, 0, 0.5f);
    FillTo(image, 0.75f, 0.5f);
    AnchorPosTo(rt, {300, 400}, 0.5f);
    // 40 frames are about 0.67 seconds, past the 0.5 of each tween.
    Step(40);
    EXPECT_NEAR(image->Alpha(), 0.25f, 1e-4f);
    EXPECT_NEAR(group->Alpha(), 0, 1e-4f);
    EXPECT_NEAR(image->FillAmount(), 0.75f, 1e-4f);
    EXPECT_EQ(rt->AnchoredPosition(), (Vec2{300, 400}));

    // Killed by the object as the target key, mid-way.
    ColorTo(image, Color{1, 0, 0, 1}, 1.0f);
    AnchorPosTo(rt, {0, 0}, 1.0f);
    Step(30);
    EXPECT_TRUE(Tweens::IsTweening(g));
    // The tweens were made from the image and the rect transform, yet they are found through the
    // game object that holds both.
    EXPECT_EQ(Tweens::Kill(g), 2);
    Vec2 at = rt->AnchoredPosition();
    Step(40);
    EXPECT_EQ(rt->AnchoredPosition(), at);
    EXPECT_GT(image->GetColor().g, 0.1f);

    // A widget destroyed under a running tween is left alone.
    Fade(image, 0, 1.0f);
    g->GetScene().DestroyImmediate(image);
    Step(70);
    // A null widget gives an empty handle.
    EXPECT_EQ(Fade(nullptr, 1, 1).IsValid(), false);
}

}  // namespace
