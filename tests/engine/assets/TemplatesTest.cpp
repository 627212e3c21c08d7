/*
 * Checks that a template, which is a factory registered under a path, builds its whole object tree
 * before any component in it awakes. Factories and Tracer components write to one log through
 * g_log, and the tests compare it with the exact order expected. The registry outlives a single
 * test, so SetUp registers a panel and TearDown removes whatever lies under "UI/Test/". A headless
 * App supplies the scene and the frames.
 */
#include "engine/assets/Templates.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Points to the running fixture's log, so components and factories without captures can reach it.
// It is null outside a test, so a Tracer callback at that time would crash.
std::vector<std::string>* g_log = nullptr;

// Logs its callbacks under its name. The name is assigned after AddComponent returns, so it can
// appear in the "awake" entry only because Awake is held back until the factory is done.
struct Tracer : Component {
    std::string name;
    bool sawSibling = false;
    void Awake() override {
        g_log->push_back("awake " + name);
        // Looks up what was built after it.
        sawSibling = gameObject()->GetScene().FindObject("last") != nullptr;
    }
    void OnEnable() override { g_log->push_back("enable " + name); }
    void Start() override { g_log->push_back("start " + name); }
};

class TemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &log;
        AppOptions o;
        o.headless = true;
        app = std::make_unique<App>(o);
        Templates::Register("UI/Test/Panel", [](Scene& scene, GameObject* parent) {
            auto* root = scene.CreateObject("panel", parent);
            root->AddComponent<Tracer>()->name = "root";
            auto* child = scene.CreateObject("child", root);
            child->AddComponent<Tracer>()->name = "child";
            g_log->push_back("built");
            // Created after both tracers and after the "built" entry, so Awake can find it only if
            // it waits for the whole factory.
            scene.CreateObject("last", root);
            return root;
        });
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so without this reset the log would be gone
        // before the app and its components.
        app.reset();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and other templates stay registered.
        for (auto& p : Templates::Paths())
            if (p.rfind("UI/Test/", 0) == 0) Templates::Unregister(p);
        g_log = nullptr;
    }
    std::unique_ptr<App> app;
    std::vector<std::string> log;
};

TEST_F(TemplatesTest, EveryAwakeRunsAfterTheWholeTreeExists) {
    auto* parent = app->GetScene().CreateObject("canvas");
    GameObject* root = Templates::Instantiate("UI/Test/Panel", parent);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Parent(), parent);
    // The parent comes before the child, and an object's enable follows its own awake directly. No
    // start appears yet, as that waits for the first frame.
    EXPECT_EQ(log, (std::vector<std::string>{"built", "awake root", "enable root", "awake child", "enable child"}));
    EXPECT_TRUE(root->GetComponent<Tracer>()->sawSibling);
    app->Step(1.0 / 60);
    EXPECT_EQ(log.back(), "start child");
}

TEST_F(TemplatesTest, NestedTemplatesWaitForTheOuterBatch) {
    Templates::Register("UI/Test/Screen", [](Scene& scene, GameObject* parent) {
        auto* root = scene.CreateObject("screen", parent);
        root->AddComponent<Tracer>()->name = "screen";
        // Called while the outer factory is still running, so these components join its batch. If
        // the inner call awoke them itself, "awake root" would come before "screen built".
        Templates::Instantiate("UI/Test/Panel", scene, root);
        g_log->push_back("screen built");
        return root;
    });
    ASSERT_NE(Templates::Instantiate("UI/Test/Screen"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"built", "screen built", "awake screen", "enable screen", "awake root",
                                             "enable root", "awake child", "enable child"}));
}

TEST_F(TemplatesTest, AnInactiveTemplateAwakesWhenFirstShown) {
    Templates::Register("UI/Test/Popup", [](Scene& scene, GameObject* parent) {
        auto* root = Templates::Instantiate("UI/Test/Panel", scene, parent);
        // The nested call has returned, but the outer batch is still open, so nothing has awoken
        // yet and switching the root off holds it all back.
        root->SetActive(false);
        return root;
    });
    GameObject* popup = Templates::Instantiate("UI/Test/Popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"built"}));
    app->Step(1.0 / 60);
    EXPECT_EQ(log.size(), 1u);
    popup->SetActive(true);
    // No frame has run since SetActive, so awake and enable must happen inside that call.
    EXPECT_EQ(log, (std::vector<std::string>{"built", "awake root", "enable root", "awake child", "enable child"}));
}

TEST_F(TemplatesTest, UnknownPathsAndEmptyFactoriesLogAnError) {
    LogCapture capture;
    EXPECT_EQ(Templates::Instantiate("UI/Test/Missing"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no template registered for 'UI/Test/Missing'"));
    Templates::Register("UI/Test/Nothing", [](Scene&, GameObject*) -> GameObject* { return nullptr; });
    EXPECT_EQ(Templates::Instantiate("UI/Test/Nothing"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "built nothing"));
    // An empty path is reported at registration, without any Instantiate.
    Templates::Register("", [](Scene&, GameObject*) -> GameObject* { return nullptr; });
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "empty path"));
}

TEST_F(TemplatesTest, RegistryQueriesAndReplacement) {
    EXPECT_TRUE(Templates::Has("UI/Test/Panel"));
    EXPECT_FALSE(Templates::Has("UI/Test/Other"));
    // Registering a path again replaces its factory, so the instance below carries the new name.
    Templates::Register("UI/Test/Panel", [](Scene& scene, GameObject* parent) {
        return scene.CreateObject("replacement", parent);
    });
    EXPECT_EQ(Templates::Instantiate("UI/Test/Panel")->Name(), "replacement");
    EXPECT_TRUE(Templates::Unregister("UI/Test/Panel"));
    EXPECT_FALSE(Templates::Unregister("UI/Test/Panel"));
    EXPECT_FALSE(Templates::Has("UI/Test/Panel"));
}

TEST_F(TemplatesTest, AFactoryThatIgnoresTheParentIsPutUnderIt) {
    // CreateObject without a parent leaves the object loose in the scene; Instantiate has to
    // attach it afterwards.
    Templates::Register("UI/Test/Loose", [](Scene& scene, GameObject*) { return scene.CreateObject("loose"); });
    auto* parent = app->GetScene().CreateObject("canvas");
    EXPECT_EQ(Templates::Instantiate("UI/Test/Loose", parent)->Parent(), parent);
}

}  // namespace
