/*
 * Drives a headless App by hand and checks the order in which components get their hooks, then how
 * objects are looked up, moved, reparented and destroyed. Recorder writes the hooks it receives to
 * the shared g_log, which the fixture clears before a test and which several tests clear again
 * once setup is done, so a comparison covers just the step in question. Hooks tied to activation
 * run inside the call that causes them, while Start, Update and LateUpdate need app.Step.
 */
#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> g_log;

class Recorder : public Component {
public:
    explicit Recorder(std::string name) : name_(std::move(name)) {}
    void Awake() override { g_log.push_back(name_ + ".Awake"); }
    void OnEnable() override { g_log.push_back(name_ + ".OnEnable"); }
    void Start() override { g_log.push_back(name_ + ".Start"); }
    void Update() override { g_log.push_back(name_ + ".Update"); }
    void LateUpdate() override { g_log.push_back(name_ + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(name_ + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(name_ + ".OnDestroy"); }

private:
    std::string name_;
};

// Looks up another component in Awake: only safe if every object of the batch exists already.
class Finder : public Recorder {
public:
    Finder() : Recorder("finder") {}
    void Awake() override {
        Recorder::Awake();
        // The object named later is created after this one, so a null result here means Awake ran
        // while the scene was still being built.
        foundLater = scene().FindObject("later") != nullptr;
    }
    bool foundLater = false;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    AppOptions Headless() {
        AppOptions o;
        o.headless = true;
        return o;
    }
};

TEST_F(LifecycleTest, SceneLoadRunsEveryAwakeBeforeAnyStart) {
    App app(Headless());
    Finder* finder = nullptr;
    // The builder runs inside LoadScene, and hooks are held back until it returns; outside a load,
    // AddComponent on an active object runs Awake and OnEnable at once.
    app.RegisterScene(1, [&](Scene& s) {
        finder = s.CreateObject("first")->AddComponent<Finder>();
        s.CreateObject("later")->AddComponent<Recorder>("b");
        EXPECT_TRUE(g_log.empty()) << "Awake ran before the scene was complete";
    });
    app.LoadScene(1);
    app.Step(1.0 / 60);
    ASSERT_TRUE(finder);
    EXPECT_TRUE(finder->foundLater);
    // Awake and OnEnable run as a pair per component, whereas Start, Update and LateUpdate are
    // separate passes over the components.
    std::vector<std::string> expected = {"finder.Awake", "finder.OnEnable", "b.Awake",  "b.OnEnable",
                                         "finder.Start", "b.Start",         "finder.Update", "b.Update",
                                         "finder.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(g_log, expected);
}

TEST_F(LifecycleTest, SetActiveRunsHooksForWholeSubtreeSynchronously) {
    App app(Headless());
    auto& s = app.GetScene();
    auto* root = s.CreateObject("root");
    auto* child = s.CreateObject("child", root);
    auto* grandchild = s.CreateObject("grandchild", child);
    root->AddComponent<Recorder>("r");
    child->AddComponent<Recorder>("c");
    grandchild->AddComponent<Recorder>("g");
    g_log.clear();

    root->SetActive(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.OnDisable", "c.OnDisable", "g.OnDisable"}));
    EXPECT_FALSE(grandchild->ActiveInHierarchy());
    EXPECT_TRUE(grandchild->ActiveSelf());

    g_log.clear();
    child->SetActive(false);  // already inactive through its parent: no hooks
    EXPECT_TRUE(g_log.empty());
    root->SetActive(true);
    // The child's own flag is still false, and that holds back the grandchild as well, though its
    // own flag is true.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.OnEnable"}));
    g_log.clear();
    child->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnEnable", "g.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivationAndStartsBeforeFirstUpdate) {
    App app(Headless());
    auto* go = app.GetScene().CreateObject("sleeper");
    // Must come before AddComponent, which would otherwise run Awake and OnEnable straight away.
    go->SetActive(false);
    go->AddComponent<Recorder>("s");
    app.Step(0.016);
    EXPECT_TRUE(g_log.empty());
    go->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
    app.Step(0.016);
    EXPECT_EQ(g_log, (std::vector<std::string>{"s.Awake", "s.OnEnable", "s.Start", "s.Update", "s.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateButKeepsObjectActive) {
    App app(Headless());
    auto* go = app.GetScene().CreateObject("x");
    auto* r = go->AddComponent<Recorder>("x");
    r->SetEnabled(false);
    // Drops what setup logged, Awake among it. Start has not run yet, so it follows the OnEnable
    // below, and Awake does not come again.
    g_log.clear();
    app.Step(0.016);
    EXPECT_TRUE(g_log.empty());
    r->SetEnabled(true);
    app.Step(0.016);
    EXPECT_EQ(g_log, (std::vector<std::string>{"x.OnEnable", "x.Start", "x.Update", "x.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToFrameEndAndHandlesReadEmpty) {
    App app(Headless());
    auto& s = app.GetScene();
    auto* go = s.CreateObject("doomed");
    auto* child = s.CreateObject("kid", go);
    auto* r = go->AddComponent<Recorder>("d");
    child->AddComponent<Recorder>("k");
    Handle<GameObject> goHandle(go);
    Handle<Recorder> compHandle(r);
    Handle<GameObject> childHandle(child);
    g_log.clear();
    s.Destroy(go);
    // Destroy only marks the object, so the handle still resolves until the Step below ends. The
    // child and the component go with it.
    EXPECT_TRUE(goHandle);
    app.Step(0.016);
    EXPECT_FALSE(goHandle);
    EXPECT_FALSE(compHandle);
    EXPECT_FALSE(childHandle);
    // It still got its frame before the deferred destroy.
    EXPECT_EQ(g_log.front(), "d.Start");
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "d.OnDisable"), g_log.end());
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "k.OnDestroy"), g_log.end());
    EXPECT_EQ(s.FindObject("doomed"), nullptr);
}

TEST_F(LifecycleTest, DestroyImmediateFromInsideOwnUpdateIsSafe) {
    struct SelfDestruct : Component {
        // The object goes away while its own Update is still on the stack, so nothing after this
        // call may touch a member. The second Step below checks that the walk copes with the
        // object being gone.
        void Update() override { scene().DestroyImmediate(gameObject()); }
    };
    App app(Headless());
    auto* go = app.GetScene().CreateObject("kamikaze");
    go->AddComponent<SelfDestruct>();
    Handle<GameObject> h(go);
    app.Step(0.016);
    EXPECT_FALSE(h);
    app.Step(0.016);
}

TEST_F(LifecycleTest, FindActiveMatchesDerivedTypesOnActiveObjectsOnly) {
    struct Base : Component {};
    struct Derived : Base {};
    App app(Headless());
    auto& s = app.GetScene();
    auto* hidden = s.CreateObject("hidden");
    hidden->AddComponent<Derived>();
    hidden->SetActive(false);
    // The hidden object would match by type, so null shows that inactive ones are skipped.
    EXPECT_EQ(s.FindActive<Base>(), nullptr);
    auto* shown = s.CreateObject("shown")->AddComponent<Derived>();
    EXPECT_EQ(s.FindActive<Base>(), shown);
    EXPECT_EQ(s.FindAllActive<Base>().size(), 1u);
}

TEST_F(LifecycleTest, LoadSceneReplacesObjectsButKeepsPersistentOnes) {
    App app(Headless());
    GameObject* keeper = nullptr;
    app.RegisterScene(0, [&](Scene& s) {
        keeper = s.CreateObject("keeper");
        s.DontDestroyOnLoad(keeper);
        s.CreateObject("temporary");
    });
    app.RegisterScene(1, [](Scene& s) { s.CreateObject("main"); });
    app.LoadScene(0);
    // Handles are used here because they read as empty once the object is gone, which a raw
    // pointer cannot show. LoadScene has already run the builder, so keeper is set.
    Handle<GameObject> keep(keeper);
    Handle<GameObject> temp(app.GetScene().FindObject("temporary"));
    app.Step(0.016);
    app.LoadScene(1);  // outside a frame: at once
    EXPECT_TRUE(keep);
    EXPECT_FALSE(temp);
    EXPECT_NE(app.GetScene().FindObject("main"), nullptr);
    EXPECT_EQ(app.ActiveSceneIndex(), 1);
}

TEST_F(LifecycleTest, TransformComposesThroughParents) {
    App app(Headless());
    auto& s = app.GetScene();
    auto* parent = s.CreateObject("p");
    auto* child = s.CreateObject("c", parent);
    parent->transform().SetLocalPosition({10, 0});
    parent->transform().SetLocalRotation(90);
    parent->transform().SetLocalScale(2);
    child->transform().SetLocalPosition({1, 0});
    // The child's offset is scaled, rotated, then moved: (1, 0) * 2 = (2, 0), turned by 90 degrees
    // gives (0, 2), plus (10, 0) gives (10, 2).
    Vec2 world = child->transform().Position();
    EXPECT_NEAR(world.x, 10, 1e-4);
    EXPECT_NEAR(world.y, 2, 1e-4);
    child->transform().SetPosition({10, 4});
    // The setter undoes the same chain backwards: (10, 4) - (10, 0) = (0, 4), turned by -90
    // degrees gives (4, 0), divided by 2 gives (2, 0).
    EXPECT_NEAR(child->transform().LocalPosition().x, 2, 1e-4);
    EXPECT_NEAR(child->transform().LocalPosition().y, 0, 1e-4);
    // Reparenting keeps the world position.
    child->SetParent(nullptr);
    EXPECT_NEAR(child->transform().Position().x, 10, 1e-4);
    EXPECT_NEAR(child->transform().Position().y, 4, 1e-4);
    // World rotation is kept too: the 90 degrees that came from the parent are now the child's
    // own.
    EXPECT_NEAR(child->transform().Rotation(), 90, 1e-4);
}

TEST_F(LifecycleTest, SiblingOrderAndPathLookup) {
    App app(Headless());
    auto& s = app.GetScene();
    auto* root = s.CreateObject("root");
    auto* a = s.CreateObject("a", root);
    auto* b = s.CreateObject("b", root);
    s.CreateObject("deep", b);
    EXPECT_EQ(root->Find("b/deep")->Name(), "deep");
    EXPECT_EQ(root->Find("a/deep"), nullptr);
    a->SetAsLastSibling();
    EXPECT_EQ(root->Child(0), b);
    EXPECT_EQ(a->SiblingIndex(), 1);
    // Find is relative to b, so this asks b to become a child of its own child; the parent must
    // stay root.
    b->SetParent(b->Find("deep"));  // a cycle is refused
    EXPECT_EQ(b->Parent(), root);
}

TEST_F(LifecycleTest, PauseFocusAndQuitReachActiveComponents) {
    struct AppListener : Component {
        std::vector<std::string> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    AppOptions o = Headless();
    o.frames = 3;
    App app(o);
    auto* l = app.GetScene().CreateObject("l")->AddComponent<AppListener>();
    app.NotifyPause(true);
    app.NotifyPause(true);  // repeated notifications are dropped
    app.NotifyFocus(false);
    app.NotifyPause(false);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(l->seen, (std::vector<std::string>{"pause", "blur", "resume", "quit"}));
}

}  // namespace
