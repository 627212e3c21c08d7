// The three entry effects: start value when made, the tween on every showing, the stop of every
// tween on the target when it completes, the reset when hidden, endless effects.

#include "tests/framework/widgets/WidgetFixture.h"

#include "framework/widgets/EntryEffects.h"

#include "engine/ui/CanvasGroup.h"

#include <functional>

namespace widgettest {
namespace {

using game::EffectFadePopup;
using game::EffectMoveScreen;
using game::EffectScalePopup;
using game::EntryEffect;

class EntryEffectsTest : public WidgetFixture {
protected:
    // One kind of effect: how to add it (configured with start 0.2 and end 1.0 on one axis) and
    // how to read that axis.
    struct Kind {
        const char* name;
        std::function<EntryEffect*(GameObject*)> add;
        std::function<float(GameObject*)> read;
    };
    static std::vector<Kind> Kinds() {
        return {
            {"fade",
             [](GameObject* g) {
                 g->AddComponent<engine::ui::CanvasGroup>();
                 auto* e = g->AddComponent<EffectFadePopup>();
                 e->startValue = 0.2f;
                 e->value.fEnd = 1;
                 return e;
             },
             [](GameObject* g) { return g->GetComponent<engine::ui::CanvasGroup>()->Alpha(); }},
            {"move",
             [](GameObject* g) {
                 auto* e = g->AddComponent<EffectMoveScreen>();
                 e->startValueMin = {0.2f, 0};
                 e->startValueMax = {1.2f, 1};
                 e->value.Vec3End = {1, 0, 0};
                 e->value.Vec2End = {2, 1};
                 return e;
             },
             [](GameObject* g) { return engine::ui::RectOf(g)->AnchorMin().x; }},
            {"scale",
             [](GameObject* g) {
                 auto* e = g->AddComponent<EffectScalePopup>();
                 e->startValue = {0.2f, 0.2f};
                 e->value.Vec3End = {1, 1, 1};
                 return e;
             },
             [](GameObject* g) { return g->transform().LocalScale().x; }},
        };
    }
    // The effect's object, made hidden so that it wakes when first shown, as a popup does.
    GameObject* Hidden(const Kind& kind, float duration, bool endless = false) {
        GameObject* holder = Box("Holder");
        holder->SetActive(false);
        GameObject* g = Box("Effect", {}, {100, 100}, holder);
        EntryEffect* e = kind.add(g);
        e->value.duration = duration;
        e->value.ease = engine::Ease::Linear;
        e->value.isLoop = endless;
        return holder;
    }
};

TEST_F(EntryEffectsTest, ReplaysFromTheStartEveryShowingAndResetsWhenHidden) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        engine::Time::SetTimeScale(0);  // opened over a paused game
        GameObject* holder = Hidden(kind, 0.4f);
        GameObject* g = holder->Child(0);
        holder->SetActive(true);
        EXPECT_NEAR(kind.read(g), 0.2f, 1e-4f);
        Seconds(0.2);
        EXPECT_NEAR(kind.read(g), 0.6f, 0.05f);

        // Hidden half-way: back at the start, nothing left running.
        holder->SetActive(false);
        EXPECT_NEAR(kind.read(g), 0.2f, 1e-4f);
        EXPECT_FALSE(engine::Tweens::IsTweening(g));

        holder->SetActive(true);
        EXPECT_NEAR(kind.read(g), 0.2f, 1e-4f);
        // Another tween on the same object, longer than the effect: the effect's end stops it.
        engine::Tweener other =
            engine::Tweens::Value(0.0f, 1.0f, 5.0f, [](float) {}).SetTarget(g).SetUpdate(true);
        Seconds(0.5);
        EXPECT_NEAR(kind.read(g), 1.0f, 1e-4f);
        EXPECT_FALSE(other.IsActive());
        EXPECT_FALSE(engine::Tweens::IsTweening(g));
        holder->GetScene().DestroyImmediate(holder);
    }
}

TEST_F(EntryEffectsTest, AnEndlessEffectRunsUntilTheScreenIsHidden) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        GameObject* holder = Hidden(kind, 0.3f, true);
        GameObject* g = holder->Child(0);
        auto* effect = g->GetComponent<EntryEffect>();
        holder->SetActive(true);
        Seconds(5.05);
        EXPECT_TRUE(effect->Running().IsActive());
        EXPECT_GT(kind.read(g), 0.2f);
        holder->SetActive(false);
        EXPECT_FALSE(effect->Running().IsActive());
        EXPECT_NEAR(kind.read(g), 0.2f, 1e-4f);
        holder->GetScene().DestroyImmediate(holder);
    }
}

// Given another object as its target, the effect animates that one.
TEST_F(EntryEffectsTest, AnExplicitTargetIsAnimatedInsteadOfTheOwnObject) {
    GameObject* holder = Box("Holder");
    holder->SetActive(false);
    GameObject* panel = Box("Panel", {}, {100, 100}, holder);
    auto* effect = holder->AddComponent<EffectScalePopup>();
    effect->target.Reset(panel);
    effect->startValue = {0.5f, 0.5f};
    effect->value.Vec3End = {1, 1, 1};
    effect->value.duration = 0.2f;
    holder->SetActive(true);
    EXPECT_NEAR(panel->transform().LocalScale().x, 0.5f, 1e-4f);
    EXPECT_NEAR(holder->transform().LocalScale().x, 1.0f, 1e-4f);
    Seconds(0.3);
    EXPECT_NEAR(panel->transform().LocalScale().x, 1.0f, 1e-4f);
}

// Without a canvas group there is nothing to fade: the effect leaves everything alone.
TEST_F(EntryEffectsTest, NoTargetDoesNothing) {
    GameObject* holder = Box("Holder");
    holder->SetActive(false);
    auto* effect = holder->AddComponent<EffectFadePopup>();
    effect->value.fEnd = 1;
    holder->SetActive(true);
    Seconds(0.5);
    EXPECT_FALSE(effect->Running().IsValid());
    holder->SetActive(false);
}

}  // namespace
}  // namespace widgettest
