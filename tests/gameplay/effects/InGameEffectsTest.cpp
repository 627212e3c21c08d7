// The in-level effects over a real board: labels and compliments with their clamps, a compliment's
// points counted once, collected balls charging the bomb button only when they arrive, stars that
// hold the win sequence while they fly, and every effect going back to its pool to be used again.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/pool/PoolManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/effects/EffectComponents.h"
#include "gameplay/effects/InGameEffects.h"
#include "gameplay/flow/LevelFlow.h"
#include "tests/support/BoardHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace game;
using namespace game::test;
using engine::Vec2;

namespace {

// The display as the lead wires it: the board's effect calls go to the effects, and a collected
// ball's arrival charges the (recorded) button.
struct EffectsHud : RecordingHud {
    InGameEffects* effects = nullptr;
    std::vector<int> scoreAtCompliment;
    void ShowScore(Vec2 world, int score) override { effects->ShowScore(world, score); }
    void ShowMoveChange(Vec2 world, int amount, bool atLauncher) override {
        RecordingHud::ShowMoveChange(world, amount, atLauncher);
        effects->ShowMoveChange(world, amount, atLauncher);
    }
    void ShowDropCompliment(Vec2 world, int index, int score) override {
        RecordingHud::ShowDropCompliment(world, index, score);
        scoreAtCompliment.push_back(LevelManager::Score());
        effects->ShowDropCompliment(world, index, score);
    }
    void CollectToBomb(Vec2 world, const std::string& sprite) override {
        RecordingHud::CollectToBomb(world, sprite);
        effects->CollectToBomb(world, sprite);
    }
};

int Out(std::string_view pool) { return engine::PoolManager::I().SpawnedCount(std::string(pool)); }
int Waiting(std::string_view pool) { return engine::PoolManager::I().AvailableCount(std::string(pool)); }

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        effects = InGameEffects::Attach(h.Board());
        ASSERT_NE(effects, nullptr);
        EXPECT_EQ(InGameEffects::Attach(h.Board()), effects);  // one per board
        hud.effects = effects;
        BoardServices s;
        s.hud = &hud;
        s.popups = &h.popups;
        s.quest = &h.quest;
        s.flow = &h.flow;
        h.Board().SetServices(s);
        // A booster button at the lower left of a display canvas.
        engine::GameObject* canvas = engine::ui::CreateUIObject(h.App().GetScene(), "Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        button = engine::ui::CreateUIObject(h.App().GetScene(), "BoosterBomb", canvas);
        engine::ui::RectOf(button)->Place({0, 0}, {120, 120}, {160, 160});
        effects->SetBombButton(button);
        effects->ChargeBooster = [this](int index, int units) { hud.AddBoosterCharge(index, units); };
    }
    // Two reds under a yellow at the top, two greens hanging below them: a red shot clears three
    // and drops two.
    void LoadDropBoard() {
        ASSERT_TRUE(h.Load(BoardHarness::MakeLevel({"2 2 . . . . . . . . 5", "4 4"}, 11, 30, {{2, 0}, {5, 0}, {5, 0}})));
    }
    void Seconds(double s) { h.Step(int(s * 60 + 0.5)); }

    BoardHarness h;
    EffectsHud hud;
    InGameEffects* effects = nullptr;
    engine::GameObject* button = nullptr;
};

TEST(ComplimentRulesTest, IndexAndPositionAreClamped) {
    struct IndexCase {
        int index;
        std::size_t count, shown;
    } indices[] = {{0, 5, 0}, {3, 5, 3}, {4, 5, 4}, {5, 5, 4}, {40, 5, 4}, {-1, 5, 0}, {2, 1, 0}, {2, 0, 0}};
    for (const IndexCase& c : indices)
        EXPECT_EQ(ComplimentText::ContentIndex(c.index, c.count), c.shown) << c.index << " of " << c.count;
    struct XCase {
        float x, shown;
    } xs[] = {{5, 3.71f}, {3.71f, 3.71f}, {-5, -3.71f}, {1.5f, 1.5f}, {0, 0}};
    for (const XCase& c : xs) EXPECT_FLOAT_EQ(ComplimentText::ClampX(c.x), c.shown) << c.x;
}

TEST_F(EffectsTest, ComplimentBeyondItsWordsShowsTheLastAtTheClampedPosition) {
    ComplimentText* first = effects->ShowDropCompliment({0.5f, 2}, 0, 80);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Term(), first->Contents.front() + "_Name");
    EXPECT_EQ(first->Text->Text(), "80");
    EXPECT_FALSE(first->ContentText->Text().empty());
    EXPECT_EQ(first->ContentText->Text().find("_Name"), std::string::npos);  // a word, not a term

    ComplimentText* far = effects->ShowDropCompliment({5, 1}, 9, 1200);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->Term(), far->Contents.back() + "_Name");
    EXPECT_FLOAT_EQ(far->transform().Position().x, 3.71f);
    EXPECT_FLOAT_EQ(far->transform().Position().y, 1.0f);
    EXPECT_EQ(far->Text->Text(), "1200");
}

TEST_F(EffectsTest, DropComplimentPointsAreCountedOnce) {
    LoadDropBoard();
    ShotTrace s = h.ShootInto({0, 2});
    ASSERT_EQ(s.dropped.size(), 2u);
    ASSERT_EQ(hud.dropCompliments, (std::vector<int>{80}));
    // Pops 3 x 10, the drop pass 80 (from the board alone: the label adds nothing), 20 per
    // dropped ball at the bottom.
    EXPECT_EQ(s.score, 30 + 80 + 40);
    h.Step(180);
    EXPECT_EQ(LevelManager::Score(), 30 + 80 + 40);
    // The board adds the points itself, right after it shows them.
    ASSERT_EQ(hud.scoreAtCompliment.size(), 1u);
    EXPECT_EQ(hud.scoreAtCompliment[0], 30);
}

TEST_F(EffectsTest, CollectedBallChargesTheBombButtonOnlyOnArrival) {
    std::optional<Vec2> target = effects->BombButtonWorld();
    ASSERT_TRUE(target);
    CollectBallEffect* ball = effects->CollectToBomb({2, -6}, "ball_red");
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->InFlight());
    EXPECT_TRUE(hud.charges.empty());
    // Distance over 15 units a second, less a frame: still on its way, nothing charged.
    const float flight = Vec2::Distance({2, -6}, *target) / CollectBallEffect::kSpeed;
    Seconds(flight - 0.05);
    EXPECT_TRUE(ball->InFlight());
    EXPECT_TRUE(hud.charges.empty());
    EXPECT_LT(ball->Render->color.a, 1.0f);
    ASSERT_TRUE(h.RunUntil([&] { return !ball->InFlight(); }, 60));
    EXPECT_EQ(hud.charges, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(Out(InGameEffects::kCollectBallPool), 0);

    // One cut short (the level ends under it) never charges.
    CollectBallEffect* cut = effects->CollectToBomb({4, 8}, "ball_blue");
    ASSERT_NE(cut, nullptr);
    Seconds(0.2);
    ASSERT_TRUE(cut->InFlight());
    effects->Clear();
    Seconds(2);
    EXPECT_EQ(hud.charges.size(), 1u);
}

TEST_F(EffectsTest, BallsFallingOffTheBoardChargeWhenTheyReachTheButton) {
    LoadDropBoard();
    ShotTrace s = h.ShootInto({0, 2});
    ASSERT_EQ(s.dropped.size(), 2u);
    ASSERT_EQ(hud.collectsToBomb, 2);
    auto bombCharges = [&] {
        int n = 0;
        for (auto [index, units] : hud.charges) n += index == 0 ? units : 0;
        return n;
    };
    // The balls set off when they left the board; the charges come as each one gets there.
    int flying = Out(InGameEffects::kCollectBallPool);
    EXPECT_EQ(bombCharges() + flying, 2);
    ASSERT_TRUE(h.RunUntil([&] { return Out(InGameEffects::kCollectBallPool) == 0; }, 240));
    EXPECT_EQ(bombCharges(), 2);
}

TEST_F(EffectsTest, StarFliesToItsMarkCountedWhileInTheAir) {
    int arrivals = 0;
    StarCollectEffect* star = effects->FlyStar({-2, 8}, [&] { ++arrivals; });
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(InGameEffects::NumOfStarMoving(), 1);
    EXPECT_EQ(star->transform().Position(), (Vec2{0, 0}));
    Seconds(StarCollectEffect::kGrowTime + 0.05);
    EXPECT_NEAR(star->transform().LocalScale().x, StarCollectEffect::kGrowScale, 0.05f);
    EXPECT_FALSE(star->ParticleSystem->gameObject()->ActiveSelf());
    ASSERT_TRUE(h.RunUntil([&] { return arrivals > 0; }, 120));
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(InGameEffects::NumOfStarMoving(), 0);
    EXPECT_NEAR(star->transform().Position().x, -2, 1e-3f);
    EXPECT_NEAR(star->transform().Position().y, 8, 1e-3f);
    EXPECT_TRUE(star->ParticleSystem->gameObject()->ActiveSelf());
    Seconds(StarCollectEffect::kLingerTime + 0.1);
    EXPECT_EQ(Out(InGameEffects::kStarPool), 0);
    EXPECT_EQ(arrivals, 1);

    // A star cut short stops counting and never arrives.
    effects->FlyStar({2, 8}, [&] { ++arrivals; });
    EXPECT_EQ(InGameEffects::NumOfStarMoving(), 1);
    Seconds(0.3);
    effects->Clear();
    EXPECT_EQ(InGameEffects::NumOfStarMoving(), 0);
    Seconds(2);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(EffectsTest, WinSequenceWaitsForFlyingStars) {
    LevelFlow flow;
    flow.StopGame = [] {};
    BoardServices s;
    s.hud = &hud;
    s.popups = &h.popups;
    s.flow = &flow;
    h.Board().SetServices(s);
    // One shot wins, on the last move, so the sequence goes straight to its end.
    ASSERT_TRUE(h.Load(BoardHarness::MakeLevel({"2 2 . . . . . . . . ."}, 11, 1, {{2, 0}, {3, 0}})));
    StarCollectEffect* star = nullptr;
    bool arrived = false;
    LevelManager::OnScoreChanged.Add(
        [&] {
            if (!star && LevelManager::Score() > 0) star = effects->FlyStar({0, 9}, [&] { arrived = true; });
        },
        this);
    h.ShootInto({0, 2});
    ASSERT_NE(star, nullptr);
    // Held in the air: the level does not end, however long it takes.
    engine::Tweens::Pause(star->gameObject());
    engine::Tweens::Pause(star->Render);
    h.Step(600);
    EXPECT_TRUE(flow.IsFinishing());
    EXPECT_EQ(flow.LastResult(), LevelFlow::Result::None);
    EXPECT_EQ(InGameEffects::NumOfStarMoving(), 1);
    // Let go: it lands, and only then does the result come.
    engine::Tweens::Play(star->gameObject());
    engine::Tweens::Play(star->Render);
    ASSERT_TRUE(h.RunUntil([&] { return flow.LastResult() != LevelFlow::Result::None; }, 600));
    EXPECT_TRUE(arrived);
    EXPECT_EQ(flow.LastResult(), LevelFlow::Result::Won);
    LevelManager::OnScoreChanged.RemoveOwner(this);
}

TEST_F(EffectsTest, MoveLabelsReadAndGrowByWhereTheyAre) {
    struct Case {
        int amount;
        bool atLauncher;
        const char* text;
        engine::Color colour;
        float scale;
    } cases[] = {{2, false, "+2", InGameEffects::kPlusColor, 1.0f},
                 {-2, false, "-2", InGameEffects::kMinusColor, 1.0f},
                 {4, true, "+4", InGameEffects::kPlusColor, 1.2f},
                 {-2, true, "-2", InGameEffects::kMinusColor, 1.2f}};
    for (const Case& c : cases) {
        ScoreUp* label = effects->ShowMoveChange({1, 1}, c.amount, c.atLauncher);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Text->Text(), c.text);
        EXPECT_FLOAT_EQ(label->Text->color.r, c.colour.r);
        EXPECT_FLOAT_EQ(label->Text->color.g, c.colour.g);
        EXPECT_FLOAT_EQ(label->transform().LocalScale().x, 0.0f);
        Seconds(0.4);
        EXPECT_NEAR(label->transform().LocalScale().x, c.scale, 1e-3f) << c.text;
        Seconds(1);
    }
    ScoreUp* score = effects->ShowScore({-1, 2}, 30);
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->Text->Text(), "30");
    EXPECT_EQ(score->transform().Position(), (Vec2{-1, 2}));
}

TEST_F(EffectsTest, PopBurstTakesTheBallsColourEachTime) {
    const engine::Color red{0.95f, 0.2f, 0.2f, 1}, blue{0.2f, 0.3f, 0.95f, 1};
    BallExplosiveEffect* burst = effects->ShowPopBurst({1, 2}, red);
    ASSERT_NE(burst, nullptr);
    ASSERT_EQ(burst->Particles.size(), 1u);
    engine::ParticleSystem* p = burst->Particles[0];
    ASSERT_EQ(p->ParticleCount(), p->burstCount);
    for (const auto& particle : p->Particles()) {
        EXPECT_EQ(particle.color, red);
        EXPECT_NEAR(particle.position.x, 1, 1e-4f);
    }
    Seconds(burst->LiveTime + 0.05);
    BallExplosiveEffect* again = effects->ShowPopBurst({-1, 0}, blue);
    ASSERT_EQ(again, burst);
    for (const auto& particle : p->Particles()) {
        if (particle.age < 0.01f) {
            EXPECT_EQ(particle.color, blue);
        }
    }
}

// Each kind, used again and again: one object made, out while it lives, back in its pool after.
// A dozen balls dropped by one shot land along the bottom, just over the launcher: their points
// add up on a few labels, none of them over the launcher's balls, and the sum is all there.
TEST_F(EffectsTest, DropScoresThatLandTogetherShareLabelsClearOfTheLauncher) {
    LoadDropBoard();
    LevelManager& board = h.Board();
    const Vec2 launcher = board.LauncherPoint();
    std::vector<ScoreUp*> labels;
    for (int i = 0; i < 12; ++i) {
        ScoreUp* label = effects->ShowScore({-5.0f + float(i) * (10.0f / 11.0f), launcher.y + 0.2f}, 20);
        ASSERT_NE(label, nullptr);
        if (std::find(labels.begin(), labels.end(), label) == labels.end()) labels.push_back(label);
        h.Step();
    }
    EXPECT_LE(labels.size(), 4u);
    EXPECT_EQ(Out(InGameEffects::kScoreUpPool), int(labels.size()));
    int sum = 0;
    for (ScoreUp* label : labels) {
        sum += std::stoi(label->Text->Text());
        for (Vec2 ball : {board.LauncherPoint(), board.NextBallPoint()})
            EXPECT_GE(Vec2::Distance(label->transform().Position(), ball), InGameEffects::kLauncherClear - 0.01f)
                << label->Text->Text();
    }
    EXPECT_EQ(sum, 12 * 20);
    // Later points start a label of their own.
    Seconds(InGameEffects::kMergeSeconds + 0.1);
    ScoreUp* later = effects->ShowScore({0, launcher.y + 0.2f}, 20);
    EXPECT_EQ(later->Text->Text(), "20");
}

TEST_F(EffectsTest, EveryEffectGoesBackToItsPoolAndIsReused) {
    struct Case {
        std::string_view pool;
        double life;
        std::function<engine::Component*()> use;
    } cases[] = {
        {InGameEffects::kScoreUpPool, ScoreUp::kLiveTime, [&] { return effects->ShowScore({0, 1}, 10); }},
        {InGameEffects::kNumberMoveChangePool, ScoreUp::kLiveTime,
         [&] { return effects->ShowMoveChange({0, 1}, 2, false); }},
        {InGameEffects::kComplimentPool, ComplimentText::kLiveTime,
         [&] { return effects->ShowDropCompliment({0, 1}, 1, 160); }},
        {InGameEffects::kExplosivePool, 1.0, [&] { return effects->ShowPopBurst({0, 1}, engine::Color::White()); }},
        {InGameEffects::kStarPool,
         StarCollectEffect::kGrowTime + StarCollectEffect::kMoveDelay + StarCollectEffect::kMoveTime +
             StarCollectEffect::kLingerTime,
         [&] { return effects->FlyStar({1, 5}, nullptr); }},
        {InGameEffects::kCollectBallPool,
         Vec2::Distance({4, 8}, effects->BombButtonWorld().value_or(Vec2{})) / CollectBallEffect::kSpeed,
         [&] { return effects->CollectToBomb({4, 8}, "ball_green"); }},
    };
    for (const Case& c : cases) {
        engine::GameObject* first = nullptr;
        for (int use = 0; use < 3; ++use) {
            engine::Component* effect = c.use();
            ASSERT_NE(effect, nullptr) << c.pool;
            if (!first) first = effect->gameObject();
            EXPECT_EQ(effect->gameObject(), first) << c.pool << " use " << use;
            EXPECT_EQ(Out(c.pool), 1) << c.pool;
            Seconds(c.life * 0.5);
            EXPECT_EQ(Out(c.pool), 1) << c.pool << " gone before its time";
            Seconds(c.life * 0.5 + 0.1);
            EXPECT_EQ(Out(c.pool), 0) << c.pool << " still out";
            EXPECT_EQ(Waiting(c.pool), 1) << c.pool;
            EXPECT_FALSE(first->ActiveSelf());
        }
    }
}

TEST_F(EffectsTest, LevelLoadSendsTheLastLevelsEffectsHome) {
    effects->ShowScore({0, 1}, 10);
    effects->ShowDropCompliment({0, 1}, 0, 80);
    effects->FlyStar({1, 5}, nullptr);
    EXPECT_EQ(InGameEffects::NumOfStarMoving(), 1);
    LoadDropBoard();
    EXPECT_EQ(Out(InGameEffects::kScoreUpPool), 0);
    EXPECT_EQ(Out(InGameEffects::kComplimentPool), 0);
    EXPECT_EQ(Out(InGameEffects::kStarPool), 0);
    EXPECT_EQ(InGameEffects::NumOfStarMoving(), 0);
}

TEST_F(EffectsTest, HelpersDespawnHideAndSpin) {
    // AutoDeSpawnEffect on a pooled object.
    engine::PoolManager::I().CreatePool("Test/AutoDeSpawn", [](engine::Scene& s, engine::GameObject* p) {
        engine::GameObject* g = s.CreateObject("fx", p);
        g->AddComponent<AutoDeSpawnEffect>()->LiveTime = 0.5f;
        return g;
    });
    engine::GameObject* fx = engine::PoolManager::I().Spawn("Test/AutoDeSpawn", {0, 0});
    ASSERT_NE(fx, nullptr);
    Seconds(0.4);
    EXPECT_TRUE(fx->ActiveSelf());
    Seconds(0.2);
    EXPECT_FALSE(fx->ActiveSelf());
    EXPECT_EQ(engine::PoolManager::I().AvailableCount("Test/AutoDeSpawn"), 1);

    // AutoDisableWhenFinishAnim: hidden when its animation plays to the end.
    engine::GameObject* banner = h.App().GetScene().CreateObject("banner");
    auto* animator = banner->AddComponent<engine::ui::Animator>();
    animator->AddState("Show", [](engine::GameObject* g) {
        auto seq = engine::Sequence::Create();
        seq.Append(engine::Tweens::Scale(g, 1.2f, 0.3f));
        return seq;
    });
    banner->AddComponent<AutoDisableWhenFinishAnim>();
    animator->Play("Show");
    Seconds(0.2);
    EXPECT_TRUE(banner->ActiveSelf());
    Seconds(0.2);
    EXPECT_FALSE(banner->ActiveSelf());

    // AutoRotate: clockwise (the angle falls) at its speed.
    engine::GameObject* hole = h.App().GetScene().CreateObject("hole");
    hole->AddComponent<AutoRotate>();
    h.Step(30);
    EXPECT_NEAR(hole->transform().LocalRotation(), -300.0f * 0.5f, 6.0f);
}

}  // namespace
