/*
 * Exercises object pools through a real headless app, using a factory that builds a small tree
 * with one visible and one hidden poolable part. Spawning takes a waiting object or calls the
 * factory, places and activates it, then notifies its poolables; despawning notifies first, then
 * deactivates and detaches it. The factory counts what it builds and the parts record their calls,
 * so the tests can tell reuse from creation. The pool manager is shared by the whole process, so
 * each test registers its pool on a new app and drops it with that app.
 */
#include "engine/pool/PoolManager.h"

#include "engine/assets/Templates.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Records whether the object was active during each callback, as the end state alone cannot show
// if a callback ran before or after the activation change.
struct Bubble : Component, IPoolable {
    std::vector<std::string>* log = nullptr;
    int spawns = 0, despawns = 0;
    bool activeAtSpawn = false, activeAtDespawn = false;
    void OnSpawned() override {
        ++spawns;
        activeAtSpawn = gameObject()->ActiveInHierarchy();
        if (log) log->push_back("spawned " + gameObject()->Name());
    }
    void OnDespawned() override {
        ++despawns;
        activeAtDespawn = gameObject()->ActiveInHierarchy();
        if (log) log->push_back("despawned " + gameObject()->Name());
    }
};

struct Shine : Component, IPoolable {
    int spawns = 0;
    void OnSpawned() override { ++spawns; }
};

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppOptions o;
        o.headless = true;
        app = std::make_unique<App>(o);
        // The factory captures the fixture and gives every bubble a pointer to its log, so neither
        // the pool nor the bubbles may be used after the fixture is gone.
        PoolManager::I().CreatePool("Bubble", [this](Scene& scene, GameObject* parent) {
            ++made;
            auto* root = scene.CreateObject("bubble" + std::to_string(made), parent);
            root->AddComponent<Bubble>()->log = &log;
            auto* child = scene.CreateObject("shine", root);
            child->AddComponent<Shine>();
            child->SetActive(false);  // hidden parts are reset too
            return root;
        });
    }
    // Ends the app while the counter and log still exist; left to member destruction, it would go
    // last, after both.
    void TearDown() override { app.reset(); }
    PoolManager& pools() { return PoolManager::I(); }

    std::unique_ptr<App> app;
    int made = 0;
    std::vector<std::string> log;
};

TEST_F(PoolTest, SpawnPlacesActivatesAndTellsThePoolables) {
    auto* board = app->GetScene().CreateObject("board");
    board->transform().SetLocalPosition({10, 0});
    GameObject* b = pools().Spawn("Bubble", {12, 3}, board);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Parent(), board);
    EXPECT_EQ(b->transform().Position(), Vec2(12, 3));
    // Spawn takes a world position, so under a board at x = 10 the local x becomes 12 - 10 = 2.
    EXPECT_EQ(b->transform().LocalPosition(), Vec2(2, 3));
    EXPECT_TRUE(b->ActiveInHierarchy());
    auto* bubble = b->GetComponent<Bubble>();
    EXPECT_EQ(bubble->spawns, 1);
    EXPECT_TRUE(bubble->activeAtSpawn);
    // The argument includes inactive objects; the hidden child would not be found otherwise.
    EXPECT_EQ(b->GetComponentInChildren<Shine>(true)->spawns, 1);
    EXPECT_TRUE(pools().IsSpawned(b));

    pools().Despawn(b);
    EXPECT_EQ(bubble->despawns, 1);
    // The callback runs while the object is still active, before it is switched off.
    EXPECT_TRUE(bubble->activeAtDespawn);
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(b->Parent(), nullptr);  // out of the board's way
    EXPECT_FALSE(pools().IsSpawned(b));
    EXPECT_EQ(pools().AvailableCount("Bubble"), 1);
}

TEST_F(PoolTest, ReuseIsLastInFirstOutAndMakesNothingNew) {
    GameObject* a = pools().Spawn("Bubble", {}, nullptr);
    GameObject* b = pools().Spawn("Bubble", {}, nullptr);
    pools().Despawn(a);
    pools().Despawn(b);
    // b was returned last, so it is handed out first.
    EXPECT_EQ(pools().Spawn("Bubble", {}, nullptr), b);
    EXPECT_EQ(pools().Spawn("Bubble", {}, nullptr), a);
    EXPECT_EQ(made, 2);
}

TEST_F(PoolTest, ManySpawnDespawnCyclesKeepTheObjectCountBounded) {
    for (int round = 0; round < 200; ++round) {
        std::vector<GameObject*> out;
        // Rounds take 1 to 7 objects, so the peak of 7 is first reached in round 6 and nothing new
        // is built afterwards.
        for (int i = 0; i < 1 + round % 7; ++i) out.push_back(pools().Spawn("Bubble", {float(i), 0}, nullptr));
        for (auto* g : out) pools().Despawn(g);
        app->Step(1.0 / 60);
    }
    EXPECT_EQ(made, 7);
    EXPECT_EQ(app->GetScene().Roots().size(), 7u);
    // Seven objects with a Bubble and a Shine each make 14. Despawned objects stay in the scene as
    // inactive roots, so they still count.
    EXPECT_EQ(app->GetScene().ComponentCount(), 14u);
    EXPECT_EQ(pools().AvailableCount("Bubble"), 7);
    EXPECT_EQ(pools().SpawnedCount("Bubble"), 0);
}

TEST_F(PoolTest, DespawnAllReturnsEveryObjectOut) {
    for (int i = 0; i < 5; ++i) pools().Spawn("Bubble", {}, nullptr);
    EXPECT_EQ(pools().SpawnedCount("Bubble"), 5);
    EXPECT_EQ(pools().DespawnAll("Bubble"), 5);
    EXPECT_EQ(pools().SpawnedCount("Bubble"), 0);
    EXPECT_EQ(pools().AvailableCount("Bubble"), 5);
    EXPECT_EQ(pools().DespawnAll("Bubble"), 0);
    EXPECT_EQ(pools().DespawnAll("NoSuchPool"), 0);
    int despawned = 0;
    // Tests for a prefix at position 0. Searching for "spawned" anywhere would count both kinds of
    // line, since it is part of "despawned".
    for (auto& line : log) despawned += line.rfind("despawned", 0) == 0 ? 1 : 0;
    EXPECT_EQ(despawned, 5);
}

TEST_F(PoolTest, ForeignAndDoubleDespawnsAreHandledWithWarnings) {
    LogCapture capture;
    // A handle turns false once its object is destroyed, which a raw pointer could not show.
    // Despawning an object without a pool destroys it, as seen after the next step.
    Handle<GameObject> stranger(app->GetScene().CreateObject("stranger"));
    pools().Despawn(stranger.Get());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'stranger' does not come from a pool"));
    app->Step(1.0 / 60);
    EXPECT_FALSE(stranger);

    GameObject* b = pools().Spawn("Bubble", {}, nullptr);
    pools().Despawn(b);
    // The repeat must not notify the object or list it a second time, or two later spawns could
    // receive the same object.
    pools().Despawn(b);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "already back in pool 'Bubble'"));
    EXPECT_EQ(b->GetComponent<Bubble>()->despawns, 1);
    EXPECT_EQ(pools().AvailableCount("Bubble"), 1);
    pools().Despawn(nullptr);
}

TEST_F(PoolTest, DestroyedPooledObjectsDropOutOfThePool) {
    GameObject* out = pools().Spawn("Bubble", {}, nullptr);
    GameObject* waiting = pools().Spawn("Bubble", {}, nullptr);
    pools().Despawn(waiting);
    // One object is destroyed while out and one while waiting. Destruction takes effect by the
    // step, after which the pool must have dropped both.
    app->GetScene().Destroy(out);
    app->GetScene().Destroy(waiting);
    app->Step(1.0 / 60);
    EXPECT_EQ(pools().SpawnedCount("Bubble"), 0);
    EXPECT_EQ(pools().AvailableCount("Bubble"), 0);
    EXPECT_EQ(pools().DespawnAll("Bubble"), 0);
    GameObject* fresh = pools().Spawn("Bubble", {}, nullptr);
    ASSERT_NE(fresh, nullptr);
    // A third build proves that the destroyed waiting object was not handed out again.
    EXPECT_EQ(made, 3);
    EXPECT_TRUE(pools().IsSpawned(fresh));
    // An object destroyed with the parent it was spawned under goes too.
    auto* panel = app->GetScene().CreateObject("panel");
    GameObject* child = pools().Spawn("Bubble", {}, panel);
    app->GetScene().Destroy(panel);
    app->Step(1.0 / 60);
    // The one left is the fresh object from above; the panel's child went with its parent.
    EXPECT_EQ(pools().SpawnedCount("Bubble"), 1);
    (void)child;
}

TEST_F(PoolTest, UnknownPoolsAndEmptyFactoriesFailWithAnError) {
    LogCapture capture;
    EXPECT_EQ(pools().Spawn("Nope", {}, nullptr), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no pool named 'Nope'"));
    // Registering such a factory succeeds; the error comes only when a spawn runs it. The pool
    // remains registered after that failure.
    pools().CreatePool("Empty", [](Scene&, GameObject*) -> GameObject* { return nullptr; });
    EXPECT_EQ(pools().Spawn("Empty", {}, nullptr), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "built nothing"));
    EXPECT_TRUE(pools().HasPool("Empty"));
    EXPECT_FALSE(pools().HasPool("Nope"));
}

TEST_F(PoolTest, TemplatePoolsBuildTheirTreeBeforeAnyAwake) {
    struct Label : Component {
        bool sawChild = false;
        // The child is created after this component is added, so it is found only if Awake waits
        // until the whole tree is built.
        void Awake() override { sawChild = gameObject()->Find("text") != nullptr; }
    };
    Templates::Register("FX/ScoreLabel", [](Scene& scene, GameObject* parent) {
        auto* root = scene.CreateObject("score", parent);
        root->AddComponent<Label>();
        scene.CreateObject("text", root);
        return root;
    });
    pools().CreatePoolFromTemplate("Score", "FX/ScoreLabel");
    GameObject* s = pools().Spawn("Score", {1, 1}, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->GetComponent<Label>()->sawChild);
    // Takes the template out of the shared registry, so it does not carry over into other tests.
    Templates::Unregister("FX/ScoreLabel");
}

TEST_F(PoolTest, PoolsAreForgottenWhenTheAppShutsDown) {
    pools().Spawn("Bubble", {}, nullptr);
    // The manager itself outlives the app and can still be asked. The reset in TearDown then meets
    // an empty pointer and does nothing.
    app.reset();
    EXPECT_FALSE(pools().HasPool("Bubble"));
}

}  // namespace
