/*
 * Checks when a singleton comes into being, which object it settles on and when it lets go, for
 * three kinds: one that creates its own component on first access, one that waits for a component
 * placed in the scene, and a plain one that needs no scene. The scene tests drive creation and
 * destruction through a headless app's scene and read the result back through the static
 * accessors. Comparing root counts around an access shows whether it created something. The last
 * test covers the shortening of type names.
 */
#include "framework/singleton/Singleton.h"

#include "engine/core/App.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

namespace {

class SelfMadeManager : public game::SingletonMono<SelfMadeManager> {};

// A framework facade and the game's subclass of it, as the advert and analytics managers are.
class FacadeManager : public game::SingletonMono<FacadeManager> {};
// Derives from the facade and not from SingletonMono<GameFacade>, so it shares the one instance
// kept under FacadeManager.
class GameFacade : public FacadeManager {};

class PlacedManager : public game::ManualSingletonMono<PlacedManager> {
public:
    int id = 0;
};

struct PlainService {
    int calls = 0;
};

class SingletonTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the app and its scene start afresh and
    // last exactly as long as one test.
    SingletonTest() : app(Options()) {}
    static engine::AppOptions Options() {
        engine::AppOptions o;
        o.headless = true;
        return o;
    }
    engine::Scene& scene() { return app.GetScene(); }
    int CountNamed(const std::string& name) {
        int n = 0;
        // Looks at root objects only and skips destroyed ones, so a replaced manager is not
        // counted twice.
        for (auto& root : scene().Roots())
            if (!root->IsDestroyed() && root->Name() == name) ++n;
        return n;
    }
    engine::App app;
};

TEST_F(SingletonTest, SelfCreatingAccessorMakesExactlyOneNamedObject) {
    EXPECT_FALSE(SelfMadeManager::IsInstanceValid());
    SelfMadeManager* first = SelfMadeManager::I();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->Name(), "[@SelfMadeManager]");
    EXPECT_EQ(SelfMadeManager::I(), first);
    EXPECT_EQ(CountNamed("[@SelfMadeManager]"), 1);
    EXPECT_TRUE(SelfMadeManager::IsInstanceValid());
}

TEST_F(SingletonTest, SelfCreatingAccessorFindsADerivedComponentWithoutCreating) {
    auto* placed = scene().CreateObject("Ads")->AddComponent<GameFacade>();
    const std::size_t roots = scene().Roots().size();
    EXPECT_FALSE(FacadeManager::IsInstanceValid());  // asking never searches
    EXPECT_EQ(FacadeManager::I(), placed);
    EXPECT_EQ(scene().Roots().size(), roots);
}

TEST_F(SingletonTest, DestroyedSelfMadeManagerIsReplacedOnNextAccess) {
    SelfMadeManager* first = SelfMadeManager::I();
    scene().DestroyImmediate(first->gameObject());
    // The destroyed component must stop counting as valid, or the next I() would hand out a dead
    // pointer.
    EXPECT_FALSE(SelfMadeManager::IsInstanceValid());
    SelfMadeManager* second = SelfMadeManager::I();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(CountNamed("[@SelfMadeManager]"), 1);
}

TEST_F(SingletonTest, ManualSingletonIsEmptyUntilThePlacedComponentAwakes) {
    EXPECT_EQ(PlacedManager::I(), nullptr);
    EXPECT_FALSE(PlacedManager::IsInstanceValid());
    const std::size_t roots = scene().Roots().size();
    EXPECT_EQ(PlacedManager::I(), nullptr);
    EXPECT_EQ(scene().Roots().size(), roots);  // never creates
}

TEST_F(SingletonTest, ManualSingletonKeepsTheFirstAndIsNotPromotedToTheDuplicate) {
    auto* first = scene().CreateObject("first")->AddComponent<PlacedManager>();
    auto* second = scene().CreateObject("second")->AddComponent<PlacedManager>();
    EXPECT_EQ(PlacedManager::I(), first);

    // Removing a duplicate must leave the registration alone: only the end of the registered
    // component may empty it.
    scene().DestroyImmediate(second->gameObject());
    EXPECT_EQ(PlacedManager::I(), first);

    auto* third = scene().CreateObject("third")->AddComponent<PlacedManager>();
    scene().DestroyImmediate(first->gameObject());
    EXPECT_EQ(PlacedManager::I(), nullptr);  // the live duplicate is not promoted
    EXPECT_FALSE(third->IsDestroyed());
}

TEST_F(SingletonTest, ManualSingletonRegistersAComponentCreatedInsideABatchOnlyWhenItAwakes) {
    PlacedManager* placed = nullptr;
    {
        // The batch holds back waking until its closing brace, so inside the block the component
        // exists but is not yet registered.
        engine::Scene::Batch batch(scene());
        placed = scene().CreateObject("placed")->AddComponent<PlacedManager>();
        EXPECT_EQ(PlacedManager::I(), nullptr);
    }
    EXPECT_EQ(PlacedManager::I(), placed);
}

TEST(PlainSingletonTest, OneObjectForEveryAccess) {
    auto& a = game::Singleton<PlainService>::I();
    a.calls = 7;
    EXPECT_EQ(&game::Singleton<PlainService>::instance(), &a);
    EXPECT_EQ(game::Singleton<PlainService>::I().calls, 7);
}

TEST(ShortTypeNameTest, DropsNamespacesAndTemplateArguments) {
    EXPECT_EQ(game::detail::ShortTypeName(typeid(PlainService)), "PlainService");
    EXPECT_EQ(game::detail::ShortTypeName(typeid(game::Singleton<PlainService>)), "Singleton");
}

}  // namespace
